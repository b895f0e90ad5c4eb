# Shell helpers and scenarios shared by the end-to-end tests (run_e2e.sh for the X11 build,
# run_e2e_wine.sh for the Windows build under Wine, run_install_e2e.sh for the installed X11
# build). Sourced after the display and the window manager are up. The sourcing script defines
# launch() (execs the program with the given parameters in the current directory) and sets
# window_class (the pattern of its window's WM_CLASS); window_size, when set, is the size of the
# client area that the clicks' coordinates are measured in.

passed=0 failed=0
work=""
pid=""
code=""
window=""

cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1251; }

line() { # code, name filled to 40 columns (counted in Windows-1251 bytes), tail; CR LF
    LC_ALL=C printf '%-14s%-40s%s\r\n' "$1" "$(cp1251 "$2")" "$(cp1251 "${3:-}")"
}

fixture() { # a start directory with okato.spr and ter_pick.ini
    work=$(mktemp -d)
    {
        line 46000000000000 'Московская область'
        line 46202000000000 'Волоколамский район' ' р-н'
        line 46202804004000 'д Александровка'
        line 46202501000000 'г Волоколамск'
        line 45000000000000 'Город Москва'
        line 01000000000000 'Алтайский край'
    } > "$work/okato.spr"
    printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$(fixture_dir "$work")" > "$work/ter_pick.ini"
}

# The reference directory as the program sees it; the Wine test overrides it.
fixture_dir() { printf '%s' "$1"; }

shot() { if [ -n "${E2E_SHOTS:-}" ]; then import -window root "$E2E_SHOTS/$1.png" 2>/dev/null; fi; }

idle() { # waits (bounded) until the program has used no CPU time for 0.3 s
    local last="" now same=0 waited=0
    while [ "$same" -lt 3 ] && [ "$waited" -lt 50 ]; do
        now=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null)
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$now
        sleep 0.1
        waited=$((waited + 1))
    done
}

# Coordinates are in the window's client area: the X window of a decorated top-level is the
# client area itself, the frame belongs to the window manager.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }

find_window() { # seconds, xdotool search options...; prints the first visible match
    # A search ends at once, without a match, when a window goes away while it reads the
    # window tree (a program starting or ending), so it is repeated until the deadline.
    local deadline=$((SECONDS + $1)) found
    shift
    while :; do
        found=$(timeout 5 xdotool search --onlyvisible "$@" 2>/dev/null | head -1)
        if [ -n "$found" ] || [ "$SECONDS" -ge "$deadline" ]; then break; fi
        sleep 0.1
    done
    printf '%s' "$found"
}

start() { # starts the program in $work with the given parameters and finds its window
    # fsize, when set, is the file size limit (ulimit -f, in KiB) the program runs under.
    (cd "$work" && if [ -n "${fsize:-}" ]; then ulimit -f "$fsize"; fi && launch "$@") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    program_window || return 1
    settle
}

program_window() { # finds the program's window (sets window), or tells what there is instead
    local geometry
    window=$(find_window 15 --classname "${window_class:?}")
    if [ -z "$window" ]; then no_window; return 1; fi
    if [ -n "${window_size:-}" ]; then
        geometry=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
        [ "$geometry" = "$window_size" ] || echo "  the window is $geometry, not the client area $window_size: clicks miss"
    fi
}

settle() { # gives the window the focus and waits until the program is idle
    timeout 5 xdotool windowfocus --sync "$window" || true
    sleep 0.5
    idle
}

no_window() { # tells what there is instead of the window
    local w
    echo "  no window; program: $(ps -o stat=,etime= -p "$pid" 2>/dev/null || echo ended)"
    for w in $(xdotool search --pid "$pid" 2>/dev/null); do
        echo "  X window $w \"$(xdotool getwindowname "$w" 2>/dev/null)\"" \
            "$(xwininfo -id "$w" 2>/dev/null | grep -E 'Map State|geometry' | tr -s ' \n' ' ')"
    done
    shot "no-window-$((passed + failed + 1))"
}

