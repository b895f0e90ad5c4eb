#!/usr/bin/env bash
# Builds the Debian package ter-pick_<version>_amd64.deb with Debian's build flags, checks it
# with lintian (an error fails the script) and prints its path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build/package"

# Debian's hardening flags, with the source directory mapped out of the debugging data.
cd "$root"
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTER_PICK_BUILD_TESTS=OFF \
      -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build"

rm -rf "$build/out"
(cd "$build" && cpack -G DEB -B "$build/out" >/dev/null)
deb=$(ls "$build"/out/ter-pick_*_amd64.deb)

echo "lintian:"
# As root lintian says so on stderr; that line is no finding.
lintian --fail-on error --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "Package: $deb"
