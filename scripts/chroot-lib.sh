# shellcheck shell=bash
# Clean roots of a Debian release, made with mmdebstrap and entered with chroot; sourced by
# the scripts that build, test and install the Debian package (needs root).
#
# Each root is cached under build/chroots/<release>-<kind> with the list it was made from;
# a changed list makes it anew. Every run works on an overlay over the cached root, so the
# root itself stays as made and a second run starts from the same state. The mounts (/proc,
# /dev, the overlay, the directories shared with the root) are made in a mount namespace of
# their own and a process namespace of their own: when the command ends, or is killed, the
# kernel takes them down with every process left inside, and nothing stays mounted on the host.
# The downloaded packages are kept in build/apt-cache/<release> for the next root.

: "${root:?}"
chroots="$root/build/chroots"
apt_cache="$root/build/apt-cache"
mirror=${TER_PICK_MIRROR:-http://deb.debian.org/debian}
security_mirror=${TER_PICK_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

# Runs a command again after a failure (a network hiccup), up to three times in all.
retry() {
    local attempt
    for attempt in 1 2 3; do
        "$@" && return 0
        [ "$attempt" -eq 3 ] || { echo "retrying in $((attempt * 15)) s: $*" >&2; sleep $((attempt * 15)); }
    done
    return 1
}

# The sources of a release: the release, its updates and its security updates.
release_sources() {
    printf 'deb %s %s main\n' "$mirror" "$1" "$mirror" "$1-updates" "$security_mirror" "$1-security"
}

# make_root RELEASE KIND [--build-deps SOURCE-DIR] [PACKAGE...]: the cached minbase root of
# RELEASE with PACKAGEs (and with build-essential and the build dependencies of the source
# package in SOURCE-DIR), made when missing or made from another list; prints its directory.
make_root() {
    local release=$1 kind=$2
    shift 2
    local source_dir=""
    if [ "${1:-}" = --build-deps ]; then
        source_dir=$2
        shift 2
        set -- build-essential "$@"
    fi
    local dir="$chroots/$release-$kind"
    local want
    want="$(release_sources "$release") $*"
    # The build dependencies as written in the control file, its other fields aside.
    [ -z "$source_dir" ] \
        || want+=" $(sed -n '/^Build-Depends/,/^[^[:space:]]/{/^Build-Depends/p;/^[[:space:]]/p}' "$source_dir/debian/control")"
    if [ -f "$dir.made" ] && [ "$(cat "$dir.made")" = "$want" ]; then
        echo "$dir"
        return
    fi
    rm -rf "$dir" "$dir.made" "$dir.new"
    mkdir -p "$chroots" "$apt_cache/$release"
    local include
    include=$(IFS=,; echo "$*")
    # The build dependencies, as apt reads them from the source package's control file.
    local build_deps=()
    [ -z "$source_dir" ] || build_deps=(--customize-hook='mkdir -p "$1/tmp/source"'
        --customize-hook="copy-in '$source_dir/debian' /tmp/source"
        --customize-hook='chroot "$1" apt-get build-dep --yes --quiet /tmp/source'
        --customize-hook='rm -rf "$1/tmp/source"')
    # The essential packages stay in the cache too (no unlink), and what apt fetched is copied
    # out before mmdebstrap empties the root's cache. mmdebstrap's own mounts are made in a
    # mount namespace of its own, so that none is left on the host (and under the rm -rf of a
    # failed attempt) when it is killed.
    make_root_once() {
        rm -rf "$dir.new"
        release_sources "$release" | unshare --mount --propagation private mmdebstrap --variant=minbase --quiet ${include:+--include="$include"} \
            --aptopt='Acquire::Retries "5"' --skip=essential/unlink \
            --setup-hook='mkdir -p "$1"/var/cache/apt/archives/' \
            --setup-hook="sync-in '$apt_cache/$release' /var/cache/apt/archives/" \
            "${build_deps[@]}" \
            --customize-hook="sync-out /var/cache/apt/archives '$apt_cache/$release'" \
            "$release" "$dir.new" - >&2
    }
    retry make_root_once || { rm -rf "$dir.new"; return 1; }
    rm -f "$apt_cache/$release"/lock
    mv "$dir.new" "$dir"
    echo "$want" >"$dir.made"
    echo "$dir"
}

# in_root ROOT [--bind HOST:INSIDE]... [--] COMMAND...: runs COMMAND as root in an overlay over
# ROOT, with /proc, /dev, a fresh /tmp and /dev/shm, the host's name servers, the release's
# package cache, and each HOST directory at INSIDE. What COMMAND changes in the root is gone
# afterwards; what it writes to a bound directory stays.
in_root() {
    local base=$1
    shift
    local binds=()
    while [ $# -gt 0 ]; do
        case $1 in
            --bind) binds+=("$2"); shift 2 ;;
            --) shift; break ;;
            *) break ;;
        esac
    done
    local release=${base##*/}
    release=${release%%-*}
    mkdir -p "$chroots" "$apt_cache/$release"
    local scratch
    scratch=$(mktemp -d "$chroots/run.XXXXXX")
    mkdir "$scratch/upper" "$scratch/work" "$scratch/merged"
    local status=0
    unshare --mount --pid --fork --kill-child --propagation private -- \
        bash -euc '
        base=$1 scratch=$2 cache=$3 nbinds=$4
        shift 4
        r=$scratch/merged
        mount -t overlay overlay -o "lowerdir=$base,upperdir=$scratch/upper,workdir=$scratch/work" "$r"
        mount -t proc proc "$r/proc"
        mount -t tmpfs -o size=50% tmpfs "$r/tmp"
        mount --rbind /dev "$r/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$r/dev/shm"
        mount --bind "$cache" "$r/var/cache/apt/archives"
        cp -L /etc/resolv.conf "$r/etc/resolv.conf" 2>/dev/null || true
        for ((i = 0; i < nbinds; i++)); do
            host=${1%%:*} inside=${1#*:}
            shift
            mkdir -p "$r$inside"
            mount --bind "$host" "$r$inside"
        done
        exec chroot "$r" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"
        ' in_root "$base" "$scratch" "$apt_cache/$release" "${#binds[@]}" "${binds[@]}" "$@" || status=$?
    rm -rf "$scratch"
    return $status
}
