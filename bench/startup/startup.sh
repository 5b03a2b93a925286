#!/usr/bin/env bash
# Start-up of the calculator against xcalc: time to the first painted window
# and resident memory then, on a fresh Xvfb with a window manager (openbox).
# Each round starts xcalc, simplecalc, and simplecalc as on a GNOME desktop
# (XDG_CURRENT_DESKTOP=GNOME); the figures are medians over the rounds, after
# one warm-up round. The warm-up's GNOME run is also shown on its own: as the
# first GTK client of an X server it pays for GTK's OpenGL probe.
#
#   bench/startup/startup.sh [rounds]          (default 11)
#
# Environment: STARTUP_TIMEOUT_MS (default 10000) bounds one start;
# SIMPLECALC_BUILD (default ./build) holds app/simplecalc and
# bench/startup/startup_probe.
set -euo pipefail
rounds=${1:-11}
here=$(cd "$(dirname "$0")" && pwd)
build=${SIMPLECALC_BUILD:-$here/../../build}
app=$build/app/simplecalc
probe=$build/bench/startup/startup_probe
for tool in "$app" "$probe" "$(command -v Xvfb)" "$(command -v openbox)" "$(command -v xcalc)" \
  "$(command -v xprop)"; do
  [ -x "$tool" ] || { echo "startup.sh: missing ${tool:-a tool (Xvfb, openbox, xcalc, xprop)}" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid='' wm_pid=''
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh X server on a free display number, and the window manager on it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 2; }
display=:$(cat "$work/display")
mkdir -m 700 "$work/runtime"
base_env=(env -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME -u DESKTOP_SESSION
  -u GNOME_DESKTOP_SESSION_ID -u KDE_FULL_SESSION -u WAYLAND_DISPLAY
  DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime")
"${base_env[@]}" openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 400); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

# measure NAME ENV... -- COMMAND...: one run, its line appended to $work/NAME.
measure() {
  local name=$1; shift
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  "${base_env[@]}" "${vars[@]}" "$probe" --timeout-ms "${STARTUP_TIMEOUT_MS:-10000}" -- "$@" \
    2>"$work/stderr" >>"$work/$name" ||
    { cat "$work/stderr" >&2; echo "startup.sh: $name did not paint its window" >&2; exit 1; }
}
run_round() {
  measure xcalc -- xcalc
  measure simplecalc -- "$app"
  measure gnome XDG_CURRENT_DESKTOP=GNOME -- "$app"
}

run_round
for name in xcalc simplecalc gnome; do mv "$work/$name" "$work/$name.warmup"; done
for _ in $(seq "$rounds"); do run_round; done

# median NAME FIELD: the median of one field (painted_ms, rss_kib) over the rounds.
median() {
  sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$work/$1" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
row() {  # row LABEL FILE
  local ms kib
  ms=$(sed -n 's/.*painted_ms=\([0-9.]*\).*/\1/p' "$2" | head -1)
  kib=$(sed -n 's/.*rss_kib=\([0-9]*\).*/\1/p' "$2" | head -1)
  printf '  %-52s %7.1f ms %7.1f MiB\n' "$1" "$ms" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"
}
for name in xcalc simplecalc gnome; do
  echo "painted_ms=$(median $name painted_ms) rss_kib=$(median $name rss_kib)" >"$work/$name.median"
done

echo "start-up on a fresh Xvfb with openbox: first paint after the start, VmRSS then"
echo "median of $rounds rounds after a warm-up round:"
row "xcalc" "$work/xcalc.median"
row "simplecalc" "$work/simplecalc.median"
row "simplecalc, XDG_CURRENT_DESKTOP=GNOME" "$work/gnome.median"
echo "single runs of the warm-up round:"
row "simplecalc, GNOME, first GTK client of the X server" "$work/gnome.warmup"
awk -v x="$(median xcalc painted_ms)" -v s="$(median simplecalc painted_ms)" \
  -v g="$(median gnome painted_ms)" -v r="$(median simplecalc rss_kib)" 'BEGIN {
  printf "ratio simplecalc/xcalc %.2f (goal: at most 1)\n", s / x
  printf "ratio GNOME/plain %.2f (goal: at most 1.5)\n", g / s
  printf "memory simplecalc %.1f MiB (goal: at most 30)\n", r / 1024
}'
