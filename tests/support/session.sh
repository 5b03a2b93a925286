# shellcheck shell=bash
# Shared by the test scripts that start the real program beside servers of
# their own (X, a window manager, a compositor, a session bus). Source it after
# setting `test_name`; it makes the scratch folder $work, and the processes
# whose ids are added to `pids` are ended (a stopped one is continued first),
# and $work removed, when the script exits.
work=$(mktemp -d)
pids=()
# A fresh machine sets no locale. Qt then takes C.UTF-8 itself, with a warning
# on stderr, and xprop writes UTF-8 text as octal escapes: there, the programs
# run in the C library's own UTF-8 locale.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
cleanup() {
  local pid tries
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null; done
  # What has not ended 5 s after SIGTERM (a hung program) is killed.
  for pid in "${pids[@]}"; do
    for ((tries = 50; tries > 0; tries--)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck disable=SC2154  # test_name is the sourcing script's
fail() { echo "$test_name: $*" >&2; exit 1; }

# Polls `command...` every 0.1 s for at most $1 seconds.
wait_for() {
  local tries=$(($1 * 10)); shift
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# start_x_server: a virtual X server on a free display (Xvfb writes its
# number to the given descriptor); DISPLAY names it, xvfb_pid is the
# server's id, and the program is kept off any Wayland session.
start_x_server() {
  rm -f "$work/display"  # a display number written before is not this one's
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  wait_for 10 grep -q . "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
}

# start_x_session: that server with a window manager (openbox) on it.
start_x_session() {
  start_x_server
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wait_for 10 wmctrl -m || fail "the window manager did not start: $(cat "$work/openbox.log")"
}

# start_session_bus: a session bus of the script's own (dbus-daemon) in a
# runtime folder of its own, as a desktop session has them;
# DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR name them, bus_pid is the
# daemon's id.
start_session_bus() {
  [ -d "$work/runtime" ] || mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/runtime/bus" \
    --print-address=4 4>"$work/bus.address" >/dev/null 2>"$work/bus.log" &
  bus_pid=$!
  pids+=("$bus_pid")
  wait_for 10 grep -q . "$work/bus.address" || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# start_accessibility_bus: a private session bus (start_session_bus) with the
# accessibility bus on it, as a desktop starts them: at-spi-bus-launcher owns
# org.a11y.Bus and starts the accessibility bus, whose registry
# (at-spi2-registryd) it starts at once; accessibility is switched on, as a
# screen reader does. Settings stay in memory.
start_accessibility_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || fail "$launcher is missing (Debian package at-spi2-core)"
  start_session_bus
  export GSETTINGS_BACKEND=memory
  unset AT_SPI_BUS_ADDRESS
  "$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
  pids+=($!)
  wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
    fail "at-spi-bus-launcher did not start: $(cat "$work/at-spi.log")"
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    fail "accessibility could not be switched on"
}

# end_within SECONDS PID: waits at most SECONDS for PID, a child of the
# script, to end, and sets `code` to its exit status (128 + N when signal N
# killed it). One that is still running then is killed, and it returns 1.
# shellcheck disable=SC2034  # code is the caller's
end_within() {
  local pid=$2
  # bash tells of a child that a signal killed on standard error: not here.
  if ! wait_for "$1" bash -c "! kill -0 $pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
  fi
  code=0
  wait "$pid" 2>/dev/null || code=$?
}
