#!/bin/sh
# Runs the report tool of this machine and another build of it on every
# control set of control_sets.txt and compares what they give, byte for
# byte: standard output, standard error and exit status.
#
#   compare_reports.sh WORK_DIR NAME HOST_TOOL OTHER_TOOL [LAUNCHER...]
#
# OTHER_TOOL is the other build's tool, started by the LAUNCHER's words where
# it needs one (an emulator and its arguments); NAME names it in the messages
# and WORK_DIR/NAME holds its outputs beside WORK_DIR/host. Both run under
# the C.UTF-8 locale.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$1
NAME=$2
HOST_TOOL=$3
OTHER_TOOL=$4
shift 4
# Blanks part the launcher's words, as in the test programs' launcher: the
# positional parameters are each control set's arguments below.
LAUNCHER="$*"

rm -rf "$OUT/host" "${OUT:?}/$NAME"
mkdir -p "$OUT/host" "$OUT/$NAME"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
status=0
count=0
TAB=$(printf '\t')
while IFS= read -r line; do
    case "$line" in
        '' | '#'*) continue ;;
    esac
    name=${line%%"$TAB"*}
    args=""
    [ "$name" = "$line" ] || args=${line#*"$TAB"}
    # The fields after the name are the arguments, one per tab.
    set -f
    old_ifs=$IFS
    IFS=$TAB
    # shellcheck disable=SC2086
    set -- $args
    IFS=$old_ifs
    set +f
    rc=0
    "$HOST_TOOL" "$@" </dev/null >"$OUT/host/$name.out" 2>"$OUT/host/$name.err" || rc=$?
    echo "$rc" >"$OUT/host/$name.status"
    # A set that the tool here cannot run proves nothing by agreeing.
    if [ "$rc" -gt 2 ] || { [ ! -s "$OUT/host/$name.out" ] && [ ! -s "$OUT/host/$name.err" ]; }; then
        echo "report tool, $name: no report here (status $rc)"
        status=1
    fi
    rc=0
    # shellcheck disable=SC2086
    $LAUNCHER "$OTHER_TOOL" "$@" </dev/null >"$OUT/$NAME/$name.out" 2>"$OUT/$NAME/$name.err" || rc=$?
    echo "$rc" >"$OUT/$NAME/$name.status"
    for part in out err status; do
        if ! cmp -s "$OUT/host/$name.$part" "$OUT/$NAME/$name.$part"; then
            echo "report tool, $name: $NAME differs from this machine ($part):"
            diff -u "$OUT/host/$name.$part" "$OUT/$NAME/$name.$part" || true
            status=1
        fi
    done
    count=$((count + 1))
done <"$HERE/control_sets.txt"

if [ "$status" -eq 0 ]; then
    echo "report tool: $count control sets, $NAME output identical to this machine's"
fi
exit "$status"
