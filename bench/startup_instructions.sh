#!/bin/sh
# Start-up cost of the program against the bare Qt floor, in instructions.
#
#   bench/startup_instructions.sh [BUILD_DIR] [--pairs N] [--keep DIR]
#
# BUILD_DIR (default /tmp/build-benchui) holds bench/startup_brickcalc and
# bench/startup_floor. Both run on the offscreen platform under valgrind's
# callgrind, in pairs (product, floor, ...; default 3 pairs), from process
# start to the first exposure of the window, the dynamic loader and the exit
# included. The script prints each pair's instruction counts and their ratio,
# then the medians and the ratio of the medians. A count moves by a few
# hundred thousand between runs (where the loader maps the libraries), not
# with the machine's load, which is why it suits a shared machine where times
# do not. --keep DIR keeps every run's profile there (callgrind.<side>.<n>),
# for callgrind_annotate. As with startup_pairs.py, the two windows' widget
# mixes (`--describe`) must be the same before anything is counted.
set -eu

BUILD=/tmp/build-benchui
PAIRS=3
KEEP=
while [ $# -gt 0 ]; do
    case "$1" in
        --pairs) PAIRS=$2; shift 2 ;;
        --keep) KEEP=$2; shift 2 ;;
        -*) echo "usage: $0 [BUILD_DIR] [--pairs N] [--keep DIR]" >&2; exit 2 ;;
        *) BUILD=$1; shift ;;
    esac
done
case "$PAIRS" in
    '' | *[!0-9]* | 0) echo "startup_instructions: --pairs takes a whole number from 1" >&2; exit 2 ;;
esac
PRODUCT=$BUILD/bench/startup_brickcalc
FLOOR=$BUILD/bench/startup_floor
for program in "$PRODUCT" "$FLOOR"; do
    if [ ! -x "$program" ]; then
        echo "startup_instructions: $program is missing; build the targets" \
             "startup_brickcalc and startup_floor" >&2
        exit 1
    fi
done
command -v valgrind >/dev/null || { echo "startup_instructions: valgrind is missing" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
if [ -n "$KEEP" ]; then
    mkdir -p "$KEEP"
    OUT=$KEEP
else
    OUT=$WORK
fi
# The same environment as startup_pairs.py: offscreen, a runtime directory of
# its own, no display or session of the user's.
mkdir -m 700 "$WORK/runtime"
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=offscreen \
        XDG_RUNTIME_DIR="$WORK/runtime" "$@"
}

run "$PRODUCT" --describe >"$WORK/product.mix"
run "$FLOOR" --describe >"$WORK/floor.mix"
if ! cmp -s "$WORK/product.mix" "$WORK/floor.mix"; then
    echo "startup_instructions: the widget mixes differ:" >&2
    diff "$WORK/product.mix" "$WORK/floor.mix" >&2 || true
    exit 1
fi

# Instructions of one run, as callgrind's summary line counts them.
count() {
    side=$1
    program=$2
    n=$3
    run valgrind --tool=callgrind --callgrind-out-file="$OUT/callgrind.$side.$n" \
        "$program" 2>"$WORK/log" || { cat "$WORK/log" >&2; exit 1; }
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$WORK/log"
}

echo "pairs $PAIRS, offscreen, valgrind $(valgrind --version | sed 's/^valgrind-//')," \
     "$(sed -n 's/^children //p' "$WORK/product.mix") child widgets in both windows"
printf '%-6s%16s%16s%8s\n' pair brickcalc floor ratio
i=1
: >"$WORK/product.counts"
: >"$WORK/floor.counts"
while [ "$i" -le "$PAIRS" ]; do
    p=$(count product "$PRODUCT" "$i")
    f=$(count floor "$FLOOR" "$i")
    echo "$p" >>"$WORK/product.counts"
    echo "$f" >>"$WORK/floor.counts"
    printf '%-6s%16s%16s%8s\n' "$i" "$p" "$f" "$(echo "$p $f" | awk '{printf "%.3f", $1 / $2}')"
    i=$((i + 1))
done
median() {
    sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}
p=$(median "$WORK/product.counts")
f=$(median "$WORK/floor.counts")
printf '%-6s%16s%16s%8s\n' median "$p" "$f" "$(echo "$p $f" | awk '{printf "%.3f", $1 / $2}')"
