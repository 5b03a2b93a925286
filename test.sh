#!/usr/bin/env bash
# Builds simplecalc and runs every test: the core, the GUI on Qt's offscreen
# platform, a smoke run of the real binary under Xvfb, the benchmark and short
# fuzz runs; the core on its portable 128-bit road; then the core and its
# tests built for the other Debian architectures, run under qemu.
# Every part runs, whatever became of the ones before it; the end names each
# part with its outcome, and the exit status is non-zero when any failed.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}" "${SIMPLECALC_TEST_PACKAGES[@]}"

jobs=$(nproc)
generate_locales "$PWD/build/locales"
generate_locales "$PWD/build/locales-big-endian" big

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# part NAME COMMAND...: runs one part of the run, COMMAND in a subshell that
# stops at its first failure, and notes its outcome and time for the summary.
# COMMAND may leave a line for the summary in the file $part_note.
parts=()
failed_parts=0
part_note=/dev/null
part() {
  local name=$1 status=0 start=$SECONDS note
  shift
  echo "== $name"
  part_note=$logs/part-note
  : >"$part_note"
  set +e
  (set -e; "$@")
  status=$?
  set -e
  # Interrupted (SIGINT, SIGTERM): the run ends here.
  case $status in 130 | 143) echo "test.sh: interrupted in: $name" >&2; exit "$status" ;; esac
  note=$(head -n 1 "$part_note")
  if [ "$status" -eq 0 ]; then
    parts+=("passed  $name ($((SECONDS - start)) s)${note:+: $note}")
  else
    parts+=("FAILED  $name ($((SECONDS - start)) s, exit status $status)${note:+: $note}")
    failed_parts=$((failed_parts + 1))
  fi
}

# The fuzz targets: clang with libFuzzer, ASan and UBSan.
build_fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DSIMPLECALC_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" >/dev/null
  cmake --build build-fuzz -j "$jobs"
}

build_main() {
  cmake -S . -B build -G Ninja -DSIMPLECALC_FUZZ_DIR="$PWD/build-fuzz" >/dev/null
  cmake --build build -j "$jobs"
}

# The trees of the core alone are optimised as the others, but without debug
# information, which costs a third of their compile time.
core_only_flags=(-DSIMPLECALC_CORE_TESTS_ONLY=ON
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")

# The core and its tests with the 128-bit integers in 64-bit words, as on a
# host whose compiler has no unsigned __int128; the x87 checks it here too.
build_portable() {
  cmake -S . -B build-portable -G Ninja "${core_only_flags[@]}" -DSIMPLECALC_PORTABLE_UINT128=ON \
    -DSIMPLECALC_LOCPATH="$PWD/build/locales" >/dev/null
  cmake --build build-portable -j "$jobs"
}

# run_tests TREE: ctest in TREE; the summary gets ctest's count and the names
# of the tests that failed.
run_tests() {
  local status=0
  (cd "$1" && ctest --output-on-failure -j "$jobs") | tee "$logs/ctest" || status=$?
  { grep -m1 'tests passed' "$logs/ctest" | tr -d '\n'
    sed -n '/^The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \([^ ]*\).*/\1/p' "$logs/ctest" |
      paste -sd ' ' - | sed 's/^./ (&/; s/.$/&)/'
  } >"$part_note"
  return "$status"
}

# Every architecture's step at once: each_arch STEP FUNCTION runs FUNCTION
# ARCH for each of them side by side, shows the end of each log, or all of
# it when the step failed there, and fails naming those.
each_arch() {
  local step=$1 function=$2 arch i status pids=() failed=()
  for arch in "${SIMPLECALC_CROSS_ARCHES[@]}"; do
    "$function" "$arch" >"$logs/$step-$arch" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    arch=${SIMPLECALC_CROSS_ARCHES[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "$step on $arch failed:"
      cat "$logs/$step-$arch"
      failed+=("$arch")
    else
      echo "$step on $arch: $(grep -m1 "tests passed" "$logs/$step-$arch" || tail -n 1 "$logs/$step-$arch")"
    fi
  done
  [ ${#failed[@]} -eq 0 ] || {
    echo "test.sh: $step failed on ${failed[*]}" >&2
    echo "failed on ${failed[*]}" >"$part_note"
    return 1
  }
}

# The core and its tests for each other architecture: Debian's cross
# compiler, the tests run under qemu. Their x87 sample is the one the tests
# of the x86-64 build write with the x87 itself; their locales are compiled
# in their byte order.
cross_build() {
  local arch=$1 locales=$PWD/build/locales
  [ "$(dpkg-architecture -a "$arch" -qDEB_HOST_ARCH_ENDIAN 2>/dev/null)" = big ] && locales+=-big-endian
  # A tree configured with another toolchain file (an older checkout's) is
  # configured anew: CMake keeps the toolchain of a tree's first configure.
  if [ -d "build-$arch/CMakeFiles" ] &&
     ! grep -qs 'cmake/cross-linux-gnu\.cmake' "build-$arch"/CMakeFiles/*/CMakeSystem.cmake; then
    rm -rf "build-$arch"
  fi
  cmake -S . -B "build-$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/cross-linux-gnu.cmake \
    "${core_only_flags[@]}" -DSIMPLECALC_TARGET_ARCH="$arch" \
    -DSIMPLECALC_LOCPATH="$locales" -DSIMPLECALC_X87_SAMPLE="$PWD/build/x87-sample.txt" >/dev/null
  cmake --build "build-$arch" -j "$jobs"
}
cross_test() {
  cd "build-$1" && ctest --output-on-failure -j "$jobs"
}

# The parts, one line each, in this order: every tree is built before any
# test runs, so the timing-sensitive tests run without compilers beside them.
part "The fuzz targets' build" build_fuzz
part "The build of the program, its tests and the benchmark" build_main
part "The core's build on its portable 128-bit road" build_portable
part "The core's build for the other architectures" each_arch "The core's build" cross_build
part "The tests" run_tests build
part "The core's tests on its portable 128-bit road" run_tests build-portable
part "The core's tests under qemu" each_arch "The core's tests under qemu" cross_test
# What a fresh Debian 12 and 13 pay, Debian 13's whole suite and unstable's
# source package, each in its chroot.
part "Debian 12, 13 and unstable in their chroots" scripts/release-chroot.sh bookworm trixie sid

echo "== test.sh: summary"
printf '  %s\n' "${parts[@]}"
if [ "$failed_parts" -ne 0 ]; then
  echo "test.sh: $failed_parts of ${#parts[@]} parts failed" >&2
  exit 1
fi
echo "test.sh: all ${#parts[@]} parts passed"
