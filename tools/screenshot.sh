#!/bin/sh
# Makes the README's screenshot: the built window, framed by Openbox on a
# private Xvfb display, after one click on "Расчитать" with the default
# inputs, so that the pane shows the 27-line default report.
#
#   tools/screenshot.sh [OUTPUT.png]       (default: docs/screenshot.png)
#
# Uses the program and the session command in $BUILD_DIR (default: build/);
# build them first (./scripts/build.sh). Needs Xvfb, xauth, openbox, xdotool,
# xclip, x11-utils and imagemagick, which scripts/deps.sh installs.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$ROOT/build"}
OUTPUT=${1:-"$ROOT/docs/screenshot.png"}
PROGRAM="$BUILD_DIR/ui/brickcalc"

if [ ! -x "$PROGRAM" ]; then
    echo "screenshot.sh: $PROGRAM is not built; run ./scripts/build.sh first" >&2
    exit 1
fi

# A display of our own with Openbox on it, from the end-to-end checks'
# session command; this script runs itself again inside it.
if [ -z "${BRICKCALC_SCREENSHOT_SESSION:-}" ]; then
    SESSION="$BUILD_DIR/tests/e2e/brickcalc-xsession"
    if [ ! -x "$SESSION" ]; then
        echo "screenshot.sh: $SESSION is not built; run ./scripts/build.sh first" >&2
        exit 1
    fi
    BRICKCALC_SCREENSHOT_SESSION=1 exec "$SESSION" --window-manager --screen 1600x1000 \
        -- "$0" "$OUTPUT"
fi

WORK=$(mktemp -d)
APP_PID=""
cleanup() {
    if [ -n "$APP_PID" ]; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Polls a command until it succeeds; gives up after about 30 s.
wait_for() {
    what=$1
    shift
    tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ]; then
            echo "screenshot.sh: timed out waiting for $what" >&2
            exit 1
        fi
        sleep 0.1
    done
}

LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$PROGRAM" >"$WORK/brickcalc.log" 2>&1 &
APP_PID=$!
wait_for "the window" xdotool search --onlyvisible --pid "$APP_PID" --name 'версия'
WINDOW=$(xdotool search --onlyvisible --pid "$APP_PID" --name 'версия' | head -n 1)

# The client area on the screen, and the frame round it.
info=$(xwininfo -id "$WINDOW")
X=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
W=$(echo "$info" | sed -n 's/.*Width: *//p')
H=$(echo "$info" | sed -n 's/.*Height: *//p')
set -- $(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')
LEFT=$1 RIGHT=$2 TOP=$3 BOTTOM=$4

# Openbox holds a click until it has focused the window, while keys go on
# at once: each click parks the pointer in a corner of its own and counts as
# delivered once the pointer is seen there.
PARK=0
click_at() {
    PARK=$((PARK + 1))
    xdotool mousemove "$1" "$2" click 1 mousemove "$PARK" 0
    wait_for "a click" pointer_parked
}
pointer_parked() { xdotool getmouselocation | grep -q "^x:$PARK y:0 "; }

# "Расчитать": the column's margin, the five groups (the optional ones
# folded to 42) and the button's place in the command strip.
click_at $((X + 5 + 10 + 37)) $((Y + 5 + 99 + 265 + 42 * 3 + 8 + 12))
# Once the pane's text reads back through the clipboard, the report is in
# place; Ctrl+Home then drops the selection again.
PANE_X=$((X + 489 + 167))
PANE_Y=$((Y + 5 + 263))
click_at "$PANE_X" "$PANE_Y"
xdotool key ctrl+a ctrl+c
report_shown() { xclip -o -selection clipboard | grep -q 'Нагрузка на фундамент'; }
wait_for "the report" report_shown
xdotool key ctrl+Home

mkdir -p "$(dirname "$OUTPUT")"
import -window root \
    -crop "$((W + LEFT + RIGHT))x$((H + TOP + BOTTOM))+$((X - LEFT))+$((Y - TOP))" +repage \
    -strip "$OUTPUT"
echo "wrote $OUTPUT"
