# shellcheck shell=bash
# The moment a build of the tree is dated by, for its reproducible files.
# Sourced by package.sh and scripts/orig-tarball.sh; defines one function.

# source_date_epoch DIR: SOURCE_DATE_EPOCH when set; else the time of the
# last commit, when DIR is the top of a git checkout; else (an unpacked
# source tarball, say) that of the newest file.
source_date_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  elif [ "$(git -C "$1" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$1" && pwd -P)" ]; then
    git -C "$1" log -1 --format=%ct
  else
    (cd "$1" && find . \( -name .git -o -name 'build' -o -name 'build-*' \) -prune \
      -o -type f -printf '%Ts\n' | sort -n | tail -n1)
  fi
}
