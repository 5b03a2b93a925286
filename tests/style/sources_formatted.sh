#!/bin/sh
# Every C++ source of the tree is as clang-format lays it out by the tree's
# .clang-format: each *.cpp and *.h but the build folders' and
# tests/layers/faulty (a tree that only the include check reads). The sources
# are kept so that clang-format 14, 19 and 21 (Debian 12, 13 and unstable) lay
# them out alike; each clang-format on the machine (clang-format and every
# clang-format-N on the PATH, one per version) has to agree.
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
# The clang-format programs, one per version.
formatters=clang-format
versions=$(clang-format --version)
for formatter in $(IFS=:; for dir in $PATH; do ls "$dir"/clang-format-[0-9]* 2>/dev/null; done); do
  [ -x "$formatter" ] || continue
  version=$("$formatter" --version 2>/dev/null) || continue
  printf '%s\n' "$versions" | grep -qxF "$version" && continue
  formatters="$formatters $formatter"
  versions="$versions
$version"
done
status=0
for formatter in $formatters; do
  # shellcheck disable=SC2086  # one argument per file; no name has a space
  "$formatter" --dry-run -Werror $sources || {
    echo "sources_formatted: $("$formatter" --version) lays out the files named above otherwise;" \
      "lay them out so that every version agrees" >&2
    status=1
  }
done
[ "$status" -eq 0 ] || exit 1
echo "clang-format: $(echo "$sources" | wc -l) sources as .clang-format lays them out, by" \
  "$(printf '%s\n' "$versions" | sed -n 's/.*clang-format version \([0-9.]*\).*/\1/p' | paste -sd ' ' -)"