choose_by_code() { # code: typed into the search edit, Enter (Find), then Enter in the list (choose)
    click 70 425
    xdotool type --delay 60 "$1"
    xdotool key Return; sleep 0.3
    xdotool key Return
}

open_settings() { # opens the settings dialog by its button and gives it the focus
    click 29 462
    dialog=$(find_window 10 --name 'Настройка')
    [ -n "$dialog" ] || return 1
    timeout 5 xdotool windowfocus --sync "$dialog" || true
    sleep 0.3
}

save_settings() { # the settings dialog saved with Enter (the focus is on "Записать"), back to the window
    if open_settings; then xdotool key Return; sleep 0.5; fi
    timeout 5 xdotool windowfocus --sync "$window" || true
}

finish() { # waits (bounded) for the program to end; sets code to its exit code
    local waited=0
    while [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" != "Z" ] && kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge 150 ]; then
            kill "$pid"; wait "$pid" 2>/dev/null; code="still running"; return
        fi
    done
    wait "$pid"; code=$?
}

result_hex() { # the result file's bytes in hex, or "absent"
    local f
    f=$(ls "$work" | grep -i '^sel_ok\.prm$' | head -1)
    if [ -z "$f" ]; then echo absent; else od -An -tx1 -v "$work/$f" | tr -d ' \n'; fi
}

hex() { cp1251 "$1" | od -An -tx1 -v | tr -d ' \n'; }
name40() { LC_ALL=C printf '%-40s' "$(cp1251 "$1")" | od -An -tx1 -v | tr -d ' \n'; }

check() { # name expected-hex expected-exit actual-exit
    local actual
    actual=$(result_hex)
    if [ "$actual" = "$2" ] && [ "$4" = "$3" ]; then
        echo "PASS: $1"; passed=$((passed + 1))
    else
        echo "FAIL: $1"; echo "  result:   $actual"; echo "  expected: $2"; echo "  exit: $4 (expected $3)"
        cat "$work/stdout" "$work/stderr" 2>/dev/null | sed 's/^/  | /'; failed=$((failed + 1))
        if [ -n "${E2E_SHOTS:-}" ]; then import -window root "$E2E_SHOTS/fail-$failed.png" 2>/dev/null; fi
    fi
    rm -rf "$work"
}

print_check() { # name expected-stdout-hex expected-exit actual-exit: the print mode's outcome
    local printed files
    printed=$(od -An -tx1 -v "$work/stdout" | tr -d ' \n')
    # Nothing is written in the working directory but what the fixture and the harness put there.
    files=$(ls -A "$work" | tr '\n' ' ')
    if [ "$printed" = "$2" ] && [ "$4" = "$3" ] && [ "$files" = "okato.spr stderr stdout ter_pick.ini " ]; then
        echo "PASS: $1"; passed=$((passed + 1))
    else
        echo "FAIL: $1"; echo "  printed:  $printed"; echo "  expected: $2"; echo "  exit: $4 (expected $3)"
        echo "  files: $files"; sed 's/^/  err| /' "$work/stderr"; failed=$((failed + 1))
    fi
    rm -rf "$work"
}

utf8hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }

print_mode_cases() { # --print: the three lines in UTF-8 on the standard output, the outcome as the status
    fixture
    if start --print 46; then
        choose_by_code 46202804004
    fi
    finish
    print_check "--print: a choice" "$(utf8hex "46202804004000")0a$(utf8hex "д Александровка")0a$(utf8hex "Волоколамский район")$(printf '%*s' 21 '' | od -An -tx1 -v | tr -d ' \n')0a" 0 "$code"

    fixture
    if start --print 46; then click 521 458; fi
    finish; print_check "--print: Выход" 0a0a0a 1 "$code"

    fixture
    if start --print 46; then xdotool key alt+F4; fi
    finish; [ -n "$window" ] || code="no window"; print_check "--print: closed through the frame" "" 3 "$code"
}

chosen_district=$(hex "46202804004000")0d0a$(hex "д Александровка")0d0a$(name40 'Волоколамский район')0d0a
first_row="$(hex "46202000000000")0d0a$(hex "Волоколамский район")0d0a0d0a"
cancel=0d0a0d0a0d0a

