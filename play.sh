#!/usr/bin/env bash
# Builds the game and its setup program and plays: the first time, setup opens so
# that the player can choose the display and sound settings.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

cd build/release/run
if [ ! -f bix2.cfg ] && [ -x ./setup ]; then
    ./setup
fi
exec ./game
