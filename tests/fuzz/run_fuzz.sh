#!/bin/sh
# Builds the libFuzzer targets with clang and runs one of them for a bounded
# time on a copy of its seed corpus.
#
#   run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS [TARGET [SEEDS]]
#
# TARGET is engine_fuzz (the default) or report_arguments_fuzz; its seeds are
# tests/fuzz/seeds/TARGET unless SEEDS names another folder. New inputs go to
# WORK_DIR/corpus-TARGET; the seeds in the source tree stay as they are.
# BRICKCALC_FUZZ_SOFT_EXTENDED=1 builds the extended type on GNU MPFR, =0 on
# the x87; unset, the target processor decides.
# Exits 77 (reported by CTest as skipped) when no clang++ is installed;
# otherwise with the fuzzer's own status: 0 when nothing was found.
set -eu
SRC=$1
WORK=$2
SECONDS_TO_RUN=$3
TARGET=${4:-engine_fuzz}
SEEDS=${5:-"$SRC/tests/fuzz/seeds/$TARGET"}
if [ ! -d "$SEEDS" ]; then
    echo "run_fuzz.sh: no seeds for $TARGET in $SEEDS" >&2
    exit 2
fi

CLANG_TREE_WHAT="the fuzz test"
. "$SRC/tests/support/clang_tree.sh"
ARITHMETIC=""
if [ -n "${BRICKCALC_FUZZ_SOFT_EXTENDED:-}" ]; then
    ARITHMETIC="-DBRICKCALC_SOFT_EXTENDED=$BRICKCALC_FUZZ_SOFT_EXTENDED"
fi
# shellcheck disable=SC2086
cmake -S "$SRC/tests/fuzz/project" -B "$WORK/build" $GENERATOR \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRICKCALC_SOURCE_DIR="$SRC" $ARITHMETIC
cmake --build "$WORK/build" --parallel 2 --target "$TARGET"

mkdir -p "$WORK/corpus-$TARGET"
cd "$WORK"
exec "$WORK/build/$TARGET" -max_total_time="$SECONDS_TO_RUN" -timeout=10 \
    -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    "$WORK/corpus-$TARGET" "$SEEDS"
