#!/usr/bin/env bash
# Builds the whole of simplecalc for another Debian architecture on an
# x86-64 Debian machine, runs its tests under qemu user emulation on Qt's
# offscreen platform, and builds that architecture's package
# (DEB_HOST_ARCH=ARCH ./package.sh): simplecalc_<version>_ARCH.deb in this
# folder. Made for arm64, armhf and i386; ARCH is any architecture
# cmake/cross-linux-gnu.cmake knows.
#
# The libraries (Qt, GoogleTest, ...) come from Debian's own packages of that
# architecture, installed beside the machine's through multiarch: this
# script adds ARCH to dpkg's architectures, which is why ./test.sh does not
# call it. It refuses to install if apt would remove any package to do so.
#   scripts/cross-build.sh ARCH       build folder: build-ARCH-full
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
arch=${1:-}
# qemu's name for the architecture, from the table of the toolchain file.
qemu=$(sed -n "s/^ *\"$arch  *[^ ]*  *[^ ]*  *\([^ \"]*\)\".*/\1/p" cmake/cross-linux-gnu.cmake)
if [ -z "$arch" ] || [ -z "$qemu" ]; then
  echo "usage: scripts/cross-build.sh ARCH, ARCH one of:" \
    "$(sed -n 's/^ *"\([a-z0-9]*\) .*/\1/p' cmake/cross-linux-gnu.cmake | tr '\n' ' ')" >&2
  exit 2
fi
jobs=$(nproc)
phase_start=$SECONDS
# phase NAME: the time the step before it took, for the summary at the end.
timings=()
phase() { timings+=("$1: $((SECONDS - phase_start)) s"); phase_start=$SECONDS; }

install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}" "${SIMPLECALC_TEST_PACKAGES[@]}"

# What this run adds to the machine for ARCH, taken away again when it
# cannot install all of it: dpkg's architecture, and the ARCH packages.
foreign_packages() { dpkg-query -W -f '${binary:Package} ${db:Status-Status}\n' 2>/dev/null |
  awk -v arch=":$arch" '$2 == "installed" && substr($1, length($1) - length(arch) + 1) == arch { print $1 }' | sort; }
added_arch=
had_packages=$(foreign_packages)
work=$PWD/build-$arch-full
mkdir -p "$work"
undo_packages() {
  local added
  added=$(comm -13 <(echo "$had_packages") <(foreign_packages))
  if [ -n "$added" ]; then
    echo "cross-build: removing the $arch packages this run installed"
    # shellcheck disable=SC2086  # one package a word
    apt_get purge -y -qq $added >/dev/null || echo "cross-build: could not remove: $added" >&2
  fi
  if [ -n "$added_arch" ]; then
    echo "cross-build: taking $arch out of dpkg's architectures again"
    as_root dpkg --remove-architecture "$arch" && apt_get update -qq ||
      echo "cross-build: dpkg keeps $arch: remove its packages, then: dpkg --remove-architecture $arch" >&2
  fi
}
# packages_fail MESSAGE: says why ARCH cannot be installed, undoes this run's
# changes and ends.
packages_fail() {
  echo "cross-build: $*" >&2
  undo_packages
  exit 1
}

if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  echo "Adding $arch to dpkg's architectures"
  as_root dpkg --add-architecture "$arch" || packages_fail "dpkg cannot add the architecture $arch"
  added_arch=1
  apt_get update -qq || packages_fail "apt-get update failed after adding $arch"
