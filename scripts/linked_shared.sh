#!/usr/bin/env bash
# Fails unless PROGRAM is linked as the system links programs: position-
# independent (an ELF file of type DYN), started by the dynamic loader, the C
# library and the C++ runtime shared libraries that it names. A program that
# carries its own C library still has iconv load the system's charset modules,
# and with them the system's C library: two in one process.
#   scripts/linked_shared.sh READELF PROGRAM
set -euo pipefail
readelf=${1:?usage: linked_shared.sh READELF PROGRAM}
program=${2:?usage: linked_shared.sh READELF PROGRAM}
fail() {
  echo "linked_shared: $program: $*" >&2
  exit 1
}
type=$("$readelf" -h "$program" | sed -n 's/^ *Type: *//p')
[[ $type == DYN* ]] || fail "not position-independent (type $type)"
"$readelf" -l "$program" | grep -q 'Requesting program interpreter' ||
  fail "no dynamic loader: linked statically"
needed=$("$readelf" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
grep -q '^libc\.so' <<<"$needed" || fail "the C library is not shared (it needs: $(echo $needed))"
grep -Eq '^lib(std)?c\+\+\.so' <<<"$needed" ||
  fail "the C++ runtime is linked in (it needs: $(echo $needed))"
echo "linked_shared: $program: PIE, its loader, $(echo $needed)"
