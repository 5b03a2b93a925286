# Shared by run.sh and test.sh: installs what a fresh Debian 12 machine lacks.
# Source it; it defines functions only.

# Packages to build and start the calculator.
SIMPLECALC_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  fonts-liberation
  xvfb xauth x11-apps
)
# Packages the tests, benchmark and fuzzers need on top.
SIMPLECALC_TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales
  x11-utils xdotool openbox at-spi2-core
  wmctrl imagemagick file desktop-file-utils
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages NAME...: apt-get installs the ones that are missing.
install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# generate_locales DIR: the few locales the tests switch to, compiled into DIR
# (used through LOCPATH, so nothing is installed system-wide).
generate_locales() {
  local dir=$1 spec name
  mkdir -p "$dir"
  for spec in ru_RU:UTF-8 de_DE:UTF-8 ps_AF:UTF-8 en_US:UTF-8 ru_RU:CP1251; do
    name="${spec%%:*}.${spec##*:}"
    [ -d "$dir/$name" ] && continue
    localedef --no-archive -i "${spec%%:*}" -f "${spec##*:}" "$dir/$name" 2>/dev/null ||
      [ -d "$dir/$name" ] || { echo "cannot generate locale $name" >&2; return 1; }
  done
}
