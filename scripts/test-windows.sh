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

. scripts/wine-env.sh
pricory_wine_env "$root/build/windows-prefix" "$root/build/windows-home"

# Wine needs no home of the caller's changed: the prefix holds all it
# writes, and menus and associations are switched off.
if [ "${1-}" = --print-env ]; then
    for name in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES; do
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

# The second display, of the pass at 192 dots per inch below, goes too.
main_xvfb=
trap 'pricory_wine_stop; [ -z "$main_xvfb" ] || kill "$main_xvfb" 2>/dev/null || true' EXIT

if [ ! -e "$WINEPREFIX/.pricory-prefix-ready" ]; then
    echo "== Wine prefix: making $WINEPREFIX"
    start=$(date +%s.%N)
    # shellcheck disable=SC2119 # no virtual desktop here
    pricory_wine_prefix
    echo "== Wine prefix made in $(seconds_since "$start") s"
fi

# A second prefix, of a Windows user whose name lies outside the code page:
# Wine names the profile folder after USER when the prefix is made, and the
# same USER is given at every run in it (tests/cli/unicode-folders.sh).
unicode_prefix="$root/build/windows-prefix-lukasz"
if [ ! -e "$unicode_prefix/.pricory-prefix-ready" ]; then
    echo "== Wine prefix of the user Łukasz: making $unicode_prefix"
    start=$(date +%s.%N)
    pricory_fresh_folder "$unicode_prefix"
    (
        export WINEPREFIX="$unicode_prefix" USER='Łukasz' LANG=C.UTF-8
        env -u DISPLAY wineboot -i >/dev/null 2>&1 </dev/null
        wineserver -w
    )
    touch "$unicode_prefix/.pricory-prefix-ready"
    echo "== Wine prefix made in $(seconds_since "$start") s"
fi

# The density the windows are drawn at: 96 dots per inch, the designer's,
# for every test; a run interrupted in the second pass below may have left
# another one.
pricory_wine_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >/dev/null 2>&1 </dev/null
}

# A wider face (DejaVu Sans) standing in for "MS Sans Serif", as on a system
# without the designer's font; the third pass below sets it, and every other
# test runs without.
pricory_wine_stand_in() {
    local key='HKCU\Software\Wine\Fonts\Replacements'
    if [ "$1" = on ]; then
        wine reg add "$key" /v 'MS Sans Serif' /d 'DejaVu Sans' /f >/dev/null 2>&1 </dev/null
    else
        wine reg delete "$key" /v 'MS Sans Serif' /f >/dev/null 2>&1 </dev/null || true
    fi
}

# The colour scheme: Wine's own, for every test; the high-contrast pass
# below sets a black one (white texts on black, as the system's
# high-contrast black scheme has them) and puts Wine's back. Values are
# red, green and blue. Windows draws a high-contrast scheme without visual
# styles; Wine keeps them unless told.
pricory_wine_scheme() {
    local name value styles=1
    local -a colors
    if [ "$1" = high-contrast-black ]; then
        styles=0
        colors=(Window '0 0 0' WindowText '255 255 255' ButtonFace '0 0 0' ButtonText '255 255 255'
            Hilight '26 235 255' HilightText '0 0 0' GrayText '63 242 63')
    else
        colors=(Window '255 255 255' WindowText '0 0 0' ButtonFace '245 245 245' ButtonText '0 0 0'
            Hilight '48 150 250' HilightText '255 255 255' GrayText '166 166 166')
    fi
    set -- "${colors[@]}"
    while [ "$#" -gt 0 ]; do
        name=$1 value=$2
        shift 2
        wine reg add 'HKCU\Control Panel\Colors' /v "$name" /d "$value" /f \
            >/dev/null 2>&1 </dev/null
    done
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' \
        /v ThemeActive /d "$styles" /f >/dev/null 2>&1 </dev/null
}

start=$(date +%s.%N)
pricory_start_xvfb 1024x768x24
pricory_wine_start_server
pricory_wine_dpi 96
pricory_wine_stand_in off
pricory_wine_scheme wine
pricory_wine_start_server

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
echo "== windows tests took $(seconds_since "$step") s"

