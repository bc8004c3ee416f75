#!/usr/bin/env bash
# Screenshots of the Windows windows, as Wine draws them in its virtual
# desktop: the wizard's two pages, the Options dialog, a message box and the
# help viewer, into docs/windows-*.png. Needs what scripts/test-windows.sh
# needs (run that first: it installs the packages and configures
# build/windows), plus ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/windows

# A prefix of its own: the virtual desktop set in it would put every window
# of the test prefix on a desktop too.
export WINEPREFIX="$root/build/windows-screens-prefix"
. scripts/wine-env.sh
mkdir -p "$HOME" docs

cmake --build "$build" --target toolkit_win32_show_forms >/dev/null
viewer="$build/tests/bin/toolkit_win32_show_forms.exe"

xvfb_pid=
stop_all() {
    wineserver -k >/dev/null 2>&1 </dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_all EXIT

ready_mark="$WINEPREFIX/.pricory-prefix-ready"
if [ ! -e "$ready_mark" ]; then
    rm -rf "$WINEPREFIX"
    env -u DISPLAY wineboot -i >/dev/null 2>&1 </dev/null
    wineserver -w
    # The real "MS Sans Serif" and its kin, as on Windows.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f \
        >/dev/null 2>&1 </dev/null
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
        >/dev/null 2>&1 </dev/null
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -w
    touch "$ready_mark"
fi

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" \
    >/dev/null 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
display_number=$(head -n 1 "$display_file")
rm -f "$display_file"
[ -n "$display_number" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_number"
wineserver -p >/dev/null 2>&1 </dev/null
wine wineboot >/dev/null 2>&1 </dev/null

help_file=$(winepath -w "$root/data/pricory.hlp" 2>/dev/null)
shoot() {
    local view=$1 name=$2
    shift 2
    timeout 60 wine "$viewer" "$view" 6 "$@" >/dev/null 2>&1 </dev/null &
    local pid=$!
    sleep 4
    import -window root "docs/$name.png"
    wait "$pid" || true
    echo "docs/$name.png"
}
shoot first-page windows-first-page
shoot code-page windows-code-page
shoot options windows-options
shoot message windows-message
shoot help windows-help "$help_file"