choose_and_cancel_cases() { # a choice by search, with Enter and with "Выбрать"; "Выход"
    # Search for a code typed into the edit, Enter (Find), then Enter in the list (choose).
    fixture
    if start 46; then
        choose_by_code 46202804004
    fi
    finish; check "search then Enter in the list" "$chosen_district" 0 "$code"

    # Cyrillic typed into the edit, Find, then "Выбрать".
    fixture
    if start 46; then
        click 70 425
        xdotool type --delay 60 "алекс"
        # xdotool restores its temporary keymap for Cyrillic after typing; the program reloads
        # its keymaps, and the window manager may hold a click for up to a second meanwhile,
        # so that two clicks would arrive together. Wait for the program, and give each click
        # its time.
        sleep 0.3
        idle
        click 180 426
        sleep 1
        idle
        shot cyrillic-found
        click 415 458
    fi
    finish; check "Cyrillic search then Выбрать" "$chosen_district" 0 "$code"

    # "Выход" at its place in the window: three empty lines.
    fixture
    if start 46; then click 521 458; fi
    finish; check "Выход" "$cancel" 0 "$code"
}

e2e_dir=$(dirname "$(readlink -f "$0")")

in_dialog() { # clicks at client coordinates of the settings dialog
    xdotool mousemove --window "$dialog" "$1" "$2" click 1; sleep 0.3
}

mouse_and_modified_enter_cases() { # only the left button and plain Enter choose in the list
    # A right or middle click on the third row, double clicks of those buttons, Enter with
    # Ctrl, Alt or Shift, and Ctrl+M (a carriage return too): the window stays, nothing is
    # written, the first row stays selected; Enter of the keypad then chooses that row.
    local early
    fixture
    early=""
    if start 46; then
        xdotool mousemove --window "$window" 200 148 click 3; sleep 0.3
        xdotool click --repeat 2 --delay 80 3; sleep 0.5
        xdotool click 2; sleep 0.3
        xdotool click --repeat 2 --delay 80 2; sleep 0.5
        for key in ctrl+Return alt+Return shift+Return ctrl+KP_Enter ctrl+m; do
            xdotool key "$key"; sleep 0.3
        done
        idle
        if ! kill -0 "$pid" 2>/dev/null || [ "$(result_hex)" != absent ]; then
            early="chosen or ended before the keypad Enter: $(result_hex)"
        fi
        xdotool key KP_Enter
    fi
    finish; [ -z "$early" ] || code=$early
    check "right and middle buttons, Enter with Ctrl, Alt or Shift do nothing; keypad Enter chooses" \
        "$first_row" 0 "$code"
}

windoworder=""
build_windoworder() { # the recorder of the order of top-level windows' events, built once
    [ -z "$windoworder" ] || return 0
    windoworder="$HOME/windoworder"
    c++ -O1 -o "$windoworder" "$e2e_dir/windoworder.cpp" -lxcb -lxcb-damage || windoworder=""
}