# The windows again at 144 dots per inch, where the designer's bitmap font
# is not the designed one scaled: every text whole, nothing over anything
# else, every window on the 1024 x 768 screen, the layout the designed one
# fitted larger as a whole (tests/support/Layout.h). Wine reads the density
# from the registry when its server starts.
echo "== windows tests at 144 dots per inch"
step=$(date +%s.%N)
pricory_wine_dpi 144
pricory_wine_start_server
PRICORY_TEST_FITTED_LAYOUT=1 ctest --test-dir "$build" --output-on-failure -j "$jobs" \
    -R '^(OptionsTest|WizardTest|ScreenReaderTest|DensityTest)[.]|^HelpViewerTest[.]ShowsItsTexts' \
    </dev/null || status=1
echo "== windows tests at 144 dots per inch took $(seconds_since "$step") s"

# The layout once more at 120 and at 192 dots per inch, where the
# designer's bitmap font has no size of its own and its scalable twin draws
# the texts. At 192 the wizard is wider than the screen, which checks that
# it then opens at the work area's corner. That screen is a tall one of its
# own (1024 x 1536): Wine 10 takes a window that covers the whole screen for
# a full-screen game's, confines the pointer to it and releases it again
# without end, and the program's message loop never returns from Wine.
# Windows itself does no such thing.
main_display=$DISPLAY main_xvfb=$PRICORY_XVFB_PID
for dpi in 120 192; do
    echo "== windows layout tests at $dpi dots per inch"
    step=$(date +%s.%N)
    if [ "$dpi" = 192 ]; then
        pricory_start_xvfb 1024x1536x24
    fi
    pricory_wine_dpi "$dpi"
    pricory_wine_start_server
    PRICORY_TEST_FITTED_LAYOUT=1 ctest --test-dir "$build" --output-on-failure -j "$jobs" \
        -R '^(OptionsTest[.]DialogControls|WizardTest[.]Every|HelpViewerTest[.]ShowsItsTexts|DensityTest[.])' \
        </dev/null || status=1
    echo "== windows layout tests at $dpi dots per inch took $(seconds_since "$step") s"
done
pricory_wine_dpi 96
wineserver -k >/dev/null 2>&1 </dev/null || true
wineserver -w >/dev/null 2>&1 </dev/null || true
if [ "$PRICORY_XVFB_PID" != "$main_xvfb" ]; then
    kill "$PRICORY_XVFB_PID" 2>/dev/null || true
    wait "$PRICORY_XVFB_PID" 2>/dev/null || true
fi
export DISPLAY=$main_display
PRICORY_XVFB_PID=$main_xvfb

# The windows in a high-contrast scheme set as the user sets it, read by a
# new server: every text in the scheme's colours, the designed colours
# readable on its black.
echo "== windows tests in a high-contrast scheme"
step=$(date +%s.%N)
pricory_wine_scheme high-contrast-black
pricory_wine_start_server
PRICORY_TEST_SCHEME=high-contrast-black ctest --test-dir "$build" --output-on-failure \
    -j "$jobs" -R '(^|/)SchemeTest[.]|^SchemePassTest[.]|^OptionsTest[.]DialogControls' \
    </dev/null || status=1
pricory_wine_scheme wine
echo "== windows tests in a high-contrast scheme took $(seconds_since "$step") s"

# The windows' layout once more, with the wider DejaVu Sans standing in for
# the designer's font.
echo "== windows layout tests with a wider font"
step=$(date +%s.%N)
pricory_wine_stand_in on
pricory_wine_start_server
PRICORY_TEST_FITTED_LAYOUT=1 ctest --test-dir "$build" --output-on-failure -j "$jobs" \
    -R '^(OptionsTest[.]DialogControls|WizardTest[.]Every|HelpViewerTest[.]ShowsItsTexts)' \
    </dev/null || status=1
pricory_wine_stand_in off
echo "== windows layout tests with a wider font took $(seconds_since "$step") s"
echo "== the Windows part took $(seconds_since "$start") s"
exit "$status"
