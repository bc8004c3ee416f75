#!/usr/bin/env bash
# Remakes pricory.ico, the Windows programs' icon, from data/pricory.svg.
# ImageMagick here has no SVG reader, so headless chromium draws the picture
# at 256 pixels on a transparent ground and ImageMagick makes the smaller
# sizes and the icon file. Run from anywhere; needs chromium and imagemagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
svg=$(cd "$here/../../../data" && pwd)/pricory.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/icon.html" <<HTML
<html><body style="margin:0"><img src="file://$svg" style="width:256px;height:256px;display:block"></body></html>
HTML
chromium --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --user-data-dir="$work/profile" \
    --default-background-color=00000000 --hide-scrollbars --window-size=256,256 \
    --screenshot="$work/256.png" "file://$work/icon.html" >/dev/null 2>&1
for size in 48 32 16; do
    convert "$work/256.png" -filter Lanczos -resize "${size}x${size}" "PNG32:$work/$size.png"
done
convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" "$here/pricory.ico"
