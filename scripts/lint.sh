#!/usr/bin/env bash
# Fails when the tree is not formatted as .clang-format says or when
# clang-tidy (.clang-tidy) reports a finding in src/.
#   scripts/lint.sh [BUILD_DIR]
# BUILD_DIR is a configured build directory whose compile_commands.json
# clang-tidy uses; without it, one is configured in build/lint.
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

echo "== clang-tidy"
# Every source file of src/ that the build compiles; headers come in through
# HeaderFilterRegex.
files=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | grep "^$root/src/" | sort -u)
if [ -z "$files" ]; then
  echo "lint: no files of src/ in $db" >&2
  status=1
elif ! printf '%s\n' "$files" |
    xargs -r -n 1 -P "$jobs" clang-tidy -p "$build" --quiet \
      --extra-arg=-Wno-unknown-warning-option 2>/dev/null; then
  echo "lint: clang-tidy findings (above)" >&2
  status=1
fi

[ $status -eq 0 ] && echo "lint: clean"
exit $status
