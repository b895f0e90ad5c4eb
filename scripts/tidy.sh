#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of the Linux test build
# (build/test, configured and built as scripts/test.sh does, so that Qt's generated files
# exist), 3 files at a time. Fails when clang-tidy reports anything.
# Usage: tidy.sh [file...]   (default: every source file the build compiles)
# Not part of scripts/test.sh: it takes several minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TER_PICK_BUILD_DIR:-$root/build}/test
clang_tidy=$(command -v clang-tidy-14 || command -v clang-tidy) \
    || { echo "tidy.sh: needs clang-tidy (scripts/install-deps.sh installs it)" >&2; exit 2; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTER_PICK_SANITIZE=ON -DTER_PICK_WERROR=ON \
    -DTER_PICK_CHECK_SEAM=ON >/dev/null
cmake --build "$build"

if [ $# -gt 0 ]; then
    files=("$@")
else
    # The project's own sources from the compile database, not the generated ones.
    mapfile -t files < <(python3 -c '
import json, sys
root = sys.argv[1] + "/"
files = {e["file"] for e in json.load(open(sys.argv[2]))}
print("\n".join(sorted(f for f in files if f.startswith(root) and not f.startswith(root + "build/"))))
' "$root" "$build/compile_commands.json")
fi
status=0
printf '%s\0' "${files[@]}" \
    | xargs -0 -n 4 -P 3 "$clang_tidy" -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null \
    || status=1
[ $status -eq 0 ] && echo "tidy.sh: ${#files[@]} files, nothing reported"
exit $status
