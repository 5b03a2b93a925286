#!/usr/bin/env bash
# Press to result: the time from a click on "/" to the result box's drawing
# with the new text, for the calculator and for the toolkit's floor (the plain
# Qt 6 window of bench/startup/floor_window.cpp, whose buttons set the result
# box), on a fresh Xvfb with a window manager (openbox) and a session bus.
# bench/press/press_probe does the clicking and the timing.
#
# Two phases, each in rounds that start the floor and the calculator in turn,
# every start clicking PRESSES times (default 50) on "/": first without a
# screen reader, then with an AT-SPI registry on the session bus and a client
# listening for what a reader speaks from (bench/press/reader_listener.py).
# Each phase prints the medians over all its clicks, the quartiles, and what
# the calculator adds to the floor's median.
#
#   bench/press/press.sh [rounds]        (default 5)
#
# Environment: PRESSES, clicks per start; SIMPLECALC_BUILD (default ./build)
# holds app/simplecalc, bench/startup/floor_window and bench/press/press_probe.
set -uo pipefail  # no -e: the shared cleanup ends what may already have ended
rounds=${1:-5}
presses=${PRESSES:-50}
here=$(cd "$(dirname "$0")" && pwd)
build=${SIMPLECALC_BUILD:-$here/../../build}
app=$build/app/simplecalc
floor=$build/bench/startup/floor_window
probe=$build/bench/press/press_probe
test_name=press.sh
# shellcheck source=tests/support/session.sh
. "$here/../../tests/support/session.sh"
for tool in "$app" "$floor" "$probe" "$(command -v Xvfb)" "$(command -v openbox)" \
  "$(command -v wmctrl)" "$(command -v dbus-daemon)" /usr/bin/python3; do
  [ -x "$tool" ] || fail "missing ${tool:-a tool (Xvfb, openbox, wmctrl, dbus-daemon)}"
done

unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID \
  KDE_FULL_SESSION QT_QPA_PLATFORM QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
start_x_session
start_session_bus

# run_phase NAME: the rounds, every click's time appended to $work/NAME.PROGRAM.
run_phase() {
  local round name
  for ((round = 0; round < rounds; round++)); do
    for name in floor simplecalc; do
      local program=$floor
      [ "$name" = simplecalc ] && program=$app
      "$probe" --presses "$presses" --timeout-ms 120000 -- "$program" >"$work/out" 2>"$work/err" ||
        fail "$name: $(tail -n1 "$work/err")"
      sed -n 's/^press_ms=//p' "$work/out" >>"$work/$1.$name"
      sed -n 's/^missed=//p' "$work/out" >>"$work/$1.$name.missed"
    done
  done
}

# quantile Q FILE: the Q-quantile of the numbers in FILE.
quantile() {
  sort -n "$2" | awk -v q="$1" '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    p = 1 + (NR - 1) * q; i = int(p); f = p - i
    print (i < NR) ? v[i] + f * (v[i + 1] - v[i]) : v[i] }'
}

report() {
  local name
  echo "$2:"
  for name in floor simplecalc; do
    printf '  %-44s %7.3f ms [%7.3f %7.3f]  (%s clicks, %s missed)\n' \
      "$([ "$name" = floor ] && echo "floor: plain Qt 6 window" || echo simplecalc)" \
      "$(quantile 0.5 "$work/$1.$name")" "$(quantile 0.25 "$work/$1.$name")" \
      "$(quantile 0.75 "$work/$1.$name")" "$(wc -l <"$work/$1.$name")" \
      "$(awk '{ s += $1 } END { print s + 0 }' "$work/$1.$name.missed")"
  done
  awk -v s="$(quantile 0.5 "$work/$1.simplecalc")" -v f="$(quantile 0.5 "$work/$1.floor")" 'BEGIN {
    printf "  simplecalc - floor %+.3f ms, ratio %.2f (goal: at most +1 ms)\n", s - f, s / f }'
}

echo "press to result on a fresh Xvfb with openbox: click on \"/\" to the result box drawn"
echo "(median, quartiles); $rounds rounds of $presses clicks each on $(nproc) processors,"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
run_phase plain
report plain "without a screen reader"

start_accessibility_bus
/usr/bin/python3 -u "$here/reader_listener.py" >"$work/listener.out" 2>"$work/listener.err" &
pids+=($!)
wait_for 10 grep -q listening "$work/listener.out" ||
  fail "the AT-SPI listener did not start: $(cat "$work/listener.err")"
run_phase reader
report reader "with an AT-SPI registry and a client listening"
