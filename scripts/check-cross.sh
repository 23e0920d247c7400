#!/usr/bin/env bash
# A Linux program for another processor: cross-built with Debian's cross
# toolchain (the preset of the architecture's name), its unit tests and the
# native build's end-to-end tests run on it under qemu-user
# (scripts/run-under-qemu.sh), and its output without a terminal compared
# byte for byte with the native program's.
#   scripts/check-cross.sh ARCH [NATIVE_BUILD_DIR]    (default: build/release)
# ARCH is Debian's name: arm64 (which is also checked to run its four-lane
# filter as NEON code), armhf (32-bit) or s390x (big-endian).
# The native build is configured with the release preset when it is not yet,
# and only the program and the end-to-end tests are built in it. Installs what
# it needs on a fresh Debian machine, the cross toolchain's own packages and
# nothing of the architecture from the archive; runs as root or not, with no
# terminal. On a failure its last line names the step that failed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/fail.sh
arch=${1:?usage: scripts/check-cross.sh ARCH [NATIVE_BUILD_DIR]}
native=${2:-build/release}
case $arch in
  arm64) triplet=aarch64-linux-gnu order=little ;;
  armhf) triplet=arm-linux-gnueabihf order=little ;;
  s390x) triplet=s390x-linux-gnu order=big ;;
  *) fail "no cross build for $arch (arm64, armhf or s390x)" ;;
esac
cross=build/$arch
jobs=${VELUNDRA_JOBS:-$(nproc)}
step="installing the cross toolchain and qemu-user"
say() {
  step=$*
  echo "check-cross $arch: $*"
}
trap 'status=$?; [ $status -eq 0 ] || echo "check-cross $arch: FAILED in $step (status $status)" >&2' EXIT

scripts/deps.sh g++ cmake ninja-build pkg-config libgtest-dev libbenchmark-dev libvterm-dev \
  locales googletest "g++-$triplet" "binutils-$triplet" qemu-user

say "the $arch build"
cmake --preset "$arch" >/dev/null
cmake --build --preset "$arch" -j "$jobs"
program=$root/$cross/src/velundra
# The byte order the stage is there for, as the program was built.
header=$("$triplet-readelf" -h "$program")
[[ $header == *", $order endian"* ]] || fail "$program is not $order-endian"

if [ "$arch" = arm64 ]; then
  # The four-lane filter as the compiler made it: NEON compares on 32-bit lanes.
  neon=$("$triplet-objdump" -d --no-show-raw-insn "$program" |
    awk '/<_ZN8velundra20level3_hits_baseline[^>]*>:/ { f = 1; next } f && /^$/ { exit } f' |
    grep -c 'cmeq[[:space:]]*v[0-9]*\.4s' || true)
  [ "$neon" -gt 0 ] || fail "no NEON compares in level3_hits_baseline"
  say "the four-lane filter has $neon NEON compares"
fi

# The locales the end-to-end tests run the program in, made in its byte
# order: a C library reads no other, and the machine's own are in the host's.
# A test that makes a locale of its own gives the program its own LOCPATH.
locales=$root/$cross/locales
if [ ! -d "$locales/tr_TR.UTF-8" ]; then
  say "the locales in $order-endian order"
  rm -rf "$locales"
  mkdir -p "$locales"
  for locale in tr_TR C; do
    localedef "--$order-endian" -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" ||
      fail "localedef could not make $locale.UTF-8 (Debian package locales)"
  done
fi
qemu=("$root/scripts/run-under-qemu.sh" --default "LOCPATH=$locales")

say "the unit tests under qemu-user"
ctest --preset "$arch" -j "$jobs"

say "the end-to-end tests, the $arch program under qemu-user"
[ -f "$native/CMakeCache.txt" ] || cmake --preset release -B "$native" >/dev/null
cmake --build "$native" -j "$jobs" --target velundra e2e_test
export VELUNDRA_TEST_PROGRAM=$program
export VELUNDRA_TEST_LAUNCHER="${qemu[*]} -E LD_PRELOAD=$root/$cross/tests/libvelundra_qemu_tcgetsid.so $triplet"
# qemu-user keeps the host's first two real-time signals for itself (the
# program's own are moved two up): a SIGRTMIN sent to the emulator ends it
# without ever reaching the program.
skip='Cases/WayOutTest.ModesAsFound/Sigrtmin'
# The C library of the cross toolchain (libc6-$arch-cross) has no iconv
# modules, so the program converts to no single-byte charset there: the
# Turkish locale in ISO-8859-9 or IBM857 is the native build's test (the unit
# tests of the charsets skip likewise under qemu-user).
skip+=':SingleByteCharsets.*'
echo "check-cross $arch: not run here: SingleByteCharsets.* (the cross toolchain's C library has no iconv modules)"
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
[ "$failed" -eq 0 ] || fail "end-to-end tests failed under qemu-user (logs: $logs)"
passed=$(cat "$logs"/shard*.txt | grep -c '^\[       OK \]' || true)
[ "$passed" -gt 0 ] || fail "no end-to-end test ran (logs: $logs)"
say "$passed end-to-end tests passed on the $arch program"
unset VELUNDRA_TEST_PROGRAM VELUNDRA_TEST_LAUNCHER

# The same bytes as the native program, without a terminal: the puzzles whose
# whole runs the search test pins (the largest run, the typical puzzle, the
# longest operation text), no solution, and puzzles drawn from a fixed seed;
# each from standard input and one from the command line. (The search test's
# fourth run has values the entry refuses: its pinned checksum is checked on
# the architecture by the unit tests above.)
say "the $arch program's output against the native program's"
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
    cmp -s "$work/native.$part" "$work/cross.$part" ||
      fail "$1: the $arch program's $part differs from the native program's ($work)"
  done
  printf 'check-cross %s: same %8d bytes, %s: %s\n' "$arch" "$(wc -c <"$work/native.out")" \
    "$(sha256sum <"$work/native.out" | cut -c1-16)" "$1"
}
for p in "${puzzles[@]}"; do
  echo "$p" >"$work/in"
  run native "$native/src/velundra"
  run cross "${qemu[@]}" "$triplet" "$program"
  compare "$p"
done
: >"$work/in"
read -ra numbers <<<"${puzzles[1]}"
run native "$native/src/velundra" "${numbers[@]}"
run cross "${qemu[@]}" "$triplet" "$program" "${numbers[@]}"
compare "the command line ${puzzles[1]}"

say "ok"
