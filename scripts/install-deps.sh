#!/usr/bin/env bash
# Installs the Debian packages that are missing.
# Usage: install-deps.sh [--run]
#   --run   only what building and running the program needs (scripts/run-demo.sh): the
#           compiler, Qt, ICU, the fonts, and the virtual display the demo uses without one
#   (none)  everything the tests, the benchmarks, the fuzzing, the package and the Windows
#           build need as well (scripts/test.sh)
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libicu-dev libxcb1-dev nlohmann-json3-dev
          fonts-liberation qt6-translations-l10n xvfb xauth xdotool openbox imagemagick procps)
if [ "${1:-}" != --run ]; then
    packages+=(libgtest-dev libbenchmark-dev x11-utils libxcb-damage0-dev libxcb-xtest0-dev rofi
               clang libclang-rt-dev dpkg-dev file man-db lintian)
    # What a screen reader is told (tests/e2e/run_spoken.sh): a session bus, the
    # accessibility bus and its Python client.
    packages+=(dbus at-spi2-core python3-pyatspi)
    # The slow file server share of the end-to-end tests and the benchmark (scripts/slowshare.py).
    packages+=(fuse3 python3-fusepy)
    # The Windows build: the cross compiler, GoogleTest's sources for it, and Wine to run the
    # tests (fonts-wine and setxkbmap for the end-to-end test, tests/e2e/run_e2e_wine.sh);
    # msitools' wixl makes the MSI; python3 runs the interactive prompt (prompt_wine.py).
    packages+=(mingw-w64 googletest wine wine64 fonts-wine x11-xkb-utils wixl python3)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
