#!/bin/sh
# The checks themselves, on faulty/, a tree that breaks each rule: each
# must fail and name every fault, and nothing that holds.
set -u
here=$(dirname "$0")
if out=$("$here/include_layers.sh" "$here/faulty"); then
  echo "include_layers.sh passed the faulty tree:"
  echo "$out"
  exit 1
fi
echo "$out"
status=0
for fault in \
  "upward: calc/low.h -> app/high.h" \
  "in no layer: ui/stray/room.h" \
  "cycle: app/high -> calc/low -> app/high (app/high.h -> calc/low.h, calc/low.h -> app/high.h)" \
  "cycle: app/other -> app/pair -> app/other (app/other.cpp -> app/pair.h, app/pair.cpp -> app/other.h)"; do
  printf '%s\n' "$out" | grep -qF -- "$fault" || { echo "not named: $fault"; status=1; }
done
# The decision index: a name gone from its file, a file gone.
if out=$(python3 "$here/decision_index.py" "$here/faulty"); then
  echo "decision_index.py passed the faulty tree:"
  echo "$out"
  exit 1
fi
echo "$out"
for fault in \
  "ARCHITECTURE.md:12: the name Vanished is not in the files its entry names" \
  "ARCHITECTURE.md:13: the file calc/gone.cpp is gone"; do
  printf '%s\n' "$out" | grep -qF -- "$fault" || { echo "not named: $fault"; status=1; }
done
if printf '%s\n' "$out" | grep -qF "ARCHITECTURE.md:11:"; then
  echo "named as a fault, though it holds: ARCHITECTURE.md:11"
  status=1
fi
exit $status
