#!/bin/sh
# Builds the program and starts the window. Only what the window needs is
# installed and built: no test suite, no benchmarks.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$ROOT/build"}
"$ROOT/scripts/deps.sh" run
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRICKCALC_BUILD_TESTS=OFF -DBRICKCALC_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" --target brickcalc
exec "$BUILD_DIR/ui/brickcalc"
