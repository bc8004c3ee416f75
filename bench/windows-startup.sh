#!/usr/bin/env bash
# Time from start to the main window on screen, and peak memory, of the
# installed pricory.exe against the floor (FloorWindowWin32.cpp: the same
# windows written by hand on the bare Win32 functions, the main window and
# the Options dialog made hidden at start), under Wine on a virtual display,
# against one warm Wine server. Each round starts both, the one first in odd
# rounds and the other in even ones, so that a drift of the machine's load
# weighs on both alike; the figures are the medians of the rounds' ratios
# and differences. Before the rounds every top-level window of the floor,
# hidden ones included, is checked against the wizard's, so the floor cannot
# drift from it: the benchmark does not run while they differ.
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

libraries() { # PID: the Windows DLLs mapped into the process, one a line
    grep -io '/[^ ]*\.dll$' "/proc/$1/maps" | xargs -r -n1 basename | sort -u
}

# Wine's loader replaces itself with the program in the same process, which
# takes the exe's name: the process started is the one to read, and that is
# checked rather than assumed.
check_process() { # PID EXE
    local comm
    comm=$(cat "/proc/$1/comm" 2>/dev/null || true)
    local name
    name=$(basename "$2")
    if [ "$comm" != "${name:0:15}" ]; then
        echo "windows-startup.sh: process $1 is \"$comm\", not $name" >&2
        exit 1
    fi
}

measure() { # TITLE EXE [ARGUMENT]: prints "milliseconds peak-kB width height"
    local title=$1 exe=$2
    shift 2
    local start mapped width height window pid hwm
    timeout 60 "$map_watch" --details "$title" >"$work/map" &
    local watch=$!
    until grep -q '^ready$' "$work/map" 2>/dev/null; do
        kill -0 "$watch" 2>/dev/null || {
            echo "windows-startup.sh: map_watch did not start" >&2
            exit 1
        }
        sleep 0.005
    done
    start=$(date +%s%N)
    wine "$exe" "$@" >/dev/null 2>&1 </dev/null &
    pid=$!
    if ! wait "$watch"; then
        echo "windows-startup.sh: no window named $title appeared" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    read -r mapped width height window < <(tail -n 1 "$work/map")
    check_process "$pid" "$exe"
    sleep 0.3 # let it finish painting before its peak is read
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    libraries "$pid" >"$work/libraries.$title"
    # Closed as a user closes it; one that does not go is stopped.
    "$map_watch" --close "$window"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "windows-startup.sh: $title did not close when asked" >&2
        kill "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
    awk -v a="$start" -v b="$mapped" -v m="$hwm" -v w="$width" -v h="$height" \
        'BEGIN {printf "%.1f %d %d %d\n", (b - a) / 1e6, m, w, h}'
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

median() { # FILE COLUMN
    sort -g -k"$2" "$1" | awk -v k="$2" '{a[NR]=$k} END {print a[int((NR+1)/2)]}'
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

# One round of each, not counted: the first start after the server's reads
# every DLL from disk.
measure Pricory "$pricory" >/dev/null
measure FloorWindow "$floor" >/dev/null

: >"$work/pricory"
: >"$work/floor"
: >"$work/rounds"
printf '%5s  %-20s %-20s %6s %9s\n' round "pricory.exe ms / kB" "floor ms / kB" ratio "kB more"
for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then
        measure Pricory "$pricory" >>"$work/pricory"
        measure FloorWindow "$floor" >>"$work/floor"
    else
        measure FloorWindow "$floor" >>"$work/floor"
        measure Pricory "$pricory" >>"$work/pricory"
    fi
    read -r p pm _ < <(tail -n 1 "$work/pricory")
    read -r f fm _ < <(tail -n 1 "$work/floor")
    awk -v p="$p" -v f="$f" -v pm="$pm" -v fm="$fm" 'BEGIN {printf "%.4f %d\n", p / f, pm - fm}' \
        >>"$work/rounds"
    read -r ratio more < <(tail -n 1 "$work/rounds")
    printf '%5d  %7.1f / %-10d %7.1f / %-10d %6.3f %9d\n' "$round" "$p" "$pm" "$f" "$fm" \
        "$ratio" "$more"
done

# The main window, not a helper of the same name: it has the floor's size.
sizes=$(cat "$work/pricory" "$work/floor" | awk '{print $3 "x" $4}' | sort -u)
if [ "$(echo "$sizes" | wc -l)" -ne 1 ]; then
    echo "windows-startup.sh: the windows mapped were not all of one size: $(xargs <<<"$sizes")" >&2
    exit 1
fi

ratio=$(median "$work/rounds" 1)
more=$(median "$work/rounds" 2)
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit ? "met" : "NOT MET")}'; }
echo "windows of ${sizes} (frame included) mapped, $rounds rounds, the same windows in both"
echo "start to main window: pricory.exe $(median "$work/pricory" 1) ms," \
    "floor $(median "$work/floor" 1) ms (medians); median of the rounds' ratios" \
    "$(printf '%.3f' "$ratio") (target at most 1.03: $(verdict "$ratio" 1.03))"
echo "peak memory: pricory.exe $(median "$work/pricory" 2) kB, floor $(median "$work/floor" 2) kB" \
    "(medians); median of the rounds' differences $more kB" \
    "(target at most 1536 kB: $(verdict "$more" 1536))"
echo "DLLs pricory.exe maps beyond the floor's:" \
    "$(comm -23 "$work/libraries.Pricory" "$work/libraries.FloorWindow" | xargs)"
