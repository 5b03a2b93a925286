#!/usr/bin/env bash
# The X server going away under the real program, on a desktop with a session
# bus: with the window idle, and with a failure box open (a modal loop of its
# own). Each time the program ends at once with one line on standard error
# and exit code 1: no failure report, no box on the dead display, no crash.
#   display_lost.sh PROGRAM
set -uo pipefail
program=$1
test_name='display lost'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

start_session_bus
export QT_QPA_PLATFORM=xcb

# lose_display_with CASE [KEYS...]: a fresh X server and the program on it;
# once its window shows, the keys are typed into it and the window count
# waited for, then the X server is killed.
lose_display_with() {
  local name=$1 windows=1
  shift
  start_x_session
  "$program" >"$work/$name.out" 2>"$work/$name.err" &
  local app=$!
  pids+=("$app")
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  [ -n "$window" ] || fail "$name: no window appeared: $(cat "$work/$name.err")"
  if [ $# -gt 0 ]; then
    windows=2
    xdotool windowactivate --sync "$window" key --delay 50 "$@" ||
      fail "$name: could not type into the window"
  fi
  wait_for 10 bash -c "[ \$(xdotool search --onlyvisible --pid $app | wc -l) -ge $windows ]" ||
    fail "$name: the program did not show $windows window(s): $(cat "$work/$name.err")"

  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  end_within 10 "$app" || fail "$name: the program did not end after the X server went"
  local err
  err=$(cat "$work/$name.err")
  [ "$code" -eq 1 ] || fail "$name: exit code $code, not 1; stderr: $err"
  [ "$(grep -c . <<<"$err")" -eq 1 ] || fail "$name: not one line on stderr: $err"
  echo "$name: exit code 1, stderr: $err"
}

lose_display_with idle
# "x" + 1 fails: its box is open. The tab order: Edit1, "+", Edit2.
lose_display_with box_open x Tab Tab 1 shift+Tab Return
