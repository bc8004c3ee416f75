#!/usr/bin/env bash
# Builds the packages people install from into build/packages/: the Debian
# package pricory_VERSION_amd64.deb and the Windows installer
# pricory-setup.exe.
#
#   bash scripts/package.sh [--deb-only] [--build-dir DIR] [--out-dir DIR]
#
# --build-dir is the Linux release build (default build/package-linux),
# --out-dir where the packages go (default build/packages); the tests use
# both to keep their package apart from the one a user makes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

deb_only=false
build=$root/build/package-linux
out=$root/build/packages
while [ $# -gt 0 ]; do
    case $1 in
    --deb-only) deb_only=true ;;
    --build-dir) build=$(realpath -m -- "${2:?--build-dir needs a folder}"); shift ;;
    --out-dir) out=$(realpath -m -- "${2:?--out-dir needs a folder}"); shift ;;
    *) echo "package.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
    shift
done

. scripts/deps.sh
# dpkg-dev has dpkg-shlibdeps, which computes the package's dependencies.
pricory_install_packages "${PRICORY_RUN_PACKAGES[@]}" dpkg-dev

jobs=${PRICORY_JOBS:-$(nproc)}
mkdir -p "$out"

# Debian's own build flags (hardening included), with the source folder
# mapped away so that no path of this machine is compiled into a program.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags="${cxxflags//"-ffile-prefix-map=$root=."/} -ffile-prefix-map=$root=. -ffile-prefix-map=$build=."
ldflags=$(dpkg-buildflags --get LDFLAGS)

echo "== Debian package: release build in $build"
# Flags given on the command line win over a cache kept from an earlier run.
# The strip program is Debian's way of stripping (packaging/debian), which
# CPack calls with nothing but the file.
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DPRICORY_BUILD_TESTS=OFF \
    -DPRICORY_BUILD_BENCHMARKS=OFF \
    -DPRICORY_SANITIZE=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_STRIP="$root/packaging/debian/strip-program.sh" >/dev/null
cmake --build "$build" -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=pricory_${version}_$(dpkg --print-architecture).deb
rm -f "$build/$deb"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || {
    cat "$build/cpack.log" >&2
    echo "package.sh: cpack failed" >&2
    exit 1
}
[ -f "$build/$deb" ] || { echo "package.sh: cpack made no $deb" >&2; exit 1; }
mv -f "$build/$deb" "$out/$deb"
echo "Debian package: $out/$deb"

$deb_only && exit 0

# The Windows installer: the Windows programs, cross-built with mingw-w64,
# and their data files, staged as `cmake --install` lays them out and put
# together by makensis (packaging/windows/make-installer.sh).
pricory_add_i386 "The Windows installer" || exit 1
pricory_install_packages g++-mingw-w64-i686-posix wine wine32:i386 nsis
windows=$root/build/package-windows

# The build runs a tool of its own under Wine (the sample page is made by the
# Windows build of the shopper code): a prefix of this script's own, with a
# server started and stopped here. No window is shown, so no display.
. scripts/wine-env.sh
pricory_wine_env "$root/build/package-windows-prefix" "$root/build/package-windows-home"
unset DISPLAY
trap pricory_wine_stop EXIT
if [ ! -e "$WINEPREFIX/.pricory-prefix-ready" ]; then
    echo "== Windows installer: making the Wine prefix $WINEPREFIX"
    # shellcheck disable=SC2119 # no virtual desktop here
    pricory_wine_prefix
fi
# The server and Wine's own services started with their output elsewhere:
# started by the build's tool, they would hold the build's output pipe, and
# the build would wait for them for ever.
pricory_wine_start_server

echo "== Windows installer: release build in $windows"
cmake -S "$root" -B "$windows" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DPRICORY_BUILD_TESTS=OFF \
    -DPRICORY_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root=. -ffile-prefix-map=$windows=." >/dev/null
cmake --build "$windows" -j "$jobs"
for program in pricory navrun pricory-code; do
    [ -f "$windows/bin/$program.exe" ] ||
        { echo "package.sh: the Windows build made no $program.exe" >&2; exit 1; }
done
bash packaging/windows/make-installer.sh "$windows" "$windows/installer-stage" \
    "$out/pricory-setup.exe"
echo "Windows installer: $out/pricory-setup.exe"
