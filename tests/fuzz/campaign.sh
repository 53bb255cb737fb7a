#!/bin/sh
# A long fuzzing campaign, by hand (not part of the test suite):
#
#   tests/fuzz/campaign.sh SECONDS [TARGET] [WORK_DIR]
#
# Runs TARGET (engine_fuzz by default, report_arguments_fuzz or
# report_json_lines_fuzz) for SECONDS
# through run_fuzz.sh, keeping what it grows in WORK_DIR (default
# /tmp/brickcalc-fuzz-campaign), then minimises that corpus together with the
# seeds into WORK_DIR/minimised-TARGET: the inputs that reach no feature
# beyond the others are dropped. Copy that folder over tests/fuzz/seeds/TARGET
# when it has grown usefully, and record the run in tests/fuzz/README.md from
# the last lines of the log.
set -eu
SRC=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_TO_RUN=$1
TARGET=${2:-engine_fuzz}
WORK=${3:-/tmp/brickcalc-fuzz-campaign}
SEEDS="$SRC/tests/fuzz/seeds/$TARGET"
mkdir -p "$WORK"
status=0
sh "$SRC/tests/fuzz/run_fuzz.sh" "$SRC" "$WORK" "$SECONDS_TO_RUN" "$TARGET" || status=$?
rm -rf "$WORK/minimised-$TARGET"
mkdir -p "$WORK/minimised-$TARGET"
"$WORK/build/$TARGET" -merge=1 -max_len=4096 "$WORK/minimised-$TARGET" \
    "$WORK/corpus-$TARGET" "$SEEDS"
echo "campaign.sh: $(ls "$WORK/minimised-$TARGET" | wc -l) inputs," \
    "$(du -sk "$WORK/minimised-$TARGET" | cut -f1) KiB after minimising;" \
    "fuzzer status $status"
exit "$status"
