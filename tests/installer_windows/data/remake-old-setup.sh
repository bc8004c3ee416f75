#!/usr/bin/env bash
# Remakes pricory-setup-1.0.0.exe, the previous release's installer, which
# the upgrade and downgrade cases install: its tree at commit 4da2bae,
# cross-built and packed as that tree packs it. Needs the Windows build's
# packages (scripts/deps.sh) and makensis; leaves nothing behind.
#
#   bash tests/installer_windows/data/remake-old-setup.sh
set -euo pipefail
here=$(dirname "$(realpath -- "$0")")
root=$(git -C "$here" rev-parse --show-toplevel)
jobs=${PRICORY_JOBS:-6}
old=$(mktemp -d)
trap 'git -C "$root" worktree remove --force "$old/tree" >/dev/null 2>&1 || true; rm -rf "$old"' EXIT
git -C "$root" worktree add --detach "$old/tree" 4da2bae >/dev/null
cd "$old/tree"
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    --toolchain cmake/toolchain-i686-w64-mingw32.cmake >/dev/null
cmake --build build/windows -j "$jobs" --target pricory navrun pricory-code pricory-data
bash packaging/windows/make-installer.sh build/windows build/old-stage "$here/pricory-setup-1.0.0.exe"
echo "remade $here/pricory-setup-1.0.0.exe"
