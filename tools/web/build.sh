#!/usr/bin/env bash
# Builds the browser version from a clean checkout, installing what it needs: leaves in
# BUILD_DIR a folder bix2-web/ of static files to serve, and bix2-web.zip of the same.
# Usage: tools/web/build.sh [BUILD_DIR]    (default build/web)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/web}")
. "$root/tools/deps.sh"
. "$root/tools/web/packages.sh"
. "$root/tools/web/env.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}"
jobs=$(nproc)

prefix=$("$root/tools/web/prefix.sh" | tail -n1)

# The package is packed by pak built for this machine: it is the same on every system.
cmake -S "$root" -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF >/dev/null
cmake --build "$build/host" -j "$jobs" --target pak

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/tools/web/emscripten.cmake" -DWEB_PREFIX="$prefix" \
    -DHOST_PAK="$build/host/tools/pak" -DBUILD_TESTS="${BUILD_TESTS:-OFF}" >/dev/null
cmake --build "$build" -j "$jobs" ${BUILD_TARGETS---target game}

"$root/tools/web/page.sh" "$build/run" "$build/bix2-web"
rm -f "$build/bix2-web.zip"
(cd "$build/bix2-web" && zip -q -X -r "$build/bix2-web.zip" .)
echo "$build/bix2-web.zip"
