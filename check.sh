#!/usr/bin/env bash
# Builds Velundra and runs every test, one line per stage with its time and
# a last line "check.sh: N stages passed" or "check.sh: FAILED in <stage>".
# A stage's output goes to build/check/<stage>.log and is shown when the
# stage fails. Installs what the tests need on a fresh machine (apt-get,
# with sudo when not root).
#
#   ./check.sh                  every stage: what CI runs
#   ./check.sh --quick          the release build and its tests, no wine
#   ./check.sh --fuzz-seconds N seconds per fuzz target (default
#                               $VELUNDRA_FUZZ_SECONDS, else 10)
#
# The Debian package is built with DEB_BUILD_OPTIONS=nocheck unless that is
# set otherwise (DEB_BUILD_OPTIONS= ./check.sh runs dh_auto_test too): its
# tests are the release stage's, on the same sources, and building them again
# would cost the check a hundred seconds on two cores. The whole check fits
# in ten minutes on two cores (taskset -c 0,1 ./check.sh).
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
fuzz_seconds=${VELUNDRA_FUZZ_SECONDS:-10}
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=yes ;;
    --fuzz-seconds) fuzz_seconds=${2:?--fuzz-seconds needs a number}; shift ;;
    *) echo "usage: ./check.sh [--quick] [--fuzz-seconds N]" >&2; exit 2 ;;
  esac
  shift
done

export VELUNDRA_JOBS=${VELUNDRA_JOBS:-$(nproc)}
logs=build/check
mkdir -p "$logs"
passed=0
started=$SECONDS

# stage NAME COMMAND...: runs COMMAND with its output in the stage's log.
stage() {
  local name=$1 log
  shift
  log=$logs/$(echo "$name" | tr ' /' '--').log
  printf '%-24s' "$name"
  local start=$SECONDS status=0
  "$@" >"$log" 2>&1 || status=$?
  local took=$((SECONDS - start))
  if [ $status -ne 0 ]; then
    printf 'FAILED after %ds (status %d); the end of %s:\n' "$took" "$status" "$log"
    tail -n 150 "$log" | sed 's/^/    /'
    echo "check.sh: FAILED in $name"
    exit 1
  fi
  printf 'ok %4ds\n' "$took"
  passed=$((passed + 1))
}

# A preset configured and built.
build() {
  cmake --preset "$1" && cmake --build --preset "$1" -j "$VELUNDRA_JOBS"
}

# A preset's tests; the log keeps what failed, not a line per passing test.
run_tests() {
  local preset=$1
  shift
  ctest --preset "$preset" -j "$VELUNDRA_JOBS" --output-on-failure "$@" |
    grep -vE '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Passed|\*\*\*Skipped) +[0-9.]+ sec$|^The following tests did not run:$|^\s+[0-9]+ - .* \(Skipped\)$'
}

# The build, the tests and what they need; names that exist in Debian 12 and
# 13 alike, or a choice where a name carries a version.
packages=(g++ cmake ninja-build pkgconf libgtest-dev libgmock-dev libvterm-dev valgrind locales
  groff-base gettext libbenchmark-dev)
if [ -z "$quick" ]; then
  packages+=(clang clang-format clang-tidy "libclang-rt-dev|libclang-rt-19-dev|libclang-rt-14-dev"
    dpkg-dev debhelper lintian g++-mingw-w64-x86-64-posix wine wine64 libc++-dev libc++abi-dev
    googletest)
fi
stage "packages" scripts/deps.sh --locale tr_TR.UTF-8 "${packages[@]}"
stage "release build" build release
stage "release tests" run_tests release -LE wine
if [ -n "$quick" ]; then
  echo "quick check: $((SECONDS - started))s"
  echo "check.sh: $passed stages passed"
  exit 0
fi
stage "asan build" build asan
stage "asan tests" run_tests asan
stage "lint" scripts/lint.sh build/release
DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-nocheck} stage "Debian package" scripts/check-package.sh build/deb
stage "fuzzing" scripts/fuzz.sh "$fuzz_seconds"
stage "windows build" build windows
stage "windows tests" run_tests windows
stage "windows zip" scripts/check-windows.sh build/windows
stage "windows lint" scripts/lint.sh build/windows
stage "wine tests" run_tests release -L wine
stage "arm64" scripts/check-cross.sh arm64
stage "armhf" scripts/check-cross.sh armhf
stage "s390x" scripts/check-cross.sh s390x
stage "arm64 package" scripts/check-package.sh --arch arm64
stage "libc++ build" build libcxx
stage "libc++ tests" run_tests libcxx -LE wine
stage "web page" scripts/check-web.sh

echo "whole check: $((SECONDS - started))s"
echo "check.sh: $passed stages passed"
