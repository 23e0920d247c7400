#!/usr/bin/env bash
# Builds the Debian package from debian/ as Debian builds packages
# (dpkg-buildpackage: the source package and the binary one, the tests in
# dh_auto_test unless DEB_BUILD_OPTIONS has nocheck) and checks it: lintian
# --pedantic on the .changes reports no error, warning or pedantic tag, the
# files are where Debian puts them, and the packaged program passes the
# package's own autopkgtest (debian/tests/installed-program).
#   scripts/check-package.sh [BUILD_DIR]     (build/deb by default)
#   scripts/check-package.sh --arch arm64 [BUILD_DIR]
# With --arch the binary package is cross-built for that architecture
# (dpkg-buildpackage -a, the nocheck profile: its tests run in the arm64
# stage) and its program is run under qemu-user. That needs the architecture
# added to dpkg (done here, as root or with sudo) and its C and C++ runtime.
# The tree is copied to BUILD_DIR/velundra and built there, so that what
# dpkg-buildpackage writes beside it (../*.deb, ../*.changes) stays in
# BUILD_DIR; the copy is removed afterwards. Needs dpkg-dev, debhelper,
# lintian and the Build-Depends of debian/control.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
arch=""
if [ "${1:-}" = --arch ]; then
  arch=${2:?--arch needs an architecture}
  shift 2
fi
out=${1:-$root/build/deb${arch:+-$arch}}
mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out/velundra

. "$root/scripts/fail.sh"

# A cross build: the architecture known to dpkg, its runtime and the
# emulator that runs its program here.
runner=()
if [ -n "$arch" ]; then
  triplet=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" dpkg --add-architecture "$arch"
  fi
  "$root/scripts/deps.sh" "crossbuild-essential-$arch" "libc6-dev:$arch" "libstdc++6:$arch" \
    qemu-user
  runner=("$root/scripts/run-under-qemu.sh" "$triplet")
fi

command -v dpkg-buildpackage >/dev/null || fail "dpkg-buildpackage not found (Debian package dpkg-dev)"
command -v lintian >/dev/null || fail "lintian not found (Debian package lintian)"

# The tree as git sees it, uncommitted changes included, without build/.
rm -rf "$tree" "$out"/velundra_* "$out"/velundra-dbgsym_*
mkdir -p "$tree"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -c --null -T -) | tar -x -C "$tree"
else
  (cd "$root" && tar -c --exclude=./build .) | tar -x -C "$tree"
fi
trap 'rm -rf "$tree"' EXIT

if [ -n "$arch" ]; then
  (cd "$tree" && DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -a"$arch" -Pnocheck -us -uc -b -j"${VELUNDRA_JOBS:-$(nproc)}")
else
  (cd "$tree" && dpkg-buildpackage -us -uc -j"${VELUNDRA_JOBS:-$(nproc)}")
fi

changes=("$out"/velundra_*"${arch:+_$arch}".changes)
[ -f "${changes[0]}" ] || fail "dpkg-buildpackage made no .changes in $out"
debs=("$out"/velundra_*"${arch:+_$arch}".deb)
deb=${debs[0]}
echo "check-package: $deb"
sha256sum "$deb"

echo "== lintian --pedantic"
lintian --pedantic --display-info --fail-on error,warning,pedantic "${changes[0]}" ||
  fail "lintian found problems (above)"

contents=$(dpkg-deb -c "$deb")
expect_file() {
  echo "$contents" | grep -Eq "^$1 .* \./$2\$" || fail "no $2 ($1) in the package"
}
expect_file -rwxr-xr-x 'usr/games/velundra'
expect_file -rw-r--r-- 'usr/share/man/man6/velundra\.6\.gz'
expect_file -rw-r--r-- 'usr/share/doc/velundra/copyright'
expect_file -rw-r--r-- 'usr/share/locale/tr/LC_MESSAGES/velundra\.mo'
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
# The C++ runtime is linked in: the package depends on the C library alone
# and names the compiler's sources it took the runtime from.
! dpkg-deb -f "$deb" Depends | grep -q 'libstdc++\|libgcc' ||
  fail "Depends names the C++ runtime, which the program links in"
dpkg-deb -f "$deb" Built-Using | grep -q '^gcc-[0-9.]*\(-cross\)\? (= ' ||
  fail "Built-Using does not name the compiler's sources"

unpacked=$out/unpacked
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
gzip -dc "$unpacked/usr/share/man/man6/velundra.6.gz" | grep -q "^\.TH VELUNDRA 6 .* \"velundra $version\"" ||
  fail "the manual page does not name version $version"
program=$unpacked/usr/games/velundra
if [ -n "$arch" ]; then
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "the package is not for $arch"
  # The autopkgtest runs one command: the emulator and the program in one.
  program=$out/velundra-under-qemu
  printf '#!/bin/sh\nexec %s %s "$@"\n' "${runner[*]}" "$unpacked/usr/games/velundra" >"$program"
  chmod +x "$program"
fi
VELUNDRA_PROGRAM=$program VELUNDRA_LOCALEDIR=$unpacked/usr/share/locale \
  "$root/debian/tests/installed-program"
rm -rf "$unpacked"
echo "check-package: ok"
