#!/bin/bash
# bench/roads.sh [NATIVE_BENCH PORTABLE_BENCH]: the core on its portable
# 128-bit road (64-bit words alone) against its native road (the compiler's
# unsigned __int128), in one run. The two calc_bench binaries run in turn,
# round by round, on one core; for each of the core's benchmarks the median
# of all repetitions on each road is taken and their ratio printed with its
# goal. Defaults: build/bench/calc_bench and build-portable/bench/calc_bench,
# which the README's build and ./test.sh make.
#
# The core is the first processor this script may run on (taskset -c 4
# bench/roads.sh runs both on core 4). ROADS_ROUNDS (5) and
# ROADS_REPETITIONS (5) set the rounds and each round's repetitions,
# ROADS_MIN_TIME (0.2) the seconds of each repetition.
set -euo pipefail

readonly kGoal=1.15
# The core's own benchmarks; their peers (strtold, snprintf, the x87) are
# the same code on both roads.
readonly kSubjects='^(ParseOperand|FormatResult|Calculate)/'

if (($# != 0 && $# != 2)); then
  echo "usage: bench/roads.sh [NATIVE_BENCH PORTABLE_BENCH]" >&2
  exit 2
fi
# Binaries named on the command line are found from where it was given.
native=${1:-build/bench/calc_bench}
portable=${2:-build-portable/bench/calc_bench}
(($# == 0)) || [[ $native == /* ]] || native=$PWD/$native
(($# == 0)) || [[ $portable == /* ]] || portable=$PWD/$portable
cd "$(dirname "$0")/.."
for bench in "$native" "$portable"; do
  if [[ ! -x $bench ]]; then
    echo "bench/roads.sh: no benchmark binary at $bench: build it first (README, \"Measuring\")" >&2
    exit 1
  fi
done
rounds=${ROADS_ROUNDS:-5}
repetitions=${ROADS_REPETITIONS:-5}
min_time=${ROADS_MIN_TIME:-0.2}
for count in "$rounds" "$repetitions"; do
  if [[ ! $count =~ ^[1-9][0-9]{0,2}$ ]]; then
    echo "bench/roads.sh: ROADS_ROUNDS and ROADS_REPETITIONS take a count from 1 to 999, not '$count'" >&2
    exit 2
  fi
done
if [[ ! $min_time =~ ^[0-9]{1,3}(\.[0-9]{1,3})?$ ]]; then
  echo "bench/roads.sh: ROADS_MIN_TIME takes seconds such as 0.2, not '$min_time'" >&2
  exit 2
fi

# The first processor of our own affinity list ("0-3,8" gives 0).
affinity=$(taskset -cp $$)
core=${affinity##*: }
core=${core%%[-,]*}
processor=$(grep -m 1 -E '^(model name|cpu model|Processor|cpu)[[:space:]]*:' /proc/cpuinfo | cut -d: -f2- || true)
processor=${processor# }
# x86 also numbers the processor's family and model, which tell its design.
family=$(grep -m 1 -E '^cpu family[[:space:]]*:' /proc/cpuinfo | cut -d: -f2- || true)
model=$(grep -m 1 -E '^model[[:space:]]*:' /proc/cpuinfo | cut -d: -f2- || true)
if [[ -n $family && -n $model ]]; then
  processor="$processor (family${family}, model${model})"
fi

results=$(mktemp -d)
trap 'rm -rf -- "$results"' EXIT

# run ROAD BENCH ROUND: one round of BENCH's repetitions in CSV.
run() {
  taskset -c "$core" "$2" --benchmark_filter="$kSubjects" --benchmark_repetitions="$repetitions" \
    --benchmark_min_time="$min_time" --benchmark_report_aggregates_only=false \
    --benchmark_out="$results/$1.$3.csv" --benchmark_out_format=csv >/dev/null 2>"$results/$1.$3.err" || {
    echo "bench/roads.sh: $2 failed:" >&2
    cat "$results/$1.$3.err" >&2
    exit 1
  }
}

echo "native road:   $native"
echo "portable road: $portable"
echo "core $core; rounds: $rounds, each with $repetitions repetitions of ${min_time} s per road, the roads in turn"
for ((round = 1; round <= rounds; ++round)); do
  # Each road goes first in every other round.
  if ((round % 2)); then
    run native "$native" "$round"
    run portable "$portable" "$round"
  else
    run portable "$portable" "$round"
    run native "$native" "$round"
  fi
  echo "round $round of $rounds done"
done

echo "processor: ${processor:-unknown}"
# CSV rows: "name",iterations,real_time,cpu_time,time_unit,...; the
# repetitions' own rows (no _mean, _median, _stddev or _cv) count.
awk -F, -v goal="$kGoal" '
  FNR == 1 { road = FILENAME; sub(/.*\//, "", road); sub(/\..*/, "", road) }
  $1 ~ /^"/ && $4 ~ /^[0-9.e+]+$/ {
    name = $1; gsub(/"/, "", name)
    if (name ~ /_(mean|median|stddev|cv)$/) next
    if (!(name in seen)) { seen[name] = 1; order[++names] = name }
    key = road SUBSEP name
    times[key, ++count[key]] = $4 + 0
    unit[name] = $5
  }
  function median(key,   n, i, j, t, v) {
    n = count[key]
    for (i = 1; i <= n; ++i) v[i] = times[key, i]
    for (i = 2; i <= n; ++i)
      for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    failed = 0
    for (i = 1; i <= names; ++i) {
      name = order[i]
      if (!count["native", name] || !count["portable", name]) continue
      n = median("native" SUBSEP name); p = median("portable" SUBSEP name)
      ratio = p / n
      printf "%-24s portable %8.2f %s, native %8.2f %s: portable / native = %.3f (goal: at most %.2f)%s\n",
        name, p, unit[name], n, unit[name], ratio, goal, ratio <= goal ? "" : "  MISSED"
      if (ratio > goal) ++failed
    }
    if (names == 0) { print "bench/roads.sh: the benchmarks printed no figures" > "/dev/stderr"; exit 1 }
    printf "%d of %d within the goal\n", names - failed, names
  }' "$results"/native.*.csv "$results"/portable.*.csv
