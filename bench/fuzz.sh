#!/usr/bin/env bash
# Runs every fuzz target for SECONDS on its seed corpus (new inputs go to a
# scratch folder) and prints how many inputs each executed.
# Usage: bench/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: bench/fuzz.sh SECONDS}
PRICORY_FUZZ_RUNS=-1 PRICORY_FUZZ_SECONDS="$seconds" exec bash fuzz/run-short.sh
