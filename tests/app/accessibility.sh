#!/usr/bin/env bash
# The real program under a screen reader's questions: a virtual X server with
# a window manager, a private session bus with the accessibility bus on it,
# and accessibility_client.py asking through AT-SPI (libatspi).
#   accessibility.sh PROGRAM
set -uo pipefail
program=$1
test_name=accessibility
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../support/session.sh"

start_x_session
start_accessibility_bus

"$program" >"$work/out.log" 2>"$work/err.log" &
app=$!
pids+=("$app")
timeout 120 /usr/bin/python3 "$(dirname "$0")/accessibility_client.py" "$app" ||
  fail "the screen reader's questions failed (see above); the program's stderr: $(cat "$work/err.log")"
kill -0 "$app" 2>/dev/null || fail "the program ended during the questions: $(cat "$work/err.log")"
