#!/usr/bin/env bash
# bench/roads.sh on two stand-in benchmark binaries that write fixed
# figures: each benchmark's ratio is the portable road's median over the
# native road's, the aggregate rows (_mean, ...) ignored, a ratio above the
# goal marked; a missing binary is named. Runs in a moment: no real
# benchmark is run.
#   roads_ratios.sh SOURCE_DIR
set -uo pipefail
src=$1
fail() { echo "roads_ratios: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stand_in NAME ROW...: a binary that writes the header Google Benchmark
# writes and the ROWs as its CSV output, each round alike.
stand_in() {
  local name=$1
  shift
  printf '%s\n' 'name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,label' \
    "$@" >"$work/$name.csv"
  cat >"$work/$name" <<SCRIPT
#!/bin/sh
for arg in "\$@"; do
  case \$arg in --benchmark_out=*) cp "$work/$name.csv" "\${arg#--benchmark_out=}" ;; esac
done
SCRIPT
  chmod +x "$work/$name"
}
stand_in native '"Calculate/divide",9,1,100,ns,,,' '"Calculate/divide",9,1,102,ns,,,' \
  '"Calculate/divide",9,1,98,ns,,,' '"Calculate/divide_mean",3,1,1,ns,,,' \
  '"ParseOperand/exponents",9,1,50,ns,,,' '"ParseOperand/exponents",9,1,50,ns,,,'
stand_in portable '"Calculate/divide",9,1,110,ns,,,' '"Calculate/divide",9,1,300,ns,,,' \
  '"Calculate/divide",9,1,109,ns,,,' '"Calculate/divide_mean",3,1,500,ns,,,' \
  '"ParseOperand/exponents",9,1,60,ns,,,' '"ParseOperand/exponents",9,1,60,ns,,,'

output=$(ROADS_ROUNDS=2 ROADS_REPETITIONS=3 timeout 60 "$src/bench/roads.sh" "$work/native" "$work/portable" 2>&1) ||
  fail "bench/roads.sh failed on the stand-ins: $output"
# Medians 110 (of 109, 109, 110, 110, 300, 300) over 100; 60 over 50.
grep -qx 'Calculate/divide .*portable   110.00 ns, native   100.00 ns: portable / native = 1.100 (goal: at most 1.15)' \
  <<<"$output" || fail "no ratio 1.100 within the goal for Calculate/divide in: $output"
grep -qx 'ParseOperand/exponents .*: portable / native = 1.200 (goal: at most 1.15)  MISSED' <<<"$output" ||
  fail "no missed ratio 1.200 for ParseOperand/exponents in: $output"
grep -q '^processor: ' <<<"$output" || fail "no processor in: $output"
grep -qx '1 of 2 within the goal' <<<"$output" || fail "no count of the ratios within the goal in: $output"

output=$(timeout 60 "$src/bench/roads.sh" "$work/native" "$work/absent" 2>&1) &&
  fail "bench/roads.sh went on without the portable binary: $output"
grep -q "no benchmark binary at $work/absent" <<<"$output" || fail "the missing binary is not named in: $output"
echo "roads_ratios: the medians' ratios, the goal and a missing binary as expected"
