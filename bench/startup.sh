#!/bin/sh
# Start-up figures: process start to the window's first show, and peak memory,
# of the program's start-up (startup_brickcalc) against a bare Qt window of the
# same size and widget mix (startup_floor), on the offscreen platform and on a
# real X server (a private Xvfb display of the end-to-end checks' kind, which
# brickcalc-xsession starts and stops; this script runs itself again on it).
#
# The two programs run in separate series here, so a load that comes and goes
# on a shared machine can fall on one of them only. The start-up targets are
# measured with startup_pairs.py instead (paired, interleaved runs, CPU time
# and peak memory, offscreen); this script adds the X server's side.
#
#   bench/startup.sh [BUILD_DIR]     (default /tmp/build-benchui)
#
# BUILD_DIR must hold the targets startup_brickcalc, startup_floor and
# brickcalc-xsession. Environment: RUNS (hyperfine runs, default 20), WARMUP
# (default 3), RSS_RUNS (runs of /usr/bin/time -v, default 9).
# Needs hyperfine, /usr/bin/time, Xvfb and xauth (for the session) and
# python3.
set -eu

build=${1:-/tmp/build-benchui}
runs=${RUNS:-20}
warmup=${WARMUP:-3}
rss_runs=${RSS_RUNS:-9}

product="$build/bench/startup_brickcalc"
floor="$build/bench/startup_floor"
session="$build/tests/e2e/brickcalc-xsession"
for program in "$product" "$floor" "$session"; do
    if [ ! -x "$program" ]; then
        echo "startup.sh: $program is missing; build the targets startup_brickcalc," \
            "startup_floor and brickcalc-xsession" >&2
        exit 2
    fi
done

work=$(mktemp -d)
cleanup() {
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Qt wants a private runtime directory; an own one keeps its warning out of
# the timings and leaves the user's alone.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SESSION_MANAGER

# The floor only means something while it has the product's widget count.
QT_QPA_PLATFORM=offscreen "$product" --describe >"$work/product.txt"
QT_QPA_PLATFORM=offscreen "$floor" --describe >"$work/floor.txt"
product_children=$(sed -n 's/^children //p' "$work/product.txt")
floor_children=$(sed -n 's/^children //p' "$work/floor.txt")
if [ "$product_children" != "$floor_children" ]; then
    echo "startup.sh: the floor has $floor_children child widgets, the window $product_children;" \
        "bring startup_floor.cpp back to the window's mix" >&2
    exit 1
fi
echo "Child widgets: $product_children in both windows"

median_rss() {
    i=0
    : >"$work/rss"
    while [ "$i" -lt "$rss_runs" ]; do
        /usr/bin/time -v "$1" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p' >>"$work/rss"
        i=$((i + 1))
    done
    sort -n "$work/rss" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

measure() {
    platform=$1
    echo
    echo "== $platform"
    hyperfine -N --warmup "$warmup" --runs "$runs" --style basic \
        --export-json "$work/$platform.json" \
        -n startup_brickcalc "$product" -n startup_floor "$floor"
    product_rss=$(median_rss "$product")
    floor_rss=$(median_rss "$floor")
    python3 - "$work/$platform.json" "$platform" "$product_rss" "$floor_rss" <<'EOF'
import json, statistics, sys
results = {r["command"]: r["times"] for r in json.load(open(sys.argv[1]))["results"]}
platform, product_rss, floor_rss = sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
product = statistics.median(results["startup_brickcalc"]) * 1000
floor = statistics.median(results["startup_floor"]) * 1000
print(f"{platform}: median time  brickcalc {product:.1f} ms, floor {floor:.1f} ms, "
      f"ratio {product / floor:.2f}")
print(f"{platform}: median peak RSS  brickcalc {product_rss / 1024:.1f} MiB, "
      f"floor {floor_rss / 1024:.1f} MiB, ratio {product_rss / floor_rss:.2f}")
EOF
}

if [ -n "${BRICKCALC_STARTUP_ON_X:-}" ]; then
    export QT_QPA_PLATFORM=xcb
    measure xcb
    exit 0
fi

export QT_QPA_PLATFORM=offscreen
unset DISPLAY
measure offscreen

BRICKCALC_STARTUP_ON_X=1 "$session" --screen 1280x1024 -- "$0" "$build"
