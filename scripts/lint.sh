#!/usr/bin/env bash
# Fails when the tree is not formatted as .clang-format says or when
# clang-tidy (.clang-tidy) reports a finding in src/.
#   scripts/lint.sh [BUILD_DIR]
# BUILD_DIR is a configured build directory whose compile_commands.json
# clang-tidy uses; without it, one is configured in build/lint. A windows
# build (MinGW-w64) has the Windows console's files checked.
# Needs clang-format and clang-tidy (and cmake and ninja-build without BUILD_DIR).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

build=${1:-}
if [ -z "$build" ]; then
  build=build/lint
  cmake -S . -B "$build" -G Ninja -DVELUNDRA_TESTS=OFF >/dev/null || exit 1
fi
build=$(cd "$build" && pwd)
db=$build/compile_commands.json
[ -f "$db" ] || { echo "lint: no $db (configure with CMAKE_EXPORT_COMPILE_COMMANDS)" >&2; exit 1; }

jobs=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
status=0

echo "== clang-format"
if ! find src tests bench fuzz \( -name '*.cc' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 -r clang-format --dry-run -Werror; then
  echo "lint: not formatted (clang-format -i on the files above formats them)" >&2
  status=1
fi

echo "== system headers only in their system's console"
# The program's flow, the engine and what both consoles share build on every
# system: POSIX headers belong in src/console/posix/, Windows' in
# src/console/windows/.
posix_headers='<(unistd|termios|poll|iconv|fcntl|signal)\.h>|<sys/'
# The Windows C runtime has a <fcntl.h> of its own (_O_BINARY).
misplaced=$(grep -rnE "^#include ($posix_headers)" src --include='*.cc' --include='*.h' |
  grep -v '^src/console/posix/' | grep -vE '^src/console/windows/[^:]+:[0-9]+:#include <fcntl\.h>' ||
  true)
misplaced+=$(grep -rniE '^#include <windows\.h>' src --include='*.cc' --include='*.h' |
  grep -v '^src/console/windows/' || true)
if [ -n "$misplaced" ]; then
  printf '%s\n' "$misplaced"
  echo "lint: a system's header outside its console's folder (above)" >&2
  status=1
fi

echo "== clang-tidy"
# Every source file of src/ that the build compiles; headers come in through
# HeaderFilterRegex.
files=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | grep "^$root/src/" | sort -u)
# A MinGW-w64 build (the windows preset): only the Windows console's own
# files, which no other build compiles, seen through the cross compiler's
# target and headers.
cross=()
compiler=$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' "$db" | head -n 1)
if [[ $compiler == *mingw32* ]]; then
  files=$(printf '%s\n' "$files" | grep -- '-win32\.cc$' || true)
  cross=(--extra-arg=--target=x86_64-w64-mingw32)
  # The C++ library's and the system's headers; GCC's own (its intrinsics)
  # are clang's business.
  while read -r dir; do
    [[ $dir =~ /lib/gcc/[^/]+/[^/]+/include(-fixed)?$ ]] && continue
    cross+=("--extra-arg=-isystem$dir")
  done < <("$compiler" -E -x c++ -v - </dev/null 2>&1 |
    sed -n '/^#include <...> search starts here:/,/^End of search list/p' | sed -n 's/^ //p')
fi
if [ -z "$files" ]; then
  echo "lint: no files of src/ in $db" >&2
  status=1
elif ! printf '%s\n' "$files" |
    xargs -r -n 1 -P "$jobs" clang-tidy -p "$build" --quiet "${cross[@]}" \
      --extra-arg=-Wno-unknown-warning-option 2>/dev/null; then
  echo "lint: clang-tidy findings (above)" >&2
  status=1
fi

[ $status -eq 0 ] && echo "lint: clean"
exit $status
