#!/usr/bin/env bash
# `cmake --install` lays out the program as a Linux packager expects: the
# binary, a valid launcher entry and the theme icon.
#   install_check.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install: $*" >&2; exit 1; }
[ -x "$prefix/bin/simplecalc" ] || fail "no bin/simplecalc"
desktop=$prefix/share/applications/io.github.simplecalc.SimpleCalc.desktop
[ -f "$desktop" ] || fail "no share/applications/io.github.simplecalc.SimpleCalc.desktop"
desktop-file-validate "$desktop" || fail "io.github.simplecalc.SimpleCalc.desktop is not valid"
# What a launcher shows and searches, in English and in the two translations.
for key in 'Name[ru]' GenericName 'GenericName[ru]' 'GenericName[de]' Comment 'Comment[ru]' \
  'Comment[de]' Keywords 'Keywords[ru]' 'Keywords[de]'; do
  awk -v key="$key=" 'index($0, key) == 1 && length($0) > length(key) { found = 1 }
    END { exit !found }' "$desktop" || fail "the launcher entry has no $key"
done
icon=$prefix/share/icons/hicolor/32x32/apps/simplecalc.png
[ -f "$icon" ] || fail "no hicolor 32x32 icon"
file "$icon" | grep -q 'PNG image data, 32 x 32' || fail "the icon is not a 32 x 32 PNG"
echo "install: bin, launcher entry and icon in place"
