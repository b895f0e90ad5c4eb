#!/usr/bin/env bash
# Builds the Debian source package (debian/) and from it the binary package for Debian 12
# (bookworm) and Debian 13 (trixie), each with dpkg-buildpackage as a normal user in a clean
# root of that release made with mmdebstrap (scripts/chroot-lib.sh; needs root). Each
# release's lintian then checks the packages (an error or a warning fails the script) and
# tests/package/check_package.sh their layout. Leaves the source and binary packages in
# build/packages/<release>/, versioned <upstream>-<revision>~deb<N>u1 as Debian's backports
# are, so that each release's package is newer than the one of the release before.
# Usage: package.sh [RELEASE...]      (default: bookworm trixie)
# TER_PICK_JOBS: parallel compile jobs (default: the number of processors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
. "$root/scripts/chroot-lib.sh"
[ $# -gt 0 ] || set -- bookworm trixie
jobs=${TER_PICK_JOBS:-$(nproc)}

release_number() {
    case $1 in
        bookworm) echo 12 ;;
        trixie) echo 13 ;;
        *) echo "unknown release: $1" >&2; return 1 ;;
    esac
}

# The upstream tarball: the project's files as in the working tree (tracked and new ones,
# nothing git ignores), without debian/, owners and times fixed so that it is the same
# for the same files.
packages="$root/build/packages"
upstream=$(sed -n 's/^project(ter_pick VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
revision=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
[ "${revision%-*}" = "$upstream" ] || { echo "debian/changelog is at $revision, CMakeLists.txt at $upstream" >&2; exit 1; }
maintainer=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Maintainer)
date=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Date)
# The releases' entries are dated by the last commit, and at least a minute after the entry
# they follow, so that the same tree gives the same packages.
last=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)
built=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
[ "$built" -gt "$last" ] || built=$((last + 60))
built_date=$(date -R -u -d "@$built")
source="$packages/source"
tree="$source/ter-pick-$upstream"
rm -rf "$source"
mkdir -p "$tree"
git -C "$root" ls-files -z --cached --others --exclude-standard \
    | while IFS= read -r -d '' file; do
          case $file in debian/*) ;; *) [ -e "$root/$file" ] && printf '%s\0' "$file" ;; esac
      done \
    | tar -C "$root" --null -T - -cf - | tar -C "$tree" -xf -
tar -C "$source" --sort=name --mtime="$date" --owner=0 --group=0 --numeric-owner \
    -cJf "$source/ter-pick_$upstream.orig.tar.xz" "ter-pick-$upstream"
cp -a "$root/debian" "$tree/"

status=0
for release in "$@"; do
    number=$(release_number "$release")
    version="$revision~deb${number}u1"
    echo "== $release: ter-pick $version"
    build_root=$(make_root "$release" build --build-deps "$tree")
    work="$packages/work-$release"
    rm -rf "$work"
    mkdir -p "$work"
    cp -a "$tree" "$source/ter-pick_$upstream.orig.tar.xz" "$work/"
    # The release's entry in the changelog, as a backport adds its own.
    {
        printf 'ter-pick (%s) %s; urgency=medium\n\n  * Built for Debian %s (%s).\n\n -- %s  %s\n\n' \
            "$version" "$release" "$number" "$release" "$maintainer" "$built_date"
        cat "$tree/debian/changelog"
    } >"$work/ter-pick-$upstream/debian/changelog"
    log="$work.log"
    if in_root "$build_root" --bind "$work:/build" -- bash -euc '
        upstream=$1 version=$2 release=$3 jobs=$4
        useradd --create-home builder
        chown -R builder: /build
        cd "/build/ter-pick-$upstream"
        runuser -u builder -- env DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage --no-sign
        # The release'\''s own lintian, installed now so that it was not there for the build.
        for attempt in 1 2 3; do
            apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends lintian man-db >/dev/null \
                && break
            [ "$attempt" -lt 3 ] && sleep 15
        done
        echo "lintian ($(dpkg-query -W -f "\${Version}" lintian)):"
        runuser -u builder -- lintian --fail-on error,warning --display-info \
            "/build/ter-pick_${version}_amd64.changes"
        runuser -u builder -- tests/package/check_package.sh deb "/build/ter-pick_${version}_amd64.deb" \
            "$version" "$release"
        ' build "$upstream" "$version" "$release" "$jobs" >"$log" 2>&1; then
        chown -R "$(id -u):$(id -g)" "$work"
        rm -rf "${packages:?}/$release"
        mkdir -p "$packages/$release"
        find "$work" -maxdepth 1 -type f -exec mv -t "$packages/$release" {} +
        rm -rf "$work"
        sed -n '/^lintian (/,$p' "$log"
        mv "$log" "$packages/$release/build.log"
        ls -l "$packages/$release"/*.deb
    else
        status=1
        tail -n 60 "$log"
        echo "FAIL: $release (the whole log: $log)"
    fi
done
exit $status
