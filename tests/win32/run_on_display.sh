#!/usr/bin/env bash
# Runs a Win32 window test under Wine on an X display of its own: Xvfb with openbox, which
# Wine's windows need (without a display no window can be created; without a window manager
# every show and hide waits for one).
# Usage: run_on_display.sh path/to/wine path/to/test.exe [arguments]
#
# Wine's desktop takes the display of the process that starts the prefix's server: one still
# running from a console test (it stays a few seconds) is waited for first, and the server
# is ended afterwards, so that neither side inherits the other's display. Every wait is
# bounded.
set -uo pipefail
if [ -z "${TER_PICK_ON_DISPLAY:-}" ]; then
    export TER_PICK_ON_DISPLAY=1
    exec timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
wine=$1
shift
timeout 30 wineserver -w 2>/dev/null
openbox >/dev/null 2>&1 &
wm=$!
cleanup() {
    wineserver -k 2>/dev/null
    timeout 10 wineserver -w 2>/dev/null
    kill $wm 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
# Until openbox has taken the screen, at most 5 s.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$wine" "$@"
