#!/usr/bin/env bash
# AppStream's check of the metadata, failing on any error or warning but
# those of the table below: each is a fact about the project that the
# metadata cannot change, with its reason. appstreamcli's own exit code
# counts them all, and older versions do not know every tag (so its
# --override cannot name them), so its report is read line by line.
#   appstream_check.sh validate METAINFO_FILE
#   appstream_check.sh validate-tree ROOT
set -uo pipefail
command=$1 target=$2
command -v appstreamcli >/dev/null ||
  { echo "appstream: appstreamcli is missing (Debian package appstream, scripts/setup.sh)" >&2; exit 1; }

# The project has no public homepage yet; AppStream 1.0 and later want one.
accepted=(url-homepage-missing)

report=$(timeout 60 appstreamcli "$command" --no-net --no-color "$target" 2>&1)
code=$?
echo "$report"
# An issue line: "W: io.github.simplecalc.SimpleCalc:12: tag-name details",
# indented under the file's name by validate-tree.
issues=$(grep -E '^ *[EW]: ' <<<"$report" | awk '{ print $3 }' | sort -u)
blocking=$(grep -vxF -f <(printf '%s\n' "${accepted[@]}") <<<"$issues" | grep . || true)
if [ -n "$blocking" ]; then
  echo "appstream: $target has: $(echo "$blocking" | tr '\n' ' ')" >&2
  exit 1
fi
# A failure without an issue line (a file it cannot read, a crash, the time
# limit) is a failure too.
if [ "$code" -ne 0 ] && [ -z "$issues" ]; then
  echo "appstream: appstreamcli $command failed with $code on $target" >&2
  exit 1
fi
[ -z "$issues" ] || echo "appstream: accepted, as the project has them: $(echo "$issues" | tr '\n' ' ')"
exit 0
