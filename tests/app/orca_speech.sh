#!/usr/bin/env bash
# What Orca speaks with the real program, read from its debug log (no sound
# device: the log holds each utterance): the value of a box as it takes the
# focus, whole ("3.5", not "3."), and the result after a button press while
# the focus stays on the button.
#   orca_speech.sh PROGRAM [LOG]
set -uo pipefail
program=$1
test_name=orca_speech
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../support/session.sh"
log=${2:-$work/orca.log}
command -v orca >/dev/null || fail "orca is missing (Debian package orca)"

start_x_session
start_accessibility_bus
# Orca's settings in a home of its own; no speech server is started (the
# address names none), the debug log records what would be spoken.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run SPEECHD_ADDRESS=unix_socket:$work/no-speech-server
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
: >"$log"

"$program" >"$work/out.log" 2>"$work/err.log" &
app=$!
pids+=("$app")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
[ -n "$window" ] || fail "no window appeared; stderr: $(cat "$work/err.log")"
# Orca as installed, its debug log written line by line (Orca buffers it), so
# each utterance can be waited for as it is spoken.
/usr/bin/python3 - "$log" >"$work/orca.out" 2>&1 <<'PY' &
import builtins, runpy, sys
log, real_open = sys.argv[1], builtins.open
def open_log_unbuffered(file, mode="r", *args, **kwargs):
    if file == log:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)
builtins.open = open_log_unbuffered
sys.argv = ["/usr/bin/orca", "--replace", "--debug-file=" + log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
PY
orca=$!
pids+=("$orca")

# expect_speech TEXT: waits up to 30 s for Orca to speak an utterance
# beginning with TEXT.
expect_speech() {
  wait_for 30 grep -qF "SPEECH OUTPUT: '$1" "$log" ||
    fail "Orca did not speak '$1'; it spoke: $(grep -o "SPEECH OUTPUT: '[^']*'" "$log" | tail -n 15)"
}
expect_speech "Screen reader on."
xdotool windowactivate --sync "$window"
expect_speech "Калькулятор(Простой) frame."
# The focus may have reached the first box before Orca listened: it goes
# to the next control and back.
# count_of TEXT: how many log lines hold TEXT. key KEY TEXT: presses KEY and
# waits for a new line holding TEXT (an utterance, or Orca's focus moving).
count_of() { grep -cF "$1" "$log"; }
more_than() { [ "$(count_of "$1")" -gt "$2" ]; }
key() {
  local before
  before=$(count_of "$2")
  xdotool key "$1"
  wait_for 30 more_than "$2" "$before" ||
    fail "after $1 Orca did not log '$2'; it spoke: $(grep -o "SPEECH OUTPUT: '[^']*'" "$log" | tail -n 15)"
}
said() { echo "SPEECH OUTPUT: '$1"; }
to() { echo "to [$1]"; }  # Orca's focus moving there
key Tab "$(said "Сложить push button.")"
key shift+Tab "$(to "text | Введите первое число :")"
key 3 "$(said 3)"
key period "$(said dot)"
key 5 "$(said 5)"
key Tab "$(said "Сложить push button.")"
key Tab "$(to "text | Введите второе число :")"
key 2 "$(said 2)"
key Tab "$(said "Вычесть push button.")"
key Tab "$(said "Умножить push button.")"
key Tab "$(said "Разделить push button.")"
# The result, while the focus stays on the button.
key space "$(said "notification Результат 1.75.")"
# The result box: its value is read whole.
key Tab "$(said "1.75")"
kill -KILL "$orca" 2>/dev/null  # it has nothing to save
wait "$orca" 2>/dev/null
echo "orca_speech: Orca spoke the result after the press, and the result box's value whole"
grep -o "SPEECH OUTPUT: '[^']*'" "$log"
