#!/bin/sh
# Calls ter_pick --print as a calling program does and prints the choice.
# Usage: call_ter_pick_print.sh [region]   (in any working directory)
# Prints the three lines of the choice and exits as ter_pick does: 0 when an entry was
# chosen, 1 after "Выход", 3 when the window was closed without a choice, and 2 when
# ter_pick could not start (no display, for instance).
# TER_PICK names the program when it is not the installed ter_pick.
#
# With --print, ter_pick writes no result file: when its window closes it prints the code,
# the name and the district's name (with its trailing blanks) on standard output in UTF-8,
# one line each, and tells the outcome by its exit status. So callers that share a working
# directory never see each other's choice; only ter_pick.ini, which names the classifier's
# directory, is kept there (created on the first start).
set -eu
program=${TER_PICK:-ter_pick}

# The lines are read from a file of our own: a command substitution would drop an empty
# last line, the district's name of a region or a district.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$program" --print ${1+"$1"} >"$out" || status=$?

case $status in
    0)
        { IFS= read -r code; IFS= read -r name; IFS= read -r district; } <"$out"
        printf '%s\n' "$code" "$name" "$district"
        ;;
    1)
        echo "Nothing chosen: the user pressed Выход." >&2
        ;;
    3)
        echo "Nothing chosen: the window was closed without a choice." >&2
        ;;
    *)
        echo "ter_pick could not start (exit status $status)." >&2
        status=2
        ;;
esac
exit "$status"
