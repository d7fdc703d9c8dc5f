#!/usr/bin/env bash
# The browser version, tested: built from the checkout, its portable unit tests under
# node, then the page in Debian's Chromium, whose frames must equal the Linux game's at
# the same display mode (640x480x32, the page's default).
# Usage: tools/web/ci.sh [BUILD_DIR]    (default build/web)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/web}")
. "$root/tools/deps.sh"
. "$root/tools/web/packages.sh"
. "$root/tools/ci/walkthrough.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" xvfb xdotool x11-utils

started=$(date +%s)
echo "=== web build ==="
BUILD_TESTS=${BUILD_TESTS:-ON} BUILD_TARGETS="" "$root/tools/web/build.sh" "$build"

# Everything the page downloads, gzipped as a web server sends it: at most 1.0 MB.
total=0
for file in "$build"/bix2-web/*; do total=$((total + $(gzip -9 -c "$file" | wc -c))); done
echo "The page downloads $total bytes gzipped"
[ "$total" -le 1048576 ] || { echo "FAILED: the page downloads more than 1.0 MB gzipped"; exit 1; }

if [ "${BUILD_TESTS:-ON}" = ON ]; then
    echo "=== web unit tests (node) ==="
    (cd "$build" && ctest -j "$(nproc)" --output-on-failure --timeout 600)
fi

fail() {
    echo "FAILED: $*"
    exit 1
}
work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

echo "=== the Linux game's frames at 640x480x32 ==="
linux="$root/build/plain"
cmake -S "$root" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON >/dev/null
cmake --build "$linux" -j "$(nproc)" --target game game_package
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_RENDER_DRIVER=software
SDL_AUDIODRIVER=dummy walkthrough "$work/linux" linux "$linux/run/bix2.pak" "$root/tests/web/default.cfg" "$linux/run/game"
cd "$work"

echo "=== the page in Chromium ==="
python3 "$root/tools/web/browser_test.py" "$build/bix2-web" "$work/linux" "$root/tests/web/default.cfg"
python3 "$root/tools/web/speech_test.py" "$build/bix2-web"
echo "Browser version tested in $(( $(date +%s) - started )) s"
