#!/usr/bin/env bash
# The Windows build, tested under Wine on a virtual display: the zip, the portable
# unit tests, setup.exe's keyboard and its error box, the walkthrough of game.exe,
# whose screens must equal the Linux game's at the same display mode, and the
# walkthrough with the gamepad alone, on Linux and under Wine.
# Usage: tools/windows/ci.sh [BUILD_DIR]    (default build/windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
. "$root/tools/deps.sh"
. "$root/tools/windows/packages.sh"
. "$root/tools/windows/wine.sh"
. "$root/tools/ci/walkthrough.sh"
. "$root/tools/ci/pad-walkthrough.sh"
ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"

started=$(date +%s)
echo "=== windows build ==="
BUILD_TESTS=ON BUILD_TARGETS="" "$root/tools/windows/build.sh" "$build"
linux="$root/build/plain"
cmake -S "$root" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON >/dev/null
cmake --build "$linux" -j "$(nproc)" --target game game_package pad_game

cmp "$build/run/bix2.pak" "$linux/run/bix2.pak" || { echo "FAILED: pak.exe packed another bix2.pak"; exit 1; }
echo "pak.exe under Wine packed the same bix2.pak as Linux"

work=$(mktemp -d)
xvfb=""
cleanup() {
    wine_stop
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# A display of its own, numbered by the server itself, so parallel runs never collide.
exec 3>"$work/display"
# 1024 x 768: the desktop Wine assumes on a virtual display whatever its size; the
# 640 x 480 game is shown in the middle of it, on Linux as on Windows.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
# Wine's services start here, so the windows they make find this display.
wine_start "$build"

fail() {
    echo "FAILED: $*"
    exit 1
}

echo "=== windows unit tests (Wine) ==="
(cd "$build" && ctest -j "$(nproc)" --output-on-failure --timeout 600)
# Wine's SAPI may have no voice that speaks: the outcome is read, either is a pass, and
# so is the engine's log line of why speech stays off.
outcome=$(wine "$build/tests/speech_tests.exe" | tr -d "\r" | grep -E "^(SAPI spoke|Speech is off: .+|The log: .+)$") ||
    fail "the SAPI test told neither that SAPI spoke nor why speech is off"
echo "$outcome"

# The 52 bytes setup writes untouched, little-endian.
le32() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))\\000\\000"; }
{ printf QV20; for w in 480 640 16 0 0 0 75 75 100 1 50 0; do le32 "$w"; done; } >"$work/default.cfg"

echo "=== setup.exe ==="
mkdir -p "$work/setup" && cd "$work/setup"
wine "$build/run/setup.exe" &
setup=$!
id=$(window "Bix Dunhollow 2 Setup") || fail "the setup dialog did not appear"
xdotool windowfocus --sync "$id" key alt+a
wait "$setup" || fail "setup.exe ended with $?"
cmp bix2.cfg "$work/default.cfg" || fail "Alt+A did not write the default 52 bytes"
echo "Alt+A wrote the default 52 bytes"

printf 'QV21 not a settings file' >bix2.cfg
wine "$build/run/setup.exe" &
setup=$!
id=$(window "Error") || fail "a corrupt file showed no Error box"
xdotool windowfocus --sync "$id" key Return
wait "$setup" || true
[ "$(cat bix2.cfg)" = "QV21 not a settings file" ] || fail "the corrupt file was changed"
echo "A corrupt file showed the Error box"

echo "=== game.exe walkthrough ==="
# Both show their frames through SDL's software renderer, which copies them unchanged,
# so that the screens compare the frames themselves, not two graphics drivers.
export SDL_RENDER_DRIVER=software
walkthrough "$work/linux" linux "$build/run/bix2.pak" "$work/default.cfg" "$linux/run/game"
walkthrough "$work/windows" windows "$build/run/bix2.pak" "$work/default.cfg" wine "$build/run/game.exe"
cd "$work"
for step in 1-opening 2-office 2-office-saved 3-door-open 4-airport; do
    masked "linux/$step.png" "linux-$step.png" "$step"
    masked "windows/$step.png" "windows-$step.png" "$step"
    differing=$(compare -metric AE "linux-$step.png" "windows-$step.png" null: 2>&1 || true)
    [ "$differing" = 0 ] || {
        mkdir -p "$build/screens"
        cp -r linux windows "$build/screens/"
        fail "$step: $differing pixels differ from the Linux frame (screens in $build/screens)"
    }
    echo "$step: equal to the Linux frame"
done

echo "=== game.exe walkthrough with --speech ==="
walkthrough "$work/speech" windows "$build/run/bix2.pak" "$work/default.cfg" wine "$build/run/game.exe" --speech
echo "With --speech the walkthrough played through under Wine"

echo "=== the walkthrough with the gamepad (SDL's virtual joystick) ==="
pad_walkthrough "$work/pad-linux" "$build/run/bix2.pak" "$work/default.cfg" "$linux/tests/pad_game"
pad_walkthrough "$work/pad-windows" "$build/run/bix2.pak" "$work/default.cfg" wine "$build/tests/pad_game.exe"
echo "The pad played the walkthrough on Linux and under Wine alike: Y, the shoulders, A, the stick, the d-pad, B, and Back and A saving"
echo "Windows build tested in $(( $(date +%s) - started )) s"
