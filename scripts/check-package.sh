#!/usr/bin/env bash
# Builds the Debian package as the package preset makes it (the program
# alone, hardened with the flags of dpkg-buildflags) and checks it: lintian
# (pedantic) reports no error, warning or pedantic tag, the files are where
# Debian puts them, and the packaged program solves a puzzle.
#   scripts/check-package.sh BUILD_DIR
# The package is configured and built in BUILD_DIR/package. The maintainer is
# $VELUNDRA_MAINTAINER, or a placeholder for the check.
# Needs cmake, ninja-build, dpkg-deb and dpkg-shlibdeps (dpkg-dev), gzip,
# lintian and setsid.
set -euo pipefail

build=${1:?usage: scripts/check-package.sh BUILD_DIR}
mkdir -p "$build"
build=$(cd "$build" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$build/package
out=$tree/out
maintainer=${VELUNDRA_MAINTAINER:-"Velundra package check <velundra-check@example.org>"}

fail() {
  echo "check-package: $*" >&2
  exit 1
}

command -v lintian >/dev/null || fail "lintian not found (Debian package lintian)"

(cd "$root" && cmake --preset package -B "$tree" -DVELUNDRA_MAINTAINER="$maintainer" >/dev/null)
cmake --build "$tree"
rm -rf "$out"
(cd "$tree" && cpack -G DEB -B "$out")

debs=("$out"/velundra_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no velundra_*.deb in $out"
[ ${#debs[@]} -eq 1 ] || fail "more than one package in $out"
deb=${debs[0]}
echo "check-package: $deb"

# Every error, warning and pedantic tag fails; overrides carry their reasons
# in packaging/debian/lintian-overrides.
echo "== lintian --pedantic"
report=$(lintian --pedantic --display-info --fail-on error,warning,pedantic "$deb" 2>&1) || {
  echo "$report"
  fail "lintian found problems (above)"
}
[ -z "$report" ] || echo "$report"
if echo "$report" | grep -Eq '^[EWP]: '; then fail "lintian reported the tags above"; fi

contents=$(dpkg-deb -c "$deb")
expect_file() {
  echo "$contents" | grep -Eq "^$1 .* \./$2\$" || fail "no $2 ($1) in the package"
}
expect_file -rwxr-xr-x 'usr/games/velundra'
expect_file -rw-r--r-- 'usr/share/man/man6/velundra\.6\.gz'
expect_file -rw-r--r-- 'usr/share/doc/velundra/copyright'
expect_file -rw-r--r-- 'usr/share/doc/velundra/changelog\.Debian\.gz'

for field in Package Version Architecture Maintainer Description Section Depends; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "empty control field $field"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "the maintainer is not $maintainer"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "Depends does not name libc6"

# What a user would get: a manual page that unpacks, a program that runs.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
man=$unpacked/usr/share/man/man6/velundra.6.gz
gzip -t "$man" || fail "the manual page is not a valid gzip file"
gzip -dc "$man" | head -n 3 | grep -q '^\.TH VELUNDRA 6' || fail "the manual page has no .TH line"
program=$unpacked/usr/games/velundra
total=$(printf '523 3 7 2 9 4 75\n' | LC_ALL=C.UTF-8 setsid -w "$program" </dev/stdin | tail -n 1)
[ "$total" = "Toplam 188 tane bulundu." ] || fail "the packaged program ended with: $total"
total=$(LC_ALL=C.UTF-8 setsid -w "$program" -q 523 3 7 2 9 4 75 </dev/null | tail -n 1)
[ "$total" = "Toplam 188 tane bulundu." ] || fail "with its numbers as arguments it ended with: $total"
"$program" --version | grep -q '^Licence: MIT' || fail "--version does not name the licence"

echo "check-package: ok"
