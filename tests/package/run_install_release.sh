#!/usr/bin/env bash
# The package of each release on that release: in a fresh minbase root of it (made with
# mmdebstrap, scripts/chroot-lib.sh; needs root), "apt-get install ./ter-pick_….deb" from
# build/packages/<release>/ as a user would (recommended packages too), then the
# autopkgtest's test (debian/tests/control: its dependencies, and the test run by a normal
# user from the source tree): the program started in an empty directory finds the shipped
# classifier and a real entry is chosen.
# Usage: run_install_release.sh [RELEASE...]      (default: bookworm trixie)
set -uo pipefail
root=$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)
. "$root/scripts/chroot-lib.sh"
[ $# -gt 0 ] || set -- bookworm trixie
# The test's dependencies but the package itself.
depends=$(sed -n 's/^Depends: *//p' "$root/debian/tests/control" | tr -d ' ' | tr ',' '\n' | grep -vx ter-pick | tr '\n' ' ')

passed=0 failed=0
for release in "$@"; do
    deb=$(ls "$root/build/packages/$release"/ter-pick_*_amd64.deb 2>/dev/null | head -n 1)
    if [ -z "$deb" ]; then
        echo "FAIL: $release: no package in build/packages/$release (scripts/package.sh $release)"
        failed=$((failed + 1))
        continue
    fi
    base=$(make_root "$release" minbase) || { echo "FAIL: $release: no root"; failed=$((failed + 1)); continue; }
    # shellcheck disable=SC2016 # expanded in the root
    if in_root "$base" --bind "$root/build/packages/$release:/packages" --bind "$root:/source" -- bash -euc '
        deb=$1 depends=$2
        for attempt in 1 2 3; do apt-get update -q >/dev/null && break; sleep 15; done
        cd /packages
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb" >/tmp/install.log 2>&1 \
            || { cat /tmp/install.log; echo "FAIL: apt-get install ./$deb"; exit 1; }
        echo "installed: $(dpkg-query -W -f "\${Package} \${Version}, Recommends installed: " ter-pick)$(dpkg-query -W -f "\${Status}" qt6-translations-l10n)"
        # shellcheck disable=SC2086 # the list is words
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $depends >/dev/null
        useradd --create-home user
        cd /source
        runuser -u user -- debian/tests/choose-entry
        ' install "$(basename "$deb")" "$depends"; then
        echo "PASS: $release: $(basename "$deb") installs and chooses an entry"
        passed=$((passed + 1))
    else
        echo "FAIL: $release: $(basename "$deb")"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
