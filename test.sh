#!/usr/bin/env bash
# Builds simplecalc and runs every test: the core, the GUI on Qt's offscreen
# platform, a smoke run of the real binary under Xvfb, the benchmark and short
# fuzz runs; then the core and its tests built for arm64, run under qemu.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}" "${SIMPLECALC_TEST_PACKAGES[@]}"

jobs=$(nproc)
generate_locales "$PWD/build/locales"

# The fuzz targets: clang with libFuzzer, ASan and UBSan.
cmake -S . -B build-fuzz -G Ninja -DSIMPLECALC_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" >/dev/null
cmake --build build-fuzz -j "$jobs"

cmake -S . -B build -G Ninja -DSIMPLECALC_FUZZ_DIR="$PWD/build-fuzz" >/dev/null
cmake --build build -j "$jobs"

# The core and its tests for arm64: Debian's cross compiler, the tests run
# under qemu. Their x87 sample is the one the tests of the build above write
# with the x87 itself.
cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DSIMPLECALC_CORE_TESTS_ONLY=ON -DSIMPLECALC_LOCPATH="$PWD/build/locales" \
  -DSIMPLECALC_X87_SAMPLE="$PWD/build/x87-sample.txt" >/dev/null
cmake --build build-arm64 -j "$jobs"

(cd build && ctest --output-on-failure -j "$jobs")
echo "The core on arm64, under qemu:"
(cd build-arm64 && ctest --output-on-failure -j "$jobs")
