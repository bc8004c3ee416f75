#!/usr/bin/env bash
# Screenshots of the Windows windows, as Wine draws them in its virtual
# desktop: the wizard's two pages, the Options dialog, a message box and the
# help viewer, into docs/windows-*.png. Needs what scripts/test-windows.sh
# needs (run that first: it installs the packages and configures
# build/windows), plus ImageMagick. With --dpi 144 (or another density) the
# windows are drawn at that density, into docs/windows-144dpi-*.png (at 192
# and more on a screen of 2048 x 1536); with
# --high-contrast in a high-contrast black scheme, into
# docs/windows-high-contrast-*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/windows

dpi=96
scheme=
case "${1-}" in
--dpi) dpi=$2 ;;
--high-contrast) scheme=high-contrast ;;
esac
suffix=
[ "$dpi" = 96 ] || suffix="-${dpi}dpi"
# A screen of 192 dots per inch has twice the pixels of the designer's
# 1024 x 768 one; at the other densities the windows are shown on that one.
screen=1024x768
[ "$dpi" -lt 192 ] || screen=2048x1536
[ -z "$scheme" ] || suffix="-$scheme"

# A prefix of its own: the virtual desktop set in it would put every window
# of the test prefix on a desktop too.
. scripts/wine-env.sh
pricory_wine_env "$root/build/windows-screens${suffix}-prefix" \
    "$root/build/windows-screens${suffix}-home"
mkdir -p docs

cmake --build "$build" --target toolkit_win32_show_forms >/dev/null
viewer="$build/tests/bin/toolkit_win32_show_forms.exe"

trap pricory_wine_stop EXIT
pricory_wine_prefix --virtual-desktop "$screen"
mkdir -p "$HOME"
pricory_start_xvfb "${screen}x24"
pricory_wine_start_server
# Read from the registry when the server starts.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 </dev/null
if [ -n "$scheme" ]; then
    # White on black, as the system's high-contrast black scheme has it.
    set -- Window '0 0 0' WindowText '255 255 255' ButtonFace '0 0 0' ButtonText '255 255 255' \
        Hilight '26 235 255' HilightText '0 0 0' GrayText '63 242 63'
    while [ "$#" -gt 0 ]; do
        wine reg add 'HKCU\Control Panel\Colors' /v "$1" /d "$2" /f >/dev/null 2>&1 </dev/null
        shift 2
    done
    # Windows draws a high-contrast scheme without visual styles.
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' \
        /v ThemeActive /d 0 /f >/dev/null 2>&1 </dev/null
fi
pricory_wine_start_server

help_file=$(winepath -w "$root/data/pricory.hlp" 2>/dev/null)
# The viewer says "shown" once its window is active and painted; the picture
# is taken then, and the viewer, started here, is ended by its id.
shoot() {
    local view=$1 name=$2
    shift 2
    local said
    said=$(mktemp -u)
    mkfifo "$said"
    timeout 90 wine "$viewer" "$view" 60 "$@" >"$said" 2>/dev/null </dev/null &
    local pid=$!
    local line=
    read -r -t 60 line <"$said" || true
    rm -f "$said"
    if [ "${line%$'\r'}" != shown ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo "the $view view did not show within 60 s" >&2
        return 1
    fi
    import -window root "docs/$name.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "docs/$name.png"
}
shoot first-page "windows${suffix}-first-page"
shoot code-page "windows${suffix}-code-page"
shoot options "windows${suffix}-options"
shoot message "windows${suffix}-message"
shoot help "windows${suffix}-help" "$help_file"
