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
# A virtual X server with a window manager (openbox), so that the window has
# its frame and title bar, as on a desktop; tests/support/session.sh starts
# them and ends them when this script ends.
test_name=run.sh
# shellcheck source=tests/support/session.sh
. tests/support/session.sh
start_x_session
mkdir -m 700 "$work/runtime"
rm -f "$screenshot"
# The probe starts the program, waits until its window is painted, saves it
# with its frame and ends the program.
XDG_RUNTIME_DIR="$work/runtime" build/bench/startup/startup_probe --quiet-ms 500 --timeout-ms 60000 --with-frame \
  --screenshot "$screenshot" -- build/app/simplecalc >/dev/null
echo "No display here: simplecalc ran on a virtual X display (Xvfb); a screenshot of its"
echo "window is in $PWD/$screenshot. The program has been closed."
