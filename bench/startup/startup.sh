#!/usr/bin/env bash
# Start-up of the calculator against the toolkit's floor (a plain Qt 6 window
# with the same widgets, bench/startup/floor_window.cpp) and against xcalc:
# time to the first painted window and resident memory then, on a fresh Xvfb
# with a window manager (openbox) and a session bus, as on a desktop.
#
# Each round starts xcalc, the floor, simplecalc, simplecalc as on a GNOME
# desktop (XDG_CURRENT_DESKTOP=GNOME), simplecalc on a session bus that takes
# the connection and never answers (tests/ui/desktop/silent_listener) and,
# when STARTUP_BASELINE names another build of simplecalc, that one; the
# order turns by one every round. The figures are medians over the rounds
# after one warm-up round, with the spread between the quartiles as the
# machine's noise. The ratios are paired: simplecalc's time over the floor's
# (and the baseline's) in the same round, whose median and quartiles are
# given; the machine's slow and fast spells then fall on both programs of a
# pair, so a difference of a per cent or two stands out of the noise that
# hides it in the ratio of two medians. Memory is compared the same way, as
# the median of the differences within a round.
#
#   bench/startup/startup.sh [rounds]          (default 11)
#
# Environment: STARTUP_TIMEOUT_MS (default 10000) bounds one start of
# simplecalc, STARTUP_REFERENCE_TIMEOUT_MS (default 10000) one of the others;
# SIMPLECALC_BUILD (default ./build) holds app/simplecalc,
# bench/startup/floor_window, bench/startup/startup_probe and
# tests/ui/desktop/silent_listener;
# STARTUP_BASELINE, optional, a simplecalc binary to measure beside it;
# STARTUP_COLD_CACHE=1 drops the page cache before each start (root only),
# as on a machine just switched on. For a small machine, run the whole
# script on two processors: taskset -c 0,1 bench/startup/startup.sh.
#
# Each figure names the commit it was built from (git describe, with "-dirty"
# for changes not committed): that of the source tree its build folder names.
#
# Only simplecalc has to paint: a reference that paints nothing in time is
# counted and reported, and the figures are left to people to read.
set -euo pipefail
rounds=${1:-11}
here=$(cd "$(dirname "$0")" && pwd)
build=${SIMPLECALC_BUILD:-$here/../../build}
app=$build/app/simplecalc
floor=$build/bench/startup/floor_window
probe=$build/bench/startup/startup_probe
listener=$build/tests/ui/desktop/silent_listener
baseline=${STARTUP_BASELINE:-}
cold=${STARTUP_COLD_CACHE:-0}
for tool in "$app" "$floor" "$probe" "$listener" ${baseline:+"$baseline"} "$(command -v Xvfb)" \
  "$(command -v openbox)" "$(command -v xcalc)" "$(command -v xprop)" "$(command -v dbus-daemon)"; do
  [ -x "$tool" ] || {
    echo "startup.sh: missing ${tool:-a tool (Xvfb, openbox, xcalc, xprop, dbus-daemon)}" >&2
    exit 2
  }
done
if [ "$cold" = 1 ] && ! { [ -w /proc/sys/vm/drop_caches ] && sync && echo 3 >/proc/sys/vm/drop_caches; }; then
  echo "startup.sh: STARTUP_COLD_CACHE=1 needs to write /proc/sys/vm/drop_caches (as root)" >&2
  exit 2
fi

# commit_of BINARY: the commit of the source tree the binary was built from
# (the one its build folder's CMakeCache.txt names), else of the tree it lies in.
commit_of() {
  local tree
  tree=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$(dirname "$1")/../CMakeCache.txt" 2>/dev/null)
  git -C "${tree:-$(dirname "$1")}" describe --always --dirty --abbrev=7 2>/dev/null || echo "commit unknown"
}

work=$(mktemp -d)
xvfb_pid='' wm_pid='' bus_pid='' listener_pid=''
cleanup() {
  for pid in "$wm_pid" "$listener_pid" "$bus_pid" "$xvfb_pid"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh X server on a free display number, a session bus, and the window
# manager on them.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 2; }
display=:$(cat "$work/display")
mkdir -m 700 "$work/runtime"
dbus-daemon --session --nofork --address="unix:path=$work/runtime/bus" --print-address=4 \
  4>"$work/bus" >/dev/null 2>&1 &
bus_pid=$!
for _ in $(seq 400); do [ -s "$work/bus" ] && break; sleep 0.05; done
[ -s "$work/bus" ] || { echo "startup.sh: dbus-daemon did not start" >&2; exit 2; }
"$listener" "$work/runtime/silent" >"$work/listener" 2>&1 &
listener_pid=$!
for _ in $(seq 400); do grep -q ready "$work/listener" && break; sleep 0.05; done
grep -q ready "$work/listener" || { echo "startup.sh: silent_listener did not start" >&2; exit 2; }
base_env=(env -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME -u DESKTOP_SESSION
  -u GNOME_DESKTOP_SESSION_ID -u KDE_FULL_SESSION -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
  DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime"
  DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")")
"${base_env[@]}" openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 400); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

