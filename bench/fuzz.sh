#!/usr/bin/env bash
# Runs every fuzz target for SECONDS on a copy of its seed corpus and prints
# how many inputs it executed (libFuzzer's "Done N runs" line).
# Usage: bench/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: bench/fuzz.sh SECONDS}
build=$PWD/build/fuzz
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build/findings
mkdir -p "$findings"
status=0
for corpus in fuzz/corpus/*/; do
    target=$(basename "$corpus")
    cp -r "$corpus" "$work/$target"
    log=$work/$target.log
    if "$build/$target" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$findings/$target-" "$work/$target" >"$log" 2>&1; then
        result=$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)
        printf '%-22s %s\n' "$target" "$result"
    else
        printf '%-22s FINDING (input kept in %s)\n' "$target" "$findings" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit "$status"
