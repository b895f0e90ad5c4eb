#!/usr/bin/env bash
# Checks the layout (paths and modes) and the program of the install tree or of the Debian
# package: "install" lays the built tree out with "cmake --install" in a scratch prefix;
# "deb" unpacks a package built from the source package (debian/) with dpkg -x and checks its
# control fields too. The package's program runs, so "deb" runs on the release it was built for.
# Usage: check_package.sh install cmake build-dir version classifier|no-classifier
#        check_package.sh deb package.deb package-version release
set -uo pipefail
mode=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=detect_leaks=0

. "$(dirname "$(readlink -f "$0")")/checks.sh"

layout() { find "$1" -mindepth 1 -not -type d -printf '%m %P\n' | LC_ALL=C sort | sort -k1,1 -s; }

# What both layouts hold, under the prefix $1 and with the manuals named $2 (.1 or .1.gz);
# the national classifier unless $classifier is no-classifier.
classifier=classifier
common_checks() {
    local prefix=$1 manual
    # The national classifier, as the build's import made it from data/okato.
    [ "$classifier" = no-classifier ] \
        || check "shipped classifier: lines, first line" "223215 00000000000000" \
            "$(wc -l <"$prefix/share/ter-pick/okato.spr") $(head -c 14 "$prefix/share/ter-pick/okato.spr")"
    check "installed program's version" "ter_pick $version" "$(env -u DISPLAY "$prefix/bin/ter_pick" --version 2>&1)"
    # No run path: every library is the system's, and an empty entry would make the loader look
    # in the caller's working directory first.
    check "no run path in the installed program" "" "$(readelf -d "$prefix/bin/ter_pick" | grep -E 'R(UN)?PATH')"
    check "desktop entry hidden from menus" "NoDisplay=true" \
        "$(grep '^NoDisplay=' "$prefix/share/applications/ter_pick.desktop")"
    for manual in "man1/ter_pick.1$2" "ru/man1/ter_pick.1$2"; do
        check "manual $manual renders without warnings" "" \
            "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/$manual" 2>&1 >/dev/null)"
    done
    # man finds the Russian page for a Russian locale and the English one otherwise.
    for language in ru en; do
        name=$(MANPATH="$prefix/share/man" LC_ALL=C.UTF-8 MANWIDTH=80 man -L "$language" ter_pick 2>/dev/null \
            | sed -n 3p)
        check "man -L $language ter_pick shows the page in that language" \
            "$([ "$language" = ru ] && echo ИМЯ || echo NAME)" "$name"
    done
}

if [ "$mode" = install ]; then
    cmake=$2 build=$3 version=$4 classifier=$5
    "$cmake" --install "$build" --prefix "$scratch/plain" >/dev/null
    shipped="644 share/ter-pick/okato.spr"
    [ "$classifier" != no-classifier ] || shipped=""
    check "cmake --install layout" "$(grep -v '^$' <<<"\
644 share/applications/ter_pick.desktop
644 share/doc/ter-pick/CHANGELOG.md
644 share/doc/ter-pick/LICENSE
644 share/doc/ter-pick/examples/call_ter_pick.bat
644 share/icons/hicolor/scalable/apps/ter_pick.svg
644 share/man/man1/ter_pick.1
644 share/man/ru/man1/ter_pick.1
$shipped
755 bin/ter_pick
755 share/doc/ter-pick/examples/call_ter_pick.sh
755 share/doc/ter-pick/examples/call_ter_pick_print.sh")" "$(layout "$scratch/plain")"
    check "no run path in the built program" "" "$(readelf -d "$build/src/qt/ter_pick" | grep -E 'R(UN)?PATH')"
    common_checks "$scratch/plain" ""
else
    deb=$2 package_version=$3 release=$4
    version=${package_version%%-*}
    field() { dpkg-deb -f "$deb" "$1" 2>/dev/null; }
    check "control fields" "\
Package: ter-pick
Version: $package_version
Architecture: amd64
Recommends: qt6-translations-l10n
Description: lookup tool for the Russian OKATO classifier" "\
Package: $(field Package)
Version: $(field Version)
Architecture: $(field Architecture)
Recommends: $(field Recommends)
Description: $(field Description | head -n 1)"
    # The libraries the program links, found by dpkg-shlibdeps (ICU's soname is its major
    # version, each release's own; Qt Core is named for 64-bit time_t from Debian 13 on), and
    # the fonts the layout is made for (without them captions are cut off).
    depends=$(field Depends)
    for library in libc6 'libstdc\+\+6' 'libqt6core6(t64)?' libqt6gui6 libqt6widgets6 'libicu[0-9]+' fonts-liberation; do
        grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || check "Depends names $library" "$library in it" "$depends"
    done
    root="$scratch/root"
    dpkg -x "$deb" "$root" 2>/dev/null
    check "package layout" "\
644 usr/share/applications/ter_pick.desktop
644 usr/share/doc/ter-pick/changelog.Debian.gz
644 usr/share/doc/ter-pick/changelog.gz
644 usr/share/doc/ter-pick/copyright
644 usr/share/doc/ter-pick/examples/call_ter_pick.bat
644 usr/share/icons/hicolor/scalable/apps/ter_pick.svg
644 usr/share/man/man1/ter_pick.1.gz
644 usr/share/man/ru/man1/ter_pick.1.gz
644 usr/share/ter-pick/okato.spr
755 usr/bin/ter_pick
755 usr/share/doc/ter-pick/examples/call_ter_pick.sh
755 usr/share/doc/ter-pick/examples/call_ter_pick_print.sh" "$(layout "$root")"
    common_checks "$root/usr" .gz
    check "Debian changelog names this version and release" "ter-pick ($package_version) $release; urgency=medium" \
        "$(zcat "$root/usr/share/doc/ter-pick/changelog.Debian.gz" | head -n 1)"
    check "upstream changelog" "# Changelog" "$(zcat "$root/usr/share/doc/ter-pick/changelog.gz" | head -n 1)"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
