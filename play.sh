#!/usr/bin/env bash
# Builds Velundra (installing the build tools if they are missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh g++ cmake ninja-build >&2
cmake --preset play >/dev/null
cmake --build --preset play >/dev/null
exec build/play/src/velundra "$@"
