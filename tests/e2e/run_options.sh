#!/usr/bin/env bash
# --version and --help as the first argument: printed to standard output, exit 0, with no
# display to connect to and no file created in the working directory or in HOME. Without
# a display the window cannot start: a clear error and exit status 2.
# Usage: run_options.sh path/to/ter_pick version
set -uo pipefail
program=$(readlink -f "$1")
version=$2
passed=0 failed=0

case_() { # option, expected first line of its output, environment...
    local work home out code
    work=$(mktemp -d) home=$(mktemp -d)
    out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u LANG -u LC_ALL -u LC_MESSAGES HOME="$home" \
          QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "${@:3}" timeout 20 "$program" "$1" 2>"$work.stderr")
    code=$?
    if [ "$code" = 0 ] && [ "$(printf '%s\n' "$out" | head -n 1)" = "$2" ] && [ ! -s "$work.stderr" ] \
       && [ -z "$(ls -A "$work")" ] && [ -z "$(ls -A "$home")" ]; then
        echo "PASS: $1 ${*:3}"; passed=$((passed + 1))
    else
        echo "FAIL: $1 ${*:3} (exit $code)"; printf '%s\n' "$out" | sed 's/^/  out| /'
        sed 's/^/  err| /' "$work.stderr"; ls -A "$work" "$home" | sed 's/^/  files| /'
        failed=$((failed + 1))
    fi
    rm -rf "$work" "$work.stderr" "$home"
}

# The help in Russian under a Russian locale and under C or POSIX (as the window's texts are),
# in English otherwise.
case_ --version "ter_pick $version"
case_ --help "Usage: ter_pick [REGION]" LANG=en_US.UTF-8
case_ -h "Usage: ter_pick [REGION]" LC_ALL=de_DE.UTF-8 LANG=ru_RU.UTF-8
case_ --help "Использование: ter_pick [РЕГИОН]" LANG=ru_RU.UTF-8
case_ --help "Использование: ter_pick [РЕГИОН]" LANG=C
case_ -h "Использование: ter_pick [РЕГИОН]"

# Runs that cannot start: one line on the standard error in the user's language, exit status 2,
# no window and nothing written. There is no display to open a window on.
refused() { # name, expected stderr, the program's arguments (split at blanks), environment...
    local work home err code
    work=$(mktemp -d) home=$(mktemp -d)
    # shellcheck disable=SC2086 # the arguments are split at blanks
    err=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES HOME="$home" \
          QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "${@:4}" timeout 20 "$program" $3 2>&1 >/dev/null)
    code=$?
    if [ "$code" = 2 ] && [ "$err" = "$2" ] && [ -z "$(ls -A "$work")" ] && [ -z "$(ls -A "$home")" ]; then
        echo "PASS: $1"; passed=$((passed + 1))
    else
        echo "FAIL: $1 (exit $code)"; printf '%s\n' "$err" | sed 's/^/  err| /'
        ls -A "$work" "$home" | sed 's/^/  files| /'; failed=$((failed + 1))
    fi
    rm -rf "$work" "$home"
}

# An argument that begins with "-" and is no option, or an option out of its place: the line
# names --help.
refused "--Help" 'ter_pick: unknown option "--Help"; see ter_pick --help' --Help LANG=en_US.UTF-8
refused "--region=45" 'ter_pick: unknown option "--region=45"; see ter_pick --help' --region=45 LANG=en_US.UTF-8
refused "a lone -" 'ter_pick: unknown option "-"; see ter_pick --help' - LANG=en_US.UTF-8
refused "--print -x" 'ter_pick: unknown option "-x"; see ter_pick --help' "--print -x" LANG=en_US.UTF-8
refused "45 --print" 'ter_pick: option "--print" must come first; see ter_pick --help' "45 --print" LANG=en_US.UTF-8
refused "-x, Russian" 'ter_pick: неизвестный параметр «-x»; см. ter_pick --help' -x LANG=ru_RU.UTF-8

# No display to open the window on.
refused "no DISPLAY" "ter_pick: cannot open a window: no display (DISPLAY is not set)" 45 LANG=en_US.UTF-8
refused "no DISPLAY, C locale" "ter_pick: не удаётся открыть окно: нет дисплея (DISPLAY не задан)" 45 LANG=C.UTF-8
refused "no DISPLAY, Russian" "ter_pick: не удаётся открыть окно: нет дисплея (DISPLAY не задан)" 45 LANG=ru_RU.UTF-8
refused "DISPLAY without a server" 'ter_pick: cannot open a window on display ":97"' 45 LANG=en_GB.UTF-8 DISPLAY=:97
refused "--print without a display" "ter_pick: cannot open a window: no display (DISPLAY is not set)" "--print 45" LANG=en_US.UTF-8

# --print with the standard output closed is refused before any display is asked for.
closed_output() { # name, expected stderr, environment...
    local work home err code
    work=$(mktemp -d) home=$(mktemp -d)
    err=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES HOME="$home" \
          QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "${@:3}" timeout 20 "$program" --print 45 2>&1 >&-)
    code=$?
    if [ "$code" = 2 ] && [ "$err" = "$2" ] && [ -z "$(ls -A "$work")" ] && [ -z "$(ls -A "$home")" ]; then
        echo "PASS: $1"; passed=$((passed + 1))
    else
        echo "FAIL: $1 (exit $code)"; printf '%s\n' "$err" | sed 's/^/  err| /'; failed=$((failed + 1))
    fi
    rm -rf "$work" "$home"
}
closed_output "--print, standard output closed" \
    "ter_pick: --print: no standard output is open to print the choice on" LANG=en_US.UTF-8
closed_output "--print, standard output closed, Russian" \
    "ter_pick: --print: стандартный вывод не открыт, выбор некуда вывести" LANG=ru_RU.UTF-8

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
