#!/bin/sh
# Calls ter_pick as a calling program does and prints the choice.
# Usage: call_ter_pick.sh [region]   (in the calling program's working directory)
# Prints the three lines of the result; exits with 0 when an entry was chosen, 1 otherwise,
# and 2 when ter_pick could not start (no display, for instance).
# TER_PICK names the program when it is not the installed ter_pick.
#
# ter_pick exits with 0 when its window ran, and the outcome is then told by Sel_ok.prm
# alone; it exits with 2, having written nothing, when it could not start. Three lines in
# Windows-1251, each ending in CR LF (code, name, district name with its trailing blanks),
# three empty lines for "Выход", and no file at all when the window is closed through its
# frame. ter_pick.ini in this directory names the classifier's directory; ter_pick creates
# it on the first start.
set -eu
program=${TER_PICK:-ter_pick}

# An earlier result, under any case of its name, must not pass for this run's.
for earlier in [Ss][Ee][Ll]_[Oo][Kk].[Pp][Rr][Mm]; do
    if [ -e "$earlier" ]; then rm -f -- "$earlier"; fi
done

status=0
"$program" ${1+"$1"} || status=$?
if [ "$status" -ne 0 ]; then
    echo "ter_pick could not start (exit status $status)." >&2
    exit 2
fi

for result in [Ss][Ee][Ll]_[Oo][Kk].[Pp][Rr][Mm]; do
    if [ -f "$result" ]; then
        iconv -f WINDOWS-1251 -t UTF-8 "$result" | tr -d '\r'
        # Only "Выход" leaves the first line, the code, empty.
        if [ -z "$(head -n 1 "$result" | tr -d '\r')" ]; then
            echo "Nothing chosen: the user pressed Выход." >&2
            exit 1
        fi
        exit 0
    fi
done
echo "Nothing chosen: the window was closed through its frame." >&2
exit 1
