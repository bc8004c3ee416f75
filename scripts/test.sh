#!/usr/bin/env bash
# Sets up, builds and runs every test twice: once as built normally, once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
pricory_install_packages "${PRICORY_RUN_PACKAGES[@]}" "${PRICORY_TEST_PACKAGES[@]}"

jobs=$(nproc)
status=0

# First, so that the test runner's summary closes the output.
echo "== formatting (.clang-format)"
find src tests bench fuzz data \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror || status=1
echo "== shell scripts (shellcheck)"
find . \( -path ./build -o -path ./.git -o -name node_modules \) -prune -o -name '*.sh' -print0 |
    xargs -0 shellcheck -x || status=1
echo "== fuzz targets, a short run on their seed corpus"
bash fuzz/run-short.sh || status=1
for variant in normal sanitize; do
    build=build/$variant
    sanitize=OFF
    [ "$variant" = sanitize ] && sanitize=ON
    echo "== $variant build"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPRICORY_SANITIZE="$sanitize" >/dev/null
    cmake --build "$build" -j "$jobs"
    echo "== $variant tests"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=1
done
bash scripts/test-windows.sh || status=1
exit "$status"
