# The game's walkthrough on an X display, shared by the tests of the builds for other
# systems, which compare their frames with the Linux game's: opening, office (with a
# screenshot and a focus loss), door open, airport (saved and loaded), Escape, and a
# second run that loads the autosave Escape kept.
# Usage: . tools/ci/walkthrough.sh; then, with DISPLAY set and a function fail:
#   walkthrough DIR PLATFORM PACKAGE SETTINGS COMMAND...
#   leaves DIR/1-opening.png, 2-office.png, 2-office-saved.png (its F10 picture),
#   3-door-open.png and 4-airport.png; PLATFORM is linux or windows (Wine).

# How long one step may take before it counts as hung: only a hung game should reach it,
# and Wine on a busy machine is slow to start a program and to draw.
limit=180

# A visible top-level window with exactly this title, which exists and is still there a
# moment later; looked for again until the limit, since a window a search lists may
# already be gone when it is asked about.
window() {
    local id end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            xdotool getwindowname "$id" >/dev/null 2>&1 || continue
            sleep 0.1
            xdotool getwindowname "$id" >/dev/null 2>&1 && { echo "$id"; return 0; }
        done
        sleep 0.2
    done
    return 1
}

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
# Waits for the pixel to come near the colour.
await() {
    local step=$1 x=$2 y=$3 seen="" end=$((SECONDS + limit))
    while ((SECONDS < end)); do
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
# The screen once the step has settled, with the pointer parked in a corner: three
# frames in a row, 0.3 seconds apart, equal outside the masks.
shot() {
    xdotool mousemove --sync $((ox + 600)) $((oy + 20))
    local still=0 end=$((SECONDS + limit))
    frame settle-0.png
    while ((SECONDS < end)); do
        sleep 0.3
        frame settle-1.png
        if same settle-0.png settle-1.png "$1"; then still=$((still + 1)); else still=0; fi
        mv settle-1.png settle-0.png
        [ "$still" -ge 2 ] && { cp settle-0.png "$1.png"; return 0; }
    done
    fail "$1: the screen did not settle"
}
# Six frames taken over 1.8 seconds are all the same (argument 0: the game stands
# still) or not (1: it draws). The fishbowl's cycle is about 1.5 seconds and it never
# holds a picture that long.
settles() {
    local end=$((SECONDS + limit))
    while ((SECONDS < end)); do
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
    mkdir -p "$dir" && cd "$dir"
    cp "$3" bix2.pak
    cp "$4" bix2.cfg
    shift 4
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
    local png="" end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        png=$(ls screenshots/*.png 2>/dev/null | head -n1 || true)
        [ -n "$png" ] && break
        sleep 0.25
    done
    [ -n "$png" ] || fail "$dir: F10 saved no screenshot"
    # Written in full once its note is drawn, which goes again after a while.
    local gone=0
    end=$((SECONDS + limit))
    while ((SECONDS < end)); do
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
    end=$((SECONDS + limit))
    while ((SECONDS < end)); do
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
    # Escape kept an autosave: a new game's load screen offers it first, the newest of
    # all, and Enter brings back the airport over the opening.
    [ -s saves/autosave.sav ] || fail "$dir: Escape kept no autosave"
    "$@" &
    game=$!
    await opening-again 100 100 246 177 57
    xdotool key F7 Return
    await autosave-loaded 300 150 110 160 220
    xdotool key Escape
    code=0
    wait "$game" || code=$?
    [ "$code" -eq 1 ] || fail "$dir: Escape ended the loaded game with $code, not 1"
}
