#!/usr/bin/env bash
# The integer core against the x87 itself over many seeded cases, on x86-64:
# every boundary operation, then operations, power-of-ten scalings, operand
# texts and result values, compared in value bits and flags. Not part of
# ./test.sh, which runs a fixed sample of 300,000 cases.
#
#   scripts/x87-differential.sh [--portable] [CASES [SEED [JOBS]]]
#
# --portable checks the core built on its portable 128-bit road, in
# build-portable as ./test.sh builds it, instead of the build in build.
#
# CASES (default 10000000) are split over JOBS processes (default: the
# processor count), the first with SEED (default 8087), the next with SEED+1
# and so on. Exits non-zero on any mismatch.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
configure=()
if [ "${1:-}" = --portable ]; then
  build="build-portable"
  configure=(-DSIMPLECALC_CORE_TESTS_ONLY=ON -DSIMPLECALC_PORTABLE_UINT128=ON)
  shift
fi
cases=${1:-10000000}
seed=${2:-8087}
jobs=${3:-$(nproc)}
[ "$(uname -m)" = x86_64 ] || { echo "the x87 oracle needs an x86-64 machine" >&2; exit 2; }
. scripts/setup.sh
install_packages "${SIMPLECALC_BUILD_PACKAGES[@]}" "${SIMPLECALC_TEST_PACKAGES[@]}"
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja "${configure[@]}" >/dev/null
cmake --build "$build" --target x87_differential >/dev/null

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((i = 0; i < jobs; i++)); do
  share=$(( cases / jobs + (i < cases % jobs ? 1 : 0) ))
  boundary=()
  [ "$i" -eq 0 ] || boundary=(--no-boundary)
  "$build/tests/x87/x87_differential" --cases "$share" --seed $((seed + i)) "${boundary[@]}" >"$logs/$i.out" 2>"$logs/$i.err" &
  pids+=($!)
done
failed=0
for ((i = 0; i < jobs; i++)); do
  wait "${pids[$i]}" || failed=1
done
cat "$logs"/*.err
# Sum the per-kind lines of every process: "<kind> <cases> cases <mismatches> mismatches".
# "approximation" checks the 18 digits of the normal values among the format
# cases once more; it is no case of its own.
cat "$logs"/*.out | awk '
  $3 == "cases" && $1 != "all" { n[$1] += $2; m[$1] += $4 }
  END {
    split("boundary operation scale parse format approximation", kinds, " ")
    for (i = 1; i <= 6; i++) {
      k = kinds[i]
      printf "%-13s %11d cases %6d mismatches\n", k, n[k], m[k]
      if (k != "approximation") tn += n[k]
      tm += m[k]
    }
    printf "%-13s %11d cases %6d mismatches\n", "all", tn, tm
  }'
exit $failed
