#!/usr/bin/env bash
# --version and --help as the first argument: printed to standard output, exit 0, with no
# display to connect to and no file created in the working directory or in HOME.
# Usage: run_options.sh path/to/ter_pick version
set -uo pipefail
program=$(readlink -f "$1")
version=$2
passed=0 failed=0

case_() { # option, expected first line of its output
    local work home out code
    work=$(mktemp -d) home=$(mktemp -d)
    out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" QT_QPA_PLATFORM=xcb \
          ASAN_OPTIONS=detect_leaks=0 timeout 20 "$program" "$1" 2>"$work.stderr")
    code=$?
    if [ "$code" = 0 ] && [ "$(printf '%s\n' "$out" | head -n 1)" = "$2" ] \
       && [ -z "$(ls -A "$work")" ] && [ -z "$(ls -A "$home")" ]; then
        echo "PASS: $1"; passed=$((passed + 1))
    else
        echo "FAIL: $1 (exit $code)"; printf '%s\n' "$out" | sed 's/^/  out| /'
        sed 's/^/  err| /' "$work.stderr"; ls -A "$work" "$home" | sed 's/^/  files| /'
        failed=$((failed + 1))
    fi
    rm -rf "$work" "$work.stderr" "$home"
}

case_ --version "ter_pick $version"
case_ --help "Usage: ter_pick [REGION]"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
