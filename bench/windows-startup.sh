#!/usr/bin/env bash
# Time from start to the main window on screen, and peak memory, of the
# installed pricory.exe against the floor (FloorWindowWin32.cpp: the same
# windows written by hand on the bare Win32 functions, the main window and
# the Options dialog made hidden at start), under Wine on a virtual display,
# against one warm Wine server. Each round starts both, the one first in odd
# rounds and the other in even ones, so that a drift of the machine's load
# weighs on both alike; the figures are the medians of the rounds' ratios
# and differences (bench/measure-startup.sh, shared with startup.sh). Before
# the rounds every top-level window of the floor, hidden ones included, is
# checked against the wizard's, so the floor cannot drift from it: the
# benchmark does not run while they differ.
# Usage: bench/windows-startup.sh [ROUNDS]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${1:-20}

# A prefix of the benchmark's own, made as the tests make theirs, so that
# nothing the tests leave in their settings files changes what is measured.
. scripts/wine-env.sh
pricory_wine_env "$root/build/windows-bench-prefix" "$root/build/windows-bench-home"
build=build/windows-bench
linux_build=build/bench
# Installed where an installer would put it, inside the prefix's drive C:.
install_dir="$WINEPREFIX/drive_c/Pricory"
# shellcheck disable=SC1003 # the backslashes are the path's own
install_dir_windows='C:\Pricory\'

# map_watch comes from the Linux build, as startup.sh builds it.
cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRICORY_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX="$root/build/bench-stage" >/dev/null
cmake --build "$linux_build" --target map_watch >/dev/null
map_watch=$linux_build/bin/map_watch

# shellcheck disable=SC2119 # no virtual desktop here

pricory_wine_prefix

work=$(mktemp -d)
stop_all() {
    pricory_wine_stop
    rm -rf "$work"
}
trap stop_all EXIT

# -noreset: otherwise the server resets whenever its last client leaves and
# the next program waits for that, which no desktop makes anyone do.
pricory_start_xvfb 1280x1024x24 -noreset
# The warm server every round starts against.
pricory_wine_start_server

# The data files are made by a program of the build, which runs under Wine.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    --toolchain cmake/toolchain-i686-w64-mingw32.cmake -DPRICORY_BUILD_TESTS=OFF \
    --no-warn-unused-cli >/dev/null
cmake --build "$build" -j "${PRICORY_JOBS:-6}" >/dev/null
rm -rf "$install_dir"
cmake --install "$build" --prefix "$install_dir" >/dev/null
# As the installer leaves it: "main dir" names the install folder.
printf '[Settings]\r\nmain dir=%s\r\n' "$install_dir_windows" \
    >"$WINEPREFIX/drive_c/windows/pricory.ini"

. bench/measure-startup.sh
startup_work=$work
startup_map_watch=$map_watch
startup_timeout=60

startup_libraries() { # PID: the Windows DLLs mapped into the process, one a line
    grep -io '/[^ ]*\.dll$' "/proc/$1/maps" | xargs -r -n1 basename | sort -u
}

# Wine's loader replaces itself with the program in the same process, which
# takes the exe's name: the process started is the one to read, and that is
# checked rather than assumed.
startup_check() { # PID wine EXE...
    local comm
    comm=$(cat "/proc/$1/comm" 2>/dev/null || true)
    local name
    name=$(basename "$3")
    if [ "$comm" != "${name:0:15}" ]; then
        startup_fail "process $1 is \"$comm\", not $name"
    fi
}

# Closed as a user closes it; one that does not go is stopped.
startup_stop() { # PID WINDOW TITLE
    "$map_watch" --close "$2"
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.02
    done
    if kill -0 "$1" 2>/dev/null; then
        echo "windows-startup.sh: $3 did not close when asked" >&2
        kill "$1" 2>/dev/null || true
    fi
    wait "$1" 2>/dev/null || true
}

# The windows a program has made once its main window shows, hidden ones
# included, as window_tree prints them; the program is stopped afterwards.
window_tree() { # TITLE EXE
    local pid tree
    wine "$2" >/dev/null 2>&1 </dev/null &
    pid=$!
    tree=$(timeout 30 wine "$build/bin/window_tree.exe" "$1" </dev/null 2>&1) || {
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo "windows-startup.sh: $tree" >&2
        exit 1
    }
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    printf '%s\n' "$tree"
}

pricory=$install_dir/pricory.exe
floor=$build/bin/floor_window.exe
window_tree Pricory "$pricory" >"$work/tree.pricory"
window_tree FloorWindow "$floor" >"$work/tree.floor"
if ! diff -u "$work/tree.pricory" "$work/tree.floor" >"$work/tree.diff"; then
    echo "windows-startup.sh: the floor's windows are not the wizard's" \
        "(FloorWindowWin32.cpp must follow the wizard's forms):" >&2
    cat "$work/tree.diff" >&2
    exit 1
fi

startup_program pricory.exe Pricory wine "$pricory"
startup_program floor FloorWindow wine "$floor"

# One round of each, not counted: the first start after the server's reads
# every DLL from disk.
startup_warm_up
startup_rounds "$rounds"

# The main window, not a helper of the same name: it has the floor's size.
sizes=$(startup_sizes)
if [ "$(echo "$sizes" | wc -l)" -ne 1 ]; then
    echo "windows-startup.sh: the windows mapped were not all of one size: $(xargs <<<"$sizes")" >&2
    exit 1
fi

ratio=$(startup_ratio 1)
more=$(startup_more 1)
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit ? "met" : "NOT MET")}'; }
echo "windows of ${sizes} (frame included) mapped, $rounds rounds, the same windows in both"
echo "start to main window: pricory.exe $(startup_time 0) ms," \
    "floor $(startup_time 1) ms (medians); median of the rounds' ratios" \
    "$(printf '%.3f' "$ratio") (target at most 1.03: $(verdict "$ratio" 1.03))"
echo "peak memory: pricory.exe $(startup_memory 0) kB, floor $(startup_memory 1) kB" \
    "(medians); median of the rounds' differences $more kB" \
    "(target at most 1536 kB: $(verdict "$more" 1536))"
echo "DLLs pricory.exe maps beyond the floor's: $(startup_libraries_beyond 1)"
