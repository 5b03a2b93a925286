#!/bin/sh
# Every shell script of the tree is clean to shellcheck, the sourced files
# followed as their `# shellcheck source=` lines name them: each *.sh (but
# the build folders'), and the scripts without the suffix whose first line
# names sh or bash (.ci/run, debian/tests/).
#   shell_scripts_clean.sh [ROOT]
set -u
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 1
command -v shellcheck >/dev/null ||
  { echo "shell_scripts_clean: shellcheck is missing (Debian package shellcheck, scripts/setup.sh)" >&2; exit 1; }
scripts=$(find . \( -path './build*' -o -path './obj-*' -o -path './.git' -o -path './debian/simplecalc' \
  -o -path './debian/.debhelper' -o -path './debian/tmp' \) -prune -o -type f -print | sed 's|^\./||' | sort | while IFS= read -r file; do
  case $file in
    *.sh) echo "$file" ;;
    *.*) ;;
    *) head -n1 "$file" 2>/dev/null | grep -qE '^#!(/usr)?/bin/(env )?(ba)?sh( |$)' && echo "$file" ;;
  esac
done)
[ -n "$scripts" ] || { echo "shell_scripts_clean: no shell script found in $root" >&2; exit 1; }
# shellcheck disable=SC2086  # one argument per file; no name has a space
shellcheck -x $scripts || exit 1
echo "shellcheck: $(echo "$scripts" | wc -l) scripts clean"
