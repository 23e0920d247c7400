#!/usr/bin/env bash
# Builds Velundra (installing the build tools if they are missing) and starts
# it with the arguments given. Quiet while the build succeeds; when it fails,
# the build's own output and its exit status.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh g++ cmake ninja-build gettext </dev/null
log=build/play.log
mkdir -p build
status=0
{ cmake --preset play && cmake --build --preset play; } >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  cat "$log" >&2
  echo "play.sh: the build failed (status $status); its output is above and in $log" >&2
  exit $status
fi
# The build's own catalogues, so that the help speaks the user's language.
export VELUNDRA_LOCALEDIR=${VELUNDRA_LOCALEDIR:-$PWD/build/play/locale}
exec build/play/src/velundra "$@"
