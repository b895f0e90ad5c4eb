#!/usr/bin/env bash
# Installs the built tree with "cmake --install" and builds the Debian package from it with
# CPack, unpacks the package into a scratch root with dpkg -x, and checks both layouts
# (paths and modes), the package's control fields, its manual and its program.
# Usage: check_package.sh cmake cpack build-dir version
set -uo pipefail
cmake=$1 cpack=$2 build=$3 version=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=detect_leaks=0

. "$(dirname "$(readlink -f "$0")")/checks.sh"

layout() { find "$1" -mindepth 1 -not -type d -printf '%m %P\n' | LC_ALL=C sort; }

# The plain layout.
"$cmake" --install "$build" --prefix "$scratch/plain" >/dev/null
check "cmake --install layout" "\
644 share/applications/ter_pick.desktop
644 share/doc/ter-pick/CHANGELOG.md
644 share/doc/ter-pick/LICENSE
644 share/doc/ter-pick/examples/call_ter_pick.bat
644 share/icons/hicolor/scalable/apps/ter_pick.svg
644 share/man/man1/ter_pick.1
644 share/man/ru/man1/ter_pick.1
644 share/ter-pick/okato.spr
755 bin/ter_pick
755 share/doc/ter-pick/examples/call_ter_pick.sh
755 share/doc/ter-pick/examples/call_ter_pick_print.sh" "$(layout "$scratch/plain" | sort -k1,1 -s)"

# The package, built from the same tree.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >"$scratch/cpack.log" 2>&1 \
    || sed 's/^/  | /' "$scratch/cpack.log"
deb="$scratch/deb/ter-pick_${version}_amd64.deb"
check "package file" "$deb" "$(ls "$scratch"/deb/*.deb 2>/dev/null)"

field() { dpkg-deb -f "$deb" "$1" 2>/dev/null; }
check "control fields" "\
Package: ter-pick
Version: $version
Architecture: amd64
Recommends: qt6-translations-l10n
Description: lookup tool for the Russian OKATO classifier" "\
Package: $(field Package)
Version: $(field Version)
Architecture: $(field Architecture)
Recommends: $(field Recommends)
Description: $(field Description | head -n 1)"
# The libraries the program links, found by dpkg-shlibdeps, and the fonts the layout is
# made for (without them captions are cut off).
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libicu72 fonts-liberation; do
    case ", $depends," in
        *", $library "*|*", $library,"*) ;;
        *) check "Depends names $library" "$library in it" "$depends" ;;
    esac
done

root="$scratch/root"
dpkg -x "$deb" "$root" 2>/dev/null
check "package layout" "\
644 usr/share/applications/ter_pick.desktop
644 usr/share/doc/ter-pick/changelog.gz
644 usr/share/doc/ter-pick/copyright
644 usr/share/doc/ter-pick/examples/call_ter_pick.bat
644 usr/share/icons/hicolor/scalable/apps/ter_pick.svg
644 usr/share/man/man1/ter_pick.1.gz
644 usr/share/man/ru/man1/ter_pick.1.gz
644 usr/share/ter-pick/okato.spr
755 usr/bin/ter_pick
755 usr/share/doc/ter-pick/examples/call_ter_pick.sh
755 usr/share/doc/ter-pick/examples/call_ter_pick_print.sh" "$(layout "$root" | sort -k1,1 -s)"

# The national classifier, as the build's import made it from data/okato.
check "shipped classifier: lines, first line" "223215 00000000000000" \
    "$(wc -l <"$root/usr/share/ter-pick/okato.spr") $(head -c 14 "$root/usr/share/ter-pick/okato.spr")"
check "shipped classifier the same in both layouts" "" \
    "$(cmp "$root/usr/share/ter-pick/okato.spr" "$scratch/plain/share/ter-pick/okato.spr" 2>&1)"
check "installed program's version" "ter_pick $version" "$(env -u DISPLAY "$root/usr/bin/ter_pick" --version 2>&1)"
# No run path: every library is the system's, and an empty entry would make the loader look
# in the caller's working directory first.
check "no run path in the packaged program" "" "$(readelf -d "$root/usr/bin/ter_pick" | grep -E 'R(UN)?PATH')"
check "no run path in the built program" "" "$(readelf -d "$build/src/qt/ter_pick" | grep -E 'R(UN)?PATH')"
check "desktop entry hidden from menus" "NoDisplay=true" \
    "$(grep '^NoDisplay=' "$root/usr/share/applications/ter_pick.desktop")"
for manual in man1/ter_pick.1.gz ru/man1/ter_pick.1.gz; do
    check "manual $manual renders without warnings" "" \
        "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/$manual" 2>&1 >/dev/null)"
done
# man finds the Russian page for a Russian locale and the English one otherwise.
for language in ru en; do
    name=$(MANPATH="$scratch/plain/share/man" LC_ALL=C.UTF-8 MANWIDTH=80 man -L "$language" ter_pick 2>/dev/null \
        | sed -n 3p)
    check "man -L $language ter_pick shows the page in that language" \
        "$([ "$language" = ru ] && echo ИМЯ || echo NAME)" "$name"
done
check "changelog names this version" "ter-pick ($version) stable; urgency=medium" \
    "$(zcat "$root/usr/share/doc/ter-pick/changelog.gz" | head -n 1)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