settings_dialog_cases() { # the settings dialog on screen before its message; Ltest kept
    local recorder dlg box paint create outcome
    # With no classifier, the lookup window's own message first; then the dialog opened
    # from "Район:" must have drawn itself before its activation's message box exists.
    build_windoworder
    fixture
    rm "$work/okato.spr"
    outcome="no window order"
    if [ -n "$windoworder" ] && start 46; then
        box=$(find_window 10 --name '^Information$')
        if [ -n "$box" ]; then
            sleep 0.5
            timeout 5 xdotool windowactivate --sync "$box"
            sleep 0.3
            xdotool key Return
        fi
        sleep 0.5
        idle
        "$windoworder" > "$work/order" 2>&1 &
        recorder=$!
        sleep 0.3
        click 44 52
        dialog=$(find_window 10 --name 'Настройка')
        box=$(find_window 10 --name '^Information$')
        sleep 0.5
        shot dialog-message
        kill "$recorder"; wait "$recorder" 2>/dev/null
        dlg=$(awk '$1 == "map" && $3 == "Настройка" { print $2; exit }' "$work/order")
        box=$(awk '$1 == "map" && $3 == "Information" { print $2; exit }' "$work/order")
        paint=$(grep -n -m1 "^paint $dlg\$" "$work/order" | cut -d: -f1)
        create=$(grep -n -m1 "^create $box\$" "$work/order" | cut -d: -f1)
        if [ -n "$dlg" ] && [ -n "$box" ] && [ -n "$paint" ] && [ -n "$create" ] && [ "$paint" -lt "$create" ]; then
            outcome=0
        else
            outcome="the message box came before the dialog was painted: $(tr '\n' ';' < "$work/order")"
        fi
        # The box closed, then the dialog; "Выход" of the lookup window.
        [ -z "$box" ] || xdotool key Return; sleep 0.5
        [ -z "$dialog" ] || in_dialog 463 167
        click 521 458
    fi
    finish; [ "$outcome" = 0 ] || code=$outcome
    check "settings dialog painted before its message" "$cancel" 0 "$code"

    # "Проверить соединение", then the focus in the directory field: the result stays while
    # the user is in another program and back, and goes when Tab moves the focus on.
    local empty shown back tabbed other other_window
    fixture
    outcome="no dialog"
    if start 46 && open_settings; then
        ltest() { import -window "$dialog" -crop 160x18+172+157 +repage rgb:- 2>/dev/null | md5sum; }
        empty=$(ltest)
        in_dialog 88 168
        in_dialog 300 26
        idle
        shown=$(ltest)
        xmessage -name other 'another program' &
        other=$!
        other_window=$(find_window 10 --classname '^other$')
        if [ -n "$other_window" ]; then timeout 5 xdotool windowactivate --sync "$other_window"; fi
        sleep 0.5
        timeout 5 xdotool windowactivate --sync "$dialog"
        sleep 0.5
        idle
        back=$(ltest)
        shot test-result-kept
        kill "$other"; wait "$other" 2>/dev/null
        xdotool key Tab; sleep 0.3
        idle
        tabbed=$(ltest)
        if [ -z "$other_window" ]; then outcome="no other window"
        elif [ "$shown" = "$empty" ]; then outcome="no test result shown"
        elif [ "$back" != "$shown" ]; then outcome="test result gone after another program had the focus"
        elif [ "$tabbed" != "$empty" ]; then outcome="test result kept after Tab"
        else outcome=0; fi
        in_dialog 463 167
        click 521 458
    fi
    finish; [ "$outcome" = 0 ] || code=$outcome
    check "test result kept while another program has the focus, emptied by Tab" "$cancel" 0 "$code"
}

shipped_classifier_case() { # name, directory of the shipped okato.spr
    # The first start in an empty directory finds the shipped national classifier by itself; a
    # settlement of Дмитровский район in region 46 is chosen by its code typed into the search
    # edit, Enter (Find), Enter in the list (choose). The district's name comes from its own
    # line, all 40 columns.
    local settings district files
    work=$(mktemp -d)
    if start 46; then
        choose_by_code 46208804002
    fi
    finish
    settings=$(tr -d '\r' <"$work/ter_pick.ini" 2>/dev/null | grep '^SP=')
    [ "$settings" = "SP=$(fixture_dir "$2")" ] \
        || { echo "FAIL: the new ter_pick.ini has $settings, not SP=$(fixture_dir "$2")"; failed=$((failed + 1)); }
    files=$(ls -A "$work" | grep -v -x -e stdout -e stderr | LC_ALL=C sort | tr '\n' ' ')
    [ "$files" = "Sel_ok.prm ter_pick.ini " ] || { echo "FAIL: files in the start directory: $files"; failed=$((failed + 1)); }
    district=$(grep -a '^46208000000000' "$2/okato.spr" | cut -b 15-54 | tr -d '\n' | od -An -tx1 -v | tr -d ' \n')
    check "$1" "$(hex 46208804002000)0d0a$(hex 'с Белый Раст')0d0a${district}0d0a" 0 "$code"
}

