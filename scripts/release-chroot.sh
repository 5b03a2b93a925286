#!/usr/bin/env bash
# The Debian releases ./test.sh proves beside the machine's own, each in a
# chroot of its own under build/releases/:
#   trixie  (Debian 13) the whole suite, ./test.sh, as on the host;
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
  status=0
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root TERM=dumb "$@" || status=$?
  exit "$status"
fi

if [ -e "$marker" ]; then
  echo "release chroots: this is the $(head -c 40 "$marker") chroot; the other releases are the host's to prove"
  exit 0
fi
[ $# -gt 0 ] || fail "name the releases to prove: trixie, sid"
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "debootstrap, chroot and mount need root: run as root, or install sudo"
  exec sudo "$0" "$@"
fi
. scripts/setup.sh
install_packages debootstrap util-linux

# session ROOT COMMAND...: COMMAND in the chroot ROOT, with its mounts, in
# namespaces of its own; then the check that no mount is left.
session() {
  local root=$1 status=0 left
  shift
  unshare --mount --propagation private --pid --fork --kill-child --ipc --uts -- \
    "$PWD/scripts/release-chroot.sh" --session "$root" "$@" || status=$?
  left=$(mounts_under "$root")
  [ -z "$left" ] || fail "mounts left behind under $root: $left"
  return "$status"
}

# The Debian archive this machine's apt reads: the first source of binary
# packages with the main component for the machine's release (in the
# one-line or the deb822 format). Its address is checked before use.
mirror() {
  local codename uri
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-sid}")
  uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' |
    awk -v suite="$codename" '$1 == "deb" && $3 == suite && / main( |$)/ { print $2; exit }')
  if [ -z "$uri" ]; then
    uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v suite="$codename" '
      function flush() { if (deb && main && has && uri != "") { print uri; found = 1; exit } deb = main = has = 0; uri = "" }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) has = 1 }
      tolower($1) == "components:" { for (i = 2; i <= NF; i++) if ($i == "main") main = 1 }
      END { if (!found) flush() }')
  fi
  [ -n "$uri" ] || fail "no Debian mirror for $codename with main in /etc/apt/sources.list(.d)"
  [[ $uri =~ ^(https?|file):///?[A-Za-z0-9._~:/@%+-]+$ ]] || fail "the mirror's address is not a plain URL: ${uri:0:200}"
  echo "$uri"
}

# make_root RELEASE ROOT: the chroot, debootstrapped once. It is made in
# ROOT.new and renamed ROOT once finished, so an interrupted making leaves no
# ROOT and is made anew.
make_root() {
  local release=$1 root=$2 new=$2.new uri start=$SECONDS
  [ -e "$root$marker" ] && return 0
  for dir in "$root" "$new"; do
    [ -z "$(mounts_under "$dir")" ] || fail "something is mounted under $dir: $(mounts_under "$dir")"
    rm -rf "$dir"
  done
  uri=$(mirror)
  echo "release chroots: making $release from $uri in $root"
  mkdir -p "$(dirname "$root")"
  # debootstrap's own mounts, too, end with it, were it interrupted.
  unshare --mount --propagation private -- debootstrap --variant=buildd "$release" "$new" "$uri" \
    >"$new.log" 2>&1 ||
    { tail -n 20 "$new.log" >&2; fail "debootstrap $release failed (log: $new.log)"; }
  echo "deb $uri $release main" >"$new/etc/apt/sources.list"
  # The mirror's unstable is a snapshot whose Release is past its Valid-Until.
  echo 'Acquire::Check-Valid-Until "false";' >"$new/etc/apt/apt.conf.d/99simplecalc-no-valid-until"
  # Packages installed there start no service.
  printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
  chmod 755 "$new/usr/sbin/policy-rc.d"
  session "$new" apt-get update -qq
  echo "$release" >"$new$marker"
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

# The whole suite in the chroot, as ./test.sh runs on the host.
prove_trixie() {
  local root=$1
  copy_source "$root"
  session "$root" bash -c 'cd /src/simplecalc && ./test.sh'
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
    trixie | sid) ;;
    *) fail "no proof for the release '${release:0:40}': trixie or sid" ;;
  esac
done
for release in "$@"; do
  start=$SECONDS
  status=0
  "$PWD/scripts/release-chroot.sh" --release "$release" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "release chroots: $release passed in $((SECONDS - start)) s"
  else
    echo "release chroots: $release FAILED ($status) after $((SECONDS - start)) s" >&2
    failed+=("$release")
  fi
done
[ ${#failed[@]} -eq 0 ] || fail "failed on ${failed[*]}"
