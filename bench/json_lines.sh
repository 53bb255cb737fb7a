#!/bin/sh
# The report tool's batch: estimates per second of brickcalc-report
# --json-lines over an input of LINES lines (default 100 000), cycling through
# four estimates (the first display; a longer building with two windows; two
# gables, four windows and a door; another brick with a price), each line
# with a corner height of its own.
#
#   bench/json_lines.sh BUILD_DIR [LINES]
#
# Checks first that every line gets a complete report, then times the batch
# with hyperfine (the answers go to /dev/null) and prints the estimates per
# second of the median run.
set -eu
BUILD=$1
LINES=${2:-100000}
TOOL="$BUILD/tools/brickcalc-report"
WORK=$(mktemp -d /tmp/brickcalc-json-lines-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

LC_ALL=C awk -v n="$LINES" 'BEGIN {
    for (i = 0; i < n; i++) {
        h = sprintf("\"Edit_h\": \"%d,%d\"", 2 + int((i % 50) / 10), i % 10)
        k = i % 4
        if (k == 0) {
            printf "{%s}\n", h
        } else if (k == 1) {
            printf "{\"Edit_b\": \"10,5\", \"CSpinEdit_WindowCount\": \"2\", \"ComboBox_Window\": 1, \"CheckBox_WindowS\": false, %s}\n", h
        } else if (k == 2) {
            printf "{\"CSpinEdit_FrontCount\": \"2\", \"Edit_FrontWidth\": \"3\", \"Edit_FrontLong\": \"2\", \"CSpinEdit_WindowCount\": \"4\", \"ComboBox_Window\": 1, \"CSpinEdit_DoorCount\": \"1\", \"ComboBox_Door\": 3, %s}\n", h
        } else {
            printf "{\"Edit_b\": \"12\", \"Edit_a\": \"9,5\", %s, \"ComboBox_Brick\": 2, \"Edit_BrickPrice\": \"14,9\"}\n", h
        }
    }
}' >"$WORK/input.jsonl"

"$TOOL" --json-lines <"$WORK/input.jsonl" >"$WORK/answers.jsonl"
answers=$(wc -l <"$WORK/answers.jsonl")
complete=$(grep -c '"error":null}$' "$WORK/answers.jsonl" || true)
if [ "$answers" -ne "$LINES" ] || [ "$complete" -ne "$LINES" ]; then
    echo "json_lines.sh: $answers answers, $complete complete, for $LINES lines" >&2
    exit 1
fi
echo "input: $LINES lines, $(wc -c <"$WORK/input.jsonl") bytes;" \
    "answers: $(wc -c <"$WORK/answers.jsonl") bytes"

hyperfine --warmup 2 --runs "${RUNS:-10}" --export-json "$WORK/times.json" \
    "$TOOL --json-lines < $WORK/input.jsonl"
python3 - "$WORK/times.json" "$LINES" <<'PY'
import json, sys
result = json.load(open(sys.argv[1]))["results"][0]
lines = int(sys.argv[2])
print(f"median {result['median']:.3f} s: {lines / result['median']:,.0f} estimates per second "
      f"({result['median'] / lines * 1e6:.2f} µs per line)")
PY
