#!/usr/bin/env bash
# Builds simplecalc and runs every test: the core, the GUI on Qt's offscreen
# platform, a smoke run of the real binary under Xvfb, the benchmark and short
# fuzz runs. Exits non-zero on any failure.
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
cd build
ctest --output-on-failure -j "$jobs"
