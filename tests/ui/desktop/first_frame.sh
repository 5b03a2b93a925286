#!/usr/bin/env bash
# The real program's first frame on a virtual X server under a window manager
# that tells its frame before mapping (openbox): the window is mapped once, at
# its final client size (no resize after the map), is sent one expose, and its
# frame stands at (192, 124) with the outer size 231 x 290.
# That first frame needs the manager's answer within the program's wait for
# it (500 ms); a busy machine can keep the manager from answering so soon.
# The program says so on its log then, and that start is tried again, for at
# most a minute: a start in which the program did not wait out its time, or
# that never comes out right, fails.
#   first_frame.sh PROGRAM PROBE
set -uo pipefail
program=$1
probe=$2
test_name='first frame'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

start_x_session
unset QT_QPA_PLATFORM

export QT_LOGGING_RULES=simplecalc.frame_extents.info=true
late_note='no frame extents from the window manager after'
wait_ms=500

# late LOG: whether the program's log LOG says the manager's answer came too
# late; fails when the program did not wait out its time for it.
late() {
  local waited
  waited=$(sed -n "s/.*$late_note \([0-9]*\) ms.*/\1/p" "$1" | head -n1)
  [ -n "$waited" ] || return 1
  [ "$waited" -ge "$wait_ms" ] || fail "the program gave up on the frame after $waited ms, not $wait_ms: $(cat "$1")"
  echo "the window manager answered after the program's wait ($waited ms): started again"
}

# One start under the probe: what it saw up to the painted frame.
deadline=$((SECONDS + 60))
while :; do
  line=$("$probe" --timeout-ms 60000 -- "$program" 2>"$work/probe.log") ||
    fail "the probe saw no painted window: $(cat "$work/probe.log")"
  late "$work/probe.log" || break
  [ "$SECONDS" -lt "$deadline" ] || fail "the window manager's answer came too late in every start for 60 s"
done
echo "probe: $line"

# One start on its own, for the frame's extents (left, right, top, bottom),
# which decide the client size, and the place.
while :; do
  "$program" >"$work/err.log" 2>&1 &
  app=$!
  pids+=("$app")
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  [ -n "$window" ] || fail "no window appeared: $(cat "$work/err.log")"
  late "$work/err.log" || break
  [ "$SECONDS" -lt "$deadline" ] || fail "the window manager's answer came too late in every start for 60 s"
  kill "$app"
  end_within 20 "$app" || fail "the program did not end on SIGTERM"
done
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
