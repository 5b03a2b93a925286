#!/usr/bin/env bash
# The real program started with standard input, output and error closed, as
# a careless launcher starts it, and a warning to print (an unknown style):
# at each of several starts its window shows, the three descriptors are
# /dev/null (not the X connection, where the warning would go into the
# protocol stream), and the window manager's close ends it with exit code 0.
#   closed_descriptors.sh PROGRAM
set -uo pipefail
program=$1
test_name='closed descriptors'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

starts=10

start_x_session
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=junk

for ((start = 1; start <= starts; start++)); do
  "$program" <&- >&- 2>&- &
  app=$!
  pids+=("$app")
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  [ -n "$window" ] || fail "start $start: no window appeared within 20 s"
  for fd in 0 1 2; do
    target=$(readlink "/proc/$app/fd/$fd") || fail "start $start: descriptor $fd is closed"
    [ "$target" = /dev/null ] || fail "start $start: descriptor $fd is $target, not /dev/null"
  done
  wmctrl -i -c "$window" || fail "start $start: wmctrl could not ask for the close"
  end_within 10 "$app" || fail "start $start: the program did not end within 10 s of the close request"
  [ "$code" -eq 0 ] || fail "start $start: exit code $code after a close"
done
echo "closed descriptors: $starts starts, each window shown on /dev/null's descriptors, closed with exit code 0"
