#!/usr/bin/env bash
# Time from start to the first window on screen, and peak memory, of the
# installed pricory beside an empty Qt window of the same size, in one run
# under Xvfb. Usage: bench/startup.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
if [ -z "${PRICORY_BENCH_DISPLAY:-}" ]; then
    PRICORY_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=build/bench
stage=$PWD/build/bench-stage
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRICORY_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX="$stage" >/dev/null
cmake --build "$build" >/dev/null
cmake --install "$build" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config

measure() { # TITLE COMMAND...: prints "milliseconds peak-kB"
    local title=$1; shift
    local start end pid hwm
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    # xdotool's own --sync waits in steps of half a second; poll finer.
    until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s%N)
    sleep 0.3 # let it finish painting before its peak is read
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$(( (end - start) / 1000000 )) $hwm"
}

median() { # FILE COLUMN
    sort -n -k"$2" "$1" | awk -v k="$2" '{a[NR]=$k} END {print a[int((NR+1)/2)]}'
}

: >"$work/pricory"
: >"$work/empty"
for _ in $(seq "$rounds"); do
    measure Pricory "$stage/bin/pricory" >>"$work/pricory"
    measure EmptyWindow "$build/bin/empty_window" >>"$work/empty"
done
p=$(median "$work/pricory" 1); e=$(median "$work/empty" 1)
pm=$(median "$work/pricory" 2); em=$(median "$work/empty" 2)
echo "start to first window (median of $rounds): pricory ${p} ms, empty window ${e} ms," \
    "ratio $(awk -v a="$p" -v b="$e" 'BEGIN {printf "%.2f", a / b}')"
echo "peak memory (median): pricory ${pm} kB, empty window ${em} kB," \
    "difference $(( pm - em )) kB"
