#!/usr/bin/env bash
# Builds the whole of simplecalc for arm64 (64-bit ARM Linux) on an x86-64
# Debian machine, runs its tests under qemu user emulation on Qt's offscreen
# platform, and builds the arm64 package (DEB_HOST_ARCH=arm64 ./package.sh):
# simplecalc_<version>_arm64.deb in this folder.
#
# The arm64 libraries (Qt, GoogleTest, ...) come from Debian's own arm64
# packages, installed beside the machine's through multiarch: this script
# adds arm64 to dpkg's architectures, which is why ./test.sh does not call it.
# It refuses to install if apt would remove any package to do so.
#   scripts/cross-arm64.sh            build folder: build-arm64-full
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
jobs=$(nproc)
phase_start=$SECONDS
# phase NAME: the time the step before it took, for the summary at the end.
timings=()
phase() { timings+=("$1: $((SECONDS - phase_start)) s"); phase_start=$SECONDS; }

install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}" "${SIMPLECALC_TEST_PACKAGES[@]}"

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding arm64 to dpkg's architectures"
  as_root dpkg --add-architecture arm64
  apt_get update -qq
fi
missing_packages "${SIMPLECALC_ARM64_PACKAGES[@]}"
if ! dpkg-checkbuilddeps -a arm64 >/dev/null 2>&1 || [ ${#missing[@]} -gt 0 ]; then
  # Multiarch needs each library at one version for both architectures, so
  # amd64 packages may be upgraded; none may be removed.
  plan=$(apt_get -s build-dep -a arm64 ./
         [ ${#missing[@]} -eq 0 ] || apt_get -s install --no-install-recommends "${missing[@]}")
  if grep -q '^Remv' <<<"$plan"; then
    echo "cross-arm64: installing the arm64 packages would remove:" >&2
    grep '^Remv' <<<"$plan" >&2
    exit 1
  fi
  upgraded=$(grep -cE '^Inst [^ :]+ \[' <<<"$plan" || true)
  echo "Installing the arm64 build dependencies and ${missing[*]:-nothing more};" \
    "$upgraded amd64 packages upgraded to the same version"
  apt_get build-dep -y -qq -a arm64 ./ >/dev/null
  [ ${#missing[@]} -eq 0 ] || apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
phase "packages"

# Some tests start arm64 programs from the shell (the smoke run, the package
# test's start of the unpacked program, the start-up benchmark): the kernel
# hands those to qemu through binfmt_misc, as Debian's qemu-user-static
# arranges on a machine that boots with systemd. Where that did not happen,
# the handler is registered for this run and removed after.
binfmt=/proc/sys/fs/binfmt_misc
undo=()
undo_binfmt() {
  local step
  for step in "${undo[@]}"; do as_root sh -c "$step" || true; done
}
trap undo_binfmt EXIT
if [ ! -e "$binfmt/qemu-aarch64" ]; then
  if [ ! -e "$binfmt/register" ]; then
    as_root mount -t binfmt_misc binfmt_misc "$binfmt"
    undo=("umount $binfmt")
  fi
  as_root sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf >$binfmt/register"
  undo=("echo -1 >$binfmt/qemu-aarch64" "${undo[@]}")
  echo "Registered qemu-aarch64 with binfmt_misc for this run"
fi

generate_locales "$PWD/build/locales"
# The x87 sample the arm64 core is checked against, written by the x86-64
# build's own test for it.
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$jobs" --target x87_differential
ctest --test-dir build -R '^x87_sample_export$' --output-on-failure >/dev/null
phase "x87 sample (x86-64 build)"

# qemu takes the arm64 C library from the multiarch folders, where the Qt and
# other libraries the program links are.
build=build-arm64-full
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DSIMPLECALC_ARM64_ROOT=/ -DSIMPLECALC_LOCPATH="$PWD/build/locales" \
  -DSIMPLECALC_X87_SAMPLE="$PWD/build/x87-sample.txt" >/dev/null
cmake --build "$build" -j "$jobs"
phase "arm64 build"

# Every test but those that start a program through Qt's QProcess: once the
# host kernel's waitid shows pidfd support, QProcess forks with clone's
# CLONE_PIDFD, which qemu 7.2 (Debian 12) refuses with EINVAL (qemu has it
# from 8.0 on), so those children never start under emulation. The smoke run
# and the package test start the program from the shell, and run. The
# package test builds and checks the arm64 package.
through_qprocess='^(ProcessEndTest|FatalFailureTest|NoDisplayTest|Signals/SignalEndTest|Cases/CommandLineTest|ColorSchemeTest)\.'
left_out=$(cd "$build" && ctest -N -R "$through_qprocess" | sed -n 's/^Total Tests: //p')
echo "Not run under qemu (children through QProcess): $left_out tests"
status=0
(cd "$build" && DEB_HOST_ARCH=arm64 ctest --output-on-failure -j "$jobs" -E "$through_qprocess") || status=$?
phase "arm64 tests under qemu"
DEB_HOST_ARCH=arm64 ./package.sh
phase "arm64 package"

printf '%s\n' "${timings[@]}"
exit "$status"
