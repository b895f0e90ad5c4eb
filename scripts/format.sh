#!/usr/bin/env bash
# Formats the C++ sources of the tree with clang-format and the project's .clang-format.
# Usage: format.sh [--check]
#   --check  changes nothing: fails, naming the files, when one is not formatted
# The layout depends on clang-format's version: this runs only with the pinned one, that of
# Debian 12 (clang-format 14), and exits 77 (skipped) when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pinned=14
check=""
case ${1:-} in
    --check) check=yes ;;
    "") ;;
    *) echo "usage: format.sh [--check]" >&2; exit 2 ;;
esac

clang_format=""
for candidate in clang-format-$pinned clang-format; do
    if command -v "$candidate" >/dev/null \
        && "$candidate" --version | grep -Eq "version $pinned\."; then
        clang_format=$candidate
        break
    fi
done
if [ -z "$clang_format" ]; then
    echo "format.sh: skipped, needs clang-format $pinned (Debian 12's clang-format)" >&2
    exit 77
fi

cd "$root"
# The tracked sources, or every source where the tree is no git checkout.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
if [ -n "$check" ]; then
    # clang-format names each place that it would change: "file:line:col: error: ...".
    status=0
    output=$(printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P 3 "$clang_format" --dry-run -Werror 2>&1) \
        || status=$?
    unformatted=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$output" | sort -u)
    if [ -n "$unformatted" ]; then
        echo "not formatted (scripts/format.sh formats them):" >&2
        sed 's/^/  /' <<<"$unformatted" >&2
        exit 1
    elif [ "$status" -ne 0 ]; then
        echo "$output" >&2
        exit 1
    fi
    echo "format.sh: ${#files[@]} files formatted as .clang-format says"
else
    printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P 3 "$clang_format" -i
fi
