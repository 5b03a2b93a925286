#!/usr/bin/env bash
# The real program under window managers of the test's own (FAKE_WM) that
# tell what no real one would: frame extents that leave no client area or do
# not fit in 32 bits signed (all four, or one at a scale factor below 1,
# where it is multiplied), a manager that never answers, and the stale
# properties a crashed one leaves. Each time the window is mapped, and where
# the manager's word is not to be taken, as without a manager: at (192, 124),
# 231 x 290; the stale properties are not asked for a frame at all.
#   window_manager.sh PROGRAM FAKE_WM
set -uo pipefail
program=$1
fake_wm=$2
test_name='window manager'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

start_x_server
unset QT_QPA_PLATFORM

# start_wm NAME ARGS...: the fake manager in a mode, once it is ready; its
# output goes to $work/NAME.out.
start_wm() {
  local name=$1; shift
  "$fake_wm" "$@" >"$work/$name.out" 2>&1 &
  pids+=($!)
  wm_pid=$!
  wait_for 10 grep -q ready "$work/$name.out" || fail "$*: the fake manager did not start: $(cat "$work/$name.out")"
}
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# mapped_at CASE: starts the program, waits (20 s at most) for its window to
# be mapped, ends it again and prints where its client area was (x y width
# height).
mapped_at() {
  local case=$1
  "$program" >"$work/err.log" 2>&1 &
  local app=$!
  pids+=("$app")
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n1)
  [ -n "$window" ] || { stop "$app"; fail "$case: the window was never mapped: $(cat "$work/err.log")"; }
  xwininfo -id "$window" | sed -n 's/.*\(Absolute upper-left [XY]\|Width\|Height\): *\(-\?[0-9]*\)/\2/p' | tr '\n' ' '
  stop "$app"
}

# expect_window CASE X Y WIDTH HEIGHT: the program's window is mapped with
# its client area there.
expect_window() {
  local case=$1 expected="$2 $3 $4 $5"
  local seen
  seen=$(mapped_at "$case") || exit 1
  [ "$seen" = "$expected " ] || fail "$case: client area at $seen(x y width height), expected $expected"
  echo "$case: mapped at $expected"
}

# Extents no real frame has: the frame is ignored.
for extents in "120 120 120 120" "2147483648 2147483648 2147483648 2147483648" \
               "4294967295 4294967295 4294967295 4294967295" "0 0 200 0"; do
  read -ra numbers <<<"$extents"
  start_wm extents extents "${numbers[@]}"
  expect_window "extents $extents" 192 124 231 290
  stop "$wm_pid"
done

# At a scale factor below 1 the window's pixels are larger than the
# screen's, and an extent counts more of them: one side beyond 32 bits
# signed, once so multiplied, must not wrap around into a frame that fits.
# The window goes where it goes under this factor with absurd extents.
export QT_SCALE_FACTOR=0.5
start_wm extents extents 120 120 120 120
unframed=$(mapped_at "no frame at scale 0.5") || exit 1
stop "$wm_pid"
start_wm extents extents 8 12 2147483659 16
seen=$(mapped_at "one extent beyond 32767 at scale 0.5") || exit 1
stop "$wm_pid"
[ "$seen" = "$unframed" ] ||
  fail "one extent beyond 32767 at scale 0.5: client area at ${seen% }, expected ${unframed% } as without a frame"
echo "one extent beyond 32767 at scale 0.5: mapped at ${unframed% }"
unset QT_SCALE_FACTOR

# A real frame is fitted: the client area inside a 231 x 290 frame at (192, 124).
start_wm extents extents 4 6 22 8
expect_window "extents 4 6 22 8" 196 146 221 260
stop "$wm_pid"

# A live manager that never answers is asked, waited for a bounded time, and
# the window mapped without a frame.
start_wm listen listen
listener=$wm_pid
start_wm silent silent
expect_window "a silent manager" 192 124 231 290
grep -q request "$work/listen.out" || fail "a silent manager: the program did not ask it for its frame"
stop "$wm_pid"
stop "$listener"

# What a crashed manager leaves: no one is asked.
for stale in stale-dead stale-unnamed; do
  start_wm listen listen
  listener=$wm_pid
  start_wm "$stale" "$stale"
  stale_pid=$wm_pid
  expect_window "$stale" 192 124 231 290
  ! grep -q request "$work/listen.out" || fail "$stale: the program asked a manager that is not there for its frame"
  stop "$stale_pid"
  stop "$listener"
done
echo "window manager: every window mapped where it belongs"
