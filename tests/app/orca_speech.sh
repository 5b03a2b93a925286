#!/usr/bin/env bash
# What Orca speaks with the real program, read from its debug log (no sound
# device: the log holds each utterance), step by step as a blind user meets
# it: the first box at the start, each box and button as Tab reaches it, the
# result at every press (also when it is unchanged), the result box with its
# value, a word step over a number, and the failure boxes read in full with
# the focus back on the button after them.
#
# Orca runs in a session of the test's own: its display, its session bus and
# accessibility bus, and its own process namespace, so it neither sees nor
# ends a screen reader the user is running (Orca refuses to start beside
# another process named orca, and --replace kills every one of the user's).
# A stand-in named orca, started first, must survive the run.
#   orca_speech.sh PROGRAM LANGUAGE LOCPATH
# LANGUAGE is Orca's own (en_US or ru_RU), compiled under LOCPATH.
set -uo pipefail
program=$1
language=$2
locpath=$3
test_name="orca_speech ($language)"
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../support/session.sh"
log=$work/orca.log
for tool in orca unshare xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages orca, util-linux, xdotool)"
done
[ -z "$(LOCPATH=$locpath LC_ALL=$language.UTF-8 locale charmap 2>&1 >/dev/null)" ] ||
  fail "locale $language.UTF-8 is missing under $locpath (test.sh generates it)"

start_x_session
start_accessibility_bus
# Orca's settings in a home of its own; no speech server is started (the
# address names none), the debug log records what would be spoken.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export SPEECHD_ADDRESS=unix_socket:$work/no-speech-server
mkdir -p "$HOME"
: >"$log"

# The stand-in: a process named orca of the same user, as a running screen
# reader is.
mkdir "$work/stand-in"
cp "$(command -v sleep)" "$work/stand-in/orca"
"$work/stand-in/orca" 1000 &
stand_in=$!
pids+=("$stand_in")

# Orca as installed, in a process namespace of its own (its first process is
# killed with unshare, and the namespace's others with it), which a /proc of
# its own shows. The mounts' propagation is changed on /proc alone, as a
# chroot's root is no mount point, and the new /proc mounted over a private
# one reaches no other namespace. An unprivileged user mounts it as root of a
# user namespace, and Orca runs as that user again in one inside it (the bus
# checks the user's id). The debug log is written line by line (Orca 43 and
# 48 buffer it), so each utterance can be waited for as it is spoken.
namespace=(--pid --fork --mount --propagation unchanged --kill-child)
as_user=()
if [ "$(id -u)" -ne 0 ]; then
  namespace=(--user --map-root-user "${namespace[@]}")
  as_user=(unshare --user --map-user="$(id -u)" --map-group="$(id -g)")
fi
# shellcheck disable=SC2016  # expanded by the namespace's shell
env -u LANGUAGE -u LC_ALL LOCPATH="$locpath" LANG="$language.UTF-8" unshare "${namespace[@]}" \
  sh -c 'mount --make-rprivate /proc && mount -t proc proc /proc && exec "$@"' sh "${as_user[@]}" \
  /usr/bin/python3 - "$log" >"$work/orca.out" 2>&1 <<'PY' &
import builtins, runpy, sys
log, real_open = sys.argv[1], builtins.open
def open_log_unbuffered(file, mode="r", *args, **kwargs):
    if file == log:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)
