#!/bin/sh
# Every C++ source of the tree is as clang-format lays it out by the tree's
# .clang-format: each *.cpp and *.h but the build folders' and
# tests/layers/faulty (a tree that only the include check reads).
#   sources_formatted.sh [ROOT]
set -u
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 1
command -v clang-format >/dev/null ||
  { echo "sources_formatted: clang-format is missing (Debian package clang-format, scripts/setup.sh)" >&2; exit 1; }
[ -f .clang-format ] || { echo "sources_formatted: no .clang-format in $root" >&2; exit 1; }
sources=$(find . \( -path './build*' -o -path './obj-*' -o -path './.git' -o -path './tests/layers/faulty' \
  -o -path './debian/simplecalc' -o -path './debian/.debhelper' -o -path './debian/tmp' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
[ -n "$sources" ] || { echo "sources_formatted: no source found in $root" >&2; exit 1; }
# shellcheck disable=SC2086  # one argument per file; no name has a space
clang-format --dry-run -Werror $sources || {
  echo "sources_formatted: run clang-format -i on the files named above" >&2
  exit 1
}
echo "clang-format: $(echo "$sources" | wc -l) sources as .clang-format lays them out"