# measure NAME ENV... -- COMMAND...: one run, its line appended to $work/NAME;
# a run that painted nothing is counted in $work/NAME.missed.
measure() {
  local name=$1; shift
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  local timeout=${STARTUP_REFERENCE_TIMEOUT_MS:-10000}
  [ "$name" = simplecalc ] && timeout=${STARTUP_TIMEOUT_MS:-10000}
  if [ "$cold" = 1 ]; then sync; echo 3 >/proc/sys/vm/drop_caches; fi
  if "${base_env[@]}" "${vars[@]}" "$probe" --timeout-ms "$timeout" -- "$@" \
    2>"$work/stderr" >"$work/line"; then
    echo "round=$round $(cat "$work/line")" >>"$work/$name"
  else
    echo "$name: $(tail -n1 "$work/stderr")" >>"$work/$name.missed"
    if [ "$name" = simplecalc ]; then
      cat "$work/stderr" >&2
      echo "startup.sh: simplecalc did not paint its window" >&2
      exit 1
    fi
  fi
}
names=(xcalc floor simplecalc gnome silent)
[ -n "$baseline" ] && names+=(baseline)
run_one() {
  case $1 in
    xcalc) measure xcalc -- xcalc ;;
    floor) measure floor -- "$floor" ;;
    simplecalc) measure simplecalc -- "$app" ;;
    gnome) measure gnome XDG_CURRENT_DESKTOP=GNOME -- "$app" ;;
    silent) measure silent DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/silent" -- "$app" ;;
    baseline) measure baseline -- "$baseline" ;;
  esac
}
# run_round N: every program once, starting with the N-th.
run_round() {
  local i count=${#names[@]}
  for ((i = 0; i < count; i++)); do run_one "${names[(($1 + i) % count)]}"; done
}

round=0
run_round 0
for name in "${names[@]}"; do [ -f "$work/$name" ] && mv "$work/$name" "$work/$name.warmup"; done
for ((round = 1; round <= rounds; round++)); do run_round "$round"; done

# values NAME FIELD: one field of every timed run, late ones left out.
values() {
  [ -f "$work/$1" ] || return 0
  { grep -v 'late=1' "$work/$1" || true; } | sed -n "s/.*\\b$2=\\([0-9.]*\\).*/\\1/p"
}
# quantile Q: the Q-quantile (0.25, 0.5, 0.75) of the numbers on stdin.
quantile() {
  sort -n | awk -v q="$1" '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    p = 1 + (NR - 1) * q; i = int(p); f = p - i
    print (i < NR) ? v[i] + f * (v[i + 1] - v[i]) : v[i] }'
}
figure() { values "$1" "$2" | quantile "$3"; }
# paired A B FIELD ratio|difference: for every round in which both A and B
# were timed, A's FIELD over B's (or A's minus B's), one a line.
paired() {
  [ -f "$work/$1" ] && [ -f "$work/$2" ] || return 0
  awk -v field="$3" -v how="$4" '
    function get(line, name,   m) {
      if (line ~ /late=1/ || !match(line, "(^| )" name "=[0-9.]+")) return ""
      m = substr(line, RSTART, RLENGTH); sub(/.*=/, "", m); return m
    }
    FNR == 1 { file++ }
    { r = get($0, "round"); v = get($0, field); if (r == "" || v == "") next }
    file == 1 { a[r] = v; next }
    r in a { print (how == "ratio") ? (v > 0 ? a[r] / v : "nan") : a[r] - v }
  ' "$work/$1" "$work/$2"
}
# pair_figure A B FIELD ratio|difference Q: the Q-quantile of those.
pair_figure() { paired "$1" "$2" "$3" "$4" | quantile "$5"; }
pairs() { paired "$1" "$2" painted_ms ratio | wc -l; }
count() { values "$1" painted_ms | wc -l; }
missed() { if [ -f "$work/$1.missed" ]; then wc -l <"$work/$1.missed"; else echo 0; fi; }
late() { if [ -f "$work/$1" ]; then grep -c 'late=1' "$work/$1" || true; else echo 0; fi; }

