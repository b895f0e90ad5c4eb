#!/usr/bin/env bash
# Builds ter_pick and starts it in a demo directory on the bundled sample classifier.
# Usage: scripts/run-demo.sh [region]   (default 45). Prints the result file afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target ter_pick

demo="$root/build/demo"
mkdir -p "$demo"
rm -f "$demo"/[Ss][Ee][Ll]_[Oo][Kk].[Pp][Rr][Mm]
printf '[PATH]\r\nSP=%s\r\n[SAVE]\r\nREGION=\r\n' "$root/examples" > "$demo/ter_pick.ini"
cd "$demo"
if [ -n "${DISPLAY:-}" ]; then
    "$root/build/release/src/ter_pick" "${1:-45}" || true
else
    echo "No DISPLAY: starting under xvfb-run (no visible window)."
    xvfb-run -a "$root/build/release/src/ter_pick" "${1:-45}" || true
fi

result=$(ls "$demo" | grep -i '^sel_ok\.prm$' || true)
if [ -z "$result" ]; then
    echo "No result file was written (the window was closed through its frame, or nothing was chosen)."
else
    echo "Result file $demo/$result:"
    iconv -f WINDOWS-1251 -t UTF-8 "$demo/$result" | tr -d '\r' | cat -n
fi
