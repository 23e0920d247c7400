#!/usr/bin/env bash
# Builds the Debian package from debian/ as Debian builds packages
# (dpkg-buildpackage: the source package and the binary one, the tests in
# dh_auto_test unless DEB_BUILD_OPTIONS has nocheck) and checks it: lintian
# --pedantic on the .changes reports no error, warning or pedantic tag, the
# files are where Debian puts them, the program is linked and hardened as
# Debian's are (its shared libraries in Depends, no Built-Using;
# hardening-check, and the flags its debugging symbols record), the packaged
# program passes the package's own autopkgtest (debian/tests/installed-program), and reprotest
# builds the same bytes twice while varying what a build must not depend on
# (the build path, time, locale, environment, umask, CPU count, kernel
# version ...; not the file order, which needs FUSE, nor the user, which
# needs a second account).
#   scripts/check-package.sh [BUILD_DIR]     (build/deb by default)
#   scripts/check-package.sh --arch arm64 [BUILD_DIR]
# With --arch the binary package is cross-built for that architecture
# (dpkg-buildpackage -a, the nocheck profile: its tests run in the arm64
# stage) and its program is run under qemu-user. That needs the architecture
# added to dpkg (done here, as root or with sudo) and its C and C++ runtime.
# The tree is copied to BUILD_DIR/velundra and built there, so that what
# dpkg-buildpackage writes beside it (../*.deb, ../*.changes) stays in
# BUILD_DIR; the copy is removed afterwards. Warnings fail the build
# (VELUNDRA_WERROR=ON, read by debian/rules), as in the check's presets.
# Needs dpkg-dev, debhelper, lintian and the Build-Depends of debian/control;
# installs devscripts (hardening-check), reprotest and faketime.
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
rm -rf "$tree" "$out"/velundra_* "$out"/velundra-dbgsym_* "$out/reprotest"
mkdir -p "$tree"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -c --null -T -) | tar -x -C "$tree"
else
  (cd "$root" && tar -c --exclude=./build .) | tar -x -C "$tree"
fi
trap 'rm -rf "$tree"' EXIT

export VELUNDRA_WERROR=ON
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
# Standards-Version stays at Debian 12's 4.6.2: Debian 12's lintian warns of
# a newer one (newer-standards-version), and Debian 13's only notes this one
# as out of date (an info tag), which is not shown.
lintian --pedantic --display-info --suppress-tags out-of-date-standards-version \
  --fail-on error,warning,pedantic "${changes[0]}" ||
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
# The C library and the C++ runtime are shared libraries that Depends names
# (dh_shlibdeps); nothing is built in from another source package.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6; do
  [[ ", $depends" == *", $library "* ]] || fail "Depends does not name $library"
done
[ -z "$(dpkg-deb -f "$deb" Built-Using)" ] || fail "the package has a Built-Using field"

unpacked=$out/unpacked
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
gzip -dc "$unpacked/usr/share/man/man6/velundra.6.gz" | grep -q "^\.TH VELUNDRA 6 .* \"velundra $version\"" ||
  fail "the manual page does not name version $version"
program=$unpacked/usr/games/velundra

# The hardening the compiler was given, as the debugging symbols record it
# (DW_AT_producer): stack clash protection and the architecture's branch
# protection, which Debian 12's dpkg-buildflags leaves out and debian/rules
# adds.
host=$(dpkg-deb -f "$deb" Architecture)
dbgsym=("$out"/velundra-dbgsym_*_"$host".deb)
[ -f "${dbgsym[0]}" ] || fail "no velundra-dbgsym package for $host in $out"
symbols=$out/dbgsym
rm -rf "$symbols"
dpkg-deb -x "${dbgsym[0]}" "$symbols"
producers=$(find "$symbols/usr/lib/debug" -type f -name '*.debug' -exec readelf --debug-dump=info {} + 2>/dev/null |
  grep -a 'DW_AT_producer' | sed 's/.*DW_AT_producer *: *//' | grep -a 'GNU C++' | sort -u)
rm -rf "$symbols"
[ -n "$producers" ] || fail "the debugging symbols record no compiler flags"
wanted=(-fstack-protector-strong -fstack-clash-protection)
case $host in
  amd64) wanted+=(-fcf-protection) ;;
  arm64) wanted+=(-mbranch-protection=standard) ;;
esac
for flag in "${wanted[@]}"; do
  if printf '%s\n' "$producers" | grep -avq -- "$flag"; then
    fail "a unit of the program was compiled without $flag"
  fi
done
echo "check-package: every unit compiled with ${wanted[*]}"

if [ -z "$arch" ]; then
  echo "== hardening-check"
  "$root/scripts/deps.sh" devscripts
  hardening=$(hardening-check "$program" || true)
  echo "$hardening"
  for line in "Position Independent Executable" "Stack protected" "Read-only relocations" \
      "Immediate binding"; do
    echo "$hardening" | grep -q "^ $line: yes" || fail "hardening-check: $line is not yes"
  done
  # Its fortify line cannot say yes for this program: fortify replaces a call
  # by its checked form only where the compiler knows the size of the object
  # written and cannot prove the call within it, and every memcpy, memset,
  # memmove, read and poll here either writes a size the compiler proves in
  # bounds or goes through a pointer to storage whose size it cannot see (a
  # std::string's, a buffer passed in with its length). The build has
  # -D_FORTIFY_SOURCE (dpkg-buildflags' CPPFLAGS); hardening-check then
  # finds only plain calls ("no, only unprotected functions found").
fi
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

if [ -z "$arch" ]; then
  echo "== reprotest"
  "$root/scripts/deps.sh" reprotest faketime
  vary=-fileordering,-user_group
  # The host and domain names are varied in a user namespace of their own,
  # which a process in a chroot may not make (a check in a Debian 13 root).
  if ! unshare -r --uts true 2>/dev/null; then
    echo "check-package: no user namespace here: the host and domain names stay as they are"
    vary+=,-domain_host
  fi
  # The control build with as many processors as the experiment's varied
  # count; both without the tests, which change no byte of the package.
  (cd "$out" && DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" reprotest --vary="$vary" \
    --min-cpus="${VELUNDRA_JOBS:-$(nproc)}" --store-dir="$out/reprotest" "$tree" -- null) ||
    fail "the package is not reproducible (above)"
fi
echo "check-package: ok"
