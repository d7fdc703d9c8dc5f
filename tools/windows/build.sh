#!/usr/bin/env bash
# Builds bix2-windows.zip (game.exe, setup.exe, bix2.pak, README.txt) from a clean
# checkout, installing what it needs; the zip is left in BUILD_DIR.
# Usage: tools/windows/build.sh [BUILD_DIR]    (default build/windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
. "$root/tools/deps.sh"
. "$root/tools/windows/packages.sh"
. "$root/tools/windows/wine.sh"
ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}"

prefix=$("$root/tools/windows/prefix.sh" | tail -n1)
mkdir -p "$build"
wine_start "$build"
trap wine_stop EXIT
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/tools/windows/mingw-w64.cmake" -DWINDOWS_PREFIX="$prefix" \
    -DBUILD_TESTS="${BUILD_TESTS:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)" ${BUILD_TARGETS---target game setup game_package}

stage="$build/zip"
rm -rf "$stage" "$build/bix2-windows.zip"
mkdir -p "$stage"
cp "$build/run/game.exe" "$build/run/setup.exe" "$build/run/bix2.pak" "$stage/"
sed 's/$/\r/' "$root/tools/windows/README.txt" >"$stage/README.txt"
(cd "$stage" && zip -q -X "$build/bix2-windows.zip" game.exe setup.exe bix2.pak README.txt)
echo "$build/bix2-windows.zip"
