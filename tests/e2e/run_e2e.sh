#!/usr/bin/env bash
# Drives the real ter_pick window under Xvfb with xdotool, as a user would, and checks the
# result file's bytes and the exit code. Every wait is bounded.
# Usage: run_e2e.sh path/to/ter_pick
set -uo pipefail
program=$(readlink -f "$1")
E2E_TIMEOUT=480
. "$(dirname "$(readlink -f "$0")")/x11_session.sh"
# A US layout with Russian as the second group: Cyrillic keysyms have keycodes of their own, so
# xdotool types them without remapping a key for each letter, which the program takes up only
# after it has reloaded its keymap and may drop the first letters meanwhile.
setxkbmap -layout us,ru -option grp:ctrl_shift_toggle 2>/dev/null || echo "setxkbmap failed"

. "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"

launch() { exec "$program" "$@"; }
window_class=ter_pick

# The cases the Win32 program runs too; the reference directory's name in its Windows-1251
# bytes on disk, as the program opens it.
window_cases / "$(cp1251 'Справочники')"

# A result the caller cannot read is no result: a full standard output, a pipe whose reader
# has gone (not killed by SIGPIPE).
failed_print_case "--print to a full standard output" /dev/full "ter_pick: не удаётся вывести выбор на стандартный вывод"
failed_print_case "--print into a pipe whose reader has gone" >(true) \
    "ter_pick: не удаётся вывести выбор на стандартный вывод"
closed_output_case "ter_pick: --print: стандартный вывод не открыт, выбор некуда вывести"

# Started with the standard streams closed, the program runs on /dev/null in their place: no
# file or connection it opens takes descriptor 0, 1 or 2.
fixture
(cd "$work" && launch 46 <&- >&- 2>&-) &
pid=$!
streams=""
if program_window; then
    settle
    streams=$(for fd in 0 1 2; do readlink "/proc/$pid/fd/$fd"; done | tr '\n' ' ')
    click 521 458
fi
finish
[ "$streams" = "/dev/null /dev/null /dev/null " ] \
    || { echo "FAIL: the standard streams, closed at the start, are: $streams"; failed=$((failed + 1)); }
check "Выход with the standard streams closed" "$cancel" 0 "$code"

# "Выход" in a directory without a result file creates it under the name callers read.
fixture
if start 46; then click 521 458; fi
finish
names=$(ls "$work" | grep -i '^sel_ok\.prm$' | tr '\n' ' ')
if [ "$names" = "Sel_ok.prm " ] && [ "$(stat -c %s "$work/Sel_ok.prm")" = 6 ]; then
    echo "PASS: Выход creates Sel_ok.prm"; passed=$((passed + 1))
else
    echo "FAIL: Выход creates Sel_ok.prm: [$names]"; failed=$((failed + 1))
fi
check "Выход creates Sel_ok.prm: its bytes" "$cancel" 0 "$code"

# An argument that looks like one of Qt's own options is refused, on a display where a
# window could open: the error names --help, status 2, no window, nothing written; Qt never
# sees it (a mirrored window, another platform plugin, plugins from the caller's directory).
for option in -reverse "-platform offscreen" "-platformpluginpath /tmp"; do
    fixture
    # shellcheck disable=SC2086 # the option and its value are two parameters
    err=$(cd "$work" && LC_ALL=en_US.UTF-8 timeout 20 "$program" $option 2>&1 >/dev/null); code=$?
    files=$(ls -A "$work" | tr '\n' ' ')
    first=${option%% *}
    if [ "$code" = 2 ] && [ "$err" = "ter_pick: unknown option \"$first\"; see ter_pick --help" ] \
        && [ "$files" = "okato.spr ter_pick.ini " ] && [ -z "$(find_window 1 --classname ter_pick)" ]; then
        echo "PASS: parameter $option refused"; passed=$((passed + 1))
    else
        echo "FAIL: parameter $option refused (exit $code)"; echo "  err: $err"; echo "  files: $files"
        failed=$((failed + 1))
    fi
    rm -rf "$work"
done

# A file size limit below the settings file: "Записать" fails with the error box and the
# window goes on, the file as it was; the box closed, "Выход" in the dialog, then "Выход" in
# the window writes the cancel.
fixture
{ printf '[Other]\r\n'; printf 'key=%04000d\r\n' 0; } >> "$work/ter_pick.ini"
cp "$work/ter_pick.ini" "$work/old.ini"
box="" alive=""
fsize=2
if start 45; then
    if open_settings; then
        xdotool key Return
        box=$(find_window 10 --name '^Ter_pick$')
        sleep 0.3
        kill -0 "$pid" 2>/dev/null && alive=yes
        xdotool key Return; sleep 0.3
        timeout 5 xdotool windowfocus --sync "$dialog" || true
        xdotool key Tab Return; sleep 0.5
    fi
    timeout 5 xdotool windowfocus --sync "$window" || true
    click 521 458
fi
fsize=""
if [ -z "$box" ] || [ "$alive" != yes ] || ! cmp -s "$work/ter_pick.ini" "$work/old.ini"; then
    echo "FAIL: a save beyond the file size limit: box '${box}', alive '${alive}'"; failed=$((failed + 1))
fi
finish; check "a save beyond the file size limit, then Выход" "$cancel" 0 "$code"

