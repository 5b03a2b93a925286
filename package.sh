#!/usr/bin/env bash
# Builds the Debian package of simplecalc:
# simplecalc_<version>_<arch>.deb, and its debug symbols in
# simplecalc-dbgsym_<version>_<arch>.deb, with the .changes and .buildinfo
# files of the build. The version is the one set in CMakeLists.txt, which
# debian/changelog must name too; debian/ holds the rest. Two builds of one commit give the
# same bytes, wherever the folder is: the time stamps are the commit's, and
# Debian's flags keep the build path out of the binary.
#   ./package.sh [OUTDIR]
# OUTDIR (default: this folder) receives the packages; the build happens in
# OUTDIR/build-pkg. DEB_HOST_ARCH=armhf (arm64, i386) builds for that
# architecture with the cross compiler; scripts/cross-build.sh ARCH installs
# what that needs.
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")}")
cd "$(dirname "$0")"
. scripts/setup.sh
install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}" "${SIMPLECALC_PACKAGE_PACKAGES[@]}"
fail() { echo "package.sh: $*" >&2; exit 1; }

src=$(pwd -P)
version=$(sed -n 's/^project(simplecalc VERSION \([0-9][0-9.]*\)[ )].*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no 'project(simplecalc VERSION ...)' line in CMakeLists.txt"
released=$(dpkg-parsechangelog -S Version)
[ "$released" = "$version" ] ||
  fail "debian/changelog's last entry is $released, CMakeLists.txt says $version: add an entry for $version"

# The time of the last commit; outside a git checkout (an unpacked source
# tarball, say) that of the newest file.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$src" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(find . \( -name .git -o -name 'build' -o -name 'build-*' \) -prune \
      -o -type f -printf '%Ts\n' | sort -n | tail -n1)
  fi
fi
export SOURCE_DATE_EPOCH

# dpkg-buildpackage works on a copy of the source and writes the packages
# beside it.
work=$out/build-pkg
stage=$work/simplecalc-$version
rm -rf "$work"
mkdir -p "$stage"
excludes=(--exclude=./.git --exclude=./build --exclude='./build-*'
  --exclude='./simplecalc_*.deb' --exclude='./simplecalc-dbgsym_*.deb'
  --exclude='./simplecalc_*.changes' --exclude='./simplecalc_*.buildinfo')
case $work in "$src"/*) excludes+=(--exclude="./${work#"$src"/}") ;; esac
tar -C "$src" "${excludes[@]}" -cf - . | tar -C "$stage" -xf -
# Files installed as they are keep their time stamp: that of the commit, not
# of the checkout.
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
echo "Building the $arch package (log: $work/build.log)"
(cd "$stage" && dpkg-buildpackage -b -us -uc --host-arch "$arch") >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "dpkg-buildpackage failed"; }
for package in "simplecalc_${version}_$arch.deb" "simplecalc-dbgsym_${version}_$arch.deb" \
  "simplecalc_${version}_$arch.changes" "simplecalc_${version}_$arch.buildinfo"; do
  [ -f "$work/$package" ] || fail "dpkg-buildpackage made no $package"
  cp "$work/$package" "$out/"
  echo "built $out/$package"
done
