#!/bin/sh
# Configures and builds the project into build/ (or $BUILD_DIR): everything,
# the tests and benchmarks included. Extra arguments go to CMake.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$ROOT/build"}
"$ROOT/scripts/deps.sh" test
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRICKCALC_BUILD_TESTS=ON -DBRICKCALC_BUILD_BENCH=ON "$@"
cmake --build "$BUILD_DIR"
