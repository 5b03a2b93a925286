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
