#!/usr/bin/env bash
# The installed package, as autopkgtest proves it: the tests of
# debian/tests/control run on the package debian_package built, installed on
# this machine by autopkgtest's null runner (no virtual machine); then
# `apt-get remove` takes it away and leaves none of its files behind.
#   autopkgtest.sh SOURCE_DIR PACKAGE_TEST_DIR VERSION
# The package is installed system-wide (as root, with sudo when not root), so
# one run at a time on the machine (a lock), and never over a simplecalc
# someone installed. A run that was killed before it removed the package
# leaves a mark, and the next run removes what that run installed.
set -euo pipefail
src=$1 work=$2 version=$3
# shellcheck source=scripts/setup.sh
. "$src/scripts/setup.sh"
fail() { echo "autopkgtest: $*" >&2; exit 1; }

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
package_version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
[ "${package_version%-*}" = "$version" ] || fail "debian/changelog names $package_version, not $version"
deb=$work/first/simplecalc/simplecalc_${package_version}_$arch.deb
[ -f "$deb" ] || fail "no $deb: the debian_package test builds it"

lock=/run/lock/simplecalc-autopkgtest.lock
exec 9>>"$lock"
flock -w 600 9 || fail "another autopkgtest of simplecalc held $lock for 10 minutes"
installed() { dpkg-query -W -f '${db:Status-Status}' simplecalc 2>/dev/null | grep -qv '^not-installed$'; }
mark=/var/tmp/simplecalc-autopkgtest.installing
if installed && [ -e "$mark" ]; then
  echo "autopkgtest: removing the simplecalc an interrupted run installed"
  apt_get remove -y -qq simplecalc >"$work/remove.log" || fail "apt-get remove simplecalc failed"
fi
! installed || fail "simplecalc is installed on this machine; remove it first (autopkgtest would replace it)"
as_root touch "$mark"

# The tests read only debian/ of the source.
tree=$work/autopkgtest-tree
rm -rf "$tree"
mkdir -p "$tree"
cp -r "$src/debian" "$tree/"
# apt-get waits for another package manager instead of failing at once.
printf 'DPkg::Lock::Timeout "%s";\n' "$APT_LOCK_TIMEOUT" >"$work/apt.conf"
status=0
rm -f "$work/autopkgtest.summary"
as_root env APT_CONFIG="$work/apt.conf" timeout 900 autopkgtest --summary-file="$work/autopkgtest.summary" \
  "$deb" "$tree" -- null >"$work/autopkgtest.log" 2>&1 || status=$?
summary=$(cat "$work/autopkgtest.summary" 2>/dev/null || true)
files=$(dpkg-query -L simplecalc 2>/dev/null || true)
if installed; then
  apt_get remove -y -qq simplecalc >"$work/remove.log" || fail "apt-get remove simplecalc failed"
fi
installed || as_root rm -f "$mark"
if [ "$status" -ne 0 ]; then
  cat "$work/autopkgtest.log" >&2
  fail "autopkgtest ended with $status"
fi
echo "$summary"
grep -qx 'calculate *PASS' <<<"$summary" || fail "the calculate test did not pass"

# Nothing of the package stays: no state in dpkg, no file.
! installed || fail "simplecalc is still known to dpkg: $(dpkg-query -W -f '${db:Status-Abbrev}' simplecalc)"
[ -n "$files" ] || fail "dpkg listed no files of the installed package"
left=$(while IFS= read -r file; do [ -e "$file" ] && [ ! -d "$file" ] && echo "$file"; done <<<"$files" || true)
[ -z "$left" ] || fail "left behind after apt-get remove: $left"
[ ! -e /usr/share/doc/simplecalc ] || fail "/usr/share/doc/simplecalc is left behind"
echo "autopkgtest: the installed package passes its tests; apt-get remove leaves none of its files"
