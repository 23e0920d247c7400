#!/usr/bin/env bash
# Runs a program cross-built for Linux on another processor under qemu-user,
# with no binfmt registration: the one way the builds, tests and checks here
# start such a program.
#   scripts/run-under-qemu.sh [-E NAME=VALUE | --default NAME=VALUE]... TRIPLET PROGRAM [ARGUMENT]...
# TRIPLET names the cross toolchain (aarch64-linux-gnu, arm-linux-gnueabihf,
# s390x-linux-gnu); the emulator is qemu-<its processor> and the program
# takes its loader and libraries from the toolchain's own tree, /usr/TRIPLET.
# That tree's libraries come first even where the machine also has packages
# of the architecture (multiarch, for a cross-built .deb): the tree's loader
# would otherwise take the C library of /lib/TRIPLET, a build of another
# version, and programs that fork hang. Each -E adds a variable to the
# program's environment, as qemu's own -E does (LD_PRELOAD); --default does so
# only where the environment has no such variable yet (LOCPATH: locales made
# for the program, unless a test gives it its own).
# The emulator replaces this script, so the program keeps its process id,
# its signals and its set -euo pipefail

usage="usage: run-under-qemu.sh [-E NAME=VALUE | --default NAME=VALUE]... TRIPLET PROGRAM [ARGUMENT]..."
variables=()
while [ $# -gt 0 ]; do
  case $1 in
    -E) variables+=(-E "${2:?-E needs NAME=VALUE}") ;;
    --default)
      name=${2%%=*}
      [[ $name =~ ^[A-Za-z_][A-Za-z0-9_]*$ && $2 == *=* ]] || { echo "$usage" >&2; exit 2; }
      [ -n "${!name+set}" ] || variables+=(-E "$2")
      ;;
    *) break ;;
  esac
  shift 2
done
if [ $# -lt 2 ]; then
  echo "$usage" >&2
  exit 2
fi
triplet=$1
shift
exec "qemu-${triplet%%-*}" -L "/usr/$triplet" -E "LD_LIBRARY_PATH=/usr/$triplet/lib" \
  "${variables[@]}" "$@"
