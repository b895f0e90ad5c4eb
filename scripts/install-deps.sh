#!/usr/bin/env bash
# Installs the Debian packages that are missing.
# Usage: install-deps.sh [--run | --linux] [--print]
#   --run    only what building and running the program needs (scripts/run-demo.sh): the
#            compiler, Qt, ICU, the fonts, and the virtual display the demo uses without one
#   --linux  everything the Linux tests, the benchmarks and the fuzzing need as well
#            (scripts/test.sh --linux)
#   (none)   and the Windows build, the clean roots the Debian packages are built and tested
#            in (scripts/test.sh, scripts/package.sh), and clang-tidy (scripts/tidy.sh)
#   --print  prints the list instead of installing what is missing
set -euo pipefail
mode=all print=""
for argument in "$@"; do
    case $argument in
        --run|--linux) mode=$argument ;;
        --print) print=yes ;;
        *) echo "unknown option: $argument" >&2; exit 2 ;;
    esac
done
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libicu-dev libxcb1-dev nlohmann-json3-dev
          fonts-liberation qt6-translations-l10n xvfb xauth xdotool openbox imagemagick procps)
if [ "$mode" != --run ]; then
    packages+=(libgtest-dev libbenchmark-dev x11-utils libxcb-damage0-dev libxcb-xtest0-dev rofi
               clang libclang-rt-dev dpkg-dev file man-db)
    # The format check (scripts/format.sh --check: Debian 12's clang-format; on another
    # release it is skipped).
    packages+=(clang-format)
    # The test build checks the shared windows code against the Win32 toolkit's headers
    # (TER_PICK_CHECK_SEAM) with the cross compiler alone.
    packages+=(g++-mingw-w64-x86-64-win32)
    # What a screen reader is told (tests/e2e/run_spoken.sh): a session bus, the
    # accessibility bus and its Python client.
    packages+=(dbus at-spi2-core python3-pyatspi)
    # The slow file server share of the end-to-end tests and the benchmark (scripts/slowshare.py).
    packages+=(fuse3 python3-fusepy)
fi
if [ "$mode" = all ]; then
    # The Windows build: the cross compiler, GoogleTest's sources for it, and Wine to run the
    # tests (fonts-wine and setxkbmap for the end-to-end test, tests/e2e/run_e2e_wine.sh);
    # msitools' wixl makes the MSI; python3 runs the interactive prompt (prompt_wine.py).
    packages+=(mingw-w64 googletest wine wine64 fonts-wine x11-xkb-utils wixl python3)
    # scripts/tidy.sh.
    packages+=(clang-tidy)
    # The clean roots of the Debian releases (scripts/chroot-lib.sh).
    packages+=(mmdebstrap util-linux)
fi
if [ -n "$print" ]; then
    echo "${packages[*]}"
    exit 0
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
