#!/usr/bin/env bash
# The installed program with nothing from elsewhere: "cmake --install" into a scratch
# prefix, the program started from there in an empty directory under Xvfb, and a real entry
# of the shipped national classifier chosen with the keyboard, as a user would. The first
# start finds the classifier in <prefix>/share/ter-pick by itself. Every wait is bounded.
# Usage: run_install_e2e.sh cmake build-dir
set -uo pipefail
cmake=$1 build=$(readlink -f "$2")
if [ -z "${E2E_INNER:-}" ]; then
    export E2E_INNER=1
    exec timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORMTHEME= QT_QPA_PLATFORM=xcb
export HOME=$(mktemp -d) XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=0
prefix=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$prefix" "$HOME" "$XDG_RUNTIME_DIR"' EXIT
sleep 0.5

. "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"

"$cmake" --install "$build" --prefix "$prefix/opt" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
program="$prefix/opt/bin/ter_pick"
shipped="$prefix/opt/share/ter-pick"

start() { # starts the installed program in $work with the given parameters and finds its window
    (cd "$work" && exec "$program" "$@") >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=$(find_window 15 --classname ter_pick)
    if [ -z "$window" ]; then echo "  no window"; return 1; fi
    timeout 5 xdotool windowfocus --sync "$window" || true
    sleep 0.5
    idle
}

shipped_classifier_case "installed: a real entry chosen in an empty directory" "$shipped"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
