#!/usr/bin/env bash
# A termination request while the real program's GUI thread is held up
# outside its event loop still ends it:
# - a stopped session bus at the start holds it up only briefly: SIGTERM
#   ends it through the loop, exit code 0;
# - a style sheet that is a FIFO nobody writes holds it for good: SIGTERM
#   ends it after the grace time, killed by SIGTERM; a second request ends
#   it at once, killed by that one.
#   blocked_termination.sh PROGRAM
set -uo pipefail
program=$1
test_name='blocked termination'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

# catches_sigterm PID: the program's handlers are in place (in the program,
# not in the shell's child before it started the program).
catches_sigterm() {
  local mask
  [ "$(readlink "/proc/$1/exe")" = "$(readlink -f "$program")" ] || return 1
  mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$1/status") || return 1
  (( (16#$mask >> 14) & 1 ))
}

# start_program NAME ARG...: the program in the background as `app`, once
# it catches SIGTERM.
start_program() {
  local name=$1
  shift
  "$program" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  app=$!
  pids+=("$app")
  wait_for 20 catches_sigterm "$app" || fail "$name: the program did not take up SIGTERM"
}

# expect_end NAME SECONDS CODE: the program ends within SECONDS with CODE.
expect_end() {
  end_within "$2" "$app" || fail "$1: the program did not end within $2 s"
  [ "$code" -eq "$3" ] || fail "$1: exit status $code, not $3; stderr: $(cat "$work/$1.err")"
  echo "$1: exit status $code"
}

start_session_bus
start_x_session
kill -STOP "$bus_pid"
start_program stopped_bus
kill -TERM "$app"
expect_end stopped_bus 5 0
kill -CONT "$bus_pid"

export QT_QPA_PLATFORM=offscreen
mkfifo "$work/style.qss"
start_program fifo_style -stylesheet "$work/style.qss"
kill -TERM "$app"
expect_end fifo_style 6 $((128 + 15))

start_program fifo_style_twice -stylesheet "$work/style.qss"
kill -TERM "$app"
sleep 0.2  # two signals sent together arrive as one
kill -HUP "$app"
expect_end fifo_style_twice 1 $((128 + 1))
