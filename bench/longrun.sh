#!/usr/bin/env bash
# One long session of the wizard (Next and Back, Show in Browser, the Options
# dialog, thousands of times each) on the offscreen platform, with memory,
# descriptors, threads and child processes before and after.
# Usage: bench/longrun.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRICORY_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target longrun_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/longrun_bench"
