#!/bin/sh
# Builds the engine, the report tool and their tests again in a tree of their
# own with the extended type on GNU MPFR (BRICKCALC_SOFT_EXTENDED=ON, no
# window, no benchmarks) and runs that tree's tests: the whole engine and
# report-tool suite, both locales, and the differential test against the x87.
#
#   run_soft_tree.sh SOURCE_DIR WORK_DIR [CXX]
#
# CXX is the compiler of the outer build, so both trees are built alike.
set -eu
SRC=$1
mkdir -p "$2"
WORK=$(cd "$2" && pwd)
COMPILER=${3:-}

GENERATOR=""
if command -v ninja >/dev/null 2>&1; then
    GENERATOR="-G Ninja"
fi
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
COMPILER_ARG=""
if [ -n "$COMPILER" ]; then
    COMPILER_ARG="-DCMAKE_CXX_COMPILER=$COMPILER"
fi
# shellcheck disable=SC2086
cmake -S "$SRC" -B "$WORK/build" $GENERATOR $LAUNCHER $COMPILER_ARG \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKCALC_SOFT_EXTENDED=ON \
    -DBRICKCALC_BUILD_UI=OFF -DBRICKCALC_BUILD_BENCH=OFF -DBRICKCALC_WASM_TESTS=OFF \
    >"$WORK/configure.log" 2>&1 ||
    { cat "$WORK/configure.log"; exit 1; }
cmake --build "$WORK/build" --parallel 2
cd "$WORK/build"
# The fuzz targets have an entry of their own for this arithmetic; the other
# processors' trees and the WebAssembly one (left out above) are the outer
# build's.
exec ctest --output-on-failure --parallel 2 --label-exclude "fuzz|cross"
