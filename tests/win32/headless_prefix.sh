#!/usr/bin/env bash
# Lets the Windows tests make windows without a display: Wine's null graphics driver,
# chosen in the registry of the tests' Wine prefix (the environment's WINEPREFIX). Wine's
# desktop process reads the choice when it starts, so this waits until every process of
# the prefix has ended, and the next test starts afresh with it.
# Usage: headless_prefix.sh path/to/wine
set -euo pipefail
"$1" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
timeout 60 wineserver -w
