#!/usr/bin/env bash
# Makes the Windows zip in a configured windows build directory and checks it:
# velundra.exe, the README and the licence (when the tree has one) are in it,
# the program needs no DLL beyond Windows' own, and the packaged program
# solves a puzzle under wine.
#   scripts/check-windows.sh BUILD_DIR
# Needs cmake, x86_64-w64-mingw32-objdump and wine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: scripts/check-windows.sh BUILD_DIR}
build=$(cd "$build" && pwd)
out=$build/package

. "$root/scripts/fail.sh"

cmake --build "$build"
rm -rf "$out"
(cd "$build" && cpack -G ZIP -B "$out" >/dev/null)
zips=("$out"/velundra-*-windows-x86_64.zip)
[ -f "${zips[0]}" ] || fail "cpack made no velundra-*-windows-x86_64.zip in $out"
zip=${zips[0]}
echo "check-windows: $zip"

mkdir "$out/unpacked"
(cd "$out/unpacked" && cmake -E tar xf "$zip")
dir=$out/unpacked/$(basename "$zip" .zip)
for f in velundra.exe README.md; do
  [ -f "$dir/$f" ] || fail "no $f in the zip"
done
for licence in "$root"/LICENSE "$root"/LICENSE.* "$root"/COPYING; do
  [ -f "$licence" ] || continue
  [ -f "$dir/$(basename "$licence")" ] || fail "no $(basename "$licence") in the zip"
done

# Only DLLs that every Windows has.
dlls=$(x86_64-w64-mingw32-objdump -p "$dir/velundra.exe" | sed -n 's/^\tDLL Name: //p')
[ -n "$dlls" ] || fail "no imports found in velundra.exe"
while read -r dll; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ntdll.dll) ;;
    *) fail "velundra.exe needs $dll" ;;
  esac
done <<<"$dlls"

# The packaged program solves the typical puzzle, with no console.
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
last=$(echo "523 3 7 2 9 4 75" | wine "$dir/velundra.exe" | tail -n 1)
[ "$last" = "Toplam 188 tane bulundu." ] || fail "the packaged program ended with: $last"
echo "check-windows: ok"
