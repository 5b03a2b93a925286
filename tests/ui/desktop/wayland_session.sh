#!/usr/bin/env bash
# The real program on a headless Wayland compositor (weston): with XWayland
# beside it, the program runs on X (its window shows up on the X display);
# without an X server it runs natively on Wayland (it makes a Wayland
# toplevel). Both times a SIGTERM ends it with exit code 0. Where Qt's
# Wayland plugin is missing, its one line says which package to install.
#   wayland_session.sh PROGRAM XCB_PLUGIN
set -uo pipefail
program=$1 xcb_plugin=$2
test_name='wayland session'
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

# The client's debug lines (WAYLAND_DEBUG) name an object interface@id up to
# libwayland 1.22 (Debian 12) and interface#id from 1.23 on (Debian 13 and
# unstable): `object INTERFACE` is the pattern (grep -E) for either.
object() { echo "$1[@#][0-9]+"; }

# start_weston NAME [--xwayland]: a compositor on socket NAME.
start_weston() {
  local name=$1; shift
  weston --backend=headless-backend.so --socket="$name" --idle-time=0 "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
  wait_for 20 test -S "$XDG_RUNTIME_DIR/$name" || fail "weston did not start: $(cat "$work/$name.log")"
}
# end PID NAME: SIGTERM, then the program must end within 10 s, exit code 0.
end() {
  kill -TERM "$1"
  if ! wait_for 10 bash -c "! kill -0 $1"; then
    kill -KILL "$1"
    fail "$2: still running 10 s after SIGTERM"
  fi
  wait "$1"
  local code=$?
  [ "$code" -eq 0 ] || fail "$2: exit code $code after SIGTERM: $(cat "$work/$2.err")"
}

# Wayland alone: native.
start_weston wl-native
WAYLAND_DISPLAY=wl-native WAYLAND_DEBUG=client "$program" 2>"$work/native.err" &
app=$!
pids+=("$app")
wait_for 20 grep -qE "$(object xdg_toplevel)" "$work/native.err" ||
  fail "no Wayland toplevel without an X server: $(grep -v '^\[' "$work/native.err" | head -5)"
# Ended only once its window is configured and has settled: Qt 6.4's Wayland
# client can deadlock in its own teardown when a program ends within the first
# tenth of a second of showing a window (a plain Qt window does the same).
wait_for 20 grep -qE "$(object xdg_surface)\.ack_configure" "$work/native.err" ||
  fail "the Wayland window was never configured"
sleep 0.5
end "$app" native

# Wayland alone, and of Qt's platform plugins only the X11 one (a qt.conf
# beside a copy of the program names the plugin folder): exit code 1 and one
# line naming the package.
[ -f "$xcb_plugin" ] || fail "no Qt X11 plugin at $xcb_plugin"
mkdir -p "$work/plain/bin" "$work/plain/plugins/platforms"
cp "$program" "$work/plain/bin/simplecalc"
ln -s "$xcb_plugin" "$work/plain/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$work/plain/plugins" >"$work/plain/bin/qt.conf"
WAYLAND_DISPLAY=wl-native timeout 20 "$work/plain/bin/simplecalc" 2>"$work/plain.err"
code=$?
[ "$code" -eq 1 ] || fail "without the Wayland plugin: exit code $code, not 1: $(cat "$work/plain.err")"
{ [ "$(wc -l <"$work/plain.err")" -eq 1 ] && grep -q 'install the package qt6-wayland' "$work/plain.err"; } ||
  fail "without the Wayland plugin, not one line naming qt6-wayland: $(cat "$work/plain.err")"

# Wayland with XWayland: X. Weston's XWayland listens in /tmp/.X11-unix, which
# a booted system has (systemd-tmpfiles makes it) and a bare chroot may not.
[ -d /tmp/.X11-unix ] ||
  fail "no /tmp/.X11-unix for XWayland's socket (made at boot by systemd-tmpfiles; else mkdir -m 1777 /tmp/.X11-unix)"
start_weston wl-xwayland --xwayland
wait_for 20 grep -q 'xserver listening on display' "$work/wl-xwayland.log" ||
  fail "no XWayland: $(cat "$work/wl-xwayland.log")"
display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/wl-xwayland.log" | head -n1)
DISPLAY=$display WAYLAND_DISPLAY=wl-xwayland WAYLAND_DEBUG=client "$program" 2>"$work/x.err" &
app=$!
pids+=("$app")
window=$(DISPLAY=$display timeout 20 xdotool search --sync --pid "$app" --name 'Калькулятор' | head -n1)
[ -n "$window" ] || fail "no X window with XWayland there: $(grep -v '^\[' "$work/x.err" | head -5)"
! grep -qE "$(object xdg_toplevel)" "$work/x.err" || fail "a Wayland toplevel although an X server answers"
end "$app" x
echo "wayland session: native Wayland without an X server, X through XWayland beside it, the missing plugin named"
