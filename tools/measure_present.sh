#!/usr/bin/env bash
# What the game costs idling against what presenting alone costs: the game and the
# anchor program (../shared/anchors/present.c, presenting at the display's refresh rate,
# 60 Hz on the virtual display) run one after the other on one virtual desktop of
# 1024x768 with a window manager, which makes both full screen as a desktop does, in the
# 640x480x32 mode. The game is measured on its opening screen, idle in the office (the
# pointer resting inside the frame on no object) and at the airport. For each: CPU time
# (utime + stime from /proc/PID/stat) over the same interval, presents a second and, for
# the game, frames drawn a second (the frames that changed; when perf can count them),
# and the peak resident set (VmHWM); then the ratios against the goals (CPU in the office
# at most 0.40x the anchor's, resident set at most the anchor's + 16 MiB). A
# measurement, not a test.
#
# Usage: tools/measure_present.sh [BUILD_DIR] [SECONDS]   (defaults: build/plain, 20)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build/plain}" && pwd)
seconds=${2:-20}
anchor_source=${ANCHOR_SOURCE:-$repo/../shared/anchors/present.c}
. "$repo/tools/deps.sh"
ensure_packages xvfb evilwm xfonts-base xdotool x11-utils imagemagick gcc pkg-config libsdl2-dev

for f in "$build/run/game" "$build/run/bix2.pak" "$anchor_source"; do
    [ -f "$f" ] || { echo "missing $f (build the game and game_package targets)" >&2; exit 1; }
done

# The whole measurement runs on a desktop of its own (Xvfb and a window manager).
if [ -z "${MEASURE_PRESENT_DESKTOP:-}" ]; then
    MEASURE_PRESENT_DESKTOP=1 exec "$repo/tests/window/desktop.sh" 1024x768 "$0" "$build" "$seconds"
fi

work=$(mktemp -d)
pids=()
probes_added=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    for probe in "${probes_added[@]}"; do perf probe -q -d "$probe" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 "$anchor_source" -o "$work/present" $(pkg-config --cflags --libs sdl2)

# The 640x480 frame lands in the middle of the 1024x768 desktop.
ox=192 oy=144

le32() {
    local v=$1
    printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $(((v >> 8) & 255)))"
    printf "\\x$(printf %02x $(((v >> 16) & 255)))\\x$(printf %02x $(((v >> 24) & 255)))"
}

# The screen pixel at (x, y) as "r g b".
pixel() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}

