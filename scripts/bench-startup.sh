#!/usr/bin/env bash
# Whole-program start-up and memory benchmark. Starts the optimised ter_pick afresh, again and
# again, under one Xvfb and one openbox, with region 46 of the full classifier
# (../shared's real one when present, otherwise a generated one of the same size), side by side
# with an empty Qt window of the same size, the same window with one label (what the least text
# costs), rofi -dmenu showing the same rows and ter_pick on a classifier of one line (its window
# with next to no data), in turn.
# The same table has ter_pick without a region, on a classifier ten times the full one, and
# with nothing kept from an earlier start ("nothing kept": a cache directory under /dev/null,
# which can hold nothing, as at the very first start); the other rows of ter_pick find the boxes and the first list that their
# warm-up round kept in the user's cache directory, as every start after the first does.
# Each run is timed to the first paint, to the complete window (the last damage before the
# window and its program are quiet for 100 ms, once it takes keys: bench/startup/startrun.cpp
# defines it) and to the exit after an Enter sent then. Then the peak memory of the program
# with the full and a one-line classifier, and the time and memory for 20 MB of line ends
# alone (LF, CR, CR LF).
# Then a second table: ter_pick.exe under Wine beside a plain Win32 window with one label
# (scripts/bench-startup-wine.sh), skipped with a message without Wine or the cross compiler.
# Usage: scripts/bench-startup.sh [runs]   (runs per program, default 15; STARTUP_RUNS also sets it)
# STARTUP_ALL_REGIONS=1 also starts ter_pick on every region of the full classifier
# (STARTUP_REGION_RUNS runs each, default 3) and reports the worst complete window.
# STARTUP_BEFORE=PROGRAM adds the rows of another build of ter_pick (an older one, say), run in
# turn with the others, for a before/after table from one run of a machine whose speed drifts.
# STARTUP_WINE=0 leaves out the Wine table. STARTUP_TRACE=DIR keeps every run's damage events
# there (startrun --trace), to check what the complete window was.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
runs=${1:-${STARTUP_RUNS:-15}}
line_feeds_limit=200 # seconds

if [ -z "${BENCH_STARTUP_INNER:-}" ]; then
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" --target ter_pick startrun empty_window make_classifier
    BENCH_STARTUP_INNER=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$runs"
    if [ "${STARTUP_WINE:-1}" != 0 ]; then
        "$root/scripts/bench-startup-wine.sh" "$runs"
    fi
    exit 0
fi

scratch=$(mktemp -d)
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORMTHEME= QT_QPA_PLATFORM=xcb
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$scratch"' EXIT
# The window manager is up once it has announced itself on the root window.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

program="$build/src/qt/ter_pick"
startrun="$build/bench/startup/startrun"
empty="$build/bench/startup/empty_window"

echo "load average: $(cut -d" " -f1-3 /proc/loadavg) on $(nproc) cores"
real="$root/../shared/data/okato-real/okato.spr"
if [ -r "$real" ]; then
    classifier_dir=$(cd "$(dirname "$real")" && pwd)
    echo "classifier: $classifier_dir/okato.spr"
else
    classifier_dir="$scratch/generated"
    mkdir -p "$classifier_dir"
    "$build/bench/startup/make_classifier" "$classifier_dir/okato.spr"
    # As a classifier in use is: written before the starts, which may then read it in parts.
    touch -d '1 hour ago' "$classifier_dir/okato.spr"
    echo "classifier: generated, $classifier_dir/okato.spr"
fi

start_dir() { # name, classifier directory: a start directory whose ter_pick.ini points there
    mkdir -p "$scratch/$1"
    printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$2" > "$scratch/$1/ter_pick.ini"
}
start_dir full "$classifier_dir"
mkdir -p "$scratch/empty" "$scratch/rofi" "$scratch/one-line" "$scratch/line-feeds" "$scratch/tenfold"
start_dir no-region "$classifier_dir"

# The rows region 46 shows: code, two spaces and the trimmed name, in UTF-8.
LC_ALL=C awk '{ sub(/\r$/, "") }
    substr($0, 1, 2) == "46" { n = substr($0, 15, 40); gsub(/^[\001- ]+|[\001- ]+$/, "", n); print substr($0, 1, 14) "  " n }' \
    "$classifier_dir/okato.spr" | iconv -f WINDOWS-1251 -t UTF-8 > "$scratch/rows46.txt"

