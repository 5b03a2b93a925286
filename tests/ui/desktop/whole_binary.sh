#!/bin/bash
# Runs a test binary whole, every test in one process, as a developer runs it
# by hand: tests that pass one per process but leak state into the next (the
# environment, a process-wide connection, an object left behind) fail here.
# With --memcheck SUPPRESSIONS, under valgrind's memcheck, which fails on any
# invalid read or write, also those after a test has passed (objects going at
# the end of a test or of the program).
#   whole_binary.sh [--memcheck SUPPRESSIONS] BINARY [ARGUMENT...]
set -u

runner=()
if [ "${1:-}" = --memcheck ]; then
  if ! command -v valgrind >/dev/null; then
    echo "valgrind is missing (Debian package valgrind)" >&2
    exit 1
  fi
  runner=(valgrind --quiet --error-exitcode=99 --leak-check=no "--suppressions=$2")
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: whole_binary.sh [--memcheck SUPPRESSIONS] BINARY [ARGUMENT...]" >&2; exit 2; }

"${runner[@]}" "$@"
status=$?
[ "$status" -eq 99 ] && echo "memcheck found invalid memory use (above)" >&2
exit "$status"
