#!/usr/bin/env bash
# The Debian releases ./test.sh proves beside the machine's own, each in a
# chroot of its own under build/releases/:
#   bookworm (Debian 12) as a newcomer installs it, its required and important
#           packages: what the README says each command installs there;
#   trixie  (Debian 13) installed the same way: what the README says each
#           command installs there, then the whole suite, ./test.sh, as on the
#           host;
#   sid     (unstable, where a package is uploaded) the source package built
#           as a sponsor builds it: apt-get build-dep, dpkg-buildpackage,
#           lintian at its most pedantic with no tag allowed, and the
#           autopkgtest of the package built there.
#   scripts/release-chroot.sh RELEASE...
# Each chroot is made once with debootstrap from the Debian mirror this
# machine's apt reads, and kept; one whose making did not finish is made
# anew. The mounts a chroot needs (proc, sys read-only, its own ptys and
# shared memory) live in a private mount and process namespace of their own:
# they are unmounted when its session ends, by the session itself and, were it
# killed, by the kernel with the namespace; every process it started ends with
# it. Each session is checked to leave no mount behind. Inside a chroot made
# here, the script does nothing, so the suite there does not recurse.
set -euo pipefail
cd "$(dirname "$0")/.."
# The file that marks a chroot made here and finished; the last step of its
# making.
marker=/etc/simplecalc-release-chroot
# The dpkg status of a chroot as it was made.
fresh_status=/var/lib/simplecalc-fresh-status
fail() { echo "release chroots: $*" >&2; exit 1; }

# unmount_all ROOT: every mount under ROOT, the deepest first.
unmount_all() {
  local point
  while read -r point; do umount -l "$point" || true; done < <(mounts_under "$1" | sort -r)
}
# mounts_under ROOT: the mount points of this namespace at or under ROOT.
mounts_under() {
  awk -v root="$1" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo
}

# The session inside its namespaces (the script run again by `session`):
#   release-chroot.sh --session ROOT COMMAND...
if [ "${1:-}" = --session ]; then
  [ $$ -eq 1 ] || fail "--session runs only as the first process of the namespaces session() makes"
  root=$2
  shift 2
  trap 'unmount_all "$root"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  mount -t proc -o nosuid,nodev,noexec proc "$root/proc"
  mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
  ln -sf pts/ptmx "$root/dev/ptmx"
  mkdir -p "$root/dev/shm"
  mount -t tmpfs -o nosuid,nodev,mode=1777 tmpfs "$root/dev/shm"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  # The X sockets' folder, which a booted system has from its start
  # (systemd-tmpfiles); XWayland needs it, and a test run before any X
  # server made it would not find it.
  mkdir -p "$root/tmp/.X11-unix"
  chmod 1777 "$root/tmp/.X11-unix"
  status=0
  chroot "$root" /usr/bin/env -i --default-signal=INT,QUIT PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root TERM=dumb "$@" || status=$?
  exit "$status"
fi

if [ -e "$marker" ]; then
  echo "release chroots: this is the $(head -c 40 "$marker") chroot; the other releases are the host's to prove"
  exit 0
fi
[ $# -gt 0 ] || fail "name the releases to prove: bookworm, trixie, sid"
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "debootstrap, chroot and mount need root: run as root, or install sudo"
  # build/ stays the user's; only the chroots in it are root's.
  mkdir -p build
  exec sudo "$PWD/scripts/release-chroot.sh" "$@"
fi
. scripts/setup.sh
install_packages "${SIMPLECALC_RELEASE_PACKAGES[@]}"

# session ROOT COMMAND...: COMMAND in the chroot ROOT, with its mounts, in
# namespaces of its own; then the check that no mount is left.
session() {
  local root=$1 status left
  shift
  in_background status unshare --mount --propagation private --pid --fork --kill-child --ipc --uts -- \
    "$PWD/scripts/release-chroot.sh" --session "$root" "$@"
  left=$(mounts_under "$root")
  [ -z "$left" ] || fail "mounts left behind under $root: $left"
  return "$status"
}

# in_background VARIABLE COMMAND...: COMMAND, its exit status in VARIABLE. It
# runs as a child this shell waits for, so that a termination request to this
# shell (which a foreground child would hold back until it ended) ends it
# at once: a session, which unshare holds, is killed (the kernel then ends
# its processes and mounts with its namespaces); anything else is passed the
# signal. The request then ends this shell too, once the child has ended.
in_background() {
  local variable=$1 child signal left result
  shift
  "$@" &
  child=$!
  # shellcheck disable=SC2064  # the child's number is fixed now
  for signal in INT TERM HUP; do
    trap "interrupted=$signal; kill -$([ "$1" = unshare ] && echo KILL || echo TERM) $child 2>/dev/null" "$signal"
  done
  result=0
  wait "$child" || result=$?
  while kill -0 "$child" 2>/dev/null; do wait "$child" || result=$?; done
  trap - INT TERM HUP
  printf -v "$variable" %s "$result"
  if [ -n "${interrupted:-}" ]; then
    left=$(mounts_under "$PWD/build/releases")
    [ -z "$left" ] || echo "release chroots: mounts left behind: $left" >&2
    trap - "$interrupted"
    kill -"$interrupted" $$
  fi
}

# The Debian archive this machine's apt reads, for the machine's release.
mirror() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-sid}")
  scripts/debian-mirror.sh "$codename" /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources
}

