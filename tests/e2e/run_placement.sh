#!/usr/bin/env bash
# Where the real windows go on a screen of 1366 x 768 with openbox's frame: the lookup window
# and the information box centred by their frames, and at a scale that makes the window
# larger than the screen, its frame's top left corner on the screen.
# Usage: run_placement.sh path/to/ter_pick
set -uo pipefail
program=$(readlink -f "$1")
E2E_TIMEOUT=120 E2E_SCREEN=1366x768
. "$(dirname "$(readlink -f "$0")")/x11_session.sh"
. "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"

launch() { exec "$program" "$@"; }
window_class=ter_pick

frame_of() { # left top width height of the window manager's frame around the client window $1
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xwininfo -id "$1" | awk -v e="$extents" '
        BEGIN { split(e, f, " ") }
        /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2}
        END { print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4] }'
}

centred() { # left top width height: the frame's centre within a pixel of the screen's
    awk -v l="$1" -v t="$2" -v w="$3" -v h="$4" 'BEGIN {
        dx = 2 * l + w - 1366; dy = 2 * t + h - 768
        exit !(dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2) }'
}

placement_check() { # what, verdict of the frame "left top width height"
    if [ "$2" = ok ]; then echo "PASS: $1"; passed=$((passed + 1)); else echo "FAIL: $1: frame $3"; failed=$((failed + 1)); fi
}

# The window at its own size, and twice as large (587 x 515 makes 1174 x 1030).
for scale in 1 2; do
    fixture
    export QT_SCALE_FACTOR=$scale
    if start 46; then
        frame=$(frame_of "$window")
        read -r left top width height <<<"$frame"
        if [ "$scale" = 1 ]; then
            centred $left $top $width $height && verdict=ok || verdict=off
            placement_check "the window is centred by its frame" $verdict "$frame"
        else
            [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$top" -le 1 ] && verdict=ok || verdict=off
            placement_check "a window taller than the screen has its frame's top left on it" $verdict "$frame"
        fi
        kill "$pid" 2>/dev/null
    fi
    finish
    rm -rf "$work"
done
unset QT_SCALE_FACTOR

# The information box of a missing classifier.
fixture
rm "$work/okato.spr"
(cd "$work" && launch 46) >"$work/stdout" 2>"$work/stderr" &
pid=$!
box=$(find_window 15 --name '^Information$')
if [ -n "$box" ]; then
    sleep 0.5
    frame=$(frame_of "$box")
    centred $frame && verdict=ok || verdict=off
    placement_check "the information box is centred by its frame" $verdict "$frame"
else
    placement_check "the information box is shown" off "none"
fi
kill "$pid" 2>/dev/null
finish
rm -rf "$work"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
