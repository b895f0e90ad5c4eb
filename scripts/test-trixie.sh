#!/usr/bin/env bash
# Runs the Linux test suite (scripts/test.sh --linux: every test of the sanitized build and
# the fuzz harnesses over their corpus) in a clean root of Debian 13 (trixie: Qt 6.8, ICU 76)
# made with mmdebstrap (scripts/chroot-lib.sh; needs root), with the packages
# scripts/install-deps.sh --linux names and an environment with no locale set. The build
# directories go to build/trixie/. The Windows stage is left out: it builds with mingw-w64
# and runs under Wine, neither of which depends on the release's Qt or ICU.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/chroot-lib.sh"
# shellcheck disable=SC2046 # the list is words
test_root=$(make_root trixie test $("$root/scripts/install-deps.sh" --linux --print))
mkdir -p "$root/build/trixie"
# CMAKE_BUILD_PARALLEL_LEVEL, when set, bounds the build jobs in the root too.
in_root "$test_root" --bind "$root:$root" -- env TER_PICK_BUILD_DIR="$root/build/trixie" \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"} \
    "$root/scripts/test.sh" --linux
