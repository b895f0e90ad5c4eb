#!/usr/bin/env bash
# Start-up benchmark of the Windows program under Wine: the optimised ter_pick.exe (a Release
# cross build in build/bench-win64) started afresh again and again with `wine`, under one
# Xvfb and one openbox, in turn with a plain Win32 window of the same client size showing one
# label (bench/startup/plainwin32.cpp, the yardstick), on the full classifier (region 46) and
# on a one-line one. Timed by the same runner as the Qt table (bench/startup/startrun.cpp): to
# the first paint, to the complete window and from the Enter then to the exit.
#
# Wine is warm for every case alike: one prefix, made once in build/bench-win64/wineprefix
# and kept, and one wineserver kept running (persistent) across all runs, with Wine's own
# processes (services, explorer) started by a warm-up round before the timed ones. So a run
# costs what a start costs on a Windows session that is already up; the wineserver's and
# those processes' start is left out of every case.
# Skipped, with a message and status 0, when Wine or the cross compiler is missing.
# Usage: scripts/bench-startup-wine.sh [runs]   (default 15; STARTUP_RUNS also sets it)
# STARTUP_TRACE=DIR keeps every run's damage events in DIR/wine.txt (startrun --trace).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
winbuild="$root/build/bench-win64"
runs=${1:-${STARTUP_RUNS:-15}}

if [ -z "${BENCH_STARTUP_WINE_INNER:-}" ]; then
    missing=""
    for tool in wine wineserver x86_64-w64-mingw32-g++-posix; do
        command -v "$tool" >/dev/null || missing="$missing $tool"
    done
    if [ -n "$missing" ]; then
        echo
        echo "Start-up under Wine: skipped, missing:$missing (scripts/install-deps.sh installs them)"
        exit 0
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" --target startrun make_classifier
    # Only the program and the yardstick: no tests, no shipped classifier.
    cmake -S "$root" -B "$winbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_BENCH=ON \
        -DTER_PICK_BUILD_TESTS=OFF -DTER_PICK_SHIP_CLASSIFIER=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
    cmake --build "$winbuild" --target ter_pick plain_win32
    export BENCH_STARTUP_WINE_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$runs"
fi