# A classifier of one line: the same window with next to no data, which shows what the
# window itself costs.
printf '46000000000000\xcc\xee\xf1\xea\xee\xe2\xf1\xea\xe0\xff \xee\xe1\xeb\xe0\xf1\xf2\xfc\r\n' \
    > "$scratch/one-line/okato.spr"
start_dir one-line "$scratch/one-line"

# Ten copies of the full classifier one after another, codes kept: ten times the lines of
# every region, to see how the complete window grows with the data.
for _ in $(seq 10); do cat "$classifier_dir/okato.spr"; done > "$scratch/tenfold/okato.spr"
start_dir tenfold "$scratch/tenfold"

# The other build keeps its starts in a cache directory of its own: two builds may keep them in
# different formats under the same names, and would each make the other's anew on every run.
before_cases=()
if [ -n "${STARTUP_BEFORE:-}" ]; then
    before=(env XDG_CACHE_HOME="$scratch/before-cache" "$STARTUP_BEFORE" 46)
    before_cases=(--case="before, one-line classifier" "--dir=$scratch/one-line" --result=Sel_ok.prm "${before[@]}"
                  --case="before" "--dir=$scratch/full" --result=Sel_ok.prm "${before[@]}"
                  --case="before, classifier ×10" "--dir=$scratch/tenfold" --result=Sel_ok.prm "${before[@]}")
fi
rofi_case=()
if command -v rofi >/dev/null; then
    rofi_case=(--case=rofi "--dir=$scratch/rofi" "--stdin=$scratch/rows46.txt" --ref rofi -dmenu)
fi
trace_dir=""
[ -z "${STARTUP_TRACE:-}" ] || trace_dir=$(mkdir -p "$STARTUP_TRACE" && cd "$STARTUP_TRACE" && pwd)
trace() { [ -z "$trace_dir" ] || printf '%s\n' --trace "$trace_dir/$1.txt"; }
mapfile -t trace_startup < <(trace startup)
"$startrun" --runs "$runs" --timeout 30 --tsv "$scratch/startup.tsv" "${trace_startup[@]}" \
    --title "Start-up, region 46 ($(wc -l < "$scratch/rows46.txt") rows): start to the first paint, to the complete window and from the Enter then to the exit" \
    --case="empty Qt" "--dir=$scratch/empty" --ref "$empty" \
    --case="Qt, one label" "--dir=$scratch/empty" --ref "$empty" --label \
    "${rofi_case[@]}" \
    --case="ter_pick, one-line classifier" "--dir=$scratch/one-line" --result=Sel_ok.prm --ref "$program" 46 \
    --case=ter_pick "--dir=$scratch/full" --result=Sel_ok.prm "$program" 46 \
    --case="ter_pick, nothing kept" "--dir=$scratch/full" --result=Sel_ok.prm env XDG_CACHE_HOME=/dev/null "$program" 46 \
    --case="ter_pick, no region" "--dir=$scratch/no-region" "$program" \
    --case="ter_pick, classifier ×10" "--dir=$scratch/tenfold" --result=Sel_ok.prm "$program" 46 \
    "${before_cases[@]}"

