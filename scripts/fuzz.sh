#!/usr/bin/env bash
# Builds the fuzz harnesses and fuzzes each in turn for the given time (default 60 s).
# Usage: scripts/fuzz.sh [seconds]
# Each starts from its committed seeds (fuzz/corpus/<harness>, never written to) and from
# its work corpus build/fuzz-corpus/<harness>, which keeps the new inputs between runs.
# On a finding it goes on with the other harnesses, then exits non-zero with the
# reproducer's path; `build/fuzz/fuzz/fuzz_<harness> <reproducer>` runs it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/scripts/install-deps.sh"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTER_PICK_FUZZ=ON -DTER_PICK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_harnesses

findings=()
for seeds in "$root"/fuzz/corpus/*/; do
    harness=$(basename "$seeds")
    work="$root/build/fuzz-corpus/$harness"
    artifacts="$root/build/fuzz-findings/$harness"
    log="$root/build/fuzz-logs/$harness.log"
    mkdir -p "$work" "$artifacts" "$(dirname "$log")"
    echo "== $harness: ${seconds} s"
    if "$build/fuzz/fuzz_$harness" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1; then
        grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true
    else
        reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
        grep -E 'check failed|ERROR: |SUMMARY: ' "$log" | head -5 || true
        echo "$harness: finding; reproducer ${reproducer:-not written}, log $log"
        findings+=("${reproducer:-$log}")
    fi
    grep -E '^stat::number_of_executed_units' "$log" || true
done

if [ ${#findings[@]} -gt 0 ]; then
    echo "Findings:"
    printf '  %s\n' "${findings[@]}"
    exit 1
fi
echo "No findings."
