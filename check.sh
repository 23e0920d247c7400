#!/usr/bin/env bash
# Builds Velundra and runs every test, one line per stage with its time and
# a last line "check.sh: N stages passed" or "check.sh: FAILED in <stage>,
# <stage>..." (status 1). A stage's output goes to build/check/<stage>.log and
# is shown when the stage fails; the stages after it still run, but for one
# that needs what a failed stage makes (the tests of a build that failed),
# which is skipped and says so. Installs what the tests need on a fresh
# machine (apt-get, with sudo when not root).
#
#   ./check.sh                  every stage: what CI runs
#   ./check.sh --quick          the release build and its tests, no wine
#   ./check.sh --fuzz-seconds N seconds per fuzz target (default
#                               $VELUNDRA_FUZZ_SECONDS, else 10)
#   ./check.sh --debian13       then the same check again inside a fresh
#                               Debian 13 root (scripts/check-debian13.sh,
#                               as root; a few minutes more than the check
#                               itself): before a release
#
# The Debian package is built with its tests (dh_auto_test: the unit tests,
# the end-to-end tests and memcheck on the program dpkg-buildpackage builds,
# compiled and linked as the package is); DEB_BUILD_OPTIONS=nocheck ./check.sh
# leaves them out. The whole check takes about twenty minutes on two cores (taskset -c 0,1
# ./check.sh; CONTRIBUTING.md has the figures).
#
# The stages: the packages; the release build and its tests (unit tests, the
# real program under a pseudo-terminal, memcheck, the manual page, the
# translations); the same under AddressSanitizer and UBSan; clang-format and
# clang-tidy; the Debian package built with dpkg-buildpackage and checked by
# lintian; fuzzing; the Windows program built with MinGW-w64, its tests under
# wine and its zip; the arm64, armhf (32-bit) and big-endian s390x programs
# under qemu-user, and the arm64 Debian package, cross-built (which adds arm64
# to dpkg's architectures); the build with clang and libc++ (the C++ library
# of macOS and the BSDs) and its tests; the web page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
exec </dev/null  # nothing here reads standard input; CI may have none

quick=""
debian13=""
fuzz_seconds=${VELUNDRA_FUZZ_SECONDS:-10}
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=yes ;;
    --debian13) debian13=yes ;;
    --fuzz-seconds) fuzz_seconds=${2:?--fuzz-seconds needs a number}; shift ;;
    *) echo "usage: ./check.sh [--quick] [--fuzz-seconds N] [--debian13]" >&2; exit 2 ;;
  esac
  shift
done

export VELUNDRA_JOBS=${VELUNDRA_JOBS:-$(nproc)}
logs=build/check
mkdir -p "$logs"
passed=()
failed=()
skipped=()
started=$SECONDS

# stage [--needs STAGE]... NAME COMMAND...: runs COMMAND with its output in
# the stage's log, unless a STAGE it needs did not pass: then it is skipped.
# A function of this file may leave a few words for the stage's line in
# stage_note (run_tests: how many tests ran and how many were skipped).
stage() {
  local needs=() name log need
  while [ "$1" = --needs ]; do
    needs+=("$2")
    shift 2
  done
  name=$1
  shift
  log=$logs/$(echo "$name" | tr ' /' '--').log
  printf '%-24s' "$name"
  for need in "${needs[@]}"; do
    if ! printf '%s\n' "${passed[@]}" | grep -qxF "$need"; then
      echo "skipped: it needs the $need stage, which did not pass"
      skipped+=("$name")
      return 0
    fi
  done
  local start=$SECONDS status=0
  stage_note=""
  "$@" >"$log" 2>&1 || status=$?
  local took=$((SECONDS - start))
  if [ $status -ne 0 ]; then
    printf 'FAILED after %ds (status %d); the end of %s:\n' "$took" "$status" "$log"
    tail -n 150 "$log" | sed 's/^/    /'
    failed+=("$name")
    return 0
  fi
  printf 'ok %4ds%s\n' "$took" "${stage_note:+  $stage_note}"
  passed+=("$name")
}

