#!/usr/bin/env bash
# The real program on a session bus that answers every client's Hello and
# then nothing (a bus daemon hung after the start), under Xvfb and openbox:
# once the window shows and the colour code has asked the bus its first
# question, the window answers the window manager's close at once, as no
# call to the bus waits; the program ends with exit code 0.
#   stalled_bus.sh PROGRAM HELLO_ONLY_BUS
set -uo pipefail
program=$1
bus=$2
test_name='stalled bus'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"
start_x_session
unset QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
python3 "$bus" "$XDG_RUNTIME_DIR/bus" >"$work/bus.log" 2>&1 &
pids+=($!)
wait_for 10 grep -q '^ready$' "$work/bus.log" || fail "the fake bus did not start: $(cat "$work/bus.log")"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
# No desktop whose files or tools the colour code would ask first.
export XDG_CURRENT_DESKTOP=

"$program" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
# Before the window shows, Qt's own calls wait for the bus: 25 s for the
# accessibility bridge on Qt 6.4, three such waits (about 90 s in all) on
# Qt 6.8, before any code of ours could step in.
window=$(timeout 240 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
[ -n "$window" ] || fail "no window appeared within 240 s: $(cat "$work/program.log")"
# The colour code asks after the first paint: the portal's name or setting
# (Qt asks neither).
wait_for 20 grep -qE ' (GetNameOwner|ReadOne)$' "$work/bus.log" ||
  fail "the program asked the bus nothing for its colours: $(cat "$work/bus.log")"
wmctrl -i -c "$window" || fail "wmctrl could not ask for the close"
end_within 10 "$app" ||
  fail "the program did not end within 10 s of the close: the window waits on the bus ($(tr '\n' ' ' <"$work/bus.log"))"
[ "$code" -eq 0 ] || fail "exit code $code after a close: $(cat "$work/program.log")"
echo "stalled bus: window shown, closed at once with exit code 0"
