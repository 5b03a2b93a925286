#!/usr/bin/env bash
# lintian at its most pedantic (-EvIL +pedantic) on the packages of one
# build. On unstable, where the package is uploaded, it reports no tag at
# all. The one source builds on Debian 12 and 13 too, whose lintians are
# older: there, exactly the tags of that release's rows below are reported,
# each with its reason, and a row no longer reported fails as well.
#   lintian_check.sh FILE...    (a .changes names the others)
set -uo pipefail
fail() { echo "lintian: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is missing (Debian package lintian, scripts/setup.sh)"

# The release, from /etc/os-release: its VERSION_ID; testing and unstable
# have none, and lint as unstable does.
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "${VERSION_ID:-unstable}")

# RELEASE SEVERITY TAG DETAIL: a tag that release's lintian reports; DETAIL
# begins a word of the tag's line (the tag an unused override names, the
# file it points at), or is "-". Errors and warnings are here only where
# what unstable's lintian asks for is unknown to the older one.
allowed=(
  # Unstable's lintian calls Priority: optional redundant (dpkg defaults to
  # it); the older ones want the field, in the source and in the package.
  "12 W recommended-field (in"
  "12 W recommended-field simplecalc_"
  "13 W recommended-field (in"
  # Debian 12's lintian has no AppStream check, and takes the override for
  # it (the missing homepage) for an unknown tag.
  "12 E alien-tag appstream-metadata-validation-failed"
  # Unstable's dpkg defaults Rules-Requires-Root to no; Debian 12's lintian
  # asks for the field.
  "12 P silent-on-rules-requiring-root -"
  # The overrides for what unstable's lintian reports and the older do not.
  "12 I unused-override package-uses-old-debhelper-compat-version"
  "12 I unused-override out-of-date-standards-version"
  "13 I unused-override package-uses-old-debhelper-compat-version"
  # The older file check counts the fuzz seeds, long operand texts one to a
  # line, as source lines (experimental there); unstable's does not.
  "12 X very-long-line-length-in-source-file fuzz/corpus/"
  "13 X very-long-line-length-in-source-file fuzz/corpus/"
)

report=$(timeout 600 lintian -EvIL +pedantic --tag-display-limit 0 "$@" 2>&1)
code=$?
[ "$code" -ne 124 ] || fail "lintian did not finish in 600 s"
# A tag line: "W: simplecalc source: tag-name context [pointer]".
tags=$(grep -E '^[EWIPX]: ' <<<"$report" | sort -u)
[ "$code" -eq 0 ] || [ -n "$tags" ] || { echo "$report" >&2; fail "lintian failed with $code"; }

# matches ROW LINE: whether a tag line is the row's tag.
matches() {
  local severity tag detail words line=$2
  read -r _ severity tag detail <<<"$1"
  [ "${line%%: *}" = "$severity" ] || return 1
  read -r -a words <<<"${line#*: *: }"
  [ "${words[0]}" = "$tag" ] || return 1
  [ "$detail" = - ] || [[ "${line#*: *: }" == *" $detail"* || "${line#*: *: }" == *"[$detail"* ]]
}

status=0
rows=()
for row in "${allowed[@]}"; do
  [ "${row%% *}" = "$release" ] && rows+=("$row")
done
while IFS= read -r line; do
  [ -n "$line" ] || continue
  known=
  for row in "${rows[@]}"; do matches "$row" "$line" && known=1 && break; done
  [ -n "$known" ] || { echo "lintian on Debian $release reports: $line" >&2; status=1; }
done <<<"$tags"
for row in "${rows[@]}"; do
  seen=
  while IFS= read -r line; do matches "$row" "$line" && seen=1 && break; done <<<"$tags"
  [ -n "$seen" ] || { echo "lintian on Debian $release no longer reports ($row): take it from the table" >&2; status=1; }
done
[ "$status" -eq 0 ] || exit 1
echo "lintian: Debian $release, $(grep -c . <<<"$tags") tags, all in the table"
