#!/bin/sh
# Builds the web page into build/web/ (or $BUILD_DIR/web) and serves it at
# http://127.0.0.1:8000/ (PORT sets another port) with Debian's nginx,
# configured by web/nginx.conf as it is to be deployed (web/nginx-run.sh).
# With --build-only it stops after the build. The folder is the whole site;
# README.md ("The web page") says how to deploy it.
#
#   native build (brickcalc-report: the form's description for the manifest;
#   render_art: the icons) + web/build-module.sh (the engine as WebAssembly)
#   --> web/assemble.py --> build/web/ --> web/nginx-run.sh (nginx)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$ROOT/build"}
PORT=${PORT:-8000}

"$ROOT/scripts/deps.sh" web
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBRICKCALC_BUILD_TESTS=OFF -DBRICKCALC_BUILD_BENCH=OFF
fi
cmake --build "$BUILD_DIR" --target brickcalc-report render_art
sh "$ROOT/web/build-module.sh" "$ROOT" "$BUILD_DIR/wasm"
python3 "$ROOT/web/assemble.py" --root "$ROOT" --module-dir "$BUILD_DIR/wasm/build/web" \
    --report-tool "$BUILD_DIR/tools/brickcalc-report" --render-art "$BUILD_DIR/tools/render_art" \
    --out "$BUILD_DIR/web"
echo "The page is in $BUILD_DIR/web/"

[ "${1:-}" = --build-only ] && exit 0
echo "Serving it at http://127.0.0.1:$PORT/ (Ctrl+C stops)"
exec sh "$ROOT/web/nginx-run.sh" "$BUILD_DIR/web" "$PORT"
