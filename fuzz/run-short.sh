#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a short while on its
# seed corpus (fuzz/corpus/TARGET); exits non-zero on any finding. New inputs
# go to a scratch folder, so the committed seeds stay as they are; the input
# of a finding is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/fuzz
runs=${PRICORY_FUZZ_RUNS:-20000}
seconds=${PRICORY_FUZZ_SECONDS:-15}

# Quiet when it works; when it does not, the log says why.
buildlog=$(mktemp)
if ! { CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja && cmake --build "$build"; } \
    >"$buildlog" 2>&1; then
    echo "the fuzz targets did not build:" >&2
    tail -n 60 "$buildlog" >&2
    rm -f "$buildlog"
    exit 1
fi
rm -f "$buildlog"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build/findings
mkdir -p "$findings"
status=0
for corpus in fuzz/corpus/*/; do
    target=$(basename "$corpus")
    mkdir "$work/$target"
    log=$work/$target.log
    # -timeout turns a hang into a finding; libFuzzer's default waits 20 minutes.
    if "$build/$target" -runs="$runs" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$findings/$target-" "$work/$target" "$root/$corpus" >"$log" 2>&1; then
        echo "$target: $(grep -o 'Done [0-9]* runs' "$log" | tail -1), no findings"
    else
        echo "$target: FINDING" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit "$status"