# The yardsticks, from the medians: the complete window against the least Qt window with
# text and against the same window with next to no data, and how it grows with the data
# (the program's CPU time beside the clock, which a busy machine disturbs less).
echo
awk -F'\t' '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    { paint[$1] = $col["paint_ms"]; complete[$1] = $col["complete_ms"]; settle[$1] = $col["settle_ms"]; cpu[$1] = $col["cpu_settle_ms"] }
    function growth(v) {
        base = v["ter_pick, one-line classifier"]
        if (v["ter_pick"] - base <= 0) return "—"
        return sprintf("%.1f ×", (v["ter_pick, classifier ×10"] - base) / (v["ter_pick"] - base))
    }
    END {
        label = paint["Qt, one label"]; one = complete["ter_pick, one-line classifier"]
        printf "ter_pick complete window ÷ first paint of \"Qt, one label\": %.0f ÷ %.0f ms = %.2f ×\n", complete["ter_pick"], label, complete["ter_pick"] / label
        printf "ter_pick complete window ÷ that on a one-line classifier: %.0f ÷ %.0f ms = %.2f ×\n", complete["ter_pick"], one, complete["ter_pick"] / one
        printf "complete − first paint, clock (CPU) ms: one-line classifier %.0f (%.0f), full %.0f (%.0f), ten times the full %.0f (%.0f)\n", settle["ter_pick, one-line classifier"], cpu["ter_pick, one-line classifier"], settle["ter_pick"], cpu["ter_pick"], settle["ter_pick, classifier ×10"], cpu["ter_pick, classifier ×10"]
        printf "  beyond the one-line classifier, ten times the data takes %s as long by the clock, %s by CPU time (10 × is linear)\n", growth(settle), growth(cpu)
        printf "nothing kept (a first start, or no cache directory): complete window %.0f ms = %.2f × \"Qt, one label\", %.2f × the one-line classifier; complete − first paint %.0f (%.0f CPU) ms\n", complete["ter_pick, nothing kept"], complete["ter_pick, nothing kept"] / label, complete["ter_pick, nothing kept"] / one, settle["ter_pick, nothing kept"], cpu["ter_pick, nothing kept"]
        if ("before" in complete) {
            printf "before: complete window ÷ first paint of \"Qt, one label\": %.0f ÷ %.0f ms = %.2f ×; ÷ its one-line classifier: %.2f ×\n", complete["before"], label, complete["before"] / label, complete["before"] / complete["before, one-line classifier"]
            printf "before: complete − first paint, clock (CPU) ms: one-line classifier %.0f (%.0f), full %.0f (%.0f), ten times the full %.0f (%.0f)\n", settle["before, one-line classifier"], cpu["before, one-line classifier"], settle["before"], cpu["before"], settle["before, classifier ×10"], cpu["before, classifier ×10"]
        }
    }' "$scratch/startup.tsv"

# Every region of the full classifier, on request: the worst complete window. Each region
# is started after a warm-up start of its own, which keeps its boxes and list, as a caller
# that asks for that region meets them.
if [ "${STARTUP_ALL_REGIONS:-0}" = 1 ]; then
    regions=0
    : > "$scratch/regions.txt"
    for region in $(LC_ALL=C awk '{ sub(/\r$/, "") } substr($0, 3, 12) == "000000000000" { print substr($0, 1, 2) }' \
                        "$classifier_dir/okato.spr" | sort -u); do
        mapfile -t trace_region < <(trace "region-$region")
        "$startrun" --runs "${STARTUP_REGION_RUNS:-3}" --warmup 1 --timeout 30 --tsv "$scratch/region.tsv" "${trace_region[@]}" \
            --title "Region $region" --case="region $region" "--dir=$scratch/full" --result=Sel_ok.prm "$program" "$region" \
            >> "$scratch/regions.txt"
        if [ "$regions" = 0 ]; then cat "$scratch/region.tsv"; else tail -n +2 "$scratch/region.tsv"; fi >> "$scratch/regions.tsv"
        regions=$((regions + 1))
    done
    echo
    echo "Every region ($regions regions, ${STARTUP_REGION_RUNS:-3} runs each), the five slowest by the program's CPU time from the first paint to the complete window (few runs: the clock is mostly the machine's load):"
    echo
    echo "| region | first paint, ms | complete window, ms | complete − paint, ms | CPU complete − paint, ms |"
    echo "|---|---|---|---|---|"
    awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
        { printf "| %s | %.0f | %.0f | %.0f | %.0f |\n", $1, $col["paint_ms"], $col["complete_ms"], $col["settle_ms"], $col["cpu_settle_ms"] }' \
        "$scratch/regions.tsv" | sort -t'|' -k6,6 -rn | head -5
    awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
        $col["settle_ms"] > worst { worst = $col["settle_ms"]; name = $1 }
        END { printf "slowest by the clock: %s, complete − first paint %.0f ms\n", name, worst }' "$scratch/regions.tsv"
    grep -E '^region .*timed out' "$scratch/regions.txt" || true
fi

# Memory: the same program on a one-line classifier, on the full one, and on 20 MB of line
# ends alone (LF, CR, CR LF): no region header, so each empty line is a row of two spaces.
for kind in line-feeds carriage-returns crlf; do mkdir -p "$scratch/$kind"; start_dir "$kind" "$scratch/$kind"; done
head -c 20000000 /dev/zero | tr '\0' '\n' > "$scratch/line-feeds/okato.spr"
head -c 20000000 /dev/zero | tr '\0' '\r' > "$scratch/carriage-returns/okato.spr"
head -c 10000000 /dev/zero | tr '\0' '\n' | sed 's/$/\r/' > "$scratch/crlf/okato.spr"

