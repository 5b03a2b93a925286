#!/usr/bin/env bash
# Inside the unstable chroot of scripts/release-chroot.sh: the source package
# as a sponsor builds it for an upload, in the folder above the source, with
# its logs there. apt-get build-dep installs what debian/control asks,
# dpkg-buildpackage builds the source and binary packages (and runs the tests
# the build runs), lintian at its most pedantic may report no tag, and
# autopkgtest runs debian/tests on the package installed in this chroot.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(dirname "$PWD")
export DEBIAN_FRONTEND=noninteractive
fail() { echo "unstable: $*" >&2; exit 1; }
step() { # step LOG COMMAND...: COMMAND, its output in LOG, shown when it fails
  "${@:2}" >"$out/$1" 2>&1 || { tail -n 60 "$out/$1" >&2; fail "${*:2} failed ($out/$1)"; }
}

step update.log apt-get update
step build-dep.log apt-get build-dep -y --no-install-recommends ./
step tools.log apt-get install -y --no-install-recommends lintian autopkgtest
# A source of two parts takes its upstream tarball from this tree.
if grep -qx '3.0 (quilt)' debian/source/format; then
  upstream=$(dpkg-parsechangelog -S Version | sed 's/-[^-]*$//')
  tar -C "$out" --exclude=simplecalc/debian -cJf "$out/simplecalc_$upstream.orig.tar.xz" \
    --transform "s,^simplecalc,simplecalc-$upstream," simplecalc
fi
step build.log dpkg-buildpackage -us -uc
echo "unstable: dpkg-buildpackage built $(cd "$out" && echo simplecalc_*.dsc simplecalc*_*.deb)"

changes=("$out"/simplecalc_*.changes)
tags=$(lintian -EvIL +pedantic --tag-display-limit 0 "${changes[@]}" 2>&1 | grep -E '^[EWIPXO]: ' || true)
[ -z "$tags" ] || fail "lintian -EvIL +pedantic reports:
$tags"
echo "unstable: lintian -EvIL +pedantic reports no tag"

status=0
timeout 900 autopkgtest --summary-file="$out/autopkgtest.summary" "$out"/simplecalc_*.deb . -- null \
  >"$out/autopkgtest.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { tail -n 60 "$out/autopkgtest.log" >&2; fail "autopkgtest ended with $status"; }
echo "unstable: autopkgtest: $(tr '\n' ' ' <"$out/autopkgtest.summary")"
