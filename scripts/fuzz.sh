#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang++, libFuzzer, ASan, UBSan) and
# runs each of them, as many at once as there are processors, for the given
# number of seconds ($VELUNDRA_FUZZ_SECONDS, else 60), on a scratch copy of
# its corpus, so that the tree stays as it is. Fails when any target finds a
# crash, a failed property, a leak or a hang; the inputs that did it are kept
# in build/fuzz/findings/<target>/.
#
#   scripts/fuzz.sh [seconds]
set -euo pipefail

seconds="${1:-${VELUNDRA_FUZZ_SECONDS:-60}}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [seconds per target, default 60]" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# The preset names clang++; where only a versioned clang++ is installed, use it.
compiler=()
if ! command -v clang++ >/dev/null; then
  versioned="$(compgen -c clang++- | grep -E '^clang\+\+-[0-9]+$' | sort -t- -k2 -n | tail -n 1 || true)"
  if [[ -z "$versioned" ]]; then
    echo "fuzz: needs clang++ and its libFuzzer runtime (Debian: clang and libclang-rt-dev)" >&2
    exit 2
  fi
  compiler=(-DCMAKE_CXX_COMPILER="$versioned")
fi

cmake --preset fuzz "${compiler[@]}" >/dev/null
cmake --build --preset fuzz -j "${VELUNDRA_JOBS:-$(nproc)}"

targets=(number_reader_fuzz key_decoder_fuzz line_editor_fuzz whole_run_fuzz command_line_fuzz
  screen_reflow_fuzz)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$root/build/fuzz/findings"
rm -rf "$findings"  # what an earlier run found is no finding of this one

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One target on each of $VELUNDRA_JOBS processors at a time (a target is one
# process); its exit status goes to $work/<target>/status.
fuzz_target() {
  local t=$1 rc=0
  # libFuzzer's own limits: a hang and a slow unit are findings.
  (cd "$work/$t" && "$root/build/fuzz/fuzz/$t" -max_total_time="$seconds" \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$t/artifacts/" \
      "$work/$t/corpus") >"$work/$t/log" 2>&1 || rc=$?
  echo "$rc" >"$work/$t/status"
}
at_once=${VELUNDRA_JOBS:-$(nproc)}
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  cp -R "$root/fuzz/corpus/$t/." "$work/$t/corpus/"
  while [[ $(jobs -rp | wc -l) -ge $at_once ]]; do wait -n; done
  fuzz_target "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  artifacts="$work/$t/artifacts"
  rc=$(cat "$work/$t/status")
  echo "== $t: ${seconds}s"
  if [[ $rc -ne 0 ]] || [[ -n "$(ls -A "$artifacts")" ]]; then
    failed+=("$t")
    echo "!! $t found something (exit status $rc):"
    grep -E 'property failed|ERROR|SUMMARY|Test unit written|deadly signal|timeout' \
      "$work/$t/log" | head -n 20 || true
    mkdir -p "$findings/$t"
    cp -R "$artifacts/." "$findings/$t/"
    cp "$work/$t/log" "$findings/$t/log"
    echo "   inputs and log kept in $findings/$t/"
  else
    grep -E '^stat::number_of_executed_units|^Done ' "$work/$t/log" | tail -n 1 || true
  fi
done

if [[ ${#failed[@]} -ne 0 ]]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: no findings"
