#!/bin/sh
# Builds the random user and the window library with clang and the address
# and undefined-behaviour sanitizers in a tree of their own, then runs one
# session with LeakSanitizer on.
#
#   run_random.sh SOURCE_DIR WORK_DIR SECONDS
#
# BRICKCALC_RANDOM_SEED and BRICKCALC_RANDOM_ACTIONS pass through to the
# session (a set action count replaces the time bound). Exits 77 (reported by
# CTest as skipped) when no clang++ is installed; otherwise with the session's
# status: 0 when nothing was found.
set -eu
SRC=$1
mkdir -p "$2"
WORK=$(cd "$2" && pwd)
SECONDS_TO_RUN=$3

CLANG_TREE_WHAT="the sanitizer session"
. "$SRC/tests/support/clang_tree.sh"
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$SRC" -B "$WORK/build" $GENERATOR $LAUNCHER \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRICKCALC_SANITIZE=ON -DBRICKCALC_BUILD_BENCH=OFF >"$WORK/configure.log" 2>&1 ||
    { cat "$WORK/configure.log"; exit 1; }
# The build runs its own tools (the picture renderer, the version-record
# writer), sanitized too; their leaks at exit are no concern of the session.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$WORK/build" --target tst_random --parallel 2

cd "$WORK"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8
export BRICKCALC_RANDOM_SECONDS="${BRICKCALC_RANDOM_SECONDS:-$SECONDS_TO_RUN}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$SRC/tests/random/lsan.supp:print_suppressions=0"
exec "$WORK/build/tests/random/tst_random"
