#!/usr/bin/env bash
# The Windows build, tested under Wine on a virtual display: the zip, the portable
# unit tests, setup.exe's keyboard and its error box, and the walkthrough of game.exe,
# whose screens must equal the Linux game's at the same display mode.
# Usage: tools/windows/ci.sh [BUILD_DIR]    (default build/windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
. "$root/tools/deps.sh"
. "$root/tools/windows/packages.sh"
. "$root/tools/windows/wine.sh"
ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"

started=$(date +%s)
echo "=== windows build ==="
BUILD_TESTS=ON BUILD_TARGETS="" "$root/tools/windows/build.sh" "$build"
linux="$root/build/plain"
cmake -S "$root" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON >/dev/null
cmake --build "$linux" -j "$(nproc)" --target game game_package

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

# A visible top-level window with exactly this title, which exists and is still there a
# moment later; looked for again for up to 60 seconds, since a window a search lists may
# already be gone when it is asked about.
window() {
    local id
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            xdotool getwindowname "$id" >/dev/null 2>&1 || continue
            sleep 0.1
            xdotool getwindowname "$id" >/dev/null 2>&1 && { echo "$id"; return 0; }
        done
        sleep 0.2
    done
    return 1
}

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
# The game's 640 x 480 frame sits at this place on the screen; positions below are
# the frame's own.
ox=192 oy=144
frame() { import -window root -crop "640x480+$ox+$oy" +repage "$1"; }
# The frame's pixel at (x, y) as "r g b".
pixel() { frame "$1" && convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
near() {
    local r g b
    read -r r g b <<<"$1"
    (( ${r#-} >= 0 && (r - $2) * (r - $2) < 1600 && (g - $3) * (g - $3) < 1600 && (b - $4) * (b - $4) < 1600 ))
}
# Waits up to 20 seconds for the pixel to come near the colour.
await() {
    local step=$1 x=$2 y=$3 seen=""
    for _ in $(seq 80); do
        seen=$(pixel screen.png "$x" "$y")
        near "$seen" "$4" "$5" "$6" && return 0
        sleep 0.25
    done
    fail "$step: pixel $x,$y is $seen"
}
# What moves with time is left out of every comparison: the animated pointer, the
# inventory cell of the animated fishbowl, the opening's timed line at the bottom and
# the airport's drifting cloud.
masked() {
    local masks=(-fill black -draw "rectangle 584,4 615,35" -draw "rectangle 450,386 513,433")
    case "$3" in
    1-opening) masks+=(-draw "rectangle 0,440 639,479") ;;
    4-airport) masks+=(-draw "rectangle 0,85 639,130") ;;
    esac
    convert "$1" "${masks[@]}" "$2"
}
# Whether two frames are equal outside the step's masks.
same() {
    masked "$1" same-a.png "$3" && masked "$2" same-b.png "$3" &&
        [ "$(compare -metric AE same-a.png same-b.png null: 2>&1 || true)" = 0 ]
}
# The screen once the step has settled, with the pointer parked in a corner: within 20
# seconds, three frames in a row, 0.3 seconds apart, equal outside the masks.
shot() {
    xdotool mousemove --sync $((ox + 600)) $((oy + 20))
    local still=0
    frame settle-0.png
    for _ in $(seq 60); do
        sleep 0.3
        frame settle-1.png
        if same settle-0.png settle-1.png "$1"; then still=$((still + 1)); else still=0; fi
        mv settle-1.png settle-0.png
        [ "$still" -ge 2 ] && { cp settle-0.png "$1.png"; return 0; }
    done
    fail "$1: the screen did not settle"
}
# Within 20 seconds, six frames taken over 1.8 seconds are all the same (argument 0:
# the game stands still) or not (1: it draws). The fishbowl's cycle is
# about 1.5 seconds and it never holds a picture that long.
settles() {
    for _ in $(seq 8); do
        frame still-0.png
        local moved=0
        for n in 1 2 3 4 5 6; do
            sleep 0.3
            frame "still-$n.png"
            [ "$(compare -metric AE still-0.png "still-$n.png" null: 2>&1 || true)" = 0 ] || moved=1
        done
        [ "$moved" = "$1" ] && return 0
    done
    return 1
}
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) sleep 0.1 click 1; }
walkthrough() {
    local dir=$1 platform=$2
    shift 2
    mkdir -p "$dir" && cd "$dir"
    cp "$build/run/bix2.pak" .
    cp "$work/default.cfg" bix2.cfg
    xdotool mousemove $((ox + 320)) $((oy + 240))
    "$@" &
    local game=$!
    await opening 100 100 246 177 57
    shot 1-opening
    click 300 200
    await office 85 160 122 74 38
    shot 2-office
    # F10 saves the composed frame; the note it shows is gone before the next shot.
    xdotool key F10
    local png=""
    for _ in $(seq 80); do
        png=$(ls screenshots/*.png 2>/dev/null | head -n1 || true)
        [ -n "$png" ] && break
        sleep 0.25
    done
    [ -n "$png" ] || fail "$dir: F10 saved no screenshot"
    # Written in full once its note is drawn, which is gone again within 20 seconds.
    local gone=0
    for _ in $(seq 80); do
        frame note.png
        same note.png 2-office.png 2-office && { gone=1; break; }
        sleep 0.25
    done
    [ "$gone" = 1 ] || fail "$dir: the screenshot's note stayed"
    cp "$png" 2-office-saved.png
    # Another program takes the focus: the game deactivates and its window keeps the
    # last frame; given the focus back, it draws again and takes clicks as before. On
    # Windows that is another Windows program, whose closing hands the focus back as
    # the system does; on Linux another X client, and no window manager hands it back.
    local id thief other
    id=$(window "Bix Dunhollow 2") || fail "$dir: no game window"
    if [ "$platform" = windows ]; then
        wine notepad >/dev/null 2>&1 &
        thief=$!
        other=$(window "Untitled - Notepad") || fail "$dir: the other program's window did not appear"
    else
        xmessage -geometry 160x40+0+0 -title "Focus thief" focus >/dev/null 2>&1 &
        thief=$!
        other=$(window "Focus thief") || fail "$dir: the other program's window did not appear"
    fi
    xdotool windowfocus --sync "$other"
    settles 0 || fail "$dir: the game went on drawing without the focus"
    if [ "$platform" = windows ]; then
        xdotool key --window "$other" alt+F4
        wait "$thief" || true
    else
        kill "$thief"
        wait "$thief" 2>/dev/null || true
        xdotool windowfocus --sync "$id"
    fi
    settles 1 || fail "$dir: the game did not draw again with the focus back"
    await office-again 85 160 122 74 38
    click 50 434
    click 80 130
    await door 85 100 232 216 144
    shot 3-door-open
    click 80 130
    await airport 300 150 110 160 220
    shot 4-airport
    # Saved, then loaded over itself: the game goes on at the airport.
    xdotool key F5 Return
    for _ in $(seq 80); do
        [ -s saves/slot1.sav ] && break
        sleep 0.25
    done
    [ -s saves/slot1.sav ] || fail "$dir: F5 and Enter saved no game"
    xdotool key F7 Return
    await loaded 300 150 110 160 220
    xdotool key Escape
    local code=0
    wait "$game" || code=$?
    [ "$code" -eq 1 ] || fail "$dir: Escape ended the game with $code, not 1"
}
# Both show their frames through SDL's software renderer, which copies them unchanged,
# so that the screens compare the frames themselves, not two graphics drivers.
export SDL_RENDER_DRIVER=software
walkthrough "$work/linux" linux "$linux/run/game"
walkthrough "$work/windows" windows wine "$build/run/game.exe"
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
echo "Windows build tested in $(( $(date +%s) - started )) s"
