#!/usr/bin/env bash
# The whole check inside a fresh Debian 13 (trixie): makes a minimal root with
# debootstrap from Debian's archive, gives it the host's trust store (the
# certificate authorities of /usr/local/share/ca-certificates) and name
# resolution, mounts /proc, /dev and /sys in it, clones this repository's
# HEAD into it and runs ./check.sh there as root with a clean environment.
# The mounts are undone on every way out, and the root is made anew on every
# run (the previous one is removed first). Takes the check's own time and a
# few minutes more, for debootstrap and the packages the check installs.
#   scripts/check-debian13.sh [--root DIR] [CHECK.SH OPTION]...
#     --root DIR   where the root is made (default: build/debian13)
#   VELUNDRA_DEBIAN_MIRROR  the archive (default: http://deb.debian.org/debian)
# Needs root (debootstrap, mount, chroot). Checks the committed tree only.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"

fail() {
  echo "check-debian13: $*" >&2
  exit 1
}

root=build/debian13
check_options=()
while [ $# -gt 0 ]; do
  case $1 in
    --root) root=${2:?--root needs a directory}; shift ;;
    *) check_options+=("$1") ;;
  esac
  shift
done
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, mount and chroot)"
mirror=${VELUNDRA_DEBIAN_MIRROR:-http://deb.debian.org/debian}

scripts/deps.sh debootstrap debian-archive-keyring git ca-certificates
mkdir -p "$root"
root=$(cd "$root" && pwd)
# Only a root this script made is removed: an empty directory or one with its mark.
mark=$root/.made-by-check-debian13
if [ -n "$(ls -A "$root")" ] && [ ! -f "$mark" ]; then
  fail "$root is not empty and is no root this script made; give another --root"
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    # A process the check left behind may still hold a mount: detached then.
    umount -R "${mounted[$i]}" 2>/dev/null || umount -R -l "${mounted[$i]}" ||
      echo "check-debian13: could not unmount ${mounted[$i]}" >&2
  done
  mounted=()
}
trap unmount_all EXIT
# On a signal the check inside (its own process group) is ended first, then
# the mounts go (EXIT).
check_pid=""
stop() {
  if [ -n "$check_pid" ]; then
    kill -TERM -- "-$check_pid" 2>/dev/null || true
    wait "$check_pid" 2>/dev/null || true
  fi
  exit "$1"
}
trap 'stop 130' INT
trap 'stop 143' TERM
trap 'stop 129' HUP

# A mount left by a run that was killed outright is undone before the old
# root goes; rm never crosses into another file system.
if findmnt -rn -o TARGET | grep -q "^$root/"; then
  findmnt -rn -o TARGET | grep "^$root/" | sort -r | while read -r target; do
    umount -R -l "$target"
  done
fi
rm -rf --one-file-system "$root"

echo "check-debian13: making the root in $root from $mirror (its output: $root.log)"
if ! debootstrap --variant=minbase --include=ca-certificates,git trixie "$root" "$mirror" \
    >"$root.log" 2>&1; then
  tail -n 20 "$root.log" >&2
  fail "debootstrap failed (all of its output: $root.log)"
fi
touch "$mark"

# The host's trust store: a network that inspects TLS (npm's registry, the
# archive over https) is trusted inside as outside.
cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
trust=$(chroot "$root" update-ca-certificates 2>&1) || {
  echo "$trust" >&2
  fail "update-ca-certificates failed in the root"
}
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# Packages never start their services in a root that is not a running system.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mount -t proc proc "$root/proc" || fail "could not mount /proc in the root"
mounted+=("$root/proc")
# The tests need the host's pseudo-terminals (/dev/pts) and /dev/shm; slave
# mounts, so that undoing them never reaches the host's own.
for tree in dev sys; do
  mount --rbind "/$tree" "$root/$tree" || fail "could not mount /$tree in the root"
  mounted+=("$root/$tree")
  mount --make-rslave "$root/$tree"
done

head=$(git rev-parse HEAD)
git clone -q --no-hardlinks "$source_dir" "$root/root/velundra"
git -C "$root/root/velundra" checkout -q --detach "$head"
echo "check-debian13: ./check.sh ${check_options[*]} at ${head:0:7}" \
  "in Debian $(cat "$root/etc/debian_version")"
status=0
setsid chroot "$root" /usr/bin/env -i \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
  ${VELUNDRA_JOBS:+VELUNDRA_JOBS=$VELUNDRA_JOBS} \
  ${VELUNDRA_FUZZ_SECONDS:+VELUNDRA_FUZZ_SECONDS=$VELUNDRA_FUZZ_SECONDS} \
  /root/velundra/check.sh "${check_options[@]}" &
check_pid=$!
wait "$check_pid" || status=$?
check_pid=""
[ $status -eq 0 ] ||
  fail "./check.sh failed in Debian 13 (status $status; logs in $root/root/velundra/build/check)"
echo "check-debian13: passed"
