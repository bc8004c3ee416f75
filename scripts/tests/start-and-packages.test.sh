#!/usr/bin/env bash
# What run.sh does at its two ends, without the build in between: the line
# it prints for packages a normal user lacks, and the choice between the
# wizard and the sample code. The installs here are stand-ins that say which
# program was started.
# shellcheck disable=SC2016 # the single-quoted texts are for the shells they start
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/deps.sh
. "$here/deps.sh"
# shellcheck source=scripts/display.sh
. "$here/display.sh"

scratch=$(mktemp -d)
xvfb_pid=
socket_pid=
weston_pid=
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    local pid
    for pid in $xvfb_pid $socket_pid $weston_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
check() {
    local name=$1 expected=$2 actual=$3
    # shellcheck disable=SC2053 # the expected text is a pattern
    if [[ "$actual" == $expected ]]; then
        echo "ok - $name"
    else
        echo "FAIL - $name"
        echo "  expected to match: $expected"
        echo "  got: $actual"
        failures=$((failures + 1))
    fi
}

# A display number no X server of this machine holds, by socket file or by
# abstract socket.
free_display() {
    local n
    for n in $(seq 917 999); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] ||
            grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null || { echo ":$n"; return; }
    done
    return 1
}

stage=$scratch/stage
mkdir -p "$stage/bin"
printf '#!/bin/sh\necho "the wizard started"\n' >"$stage/bin/pricory"
printf '#!/bin/sh\necho "the sample code"\n' >"$stage/bin/pricory-code"
chmod +x "$stage/bin/pricory" "$stage/bin/pricory-code"

# Runs the choice in a shell of its own, since it ends in exec.
start() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" bash -c \
        '. "$1/deps.sh"; . "$1/display.sh"; pricory_start_wizard "$2"' _ "$here" "$stage" 2>&1
}

missing_display=$(free_display) || { echo "FAIL - no free display number"; exit 1; }
check "no display variable: the sample code" \
    "No display to show the wizard on (neither DISPLAY nor WAYLAND_DISPLAY is set)*"$'\n'"the sample code" \
    "$(start)"
check "a display that does not exist: the sample code, and which display" \
    "No display to show the wizard on (DISPLAY=$missing_display does not answer)*"$'\n'"the sample code" \
    "$(start DISPLAY="$missing_display")"
check "a display name that means nothing: the sample code" \
    "No display to show the wizard on (DISPLAY=not-a-display does not answer)*"$'\n'"the sample code" \
    "$(start DISPLAY=not-a-display)"
check "a Wayland socket that does not exist: the sample code" \
    "No display to show the wizard on (WAYLAND_DISPLAY=wayland-none names no socket)*"$'\n'"the sample code" \
    "$(start WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR="$scratch")"

rm -f "$stage/bin/pricory"
check "an install without the wizard: the sample code" \
    "A sample shopper code from pricory-code:"$'\n'"the sample code" \
    "$(start DISPLAY="$missing_display")"
printf '#!/bin/sh\necho "the wizard started"\n' >"$stage/bin/pricory"
chmod +x "$stage/bin/pricory"

# A display that answers gets the wizard.
Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
if [ -s "$scratch/display" ]; then
    live_display=:$(head -n 1 "$scratch/display")
    check "a display that answers: the wizard" "the wizard started" \
        "$(start DISPLAY="$live_display")"
    check "a display that answers beside a Wayland socket that does not exist: the wizard" \
        "the wizard started" \
        "$(start DISPLAY="$live_display" WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR="$scratch")"
else
    echo "FAIL - Xvfb did not start"
    failures=$((failures + 1))
fi

# A Wayland display is asked, as an X display is: a compositor that answers
# gets the wizard; a socket that is there is not enough.
runtime=$scratch/runtime
mkdir -m 700 "$runtime"
env -i PATH=/usr/bin:/bin HOME="$scratch" XDG_RUNTIME_DIR="$runtime" \
    weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 \
    --log="$scratch/weston.log" </dev/null >/dev/null 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-test wayland-info >/dev/null 2>&1 && break
    sleep 0.1
