#!/usr/bin/env bash
# The focus as the screen shows it, under Xvfb with openbox: the pixels along the edge (two
# wide) of the focused list, and of "Записать" as the settings dialog opens with its focus
# there (no key pressed), against the same pixels once the focus has moved on, at a contrast
# of at least 3:1 (WCAG 2.2's focus indicators).
# Usage: run_focus.sh path/to/ter_pick
set -uo pipefail
program=$(readlink -f "$1")
E2E_TIMEOUT=120
. "$(dirname "$(readlink -f "$0")")/x11_session.sh"
. "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"

launch() { exec "$program" "$@"; }
window_class=ter_pick

grab() { # window, WxH+X+Y in its client area, file
    import -window "$1" -crop "$2" +repage "$3" 2>/dev/null
}

edge_share() { # focused.png unfocused.png WxH: per mille of the 2-pixel edge at 3:1 or more
    # Both images as "x,y: (r,g,b) ..." lines, side by side; the first two colours are the
    # same pixel focused and unfocused.
    paste -d' ' <(convert "$1" txt:- | tail -n +2) <(convert "$2" txt:- | tail -n +2) | awk -v size="$3" '
        function ch(v) { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
        function lum(rgb,   c) { split(rgb, c, ","); return 0.2126 * ch(c[1]) + 0.7152 * ch(c[2]) + 0.0722 * ch(c[3]) }
        BEGIN { split(size, s, "x"); w = s[1]; h = s[2] }
        {
            split($1, xy, "[,:]")
            if (xy[1] >= 2 && xy[2] >= 2 && xy[1] < w - 2 && xy[2] < h - 2) next
            line = $0; found = 0
            while (found < 2 && match(line, /\([0-9]+,[0-9]+,[0-9]+/)) {
                colour[++found] = substr(line, RSTART + 1, RLENGTH - 1); line = substr(line, RSTART + RLENGTH)
            }
            la = lum(colour[1]); lb = lum(colour[2])
            hi = la > lb ? la : lb; lo = la > lb ? lb : la
            edge++; if ((hi + 0.05) / (lo + 0.05) >= 3) marked++
        }
        END { print edge ? int(1000 * marked / edge) : 0 }'
}

focus_check() { # what, per mille
    if [ "$2" -ge 980 ]; then echo "PASS: $1 ($2 per mille of its edge at 3:1)"; passed=$((passed + 1))
    else echo "FAIL: $1: $2 per mille of its edge at 3:1"; failed=$((failed + 1)); fi
}

scratch=$(mktemp -d)
E2E_SCRATCH=$scratch
fixture
if start 46; then
    # The list has the focus once the window has started.
    grab "$window" 549x297+12+108 "$scratch/list-focused.png"
    click 70 425
    grab "$window" 549x297+12+108 "$scratch/list-unfocused.png"
    focus_check "the focused list" "$(edge_share "$scratch/list-focused.png" "$scratch/list-unfocused.png" 549x297)"

    if open_settings; then
        grab "$dialog" 85x25+336+155 "$scratch/save-focused.png"
        xdotool key Tab; sleep 0.3
        grab "$dialog" 85x25+336+155 "$scratch/save-unfocused.png"
        focus_check "\"Записать\" as the dialog opens" \
            "$(edge_share "$scratch/save-focused.png" "$scratch/save-unfocused.png" 85x25)"
    else
        focus_check "the settings dialog opens" 0
    fi
    kill "$pid" 2>/dev/null
fi
finish
rm -rf "$work"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
