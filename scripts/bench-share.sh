#!/usr/bin/env bash
# Measures `ter_pick 46` on the full classifier read from a local directory and from a file
# server share over a slow link (scripts/slowshare.py: each read request pays a 2 ms round
# trip, then its bytes at 10 MB/s, or at 2 MB/s as over a VPN), at a first start (nothing
# kept: XDG_CACHE_HOME=/dev/null) and at a kept start (what the warm-up start kept), under
# one Xvfb and one openbox. For each it reports the median of the runs:
# - bytes read from the share per start (the share's count over the timed starts of the
#   case, after a round that keeps what the kept starts find, divided by their number; a
#   local start reads the same bytes);
# - the complete window (bench/startup/startrun.cpp: the last paint before the window and
#   its program are quiet; quiet here means 700 ms, longer than a piece of the read takes at
#   2 MB/s, so that a read's progress does not pass for a quiet window);
# - the time from a Return sent as the window takes the focus (tests/e2e/earlykeys.cpp) to
#   the program's end, which that Return causes by choosing the first row; a program that
#   has not ended 12 s after its start has lost the key, and is counted so (a case stops
#   trying after two such).
# Last, Down and Return sent 300 ms after the window maps, at a kept start from the 2 MB/s
# share: the time from the keys to the end, and whether they chose the second row (the
# result a local start gets from the same keys).
# The same rows for ter_pick.exe under Wine (a Release cross build in build/bench-win64),
# warm as in bench-startup-wine.sh: prefixes kept in build/bench-win64, one persistent
# wineserver each, a warm-up round first; the share is reached as a Z:\ path under the
# mount. A first start there runs in a prefix of its own whose %LOCALAPPDATA%\ter_pick is a
# file, so that nothing is kept, as XDG_CACHE_HOME=/dev/null does for the Qt program.
# SHARE_BEFORE=path/to/an/older/ter_pick (SHARE_BEFORE_EXE=an older ter_pick.exe) adds that
# build's rows, started in turn with the others, with its own kept starts and shares.
# SHARE_PROGRAMS="qt wine" (the default) names the programs measured; Wine's rows are left
# out, saying why, without Wine or the cross compiler. Without /dev/fuse or python3-fusepy
# only the local rows are measured, and it says why.
# Usage: bench-share.sh [runs]   (default 5; BENCH_JOBS bounds the parallel jobs of the build,
# BENCH_CLASSIFIER names the classifier when ../shared/data/okato-real/okato.spr is elsewhere)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build="$root/build/bench"
winbuild="$root/build/bench-win64"
kinds=${SHARE_PROGRAMS:-qt wine}

