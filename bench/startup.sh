#!/usr/bin/env bash
# Time from start to the first window on screen, and peak memory, of the
# installed pricory beside an empty Qt window of the same size, in one run
# under Xvfb, started by turns (bench/measure-startup.sh: the ratios and
# differences are the medians of the rounds'). A third window of that size,
# showing one line of text, tells how much of the difference any text costs in
# this toolkit.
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
cmake --build "$build" -j "${PRICORY_JOBS:-6}" >/dev/null
cmake --install "$build" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config

. bench/measure-startup.sh
startup_work=$work
startup_map_watch=$build/bin/map_watch
startup_libraries() { # PID: the shared libraries mapped into the process, one a line
    grep -o '/[^ ]*\.so[^ ]*' "/proc/$1/maps" | sort -u
}
startup_program pricory Pricory "$stage/bin/pricory"
startup_program "empty window" EmptyWindow "$build/bin/empty_window"
startup_program "text window" TextWindow "$build/bin/empty_window" --text

startup_rounds "$rounds"
p=$(startup_time 0); e=$(startup_time 1); t=$(startup_time 2)
pm=$(startup_memory 0); em=$(startup_memory 1); tm=$(startup_memory 2)
echo "start to first window (median of $rounds): pricory ${p} ms, empty window ${e} ms," \
    "ratio $(printf '%.2f' "$(startup_ratio 1)")"
echo "peak memory (median): pricory ${pm} kB, empty window ${em} kB," \
    "difference $(startup_more 1) kB"
echo "one line of text: ${t} ms, ${tm} kB; pricory to it:" \
    "ratio $(printf '%.2f' "$(startup_ratio 2)"), difference $(startup_more 2) kB"
echo "libraries pricory maps beyond the empty window's: $(startup_libraries_beyond 1)"
