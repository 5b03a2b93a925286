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
  openbox wmctrl
  libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev libdbus-1-dev
  librsvg2-bin
)
# Packages ./package.sh needs on top: Debian's package build, and what the
# tests it runs need (GoogleTest, and the locales they switch to).
# debuild, as the README shows it, is in devscripts; Debian 12's dpkg builds
# a package without Rules-Requires-Root under fakeroot.
SIMPLECALC_PACKAGE_PACKAGES=(build-essential debhelper fakeroot devscripts libgtest-dev locales)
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
  clang libclang-rt-dev
  locales
  x11-utils xdotool openbox at-spi2-core dbus-daemon dbus-bin
  python3-pyatspi gir1.2-atspi-2.0 orca
  weston xwayland qt6-wayland
  qt6-gtk-platformtheme
  wmctrl imagemagick file desktop-file-utils
  appstream lintian autopkgtest xclip "${SIMPLECALC_PACKAGE_PACKAGES[@]}"
  shellcheck clang-format valgrind
  # Static user emulators (qemu-<arch>-static): Debian 12 and 13 ship them in
  # qemu-user-static; unstable has no such package, and its qemu-user (static
  # since QEMU 9.1) installs them as qemu-<arch>.
  "qemu-user-static|qemu-user" "${SIMPLECALC_CROSS_COMPILERS[@]}"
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
  if [ "$(id -u)" -eq 0 ]; then "$@"; return; fi
  root_allowed || return 1
  sudo "$@"
}

# root_allowed [PACKAGE...]: whether as_root can work here: when not root,
# sudo must be installed and let this user in (it asks for the password
# when it needs one). Else it says what to do, naming the packages to
# install when given, and fails.
root_allowed() {
  local why install
  [ "$(id -u)" -eq 0 ] && return 0
  install=${*:+apt-get install --no-install-recommends $*}
  if ! command -v sudo >/dev/null; then
    why="sudo is not installed"
  elif ! sudo -v; then
    why="sudo did not let $(id -un) in (see its line above)"
  else
    return 0
  fi
  echo "${0##*/}: this needs root, and $why." >&2
  [ -z "$install" ] || echo "  As root, run: $install" >&2
  echo "  Or, to let this script do it: as root, run 'apt-get install sudo' and" \
    "'adduser $(id -un) sudo', then log in again and run ${0##*/} again." >&2
  return 1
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

# A name in the lists may be alternatives, "first|second", where the package
# differs by Debian release: any of them installed will do, and the first
# that apt has is installed.

# installed PACKAGE: whether dpkg has PACKAGE installed (held or not).
installed() {
  case $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) in
    *' ok installed') return 0 ;;
    *) return 1 ;;
  esac
}

# missing_packages NAME...: sets the array `missing` to the ones not installed.
missing_packages() {
  local name pkg alternatives
  missing=()
  for name in "$@"; do
    IFS='|' read -r -a alternatives <<<"$name"
    for pkg in "${alternatives[@]}"; do installed "$pkg" && continue 2; done
    missing+=("$name")
  done
}

# installable_packages PACKAGE...: prints, one a line, those of PACKAGE...
# that apt can install: it has a candidate version of them (a name that
# other packages only provide has none). One question to apt for them all.
installable_packages() {
  LC_ALL=C apt-cache policy "$@" 2>/dev/null |
    awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) } /^ *Candidate: [^(]/ { print name }'
}

# available_package NAME: the first of NAME's alternatives that apt can
# install, or failing that the first, so that apt names it in its error.
available_package() {
  local pkg alternatives installable
  IFS='|' read -r -a alternatives <<<"$1"
  installable=$(installable_packages "${alternatives[@]}")
  for pkg in "${alternatives[@]}"; do
    grep -qxF "$pkg" <<<"$installable" && { echo "$pkg"; return; }
  done
  echo "${alternatives[0]}"
}

# install_packages NAME...: apt-get installs the ones that are missing.
install_packages() {
  local missing name packages=()
  missing_packages "$@"
  [ ${#missing[@]} -eq 0 ] && return 0
  # The names apt knows now, for the message; after the update, again.
  for name in "${missing[@]}"; do packages+=("$(available_package "$name")"); done
  echo "Installing: ${packages[*]}"
  root_allowed "${packages[@]}" || exit 1
  apt_get update -qq
  packages=()
  for name in "${missing[@]}"; do packages+=("$(available_package "$name")"); done
  apt_get install -y -qq --no-install-recommends "${packages[@]}"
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
