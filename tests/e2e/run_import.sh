#!/usr/bin/env bash
# ter_pick --import on the committed subset of the official data: with no display, it
# writes okato.spr byte-identical to the published lines of those regions, prints its
# summary and exits 0; replacing that file it reports no change; a bad source exits 2
# with the file and line on standard error, leaving okato.spr as it was. Sources may be a
# process substitution or standard input; the output given as a source is refused, and so
# is a broken link in a directory source; an output that cannot be written says why. The
# summary and the errors are Russian under a Russian, C or POSIX locale.
# Usage: run_import.sh path/to/ter_pick fixture-directory
set -uo pipefail
program=$(readlink -f "$1")
fixtures=$(readlink -f "$2")
passed=0 failed=0
work=$(mktemp -d) home=$(mktemp -d)
trap 'rm -rf "$work" "$home"' EXIT

run() { # arguments of --import; sets code, out, err. $lang: the locale (default English).
    out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
          HOME="$home" QT_QPA_PLATFORM=xcb LANG="${lang:-en_US.UTF-8}" ${as_user:-} \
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

run <(cat "$fixtures/okato-a.json") - --output from-pipes.spr <"$fixtures/okato-b.json"
check "a process substitution and standard input as sources" test "$code" = 0 \
    -a "$(printf '%s\n' "$out" | head -n 1)" = "Rows read: 628 from 2 files"
check "  byte-identical" cmp -s "$work/from-pipes.spr" "$fixtures/okato.spr"
rm -f "$work/from-pipes.spr"

cp "$fixtures/okato-cp1251.csv" "$work/x.csv"
run x.csv --output x.csv
check "the output given as the source: refused, the source kept" test "$code" = 2 -a -z "$out" \
    -a "$(printf '%s\n' "$err" | head -n 1)" = "ter_pick --import: x.csv: is the output too; the output must be another file"
check "  the source as it was" cmp -s "$work/x.csv" "$fixtures/okato-cp1251.csv"

mkdir "$work/regions" && cp "$fixtures/okato-a.json" "$work/regions/" && ln -s gone.csv "$work/regions/02.csv"
run regions --output new.spr
check "a broken link in a directory source: named, nothing written" test "$code" = 2 \
    -a "$(printf '%s\n' "$err" | head -n 1)" = "ter_pick --import: regions/02.csv: a symbolic link to a file that does not exist" \
    -a ! -e "$work/new.spr"
rm -r "$work/regions" "$work/x.csv"

for lang in C POSIX ru_RU.UTF-8; do
    run bad.csv
    check "LANG=$lang: the error in Russian" test "$code" = 2 \
        -a "$err" = "$(printf 'ter_pick --import: bad.csv:1: полей: 3 вместо 12\nНичего не записано.')"
done
unset lang
lang=C run "$fixtures/okato-a.json" --output ru.spr
check "LANG=C: the summary in Russian" test "$code" = 0 \
    -a "$(printf '%s\n' "$out" | head -n 1)" = "Прочитано строк: 314, файлов: 1"
rm -f "$work/ru.spr"

# A directory we may not write, as a user other than root.
if [ "$(id -u)" = 0 ]; then
    mkdir -m 755 "$work/shared" && mkdir -m 555 "$work/shared/ro" && chmod 755 "$work"
    cp "$fixtures/okato-a.json" "$work/shared/a.json" && chmod 644 "$work/shared/a.json"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups" run shared/a.json --output shared/ro/okato.spr
    check "an output we may not write: the system's reason" test "$code" = 2 \
        -a "$(printf '%s\n' "$err" | head -n 1)" = "ter_pick --import: shared/ro/okato.spr: cannot be written: permission denied; it is left as it was"
    rm -r "$work/shared"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
