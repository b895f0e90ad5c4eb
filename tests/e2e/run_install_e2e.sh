#!/usr/bin/env bash
# The installed program with nothing from elsewhere: "cmake --install" into a scratch
# prefix (or the program the Debian package installed in /usr), the program started from
# there in an empty directory under Xvfb, and a real entry of the shipped national
# classifier chosen with the keyboard, as a user would. The first start finds the classifier
# in <prefix>/share/ter-pick by itself. Every wait is bounded.
# Usage: run_install_e2e.sh cmake build-dir
#        run_install_e2e.sh --installed
set -uo pipefail
E2E_TIMEOUT=240
. "$(dirname "$(readlink -f "$0")")/x11_session.sh"
prefix=$(mktemp -d)
E2E_SCRATCH=$prefix

. "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"

if [ "$1" = --installed ]; then
    installed=/usr
else
    "$1" --install "$(readlink -f "$2")" --prefix "$prefix/opt" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
    installed=$prefix/opt
fi
program="$installed/bin/ter_pick"
shipped="$installed/share/ter-pick"

launch() { exec "$program" "$@"; }
window_class=ter_pick

shipped_classifier_case "installed: a real entry chosen in an empty directory" "$shipped"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
