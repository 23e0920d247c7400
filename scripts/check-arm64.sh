#!/usr/bin/env bash
# The arm64 program: cross-built with Debian's g++-aarch64-linux-gnu (the arm64
# preset), checked to run its four-lane filter as NEON code, its unit tests
# and the native build's end-to-end tests run on it under qemu-user
# (qemu-aarch64 -L, no binfmt registration), and its output without a
# terminal compared byte for byte with the native program's.
#   scripts/check-arm64.sh [NATIVE_BUILD_DIR]    (default: build/release)
# The native build is configured with the release preset when it is not yet,
# and only the program and the end-to-end tests are built in it. Installs what
# it needs on a fresh Debian machine; runs as root or not, with no terminal.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
native=${1:-build/release}
cross=build/arm64
jobs=$(nproc)
triplet=aarch64-linux-gnu
sysroot=/usr/$triplet

fail() {
  echo "check-arm64: $*" >&2
  exit 1
}

scripts/deps.sh g++ cmake ninja-build pkg-config libgtest-dev libbenchmark-dev libvterm-dev \
  locales googletest g++-$triplet binutils-$triplet qemu-user

echo "check-arm64: the arm64 build"
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"
program=$root/$cross/src/velundra

# The four-lane filter as the compiler made it: NEON compares on 32-bit lanes.
neon=$($triplet-objdump -d --no-show-raw-insn "$program" |
  awk '/<_ZN8velundra20level3_hits_baseline[^>]*>:/ { f = 1; next } f && /^$/ { exit } f' |
  grep -c 'cmeq[[:space:]]*v[0-9]*\.4s' || true)
[ "$neon" -gt 0 ] || fail "no NEON compares in level3_hits_baseline"
echo "check-arm64: the four-lane filter has $neon NEON compares"

# The target tree of the cross compiler has the C library without iconv's
# conversion modules; they come from Debian's libc6:arm64, fetched with a
# private apt state of its own (the machine's dpkg and apt are left as they
# are: no foreign architecture added).
gconv=$root/$cross/libc6-arm64/usr/lib/$triplet/gconv
if [ ! -f "$gconv/gconv-modules" ]; then
  state=$root/$cross/apt
  rm -rf "$state" "$root/$cross/libc6-arm64"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
  apt_arm64=(apt-get -q -o APT::Architecture=arm64 -o APT::Architectures=arm64
    -o Dir::State::Lists="$state/lists" -o Dir::State::status=/dev/null
    -o Dir::Cache="$state/cache" -o APT::Sandbox::User=root)
  "${apt_arm64[@]}" update >/dev/null
  (cd "$state" && "${apt_arm64[@]}" download libc6:arm64 >/dev/null)
  dpkg-deb -x "$state"/libc6_*_arm64.deb "$root/$cross/libc6-arm64"
  [ -f "$gconv/gconv-modules" ] || fail "no gconv modules in libc6:arm64"
fi

echo "check-arm64: the unit tests under qemu-aarch64"
QEMU_SET_ENV=GCONV_PATH=$gconv ctest --preset arm64 -j "$jobs"

echo "check-arm64: the end-to-end tests, the arm64 program under qemu-aarch64"
[ -f "$native/CMakeCache.txt" ] || cmake --preset release -B "$native" >/dev/null
cmake --build "$native" -j "$jobs" --target velundra e2e_test
export VELUNDRA_TEST_PROGRAM=$program
export VELUNDRA_TEST_LAUNCHER="$(command -v qemu-aarch64) -L $sysroot \
-E LD_LIBRARY_PATH=$sysroot/lib -E LD_PRELOAD=$root/$cross/tests/libvelundra_qemu_tcgetsid.so -E GCONV_PATH=$gconv"
# qemu-user keeps the host's first two real-time signals for itself (the
# program's own are moved two up): a SIGRTMIN sent to the emulator ends it
# without ever reaching the program.
skip='Cases/WayOutTest.ModesAsFound/Sigrtmin'
# In shards side by side: the tests mostly wait for the screen.
shards=$((2 * jobs))
logs=$root/$cross/e2e
rm -rf "$logs"
mkdir -p "$logs"
pids=()
for ((i = 0; i < shards; i++)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
    "$native/tests/e2e/e2e_test" --gtest_filter="-$skip" >"$logs/shard$i.txt" 2>&1 &
  pids+=($!)
done
failed=0
for ((i = 0; i < shards; i++)); do
  if ! wait "${pids[$i]}"; then
    failed=1
    grep -v '^\[       OK \]\|^\[ RUN      \]' "$logs/shard$i.txt" >&2 || true
  fi
done
[ "$failed" -eq 0 ] || fail "end-to-end tests failed under qemu-aarch64 (logs: $logs)"
passed=$(cat "$logs"/shard*.txt | grep -c '^\[       OK \]' || true)
echo "check-arm64: $passed end-to-end tests passed on the arm64 program"
unset VELUNDRA_TEST_PROGRAM VELUNDRA_TEST_LAUNCHER

# The same bytes as the native program, without a terminal: the puzzles whose
# whole runs the search test pins (the largest run, the typical puzzle, the
# longest operation text), no solution, and puzzles drawn from a fixed seed;
# each from standard input and one from the command line. (The search test's
# fourth run has values the entry refuses: its pinned checksum is checked on
# arm64 by the unit tests above.)
echo "check-arm64: the arm64 program's output against the native program's"
puzzles=("100 1 1 1 1 1 100" "523 3 7 2 9 4 75" "992 9 2 5 1 1 100" "997 1 1 1 1 1 25")
RANDOM=19
for ((k = 0; k < 16; k++)); do
  sixths=(25 40 50 60 75 90 100)
  puzzles+=("$((100 + RANDOM % 900)) $((1 + RANDOM % 9)) $((1 + RANDOM % 9)) $((1 + RANDOM % 9))\
 $((1 + RANDOM % 9)) $((1 + RANDOM % 9)) ${sixths[RANDOM % 7]}")
done
work=$root/$cross/same-bytes
rm -rf "$work"
mkdir -p "$work"
run() { # NAME PROGRAM [ARGUMENT]...: the run's output, errors and status under NAME
  local name=$1 status=0
  shift
  "$@" <"$work/in" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  echo "$status" >"$work/$name.status"
}
compare() { # WHAT
  for part in out err status; do
    cmp -s "$work/native.$part" "$work/arm64.$part" ||
      fail "$1: the arm64 program's $part differs from the native program's ($work)"
  done
  printf 'check-arm64: same %8d bytes, %s: %s\n' "$(wc -c <"$work/native.out")" \
    "$(sha256sum <"$work/native.out" | cut -c1-16)" "$1"
}
qemu=(qemu-aarch64 -L "$sysroot" -E LD_LIBRARY_PATH="$sysroot/lib")
for p in "${puzzles[@]}"; do
  echo "$p" >"$work/in"
  run native "$native/src/velundra"
  run arm64 "${qemu[@]}" "$program"
  compare "$p"
done
: >"$work/in"
read -ra numbers <<<"${puzzles[1]}"
run native "$native/src/velundra" "${numbers[@]}"
run arm64 "${qemu[@]}" "$program" "${numbers[@]}"
compare "the command line ${puzzles[1]}"

echo "check-arm64: ok"
