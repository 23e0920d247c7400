#!/usr/bin/env bash
# A run that hangs under memcheck fails within its bound instead of holding
# CI until ctest's timeout: memcheck.sh over a program that waits for ever
# (cat on a pipe that never ends), with a bound of 3 seconds.
#
#   hang_is_bounded.sh VALGRIND MEMCHECK_SH
set -uo pipefail

valgrind="$1" memcheck="$2"
if [[ -z "$valgrind" || "$valgrind" == *NOTFOUND ]]; then
  echo "skipped: valgrind is not installed"
  exit 77
fi
dir="$(mktemp -d)"
trap 'kill "$holder" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/never"
sleep 60 >"$dir/never" &  # holds the pipe open, writes nothing, ends by itself
holder=$!

start=$SECONDS
bash "$memcheck" "$valgrind" "$(command -v cat)" "$dir/never" "*" 3
status=$?
took=$((SECONDS - start))
if [[ $status -eq 0 ]]; then
  echo "a hung run passed" >&2
  exit 1
fi
if ((took > 30)); then
  echo "a hung run took ${took} s to fail" >&2
  exit 1
fi
echo "the hung run failed after ${took} s"