# The last lines: the stages skipped, then every stage that failed, or how
# many passed; the status says which.
finish() {
  local list
  if [ ${#skipped[@]} -gt 0 ]; then
    list=$(printf ', %s' "${skipped[@]}")
    echo "check.sh: skipped ${list:2}"
  fi
  if [ ${#failed[@]} -gt 0 ]; then
    list=$(printf ', %s' "${failed[@]}")
    echo "check.sh: FAILED in ${list:2}"
    exit 1
  fi
  echo "check.sh: ${#passed[@]} stages passed"
  exit 0
}

# A preset configured and built.
build() {
  cmake --preset "$1" && cmake --build --preset "$1" -j "$VELUNDRA_JOBS"
}

# A preset's tests; the log keeps what failed, not a line per passing test,
# and the stage's line says how many ran and how many were skipped.
run_tests() {
  local preset=$1 out status=0 total skipped
  shift
  out=$(mktemp)
  ctest --preset "$preset" -j "$VELUNDRA_JOBS" --output-on-failure "$@" >"$out" 2>&1 || status=$?
  grep -vE '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Passed|\*\*\*Skipped) +[0-9.]+ sec$|^The following tests did not run:$|^\s+[0-9]+ - .* \(Skipped\)$' "$out"
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$out")
  skipped=$(grep -cE '^\s+[0-9]+ - .* \((Skipped|Disabled)\)$' "$out" || true)
  rm -f "$out"
  stage_note="${total:-0} tests, $skipped skipped"
  return $status
}

# The build, the tests and what they need; names that exist in Debian 12 and
# 13 alike, or a choice where a name carries a version.
packages=(g++ cmake ninja-build pkgconf libgtest-dev libgmock-dev libvterm-dev valgrind locales
  groff-base gettext libbenchmark-dev python3 unicode-data)
if [ -z "$quick" ]; then
  packages+=(clang clang-format clang-tidy "libclang-rt-dev|libclang-rt-19-dev|libclang-rt-14-dev"
    build-essential dpkg-dev debhelper lintian reprotest faketime g++-mingw-w64-x86-64-posix wine
    wine64 libc++-dev libc++abi-dev googletest)
fi
stage "packages" scripts/deps.sh --locale tr_TR.UTF-8 "${packages[@]}"
stage "release build" build release
stage --needs "release build" "release tests" run_tests release -LE wine
if [ -n "$quick" ]; then
  echo "quick check: $((SECONDS - started))s"
  [ -z "$debian13" ] || stage "Debian 13" scripts/check-debian13.sh --quick
  finish
fi
stage "asan build" build asan
stage --needs "asan build" "asan tests" run_tests asan
stage --needs "release build" "lint" scripts/lint.sh build/release
stage "Debian package" scripts/check-package.sh build/deb
stage "fuzzing" scripts/fuzz.sh "$fuzz_seconds"
stage "windows build" build windows
stage --needs "windows build" "windows tests" run_tests windows
stage --needs "windows build" "windows zip" scripts/check-windows.sh build/windows
stage --needs "windows build" "windows lint" scripts/lint.sh build/windows
stage --needs "release build" --needs "windows build" "wine tests" run_tests release -L wine
# A cross stage runs the release build's end-to-end tests on its program.
stage --needs "release build" "arm64" scripts/check-cross.sh arm64
stage --needs "release build" "armhf" scripts/check-cross.sh armhf
stage --needs "release build" "s390x" scripts/check-cross.sh s390x
stage "arm64 package" scripts/check-package.sh --arch arm64
stage "libc++ build" build libcxx
stage --needs "libc++ build" "libc++ tests" run_tests libcxx -LE wine
stage "web page" scripts/check-web.sh

echo "whole check: $((SECONDS - started))s"
[ -z "$debian13" ] || stage "Debian 13" scripts/check-debian13.sh --fuzz-seconds "$fuzz_seconds"
finish