"$startrun" --runs "${MEMORY_RUNS:-3}" --timeout 60 --tsv "$scratch/memory.tsv" \
    --title "Memory, region 46" \
    --case="one-line classifier" "--dir=$scratch/one-line" --result=Sel_ok.prm --ref "$program" 46 \
    --case="full classifier" "--dir=$scratch/full" --result=Sel_ok.prm "$program" 46
# Enter chooses the first row of two spaces.
before_line_ends=()
if [ -n "${STARTUP_BEFORE:-}" ]; then
    before_line_ends=(--case="before, 20 MB LF" "--dir=$scratch/line-feeds" "${before[@]}"
                      --case="before, 20 MB CR" "--dir=$scratch/carriage-returns" "${before[@]}"
                      --case="before, 20 MB CR LF" "--dir=$scratch/crlf" "${before[@]}")
fi
"$startrun" --runs "${MEMORY_RUNS:-3}" --warmup 0 --timeout "$line_feeds_limit" --tsv "$scratch/line-feeds.tsv" \
    --title "20 MB of line ends alone (millions of empty lines), at most $line_feeds_limit s" \
    --case="20 MB LF" "--dir=$scratch/line-feeds" --result=Sel_ok.prm "$program" 46 \
    --case="20 MB CR" "--dir=$scratch/carriage-returns" --result=Sel_ok.prm "$program" 46 \
    --case="20 MB CR LF" "--dir=$scratch/crlf" --result=Sel_ok.prm "$program" 46 \
    "${before_line_ends[@]}"

full_bytes=$(stat -c %s "$classifier_dir/okato.spr")
lf_bytes=$(stat -c %s "$scratch/line-feeds/okato.spr")
echo
awk -F'\t' -v full="$full_bytes" -v lf="$lf_bytes" -v limit="$line_feeds_limit" '
    FNR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    NR == FNR { peak[$1] = $col["peak_mib"]; next }
    { ends[++n] = $1; endpeak[$1] = $col["peak_mib"]; complete[$1] = $col["complete_ms"]; out[$1] = $col["timed_out"] }
    END {
        mib = 1048576
        one = peak["one-line classifier"]
        printf "| memory | peak RSS, MiB | minus one-line, MiB | file, MiB | extra ÷ file | complete window, ms |\n|---|---|---|---|---|---|\n"
        printf "| one-line classifier | %.1f | | | | |\n", one
        printf "| full classifier | %.1f | %.1f | %.1f | %.2f × | |\n", peak["full classifier"], peak["full classifier"] - one, full / mib, (peak["full classifier"] - one) * mib / full
        for (i = 1; i <= n; i++) {
            c = ends[i]
            shown = out[c] > 0 ? sprintf("still loading after %d s", limit) : sprintf("%.0f", complete[c])
            printf "| %s | %.1f | %.1f | %.1f | %.2f × | %s |\n", c, endpeak[c], endpeak[c] - one, lf / mib, (endpeak[c] - one) * mib / lf, shown
        }
    }' "$scratch/memory.tsv" "$scratch/line-feeds.tsv"

# Bytes of the classifier a start reads (strace, when it is installed): a first start, with
# nothing kept, then a kept start, for the largest region (46) and a small one (45).
if command -v strace >/dev/null; then
    echo
    echo "| bytes of okato.spr read | first start | kept start | the region's lines |"
    echo "|---|---|---|---|"
    for region in 46 45; do
        cache="$scratch/bytes-cache-$region"
        for start in first kept; do
            "$startrun" --runs 1 --warmup 0 --timeout 60 --tsv "$scratch/bytes.tsv" --title "bytes read, region $region, $start start" \
                --case="$start" "--dir=$scratch/full" --result=Sel_ok.prm env XDG_CACHE_HOME="$cache" \
                strace -f -y -e trace=read,pread64 -o "$scratch/bytes-$region-$start.trace" "$program" "$region" >/dev/null
        done
        read_bytes() { grep 'okato\.spr>' "$1" | awk '$NF ~ /^[0-9]+$/ { s += $NF } END { print s + 0 }'; }
        region_bytes=$(LC_ALL=C awk -v r="$region" 'substr($0, 1, 2) == r { s += length($0) + 1 } END { print s + 0 }' "$classifier_dir/okato.spr")
        echo "| region $region | $(read_bytes "$scratch/bytes-$region-first.trace") | $(read_bytes "$scratch/bytes-$region-kept.trace") | $region_bytes |"
    done
else
    echo "strace is not installed: the bytes a start reads are not counted"
fi
