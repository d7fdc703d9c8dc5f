# The walkthrough played with a gamepad alone, on SDL's virtual joystick inside the game
# (tests/window/PadGame.cpp): A past the opening; Y held for the hot spots; the
# shoulders' jumps to the door and to the verb "open", A on each; A through the open
# door; at the airport the stick and the d-pad move the pointer, B is the right button,
# Back shows the save screen and A saves in its first slot.
# Usage: . tools/ci/walkthrough.sh; . tools/ci/pad-walkthrough.sh; then, with DISPLAY
# set and a function fail:
#   pad_walkthrough DIR PACKAGE SETTINGS COMMAND...   (COMMAND runs pad_game)

# The pad game plays one line a frame; a press is two lines, so each state is seen.
pad() { printf '%s\n' "$@" >>notes.pad; }
press() {
    local b
    for b in "$@"; do pad "button $b 1" "button $b 0"; done
}
# Waits for a line in the pad game's notes.
noted() {
    local end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        grep -qxF "$1" notes 2>/dev/null && return 0
        sleep 0.25
    done
    fail "$2: \"$1\" never noted"
}
# Where the pointer is, as the game's last NOTIFY_POINTER_MOVED tells: "x y".
pointer() { grep '^259 12 ' notes | tail -n1 | cut -d' ' -f3,4; }
# Holds a control (line 2, let go by line 3) until the pointer's move from where it
# was, x0 y0 to x y, meets the arithmetic condition.
moves() {
    local x0 y0 x y end=$((SECONDS + limit))
    read -r x0 y0 <<<"$(pointer)"
    pad "$2"
    while ((SECONDS < end)); do
        read -r x y <<<"$(pointer)"
        (($4)) && break
        sleep 0.25
    done
    pad "$3"
    (($4)) || fail "$1 left the pointer at $x,$y (from $x0,$y0)"
}
pad_walkthrough() {
    local dir=$1
    mkdir -p "$dir" && cd "$dir"
    cp "$2" bix2.pak
    cp "$3" bix2.cfg
    shift 3
    : >notes.pad
    xdotool mousemove $((ox + 320)) $((oy + 240))
    "$@" notes &
    local game=$! end
    await pad-opening 100 100 246 177 57
    # The game plays only with the focus, and SDL hands a window without it no pad.
    local id
    id=$(window "Bix Dunhollow 2") || fail "$dir: no game window"
    xdotool windowfocus --sync "$id"
    pad attach
    noted "pad attached" "$dir"
    press 0                 # A: any click goes past the opening
    await pad-office 85 160 122 74 38
    # Y held shows the hot spots: the door's mark at its target point, gone once let go.
    pad "button 3 1"
    await pad-hot-spots 85 130 255 220 0
    pad "button 3 0"
    end=$((SECONDS + limit))
    while ((SECONDS < end)) && near "$(pixel screen.png 85 130)" 255 220 0; do sleep 0.25; done
    near "$(pixel screen.png 85 130)" 255 220 0 && fail "$dir: the hot spots stayed once Y was let go"
    press 10                # right shoulder: the door
    noted "259 12 85 130" "$dir: the first jump"
    press 10 10 10 10 0     # four on, the verb "open"; A
    press 9 9 9 9 0         # back to the door; A
    await pad-door 85 100 232 216 144
    press 0                 # A: through the door
    await pad-airport 300 150 110 160 220
    # The stick fully right, held until the pointer has gone right on its row; then the
    # d-pad's down, until it has gone down (the stick's last ticks may still move it on).
    moves "$dir: the stick" "axis 0 32767" "axis 0 0" 'x > x0 && y == y0'
    moves "$dir: the d-pad" "button 12 1" "button 12 0" 'y > y0'
    press 1                 # B: the right button
    noted "260 12 2 1" "$dir: B"
    press 4                 # Back: the save screen
    press 0                 # A: its first slot
    end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        [ -s saves/slot1.sav ] && break
        sleep 0.25
    done
    [ -s saves/slot1.sav ] || fail "$dir: Back and A saved no game"
    xdotool key Escape
    local code=0
    wait "$game" || code=$?
    [ "$code" -eq 1 ] || fail "$dir: Escape ended the pad game with $code, not 1"
}
