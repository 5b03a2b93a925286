#!/usr/bin/env bash
# The Debian archive an apt sources list reads: the address of the first
# source of binary packages with the main component for RELEASE, in the
# one-line format (sources.list, *.list) or deb822 (*.sources), the files in
# the order given. What the files say is checked: only a plain http, https or
# file address is printed.
#   scripts/debian-mirror.sh RELEASE FILE...
set -euo pipefail
fail() { echo "debian mirror: $*" >&2; exit 1; }
[ $# -ge 1 ] || fail "usage: debian-mirror.sh RELEASE FILE..."
release=$1
shift
uri=
for file in "$@"; do
  [ -f "$file" ] || continue
  case $file in
    *.sources)
      uri=$(head -c 1000000 "$file" | awk -v suite="$release" '
        function flush() {
          if (deb && main && has && uri != "") { print uri; found = 1; exit }
          deb = main = has = 0; uri = ""
        }
        /^[[:space:]]*#/ { next }
        /^[[:space:]]*$/ { flush(); next }
        tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
        tolower($1) == "uris:" { uri = $2 }
        tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) has = 1 }
        tolower($1) == "components:" { for (i = 2; i <= NF; i++) if ($i == "main") main = 1 }
        END { if (!found) flush() }') ;;
    *)
      uri=$(head -c 1000000 "$file" | sed -e 's/#.*//' -e 's/\[[^]]*\]//' | awk -v suite="$release" '
        $1 == "deb" && $3 == suite { for (i = 4; i <= NF; i++) if ($i == "main") { print $2; exit } }') ;;
  esac
  [ -z "$uri" ] || break
done
[ -n "$uri" ] || fail "no source of $release with main in: $*"
[[ $uri =~ ^(https?|file):/[A-Za-z0-9._~:/@%+-]+$ ]] || fail "the address is not a plain URL: ${uri:0:200}"
echo "$uri"
