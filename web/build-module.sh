#!/bin/sh
# Builds the WebAssembly tree: the engine, the report tool (run under node),
# the engine's GoogleTest suite and the web page's module (web/), with
# Debian's emscripten on the MPFR path, GMP and MPFR coming from
# scripts/wasm-deps.sh (built once per machine, outside the clone).
#
#   build-module.sh SOURCE_DIR WORK_DIR
#
# The tree is WORK_DIR/build: tools/brickcalc-report.js, tests/engine/
# engine_tests.js, and in web/ the three files the page loads: engine.js,
# brickcalc.js and brickcalc.wasm. scripts/web.sh and the tests (tests/wasm)
# both build it, into build/wasm.
set -eu
SRC=$1
mkdir -p "$2"
WORK=$(cd "$2" && pwd)
JOBS=${BRICKCALC_WASM_JOBS:-2}
# Emscripten's JavaScript passes load Debian's acorn from the system's
# node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

PREFIX=$("$SRC/scripts/wasm-deps.sh")

# The report tool's JSON library is header-only: the machine's copy, in a
# root of its own, so that the compiler never searches /usr/include, whose
# headers are this machine's C library's. Times are kept, so an unchanged
# header rebuilds nothing.
JSON=$WORK/json
rm -rf "$JSON"
mkdir -p "$JSON/include" "$JSON/share/cmake"
cp -Rp /usr/include/nlohmann "$JSON/include/"
cp -Rp /usr/share/cmake/nlohmann_json "$JSON/share/cmake/"

# The page ships this optimisation; the tests run what it ships. -O2, not
# -Os: an estimate takes less than half the time for 1 % more bytes
# (bench/README.md), mostly because -Os calls the function table through
# the slow wasmTable.get in every exception-handling trampoline.
cmake -S "$SRC" -B "$WORK/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/toolchains/wasm32-emscripten.cmake" \
    -DBRICKCALC_WASM_PREFIX="$PREFIX" -DBRICKCALC_WASM_JSON_PREFIX="$JSON" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBRICKCALC_BUILD_UI=OFF -DBRICKCALC_BUILD_BENCH=OFF -DBRICKCALC_BUILD_TESTS=ON \
    >"$WORK/configure.log" 2>&1 || {
    cat "$WORK/configure.log"
    exit 1
}
cmake --build "$WORK/build" --parallel "$JOBS" --target brickcalc-report engine_tests brickcalc_web