fi
# The package's own tests are not built in a cross build (debian/rules), so
# its build dependencies are those of the nocheck profile; what the tests
# here need comes from SIMPLECALC_MULTIARCH_PACKAGES, and the machine's own
# packages (locales, ...).
profiles=nocheck
missing_packages "${SIMPLECALC_MULTIARCH_PACKAGES[@]/%/:$arch}"
if ! dpkg-checkbuilddeps -a "$arch" -P "$profiles" >/dev/null 2>&1 || [ ${#missing[@]} -gt 0 ]; then
  # Multiarch needs each library at one version for both architectures, so
  # amd64 packages may be upgraded (each is named first); none may be
  # removed. apt plans both steps before either is taken.
  plan=$work/apt-plan
  apt_get -s build-dep -P "$profiles" -a "$arch" ./ >"$plan" 2>&1 ||
    { grep -E '^(E:| )' "$plan" >&2 || cat "$plan" >&2
      packages_fail "apt cannot install the $arch build dependencies (see its lines above)"; }
  if [ ${#missing[@]} -gt 0 ]; then
    apt_get -s install --no-install-recommends "${missing[@]}" >>"$plan" 2>&1 ||
      { grep -E '^(E:| )' "$plan" >&2 || cat "$plan" >&2
        packages_fail "apt cannot install ${missing[*]} (see its lines above)"; }
  fi
  if grep -q '^Remv' "$plan"; then
    grep '^Remv' "$plan" >&2
    packages_fail "installing the $arch packages would remove the packages above; nothing installed"
  fi
  # "Inst libfoo [1.0-1] (1.0-2 Debian:...) [amd64]": an installed package upgraded.
  upgraded=$(sed -n 's/^Inst \([^ :]*\) \[\([^]]*\)\] (\([^ ]*\) .*/\1 \2 -> \3/p' "$plan" | sort -u)
  if [ -n "$upgraded" ]; then
    echo "cross-build: to match the $arch libraries, these packages of this machine are upgraded:"
    while IFS= read -r line; do echo "  $line"; done <<<"$upgraded"
  fi
  echo "Installing the $arch build dependencies and ${missing[*]:-nothing more}"
  apt_get build-dep -y -qq -P "$profiles" -a "$arch" ./ >/dev/null ||
    packages_fail "apt-get build-dep -a $arch failed"
  if [ ${#missing[@]} -gt 0 ]; then
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
      packages_fail "apt-get install ${missing[*]} failed"
  fi
  rm -f "$plan"
fi
phase "packages"

# Some tests start the target's programs from the shell (the smoke run, the
# package test's start of the unpacked program, the start-up benchmark): the
# kernel hands those to qemu through binfmt_misc, as Debian's
# qemu-user-static arranges on a machine that boots with systemd. Where that
# did not happen, the handler is registered for this run and removed after.
# i386 programs the x86-64 kernel runs itself; Debian has no handler for them.
binfmt=/proc/sys/fs/binfmt_misc
undo=()
# shellcheck disable=SC2317,SC2329  # run by the EXIT trap (0.11 names it SC2329, before SC2317)
undo_binfmt() {
  local step
  for step in "${undo[@]}"; do as_root sh -c "$step" || true; done
}
trap undo_binfmt EXIT
handler=/usr/lib/binfmt.d/qemu-$qemu.conf
if [ -f "$handler" ] && [ ! -e "$binfmt/qemu-$qemu" ]; then
  if [ ! -e "$binfmt/register" ]; then
    as_root mount -t binfmt_misc binfmt_misc "$binfmt"
    undo=("umount $binfmt")
  fi
  as_root sh -c "cat $handler >$binfmt/register"
  undo=("echo -1 >$binfmt/qemu-$qemu" "${undo[@]}")
  echo "Registered qemu-$qemu with binfmt_misc for this run"
fi

locales=$PWD/build/locales
if [ "$(dpkg-architecture -a "$arch" -qDEB_HOST_ARCH_ENDIAN)" = big ]; then
  locales+=-big-endian
  generate_locales "$locales" big
else
  generate_locales "$locales"
fi
# The x87 sample the core is checked against, written by the x86-64 build's
# own test for it.
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$jobs" --target x87_differential
ctest --test-dir build -R '^x87_sample_export$' --output-on-failure >/dev/null
phase "x87 sample (x86-64 build)"

# qemu takes the target's C library from the multiarch folders, where the Qt
# and other libraries the program links are.
build=build-$arch-full
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/cross-linux-gnu.cmake \
  -DSIMPLECALC_TARGET_ARCH="$arch" -DSIMPLECALC_TARGET_ROOT=/ -DSIMPLECALC_LOCPATH="$locales" \
  -DSIMPLECALC_X87_SAMPLE="$PWD/build/x87-sample.txt" >/dev/null
cmake --build "$build" -j "$jobs"
phase "$arch build"

# Every test but those that start a program through Qt's QProcess: once the
# host kernel's waitid shows pidfd support, QProcess forks with clone's
# CLONE_PIDFD, which qemu 7.2 (Debian 12) refuses with EINVAL (qemu has it
# from 8.0 on), so those children never start under emulation. The smoke run
# and the package test start the program from the shell, and run. The
# package test builds and checks the package.
# Left out too: blocked_termination, which knows the program it signals by
# /proc/PID/exe, and under emulation that is qemu; autopkgtest_installed,
# which installs the package on this machine, where it is not the machine's
# architecture (and where the machine's own package may be under test at the
# same time).
through_qprocess='^(ProcessEndTest|FatalFailureTest|NoDisplayTest|Signals/SignalEndTest|Cases/CommandLineTest|ColorSchemeTest|GnomeSettingTest|Desktops/GnomeDesktopTest)\.'
not_emulated='^(blocked_termination|autopkgtest_installed)$'
left_out="$through_qprocess|$not_emulated"
echo "Not run under qemu: $(cd "$build" && ctest -N -R "$through_qprocess" | sed -n 's/^Total Tests: //p')" \
  "tests whose children start through QProcess; blocked_termination (its check of /proc/PID/exe" \
  "sees qemu); autopkgtest_installed (it would install the $arch package here)"
status=0
(cd "$build" && DEB_HOST_ARCH=$arch ctest --output-on-failure -j "$jobs" -E "$left_out") || status=$?
phase "$arch tests under qemu"
DEB_HOST_ARCH=$arch ./package.sh
phase "$arch package"

printf '%s\n' "${timings[@]}"
exit "$status"
