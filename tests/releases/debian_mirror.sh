#!/usr/bin/env bash
# scripts/debian-mirror.sh over a table of apt sources files: the Debian
# archive chosen from each, or a refusal; an address that would be a command
# in a shell is refused, and nothing of it runs.
#   debian_mirror.sh SOURCE_DIR
set -uo pipefail
src=$1
mirrors=$src/tests/releases/mirrors
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# release | what is chosen ("refused" for a failure) | files, in apt's order
# clang-format off
cases=(
  "bookworm|http://one.example/debian|one-line.list"
  "bookworm|http://deb822.example/debian|security-first.sources"
  "bookworm|http://one.example/debian|absent.list one-line.list security-first.sources"
  "trixie|https://last.example/debian|contrib-only.list no-final-newline.sources"
  "trixie|refused|contrib-only.list one-line.list"
  "bullseye|http://old.example/debian|one-line.list"
  "bookworm|refused|hostile.list"
  "bookworm|refused|absent.list"
)
# clang-format on
for case in "${cases[@]}"; do
  IFS='|' read -r release expected files <<<"$case"
  read -ra names <<<"$files"
  paths=("${names[@]/#/$mirrors/}")
  got=$(cd "$work" && timeout 10 "$src/scripts/debian-mirror.sh" "$release" "${paths[@]}" 2>/dev/null) || got=refused
  if [ "$got" != "$expected" ]; then
    echo "debian mirror: $release from $files: expected $expected, got $got" >&2
    failures=$((failures + 1))
  fi
done
if [ -e "$work/hostile-ran" ]; then
  echo "debian mirror: a command in a source's address ran" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "debian mirror: ${#cases[@]} cases"
