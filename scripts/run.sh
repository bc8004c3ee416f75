#!/usr/bin/env bash
# Sets up, builds and installs Pricory into build/stage, then starts it.
# Without a display it prints a sample shopper code instead.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/display.sh
pricory_install_packages "${PRICORY_RUN_PACKAGES[@]}"

build=build/run
stage=$PWD/build/stage
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX="$stage" -DPRICORY_BUILD_TESTS=OFF -DPRICORY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build"
cmake --install "$build" >/dev/null

pricory_start_wizard "$stage"
