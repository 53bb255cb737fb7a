#!/bin/sh
# Installs the page checks' npm packages, exactly as web/package-lock.json
# pins them, into a folder of the build tree (never into the source tree):
# once per lock file, so later runs start at once.
#
#   npm_ci.sh WEB_SOURCE_DIR TARGET_DIR
set -eu
SRC=$1
DEST=$2
mkdir -p "$DEST"
if [ -d "$DEST/node_modules" ] && cmp -s "$SRC/package-lock.json" "$DEST/package-lock.json"; then
    exit 0
fi
cp "$SRC/package.json" "$SRC/package-lock.json" "$DEST/"
cd "$DEST"
# No install scripts: neither package needs one, and playwright-core must not
# fetch a browser of its own (Debian's chromium is used).
exec npm ci --ignore-scripts --no-audit --no-fund