label() {
  case $1 in
    xcalc) echo "xcalc" ;;
    floor) echo "floor: plain Qt 6 window, same widgets" ;;
    simplecalc) echo "simplecalc $(commit_of "$app")" ;;
    gnome) echo "simplecalc $(commit_of "$app"), GNOME" ;;
    silent) echo "simplecalc $(commit_of "$app"), bus silent" ;;
    baseline) echo "baseline $(commit_of "$baseline")" ;;
  esac
}

echo "start-up on a fresh Xvfb with openbox and a session bus: first paint after the"
echo "start (median, quartiles) and VmRSS then (median); $rounds rounds after a warm-up round"
echo "on $(nproc) processors, $([ "$cold" = 1 ] && echo "the page cache dropped before each start, ")load average $(cut -d' ' -f1-3 /proc/loadavg)"
for name in "${names[@]}"; do
  printf '  %-46s %6.1f ms [%6.1f %6.1f] %6.1f MiB  (%s timed, %s late, %s missed)\n' \
    "$(label "$name")" "$(figure "$name" painted_ms 0.5)" "$(figure "$name" painted_ms 0.25)" \
    "$(figure "$name" painted_ms 0.75)" \
    "$(awk -v k="$(figure "$name" rss_kib 0.5)" 'BEGIN { print k / 1024 }')" \
    "$(count "$name")" "$(late "$name")" "$(missed "$name")"
done
for name in "${names[@]}"; do
  [ -f "$work/$name.missed" ] && sed 's/^/  not painted: /' "$work/$name.missed"
done
echo "the calculator's window, last round: $(tail -n1 "$work/simplecalc" |
  sed -n 's/.*\(mapped=[^ ]* resizes=[0-9]* exposes=[0-9]*\).*/\1/p')"
mib() { awk -v k="$1" 'BEGIN { print k / 1024 }'; }
# compare A B TEXT TIME_GOAL MEMORY_GOAL: A against B, paired by round: the
# time's ratio and the memory's difference, each median [quartiles], with
# its goal; beside them the ratio of the two medians.
compare() {
  local n
  n=$(pairs "$1" "$2")
  [ "$n" -gt 0 ] || { echo "$3: no round timed both"; return 0; }
  printf 'ratio %s %.3f [%.3f %.3f], paired over %s rounds; of the medians %.3f%s\n' "$3" \
    "$(pair_figure "$1" "$2" painted_ms ratio 0.5)" "$(pair_figure "$1" "$2" painted_ms ratio 0.25)" \
    "$(pair_figure "$1" "$2" painted_ms ratio 0.75)" "$n" \
    "$(awk -v a="$(figure "$1" painted_ms 0.5)" -v b="$(figure "$2" painted_ms 0.5)" 'BEGIN { print a / b }')" \
    "${4:+ (goal: at most $4)}"
  printf 'memory %s %+.2f MiB [%+.2f %+.2f], paired%s\n' "${3/\//" - "}" \
    "$(mib "$(pair_figure "$1" "$2" rss_kib difference 0.5)")" \
    "$(mib "$(pair_figure "$1" "$2" rss_kib difference 0.25)")" \
    "$(mib "$(pair_figure "$1" "$2" rss_kib difference 0.75)")" "${5:+ (goal: at most $5)}"
}
now=$(commit_of "$app")
compare simplecalc floor "simplecalc $now/floor" 1.02 +0.5
if [ -n "$baseline" ]; then
  then=$(commit_of "$baseline")
  compare baseline floor "baseline $then/floor"
  compare simplecalc baseline "simplecalc $now/baseline $then" 1
fi
awk -v s="$(figure simplecalc painted_ms 0.5)" -v x="$(figure xcalc painted_ms 0.5)" \
  -v g="$(figure gnome painted_ms 0.5)" -v q="$(figure silent painted_ms 0.5)" 'BEGIN {
  if (x > 0) printf "ratio simplecalc/xcalc %.2f\n", s / x
  if (s > 0) printf "ratio GNOME/plain %.2f (goal: at most 1.5)\n", g / s
  if (s > 0) printf "silent bus - plain %+.0f ms (goal: about +100, the bus'"'"'s answer limit)\n", q - s
}'
