#!/usr/bin/env bash
# Builds ter_pick and starts it in a demo directory on the bundled sample classifier.
# Usage: scripts/run-demo.sh [region] [search text]   (defaults: 45, and a code fragment: that of
# Кунцево in region 45, otherwise the region's code and 2, which begins its districts' codes)
#
# With a DISPLAY the window opens for the user; the result file is printed when it closes.
# Without one the program runs on a virtual display (Xvfb with openbox) and the demo makes
# one choice as a user would: it types the search text into the search edit, presses Enter
# (Find) and then Enter in the list (choose). It saves a screenshot of the found row, prints
# the choice and the screenshot's path, and exits 0. Every wait is bounded.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/release/src/qt/ter_pick"
demo="$root/build/demo"
region=${1:-45}
if [ "$region" = 45 ]; then search=${2:-45268562}; else search=${2:-${region}2}; fi
shot="$demo/ter_pick-demo.png"

# The choice on the virtual display (run by xvfb-run below).
if [ -n "${DEMO_INNER:-}" ]; then
    export XDG_RUNTIME_DIR=$(mktemp -d)
    openbox >/dev/null 2>&1 &
    wm=$!
    trap 'kill $wm 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
    sleep 0.5
    (cd "$demo" && exec "$program" "$region") >"$demo/ter_pick.log" 2>&1 &
    pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --classname ter_pick 2>/dev/null | head -1 || true)
    if [ -z "$window" ]; then
        echo "The window did not appear within 15 s."; kill "$pid" 2>/dev/null; exit 1
    fi
    timeout 5 xdotool windowfocus --sync "$window" || true
    # Ready for keys once the program has used no CPU time for 0.3 s (at most 5 s).
    last="" same=0
    for _ in $(seq 50); do
        now=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || true)
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        if [ "$same" -ge 3 ]; then break; fi
        last=$now
        sleep 0.1
    done
    echo "Typing \"$search\" into the search edit, Enter (Find), then Enter in the list (choose)."
    xdotool mousemove --window "$window" 70 425 click 1
    sleep 0.3
    xdotool type --delay 60 "$search"
    xdotool key Return
    sleep 0.5
    import -window root "$shot"
    xdotool key Return
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "The program did not end within 10 s of the choice (nothing found?)."
        kill "$pid"; exit 1
    fi
    exit 0
fi

"$root/scripts/install-deps.sh" --run
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target ter_pick

mkdir -p "$demo"
rm -f "$demo"/[Ss][Ee][Ll]_[Oo][Kk].[Pp][Rr][Mm] "$shot"
printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$root/examples" > "$demo/ter_pick.ini"
status=0
if [ -n "${DISPLAY:-}" ]; then
    (cd "$demo" && "$program" "$region") || true
else
    echo "No DISPLAY: running the demo on a virtual display."
    DEMO_INNER=1 timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$region" "$search" || status=$?
fi

result=$(ls "$demo" | grep -i '^sel_ok\.prm$' || true)
if [ -z "$result" ]; then
    echo "No result file was written (the window was closed through its frame, or nothing was chosen)."
else
    echo "Result file $demo/$result:"
    iconv -f WINDOWS-1251 -t UTF-8 "$demo/$result" | tr -d '\r' | cat -n
fi
if [ -z "${DISPLAY:-}" ]; then
    if [ -f "$shot" ]; then echo "Screenshot: $shot"; fi
    if [ -z "$result" ] && [ "$status" -eq 0 ]; then status=1; fi
fi
exit "$status"
