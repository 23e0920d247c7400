#!/bin/sh
# Runs a program cross-built for Linux on another processor under qemu-user,
# with no binfmt registration: the one way the builds, tests and checks here
# start such a program.
#   scripts/run-under-qemu.sh [--gconv DIR] [--preload LIBRARY] TRIPLET PROGRAM [ARGUMENT]...
# TRIPLET names the cross toolchain (aarch64-linux-gnu, arm-linux-gnueabihf,
# s390x-linux-gnu); the emulator is qemu-<its processor> and the program
# takes its loader and libraries from the toolchain's own tree, /usr/TRIPLET.
# That tree's libraries come first even where the machine also has packages
# of the architecture (multiarch, for a cross-built .deb): the tree's loader
# would otherwise take the C library of /lib/TRIPLET, a build of another
# version, and programs that fork hang.
# --gconv gives the program iconv's conversion modules (the tree's C library
# comes without them) when DIR exists; --preload loads LIBRARY into the
# program before its own ones.
# The emulator replaces this script, so the program keeps its process id,
# its signals and its terminal.
set -eu

gconv=""
preload=""
while [ $# -gt 0 ]; do
  case $1 in
    --gconv) gconv=$2; shift 2 ;;
    --preload) preload=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || {
  echo "usage: run-under-qemu.sh [--gconv DIR] [--preload LIBRARY] TRIPLET PROGRAM [ARGUMENT]..." >&2
  exit 2
}
triplet=$1
shift

if [ -n "$preload" ]; then
  set -- -E "LD_PRELOAD=$preload" "$@"
fi
if [ -n "$gconv" ] && [ -d "$gconv" ]; then
  set -- -E "GCONV_PATH=$gconv" "$@"
fi
exec "qemu-${triplet%%-*}" -L "/usr/$triplet" -E "LD_LIBRARY_PATH=/usr/$triplet/lib" "$@"
