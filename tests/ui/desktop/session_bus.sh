#!/usr/bin/env bash
# The session bus at the real program's start, under Xvfb and openbox:
# - a bus that answers: the program is connected to it once its window shows,
#   named by its address or, without one, in the runtime folder;
# - a bus that takes the connection and never answers (a hung bus, or a
#   stranger on its socket, played by the listener): it costs the start a
#   short wait only; the window is painted, answers the window manager's
#   close at once (nothing waits for the bus later either), and the program
#   ends with exit code 0; the same for a silent one in the runtime folder
#   where no address is named;
# - a bus that refuses at once, named by an address libdbus asks on a thread
#   (a command it runs): asked once and left, never tried again by Qt.
#   session_bus.sh PROGRAM PROBE LISTENER
set -uo pipefail
program=$1
probe=$2
listener=$3
test_name='session bus'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

# on_bus PID: one of the bus's connections is PID's.
on_bus() {
  local name
  for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.ListNames | sed -n 's/.*string "\(:[^"]*\)".*/\1/p'); do
    [ "$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" |
      sed -n 's/.*uint32 //p')" = "$1" ] && return 0
  done
  return 1
}

# start_and_show NAME: the program in the background as `app`, its window
# as `window`.
start_and_show() {
  "$program" >"$work/$1.log" 2>&1 &
  app=$!
  pids+=("$app")
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  [ -n "$window" ] || fail "$1: no window appeared: $(cat "$work/$1.log")"
}

# close_and_end NAME: the window manager's close ends the program at once.
close_and_end() {
  wmctrl -i -c "$window" || fail "$1: wmctrl could not ask for the close"
  end_within 10 "$app" || fail "$1: the program did not end within 10 s of the close request"
  [ "$code" -eq 0 ] || fail "$1: exit code $code after a close: $(cat "$work/$1.log")"
}

start_x_session
unset QT_QPA_PLATFORM
start_session_bus

start_and_show answering
wait_for 10 on_bus "$app" || fail "answering: the program is not on the session bus"
close_and_end answering
echo "answering bus: the program connected to it"

# Without an address libdbus takes the bus in the runtime folder, where
# start_session_bus put it.
address=$DBUS_SESSION_BUS_ADDRESS
unset DBUS_SESSION_BUS_ADDRESS
start_and_show unnamed
wait_for 10 on_bus "$app" || fail "unnamed: the program is not on the runtime folder's bus"
close_and_end unnamed
export DBUS_SESSION_BUS_ADDRESS=$address
echo "answering bus in the runtime folder, no address named: the program connected to it"

# A bus that refuses, named by an address libdbus asks on a thread of its
# own: here a command it runs for the connection, which ends at once. Asked
# once and left: Qt never runs it again for a connection of its own.
printf '#!/bin/sh\necho run >>"%s"\n' "$work/refusing-bus.runs" >"$work/refusing-bus"
chmod +x "$work/refusing-bus"
export DBUS_SESSION_BUS_ADDRESS=unixexec:path=$work/refusing-bus
start_and_show refusing
close_and_end refusing
runs=0
[ -f "$work/refusing-bus.runs" ] && runs=$(wc -l <"$work/refusing-bus.runs")
[ "$runs" -le 1 ] || fail "refusing: the refusing bus's command was run $runs times, not once"
export DBUS_SESSION_BUS_ADDRESS=$address
echo "refusing bus: asked once, then left; window shown, closed with exit code 0"

"$listener" "$XDG_RUNTIME_DIR/silent" >"$work/listener.log" 2>&1 &
pids+=($!)
wait_for 10 grep -q ready "$work/listener.log" || fail "the listener did not start: $(cat "$work/listener.log")"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/silent

# A start that waits for the bus's answer shows nothing for half a minute
# (libdbus waits 25 s for it), and then the probe's SIGTERM waits as long:
# the time limit around the probe bounds that.
line=$(timeout 20 "$probe" --timeout-ms 10000 -- "$program") || fail "silent: no window painted within 10 s"
echo "silent bus: $line"
start_and_show silent
sleep 0.5  # the colour preference is asked for after the first paint
close_and_end silent
echo "silent bus: window painted, closed with exit code 0"

# No address named: libdbus takes the user's bus in the runtime folder,
# here a silent one.
unset DBUS_SESSION_BUS_ADDRESS
mkdir -m 700 "$work/user-runtime"
export XDG_RUNTIME_DIR=$work/user-runtime
"$listener" "$XDG_RUNTIME_DIR/bus" >"$work/user-listener.log" 2>&1 &
pids+=($!)
wait_for 10 grep -q ready "$work/user-listener.log" ||
  fail "the listener did not start: $(cat "$work/user-listener.log")"
line=$(timeout 20 "$probe" --timeout-ms 10000 -- "$program") ||
  fail "silent bus in the runtime folder: no window painted within 10 s"
echo "silent bus in the runtime folder: $line"
start_and_show silent_runtime_folder
close_and_end silent_runtime_folder
echo "silent bus in the runtime folder: window painted, closed with exit code 0"
