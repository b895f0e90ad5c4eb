#!/usr/bin/env bash
# Measures `ter_pick 46` on the full classifier read from a local directory and from a file
# server share over a slow link (scripts/slowshare.py: each read request pays a 2 ms round
# trip, then its bytes at 10 MB/s, or at 2 MB/s as over a VPN), at a first start (nothing
# kept: XDG_CACHE_HOME=/dev/null) and at a kept start (what the warm-up start kept), under
# one Xvfb and one openbox. For each it reports the median of the runs:
# - bytes read from the share per start (the share's count over every start of the case,
#   warm-up included, divided by their number; a local start reads the same bytes);
# - the complete window (bench/startup/startrun.cpp: the last paint before the window and
#   its program are quiet; quiet here means 700 ms, longer than a piece of the read takes at
#   2 MB/s, so that a read's progress does not pass for a quiet window);
# - the time from a Return sent as the window takes the focus (tests/e2e/earlykeys.cpp) to
#   the program's end, which that Return causes by choosing the first row; a program that
#   has not ended 20 s after its start has lost the key, and is counted so.
# SHARE_BEFORE=path/to/an/older/ter_pick adds that build's rows, started in turn with the
# others, with its own kept starts and shares. Without /dev/fuse or python3-fusepy only the
# local rows are measured, and it says why.
# Usage: bench-share.sh [runs]   (default 5; BENCH_JOBS bounds the parallel jobs of the build,
# BENCH_CLASSIFIER names the classifier when ../shared/data/okato-real/okato.spr is elsewhere)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build="$root/build/bench"

if [ -z "${BENCH_SHARE_INNER:-}" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" --parallel "${BENCH_JOBS:-$(nproc)}" --target ter_pick startrun
    c++ -O2 -o "$build/earlykeys" "$root/tests/e2e/earlykeys.cpp" -lxcb -lxcb-xtest
    export BENCH_SHARE_INNER=1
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
cleanup() {
    local m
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

programs=("after=$build/src/qt/ter_pick")
[ -z "${SHARE_BEFORE:-}" ] || programs=("before=$(readlink -f "$SHARE_BEFORE")" "${programs[@]}")

# Each row: name, its start directory (ter_pick.ini naming where the classifier is), the
# cache directory, and the share's name for the count of bytes ("" for the local one).
rows=()
for entry in "${programs[@]}"; do
    label=${entry%%=*} program=${entry#*=}
    for where in local 10 2; do
        for start in first kept; do
            name="$label $where $start"
            dir="$scratch/dir-$label-$where-$start"
            mkdir -p "$dir"
            if [ "$where" = local ]; then
                sp="$scratch/spr" share=""
            else
                [ -n "$share_ok" ] || continue
                share="$label-$where-$start"
                mount_share "$share" "${where}e6"
                sp=$mounted
            fi
            printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$sp" > "$dir/ter_pick.ini"
            if [ "$start" = first ]; then cache=/dev/null; else cache="$scratch/cache-$label"; fi
            rows+=("$name|$dir|$cache|$share|$program")
        done
    done
done

# The complete window, by startrun; one warm-up round keeps what the kept starts find.
cases=()
for row in "${rows[@]}"; do
    IFS='|' read -r name dir cache share program <<<"$row"
    cases+=("--case=$name" "--dir=$dir" --result=Sel_ok.prm env XDG_CACHE_HOME="$cache" "$program" 46)
done
"$build/bench/startup/startrun" --runs "$runs" --warmup 1 --quiet 700 --timeout 60 --tsv "$scratch/window.tsv" \
    "${cases[@]}" > "$scratch/window.txt"

# The bytes per start, counted before the key runs add their own.
declare -A bytes complete
for row in "${rows[@]}"; do
    IFS='|' read -r name dir cache share program <<<"$row"
    if [ -n "$share" ]; then
        bytes[$name]=$(awk -v n="$((runs + 1))" '{ printf "%.1f", $2 / n / 1e6 }' "$scratch/stats-$share")
    else
        bytes[$name]="(as the share)"
    fi
done
while IFS=$'\t' read -r name paint done_ rest; do complete[$name]=$done_; done < "$scratch/window.tsv"

# A Return as the window takes the focus: the time from the key to the program's end. A
# program still running 10 s after its read would have ended has lost the key: it is ended
# and counted.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.0f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A keyed
for row in "${rows[@]}"; do
    IFS='|' read -r name dir cache share program <<<"$row"
    : > "$scratch/key.times"
    lost=0
    for _ in $(seq "$runs"); do
        rm -f "$dir/Sel_ok.prm"
        begin=$(date +%s%N)
        "$build/earlykeys" --timeout 60 ter_pick focus 0 Return > "$scratch/key.out" &
        sender=$!
        (cd "$dir" && XDG_CACHE_HOME="$cache" exec timeout -s KILL 20 "$program" 46) >/dev/null 2>&1 &
        started=$!
        wait "$sender" || true
        wait "$started" || true
        ended=$(date +%s%N)
        sent=$(awk '{ for (i = 1; i < NF; i++) if ($i == "sent") print $(i + 1) }' "$scratch/key.out")
        if [ -n "$sent" ] && [ -f "$dir/Sel_ok.prm" ]; then
            awk -v b="$begin" -v e="$ended" -v s="$sent" 'BEGIN { printf "%.0f\n", (e - b) / 1e6 - s }' >> "$scratch/key.times"
        else
            lost=$((lost + 1))
        fi
    done
    keyed[$name]=$(median < "$scratch/key.times")
    [ "$lost" = 0 ] || keyed[$name]="${keyed[$name]}, lost $lost of $runs"
done

echo
echo "ter_pick 46, the full classifier ($size bytes); medians of $runs runs"
printf '%-22s %16s %18s %22s\n' "case" "MB read/start" "complete window ms" "Return at focus to end ms"
for row in "${rows[@]}"; do
    IFS='|' read -r name dir cache share program <<<"$row"
    printf '%-22s %16s %18s %22s\n' "$name" "${bytes[$name]}" "${complete[$name]:--}" "${keyed[$name]}"
done
echo
echo "startrun's own table:"
cat "$scratch/window.txt"
