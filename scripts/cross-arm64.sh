#!/usr/bin/env bash
# Builds the whole of simplecalc for arm64 (64-bit ARM Linux) on an x86-64
# Debian machine, runs its tests under qemu user emulation on Qt's offscreen
# platform, and builds the arm64 package.
#
# The arm64 libraries (Qt, GoogleTest, ...) come from Debian's own arm64
# packages, installed beside the machine's through multiarch: this script
# adds arm64 to dpkg's architectures, which is why ./test.sh does not call it.
# It refuses to install if apt would remove any package to do so.
#   scripts/cross-arm64.sh            build folder: build-arm64-full
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh

install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}" "${SIMPLECALC_TEST_PACKAGES[@]}"

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding arm64 to dpkg's architectures"
  as_root dpkg --add-architecture arm64
  apt_get update -qq
fi
missing=()
for pkg in "${SIMPLECALC_ARM64_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  # Multiarch needs each library at one version for both architectures, so
  # amd64 packages may be upgraded; none may be removed.
  plan=$(apt_get install -s --no-install-recommends "${missing[@]}")
  if grep -q '^Remv' <<<"$plan"; then
    echo "cross-arm64: installing ${missing[*]} would remove:" >&2
    grep '^Remv' <<<"$plan" >&2
    exit 1
  fi
  upgraded=$(grep '^Inst' <<<"$plan" | grep -v ':arm64 ' | grep -c '\[' || true)
  echo "Installing (arm64): ${missing[*]}; amd64 packages upgraded to match: $upgraded"
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Some tests start arm64 programs as children (the process tests, the smoke
# run): the kernel hands those to qemu through binfmt_misc, as Debian's
# qemu-user-static arranges on a machine that boots with systemd. Where that
# did not happen, the handler is registered for this run and removed after.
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
build=build-arm64-full
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DSIMPLECALC_ARM64_ROOT=/ -DSIMPLECALC_LOCPATH="$PWD/build/locales" >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
