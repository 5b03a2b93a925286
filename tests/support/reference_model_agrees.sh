#!/bin/sh
# The exact model (reference_model.py) computes every case of tests/data/
# from its inputs and must give each file back byte for byte: the cases
# stay reproducible, and the model is a check of its own on the data.
#   reference_model_agrees.sh [ROOT]
set -u
root=${1:-$(dirname "$0")/../..}
command -v python3 >/dev/null ||
  { echo "reference_model_agrees: python3 is missing (Debian package python3)" >&2; exit 1; }
status=0
for kind in parse format operations; do
  file=$root/tests/data/$kind.txt
  [ -s "$file" ] || { echo "reference_model_agrees: $file is missing or empty" >&2; status=1; continue; }
  if python3 "$root/tests/support/reference_model.py" "$kind" "$file" | cmp - "$file"; then
    echo "$kind: $(grep -vc '^#' "$file") cases computed again, the same bytes"
  else
    echo "reference_model_agrees: the model's $kind cases differ from $file" >&2
    status=1
  fi
done
exit "$status"
