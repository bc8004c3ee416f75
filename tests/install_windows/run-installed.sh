#!/usr/bin/env bash
# Lays out the Windows install folder as "cmake --install" does, in a folder of
# its own on the Wine prefix's drive C whose path has blanks in it as
# "Program Files" has, and runs one group of the cases that drive the
# installed wizard from outside. The cases run under a time limit of their
# own, so a window that hangs fails the test and not the whole run.
#
#   run-installed.sh BUILD_DIR TEST_EXE GTEST_FILTER [NATIVE_FIRST]
#
# PRICORYTEST_INSTALL_UNDER, where set, is the install folder's path below
# that folder (by default "Program Files/Pricory").
#
# NATIVE_FIRST: DLL names (comma-separated) that Wine is to load from a file
# it finds before its own, as Windows does with a DLL that is not one of its
# known DLLs. Wine takes that from the environment the test starts in, not
# from one that the test gives the program.
set -euo pipefail
build=$1
exe=$2
filter=$3
native_first=${4-}
if [ -n "$native_first" ]; then
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}$native_first=n,b"
fi

# shellcheck disable=SC1003 # the root of drive C, its backslash and all
drive_c=$(winepath -u 'C:\' 2>/dev/null </dev/null)
[ -d "$drive_c" ] || { echo "FAIL: no drive C in the Wine prefix" >&2; exit 1; }
work=$(mktemp -d "${drive_c%/}/Pricory outside test.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
install="$work/${PRICORYTEST_INSTALL_UNDER:-Program Files/Pricory}"
cmake --install "$build" --prefix "$install" >/dev/null

export PRICORYTEST_INSTALL_FOLDER PRICORYTEST_WORK_FOLDER
PRICORYTEST_INSTALL_FOLDER=$(winepath -w "$install" 2>/dev/null </dev/null)
PRICORYTEST_WORK_FOLDER=$(winepath -w "$work" 2>/dev/null </dev/null)
status=0
timeout --kill-after=10 240 wine "$exe" --gtest_filter="$filter" </dev/null || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "FAIL: the cases did not end within 240 s" >&2
fi
exit "$status"
