#!/usr/bin/env bash
# The web page's whole test stage: installs what it needs, builds the page
# (the web preset, build/web/page) and the native program beside it, runs the
# page in headless Chromium (tests/web/page_test.py), then times the search in
# the page and weighs the page. Runs as root or not, with no terminal and no
# standard input.
#   scripts/check-web.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/deps.sh --locale tr_TR.UTF-8 g++ cmake ninja-build emscripten binaryen esbuild chromium \
  chromium-driver python3-selenium fonts-dejavu-core gzip clang-tidy gettext locales unicode-data
# npm comes with a node from elsewhere, which conflicts with Debian's npm.
command -v npm >/dev/null || scripts/deps.sh npm

jobs=${VELUNDRA_JOBS:-$(nproc)}
# Debian's emscripten finds its JavaScript modules only through NODE_PATH
# when the node on PATH is not Debian's own (the web preset sets it too).
export NODE_PATH=/usr/share/nodejs

echo "== web: the page with Emscripten (the widget and axe-core with npm ci)"
cmake --preset web
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --build --preset web -j "$jobs" 2>&1 | tee "$log"
# Asyncify's remove-list names functions of the console (cmake/WebPage.cmake):
# one renamed away leaves a pattern behind (the build's own check refuses it
# too, scripts/check-asyncify.py).
if grep -q 'non-matching pattern' "$log"; then
  echo "check-web: an Asyncify list in cmake/WebPage.cmake names a function that is gone" >&2
  exit 1
fi
echo "== web: the check of what Asyncify instruments, on programs made for it"
/usr/bin/python3 tests/web/asyncify_check_test.py </dev/null

echo "== web: the native program and its catalogue, for the usage message and the reports to match"
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs" >/dev/null

echo "== web: the page in headless Chromium"
# Debian's python3, which has python3-selenium, whatever python3 is first on PATH.
VELUNDRA_NATIVE=$root/build/play/src/velundra VELUNDRA_SCREENSHOT=$root/build/web/velundra-web.png \
  /usr/bin/python3 tests/web/page_test.py build/web/page </dev/null

echo "== web: clang-tidy over the web console's files"
# Seen as the host's C++ with Emscripten's own headers after the host's: the
# files use only emscripten.h of them.
for file in src/console/web/*.cc; do
  clang-tidy --quiet "$file" -- -std=c++20 -Isrc -D__EMSCRIPTEN__ \
    -idirafter /usr/share/emscripten/cache/sysroot/include 2>/dev/null
done

echo "== web: the no-solution search timed in Chromium, built apart from the page (not a test)"
/usr/bin/python3 tests/web/page_test.py build/web/page --bench </dev/null
if [ -x build/release/bench/engine_bench ]; then
  build/release/bench/engine_bench --benchmark_filter='^BM_SearchNoSolution' 2>/dev/null | grep '^BM_' || true
fi

echo "== web: the page's weight, gzipped (-9): our files, then the widget's"
total=0
for file in velundra.wasm velundra.js page.js index.html sw.js velundra.webmanifest icon.svg \
  LICENSE.txt xterm.js xterm-LICENSE; do
  size=$(gzip -9 -c "build/web/page/$file" | wc -c)
  printf '%-20s %7d bytes, %6d gzipped\n' "$file" "$(wc -c <"build/web/page/$file")" "$size"
  case $file in xterm*) ;; *) total=$((total + size)) ;; esac
done
printf 'our files: %d bytes gzipped\n' "$total"
# A phone on a slow network loads them at the first visit: 60 KB at most.
if [ "$total" -gt 61440 ]; then
  echo "check-web: our files weigh $total bytes gzipped, more than 60 KB" >&2
  exit 1
fi
echo "== web: Lighthouse on a phone and on a desktop, the page served as ./play.sh --web serves it"
# Its load is simulated from one trace: the same scores run after run.
VELUNDRA_LIGHTHOUSE_BUILD=0 scripts/lighthouse.sh --check
VELUNDRA_LIGHTHOUSE_BUILD=0 scripts/lighthouse.sh --check --desktop
echo "check-web: all passed"
