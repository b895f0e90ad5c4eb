#!/usr/bin/env bash
# ter_pick --import on the committed subset of the official data: with no display, it
# writes okato.spr byte-identical to the published lines of those regions, prints its
# summary and exits 0; replacing that file it reports no change; a bad source exits 2
# with the file and line on standard error, leaving okato.spr as it was.
# Usage: run_import.sh path/to/ter_pick fixture-directory
set -uo pipefail
program=$(readlink -f "$1")
fixtures=$(readlink -f "$2")
passed=0 failed=0
work=$(mktemp -d) home=$(mktemp -d)
trap 'rm -rf "$work" "$home"' EXIT

run() { # arguments of --import; sets code, out, err
    out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" QT_QPA_PLATFORM=xcb \
          timeout 60 "$program" --import "$@" 2>"$work.stderr")
    code=$?
    err=$(cat "$work.stderr"); rm -f "$work.stderr"
}
check() { # description, condition...
    local what=$1; shift
    if "$@"; then
        echo "PASS: $what"; passed=$((passed + 1))
    else
        echo "FAIL: $what (exit $code)"; printf '%s\n' "$out" | sed 's/^/  out| /'
        printf '%s\n' "$err" | sed 's/^/  err| /'; ls -A "$work" | sed 's/^/  files| /'
        failed=$((failed + 1))
    fi
}

run "$fixtures/okato-a.json" "$fixtures/okato-b.json"
check "JSON to a new okato.spr" test "$code" = 0 -a -z "$err" \
    -a "$(printf '%s\n' "$out" | head -n 3)" = "$(printf 'Rows read: 628 from 2 files\nLines written: 628 to okato.spr\nRegions: 3')"
check "  byte-identical, nothing else written" cmp -s "$work/okato.spr" "$fixtures/okato.spr"
check "  nothing in HOME, nothing else in the directory" \
    test -z "$(ls -A "$home")" -a "$(ls -A "$work")" = okato.spr

run "$fixtures/okato-cp1251.csv" --output okato.spr
check "Windows-1251 CSV over it: no change" test "$code" = 0 \
    -a "$(printf '%s\n' "$out" | tail -n 1)" = "Against the previous file: 0 added, 0 removed, 0 renamed"
check "  byte-identical" cmp -s "$work/okato.spr" "$fixtures/okato.spr"

printf '"45";"000";"000"\r\n' >"$work/bad.csv"
run bad.csv
check "a bad source: exit 2, file and line named" test "$code" = 2 -a -z "$out" \
    -a "$(printf '%s\n' "$err" | head -n 1)" = "ter_pick --import: bad.csv:1: 3 fields instead of 12"
check "  okato.spr left as it was" cmp -s "$work/okato.spr" "$fixtures/okato.spr"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
