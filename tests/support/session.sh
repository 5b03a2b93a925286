# Shared by the test scripts that start the real program beside servers of
# their own (X, a window manager, a compositor). Source it after setting
# `test_name`; it makes the scratch folder $work, and the processes whose ids
# are added to `pids` are ended, and $work removed, when the script exits.
work=$(mktemp -d)
pids=()
cleanup() {
  local pid tries
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  # What has not ended 5 s after SIGTERM (a hung program) is killed.
  for pid in "${pids[@]}"; do
    for ((tries = 50; tries > 0; tries--)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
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
# number to the given descriptor); DISPLAY names it, and the program is kept
# off any Wayland session.
start_x_server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  wait_for 10 grep -q . "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
}

# start_x_session: that server with a window manager (openbox) on it.
start_x_session() {
  start_x_server
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wait_for 10 wmctrl -m || fail "the window manager did not start"
}

# start_accessibility_bus: a private session bus (DBUS_SESSION_BUS_ADDRESS
# names it) with the accessibility bus on it, as a desktop starts them:
# at-spi-bus-launcher owns org.a11y.Bus and starts the accessibility bus,
# whose registry (at-spi2-registryd) it starts at once; accessibility is
# switched on, as a screen reader does. Settings stay in memory.
start_accessibility_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || fail "$launcher is missing (Debian package at-spi2-core)"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
  pids+=($!)
  wait_for 10 grep -q . "$work/bus" || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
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
