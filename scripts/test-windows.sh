#!/usr/bin/env bash
# The Windows side of the test command: cross-builds the Windows exes with
# mingw-w64 into build/windows and runs their tests under Wine, in a Wine
# prefix of the build tree's own on a virtual display of its own. Needs no
# display, no input and nothing of the user's home.
#
# To run single tests by hand after it, in the same environment:
#   eval "$(bash scripts/test-windows.sh --print-env)"
#   wineserver -p; ctest --test-dir build/windows -R NAME; wineserver -k
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/windows

export WINEPREFIX="$root/build/windows-prefix"
. scripts/wine-env.sh

if [ "${1-}" = --print-env ]; then
    for name in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES HOME; do
        printf 'export %s=%q\n' "$name" "${!name}"
    done
    exit 0
fi

. scripts/deps.sh
pricory_add_i386 "The Windows tests" || exit 1
pricory_install_packages "${PRICORY_RUN_PACKAGES[@]}" xvfb "${PRICORY_WINDOWS_TEST_PACKAGES[@]}"

jobs=${PRICORY_JOBS:-$(nproc)}
seconds_since() {
    local now
    now=$(date +%s.%N)
    awk -v a="$1" -v b="$now" 'BEGIN { printf "%.1f", b - a }'
}

xvfb_pid=
stop_all() {
    # Only what this script started: the prefix's own server and display.
    wineserver -k >/dev/null 2>&1 </dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_all EXIT

# Made once and reused; a prefix left half-made by an interrupted run has no
# mark and is made again.
ready_mark="$WINEPREFIX/.pricory-prefix-ready"
if [ ! -e "$ready_mark" ]; then
    echo "== Wine prefix: making $WINEPREFIX"
    start=$(date +%s.%N)
    rm -rf "$WINEPREFIX" "$HOME"
    mkdir -p "$HOME"
    # With no display wineboot makes the prefix without showing anything.
    env -u DISPLAY wineboot -i >/dev/null 2>&1 </dev/null
    wineserver -w
    # Debian's Wine leaves the Fonts folder empty, so every face would be
    # one substitute; with these "MS Sans Serif" is the real bitmap font.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    touch "$ready_mark"
    echo "== Wine prefix made in $(seconds_since "$start") s"
fi

start=$(date +%s.%N)
# A display of our own: -displayfd takes the first free number and writes it
# once the server accepts clients.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" \
    >/dev/null 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$display_file" ]; then
    rm -f "$display_file"
    echo "Xvfb did not start" >&2
    exit 1
fi
display_number=$(head -n 1 "$display_file")
rm -f "$display_file"
export DISPLAY=":$display_number"

# One server for every test, started with all its output elsewhere: a server
# started by the first test would hold ctest's output pipe open, and each test
# would then wait seconds for it.
# A server of this prefix left running (by hand, after --print-env) holds
# another display, and Wine then fails to start here without a word: end it.
wineserver -k >/dev/null 2>&1 </dev/null || true
wineserver -w >/dev/null 2>&1 </dev/null || true
wineserver -p >/dev/null 2>&1 </dev/null
wine wineboot >/dev/null 2>&1 </dev/null || {
    echo "Wine does not start in $WINEPREFIX on $DISPLAY" >&2
    exit 1
}
# Without a window manager Wine's windows are best left to Wine itself:
# managed, each one hidden waits seconds for a manager that never answers.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null

echo "== windows build"
step=$(date +%s.%N)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    --toolchain cmake/toolchain-i686-w64-mingw32.cmake >/dev/null
cmake --build "$build" -j "$jobs"
echo "== windows build took $(seconds_since "$step") s"
echo "== windows tests (under Wine)"
step=$(date +%s.%N)
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" </dev/null || status=1
echo "== windows tests took $(seconds_since "$step") s; the Windows part $(seconds_since "$start") s"
exit "$status"
