#!/usr/bin/env bash
# A session manager that cannot answer, named in SESSION_MANAGER, at the real
# program's start under Xvfb and openbox:
# - a socket that takes the connection and never answers (a hung session
#   manager, played by the listener): the window is painted all the same, and
#   SIGTERM ends the program through its loop, exit code 0;
# - a stale socket that nobody listens on any more, and a TCP port that
#   refuses: the session manager is left out before the toolkit tries it, so
#   the toolkit neither retries it (a second, six seconds) nor warns about it.
#   session_manager.sh PROGRAM PROBE LISTENER
set -uo pipefail
program=$1
probe=$2
listener=$3
test_name='session manager'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

# start_listener PATH: the silent listener on the Unix socket PATH, in the
# background as `listener_pid`.
start_listener() {
  "$listener" "$1" >"$work/listener.log" 2>&1 &
  listener_pid=$!
  pids+=("$listener_pid")
  wait_for 10 grep -q ready "$work/listener.log" || fail "the listener did not start: $(cat "$work/listener.log")"
}

# start_and_show NAME: the program in the background as `app`, its window
# shown.
start_and_show() {
  "$program" >"$work/$1.out" 2>"$work/$1.err" &
  app=$!
  pids+=("$app")
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  [ -n "$window" ] || fail "$1: no window appeared within 20 s: $(cat "$work/$1.err")"
}

# ends_on_sigterm NAME: SIGTERM ends the program through its loop.
ends_on_sigterm() {
  kill -TERM "$app"
  end_within 10 "$app" || fail "$1: the program did not end within 10 s of SIGTERM"
  [ "$code" -eq 0 ] || fail "$1: exit status $code after SIGTERM, not 0: $(cat "$work/$1.err")"
}

# not_tried NAME: the toolkit did not try the session manager (it warns
# "Session management error" where it cannot reach one).
not_tried() {
  ! grep -i 'session management' "$work/$1.err" ||
    fail "$1: the toolkit tried the session manager: $(cat "$work/$1.err")"
}

start_x_session
export QT_QPA_PLATFORM=xcb
host=$(uname -n)

start_listener "$work/silent"
export SESSION_MANAGER="local/$host:$work/silent"
# A start that waits for the answer paints nothing for good; the time limit
# around the probe bounds that.
line=$(timeout 20 "$probe" --timeout-ms 10000 -- "$program") || fail "silent: no window painted within 10 s"
echo "silent session manager: $line"
start_and_show silent
ends_on_sigterm silent
not_tried silent
echo "silent session manager: window shown, SIGTERM ended it with exit code 0"

# The listener gone, its socket file stays behind.
kill "$listener_pid"
end_within 10 "$listener_pid" || fail "the listener did not end"
[ -S "$work/silent" ] || fail "no stale socket left at $work/silent"
export SESSION_MANAGER="local/$host:$work/silent,unix/$host:$work/silent"
start_and_show stale
ends_on_sigterm stale
not_tried stale
echo "stale socket: left out, window shown, ended with exit code 0"

export SESSION_MANAGER=tcp/127.0.0.1:1
start_and_show refused
ends_on_sigterm refused
not_tried refused
echo "refused TCP port: left out, window shown, ended with exit code 0"
