#!/bin/sh
# Builds the program and starts the window.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$ROOT/build"}
export BUILD_DIR
"$ROOT/scripts/build.sh"
exec "$BUILD_DIR/ui/brickcalc"
