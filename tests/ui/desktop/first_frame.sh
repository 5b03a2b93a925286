#!/usr/bin/env bash
# The real program's first frame on a virtual X server under a window manager
# that tells its frame before mapping (openbox): the window is mapped once, at
# its final client size (no resize after the map), is sent one expose, and its
# frame stands at (192, 124) with the outer size 231 x 290.
#   first_frame.sh PROGRAM PROBE
set -uo pipefail
program=$1
probe=$2
test_name='first frame'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

start_x_session
unset QT_QPA_PLATFORM

# What the probe saw up to the painted frame. The frame's extents (left,
# right, top, bottom) decide the client size.
line=$("$probe" --timeout-ms 60000 -- "$program") || fail "the probe saw no painted window"
echo "probe: $line"
"$program" >"$work/err.log" 2>&1 &
app=$!
pids+=("$app")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
[ -n "$window" ] || fail "no window appeared: $(cat "$work/err.log")"
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
  sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p')
[ -n "${bottom:-}" ] || fail "no _NET_FRAME_EXTENTS on the window"
client="$((231 - left - right))x$((290 - top - bottom))"
grep -q " mapped=$client " <<<"$line" || fail "not mapped at the final client size $client: $line"
grep -q " resizes=0 " <<<"$line" || fail "resized after it was mapped: $line"
grep -q " exposes=1 " <<<"$line" || fail "not exactly one expose before the first frame: $line"

geometry=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left [XY]: *\(-\?[0-9]*\)/\1/p' | tr '\n' ' ')
[ "$geometry" = "$((192 + left)) $((124 + top)) " ] ||
  fail "client area at $geometry, expected inside a frame at 192, 124"
echo "first frame: mapped once at $client inside a 231 x 290 frame at 192, 124, one expose"
