#!/usr/bin/env bash
# Lighthouse's four scores for the page on a phone (its mobile run: a
# mid-range phone's screen, a slow 4G network and a CPU four times slower,
# simulated), the page built and served as ./play.sh --web serves it
# (scripts/serve_page.py), in Debian's Chromium. Lighthouse is pinned in
# src/console/web/package-lock.json (its optional part) and installed here
# from it; nothing else is fetched. Prints the scores, the first and the
# largest paint; with --check, fails unless accessibility, best practices
# and SEO are 100. The performance score is made of timings, so it is a
# measure to read (doc/performance.md), never a reason to fail.
#   scripts/lighthouse.sh [--check] [--desktop]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

check=false
preset=()
for argument in "$@"; do
  case $argument in
    --check) check=true ;;
    --desktop) preset=(--preset=desktop) ;;
    *) echo "usage: scripts/lighthouse.sh [--check] [--desktop]" >&2; exit 2 ;;
  esac
done

scripts/deps.sh chromium python3 </dev/null
command -v npm >/dev/null || scripts/deps.sh npm </dev/null
export NODE_PATH=/usr/share/nodejs
if [ ! -f build/web/page/index.html ] || [ "${VELUNDRA_LIGHTHOUSE_BUILD:-1}" = 1 ]; then
  scripts/deps.sh cmake ninja-build emscripten esbuild gettext </dev/null
  cmake --preset web >/dev/null
  cmake --build --preset web -j "${VELUNDRA_JOBS:-$(nproc)}" >/dev/null
fi

tools=build/lighthouse
if ! cmp -s src/console/web/package-lock.json "$tools/package-lock.json" ||
   [ ! -x "$tools/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$tools"
  cp src/console/web/package.json src/console/web/package-lock.json "$tools"
  npm ci --prefix "$tools" --ignore-scripts --no-audit --no-fund --silent
fi

work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 scripts/serve_page.py build/web/page "$port" &
server=$!
for _ in $(seq 50); do
  /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" \
    2>/dev/null && break
  sleep 0.1
done

# This machine reaches no network: Chromium tries nothing of its own.
flags="--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
flags+=" --disable-component-update --disable-sync --disable-dev-shm-usage"
flags+=" --user-data-dir=$work/profile"
# Chromium's sandbox cannot start as root; as anyone else it stays on.
[ "$(id -u)" -eq 0 ] && flags+=" --no-sandbox"
CHROME_PATH=$(command -v chromium) "$tools/node_modules/.bin/lighthouse" \
  "http://127.0.0.1:$port/" "${preset[@]}" --quiet --chrome-flags="$flags" \
  --only-categories=performance,accessibility,best-practices,seo \
  --output=json --output-path="$work/report.json" </dev/null

/usr/bin/python3 - "$work/report.json" "$check" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
scores = {k: round(100 * (c["score"] or 0)) for k, c in report["categories"].items()}
audits = report["audits"]
print("lighthouse (%s): performance %d, accessibility %d, best practices %d, SEO %d" % (
    report["configSettings"]["formFactor"], scores["performance"], scores["accessibility"],
    scores["best-practices"], scores["seo"]))
print("  first contentful paint %s, largest contentful paint %s, total blocking time %s" % (
    audits["first-contentful-paint"]["displayValue"],
    audits["largest-contentful-paint"]["displayValue"],
    audits["total-blocking-time"]["displayValue"]))
for key in ("accessibility", "best-practices", "seo", "performance"):
    for ref in report["categories"][key]["auditRefs"]:
        audit = audits[ref["id"]]
        if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
            print("  %s: %s (%s)" % (key, audit["id"], audit.get("displayValue", audit["score"])))
if sys.argv[2] == "true":
    wanted = {"accessibility": 100, "best-practices": 100, "seo": 100}
    low = [k for k, v in wanted.items() if scores[k] < v]
    if low:
        sys.exit("lighthouse: below the page's thresholds: " + ", ".join(low))
PY
