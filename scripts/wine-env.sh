# shellcheck shell=bash
# Sourced by the scripts that run Windows exes under Wine. Nothing happens
# until they call pricory_wine_env: everything Wine writes then stays in the
# folders they name (by default it also writes desktop entries, menus and
# file associations into the home folder), and it says nothing unless asked.

# pricory_wine_env PREFIX HOME: the Wine prefix and the scratch home folder
# Wine runs with, both absolute; they are the caller's to choose and are
# only ever removed by pricory_wine_prefix when it made them itself.
pricory_wine_env() {
    if [[ ${1-} != /* || ${2-} != /* ]]; then
        echo "pricory_wine_env: the prefix and the home folder must be absolute paths" >&2
        return 1
    fi
    export WINEPREFIX=$1
    export HOME=$2
    export WINEARCH=win32
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
}

# The mark of a folder this file made, so that only such a folder is ever
# removed again, whatever the caller's variables say.
PRICORY_MADE_MARK=.pricory-made

# A folder of ours removed, and only one of ours: it carries the mark.
pricory_remove_folder() {
    local folder=$1
    [ -e "$folder" ] || return 0
    if [ ! -e "$folder/$PRICORY_MADE_MARK" ]; then
        echo "$folder was not made by the test scripts: not removed" >&2
        return 1
    fi
    rm -rf "$folder"
}

# A folder of ours made anew, with the mark.
pricory_fresh_folder() {
    pricory_remove_folder "$1" || return 1
    mkdir -p "$1"
    touch "$1/$PRICORY_MADE_MARK"
}

# The prefix, made once and reused; one left half-made by an interrupted run
# has no mark and is made again. Debian's Wine leaves the Fonts folder empty,
# so every face would be one substitute: with Wine's own fonts "MS Sans Serif"
# is the real bitmap font. --virtual-desktop SIZE shows every window on a
# desktop of that size, framed as on Windows (for screenshots).
pricory_wine_prefix() {
    local desktop=
    [ "${1-}" = --virtual-desktop ] && desktop=$2
    local mark="$WINEPREFIX/.pricory-prefix-ready"
    [ -e "$mark" ] && return 0
    pricory_fresh_folder "$WINEPREFIX" || return 1
    pricory_fresh_folder "$HOME" || return 1
    # With no display wineboot makes the prefix without showing anything.
    env -u DISPLAY wineboot -i >/dev/null 2>&1 </dev/null
    wineserver -w
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    if [ -n "$desktop" ]; then
        env -u DISPLAY wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f \
            >/dev/null 2>&1 </dev/null
        env -u DISPLAY wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
            /d "$desktop" /f >/dev/null 2>&1 </dev/null
        wineserver -k >/dev/null 2>&1 </dev/null || true
        wineserver -w
    fi
    touch "$mark"
}

# A display of the caller's own: -displayfd takes the first free number and
# writes it once the server accepts clients. Sets DISPLAY and
# PRICORY_XVFB_PID; pricory_wine_stop ends it. $1 is the screen (WxHxD), the
# rest goes to Xvfb.
PRICORY_XVFB_PID=
pricory_start_xvfb() {
    local screen=$1
    shift
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$display_file" \
        >/dev/null 2>&1 </dev/null &
    PRICORY_XVFB_PID=$!
    local _
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        kill -0 "$PRICORY_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    local number
    number=$(head -n 1 "$display_file")
    rm -f "$display_file"
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
}

# One server for every program run after it, started with all its output
# elsewhere: a server started by the first program would hold the caller's
# output pipe open (ctest's, ninja's), which then waits for it. A server of
# this prefix left running (by hand, after test-windows.sh --print-env) holds
# another display, and Wine would fail to start without a word: it is ended
# first. Without a window manager Wine's windows are best left to Wine
# itself: managed, each one hidden waits seconds for a manager that never
# answers.
pricory_wine_start_server() {
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -w >/dev/null 2>&1 </dev/null || true
    wineserver -p >/dev/null 2>&1 </dev/null
    if ! wine wineboot >/dev/null 2>&1 </dev/null; then
        echo "Wine does not start in $WINEPREFIX${DISPLAY:+ on $DISPLAY}" >&2
        return 1
    fi
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
}

# Only what the caller started: the prefix's own server and display.
pricory_wine_stop() {
    wineserver -k >/dev/null 2>&1 </dev/null || true
    if [ -n "$PRICORY_XVFB_PID" ]; then
        kill "$PRICORY_XVFB_PID" 2>/dev/null || true
        wait "$PRICORY_XVFB_PID" 2>/dev/null || true
        PRICORY_XVFB_PID=
    fi
}
