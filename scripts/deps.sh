# The lists are for the scripts that source this file.
# shellcheck shell=bash disable=SC2034
# Sourced by run.sh and test.sh: makes sure the Debian packages the build and
# the tests need are there. As root it installs what is missing; otherwise it
# prints the exact apt-get line for root to run and stops.

# qt6-wayland is Qt's Wayland platform, which a Wayland session needs; the
# run command asks a display whether it answers with xdpyinfo (x11-utils) or
# wayland-info (wayland-utils).
PRICORY_RUN_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libglib2.0-dev
    shared-mime-info xdg-utils fonts-liberation x11-utils qt6-wayland wayland-utils)
# weston is the Wayland compositor the tests show the wizard on (headless);
# lintian, appstream (appstreamcli) and groff-base check the package, its
# metadata and its manual pages; python3-pyatspi, at-spi2-core and dbus-daemon
# let a test read the wizard as a screen reader does; orca with
# speech-dispatcher and espeak-ng (speaking into ALSA's null device, which
# libasound2 brings), under the small window manager openbox, lets a test
# listen to what a screen reader says (xprop, from x11-utils above, tells when
# openbox is up); shellcheck checks the scripts.
PRICORY_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool xclip
    imagemagick chromium nodejs clang clang-format libclang-rt-dev libx11-dev dpkg-dev lintian
    weston appstream groff-base man-db python3-pyatspi at-spi2-core dbus-daemon
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox
    shellcheck)
# Only for the Windows part of the test command (scripts/test-windows.sh),
# which adds the i386 architecture that wine32 needs first; nsis makes the
# installer that its tests run.
PRICORY_WINDOWS_TEST_PACKAGES=(g++-mingw-w64-i686-posix wine wine32:i386 wine64 fonts-wine nsis)

pricory_missing_packages() {
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$p"
        fi
    done
}

pricory_install_packages() {
    local missing
    mapfile -t missing < <(pricory_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Pricory needs these Debian packages; as root, install them with:" >&2
        echo "  apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || return 1
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || return 1
}

# wine32 is a package of the i386 architecture, which dpkg must know before
# apt-get can install it. $1 says what needs it, for the line a non-root user
# is given.
pricory_add_i386() {
    dpkg --print-foreign-architectures | grep -qx i386 && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "$1 needs the i386 architecture; add it as root with:" >&2
        echo "  dpkg --add-architecture i386 && apt-get update" >&2
        return 1
    fi
    dpkg --add-architecture i386
}
