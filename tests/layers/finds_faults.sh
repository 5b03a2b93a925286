#!/bin/sh
# The check itself, on faulty/, a tree that breaks each rule: it must fail
# and name every fault.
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
exit $status