# make_root RELEASE ROOT: the chroot, debootstrapped once. It is made in
# ROOT.new and renamed ROOT once finished, so an interrupted making leaves no
# ROOT and is made anew.
make_root() {
  local release=$1 root=$2 new=$2.new uri start=$SECONDS variant='' status
  # A newcomer's machine holds the required and important packages
  # (debootstrap's default); a sponsor builds in a buildd chroot.
  [ "$release" = sid ] && variant=--variant=buildd
  [ "$(cat "$root$marker" 2>/dev/null)" = "$release ${variant:-default}" ] && return 0
  for dir in "$root" "$new"; do
    rm -f "$dir.log"
    [ -z "$(mounts_under "$dir")" ] || fail "something is mounted under $dir: $(mounts_under "$dir")"
    rm -rf "$dir"
  done
  uri=$(mirror) || exit 1
  echo "release chroots: making $release from $uri in $root"
  mkdir -p "$(dirname "$root")"
  # debootstrap's own mounts and processes, too, end with it, were it
  # interrupted.
  in_background status unshare --mount --propagation private --pid --fork --kill-child -- \
    debootstrap ${variant:+"$variant"} "$release" "$new" "$uri" >"$new.log" 2>&1
  [ "$status" -eq 0 ] || { tail -n 20 "$new.log" >&2; fail "debootstrap $release failed (log: $new.log)"; }
  echo "deb $uri $release main" >"$new/etc/apt/sources.list"
  # The mirror's unstable is a snapshot whose Release is past its Valid-Until.
  echo 'Acquire::Check-Valid-Until "false";' >"$new/etc/apt/apt.conf.d/99simplecalc-no-valid-until"
  # Packages installed there start no service.
  printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
  chmod 755 "$new/usr/sbin/policy-rc.d"
  session "$new" apt-get update -qq
  # The machine as it was made, for what the README says a fresh one pays.
  cp "$new/var/lib/dpkg/status" "$new$fresh_status"
  echo "$release ${variant:-default}" >"$new$marker"
  mv "$new.log" "$new/var/log/simplecalc-debootstrap.log"
  mv "$new" "$root"
  echo "release chroots: $release made in $((SECONDS - start)) s"
}

# copy_source ROOT: the source into ROOT/src/simplecalc, as a clone holds it;
# build folders left there by earlier runs stay.
copy_source() {
  local dest=$1/src/simplecalc
  mkdir -p "$dest"
  find "$dest" -mindepth 1 -maxdepth 1 ! -name build ! -name 'build-*' -exec rm -rf {} +
  tar -C . --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./*.deb' \
    --exclude='./*.changes' --exclude='./*.buildinfo' -cf - . | tar -C "$dest" -xf -
}

# What the README says a newcomer's machine pays.
prove_bookworm() {
  local root=$1
  copy_source "$root"
  session "$root" /src/simplecalc/scripts/fresh-machine-cost.sh --check "$fresh_status"
}

# The same, then the whole suite in the chroot, as ./test.sh runs on the host;
# the suite runs also when the counts are off, so that both are told.
prove_trixie() {
  local root=$1 counts=0
  copy_source "$root"
  session "$root" /src/simplecalc/scripts/fresh-machine-cost.sh --check "$fresh_status" || counts=$?
  session "$root" bash -c 'cd /src/simplecalc && ./test.sh'
  [ "$counts" -eq 0 ] || fail "Debian 13's package counts differ from the README's (above)"
}

# The source package as unstable builds it, its lint and its autopkgtest.
prove_sid() {
  local root=$1
  rm -rf "$root/src"
  copy_source "$root"
  session "$root" /src/simplecalc/scripts/release-sid-package.sh
}

# One release, in a process of its own:
#   release-chroot.sh --release RELEASE
if [ "${1:-}" = --release ]; then
  root=$PWD/build/releases/$2
  make_root "$2" "$root"
  "prove_$2" "$root"
  exit 0
fi

failed=()
for release in "$@"; do
  case $release in
    bookworm | trixie | sid) ;;
    *) fail "no proof for the release '${release:0:40}': bookworm, trixie or sid" ;;
  esac
done
for release in "$@"; do
  start=$SECONDS
  in_background status "$PWD/scripts/release-chroot.sh" --release "$release"
  if [ "$status" -eq 0 ]; then
    echo "release chroots: $release passed in $((SECONDS - start)) s"
  else
    echo "release chroots: $release FAILED ($status) after $((SECONDS - start)) s" >&2
    failed+=("$release")
  fi
done
[ ${#failed[@]} -eq 0 ] || fail "failed on ${failed[*]}"