# Kill -9 of the program in the middle of a settings save, a few times: ter_pick.ini is then
# either the old file or the whole new one, never empty or cut. A large foreign section makes
# the save last long enough to be hit (flushing it to disk takes a while); the kill comes at
# a random moment up to 0.8 s after the save opens its first file.
kill_during_save() { # sets code to "old", "new", "damaged <size>" or "missed"
    local before now waited=0 pause
    before=(/proc/"$pid"/fd/*)
    xdotool key Return
    # Shell builtins only, so that the open is seen within microseconds.
    while now=(/proc/"$pid"/fd/*); [ "${#now[@]}" -le "${#before[@]}" ]; do
        waited=$((waited + 1))
        if [ "$waited" -ge 2000000 ]; then break; fi
    done
    pause=$((RANDOM % 800))
    if [ "$pause" -gt 0 ]; then sleep "$(printf '0.%03d' "$pause")"; fi
    kill -9 "$pid"; wait "$pid" 2>/dev/null
    if [ "$waited" -ge 2000000 ]; then code=missed
    elif cmp -s "$work/ter_pick.ini" "$work/old.ini"; then code=old
    elif cmp -s "$work/ter_pick.ini" "$work/new.ini"; then code=new
    else code="damaged $(stat -c %s "$work/ter_pick.ini" 2>/dev/null)"; fi
}
outcomes=""
for try in 1 2 3 4 5; do
    fixture
    foreign() { printf '[Other]\r\n'; for i in $(seq 50); do printf 'key%d=%0100000d\r\n' "$i" 0; done; }
    { printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$work"; foreign; } > "$work/old.ini"
    { printf '[PATH]\r\nSP=%s/\r\n[SAVE]\r\nREGION=01\r\n' "$work"; foreign; } > "$work/new.ini"
    cp "$work/old.ini" "$work/ter_pick.ini"
    code="no window"
    if start 45; then
        if open_settings; then kill_during_save; fi
    fi
    outcomes="$outcomes $code"
    kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    rm -rf "$work"
done
if [[ "$outcomes" =~ ^( (old|new))+$ ]]; then
    echo "PASS: kill -9 during a settings save:$outcomes"; passed=$((passed + 1))
else
    echo "FAIL: kill -9 during a settings save:$outcomes"; failed=$((failed + 1))
fi

# Chooses Александровка by its code in the window of the program a caller started (pid is the
# caller's); sets window, and icon to the window's icon property as it showed. idle watches
# the program itself, not the caller that waits for it.
choose_in_callers_window() {
    local caller_pid=$pid
    program_window || return 1
    pid=$(xdotool getwindowpid "$window" 2>/dev/null)
    settle
    pid=$caller_pid
    icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -c 100)
    choose_by_code 46202804004
}

# The three lines of that choice as the example callers print them, in UTF-8.
caller_expected=$(printf '46202804004000\nд Александровка\n%s' \
    "$(LC_ALL=C printf '%-40s' "$(cp1251 'Волоколамский район')" | iconv -f WINDOWS-1251 -t UTF-8)")

# The example caller, as a calling program uses the program: it deletes an earlier result
# under another case of its name, starts the program with a region, and prints the three
# lines of the choice in UTF-8. The window shows the program's icon.
example_caller() {
    local caller output icon
    caller=$(dirname "$(readlink -f "$0")")/../../examples/call_ter_pick.sh
    fixture
    printf '45000000000000\r\n\r\n\r\n' > "$work/SEL_OK.PRM"
    (cd "$work" && TER_PICK="$program" exec "$caller" 46) >"$work/caller.out" 2>"$work/stdout" &
    pid=$!
    choose_in_callers_window
    finish
    output=$(cat "$work/caller.out")
    if [ "$output" = "$caller_expected" ] && [ "$(ls "$work" | grep -i '^sel_ok\.prm$')" = "Sel_ok.prm" ] \
        && [[ "$icon" == *"Icon ("* ]]; then
        echo "PASS: example caller prints the choice"; passed=$((passed + 1))
    else
        echo "FAIL: example caller prints the choice"
        printf '%s\n' "$output" | sed 's/^/  out| /'; ls "$work" | sed 's/^/  file| /'; echo "  icon: $icon"
        failed=$((failed + 1))
    fi
    check "example caller's result file" "$chosen_district" 0 "$code"
}
example_caller

# The example caller of the print mode: the three lines in UTF-8 from the program's standard
# output, nothing written in the working directory but ter_pick.ini.
example_print_caller() {
    local caller output
    caller=$(dirname "$(readlink -f "$0")")/../../examples/call_ter_pick_print.sh
    fixture
    (cd "$work" && TER_PICK="$program" exec "$caller" 46) >"$work.out" 2>"$work.err" &
    pid=$!
    choose_in_callers_window
    finish
    output=$(cat "$work.out")
    if [ "$output" = "$caller_expected" ] && [ "$code" = 0 ] && [ "$(ls -A "$work" | tr '\n' ' ')" = "okato.spr ter_pick.ini " ]; then
        echo "PASS: example caller of --print prints the choice"; passed=$((passed + 1))
    else
        echo "FAIL: example caller of --print prints the choice (exit $code)"
        printf '%s\n' "$output" | sed 's/^/  out| /'; sed 's/^/  err| /' "$work.err"; ls -A "$work" | sed 's/^/  file| /'
        failed=$((failed + 1))
    fi
    rm -rf "$work" "$work.out" "$work.err"
}
example_print_caller

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
