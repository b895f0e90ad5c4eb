#!/usr/bin/env bash
# Drives the Windows build of ter_pick under Wine, on Xvfb with openbox and xdotool, as a user
# would, and checks the result file's bytes and the exit code. Every wait is bounded.
# Usage: run_e2e_wine.sh path/to/ter_pick.exe [path/to/ter_pick-<version>-win64.zip cmake
#                       [path/to/ter_pick-<version>-win64.msi older.msi version older-version]]
# With the zip, it is unpacked too and its ter_pick.exe started in an empty directory, where
# it finds the national classifier beside itself and a real entry is chosen; then its
# commands are typed at an interactive cmd prompt (prompt_wine.py). With the MSIs, the older
# version is installed silently, upgraded in place by the newer one, which is started and
# then removed silently (msiexec /qn).
#
# How Wine behaves here (wine 8.0, Debian 12, as root):
# - A private prefix in the temporary HOME, made once by `wineboot -i` (about 11 s, 630 MB of
#   copied DLLs); each start of the program then shows its window in about 0.6 s. WINEDEBUG=-all
#   keeps the log quiet (E2E_WINEDEBUG=err+all shows errors in a failed case's output); mscoree,
#   mshtml and winemenubuilder disabled means no Mono or Gecko prompt and no menu entries. The
#   wineserver stays between the cases and is killed at the end, so nothing lingers.
# - The program must start by itself: linked statically, or with WINEPATH naming the directory
#   of its DLLs. Its ANSI code page here is 1252 (LANG=C.UTF-8): Windows-1251 bytes must be
#   converted as such, never through the ANSI code page.
# - `wine` execs the loader, so the started pid is the Windows process itself: its CPU time
#   serves idle(), and its exit code is the program's.
# - The top-level window is a managed X window, its title in _NET_WM_NAME, WM_CLASS
#   "ter_pick.exe" (from the file name). openbox draws the frame, so the X window is the client
#   area and xdotool's window-relative coordinates are client coordinates; child controls are
#   no X windows. Alt+F4 is openbox's: it asks Wine to close the window (WM_CLOSE).
# - Wine reads the X keymap when it starts and misses the keycodes xdotool maps for a moment
#   for Cyrillic: the first letters of "алекс" were lost. With a Russian group in the keymap
#   before the program starts, every Cyrillic letter has a keycode of its own and arrives.
# - Cyrillic captions show in "MS Sans Serif" (Wine gives Liberation Sans); "Courier New" is
#   mapped to Liberation Mono in the prefix's registry (fonts-liberation).
# - Cleanup runs on TERM too (the outer timeout's signal reaches the whole process group).
set -uo pipefail
program=$(readlink -f "$1")
zip=${2:+$(readlink -f "$2")} cmake=${3:-cmake}
msi=${4:+$(readlink -f "$4")} older_msi=${5:+$(readlink -f "$5")} version=${6:-} older_version=${7:-}
if [ -z "${E2E_INNER:-}" ]; then
    export E2E_INNER=1
    exec timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8
