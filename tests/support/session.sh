# Shared by the test scripts that start the real program beside servers of
# their own (X, a window manager, a compositor). Source it after setting
# `test_name`; it makes the scratch folder $work, and the processes whose ids
# are added to `pids` are ended, and $work removed, when the script exits.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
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

# start_x_session: a virtual X server on a free display (Xvfb writes its
# number to the given descriptor) with a window manager (openbox) on it;
# DISPLAY names it, and the program is kept off any Wayland session.
start_x_session() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  wait_for 10 grep -q . "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wait_for 10 wmctrl -m || fail "the window manager did not start"
}
