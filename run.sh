#!/usr/bin/env bash
# Builds simplecalc and starts it. On a machine without a reachable display it
# starts the calculator on a virtual X display (Xvfb) instead, saves a
# screenshot of its window and closes it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/app/simplecalc ]; then
  echo "run.sh: the build made no build/app/simplecalc; see the build's messages above" >&2
  exit 1
fi

# True when a Wayland or X display is there to show the window on.
display_reachable() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [ "${socket#/}" != "$socket" ] || socket=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket
    [ -S "$socket" ] && return 0
  fi
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null; then
    timeout 5 xdpyinfo >/dev/null 2>&1
    return
  fi
  case $DISPLAY in
    :* | unix:*) local number=${DISPLAY#*:}; [ -S "/tmp/.X11-unix/X${number%%.*}" ] ;;
    *) return 0 ;;  # a remote display: let the program try
  esac
}

if display_reachable; then
  exec build/app/simplecalc
fi

screenshot=build/simplecalc-screenshot.png
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "simplecalc: no display, and Xvfb did not start" >&2; exit 1; }
mkdir -m 700 "$work/runtime"
rm -f "$screenshot"
# The probe starts the program, waits until its window is painted, saves it
# and ends the program.
env -u WAYLAND_DISPLAY DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR="$work/runtime" \
  build/bench/startup/startup_probe --quiet-ms 500 --screenshot "$screenshot" \
  -- build/app/simplecalc >/dev/null
echo "No display here: simplecalc ran on a virtual X display (Xvfb); a screenshot of its"
echo "window is in $PWD/$screenshot. The program has been closed."
