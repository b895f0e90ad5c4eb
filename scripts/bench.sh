#!/usr/bin/env bash
# Builds an optimised ter_pick_bench and runs it (on ../shared's real classifier when present),
# then the import of the whole classifier (bench/import, from ../shared's JSON when present),
# then the whole-program start-up and memory benchmark (scripts/bench-startup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build/bench" --target bench
cmake --build "$root/build/bench" --target bench_import
"$root/scripts/bench-startup.sh"
