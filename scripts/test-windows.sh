#!/usr/bin/env bash
# Cross-builds ter_pick.exe and the tests for 64-bit Windows with mingw-w64 (in build/win64)
# and runs the tests there under Wine, in a Wine prefix of that build directory: no prompts,
# and no Wine process left behind. Console tests need no display; the end-to-end test makes
# its own. Fails when the build or any test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/win64"
started=$SECONDS

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTER_PICK_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build"

# Wine names the Unix files in the locale's character set: without a UTF-8 one (no LANG, as
# env -i leaves it) no file or directory with a Cyrillic name can be made.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Console programs need no display; without mscoree and mshtml Wine never offers to install
# Mono or Gecko.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
stop_wine() {
    timeout 30 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
}
trap stop_wine EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    timeout 300 wineboot -i >/dev/null 2>&1
    timeout 60 wineserver -w
fi

status=0
(cd "$build" && ctest --output-on-failure --timeout 300) || status=1
echo "Windows stage: $((SECONDS - started)) s"
exit $status