gone() { # seconds, window: waits (bounded) until the window is no longer on screen
    local deadline=$((SECONDS + $1))
    while xwininfo -id "$2" 2>/dev/null | grep -q IsViewable; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

other_window() { # seconds, windows...: the first visible window of the program that is none of them
    local deadline=$((SECONDS + $1)) w k known
    shift
    while :; do
        for w in $(timeout 5 xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            known=""
            for k in "$@"; do [ "$w" = "$k" ] && known=yes; done
            if [ -z "$known" ]; then printf '%s' "$w"; return 0; fi
        done
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

settings_by_f2() { # place: F2 opens the settings dialog and it takes the focus; sets dialog
    xdotool key F2
    dialog=$(find_window 10 --name '^Настройка$')
    if [ -z "$dialog" ]; then outcome="F2 in $1 opened no settings dialog"; return 1; fi
    timeout 5 xdotool windowfocus --sync "$dialog" || true
    sleep 0.3
    idle
}

settings_closed() { # "Выход" of the settings dialog closes it; the window takes the focus back
    in_dialog 463 167
    if ! gone 10 "$dialog"; then outcome="the settings dialog stayed after Выход"; return 1; fi
    timeout 5 xdotool windowfocus --sync "$window" || true
    sleep 0.3
    idle
}

keyboard_cases() { # the commands of the buttons that take no focus, from the keyboard
    # F2 from the list (focused after the activation) opens the settings dialog; F2 there
    # opens no second one; F4 on its region box (four Tabs from "Записать") drops the box's
    # list down instead of browsing; F4 from "Записать" opens the file dialog, which Escape
    # cancels, and the dialog stays until its "Выход". F2 while the district box's list is
    # down opens nothing. Then F2 from the search edit and from "фильтр" (Tab, Tab from the
    # edit: "Продолжить" is disabled), and "Выход" of the window.
    local files list count outcome
    popup() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
    fixture
    outcome="no window"
    if start 46; then
        outcome=0
        if settings_by_f2 "the list"; then
            xdotool key F2; sleep 0.5
            idle
            count=$(timeout 5 xdotool search --onlyvisible --name '^Настройка$' 2>/dev/null | wc -l)
            [ "$count" = 1 ] || outcome="F2 in the settings dialog: $count dialogs"
            xdotool key Tab Tab Tab Tab; sleep 0.3
            xdotool key F4
            list=$(other_window 10 "$window" "$dialog")
            if [ -z "$list" ] || ! popup "$list"; then
                outcome="F4 on the region box dropped no list down: ${list:-nothing}"
            fi
            xdotool key Escape
            [ -z "$list" ] || gone 10 "$list" || outcome="Escape left the region box's list down"
            xdotool key Tab; sleep 0.3
            xdotool key F4
            files=$(other_window 20 "$window" "$dialog")
            if [ -z "$files" ] || popup "$files"; then
                outcome="F4 in the settings dialog opened no file dialog: ${files:-nothing}"
            else
                shot file-dialog-by-f4
                timeout 5 xdotool windowfocus --sync "$files" || true
                sleep 0.5
                xdotool key Escape
                if ! gone 10 "$files"; then
                    outcome="Escape left the file dialog open"
                    xdotool key alt+F4
                    gone 10 "$files" || true
                fi
                timeout 5 xdotool windowfocus --sync "$dialog" || true
                sleep 0.3
                xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable \
                    || outcome="the settings dialog went with the file dialog"
            fi
            settings_closed || true
        fi
        if [ "$outcome" = 0 ]; then
            click 300 55
            list=$(other_window 10 "$window")
            xdotool key F2; sleep 0.5
            idle
            if [ -z "$list" ]; then outcome="the district box dropped no list down"
            elif [ -n "$(find_window 1 --name '^Настройка$')" ]; then
                outcome="F2 opened the settings while a list was down"
                dialog=$(find_window 1 --name '^Настройка$')
                settings_closed
            fi
            xdotool key Escape
            [ -z "$list" ] || gone 10 "$list" || outcome="Escape left the district box's list down"
        fi
        if [ "$outcome" = 0 ]; then
            click 70 425
            settings_by_f2 "the search edit" && settings_closed
        fi
        if [ "$outcome" = 0 ]; then
            click 70 425
            xdotool key Tab Tab; sleep 0.3
            settings_by_f2 "фильтр" && settings_closed
        fi
        click 521 458
    fi
    finish; [ "$outcome" = 0 ] || code=$outcome
    check "F2 opens the settings from the list, the edit and a check box; F4 there browses" "$cancel" 0 "$code"
}

frame_close_case() { # closing through the frame (the window manager's Alt+F4) writes nothing
    # Without a window nothing was closed, which must not pass.
    fixture
    if start 46; then xdotool key alt+F4; fi
    finish; [ -n "$window" ] || code="no window"; check "Alt+F4" absent 0 "$code"
}

settings_save_case() { # the settings dialog from the real window: Enter saves, then "Выход"
    local saved
    fixture
    if start 45; then
        save_settings
        click 521 458
    fi
    saved=$(tr -d '\r' < "$work/ter_pick.ini" 2>/dev/null | grep -c '^REGION=01$' || true)
    [ "$saved" = 1 ] || { echo "FAIL: settings not saved"; cat "$work/ter_pick.ini"; failed=$((failed + 1)); }
    finish; check "settings dialog saves, then Выход" "$cancel" 0 "$code"
}

list_selection_cases() { # the list's selection: Esc, a click below the rows, Ctrl+click
    # Esc does nothing; Enter in the list chooses the first row (name order: the district).
    fixture
    if start 46; then
        xdotool key Escape; sleep 0.2
        xdotool key Return
    fi
    finish; check "Esc, then Enter on the first row" "$first_row" 0 "$code"

    # The list keeps its selection: a click below the last row, then Enter, chooses the row
    # that was selected (the first, in name order the district).
    fixture
    if start 46; then
        click 200 360
        xdotool key Return
    fi
    finish; check "click below the last row, then Enter" "$first_row" 0 "$code"

    # Ctrl+click on the selected row leaves it selected; "Выбрать" then chooses it.
    fixture
    if start 46; then
        xdotool mousemove --window "$window" 200 118 keydown ctrl click 1 keyup ctrl; sleep 0.3
        click 415 458
    fi
    finish; check "Ctrl+click on the selected row, then Выбрать" "$first_row" 0 "$code"
}

cp1251_directory_case() { # separator of the program's paths, the directory's name as the file system holds it
    # A reference directory named Справочники, given in ter_pick.ini in Windows-1251 bytes: the
    # classifier loads from there, and the dialog saves the bytes unchanged with a closing
    # separator; Enter then chooses the first row.
    local spr expected_ini actual_ini
    fixture
    mkdir "$work/$2" && mv "$work/okato.spr" "$work/$2/"
    spr="$(fixture_dir "$work")$1$(cp1251 'Справочники')"
    printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=46\r\n' "$spr" > "$work/ter_pick.ini"
    if start; then
        save_settings
        sleep 0.3
        xdotool key Return
    fi
    expected_ini=$(printf '[PATH]\r\nSP=%s%s\r\n[SAVE]\r\nREGION=46\r\n' "$spr" "$1" | od -An -tx1 -v | tr -d ' \n')
    actual_ini=$(od -An -tx1 -v "$work/ter_pick.ini" | tr -d ' \n')
    [ "$actual_ini" = "$expected_ini" ] || { echo "FAIL: directory bytes not kept"; cat -v "$work/ter_pick.ini"; failed=$((failed + 1)); }
    finish; check "directory in Windows-1251 bytes saved, then Enter" "$first_row" 0 "$code"
}

earlykeys=""
build_earlykeys() { # the sender of keys at the window's mapping or focus, built once
    [ -z "$earlykeys" ] || return 0
    earlykeys="$HOME/earlykeys"
    c++ -O1 -o "$earlykeys" "$e2e_dir/earlykeys.cpp" -lxcb -lxcb-xtest || earlykeys=""
}

second_row="$(hex "46202501000000")0d0a$(hex "г Волоколамск")0d0a$(name40 'Волоколамский район')0d0a"

padding() { # lines: that many entries of region 01, which region 46 does not show
    LC_ALL=C awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++)
        printf "01%03d%03d%06d%-40s\r\n", i / 1000000 % 1000, i / 1000 % 1000, i % 1000, "Padding entry " i }'
}

share="" share_pid="" share_skip=""
share_mount() { # directory mountpoint rate [stats]: serves directory as a slow share; sets share, or share_skip
    share="" share_skip=""
    if [ ! -c /dev/fuse ]; then share_skip="no /dev/fuse"; return 1; fi
    if ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then share_skip="no python3-fusepy"; return 1; fi
    mkdir -p "$2"
    /usr/bin/python3 "$e2e_dir/../../scripts/slowshare.py" --rate "$3" ${4:+--stats "$4"} "$1" "$2" >"$2.log" 2>&1 &
    share_pid=$!
    local waited=0
    until mountpoint -q "$2"; do
        sleep 0.1; waited=$((waited + 1))
        if [ "$waited" -ge 100 ] || ! kill -0 "$share_pid" 2>/dev/null; then
            share_skip="the share did not mount: $(tr '\n' ' ' < "$2.log")"
            kill "$share_pid" 2>/dev/null; wait "$share_pid" 2>/dev/null
            return 1
        fi
    done
    share=$2
}

share_unmount() {
    [ -n "$share" ] || return 0
    fusermount -u "$share" 2>/dev/null || umount -l "$share" 2>/dev/null
    wait "$share_pid" 2>/dev/null
    share=""
}

early_start() { # moment delay keys... -- parameters: starts the program, keys sent as told
    local keys=()
    while [ "$1" != -- ]; do keys+=("$1"); shift; done
    shift
    "$earlykeys" "${window_class//[\\^\$]/}" "${keys[@]}" > "$work/early" 2>&1 &
    local sender=$!
    (cd "$work" && launch "$@") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    wait "$sender" || echo "  keys not sent: $(cat "$work/early")"
}

early_check() { # name expected: as check, with what the sender saw
    [ "$(result_hex)" = "$2" ] || sed 's/^/  keys| /' "$work/early"
    check "$1" "$2" 0 "$code"
}

early_keys_cases() { # keys sent as the window appears are never lost; they act in order
    # Down, Return at 0, 10, 30 and 100 ms after the window takes the focus choose the second
    # row, from a local directory; then from a slow share (2 MB/s) whose classifier takes
    # about a second to read, at a first start and at kept starts.
    local delay base
    build_earlykeys
    if [ -z "$earlykeys" ]; then echo "FAIL: earlykeys could not be built"; failed=$((failed + 1)); return; fi
    for delay in 0 10 30 100; do
        fixture
        early_start focus "$delay" Down Return -- 46
        finish; early_check "Down, Return $delay ms after the window takes the focus" "$second_row"
    done
    fixture
    base=$work
    mkdir "$base/spr"
    { cat "$base/okato.spr"; padding 30000; } > "$base/spr/okato.spr"
    if ! share_mount "$base/spr" "$base/share" 2e6; then
        echo "SKIP: keys during a read from a slow share: $share_skip"
        rm -rf "$base"
        return
    fi
    for delay in first 0 10 30 100 click; do
        work=$(mktemp -d)
        printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$(fixture_dir "$share")" > "$work/ter_pick.ini"
        if [ "$delay" = first ]; then
            early_start focus 0 Down Return -- 46
            finish; early_check "first start from a slow share: Down, Return as the window takes the focus" "$second_row"
        elif [ "$delay" = click ]; then
            # A click on "Выход" while the kept start reads: held, then it cancels.
            early_start focus 0 -- 46
            program_window && click 521 458
            finish; early_check "kept start from a slow share: Выход clicked during the read" "$cancel"
        else
            early_start focus "$delay" Down Return -- 46
            finish; early_check "kept start from a slow share: Down, Return $delay ms after the focus" "$second_row"
        fi
    done
    share_unmount
    rm -rf "$base"
}

first_start_share_case() { # a first start from a slow share shows its progress and stays a window
    # The classifier takes over three seconds to read (6.7 MB at 2 MB/s). A second after the
    # window takes the focus, the list's place shows a progress bar (pixels other than the
    # empty list's white across its middle); the window is closed through its frame then: the
    # program ends without reading the rest, and writes nothing.
    local base drawn read size outcome
    build_earlykeys
    fixture
    base=$work
    mkdir "$base/spr"
    { cat "$base/okato.spr"; padding 120000; } > "$base/spr/okato.spr"
    size=$(stat -c %s "$base/spr/okato.spr")
    if ! share_mount "$base/spr" "$base/share" 2e6 "$base/stats"; then
        echo "SKIP: a first start from a slow share: $share_skip"
        rm -rf "$base"
        return
    fi
    work=$(mktemp -d)
    printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$(fixture_dir "$share")" > "$work/ter_pick.ini"
    outcome="no window"
    early_start focus 1000 -- 46
    if program_window; then
        drawn=$(import -window "$window" -crop 540x9+16+252 +repage txt:- 2>/dev/null | grep -v -c -i -e '#FFFFFF' -e '^#')
        shot first-start-progress
        xdotool key alt+F4
        finish
        read=$(awk '{print $2}' "$base/stats" 2>/dev/null)
        if [ "${drawn:-0}" -lt 100 ]; then outcome="no progress drawn where the list will be (${drawn:-0} pixels)"
        elif [ "${read:-$size}" -ge "$size" ]; then outcome="the whole file was read before the window closed (${read:-?} bytes)"
        else outcome=0; fi
    fi
    [ "$outcome" = 0 ] || code=$outcome
    check "first start from a slow share: progress shown, closed through the frame during the read" absent 0 "$code"
    share_unmount
    rm -rf "$base"
}

closed_output_case() { # the expected line: --print with the standard output closed
    # says so and ends before any window shows.
    local quick
    fixture
    (cd "$work" && launch --print 46) >&- 2>"$work/stderr" &
    pid=$!
    finish
    quick=$(find_window 1 --classname "${window_class:?}")
    if [ "$code" = 2 ] && [ -z "$quick" ] && [ "$(tr -d '\r' <"$work/stderr")" = "$1" ] \
        && [ "$(ls -A "$work" | tr '\n' ' ')" = "okato.spr stderr ter_pick.ini " ]; then
        echo "PASS: --print with the standard output closed"; passed=$((passed + 1))
    else
        echo "FAIL: --print with the standard output closed (exit $code${quick:+, a window})"
        sed 's/^/  err| /' "$work/stderr"; failed=$((failed + 1))
        [ -z "$quick" ] || xdotool windowclose "$quick" 2>/dev/null
    fi
    rm -rf "$work"
}

failed_print_case() { # name, where the standard output goes, the expected line: "Выход"
    # in --print, with a standard output that takes nothing, ends with status 2 and says why.
    fixture
    (cd "$work" && launch --print 46) >"$2" 2>"$work/stderr" &
    pid=$!
    if program_window; then
        settle
        click 521 458
    fi
    finish
    if [ "$code" = 2 ] && [ "$(tr -d '\r' <"$work/stderr")" = "$3" ]; then
        echo "PASS: $1"; passed=$((passed + 1))
    else
        echo "FAIL: $1 (exit $code)"; sed 's/^/  err| /' "$work/stderr"; failed=$((failed + 1))
    fi
    rm -rf "$work"
}

window_cases() { # every case of the window both programs run; the parameters of cp1251_directory_case
    choose_and_cancel_cases
    print_mode_cases
    mouse_and_modified_enter_cases
    settings_dialog_cases
    keyboard_cases
    frame_close_case
    list_selection_cases
    settings_save_case
    cp1251_directory_case "$@"
    early_keys_cases
    first_start_share_case
}
