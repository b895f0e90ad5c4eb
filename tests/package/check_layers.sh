#!/usr/bin/env bash
# The layers include only what they may: the core no toolkit and no window, the windows'
# behaviour (src/forms) the toolkit only through its seam, a toolkit's layer no more of
# src/forms than the declarations it implements and builds from.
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
       grep -E ' ("(ui|forms|qt|win32|app)/|<(Q|unicode/))')"

# The windows' behaviour: the core, its own headers, the standard library, and the
# toolkit only through seam.h, which alone includes ui/ui.h.
check "src/forms reaches the toolkit only through seam.h" "" \
    "$(includes "$src/forms" |
       grep -vE ' "(datafiles|textutil)/[a-z0-9_]+\.h"$' |
       grep -vE ' "[a-zA-Z0-9_]+\.h"$' |
       grep -vE ' <[a-z0-9_]+>$' |
       grep -vxF 'forms/seam.h "ui/ui.h"')"

# A toolkit's layer: of src/forms only the declarations it implements (toolkit.h), the queue
# of next answers its boxes ask (nextanswers.h), and the tables and arithmetic it builds
# from (layout.h, placement.h). The program (main.cpp) also starts the lookup window.
check "the toolkits' layers include no handlers" "" \
    "$(includes "$src/qt" "$src/win32" |
       grep -E ' "forms/' |
       grep -vE ' "forms/(toolkit|nextanswers|layout|placement)\.h"$' |
       grep -vE '^(qt|win32)/main\.cpp "forms/fMain\.h"$')"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
