#!/usr/bin/env bash
# Every package that scripts/setup.sh installs is one this machine's apt can
# install: a name the Debian release here dropped, or one that other packages
# only provide, fails on that release. A name with alternatives
# ("first|second") needs one of them.
#   setup_packages.sh ROOT
set -uo pipefail
root=$1
command -v apt-cache >/dev/null || { echo "setup_packages: apt-cache is missing (Debian package apt)" >&2; exit 1; }
# shellcheck source=scripts/setup.sh
. "$root/scripts/setup.sh"
# Without package lists apt knows only what is installed.
compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null ||
  { echo "setup_packages: apt has no package lists (run apt-get update)" >&2; exit 1; }
names=("${SIMPLECALC_BUILD_PACKAGES[@]}" "${SIMPLECALC_PACKAGE_PACKAGES[@]}" "${SIMPLECALC_TEST_PACKAGES[@]}")
IFS='|' read -r -a packages <<<"$(IFS='|'; echo "${names[*]}")"
installable=$(installable_packages "${packages[@]}")
unknown=()
for name in "${names[@]}"; do
  IFS='|' read -r -a alternatives <<<"$name"
  for pkg in "${alternatives[@]}"; do grep -qxF "$pkg" <<<"$installable" && continue 2; done
  unknown+=("$name")
done
release=$(. /etc/os-release && echo "${PRETTY_NAME:-this release}")
[ ${#unknown[@]} -eq 0 ] ||
  { echo "setup_packages: apt on $release cannot install: ${unknown[*]} (scripts/setup.sh)" >&2; exit 1; }
echo "setup_packages: all ${#names[@]} names of scripts/setup.sh installable on $release"