if [ -z "${BENCH_SHARE_INNER:-}" ]; then
    jobs=${BENCH_JOBS:-$(nproc)}
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_BENCH=ON >/dev/null
    targets=(startrun)
    [[ " $kinds " != *" qt "* ]] || targets+=(ter_pick)
    cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"
    c++ -O2 -o "$build/earlykeys" "$root/tests/e2e/earlykeys.cpp" -lxcb -lxcb-xtest
    if [[ " $kinds " == *" wine "* ]]; then
        missing=""
        for tool in wine wineserver x86_64-w64-mingw32-g++-posix; do
            command -v "$tool" >/dev/null || missing="$missing $tool"
        done
        if [ -n "$missing" ]; then
            echo "Missing$missing: the Wine rows are left out (scripts/install-deps.sh installs them)."
            kinds=${kinds//wine/}
        else
            cmake -S "$root" -B "$winbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_TESTS=OFF \
                -DTER_PICK_SHIP_CLASSIFIER=OFF -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
            cmake --build "$winbuild" --parallel "$jobs" --target ter_pick
        fi
    fi
    export BENCH_SHARE_INNER=1 SHARE_PROGRAMS=$kinds
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$runs"
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORMTHEME= QT_QPA_PLATFORM=xcb
scratch=$(mktemp -d)
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
openbox >/dev/null 2>&1 &
wm=$!
mounts=()
prefixes=()
cleanup() {
    local m p
    for p in "${prefixes[@]}"; do WINEPREFIX=$p wineserver -k 2>/dev/null || true; done
    for m in "${mounts[@]}"; do fusermount -u "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true; done
    kill "$wm" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
sleep 0.5

classifier=${BENCH_CLASSIFIER:-$root/../shared/data/okato-real/okato.spr}
if [ ! -f "$classifier" ]; then
    echo "No real classifier at $classifier: the benchmark needs it." >&2
    exit 1
fi
mkdir "$scratch/spr"
cp "$classifier" "$scratch/spr/okato.spr"
size=$(stat -c %s "$scratch/spr/okato.spr")

share_ok=""
if [ ! -c /dev/fuse ]; then
    echo "No /dev/fuse: the share rows are left out."
elif ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
    echo "No python3-fusepy: the share rows are left out."
else
    share_ok=yes
fi

mounted=""
mount_share() { # name rate: the classifier's directory as a share of its own, counting its reads; sets mounted
    local at="$scratch/mnt-$1" waited=0
    mkdir -p "$at"
    /usr/bin/python3 "$root/scripts/slowshare.py" --rate "$2" --stats "$scratch/stats-$1" "$scratch/spr" "$at" \
        >"$scratch/share-$1.log" 2>&1 &
    until mountpoint -q "$at"; do
        sleep 0.1; waited=$((waited + 1))
        if [ "$waited" -ge 100 ]; then echo "The share $1 did not mount: $(cat "$scratch/share-$1.log")" >&2; exit 1; fi
    done
    mounts+=("$at")
    mounted=$at
}

declare -A prefix
wine_prefix() { # first|kept: a warm prefix for those starts, made once and kept; sets prefix[first|kept]
    local at="$winbuild/wineprefix-share-$1"
    prefix[$1]=$at
    export WINEPREFIX=$at
    if [ ! -f "$at/system.reg" ]; then
        echo "Creating the Wine prefix $at"
        rm -rf "$at"
        timeout 300 wineboot -i >/dev/null 2>&1
        timeout 60 wineserver -w
        # Wine has no "Courier New", which the list asks for; Liberation Mono has its metrics.
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1
        timeout 60 wineserver -w
    fi
    # %LOCALAPPDATA%\ter_pick: empty for the kept starts, a file for the first ones.
    local local_data
    local_data=$(find "$at/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Local' ! -path '*/Public/*' | head -1)
    rm -rf "$local_data/ter_pick"
    [ "$1" = kept ] || : > "$local_data/ter_pick"
    # One server for all the runs, until the cleanup kills it.
    wineserver -p 2>/dev/null || true
    prefixes+=("$at")
    unset WINEPREFIX
}
programs=()
if [[ " $SHARE_PROGRAMS " == *" qt "* ]]; then
    [ -z "${SHARE_BEFORE:-}" ] || programs+=("before|qt|$(readlink -f "$SHARE_BEFORE")")
    programs+=("after|qt|$build/src/qt/ter_pick")
fi
if [[ " $SHARE_PROGRAMS " == *" wine "* ]]; then
    [ -z "${SHARE_BEFORE_EXE:-}" ] || programs+=("before|wine|$(readlink -f "$SHARE_BEFORE_EXE")")
    programs+=("after|wine|$winbuild/src/win32/ter_pick.exe")
    # No Mono or Gecko prompt, no menu entries, a quiet log.
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    wine_prefix first
    wine_prefix kept
fi
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Each row: name, its start directory (ter_pick.ini naming where the classifier is), the
# share's name for the count of bytes ("" for the local one), the window's class and the
# command (words without spaces) that starts the program there.
rows=()
for entry in "${programs[@]}"; do
    IFS='|' read -r label kind program <<<"$entry"
    # A folder of each build's own: a Windows build names its kept starts by the path.
    [ -e "$scratch/spr-$label" ] || ln -s "$scratch/spr" "$scratch/spr-$label"
    for where in local 10 2; do
        for start in first kept; do
            name="$label${kind/qt/} $where $start"
            name=${name/wine/ wine}
            dir="$scratch/dir-$label-$kind-$where-$start"
            mkdir -p "$dir"
            if [ "$where" = local ]; then
                sp="$scratch/spr-$label" share=""
            else
                [ -n "$share_ok" ] || continue
                share="$label-$kind-$where-$start"
                mount_share "$share" "${where}e6"
                sp=$mounted
            fi
            if [ "$kind" = qt ]; then
                if [ "$start" = first ]; then cache=/dev/null; else cache="$scratch/cache-$label"; fi
                class=ter_pick command="env XDG_CACHE_HOME=$cache $program"
            else
                sp=$(windows_path "$sp")
                class=ter_pick.exe command="env WINEPREFIX=${prefix[$start]} wine $program"
            fi
            printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$sp" > "$dir/ter_pick.ini"
            rows+=("$name|$dir|$share|$class|$command")
        done
    done
done

# The complete window, by startrun. A round before keeps what the kept starts find (and
# starts Wine's own processes); the shares' counts after it are the base of the bytes read.
cases=()
for row in "${rows[@]}"; do
    IFS='|' read -r name dir share class command <<<"$row"
    read -ra words <<<"$command"
    cases+=("--case=$name" "--dir=$dir" --result=Sel_ok.prm "${words[@]}" 46)
done
"$build/bench/startup/startrun" --runs 1 --warmup 0 --timeout 60 "${cases[@]}" >/dev/null
sleep 0.5
declare -A base
for row in "${rows[@]}"; do
    IFS='|' read -r name dir share class command <<<"$row"
    [ -z "$share" ] || base[$name]=$(awk '{ print $2 }' "$scratch/stats-$share")
done
"$build/bench/startup/startrun" --runs "$runs" --warmup 0 --quiet 700 --timeout 60 --tsv "$scratch/window.tsv" \
    "${cases[@]}" > "$scratch/window.txt"
sleep 0.5

# The bytes per start, counted before the key runs add their own.
declare -A bytes complete
for row in "${rows[@]}"; do
    IFS='|' read -r name dir share class command <<<"$row"
    if [ -n "$share" ]; then
        bytes[$name]=$(awk -v n="$runs" -v b="${base[$name]}" '{ printf "%.2f", ($2 - b) / n / 1e6 }' "$scratch/stats-$share")
    else
        bytes[$name]="(as the share)"
    fi
done
while IFS=$'\t' read -r name paint done_ rest; do complete[$name]=$done_; done < "$scratch/window.tsv"

# Keys sent by earlykeys as told (map|focus delay keys...), runs times: the median time from
# the keys to the program's end, which they cause by choosing a row; then ", lost N of M"
# for the starts still running 12 s after they began (twice the longest read; ended, and
# counted; a case stops trying after two such), and ", other result N" for those whose
# result differs from the file $expected names, when set. The last result is left in
# $scratch/last.prm.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.0f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
expected=""
keys_to_end() { # dir class command keys...; prints the figure
    local dir=$1 class=$2 words begin sender started ended sent lost=0 other=0 tried=0 figure
    read -ra words <<<"$3"
    shift 3
    : > "$scratch/key.times"
    for _ in $(seq "$runs"); do
        [ "$lost" -lt 2 ] || break
        tried=$((tried + 1))
        rm -f "$dir/Sel_ok.prm"
        begin=$(date +%s%N)
        "$build/earlykeys" --timeout 12 "$class" "$@" > "$scratch/key.out" &
        sender=$!
        # The end as the program's own: the sender lingers 300 ms after the keys.
        (cd "$dir" && timeout -s KILL 12 "${words[@]}" 46; date +%s%N > "$scratch/key.end") >/dev/null 2>&1 &
        started=$!
        wait "$sender" || true
        wait "$started" || true
        ended=$(cat "$scratch/key.end")
        sent=$(awk '{ for (i = 1; i < NF; i++) if ($i == "sent") print $(i + 1) }' "$scratch/key.out")
        if [ -n "$sent" ] && [ -f "$dir/Sel_ok.prm" ]; then
            awk -v b="$begin" -v e="$ended" -v s="$sent" 'BEGIN { printf "%.0f\n", (e - b) / 1e6 - s }' >> "$scratch/key.times"
            cp "$dir/Sel_ok.prm" "$scratch/last.prm"
            [ -z "$expected" ] || cmp -s "$expected" "$dir/Sel_ok.prm" || other=$((other + 1))
        else
            lost=$((lost + 1))
        fi
    done
    figure=$(median < "$scratch/key.times")
    [ "$lost" = 0 ] || figure="$figure, lost $lost of $tried"
    [ "$other" = 0 ] || figure="$figure, other result $other"
    printf '%s' "$figure"
}

# A Return as the window takes the focus.
declare -A keyed
for row in "${rows[@]}"; do
    IFS='|' read -r name dir share class command <<<"$row"
    keyed[$name]=$(keys_to_end "$dir" "$class" "$command" focus 0 Return)
done

# Down, Return 300 ms after the window maps, at a kept start from the 2 MB/s share; the
# second row is what the same keys choose at a local kept start (once, the local read being
# quick), which must differ from the first row a Return alone chooses.
declare -A goal
for row in "${rows[@]}"; do
    IFS='|' read -r name dir share class command <<<"$row"
    [[ "$name" == *" 2 kept" ]] || continue
    local_row=${name/ 2 kept/ local kept}
    for r in "${rows[@]}"; do [[ "$r" != "$local_row|"* ]] || IFS='|' read -r _ local_dir _ _ local_command <<<"$r"; done
    runs_all=$runs runs=1
    keys_to_end "$local_dir" "$class" "$local_command" focus 0 Return >/dev/null
    cp "$scratch/last.prm" "$scratch/first-row.prm"
    keys_to_end "$local_dir" "$class" "$local_command" focus 300 Down Return >/dev/null
    cp "$scratch/last.prm" "$scratch/second-row.prm"
    runs=$runs_all
    if cmp -s "$scratch/first-row.prm" "$scratch/second-row.prm"; then
        goal[$name]="(Down chose the first row locally)"
    else
        expected="$scratch/second-row.prm"
        goal[$name]=$(keys_to_end "$dir" "$class" "$command" map 300 Down Return)
        expected=""
    fi
done

echo
echo "ter_pick 46, the full classifier ($size bytes); medians of $runs runs"
printf '%-26s %14s %18s %26s\n' "case" "MB read/start" "complete window ms" "Return at focus to end ms"
for row in "${rows[@]}"; do
    IFS='|' read -r name dir share class command <<<"$row"
    printf '%-26s %14s %18s %26s\n' "$name" "${bytes[$name]}" "${complete[$name]:--}" "${keyed[$name]}"
done
echo
echo "Down, Return 300 ms after the window maps, kept start from the 2 MB/s share: keys to end ms"
for name in "${!goal[@]}"; do printf '%-26s %s\n' "$name" "${goal[$name]}"; done | sort
echo
echo "startrun's own table:"
cat "$scratch/window.txt"
