#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRICORY_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench --target shopcode_bench >/dev/null
build/bench/bin/shopcode_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
