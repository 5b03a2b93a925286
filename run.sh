#!/usr/bin/env bash
# Builds simplecalc and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/app/simplecalc ]; then
  echo "simplecalc: the core is built; the calculator window is not there yet."
  exit 0
fi
exec build/app/simplecalc
