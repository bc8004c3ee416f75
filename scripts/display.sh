# Sourced by run.sh: starts the wizard when there is a display for it, and
# otherwise says so and prints a sample shopper code. Qt aborts when DISPLAY
# names a display that does not answer, so a set variable is not enough.

# Whether the X display in DISPLAY accepts a client, or the Wayland socket
# in WAYLAND_DISPLAY exists. Prints why not when it is not there.
pricory_display_answers() {
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        local socket=$WAYLAND_DISPLAY
        [ "${socket#/}" = "$socket" ] && socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
        [ -S "$socket" ] && return 0
    fi
    if [ -n "${DISPLAY:-}" ]; then
        # A display across the network that never answers must not hang the
        # run command.
        timeout 10 xdpyinfo >/dev/null 2>&1 </dev/null && return 0
        echo "DISPLAY=$DISPLAY does not answer"
    elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
        echo "WAYLAND_DISPLAY=$WAYLAND_DISPLAY names no socket"
    else
        echo "neither DISPLAY nor WAYLAND_DISPLAY is set"
    fi
    return 1
}

# Replaces the shell with the wizard of the install in $1, or with its
# pricory-code when the wizard cannot show.
pricory_start_wizard() {
    local stage=$1 why
    if [ ! -x "$stage/bin/pricory" ]; then
        echo "A sample shopper code from pricory-code:"
    elif why=$(pricory_display_answers); then
        exec "$stage/bin/pricory"
    else
        echo "No display to show the wizard on ($why); here is a sample shopper code from pricory-code:"
    fi
    exec "$stage/bin/pricory-code"
}
