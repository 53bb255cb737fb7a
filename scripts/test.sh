#!/bin/sh
# Builds everything and runs the whole test suite, as many entries at once as
# the machine has processors (CTEST_PARALLEL_LEVEL sets another number; the
# entries that build trees of their own claim more than one).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$ROOT/build"}
export BUILD_DIR
"$ROOT/scripts/build.sh"
cd "$BUILD_DIR"
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL
ctest --output-on-failure --timeout 600 "$@"
