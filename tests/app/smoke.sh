#!/usr/bin/env bash
# Smoke run of the real program on a virtual X server under a window manager:
# its window appears with the caption, class, icon name and icon the desktop
# reads; a screenshot of it is saved; a polite close through the window
# manager ends the program with exit code 0. Started with a launch id, as a
# launcher entry with StartupNotify=true starts it, it ends the launch
# feedback once its window maps.
#   smoke.sh PROGRAM SCREENSHOT.png
set -uo pipefail
program=$1
screenshot=$2
test_name=smoke
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../support/session.sh"

start_x_session

# run_and_close PROGRAM TITLE [SCREENSHOT]: starts PROGRAM, checks its window,
# saves the screenshot, closes it politely and checks the exit code.
run_and_close() {
  local program=$1 title=$2 shot=${3:-}
  "$program" >"$work/out.log" 2>"$work/err.log" &
  local app=$!
  pids+=("$app")
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -n1)
  [ -n "$window" ] || fail "no window of $program appeared; stderr: $(cat "$work/err.log")"

  # What a taskbar and a window list read: the class and icon name follow
  # the title, the caption is the window's own, with nothing added.
  local props
  props=$(xprop -id "$window" WM_CLASS _NET_WM_NAME _NET_WM_ICON_NAME)
  expect_prop() {
    grep -qxF "$1" <<<"$props" || fail "expected '$1' in: $props"
  }
  expect_prop "WM_CLASS(STRING) = \"$title\", \"$title\""
  expect_prop '_NET_WM_NAME(UTF8_STRING) = "Калькулятор(Простой)"'
  expect_prop "_NET_WM_ICON_NAME(UTF8_STRING) = \"$title\""
  xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32 x 32 icon on the window"

  if [ -n "$shot" ]; then
    sleep 0.5  # let the first paint land before the picture is taken
    mkdir -p "$(dirname "$shot")"
    import -frame -window "$window" "$shot" 2>"$work/import.log" ||
      fail "no screenshot: $(cat "$work/import.log")"
  fi

  wmctrl -i -c "$window" || fail "wmctrl could not ask for the close"
  wait_for 10 bash -c "! kill -0 $app" || fail "$program did not end after the close request"
  wait "$app"
  local code=$?
  [ "$code" -eq 0 ] || fail "exit code $code after a close; stderr: $(cat "$work/err.log")"
}

# The launch feedback's end is a startup-notification message ("remove:
# ID=...") sent to the root window; xev shows its start.
xev -root -event property >"$work/root-events.log" 2>&1 &
pids+=($!)
sleep 0.3  # xev selects the root window's events
DESKTOP_STARTUP_ID=smoke-launch_TIME0 run_and_close "$program" simplecalc "$screenshot"
grep -q '(_NET_STARTUP_INFO_BEGIN)' "$work/root-events.log" ||
  fail "started with DESKTOP_STARTUP_ID, the program sent no startup-notification message"
# Under another name the title follows the file name.
cp "$program" "$work/CALC.EXE"
run_and_close "$work/CALC.EXE" Calc
echo "smoke: window shown, screenshot in $screenshot, closed with exit code 0"