done
check "a Wayland display that answers: the wizard" "the wizard started" \
    "$(start WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$runtime")"
check "a Wayland display given by its socket's full path: the wizard" "the wizard started" \
    "$(start WAYLAND_DISPLAY="$runtime/wayland-test" XDG_RUNTIME_DIR=/nonexistent)"
check "a Wayland display that answers beside an X display that does not: the wizard" \
    "the wizard started" \
    "$(start WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$runtime" DISPLAY="$missing_display")"
# A compositor that is gone leaves its socket behind.
kill -KILL "$weston_pid" && wait "$weston_pid" 2>/dev/null
weston_pid=
if [ -S "$runtime/wayland-test" ]; then
    check "a Wayland socket that nothing answers on: the sample code" \
        "No display to show the wizard on (WAYLAND_DISPLAY=wayland-test does not answer)*"$'\n'"the sample code" \
        "$(start WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$runtime")"
    check "neither display answers: both are named" \
        "No display to show the wizard on (WAYLAND_DISPLAY=wayland-test does not answer; DISPLAY=$missing_display does not answer)*"$'\n'"the sample code" \
        "$(start WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$runtime" DISPLAY="$missing_display")"
else
    echo "FAIL - the killed weston left its socket"
    failures=$((failures + 1))
fi

# A socket that takes the connection and never answers must not hang the
# run command.
node -e 'require("net").createServer().listen(process.argv[1])' "$scratch/wayland-mute" &
socket_pid=$!
for _ in $(seq 100); do
    [ -S "$scratch/wayland-mute" ] && break
    sleep 0.1
done
check "a Wayland socket that never answers: the sample code" \
    "No display to show the wizard on (WAYLAND_DISPLAY=wayland-mute does not answer)*"$'\n'"the sample code" \
    "$(start WAYLAND_DISPLAY=wayland-mute XDG_RUNTIME_DIR="$scratch")"
kill "$socket_pid" && wait "$socket_pid" 2>/dev/null
socket_pid=

# What the run command starts and asks comes with the packages it installs,
# each found by a file of it on this machine: the wizard aborts on a
# Wayland-only desktop without Qt's Wayland platform. (Its X platform comes
# with the Qt library the build links.)
while IFS='|' read -r what pattern; do
    package=$(dpkg -S "$pattern" 2>/dev/null | head -n 1 | cut -d : -f 1)
    check "the run command's packages bring $what (${package:-no package has $pattern})" \
        "yes" "$([[ -n "$package" && " ${PRICORY_RUN_PACKAGES[*]} " == *" $package "* ]] &&
            echo yes)"
done <<'END'
Qt's Wayland platform|*/qt6/plugins/platforms/libqwayland-generic.so
wayland-info, which asks a Wayland display|/usr/bin/wayland-info
xdpyinfo, which asks an X display|/usr/bin/xdpyinfo
END

# A normal user is shown the line to run as root; nothing is installed.
mkdir "$scratch/shims"
printf '#!/bin/sh\n[ "$1" = -u ] && { echo 1000; exit 0; }\nexec /usr/bin/id "$@"\n' >"$scratch/shims/id"
printf '#!/bin/sh\necho "apt-get ran" >&2\nexit 1\n' >"$scratch/shims/apt-get"
chmod +x "$scratch/shims/id" "$scratch/shims/apt-get"
output=$(PATH="$scratch/shims:$PATH" bash -c \
    '. "$1/deps.sh"; pricory_install_packages bash pricory-test-no-such-package; echo "status $?"' \
    _ "$here" 2>&1)
check "a normal user: the apt-get line for root, and a failure" \
    "Pricory needs these Debian packages; as root, install them with:"$'\n'"  apt-get install -y pricory-test-no-such-package"$'\n'"status 1" \
    "$output"

exit $((failures > 0))
