#!/bin/sh
# brickcalc-report --csv read back by LibreOffice Calc, headless: every number
# the tool writes bare must be a number cell of that value, every text a text
# cell (csv_read_back.py compares them).
#
#   csv_calc_check.sh TOOL WORKDIR
#
# The file is imported as Calc imports a CSV for a Russian user (";" between
# fields, UTF-8, the Russian locale's decimal comma), and in the comma style
# as for an English one. Calc runs with a profile of its own under WORKDIR,
# so that no user's settings take part. Exit 77 (skipped) without soffice or
# python3.
set -eu
tool=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v soffice >/dev/null 2>&1 || { echo "soffice not found"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 not found"; exit 77; }

rm -rf "$work"
mkdir -p "$work/out"
profile="file://$work/profile"

# One style: every case's file written by the tool, then all of them
# converted by one start of Calc, then each compared.
check_style() {
    style=$1
    if [ "$style" = comma ]; then
        option=--csv=comma
        filter="CSV:44,34,76,1,,1033"
        separator=,
    else
        option=--csv
        filter="CSV:59,34,76,1,,1049"
        separator=";"
    fi
    files=""
    while read -r name args; do
        status=0
        # The arguments are words without blanks.
        # shellcheck disable=SC2086
        "$tool" "$option" $args >"$work/${name}_$style.csv" || status=$?
        if [ "$status" -ne 0 ]; then
            echo "$name: the tool ended with $status"
            exit 1
        fi
        files="$files $work/${name}_$style.csv"
    done <"$work/cases"
    # shellcheck disable=SC2086
    soffice --headless "-env:UserInstallation=$profile" --infilter="$filter" \
        --convert-to fods --outdir "$work/out" $files >"$work/soffice_$style.log" 2>&1 || {
        cat "$work/soffice_$style.log"
        exit 1
    }
    for file in $files; do
        name=$(basename "$file" .csv)
        echo "$name:"
        python3 "$here/csv_read_back.py" "$file" "$work/out/$name.fods" "$separator" || failed=1
    done
}

# The defaults with an order; openings, packs and a price (item texts with
# commas); numbers in scientific form (a brick width of 0.05 mm) and large
# ones; negative ones (openings larger than the walls, which buy nothing).
cat >"$work/cases" <<'CASES'
defaults --order
openings window_count=2 ComboBox_Window=1 door_count=1 ComboBox_Door=3 gable_count=2 gable_width=3 gable_height=2 brick_price=14,9 bricks_per_pallet=480 dry_mix_per_cubic_metre=1700 bag_mass=25 mesh_piece_length=2,5 brick_waste_percent=7,5
extremes brick_width=0,05 mesh_waste_percent=0 building_length=123456,789 brick_price=0,01
negative window_count=1 windows_by_total_area=1 windows_total_area=100 brick_price=3 bricks_per_pallet=100
CASES
failed=0
check_style semicolon
check_style comma
exit $failed
