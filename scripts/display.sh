# shellcheck shell=bash
# Sourced by run.sh: starts the wizard when there is a display for it, and
# otherwise says so and prints a sample shopper code. Qt aborts when no
# display it tries answers, so a set variable, or a socket file that is
# there, is not enough: the display itself is asked.

# Whether the Wayland display in WAYLAND_DISPLAY or the X display in DISPLAY
# accepts a client. Prints why not when neither does.
pricory_display_answers() {
    local why=()
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        local socket=$WAYLAND_DISPLAY
        [ "${socket#/}" = "$socket" ] && socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
        if [ ! -S "$socket" ]; then
            why+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY names no socket")
        # A compositor that has gone leaves its socket behind; one that hangs
        # must not hang the run command.
        elif timeout 10 wayland-info >/dev/null 2>&1 </dev/null; then
            return 0
        else
            why+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY does not answer")
        fi
    fi
    if [ -n "${DISPLAY:-}" ]; then
        # A display across the network that never answers must not hang the
        # run command either.
        timeout 10 xdpyinfo >/dev/null 2>&1 </dev/null && return 0
        why+=("DISPLAY=$DISPLAY does not answer")
    fi
    [ "${#why[@]}" -eq 0 ] && why=("neither DISPLAY nor WAYLAND_DISPLAY is set")
    local text=${why[0]} reason
    for reason in "${why[@]:1}"; do text+="; $reason"; done
    echo "$text"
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
