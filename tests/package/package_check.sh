#!/usr/bin/env bash
# The Debian packages as ./package.sh builds them: two builds from copies of
# the source in different folders, their files of different ages, give the
# same bytes, the source package's as the binary ones'; lintian at its most
# pedantic finds no tag on them but those lintian_check.sh allows the
# release; the package holds exactly the files of
# contents.txt, dated by SOURCE_DATE_EPOCH, the program stripped with its
# debug symbols in the -dbgsym package and no build path in either; unpacked
# with dpkg-deb, its tree passes AppStream's check and the program from it
# opens its window under Xvfb and closes with exit code 0.
#   package_check.sh SOURCE_DIR WORK_DIR VERSION   (the upstream version)
set -euo pipefail
src=$1 work=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "package: $*" >&2; exit 1; }
package_version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)

# A fixed moment, and two copies of the source whose files are older than it
# and differ in age: a time stamp taken from a file or from the clock, not
# from SOURCE_DATE_EPOCH, shows. The first build runs the package's
# build-time tests, the second leaves them out (DEB_BUILD_OPTIONS=nocheck):
# the tests leave no trace in the package either.
export SOURCE_DATE_EPOCH=1767225600  # 2026-01-01 00:00:00 UTC
day=2026-01-01
rm -rf "$work"
builds=("$work/first/simplecalc" "$work/second/in/a/deeper/folder/src")
ages=(2025-12-31 2025-06-01)
build_options=("" nocheck)
pids=()
for i in "${!builds[@]}"; do
  out=${builds[$i]}
  mkdir -p "$out"
  tar -C "$src" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./*.deb' \
    --exclude='./*.changes' --exclude='./*.buildinfo' --exclude='./*.dsc' --exclude='./simplecalc_*.tar.xz' \
    -cf - . |
    tar -C "$out" -xf -
  find "$out" -exec touch -h -d "${ages[$i]} 12:00 UTC" {} +
  DEB_BUILD_OPTIONS=${build_options[$i]} "$out/package.sh" >"$work/package-$i.log" 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { cat "$work/package-$i.log" >&2; fail "package.sh failed in ${builds[$i]}"; }
done

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=simplecalc_${package_version}_$arch.deb
dbgsym=simplecalc-dbgsym_${package_version}_$arch.deb
for file in "$deb" "$dbgsym" "simplecalc_$version.orig.tar.xz" "simplecalc_$package_version.debian.tar.xz" \
  "simplecalc_$package_version.dsc"; do
  cmp "${builds[0]}/$file" "${builds[1]}/$file" || fail "the two builds of $file differ"
done
deb=${builds[0]}/$deb
dbgsym=${builds[0]}/$dbgsym
echo "package: two builds, byte for byte the same: $(sha256sum "$deb" | cut -c1-16)"
# debian/rules runs them only when the package is for this machine's architecture.
if [ "$arch" = "$(dpkg-architecture -qDEB_BUILD_ARCH)" ]; then
  grep -q '^100% tests passed' "${builds[0]}/build-pkg/build.log" ||
    fail "the first package build ran no tests, or they failed (${builds[0]}/build-pkg/build.log)"
fi

# The .changes names the source package and the .buildinfo too.
changes=${builds[0]}/simplecalc_${package_version}_$arch.changes
"$here/lintian_check.sh" "$changes" || fail "lintian reports more than lintian_check.sh allows"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Version)" = "$package_version" ] || fail "Version is $(field Version), not $package_version"
[ "$(field Section)" = math ] || fail "Section is $(field Section), not math"
for needed in libqt6widgets6 qt6-qpa-plugins fonts-dejavu-extra; do
  field Depends | grep -qE "(^|, )$needed( |,|$)" || fail "Depends lacks $needed: $(field Depends)"
done
# A Wayland-only session needs Qt's Wayland plugin; without the translations
# the context menu and the box's button speak English.
for wanted in qt6-wayland qt6-translations-l10n; do
  field Recommends | grep -qE "(^|, )$wanted( |,|$)" || fail "Recommends lacks $wanted: $(field Recommends)"
done

# The files and links, without the folders.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/contents"
diff -u <(sort "$here/contents.txt") "$work/contents" || fail "the contents differ from contents.txt"

root=$work/root
debug=$work/debug
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$dbgsym" "$debug"
late=$(find "$root" "$debug" -mindepth 1 ! -type l \( -newermt "@$SOURCE_DATE_EPOCH" -o ! -newermt "@$((SOURCE_DATE_EPOCH - 1))" \))
[ -z "$late" ] || fail "not dated by SOURCE_DATE_EPOCH: $late"
metainfo=$root/usr/share/metainfo/io.github.simplecalc.SimpleCalc.metainfo.xml
grep -qF "<release version=\"$version\" date=\"$day\">" "$metainfo" || fail "no release $version of $day in the metainfo"
zcat "$root/usr/share/man/man1/simplecalc.1.gz" | grep -qF ".TH SIMPLECALC 1 \"$day\" \"simplecalc $version\"" ||
  fail "the manual page's heading lacks $day or $version"
grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$root/usr/share/doc/simplecalc/copyright" || fail "the copyright file is not machine-readable"
cmp -s <(sed -n '/^Permission/,$p' "$src/LICENSE") \
  <(sed -n '/^ Permission/,/^[^ ]/p' "$root/usr/share/doc/simplecalc/copyright" | sed 's/^ //; s/^\.$//') ||
  fail "the copyright file's terms are not those of LICENSE"
# Each theme icon is the size its folder says.
icons=0
for png in "$root"/usr/share/icons/hicolor/*x*/apps/simplecalc.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  width=${folder%x*} height=${folder#*x}
  file "$png" | grep -q "PNG image data, $width x $height," ||
    fail "the icon in $folder is not $width x $height: $(file -b "$png")"
  icons=$((icons + 1))
done
[ "$icons" -ge 8 ] || fail "only $icons theme icons in the package"

program=$root/usr/bin/simplecalc
file "$program" | grep -q 'ELF.*, stripped' || fail "usr/bin/simplecalc is not stripped"
build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: //p')
[ "$(dpkg-deb --field "$dbgsym" Build-Ids)" = "$build_id" ] || fail "the -dbgsym package is not for build id $build_id"
symbols=$debug/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
readelf -S "$symbols" 2>/dev/null | grep -q '\.debug_info' || fail "no debug information in ${symbols#"$debug"}"
for path in "$work" "$src"; do
  ! grep -qaF "$path" "$program" "$symbols" || fail "the build path $path is in the program or its symbols"
done

"$here/appstream_check.sh" validate-tree "$root" || fail "the unpacked tree fails AppStream's check"

QT_QPA_PLATFORM=xcb "$src/tests/app/smoke.sh" "$program" "$work/simplecalc.png"
echo "package: $(stat -c %s "$program") byte program; contents, dates, symbols and the unpacked start are right"
