#!/usr/bin/env bash
# Time from start to the first window on screen, and peak memory, of the
# installed pricory beside an empty Qt window of the same size, in one run
# under Xvfb, started by turns. A third window of that size, showing one line
# of text, tells how much of the difference any text costs in this toolkit.
# Usage: bench/startup.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
if [ -z "${PRICORY_BENCH_DISPLAY:-}" ]; then
    # -noreset: by default the server resets each time its last client
    # leaves, and the next program to connect waits the ~16 ms that takes,
    # which a desktop's server never makes anyone wait; added to both
    # programs alike it hid whatever they did before connecting.
    PRICORY_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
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

libraries() { # PID: the shared libraries mapped into the process, one a line
    grep -o '/[^ ]*\.so[^ ]*' "/proc/$1/maps" | sort -u
}

measure() { # TITLE COMMAND...: prints "milliseconds peak-kB"
    local title=$1; shift
    local start mapped pid hwm
    timeout 30 "$build/bin/map_watch" "$title" >"$work/map" &
    local watch=$!
    until grep -q '^ready$' "$work/map" 2>/dev/null; do
        kill -0 "$watch" 2>/dev/null || { echo "startup.sh: map_watch did not start" >&2; exit 1; }
        sleep 0.005
    done
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    if ! wait "$watch"; then
        echo "startup.sh: no window named $title appeared" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    mapped=$(tail -n 1 "$work/map")
    sleep 0.3 # let it finish painting before its peak is read
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    libraries "$pid" >"$work/libraries.$title"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    awk -v a="$start" -v b="$mapped" -v m="$hwm" 'BEGIN {printf "%.1f %d\n", (b - a) / 1e6, m}'
}

median() { # FILE COLUMN
    sort -n -k"$2" "$1" | awk -v k="$2" '{a[NR]=$k} END {print a[int((NR+1)/2)]}'
}

: >"$work/pricory"
: >"$work/empty"
: >"$work/text"
for _ in $(seq "$rounds"); do
    measure Pricory "$stage/bin/pricory" >>"$work/pricory"
    measure EmptyWindow "$build/bin/empty_window" >>"$work/empty"
    measure TextWindow "$build/bin/empty_window" --text >>"$work/text"
done
p=$(median "$work/pricory" 1); e=$(median "$work/empty" 1); t=$(median "$work/text" 1)
pm=$(median "$work/pricory" 2); em=$(median "$work/empty" 2); tm=$(median "$work/text" 2)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "start to first window (median of $rounds): pricory ${p} ms, empty window ${e} ms," \
    "ratio $(ratio "$p" "$e")"
echo "peak memory (median): pricory ${pm} kB, empty window ${em} kB," \
    "difference $(( pm - em )) kB"
echo "one line of text: ${t} ms, ${tm} kB; pricory to it: ratio $(ratio "$p" "$t")," \
    "difference $(( pm - tm )) kB"
echo "libraries pricory maps beyond the empty window's:" \
    "$(comm -23 "$work/libraries.Pricory" "$work/libraries.EmptyWindow" | xargs -r -n1 basename | xargs)"
