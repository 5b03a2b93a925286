#!/usr/bin/env bash
# What the scripts say when they must install packages and cannot become
# root: run as a user who is not root, install_packages (scripts/setup.sh,
# as run.sh, package.sh and test.sh call it) with a package that is not
# installed fails with a line naming the command to run as root and how to
# get sudo, not with the shell's "sudo: command not found" (exit 127); with
# a sudo that refuses the user, after sudo's own line. Nothing is installed.
#   root_needed.sh SOURCE_DIR
set -uo pipefail
src=$1
fail() { echo "root_needed: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# As root, the cases run as "nobody"; as anybody else, as that user.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv is missing (Debian package util-linux)"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env)
fi
# A PATH like the system's but without sudo: a folder of links to every
# program of /usr/bin and /bin but sudo.
nosudo=$work/no-sudo
mkdir "$nosudo"
for program in /usr/bin/* /bin/*; do
  name=${program##*/}
  [ "$name" = sudo ] || [ -e "$nosudo/$name" ] || ln -s "$program" "$nosudo/$name"
done
# A sudo that refuses, as one does for a user who is not in sudoers.
refusing=$work/refusing-sudo
mkdir "$refusing"
cp -rs "$nosudo/." "$refusing/"
# shellcheck disable=SC2016  # expanded by that sudo
printf '#!/bin/sh\necho "Sorry, user $(id -un) may not run sudo here." >&2\nexit 1\n' >"$refusing/sudo"
chmod 755 "$refusing/sudo"

missing=simplecalc-no-such-package
# CASE PATH EXPECTED...: the lines the attempt must print.
cases=(
  "no-sudo|$nosudo|sudo is not installed|As root, run: apt-get install --no-install-recommends $missing|apt-get install sudo"
  "refused|$refusing|may not run sudo here|sudo did not let|As root, run: apt-get install --no-install-recommends $missing"
)
status=0
for row in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$row"
  name=${fields[0]} path=${fields[1]}
  code=0
  # shellcheck disable=SC2016  # expanded by the inner bash
  output=$(cd "$src" && timeout 60 "${as_user[@]}" env PATH="$path" HOME="$work" bash -c \
    '. scripts/setup.sh && install_packages "$1" && echo "install_packages returned 0"' run.sh "$missing" \
    </dev/null 2>&1) || code=$?
  if [ "$code" -eq 0 ] || [ "$code" -eq 127 ] || [ "$code" -eq 124 ]; then
    echo "$output" >&2
    echo "root_needed: $name: exit code $code, not a failure of its own" >&2
    status=1
  fi
  for expected in "${fields[@]:2}"; do
    grep -qF -- "$expected" <<<"$output" ||
      { echo "$output" >&2; echo "root_needed: $name: no line with '$expected'" >&2; status=1; }
  done
  echo "root_needed: $name: exit $code; $(grep -m1 'needs root' <<<"$output")"
done
exit "$status"
