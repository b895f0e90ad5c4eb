#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libicu-dev libgtest-dev libbenchmark-dev
          nlohmann-json3-dev
          fonts-liberation qt6-translations-l10n xvfb xauth xdotool x11-utils openbox imagemagick procps
          libxcb-damage0-dev libxcb-xtest0-dev rofi clang libclang-rt-dev dpkg-dev file man-db lintian)
# The Windows build: the cross compiler, GoogleTest's sources for it, and Wine to run the tests
# (fonts-wine and setxkbmap for the end-to-end test, tests/e2e/run_e2e_wine.sh).
packages+=(mingw-w64 googletest wine wine64 fonts-wine x11-xkb-utils)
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
