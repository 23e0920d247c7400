#!/usr/bin/env bash
# Runs the program under memcheck with no terminal: a session of its own
# (setsid -w), standard input from a file, standard output into a pipe.
# Passes when memcheck reports no error and no leak and the run's last line
# matches the pattern (a shell pattern: * stands for a count that depends on
# the draws). A run still going after BOUND seconds (120 unless given) has
# hung: it is killed and fails, in seconds rather than at ctest's timeout.
#
#   memcheck.sh VALGRIND PROGRAM INPUT LAST_LINE_PATTERN [BOUND]
#   memcheck.sh --skip REASON
set -uo pipefail

if [[ "${1:-}" == "--skip" ]]; then
  echo "skipped: $2"
  exit 77
fi

valgrind="$1" program="$2" input="$3" pattern="$4" bound="${5:-120}"
if [[ -z "$valgrind" || "$valgrind" == *NOTFOUND ]]; then
  echo "skipped: valgrind is not installed"
  exit 77
fi

# timeout runs memcheck in a process group of its own and kills all of it.
last="$(setsid -w timeout --kill-after=5 "$bound" "$valgrind" --tool=memcheck --leak-check=full \
          --error-exitcode=1 --errors-for-leak-kinds=definite,indirect "$program" <"$input" |
          tail -n 1)"
status=("${PIPESTATUS[@]}")
if [[ ${status[0]} -eq 124 || ${status[0]} -eq 137 ]]; then
  echo "memcheck run still going after ${bound} s: a hang" >&2
  exit 1
fi
if [[ ${status[0]} -ne 0 ]]; then
  echo "memcheck failed with exit status ${status[0]}" >&2
  exit 1
fi
# A run cut short (an ESC read where there is no keyboard, a crash before
# the search) would leave most of the code unchecked.
# shellcheck disable=SC2053  # the pattern is meant to match as a pattern
if [[ "$last" != $pattern ]]; then
  echo "last line was '$last', expected '$pattern'" >&2
  exit 1
fi
echo "memcheck: no errors, no leaks; $last"
