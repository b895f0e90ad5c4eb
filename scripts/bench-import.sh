#!/usr/bin/env bash
# Time and peak memory of the import (okato_import, which is what ter_pick --import runs) on
# hostile sources beside the real ones: a 5 GiB sparse file of zero bytes, a JSON file whose
# one name is 200 MB, 10 million empty lines, and the real CSV (Windows-1251 and UTF-8) and
# the 45 JSON files from ../shared/data/okato-source when present. Each run is measured with
# /usr/bin/time -v (OKATO_SOURCE names another directory of the real data); the table gives the exit status, the seconds, the peak resident memory
# and the size of what was written.
# Usage: scripts/bench-import.sh [path/to/okato_import]   (default: an optimised build of it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-}
if [ -z "$program" ]; then
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_GUI=OFF \
        -DTER_PICK_BUILD_TESTS=OFF -DTER_PICK_SHIP_CLASSIFIER=OFF >/dev/null
    cmake --build "$root/build/release" --target okato_import >/dev/null
    program="$root/build/release/src/okatoimport/okato_import"
fi
program=$(readlink -f "$program")
shared=${OKATO_SOURCE:-$root/../shared/data/okato-source}
work="$root/build/bench-import"
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# The hostile files. A sparse file costs no disk; the long name does (200 MB, removed after).
truncate -s 5G "$work/zeros.csv"
{ printf '[{"code": "45000000000", "name": "'; head -c 200000000 /dev/zero | tr '\0' 'x'; printf ' район"}]'; } \
    >"$work/long-name.json"
head -c 10000000 /dev/zero | tr '\0' '\n' >"$work/empty-lines.csv"

measure() { # label, sources...
    local label=$1; shift
    local status=0
    (cd "$work" && /usr/bin/time -v "$program" "$@" --output "$work/out.spr" >/dev/null 2>"$work/time.txt") || status=$?
    local seconds kib written=0
    seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt" \
        | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
    kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    [ -f "$work/out.spr" ] && written=$(stat -c %s "$work/out.spr")
    printf '%-38s %6s %9s s %9s MiB %11s bytes\n' "$label" "$status" "$seconds" "$((kib / 1024))" "$written"
    rm -f "$work/out.spr"
}

printf '%-38s %6s %11s %13s %17s\n' "source" "status" "time" "peak memory" "written"
measure "5 GiB of zero bytes (sparse)" zeros.csv
measure "a JSON name of 200 MB" long-name.json
measure "10 million empty lines" empty-lines.csv
if [ -f "$shared/okato-45-01.csv" ]; then
    iconv -f CP1251 -t UTF-8 "$shared/okato-45-01.csv" >"$work/utf8.csv"
    measure "real CSV, Windows-1251 ($(( $(stat -c %s "$shared/okato-45-01.csv") / 1024 )) KiB)" "$shared/okato-45-01.csv"
    measure "real CSV as UTF-8" utf8.csv
    measure "real JSON, 45 files ($(( $(du -sk "$shared" | cut -f1) / 1024 )) MiB)" "$shared"
    # The whole classifier as one CSV, as the statistics office publishes it (20-23 MB).
    "$program" "$shared" --output "$work/all.spr" >/dev/null
    LC_ALL=C awk '{ t = substr($0, 1, 2); k1 = substr($0, 3, 3); k2 = substr($0, 6, 3); k3 = substr($0, 9, 3);
           n = substr($0, 15, 40); sub(/ +$/, "", n); gsub(/"/, "\"\"", n);
           printf "\"%s\";\"%s\";\"%s\";\"%s\";\"1\";\"%s\";\"\";\"\";\"1/2020\";\"1\";\"01.01.2020\";\"01.01.2020\"\r\n",
                  t, k1, k2, k3, n }' "$work/all.spr" >"$work/all.csv"
    rm -f "$work/all.spr"
    measure "whole classifier as one CSV ($(( $(stat -c %s "$work/all.csv") / 1048576 )) MiB)" all.csv
fi
