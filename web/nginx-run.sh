#!/bin/sh
# Serves a folder made by web/assemble.py with Debian's nginx, in the
# foreground, as the user who runs this (no root, no system configuration):
# web/nginx.conf with the folder, the address and a state folder of its own
# filled in.
#
#   nginx-run.sh SITE_DIR PORT [ADDRESS]     (ADDRESS defaults to 127.0.0.1)
#
# scripts/web.sh and the page's browser checks both start the page this way.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
SITE=$(cd "$1" && pwd)
PORT=$2
ADDRESS=${3:-127.0.0.1}
NGINX=${NGINX:-/usr/sbin/nginx}
if [ ! -x "$NGINX" ]; then
    echo "nginx-run.sh: $NGINX not found (scripts/deps.sh web installs it)" >&2
    exit 1
fi
STATE=$(mktemp -d "${TMPDIR:-/tmp}/brickcalc-nginx.XXXXXX")
# The worker must be able to enter it, whoever it runs as.
chmod 755 "$STATE"
# The configuration's placeholders take plain paths: a folder whose path
# holds a character nginx would read otherwise is refused.
case "$SITE$STATE" in
    *[\;\{\}\ \"\'\$\#]*)
        echo "nginx-run.sh: a path with a space, quote or one of ;{}\$# cannot be served" >&2
        exit 1
        ;;
esac
sed -e "s|@ROOT@|$SITE|g" -e "s|@STATE@|$STATE|g" -e "s|@LISTEN@|$ADDRESS:$PORT|g" \
    "$HERE/nginx.conf" >"$STATE/nginx.conf"
# nginx runs as a child, so that its state folder goes when it stops (a
# TERM or INT to this script stops it). -e: the log nginx writes before it
# has read its configuration.
set -- -e "$STATE/error.log" -p "$STATE" -c "$STATE/nginx.conf"
if [ "$(id -u)" -eq 0 ]; then
    # Started by root, nginx runs its worker as nobody, who may not enter
    # the folder (a clone under /root, whose mode is 700): the worker is the
    # folder's owner instead, who can read it.
    set -- "$@" -g "user $(stat -c %U "$SITE") $(stat -c %G "$SITE");"
fi
"$NGINX" "$@" &
SERVER=$!
stop() {
    kill "$SERVER" 2>/dev/null || true
    wait "$SERVER" 2>/dev/null || true
    rm -rf "$STATE"
}
trap 'stop; exit 0' TERM INT HUP
status=0
wait "$SERVER" || status=$?
[ "$status" -ne 0 ] && cat "$STATE/error.log" >&2
rm -rf "$STATE"
exit "$status"
