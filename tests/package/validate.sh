#!/usr/bin/env bash
# The files the desktop reads: the launcher entry and the AppStream metadata
# pass their validators without an error or a warning, and the scalable icon,
# drawn at 32 px, is the window's icon pixel for pixel.
#   validate.sh DESKTOP_FILE METAINFO_FILE ICON.svg MAINICON.xpm
set -uo pipefail
desktop=$1 metainfo=$2 svg=$3 xpm=$4
status=0
fail() { echo "validate: $*" >&2; status=1; }

# desktop-file-validate exits 0 on warnings; they count here too.
report=$(desktop-file-validate "$desktop" 2>&1)
code=$?
[ -n "$report" ] && echo "$report"
if [ $code -ne 0 ] || grep -qiE 'error|warning' <<<"$report"; then
  fail "${desktop##*/} is not clean"
fi

"$(dirname "$0")/appstream_check.sh" validate "$metainfo" || fail "${metainfo##*/} is not valid"

# Both pictures on magenta, so that transparency counts, as raw RGB bytes.
flat() { convert "$1" -background '#ff00ff' -alpha remove -alpha off -depth 8 rgb:-; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert --width 32 --height 32 --output "$work/icon32.png" "$svg" || fail "rsvg-convert cannot draw ${svg##*/}"
{ flat "$work/icon32.png" >"$work/svg.rgb" && flat "$xpm" >"$work/xpm.rgb"; } ||
  fail "convert cannot read the icons"
[ "$(stat -c %s "$work/xpm.rgb")" -eq $((32 * 32 * 3)) ] || fail "${xpm##*/} is not 32 x 32"
cmp -s "$work/svg.rgb" "$work/xpm.rgb" || fail "${svg##*/} drawn at 32 px differs from ${xpm##*/}"

[ $status -eq 0 ] && echo "validate: launcher entry, metadata and icon are clean"
exit $status
