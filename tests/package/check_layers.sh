#!/usr/bin/env bash
# The layers include only what they may: the core no toolkit and no window, the contract
# below the toolkits (src/toolkit) only the core, the windows' behaviour (src/forms) the
# toolkit only through its seam, a toolkit's layer none of src/forms but what starts the
# lookup window.
# Usage: check_layers.sh source-root
set -uo pipefail
src="$1/src"
. "$(dirname "$0")/checks.sh"

# Every include of the files under the given folders as "file: include", sorted.
includes() {
    grep -HE '^[[:space:]]*#[[:space:]]*include' $(find "$@" -name '*.h' -o -name '*.cpp' | sort) |
        sed -E "s|^$src/||; s|:[[:space:]]*#[[:space:]]*include[[:space:]]*| |"
}

# The core: no toolkit, no window, no Qt or ICU.
check "the core includes no toolkit or window" "" \
    "$(includes "$src/textutil" "$src/datafiles" "$src/okatoimport" "$src/cli" |
       grep -E ' ("(ui|forms|toolkit|qt|win32|app)/|<(Q|unicode/))')"

# The contract below the toolkits (src/toolkit): the core, its own headers and the standard
# library; no toolkit and no handler.
check "src/toolkit includes no toolkit or handler" "" \
    "$(includes "$src/toolkit" |
       grep -vE ' "(datafiles|textutil|toolkit)/[a-z0-9_]+\.h"$' |
       grep -vE ' <[a-z0-9_]+>$')"

# The windows' behaviour: the core, the contract, its own headers, the standard library,
# and the toolkit only through seam.h, which alone includes ui/ui.h.
check "src/forms reaches the toolkit only through seam.h" "" \
    "$(includes "$src/forms" |
       grep -vE ' "(datafiles|textutil|toolkit)/[a-z0-9_]+\.h"$' |
       grep -vE ' "[a-zA-Z0-9_]+\.h"$' |
       grep -vE ' <[a-z0-9_]+>$' |
       grep -vxF 'forms/seam.h "ui/ui.h"')"

# A toolkit's layer: the contract it implements and builds from (src/toolkit), and of the
# handlers only what the program (main.cpp) needs to start the lookup window.
check "the toolkits' layers include no handlers" "" \
    "$(includes "$src/qt" "$src/win32" |
       grep -E ' "forms/' |
       grep -vE '^(qt|win32)/main\.cpp "forms/fMain\.h"$')"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