export HOME=$(mktemp -d) XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export WINEPREFIX="$HOME/wine" WINEARCH=win64 WINEDEBUG=${E2E_WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
openbox >/dev/null 2>&1 &
wm=$!
cleanup() {
    wineserver -k 2>/dev/null
    timeout 10 wineserver -w 2>/dev/null
    kill $wm 2>/dev/null
    rm -rf "$HOME" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
sleep 0.5

# A US layout with Russian as the second group: Cyrillic keysyms then have keycodes of their
# own, in the keymap Wine reads at start.
setxkbmap -layout us,ru -option grp:ctrl_shift_toggle 2>/dev/null || echo "setxkbmap failed"

if ! timeout 120 wineboot -i >/dev/null 2>&1; then echo "FAIL: wineboot"; exit 1; fi
# The server stays between the cases; at most a minute after an end without cleanup.
wineserver -p60 2>/dev/null
# Wine has no "Courier New"; without a replacement a request for it that does not ask for a
# fixed pitch gets a proportional font. Liberation Mono has the same metrics.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono' /f >/dev/null 2>&1

. "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"

# The reference directory as a Windows path: on drive C: in the prefix's drive_c, else on
# drive Z:, which is the Unix root.
fixture_dir() {
    case $1 in
        "$WINEPREFIX/drive_c/"*) local path=${1#"$WINEPREFIX/drive_c"}; printf 'C:%s' "${path//\//\\}" ;;
        *) printf 'Z:%s' "${1//\//\\}" ;;
    esac
}

launch() { exec wine "$program" "$@"; }
window_class='^ter_pick\.exe$'
window_size=579x488

# The cases the Qt program runs too. Wine keeps Unix file names in UTF-8, and its ANSI code
# page here is 1252, so the reference directory in Windows-1251 bytes of ter_pick.ini is found
# and saved unchanged only when the program converts the ini's bytes as Windows-1251 itself.
window_cases "\\" 'Справочники'

# The choice into a full standard output and into a pipe whose reader has gone. (A closed
# descriptor 1 is no missing handle here: Wine's start-up puts a file of its own there;
# tests/win32/without_output.cpp starts the program without one.)
failed_print_case "--print to a full standard output" /dev/full "ter_pick: cannot print the choice on the standard output"
failed_print_case "--print into a pipe whose reader has gone" >(true) "ter_pick: cannot print the choice on the standard output"

# A district picked in the dropped-down box with the keyboard: the arrows only browse the
# list (it stays open), Enter takes the district, and the list shows its entries.
fixture
if start 46; then
    click 300 55; sleep 0.5
    xdotool key Down; sleep 0.3
    xdotool key Down; sleep 0.3
    xdotool key Return; sleep 0.5
    idle
    xdotool key Return
fi
finish; check "district browsed in the open box, then chosen" \
    "$(hex "46000000000000")0d0a$(hex "Московская область")0d0a0d0a" 0 "$code"

# The zip unpacked: ter_pick.exe with okato.spr beside it, started in an empty directory.
# The first start names the program's directory in the new ter_pick.ini; a settlement of
# Дмитровский район is found by its code and chosen with Enter.
if [ -n "$zip" ]; then
    unpacked=$(mktemp -d)
    (cd "$unpacked" && "$cmake" -E tar xf "$zip")
    program=$(ls "$unpacked"/*/ter_pick.exe)
    contents=$(cd "$(dirname "$program")" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
    if [ "$contents" = "./README.txt ./examples/call_ter_pick.bat ./okato.spr ./ter_pick.com ./ter_pick.exe " ]; then
        echo "PASS: the zip's files"; passed=$((passed + 1))
    else
        echo "FAIL: the zip's files: $contents"; failed=$((failed + 1))
    fi
    shipped_classifier_case "the unpacked zip: a real entry chosen in an empty directory" "$(dirname "$program")"
    # The same folder at an interactive cmd prompt, where "ter_pick" finds ter_pick.com.
    if "$(dirname "$(readlink -f "$0")")/prompt_wine.py" "$(dirname "$program")" >"$HOME/prompt.out"; then
        passed=$((passed + $(grep -c '^PASS' "$HOME/prompt.out")))
    else
        failed=$((failed + 1))
    fi
    cat "$HOME/prompt.out"
    # The window ends with its companion (Ctrl+C at the prompt, the console closed).
    work=$(mktemp -d)
    (cd "$work" && exec wine "$(dirname "$program")/ter_pick.com" 46) >/dev/null 2>&1 &
    pid=$!
    if program_window; then
        kill -9 "$pid"
        if gone 10 "$window"; then
            echo "PASS: the window ends with ter_pick.com"; passed=$((passed + 1))
        else
            echo "FAIL: the window outlives ter_pick.com"; failed=$((failed + 1))
            xdotool windowclose "$window" 2>/dev/null
        fi
    else
        failed=$((failed + 1))
    fi
    wait "$pid" 2>/dev/null
    rm -rf "$work"
    rm -rf "$unpacked"
fi

# The MSI, as an administrator uses it: the older version installed silently, this one over
# it in place, the installed program started, then removed silently with nothing left.
if [ -n "$msi" ]; then
    installed="$WINEPREFIX/drive_c/Program Files/ter_pick"
    outcome() { # name, test...
        if "${@:2}"; then echo "PASS: $1"; passed=$((passed + 1)); else echo "FAIL: $1"; failed=$((failed + 1)); fi
    }
    # The versions of ter_pick the system lists as installed.
    listed() {
        wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' \
            | awk '/^HKEY/ {n = ""} $1 == "DisplayName" {n = $3} $1 == "DisplayVersion" && n == "ter_pick" {print $3}' \
            | tr '\n' ' '
    }
    msiexec() { timeout 120 wine msiexec "$1" "$(fixture_dir "$2")" /qn; }

    msiexec /i "$older_msi"; status=$?
    outcome "MSI: silent install of $older_version" [ "$status $(listed)" = "0 $older_version " ]
    msiexec /i "$msi"; status=$?
    outcome "MSI: silent upgrade to $version in place" [ "$status $(listed)" = "0 $version " ]
    files=$(cd "$installed" 2>/dev/null && ls -A | tr '\n' ' ')
    outcome "MSI: the installed files: $files" [ "$files" = "README.txt okato.spr ter_pick.com ter_pick.exe " ]
    answer=$(wine 'C:\Program Files\ter_pick\ter_pick.com' --version | tr -d '\r')
    outcome "MSI: the installed program answers --version: $answer" [ "$answer" = "ter_pick $version" ]
    program='C:\Program Files\ter_pick\ter_pick.exe'
    shipped_classifier_case "MSI: the installed program, a real entry chosen in an empty directory" "$installed"
    msiexec /x "$msi"; status=$?
    outcome "MSI: silent uninstall" [ "$status $(listed)" = "0 " ]
    outcome "MSI: nothing left in Program Files" [ ! -e "$installed" ]
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
