#!/usr/bin/env bash
# Makes the Debian package in a configured build directory and checks it: the
# program and its manual page are in it, the metadata is filled in, and the
# packaged program solves a puzzle.
#   scripts/check-package.sh BUILD_DIR
# Needs cmake, dpkg-deb and dpkg-shlibdeps (dpkg-dev), gzip and setsid.
set -euo pipefail

build=${1:?usage: scripts/check-package.sh BUILD_DIR}
build=$(cd "$build" && pwd)
out=$build/package

fail() {
  echo "check-package: $*" >&2
  exit 1
}

cmake --build "$build"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out")

debs=("$out"/velundra_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no velundra_*.deb in $out"
[ ${#debs[@]} -eq 1 ] || fail "more than one package in $out"
deb=${debs[0]}
echo "check-package: $deb"

contents=$(dpkg-deb -c "$deb")
echo "$contents" | grep -Eq '^-rwxr-xr-x .* \./usr/bin/velundra$' ||
  fail "no executable ./usr/bin/velundra in the package"
echo "$contents" | grep -Eq '^-rw-r--r-- .* \./usr/share/man/man6/velundra\.6(\.gz)?$' ||
  fail "no ./usr/share/man/man6/velundra.6[.gz] in the package"

for field in Package Version Architecture Maintainer Description Section Depends; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "empty control field $field"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "Depends does not name libc6"

# What a user would get: a manual page that unpacks, a program that runs.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
man=$root/usr/share/man/man6/velundra.6
if [ -f "$man.gz" ]; then
  gzip -t "$man.gz" || fail "the manual page is not a valid gzip file"
  gzip -dc "$man.gz" | head -n 3 | grep -q '^\.TH VELUNDRA 6' || fail "the manual page has no .TH line"
fi
total=$(printf '523 3 7 2 9 4 75\n' | LC_ALL=C.UTF-8 setsid -w "$root/usr/bin/velundra" </dev/stdin | tail -n 1)
[ "$total" = "Toplam 188 tane bulundu." ] || fail "the packaged program ended with: $total"

echo "check-package: ok"