builtins.open = open_log_unbuffered
sys.argv = ["/usr/bin/orca", "--debug-file=" + log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
PY
orca=$!
pids+=("$orca")

# utterances [MARK]: what Orca spoke after log line MARK, one a line (the log
# has "SPEECH OUTPUT: 'TEXT'", then the voice's settings in braces, which
# Orca 51 spreads over lines).
utterances() {
  tail -n +"$((${1:-0} + 1))" "$log" |
    sed -n -e "/SPEECH OUTPUT: '/{s/.*SPEECH OUTPUT: '//; s/' *{.*\$//; s/'\$//; p}"
}
spoken() { utterances "${1:-0}" | tail -n 20; }
# Orca is ready once it enters its event loop, its listeners registered
# (Orca 43 logs the first line, 48 and later the second).
orca_ready() { grep -qE "ORCA: Starting (ATSPI registry|Atspi main event loop)" "$log"; }
wait_for 60 orca_ready ||
  fail "Orca did not start; it wrote: $(tail -n 5 "$work/orca.out") $(tail -n 5 "$log")"
# A replacing start would have killed the stand-in by now.
kill -0 "$stand_in" 2>/dev/null || fail "the stand-in named orca was killed as Orca started"

# What Orca says in its language: role names and key echo.
# Orca 48 and later say "button" where Orca 43 says "push button".
orca_version=$(orca --version 2>/dev/null | grep -oE '[0-9]+' | head -n1)
if [ "$language" = ru_RU ]; then
  text=текст button="нажимаемая кнопка" panel=панель notification=уведомление alert=тревога
  [ "${orca_version:-0}" -lt 48 ] || button=кнопка
else
  text=text button="push button" panel=panel notification=notification alert=alert
  [ "${orca_version:-0}" -lt 48 ] || button=button
fi

# Utterances are compared without punctuation and with single spaces, as the
# releases of Orca differ there ("число : text." and "число :, text").
plain() { sed -e "s/[.,:;']//g" -e 's/  */ /g' -e 's/^ //' -e 's/ $//'; }
# heard MARK PHRASE...: Orca spoke every PHRASE, in order, after log line
# MARK.
heard() {
  local mark=$1 speech phrase pattern='*'
  shift
  speech=$(utterances "$mark" | tr '\n' ' ' | plain)
  for phrase in "$@"; do pattern+="$(printf '%s' "$phrase" | plain)*"; done
  # shellcheck disable=SC2053  # the pattern is meant to match
  [[ " $speech " == $pattern ]]
}
# step KEYS PHRASE...: presses KEYS (xdotool names, or type:TEXT) and waits
# up to 30 s for Orca to speak every PHRASE after them. A chord's modifiers
# (ctrl+Right) are held until then, as a user holds Ctrl over word steps:
# Orca reads them from the newest key event it has when it takes the caret
# move, and a loaded Orca that got the Ctrl release first speaks a character
# step ("blank" at the end) instead of the word.
step() {
  local keys=$1 mark modifiers=
  shift
  mark=$(wc -l <"$log")
  if [[ $keys == type:* ]]; then
    xdotool type --delay 50 "${keys#type:}"
  elif [[ $keys == *+* ]]; then
    modifiers=${keys%+*}
    xdotool keydown "$modifiers" key "${keys##*+}"
  else
    xdotool key "$keys"
  fi
  wait_for 30 heard "$mark" "$@"
  local status=$?
  [ -z "$modifiers" ] || xdotool keyup "$modifiers"
  [ "$status" -eq 0 ] || fail "after $keys Orca did not speak '$*'; it spoke: $(spoken "$mark")"
}

# Start, with Orca already running: the window's first box.
mark=$(wc -l <"$log")
"$program" >"$work/out.log" 2>"$work/err.log" &
app=$!
pids+=("$app")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
[ -n "$window" ] || fail "no window appeared; stderr: $(cat "$work/err.log")"
xdotool windowactivate --sync "$window"
wait_for 30 heard "$mark" "Введите первое число : $text" ||
  fail "at the start Orca did not speak the first box; it spoke: $(spoken)"

step Tab "Функции $panel" "Сложить $button"
step Tab "Введите второе число : $text"

# The tab order, and where the focus stands in it.
stops=("Введите первое число : $text" "Сложить $button" "Введите второе число : $text"
  "Вычесть $button" "Умножить $button" "Разделить $button" "Результат $text")
at=2
# go INDEX [PHRASE...]: Tab or Shift+Tab to stop INDEX, each stop heard on
# the way, the last one with the PHRASEs after it (a box's value).
go() {
  local target=$1 key
  shift
  while [ "$at" -ne "$target" ]; do
    if [ "$at" -lt "$target" ]; then at=$((at + 1)) key=Tab; else at=$((at - 1)) key=shift+Tab; fi
    if [ "$at" -eq "$target" ]; then step "$key" "${stops[at]}" "$@"; else step "$key" "${stops[at]}"; fi
  done
}
operands() {  # operands FIRST SECOND: typed into the two boxes
  go 0 && step type:"$1" "${1: -1}"
  go 2 && step type:"$2" "${2: -1}"
}

# Every press is heard, by Space and by Enter alike: the second of each pair
# gives the same result again.
operands 1.5 2
presses=0
for press in 1:3.5 3:-0.5 4:3 5:0.75; do
  go "${press%%:*}"
  step space "$notification Результат ${press#*:}"
  step Return "$notification Результат ${press#*:}"
  presses=$((presses + 2))
done
# Each press spoke its result once (Orca 48 and later say the role apart).
told=$(utterances | grep -cE "^$notification( Результат|$)")
[ "$told" -eq "$presses" ] || fail "$presses presses, but Orca spoke a result $told times: $(spoken)"
go 6 0.75

# The failures: the box read in full, then the focus back on the button, by
# Enter and by Escape.
for failure in "abc 1 1 'abc' is not a valid floating point value" "1 0 5 Floating point division by zero" \
  "0 0 5 Invalid floating point operation" "1e4000 1e4000 4 Floating point overflow"; do
  read -r first second button_at message <<<"$failure"
  operands "$first" "$second"
  go "$button_at"
  for close in Return Escape; do
    step space "$alert" "$message" "OK $button"
    step "$close" "${stops[button_at]}"
  done
done

# A word step in the result box speaks the whole number.
operands 1 3
go 5 && step space "$notification Результат 0.333333333333333"
go 6 0.333333333333333
# Home speaks the digit at the caret, alone: a phrase match would take any 0.
alone() { utterances "$1" | plain | grep -qx -- "$2"; }
mark=$(wc -l <"$log")
xdotool key Home
wait_for 30 alone "$mark" 0 || fail "after Home Orca did not speak the digit 0 alone; it spoke: $(spoken "$mark")"
step ctrl+Right "0.333333333333333"

kill -0 "$stand_in" 2>/dev/null || fail "the stand-in named orca did not survive the run"
kill -KILL "$orca" && wait "$orca" 2>/dev/null  # unshare, and the namespace with it
kill -0 "$stand_in" 2>/dev/null || fail "the stand-in named orca did not survive Orca's end"
echo "$test_name: Orca spoke every step"
utterances
