#!/usr/bin/env bash
# Builds Velundra (installing the build tools if they are missing) and starts
# it with the arguments given. Quiet while the build succeeds; when it fails,
# the build's own output and its exit status.
#   ./play.sh --web [PORT]: the web page, built and served on this machine only.
set -euo pipefail
cd "$(dirname "$0")"

log=build/play.log
mkdir -p build
# Runs the build command given, its output into the log; on failure shows the
# log and ends with the build's status.
build() {
  local status=0
  "$@" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    cat "$log" >&2
    echo "play.sh: the build failed (status $status); its output is above and in $log" >&2
    exit $status
  fi
}

if [ "${1:-}" = "--web" ]; then
  scripts/deps.sh cmake ninja-build emscripten esbuild gettext python3 </dev/null
  # npm comes with a node from elsewhere, which conflicts with Debian's npm.
  command -v npm >/dev/null || scripts/deps.sh npm </dev/null
  export NODE_PATH=/usr/share/nodejs  # Debian's emscripten, whichever node is on PATH
  build sh -c 'cmake --preset web && cmake --build --preset web'
  port=${2:-8000}
  echo "Velundra in a browser: http://127.0.0.1:$port/ (Ctrl-C stops the server)"
  # Compressed and revalidated at every load, as a good host serves it.
  exec /usr/bin/python3 scripts/serve_page.py build/web/page "$port"
fi

scripts/deps.sh g++ cmake ninja-build gettext </dev/null
build sh -c 'cmake --preset play && cmake --build --preset play'
# The build's own catalogues, so that the help speaks the user's language.
export VELUNDRA_LOCALEDIR=${VELUNDRA_LOCALEDIR:-$PWD/build/play/locale}
exec build/play/src/velundra "$@"
