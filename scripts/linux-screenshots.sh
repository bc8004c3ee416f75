#!/usr/bin/env bash
# Pictures of the Linux windows as a machine without fonts-liberation draws
# them: DejaVu Sans stands in for the designer's font (fontconfig is told to
# leave Liberation Sans out). The wizard's two pages, the Options dialog and
# the help viewer, drawn off the screen by Qt, into
# docs/linux-dejavu-*.png. Needs the normal build (build/normal).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/normal

cmake --build "$build" --target toolkit_shot_forms >/dev/null
mkdir -p docs
FONTCONFIG_FILE="$PWD/tests/support/fonts/without-liberation.conf" QT_QPA_PLATFORM=offscreen \
    "$build/tests/bin/toolkit_shot_forms" docs linux-dejavu "$PWD/data/pricory.hlp"
