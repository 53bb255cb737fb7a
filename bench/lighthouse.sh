#!/bin/sh
# Lighthouse (npm, pinned by bench/lighthouse/package-lock.json) on the page
# as scripts/web.sh serves it (web/nginx-run.sh over build/web), Debian's
# chromium, the mobile preset (simulated slow 4G, 4x slower processor):
# RUNS runs (5 unless told), each category's score and the total blocking
# time, then their medians. Slow, so not a part of the test suite.
#
#   bench/lighthouse.sh [BUILD_DIR] [RUNS]        (after ./scripts/web.sh --build-only)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-"$ROOT/build"}
RUNS=${2:-5}
TOOLS=$BUILD_DIR/lighthouse
# A free loopback port unless PORT names one.
PORT=${PORT:-$(node -e "const s = require('net').createServer().listen(0, '127.0.0.1', () => { console.log(s.address().port); s.close(); });")}
sh "$ROOT/tests/web/npm_ci.sh" "$ROOT/bench/lighthouse" "$TOOLS" >/dev/null
export CHROME_PATH=${CHROME_PATH:-$(command -v chromium)}

sh "$ROOT/web/nginx-run.sh" "$BUILD_DIR/web" "$PORT" &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true; wait $SERVER 2>/dev/null || true' EXIT INT TERM
sleep 1
if ! kill -0 "$SERVER" 2>/dev/null; then
    echo "lighthouse.sh: the page's server did not start on port $PORT" >&2
    exit 1
fi

FLAGS="--headless=new --disable-gpu --no-first-run --disable-background-networking --disable-component-update --disable-sync"
[ "$(id -u)" -eq 0 ] && FLAGS="$FLAGS --no-sandbox"
OUT=$(mktemp -d)
i=1
while [ "$i" -le "$RUNS" ]; do
    node "$TOOLS/node_modules/lighthouse/cli/index.js" "http://127.0.0.1:$PORT/" \
        --quiet --output=json --output-path="$OUT/run-$i.json" \
        --only-categories=performance,accessibility,best-practices,seo \
        --chrome-flags="$FLAGS" --form-factor=mobile --screenEmulation.mobile
    i=$((i + 1))
done
node - "$OUT" "$RUNS" <<'JS'
const fs = require('fs');
const [dir, runs] = process.argv.slice(2);
const rows = [];
for (let i = 1; i <= Number(runs); i += 1) {
    const r = JSON.parse(fs.readFileSync(`${dir}/run-${i}.json`, 'utf8'));
    const failed = Object.values(r.audits).filter((a) => a.score !== null && a.score < 1
        && a.scoreDisplayMode === 'binary').map((a) => a.id);
    rows.push({
        performance: r.categories.performance.score, accessibility: r.categories.accessibility.score,
        'best-practices': r.categories['best-practices'].score, seo: r.categories.seo.score,
        tbt: r.audits['total-blocking-time'].numericValue, fcp: r.audits['first-contentful-paint'].numericValue,
        lcp: r.audits['largest-contentful-paint'].numericValue, bytes: r.audits['total-byte-weight'].numericValue,
        failed,
    });
    console.log(`run ${i}: ${JSON.stringify(rows.at(-1))}`);
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[(s.length - 1) >> 1]; };
const keys = ['performance', 'accessibility', 'best-practices', 'seo', 'tbt', 'fcp', 'lcp', 'bytes'];
const shown = (k, v) => (['tbt', 'fcp', 'lcp', 'bytes'].includes(k) ? v.toFixed(0) : v.toFixed(2));
console.log(`median of ${runs}: ${keys.map((k) => `${k} ${shown(k, median(rows.map((r) => r[k])))}`).join(', ')}`);
JS
rm -rf "$OUT"
