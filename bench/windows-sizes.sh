#!/usr/bin/env bash
# The sizes of the Windows exes as people download them: a release build,
# stripped, statically linked. The aim is under 2 MB each.
#
#   bash bench/windows-sizes.sh [BUILD_DIR]   (default build/windows-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows-release}
# The data files are made by a program of the build, run under Wine: a
# prefix of the build tree's own, as the tests use.
eval "$(bash scripts/test-windows.sh --print-env)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    --toolchain cmake/toolchain-i686-w64-mingw32.cmake \
    -DPRICORY_BUILD_TESTS=OFF -DPRICORY_BUILD_BENCHMARKS=OFF >/dev/null
wineserver -p >/dev/null 2>&1 </dev/null || true  # one may be running already
wine wineboot >/dev/null 2>&1 </dev/null
trap 'wineserver -k >/dev/null 2>&1 </dev/null || true' EXIT
cmake --build "$build" -j "${PRICORY_JOBS:-6}" >/dev/null
limit=$((2 * 1024 * 1024))
for exe in "$build"/bin/*.exe; do
    size=$(stat -c %s "$exe")
    verdict=$([ "$size" -lt "$limit" ] && echo "under 2 MB" || echo "OVER 2 MB")
    printf '%-18s %9d bytes  %s\n' "$(basename "$exe")" "$size" "$verdict"
done
