#!/usr/bin/env bash
# Time from start to the main window on screen, and peak memory, of the
# installed pricory.exe beside an empty Win32 window of the same size and
# frame, under Wine on a virtual display, started by turns against one warm
# Wine server. A third window of that size showing one line of text tells how
# much of the difference any text costs.
# Usage: bench/windows-startup.sh [ROUNDS]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${1:-20}

# A prefix of the benchmark's own, made as the tests make theirs, so that
# nothing the tests leave in their settings files changes what is measured.
export WINEPREFIX="$root/build/windows-bench-prefix"
. scripts/wine-env.sh
export HOME="$root/build/windows-bench-home"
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

median() { # FILE COLUMN
    sort -n -k"$2" "$1" | awk -v k="$2" '{a[NR]=$k} END {print a[int((NR+1)/2)]}'
}

pricory=$install_dir/pricory.exe
empty=$build/bin/empty_window.exe
# One round of each, not counted: the first start after the server's reads
# every DLL from disk.
measure Pricory "$pricory" >/dev/null
measure EmptyWindow "$empty" >/dev/null
measure TextWindow "$empty" --text >/dev/null

: >"$work/pricory"
: >"$work/empty"
: >"$work/text"
printf '%5s  %-24s %-24s %-24s\n' round "pricory.exe ms / kB" "empty window ms / kB" \
    "one line of text ms / kB"
row() { tail -n 1 "$work/$1" | awk '{printf "%7.1f / %6d", $1, $2}'; }
for round in $(seq "$rounds"); do
    measure Pricory "$pricory" >>"$work/pricory"
    measure EmptyWindow "$empty" >>"$work/empty"
    measure TextWindow "$empty" --text >>"$work/text"
    printf '%5d  %-24s %-24s %-24s\n' "$round" "$(row pricory)" "$(row empty)" "$(row text)"
done

# The main window, not a helper of the same name: it has the empty window's
# size, whose client area is the wizard's.
sizes=$(cat "$work/pricory" "$work/empty" "$work/text" | awk '{print $3 "x" $4}' | sort -u)
if [ "$(echo "$sizes" | wc -l)" -ne 1 ]; then
    echo "windows-startup.sh: the windows mapped were not all of one size: $(xargs <<<"$sizes")" >&2
    exit 1
fi

p=$(median "$work/pricory" 1); e=$(median "$work/empty" 1); t=$(median "$work/text" 1)
pm=$(median "$work/pricory" 2); em=$(median "$work/empty" 2); tm=$(median "$work/text" 2)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit ? "met" : "NOT MET")}'; }
r=$(ratio "$p" "$e")
echo "windows of ${sizes} (frame included) mapped, $rounds rounds"
echo "start to main window (median): pricory.exe ${p} ms, empty window ${e} ms," \
    "ratio $r (target at most 1.15: $(verdict "$r" 1.15))"
echo "peak memory (median): pricory.exe ${pm} kB, empty window ${em} kB," \
    "difference $((pm - em)) kB (target at most 6144 kB: $(verdict $((pm - em)) 6144))"
echo "one line of text: ${t} ms, ${tm} kB; pricory.exe to it: ratio $(ratio "$p" "$t")," \
    "difference $((pm - tm)) kB"
echo "DLLs pricory.exe maps beyond the empty window's:" \
    "$(comm -23 "$work/libraries.Pricory" "$work/libraries.EmptyWindow" | xargs)"
