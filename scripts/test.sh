#!/usr/bin/env bash
# Installs what is missing, checks the sources' format (scripts/format.sh --check), builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer and warnings as errors, and
# runs every test; then builds the fuzz harnesses with clang and runs each once over its
# committed corpus; then cross-builds the core and its tests for 64-bit Windows with mingw-w64
# and runs them under Wine; last, builds the Debian package of Debian 12 and of Debian 13, each
# in a clean root of its release, and installs and tries each on its release. Fails when any
# test fails.
# Usage: test.sh [--linux]
#   --linux  without the Windows and package stages (scripts/test-trixie.sh runs the rest so
#            in a clean root)
# TER_PICK_BUILD_DIR: where the build directories go (default: build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=""
[ "${1:-}" != --linux ] || linux=--linux
"$root/scripts/install-deps.sh" $linux
builds=${TER_PICK_BUILD_DIR:-$root/build}
build="$builds/test"
status=0
# The sources as .clang-format lays them out (scripts/format.sh formats them); skipped, exit
# 77, where Debian 12's clang-format is missing, as in the Debian 13 root.
"$root/scripts/format.sh" --check || [ $? -eq 77 ] || status=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTER_PICK_SANITIZE=ON -DTER_PICK_WERROR=ON \
    -DTER_PICK_CHECK_SEAM=ON >/dev/null
cmake --build "$build"
(cd "$build" && ctest --output-on-failure --timeout 300) || status=1

fuzz="$builds/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTER_PICK_FUZZ=ON -DTER_PICK_BUILD_TESTS=OFF -DTER_PICK_WERROR=ON >/dev/null
cmake --build "$fuzz" --target fuzz_harnesses
(cd "$fuzz" && ctest --output-on-failure --timeout 120) || status=1

if [ -z "$linux" ]; then
    "$root/scripts/test-windows.sh" || status=1
    { "$root/scripts/package.sh" bookworm trixie \
        && "$root/tests/package/run_install_release.sh" bookworm trixie; } || status=1
fi
exit $status
