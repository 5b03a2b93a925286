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

if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  echo "Adding $arch to dpkg's architectures"
  as_root dpkg --add-architecture "$arch"
  apt_get update -qq
fi
missing_packages "${SIMPLECALC_MULTIARCH_PACKAGES[@]/%/:$arch}"
if ! dpkg-checkbuilddeps -a "$arch" >/dev/null 2>&1 || [ ${#missing[@]} -gt 0 ]; then
  # Multiarch needs each library at one version for both architectures, so
  # amd64 packages may be upgraded; none may be removed.
  plan=$(apt_get -s build-dep -a "$arch" ./
         [ ${#missing[@]} -eq 0 ] || apt_get -s install --no-install-recommends "${missing[@]}")
  if grep -q '^Remv' <<<"$plan"; then
    echo "cross-build: installing the $arch packages would remove:" >&2
    grep '^Remv' <<<"$plan" >&2
    exit 1
  fi
  upgraded=$(grep -cE '^Inst [^ :]+ \[' <<<"$plan" || true)
  echo "Installing the $arch build dependencies and ${missing[*]:-nothing more};" \
    "$upgraded amd64 packages upgraded to the same version"
  apt_get build-dep -y -qq -a "$arch" ./ >/dev/null
  [ ${#missing[@]} -eq 0 ] || apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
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
# shellcheck disable=SC2317  # run by the EXIT trap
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
# Left out too: autopkgtest_installed, which installs the package on this
# machine, where it is not the machine's architecture (and where the
# machine's own package may be under test at the same time).
through_qprocess='^(ProcessEndTest|FatalFailureTest|NoDisplayTest|Signals/SignalEndTest|Cases/CommandLineTest|ColorSchemeTest|GnomeSettingTest|Desktops/GnomeDesktopTest)\.'
left_out="$through_qprocess|^autopkgtest_installed\$"
echo "Not run under qemu (children through QProcess): $(cd "$build" && ctest -N -R "$through_qprocess" |
  sed -n 's/^Total Tests: //p') tests; and autopkgtest_installed"
status=0
(cd "$build" && DEB_HOST_ARCH=$arch ctest --output-on-failure -j "$jobs" -E "$left_out") || status=$?
phase "$arch tests under qemu"
DEB_HOST_ARCH=$arch ./package.sh
phase "$arch package"

printf '%s\n' "${timings[@]}"
exit "$status"
