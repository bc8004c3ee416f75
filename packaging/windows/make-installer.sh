#!/usr/bin/env bash
# Makes pricory-setup.exe from a Windows build: stages its `cmake --install`
# in STAGE (the three programs and the data files side by side, as they are
# installed; kept, so that tests can compare) and gives that folder to
# makensis with the project's version, or VERSION when given (the tests make
# an older release of this build that way).
#
#   make-installer.sh WINDOWS_BUILD_DIR STAGE OUTFILE [MAKENSIS [VERSION]]
set -euo pipefail
build=$(realpath -- "${1:?make-installer.sh needs the Windows build folder}")
stage=$(realpath -m -- "${2:?make-installer.sh needs a staging folder}")
outfile=$(realpath -m -- "${3:?make-installer.sh needs the installer to write}")
makensis=${4:-makensis}
nsi="$(dirname "$(realpath -- "$0")")/pricory.nsi"

version=${5:-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")}
[ -n "$version" ] || { echo "make-installer.sh: no project version in $build/CMakeCache.txt" >&2; exit 1; }
# The installer's own tool for the settings files, which is not installed.
setup_settings=$build/bin/setup-settings.exe
[ -f "$setup_settings" ] || { echo "make-installer.sh: $setup_settings is not built" >&2; exit 1; }

rm -rf "$stage" "$outfile"
# Stripped: what a user downloads carries no debug information.
cmake --install "$build" --prefix "$stage" --strip >/dev/null
"$makensis" -V2 \
    -DPRICORY_VERSION="$version" \
    -DPRICORY_PROGRAM_DIR="$stage" \
    -DPRICORY_DATA_DIR="$stage" \
    -DPRICORY_SETUP_SETTINGS="$setup_settings" \
    -DPRICORY_OUTFILE="$outfile" \
    "$nsi"
[ -f "$outfile" ] || { echo "make-installer.sh: makensis made no $outfile" >&2; exit 1; }
