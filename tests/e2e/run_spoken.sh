#!/usr/bin/env bash
# What a screen reader hears from the real window: ter_pick under Xvfb with openbox, on a
# private session bus with the accessibility bus, Qt's bridge always on; spoken.py drives the
# window and reads the events that Orca speaks. Every wait is bounded.
# Usage: run_spoken.sh path/to/ter_pick
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
program=$(readlink -f "$1")
if [ -z "${SPOKEN_BUS:-}" ]; then
    export SPOKEN_BUS=1
    exec timeout 300 dbus-run-session -- "$0" "$@"
fi
E2E_TIMEOUT=240
. "$here/x11_session.sh"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The session bus starts the accessibility bus (at-spi-bus-launcher) when first asked for
# it; it ends with the session. Until it answers, at most 5 s.
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
# With SPOKEN_ORCA naming a file, Orca runs beside the test and logs there what it would say
# (its "SPEECH OUTPUT" lines): a measurement, not part of the test.
if [ -n "${SPOKEN_ORCA:-}" ]; then
    orca --replace --debug-file="$SPOKEN_ORCA" >/dev/null 2>&1 &
    sleep 5
fi
# Debian's Python, which has pyatspi, whatever python3 comes first on the path.
timeout 200 /usr/bin/python3 "$here/spoken.py" "$program" 2>&1 | grep -v 'dbus-daemon\['
exit "${PIPESTATUS[0]}"
