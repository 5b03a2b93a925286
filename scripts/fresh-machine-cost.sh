#!/usr/bin/env bash
# What a fresh machine pays for each command of the README: the packages apt
# would install for it, their download and their installed size, without
# recommended packages, from apt-get --simulate (nothing is installed).
#   scripts/fresh-machine-cost.sh [STATUS]         prints the figures
#   scripts/fresh-machine-cost.sh --check STATUS   compares the package counts
#                                                  with the README's table
# STATUS is the dpkg status file of the fresh machine (a copy kept from its
# first moment, so the figures hold after the suite installed its packages);
# by default this machine's own. The README's table has a column
# "Debian N: packages" for the machine's release N.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
check=
if [ "${1:-}" = --check ]; then check=1; shift; fi
status_file=${1:-/var/lib/dpkg/status}
empty=$(mktemp -d)
mkdir "$empty/partial"
trap 'rm -rf "$empty"' EXIT
fail() { echo "fresh machine cost: $*" >&2; exit 1; }
[ -r "$status_file" ] || fail "no dpkg status file $status_file"

# package_of NAME: the package install_packages would install for NAME (the
# one of its alternatives that apt has, where setup.sh names alternatives).
package_of() {
  if declare -F available_package >/dev/null; then available_package "$1"; else echo "$1"; fi
}

# The commands and what each installs (run.sh, package.sh and test.sh call
# install_packages with these lists; test.sh's release chroots add theirs).
commands=(./run.sh ./package.sh ./test.sh)
lists=("${SIMPLECALC_BUILD_PACKAGES[*]}"
  "${SIMPLECALC_BUILD_PACKAGES[*]} ${SIMPLECALC_PACKAGE_PACKAGES[*]}"
  "${SIMPLECALC_BUILD_PACKAGES[*]} ${SIMPLECALC_TEST_PACKAGES[*]} ${SIMPLECALC_RELEASE_PACKAGES[*]}")

release=$(. /etc/os-release && echo "${VERSION_ID:-unstable}")
base=$(awk '/^Package: /{p=$2} /^Status: install ok installed/{n++} END{print n+0}' "$status_file")
declare -A counts=([minimal]=$base)
echo "Debian $release, the minimal system: $base packages"
for i in "${!commands[@]}"; do
  read -ra names <<<"${lists[$i]}"
  packages=()
  for name in "${names[@]}"; do packages+=("$(package_of "$name")"); done
  plan=$(LC_ALL=C apt-get --simulate -o Dir::State::status="$status_file" -o Debug::NoLocking=1 \
    install --no-install-recommends "${packages[@]}" 2>&1) || fail "apt-get --simulate for ${commands[$i]} failed: $plan"
  counts[${commands[$i]}]=$(grep -c '^Inst ' <<<"$plan" || true)
  # The download from the archive's index, as if apt's cache were empty; the
  # installed size from each package's Installed-Size (KiB).
  download=$(apt-get --print-uris -qq -o Dir::State::status="$status_file" -o Debug::NoLocking=1 \
    -o Dir::Cache::Archives="$empty" install --no-install-recommends "${packages[@]}" |
    awk '{ sum += $3 } END { printf "%.0f MB", sum / 1e6 }')
  installed=$(awk '/^Inst /{ print $2 }' <<<"$plan" | xargs -r apt-cache show --no-all-versions |
    awk '/^Installed-Size: /{ sum += $2 * 1024 }
      END { if (sum < 1e9) printf "%.0f MB", sum / 1e6; else printf "%.1f GB", sum / 1e9 }')
  echo "${commands[$i]}: ${counts[${commands[$i]}]} packages, $download download, $installed installed"
done
[ -n "$check" ] || exit 0

# The README's row for each, in the column of this release.
column=$(awk -F'|' -v head="Debian $release: packages" '
  /^\| Command/ { for (i = 1; i <= NF; i++) if ($i ~ head) { print i; exit } }' README.md)
[ -n "$column" ] || fail "README.md's cost table has no column 'Debian $release: packages'"
wrong=()
for row in minimal "${commands[@]}"; do
  label=$row
  [ "$row" = minimal ] && label="the minimal system"
  said=$(awk -F'|' -v label="$label" -v col="$column" '
    { name = $2; gsub(/[` ]/, "", name); want = label; gsub(/[` ]/, "", want)
      if (index(name, want) == 1) { v = $col; gsub(/[^0-9]/, "", v); print v; exit } }' README.md)
  [ "$said" = "${counts[$row]}" ] || wrong+=("$label: README says ${said:-nothing}, apt counts ${counts[$row]}")
done
[ ${#wrong[@]} -eq 0 ] || fail "README.md's package counts for Debian $release are off: $(printf '%s; ' "${wrong[@]}")"
echo "fresh machine cost: README.md's package counts for Debian $release hold"
