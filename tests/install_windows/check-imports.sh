#!/usr/bin/env bash
# The DLLs each Windows program imports, so loads at every start: only the
# ones named for it. The system's DLLs a program needs only now and then
# (comdlg32 for the file chooser, shell32 for the association lookup and the
# opener) are bound on first use instead, since each brings more of the
# system with it; and a DLL of a compiler's run-time would stop the program
# before main on a machine without it.
#
#   check-imports.sh OBJDUMP EXE=DLL,DLL,...   (DLL names without ".dll")
set -euo pipefail
objdump=$1
shift

status=0
for spec in "$@"; do
    exe=${spec%%=*}
    allowed=",${spec#*=},"
    name=$(basename "$exe")
    headers=$("$objdump" -p "$exe") || {
        echo "FAIL: $name cannot be read" >&2
        status=1
        continue
    }
    dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sed 's/\.dll$//')
    if [ -z "$dlls" ]; then
        echo "FAIL: $name imports nothing: not the program it should be" >&2
        status=1
        continue
    fi
    while read -r dll; do
        if [[ $allowed != *",$dll,"* ]]; then
            echo "FAIL: $name imports $dll.dll; it may import only ${allowed:1:-1}" >&2
            status=1
        fi
    done <<<"$dlls"
    echo "$name imports $(xargs <<<"$dlls")"
done
exit "$status"