scratch=$(mktemp -d)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No Mono or Gecko prompt, no menu entries, a quiet log.
export WINEPREFIX="$winbuild/wineprefix" WINEARCH=win64 WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
openbox >/dev/null 2>&1 &
wm=$!
cleanup() {
    wineserver -k 2>/dev/null || true
    timeout 10 wineserver -w 2>/dev/null || true
    kill $wm 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    timeout 300 wineboot -i >/dev/null 2>&1
    timeout 60 wineserver -w
    # Wine has no "Courier New", which the list asks for; Liberation Mono has its metrics.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1
    timeout 60 wineserver -w
fi
# One server for all the runs, until the cleanup kills it.
wineserver -p 2>/dev/null || true

program="$winbuild/src/win32/ter_pick.exe"
plain="$winbuild/bench/startup/plain_win32.exe"
startrun="$build/bench/startup/startrun"

# The directory as a Windows path on drive Z:, which is the Unix root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
start_dir() { # name, classifier directory: a start directory whose ter_pick.ini points there
    mkdir -p "$scratch/$1"
    printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$(windows_path "$2")" > "$scratch/$1/ter_pick.ini"
}

echo
echo "load average: $(cut -d" " -f1-3 /proc/loadavg) on $(nproc) cores; $(wine --version 2>/dev/null)"
real="$root/../shared/data/okato-real/okato.spr"
if [ -r "$real" ]; then
    classifier_dir=$(cd "$(dirname "$real")" && pwd)
    echo "classifier: $classifier_dir/okato.spr"
else
    classifier_dir="$scratch/generated"
    mkdir -p "$classifier_dir"
    "$build/bench/startup/make_classifier" "$classifier_dir/okato.spr"
    echo "classifier: generated, $classifier_dir/okato.spr"
fi
start_dir full "$classifier_dir"
mkdir -p "$scratch/plain" "$scratch/one-line"
printf '46000000000000\xcc\xee\xf1\xea\xee\xe2\xf1\xea\xe0\xff \xee\xe1\xeb\xe0\xf1\xf2\xfc\r\n' \
    > "$scratch/one-line/okato.spr"
start_dir one-line "$scratch/one-line"
rows=$(LC_ALL=C grep -c '^46' "$classifier_dir/okato.spr" || true)

# Two warm-up rounds: the first starts Wine's own processes.
# STARTUP_BEFORE_EXE=PROGRAM: another build of ter_pick.exe (an older one), run in turn. It
# reads the classifier by another path, a link to the same folder, and so keeps its starts in
# files of its own (Wine sets %LOCALAPPDATA% itself): two builds may keep them in different
# formats under the same names, and would each make the other's anew on every run.
before=()
if [ -n "${STARTUP_BEFORE_EXE:-}" ]; then
    ln -s "$classifier_dir" "$scratch/before-classifier"
    start_dir before "$scratch/before-classifier"
    before=(--case="before" "--dir=$scratch/before" --result=Sel_ok.prm wine "$STARTUP_BEFORE_EXE" 46)
fi
trace=()
[ -z "${STARTUP_TRACE:-}" ] || trace=(--trace "$(mkdir -p "$STARTUP_TRACE" && cd "$STARTUP_TRACE" && pwd)/wine.txt")
"$startrun" --runs "$runs" --warmup 2 --timeout 30 --tsv "$scratch/wine.tsv" "${trace[@]}" \
    --title "Start-up under Wine, region 46 ($rows rows): start to the first paint, to the complete window and from the Enter then to the exit" \
    --case="plain Win32, one label" "--dir=$scratch/plain" --ref wine "$plain" \
    --case="ter_pick.exe, one-line classifier" "--dir=$scratch/one-line" --result=Sel_ok.prm --ref wine "$program" 46 \
    --case=ter_pick.exe "--dir=$scratch/full" --result=Sel_ok.prm wine "$program" 46 "${before[@]}"

echo
awk -F'\t' '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    { paint[$1] = $col["paint_ms"]; complete[$1] = $col["complete_ms"]; settle[$1] = $col["settle_ms"]; cpu[$1] = $col["cpu_settle_ms"] }
    END {
        plain = paint["plain Win32, one label"]; one = complete["ter_pick.exe, one-line classifier"]
        printf "ter_pick.exe complete window ÷ first paint of the plain Win32 window: %.0f ÷ %.0f ms = %.2f ×\n", complete["ter_pick.exe"], plain, complete["ter_pick.exe"] / plain
        printf "ter_pick.exe complete window ÷ that on a one-line classifier: %.0f ÷ %.0f ms = %.2f ×\n", complete["ter_pick.exe"], one, complete["ter_pick.exe"] / one
        printf "complete − first paint, clock (CPU) ms: one-line classifier %.0f (%.0f), full %.0f (%.0f)\n", settle["ter_pick.exe, one-line classifier"], cpu["ter_pick.exe, one-line classifier"], settle["ter_pick.exe"], cpu["ter_pick.exe"]
        if ("before" in complete)
            printf "before: complete window ÷ first paint of the plain Win32 window: %.0f ÷ %.0f ms = %.2f ×; complete − first paint %.0f (%.0f CPU) ms\n", complete["before"], plain, complete["before"] / plain, settle["before"], cpu["before"]
    }' "$scratch/wine.tsv"

# Memory and time on 20 MB of line ends alone (LF, CR, CR LF): no region header, so each of the
# millions of empty lines is a row of two spaces; beside the one-line and the full classifier.
for kind in line-feeds carriage-returns crlf; do mkdir -p "$scratch/$kind"; start_dir "$kind" "$scratch/$kind"; done
head -c 20000000 /dev/zero | tr '\0' '\n' > "$scratch/line-feeds/okato.spr"
head -c 20000000 /dev/zero | tr '\0' '\r' > "$scratch/carriage-returns/okato.spr"
head -c 10000000 /dev/zero | tr '\0' '\n' | sed 's/$/\r/' > "$scratch/crlf/okato.spr"
before_line_ends=()
if [ -n "${STARTUP_BEFORE_EXE:-}" ]; then
    before_line_ends=(--case="before, 20 MB LF" "--dir=$scratch/line-feeds" --result=Sel_ok.prm wine "$STARTUP_BEFORE_EXE" 46
                      --case="before, 20 MB CR" "--dir=$scratch/carriage-returns" --result=Sel_ok.prm wine "$STARTUP_BEFORE_EXE" 46
                      --case="before, 20 MB CR LF" "--dir=$scratch/crlf" --result=Sel_ok.prm wine "$STARTUP_BEFORE_EXE" 46)
fi
"$startrun" --runs "${MEMORY_RUNS:-3}" --warmup 0 --timeout 200 --tsv "$scratch/wine-memory.tsv" \
    --title "Under Wine: memory and time, region 46 asked for" \
    --case="one-line classifier" "--dir=$scratch/one-line" --result=Sel_ok.prm wine "$program" 46 \
    --case="full classifier" "--dir=$scratch/full" --result=Sel_ok.prm wine "$program" 46 \
    --case="20 MB LF" "--dir=$scratch/line-feeds" --result=Sel_ok.prm wine "$program" 46 \
    --case="20 MB CR" "--dir=$scratch/carriage-returns" --result=Sel_ok.prm wine "$program" 46 \
    --case="20 MB CR LF" "--dir=$scratch/crlf" --result=Sel_ok.prm wine "$program" 46 \
    "${before_line_ends[@]}"
full_bytes=$(stat -c %s "$classifier_dir/okato.spr")
echo
awk -F'\t' -v full="$full_bytes" -v lf=20000000 '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    { names[++n] = $1; peak[$1] = $col["peak_mib"]; complete[$1] = $col["complete_ms"] }
    END {
        mib = 1048576; one = peak["one-line classifier"]
        printf "| under Wine | peak RSS, MiB | minus one-line, MiB | extra ÷ file | complete window, ms |\n|---|---|---|---|---|\n"
        for (i = 1; i <= n; i++) {
            c = names[i]; size = c == "full classifier" ? full : lf
            if (c == "one-line classifier") printf "| %s | %.1f | | | %.0f |\n", c, peak[c], complete[c]
            else printf "| %s | %.1f | %.1f | %.2f × | %.0f |\n", c, peak[c], peak[c] - one, (peak[c] - one) * mib / size, complete[c]
        }
    }' "$scratch/wine-memory.tsv"
