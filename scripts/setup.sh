# Shared by run.sh and test.sh: installs what a fresh Debian 12 machine lacks.
# Source it; it defines functions only.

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
  g++-aarch64-linux-gnu qemu-user-static
)
# What scripts/cross-arm64.sh installs for arm64 through multiarch on top of
# the package's build dependencies (debian/control): what the tests load.
SIMPLECALC_ARM64_PACKAGES=(
  libgtest-dev:arm64 libbenchmark-dev:arm64
  pkgconf:arm64 libxcb-damage0-dev:arm64
  qt6-wayland:arm64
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

# generate_locales DIR: the few locales the tests switch to, compiled into DIR
# (used through LOCPATH, so nothing is installed system-wide). The sources come
# from Debian's `locales` package. A locale is built in a scratch folder and
# moved into place only once it loads, so an interrupted or stale build (from
# another C library version) is built again next time.
generate_locales() {
  local dir=$1 source name scratch log
  mkdir -p "$dir"
  for source in ru_RU:UTF-8 de_DE:UTF-8 ps_AF:UTF-8 en_US:UTF-8 ru_RU:CP1251; do
    name="${source%%:*}.${source##*:}"
    locale_loads "$dir" "$name" && continue
    rm -rf "${dir:?}/$name"
    scratch=$(mktemp -d "$dir/.build.XXXXXX")
    # localedef exits non-zero on mere warnings, so judge by the result.
    log=$(localedef --no-archive -i "${source%%:*}" -f "${source##*:}" "$scratch/$name" 2>&1) || true
    mv "$scratch/$name" "$dir/$name" 2>/dev/null || true
    rm -rf "$scratch"
    if ! locale_loads "$dir" "$name"; then
      echo "cannot generate locale $name (is Debian's 'locales' package installed?)" >&2
      [ -n "$log" ] && echo "$log" >&2
      return 1
    fi
  done
}
