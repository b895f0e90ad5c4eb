#!/usr/bin/env bash
# check_imports.sh OBJDUMP EXE...
# Fails when an executable imports a DLL that is not Windows' own, such as the MinGW runtime
# (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll), which a user's machine lacks.
set -euo pipefail
objdump=$1
shift
[ $# -gt 0 ] || { echo "no executable given" >&2; exit 2; }

# The system's DLLs, in lower case: the Win32 API, the C runtimes that ship with Windows, and
# the API sets that map onto them.
system_dll() {
    case "$1" in
        kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|comdlg32.dll|shell32.dll|shlwapi.dll|advapi32.dll|\
        ole32.dll|oleaut32.dll|imm32.dll|winmm.dll|version.dll|ws2_32.dll|uxtheme.dll|dwmapi.dll|\
        msimg32.dll|bcrypt.dll|crypt32.dll|secur32.dll|userenv.dll|netapi32.dll|winspool.drv|ntdll.dll|\
        msvcrt.dll|ucrtbase.dll|api-ms-win-*.dll)
            return 0 ;;
    esac
    return 1
}

status=0
for exe in "$@"; do
    dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | tr -d '\r')
    if [ -z "$dlls" ]; then
        echo "$exe: no imports found (not a Windows executable?)" >&2
        status=1
        continue
    fi
    for dll in $dlls; do
        if ! system_dll "$dll"; then
            echo "$exe imports $dll, which is not part of Windows" >&2
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "only Windows' own DLLs: $*"
exit $status
