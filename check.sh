#!/usr/bin/env bash
# Builds Velundra and runs every test: the release build, the whole suite again
# under AddressSanitizer and UBSan, the Debian package check, the style checks
# and a bounded fuzzing run, then the Windows program built with MinGW-w64 and
# its tests under wine. Installs what the tests need on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libvterm-dev valgrind locales groff-base dpkg-dev clang clang-format clang-tidy \
  libclang-rt-14-dev lintian googletest g++-mingw-w64-x86-64-posix wine wine64

jobs=$(nproc)

echo "== release build and tests"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== the same tests under AddressSanitizer and UBSan"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== the Debian package"
scripts/check-package.sh build/release

echo "== code style: clang-format and clang-tidy"
scripts/lint.sh build/release

echo "== fuzzing: the number reader, the key decoder, the line editor and the whole run, a minute each"
scripts/fuzz.sh 60

echo "== Windows: velundra.exe with MinGW-w64, its tests under wine, the zip"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
scripts/check-windows.sh build/windows
scripts/lint.sh build/windows
# The Windows program under wine against the POSIX one, and at a terminal.
ctest --preset release -L wine -j "$jobs"

echo "check.sh: all passed"
