#!/usr/bin/env bash
# Writes the upstream tarball that Debian's source package is made from,
# simplecalc_<version>.orig.tar.xz, from this tree: every file but debian/,
# the git folder and what the builds and ./package.sh leave in it. It goes
# into OUTDIR, by default the folder above the tree, where dpkg-buildpackage
# and debuild look for it:
#   scripts/orig-tarball.sh [OUTDIR]
# The same files give the same bytes: names sorted, owners and modes fixed
# (executable or not), every date that of SOURCE_DATE_EPOCH, else of the
# last commit, else of the newest file.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd -P)
out=$(realpath -m "${1:-$src/..}")
fail() { echo "orig-tarball.sh: $*" >&2; exit 1; }

version=$(sed -n 's/^project(simplecalc VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || fail "no 'project(simplecalc VERSION ...)' line in CMakeLists.txt"
# shellcheck source=scripts/source-date.sh
. "$src/scripts/source-date.sh"
SOURCE_DATE_EPOCH=$(source_date_epoch "$src")

tarball=$out/simplecalc_$version.orig.tar.xz
mkdir -p "$out"
partial=$(mktemp "$out/.simplecalc_$version.orig.XXXXXX")
trap 'rm -f "$partial"' EXIT
tar -C "$src" --exclude=./.git --exclude=./debian --exclude=./build --exclude='./build-*' \
  --exclude='./obj-*' --exclude='./simplecalc_*' --exclude='./simplecalc-dbgsym_*' \
  --exclude='./.simplecalc_*' \
  --transform="s|^\\.|simplecalc-$version|" --sort=name --format=gnu \
  --owner=0 --group=0 --numeric-owner --mode='u+rw,go-w,a+rX' --mtime="@$SOURCE_DATE_EPOCH" \
  -cf - . | xz -6 -T1 -c >"$partial"
mv "$partial" "$tarball"
echo "$tarball"
