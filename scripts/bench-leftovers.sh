#!/usr/bin/env bash
# Kills a process saving the settings file, then one saving the result file, at random
# moments (default 1000 times each), first as this system saves (with unnamed temporary files,
# O_TMPFILE) and then as on a file system without them (SMB/CIFS, FAT, many FUSE mounts: a
# preloaded shim makes O_TMPFILE fail), and prints how many hidden temporaries the kills
# left and how many are left after the next save in that directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-1000}
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target killsaves no_tmpfile >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for mode in unnamed named; do
    preload=""
    [ "$mode" = named ] && preload="$build/bench/libno_tmpfile.so"
    for file in settings result; do
        mkdir "$work/$mode-$file"
        printf '%-8s temporaries: ' "$mode"
        LD_PRELOAD=$preload "$build/bench/killsaves" "$work/$mode-$file" "$file" "$kills" || status=1
    done
done
exit $status
