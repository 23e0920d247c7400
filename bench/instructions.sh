#!/usr/bin/env bash
# Counts the instructions of whole runs of the program with valgrind's
# callgrind: counts are the same from run to run, unlike times on a shared
# machine. Runs without a terminal (setsid), so no report waits for a key.
#
#   bench/instructions.sh [path/to/velundra]     (default: the release build)
#   bench/instructions.sh --baseline [path]      (default: build/baseline)
#
# The limits are for a processor with AVX2, where the program picks the
# eight-lane block filter (valgrind runs no AVX-512, so the sixteen-lane form
# is never taken under it), and for the release build, linked as the system
# links (on Linux the dynamic loader's relocations and symbol lookups for the
# shared C and C++ libraries, about 1.7 M instructions, come first). --baseline measures a program configured with
# -DVELUNDRA_BASELINE_FILTER=ON, the four-lane filter of every processor:
#   cmake -S . -B build/baseline -G Ninja -DCMAKE_BUILD_TYPE=Release \
#     -DVELUNDRA_BASELINE_FILTER=ON -DVELUNDRA_TESTS=OFF
#   cmake --build build/baseline
set -euo pipefail
cd "$(dirname "$0")/.."
baseline=no
if [ "${1:-}" = --baseline ]; then
  baseline=yes
  shift
fi
default=build/release/src/velundra
[ $baseline = yes ] && default=build/baseline/src/velundra
bin=${1:-$default}
[ -x "$bin" ] || { echo "no program at $bin: build it first (see the head of $0)" >&2; exit 2; }

# name | input: target, five digits, sixth | most instructions allowed: the
# count measured, the dynamic loader's included, and about 1 % more
if [ $baseline = yes ]; then
  cases=(
    "no solution|997 1 1 1 1 1 25|1800000"
    "typical puzzle, 188 reports|523 3 7 2 9 4 75|3300000"
    "110,010 reports|100 1 1 1 1 1 100|26300000"
  )
else
  cases=(
    "no solution|997 1 1 1 1 1 25|1800000"
    "typical puzzle, 188 reports|523 3 7 2 9 4 75|2230000"
    "110,010 reports|100 1 1 1 1 1 100|25250000"
  )
fi

instructions() {  # input
  printf '%s\n' "$1" | setsid -w valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$bin" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

allocations() {  # input
  printf '%s\n' "$1" | setsid -w valgrind --tool=memcheck "$bin" 2>&1 >/dev/null |
    sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d ,
}

met=0
printf '| case | input | instructions | target | met |\n| --- | --- | ---: | ---: | --- |\n'
for c in "${cases[@]}"; do
  IFS='|' read -r name input limit <<<"$c"
  n=$(instructions "$input")
  ok=yes
  [ "$n" -le "$limit" ] || { ok=NO; met=1; }
  printf '| %s | %s | %s | ≤ %s | %s |\n' "$name" "$input" "$n" "$limit" "$ok"
done
few=$(allocations "997 1 1 1 1 1 25")
many=$(allocations "100 1 1 1 1 1 100")
ok=yes
[ "$few" -eq "$many" ] || { ok=NO; met=1; }
printf '| heap allocations | no solution against 110,010 reports | %s and %s | the same | %s |\n' \
  "$few" "$many" "$ok"
exit $met
