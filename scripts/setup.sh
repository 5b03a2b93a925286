# shellcheck shell=bash
# The Debian packages the project's scripts need, and what installs them and
# the test locales on a fresh Debian 12 machine. Sourced by run.sh, test.sh,
# package.sh, scripts/cross-build.sh, scripts/x87-differential.sh and
# tests/package/autopkgtest.sh; it only sets the package lists below and
# defines functions, and runs nothing itself.
# shellcheck disable=SC2034  # the lists are read by the scripts that source it

# Packages to build and start the calculator.
SIMPLECALC_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  fonts-liberation fonts-dejavu-extra
  qt6-translations-l10n
  xvfb xauth x11-apps
  libxcb1-dev libxcb-damage0-dev libdbus-1-dev
  librsvg2-bin
)
# Packages ./package.sh needs on top: Debian's package build, and what the
# tests it runs need (GoogleTest, and the locales they switch to).
SIMPLECALC_PACKAGE_PACKAGES=(build-essential debhelper libgtest-dev locales)
# The Debian architectures ./test.sh builds the core and its tests for and
# runs them under qemu (cmake/cross-linux-gnu.cmake knows each), and their
# cross compilers.
SIMPLECALC_CROSS_ARCHES=(arm64 armhf i386 s390x ppc64el riscv64 mips64el armel)
SIMPLECALC_CROSS_COMPILERS=(
  g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu g++-s390x-linux-gnu
  g++-powerpc64le-linux-gnu g++-riscv64-linux-gnu g++-mips64el-linux-gnuabi64 g++-arm-linux-gnueabi
)
# Packages the tests, benchmark and fuzzers need on top.
SIMPLECALC_TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales
  x11-utils xdotool openbox at-spi2-core dbus-daemon dbus-bin
  python3-pyatspi gir1.2-atspi-2.0 orca
  weston xwayland qt6-wayland
  qt6-gtk-platformtheme
  wmctrl imagemagick file desktop-file-utils
  appstream lintian autopkgtest xclip "${SIMPLECALC_PACKAGE_PACKAGES[@]}"
  shellcheck clang-format
  qemu-user-static "${SIMPLECALC_CROSS_COMPILERS[@]}"
)
# What ./test.sh's proofs of the other Debian releases need on top
# (scripts/release-chroot.sh).
SIMPLECALC_RELEASE_PACKAGES=(debootstrap)
# What scripts/cross-build.sh ARCH installs for ARCH through multiarch on top
# of the package's build dependencies (debian/control): what the tests load.
SIMPLECALC_MULTIARCH_PACKAGES=(
  libgtest-dev libbenchmark-dev
  pkgconf libxcb-damage0-dev
  qt6-wayland
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Seconds apt-get waits for another package manager (an update, an install,
# the desktop's software updater) to let go of its locks.
APT_LOCK_TIMEOUT=600

# apt_get ARG...: apt-get, waiting while another package manager runs.
# DPkg::Lock::Timeout makes apt-get wait for dpkg's lock; the locks of the
# package lists and of the download folder it does not wait for, so a run
# refused one of those is tried again until the same time is up.
apt_get() {
  local deadline=$((SECONDS + APT_LOCK_TIMEOUT)) errors status said=
  errors=$(mktemp)
  while :; do
    status=0
    as_root env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout="$APT_LOCK_TIMEOUT" "$@" 2>"$errors" || status=$?
    if [ "$status" -ne 0 ] && grep -q '^E: Could not get lock' "$errors" && [ "$SECONDS" -lt "$deadline" ]; then
      [ -n "$said" ] || echo "Waiting for another package manager to finish..."
      said=1
      sleep 5
      continue
    fi
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
  done
}

# missing_packages NAME...: sets the array `missing` to the ones not installed.
missing_packages() {
  local pkg
  missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
}

# install_packages NAME...: apt-get installs the ones that are missing.
install_packages() {
  local missing
  missing_packages "$@"
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# locale_loads DIR NAME: whether the C library can load locale NAME from DIR
# (`locale` complains on stderr, not by its exit code, when it cannot).
locale_loads() {
  [ -z "$(LOCPATH=$1 LC_ALL=$2 locale decimal_point 2>&1 >/dev/null)" ]
}

# generate_locales DIR [big]: the few locales the tests switch to, compiled
# into DIR (used through LOCPATH, so nothing is installed system-wide); with
# "big", in the byte order of a big-endian machine, for the tests that run
# there under qemu. The sources come from Debian's `locales` package. A
# locale is built in a scratch folder and moved into place only once it
# loads, so an interrupted or stale build (from another C library version) is
# built again next time. This machine cannot load a big-endian locale: those
# count as built once their files are there, from this C library version.
generate_locales() {
  local dir=$1 endian=${2:-} source name scratch log glibc
  glibc=$(getconf GNU_LIBC_VERSION)
  mkdir -p "$dir"
  if [ "$endian" = big ] && [ "$(cat "$dir/.glibc" 2>/dev/null)" != "$glibc" ]; then
    rm -rf "${dir:?}"/*
  fi
  for source in ru_RU:UTF-8 de_DE:UTF-8 ps_AF:UTF-8 en_US:UTF-8 ru_RU:CP1251; do
    name="${source%%:*}.${source##*:}"
    locale_built "$dir" "$name" "$endian" && continue
    rm -rf "${dir:?}/$name"
    scratch=$(mktemp -d "$dir/.build.XXXXXX")
    # localedef exits non-zero on mere warnings, so judge by the result.
    log=$(localedef --no-archive ${endian:+--big-endian} -i "${source%%:*}" -f "${source##*:}" \
      "$scratch/$name" 2>&1) || true
    mv "$scratch/$name" "$dir/$name" 2>/dev/null || true
    rm -rf "$scratch"
    if ! locale_built "$dir" "$name" "$endian"; then
      echo "cannot generate locale $name${endian:+ ($endian-endian)} (is Debian's 'locales' package installed?)" >&2
      [ -n "$log" ] && echo "$log" >&2
      return 1
    fi
  done
  [ "$endian" != big ] || echo "$glibc" >"$dir/.glibc"
}

# locale_built DIR NAME [big]: whether locale NAME in DIR is complete.
locale_built() {
  if [ "${3:-}" = big ]; then
    [ -f "$1/$2/LC_NUMERIC" ] && [ -f "$1/$2/LC_CTYPE" ]
  else
    locale_loads "$1" "$2"
  fi
}
