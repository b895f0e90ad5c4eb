# The X session the Linux end-to-end scripts run in. Sourced first, before anything else
# runs, with the script's own arguments: the script starts again under xvfb-run, bounded by
# E2E_TIMEOUT seconds, on a screen of E2E_SCREEN (1024x768 unless set); then a UTF-8 C
# locale, Qt on xcb without a desktop theme, a private HOME and runtime directory, and
# openbox (wm), which the EXIT trap ends together with those directories and whatever the
# script names in E2E_SCRATCH.
if [ -z "${E2E_INNER:-}" ]; then
    export E2E_INNER=1
    exec timeout "${E2E_TIMEOUT:-240}" xvfb-run -a -s "-screen 0 ${E2E_SCREEN:-1024x768}x24" "$0" "$@"
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORMTHEME= QT_QPA_PLATFORM=xcb
export HOME=$(mktemp -d) XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=0
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$HOME" "$XDG_RUNTIME_DIR" ${E2E_SCRATCH:-}' EXIT
sleep 0.5
