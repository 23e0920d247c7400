#!/usr/bin/env bash
# Builds Velundra (installing the build tools if they are missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")"

# ./play.sh --web [PORT]: the web page, built and served on this machine only.
if [ "${1:-}" = "--web" ]; then
  scripts/deps.sh cmake ninja-build emscripten python3 >&2
  # npm comes with a node from elsewhere, which conflicts with Debian's npm.
  command -v npm >/dev/null || scripts/deps.sh npm >&2
  export NODE_PATH=/usr/share/nodejs  # Debian's emscripten, whichever node is on PATH
  cmake --preset web >/dev/null
  cmake --build --preset web >/dev/null
  port=${2:-8000}
  echo "Velundra in a browser: http://127.0.0.1:$port/velundra.html (Ctrl-C stops the server)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/page
fi

scripts/deps.sh g++ cmake ninja-build >&2
cmake --preset play >/dev/null
cmake --build --preset play >/dev/null
exec build/play/src/velundra "$@"