# Waits up to 30 seconds for the pixel to come near the colour and keep its value over
# five looks a quarter of a second apart (a fade drops clicks, and its last steps
# already look final).
wait_pixel() {
    local x=$1 y=$2 r=$3 g=$4 b=$5 seen kept="" still=0
    for _ in $(seq 120); do
        read -r -a seen <<<"$(pixel "$x" "$y")"
        if [ "${seen[*]}" = "$kept" ]; then still=$((still + 1)); else still=0 kept="${seen[*]}"; fi
        if [ $((${seen[0]} - r)) -lt 40 ] && [ $((r - ${seen[0]})) -lt 40 ] && [ $((${seen[1]} - g)) -lt 40 ] &&
            [ $((g - ${seen[1]})) -lt 40 ] && [ $((${seen[2]} - b)) -lt 40 ] && [ $((b - ${seen[2]})) -lt 40 ] &&
            [ "$still" -ge 4 ]; then
            return 0
        fi
        sleep 0.25
    done
    echo "pixel $x,$y is ${seen[*]}, not $r $g $b" >&2
    return 1
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hwm() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
# The geometry of the top-level window whose program is named $1.
window_size() { xwininfo -root -tree | awk -v cls="(\"$1\"" 'index($0, cls) {print $(NF - 1); exit}'; }
# Waits up to 30 seconds for that window.
wait_for_window() {
    for _ in $(seq 120); do
        [ -n "$(window_size "$1")" ] && return 0
        sleep 0.25
    done
    echo "no window of $1" >&2
    return 1
}

# Counts SDL_RenderPresent calls, and the game's drawn frames (GRAPH_Update hands each to
# the window), with user-space probes, where perf can place them.
present_event=
drawn_event=
probe_presents() {
    local sdl
    sdl=$(awk '/libSDL2-2.0.so/ {print $6; exit}' "/proc/$1/maps")
    command -v perf >/dev/null && [ -n "$sdl" ] || return 0
    if perf probe -q -x "$sdl" --add SDL_RenderPresent 2>/dev/null; then
        probes_added+=(probe_libSDL2:SDL_RenderPresent)
    fi
    perf probe -l 2>/dev/null | grep -q 'probe_libSDL2:SDL_RenderPresent' && present_event=probe_libSDL2:SDL_RenderPresent
    return 0
}
probe_drawn() {
    command -v perf >/dev/null || return 0
    if perf probe -q -x "$1" --add GRAPH_Update 2>/dev/null; then
        probes_added+=(probe_game:GRAPH_Update)
    fi
    perf probe -l 2>/dev/null | grep -q 'probe_game:GRAPH_Update' && drawn_event=probe_game:GRAPH_Update
    return 0
}

# Measures the process over the interval: "cpu_percent presents_per_second drawn_per_second vmhwm_kB".
measure() {
    local pid=$1 hz before after events=() presents="" drawn=""
    hz=$(getconf CLK_TCK)
    [ -n "$present_event" ] && events+=(-e "$present_event")
    [ -n "$drawn_event" ] && [ "${2:-}" = game ] && events+=(-e "$drawn_event")
    if [ ${#events[@]} -gt 0 ]; then
        perf stat -x, "${events[@]}" -p "$pid" -o "$work/perf.csv" -- sleep "$seconds" 2>/dev/null &
        local perf_pid=$!
    fi
    before=$(ticks "$pid")
    sleep "$seconds"
    after=$(ticks "$pid")
    if [ ${#events[@]} -gt 0 ]; then
        wait "$perf_pid" || true
        presents=$(awk -F, '/SDL_RenderPresent/ {print $1}' "$work/perf.csv")
        drawn=$(awk -F, '/GRAPH_Update/ {print $1}' "$work/perf.csv")
    fi
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v n="${presents:-}" -v d="${drawn:-}" -v m="$(hwm "$pid")" \
        'BEGIN {printf "%.2f %s %s %d\n", 100 * t / hz / s, (n == "" ? "?" : sprintf("%.1f", n / s)),
                (d == "" ? "?" : sprintf("%.1f", d / s)), m}'
}

report() {
    printf "%-26s CPU %6s%% of a core   presents %6s/s   drawn %6s/s   VmHWM %7s kB   window %s\n" \
        "$1" "$2" "$3" "$4" "$5" "$6"
}

# The game: the opening screen, idle in the office, then at the airport.
mkdir "$work/game"
cp "$build/run/game" "$build/run/bix2.pak" "$work/game/"
{ printf 'QV20'; for v in 480 640 32 60 0 0 75 75 100 1 50 0; do le32 "$v"; done; } >"$work/game/bix2.cfg"
(cd "$work/game" && exec ./game >"$work/game.log" 2>&1) &
game=$!
pids+=("$game")
xdotool mousemove $((600 + ox)) $((300 + oy))
wait_pixel $((100 + ox)) $((100 + oy)) 246 177 57 # the title's gold, faded in
probe_presents "$game"
probe_drawn "$work/game/game"
read -r open_cpu open_rate open_drawn open_hwm <<<"$(measure "$game" game)"
report "game, opening screen" "$open_cpu" "$open_rate" "$open_drawn" "$open_hwm" "$(window_size game)"
xdotool mousemove $((300 + ox)) $((200 + oy)) sleep 0.1 click 1
wait_pixel $((85 + ox)) $((160 + oy)) 122 74 38 # the office's closed door
xdotool mousemove $((400 + ox)) $((250 + oy))  # the pointer rests inside the frame, on no object
wait_pixel $((85 + ox)) $((160 + oy)) 122 74 38
read -r game_cpu game_rate game_drawn game_hwm <<<"$(measure "$game" game)"
game_window=$(window_size game)
report "game, idle in the office" "$game_cpu" "$game_rate" "$game_drawn" "$game_hwm" "$game_window"
xdotool mousemove $((50 + ox)) $((434 + oy)) sleep 0.1 click 1 sleep 0.3 mousemove $((80 + ox)) $((130 + oy)) sleep 0.1 click 1
wait_pixel $((85 + ox)) $((100 + oy)) 232 216 144 # the door open
xdotool mousemove $((80 + ox)) $((131 + oy)) sleep 0.1 click 1
wait_pixel $((300 + ox)) $((150 + oy)) 110 160 220 # the airport's sky
xdotool mousemove $((400 + ox)) $((250 + oy))
read -r sfo_cpu sfo_rate sfo_drawn sfo_hwm <<<"$(measure "$game" game)"
report "game, at the airport" "$sfo_cpu" "$sfo_rate" "$sfo_drawn" "$sfo_hwm" "$(window_size game)"
kill "$game"

# The anchor at the display's refresh rate.
rate=${DISPLAY_HZ:-60}
"$work/present" "$rate" 32 >"$work/present.log" 2>&1 &
anchor=$!
pids+=("$anchor")
wait_for_window present
probe_presents "$anchor"
read -r anchor_cpu anchor_rate _ anchor_hwm <<<"$(measure "$anchor" anchor)"
report "anchor at $rate Hz" "$anchor_cpu" "$anchor_rate" "-" "$anchor_hwm" "$(window_size present)"
kill "$anchor"

awk -v g="$game_cpu" -v a="$anchor_cpu" -v gm="$game_hwm" -v am="$anchor_hwm" 'BEGIN {
    printf "CPU ratio, office idle / anchor: %.2f   goal <= 0.40\n", g / a
    printf "VmHWM, game - anchor:            %+.1f MiB   goal <= +16 MiB\n", (gm - am) / 1024
}'
