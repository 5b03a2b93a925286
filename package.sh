#!/usr/bin/env bash
# Builds the Debian packages of simplecalc: the source package (the
# upstream tarball simplecalc_<version>.orig.tar.xz that
# scripts/orig-tarball.sh makes, debian/ as
# simplecalc_<version>-<revision>.debian.tar.xz, and the .dsc), the binary
# package simplecalc_<version>-<revision>_<arch>.deb and its debug symbols in
# simplecalc-dbgsym_<version>-<revision>_<arch>.deb, with the .changes and
# .buildinfo files of the build. The upstream version is the one set in
# CMakeLists.txt, which debian/changelog must name too, with the package's
# revision; debian/ holds the rest. Two builds of one commit give the same
# bytes, wherever the folder is: the time stamps are the commit's, and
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
[ "${released%-*}" = "$version" ] ||
  fail "debian/changelog's last entry is $released, CMakeLists.txt says $version: add an entry for $version-1"

. scripts/source-date.sh
SOURCE_DATE_EPOCH=$(source_date_epoch "$src")
export SOURCE_DATE_EPOCH

# dpkg-buildpackage works on a copy of the source and writes the packages
# beside it, where it finds the upstream tarball.
work=$out/build-pkg
stage=$work/simplecalc-$version
rm -rf "$work"
mkdir -p "$stage"
excludes=(--exclude=./.git --exclude=./build --exclude='./build-*'
  --exclude='./simplecalc_*.deb' --exclude='./simplecalc-dbgsym_*.deb'
  --exclude='./simplecalc_*.changes' --exclude='./simplecalc_*.buildinfo'
  --exclude='./simplecalc_*.dsc' --exclude='./simplecalc_*.tar.xz')
case $work in "$src"/*) excludes+=(--exclude="./${work#"$src"/}") ;; esac
tar -C "$src" "${excludes[@]}" -cf - . | tar -C "$stage" -xf -
# Files installed as they are keep their time stamp: that of the commit, not
# of the checkout.
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
"$stage/scripts/orig-tarball.sh" "$work" >/dev/null

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
# debian/rules runs no tests in a cross build, so its build dependencies are
# those of the nocheck profile (the tests' locales, say, are the machine's).
profiles=()
if [ "$arch" != "$(dpkg-architecture -qDEB_BUILD_ARCH)" ]; then
  profiles=(--build-profiles=nocheck)
  export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck"
fi
echo "Building the $arch package (log: $work/build.log)"
(cd "$stage" && dpkg-buildpackage -us -uc --host-arch "$arch" "${profiles[@]}") >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "dpkg-buildpackage failed"; }
for package in "simplecalc_$version.orig.tar.xz" "simplecalc_$released.debian.tar.xz" \
  "simplecalc_$released.dsc" "simplecalc_${released}_$arch.deb" "simplecalc-dbgsym_${released}_$arch.deb" \
  "simplecalc_${released}_$arch.changes" "simplecalc_${released}_$arch.buildinfo"; do
  [ -f "$work/$package" ] || fail "dpkg-buildpackage made no $package"
  cp "$work/$package" "$out/"
  echo "built $out/$package"
done
