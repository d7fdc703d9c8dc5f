#!/usr/bin/env bash
# What the game costs idling in the office against what presenting alone costs: the
# game and the anchor program (../shared/anchors/present.c, presenting at the rate the
# game presents) run one after the other on one virtual desktop of 1024x768 with a window
# manager, which makes both full screen as a desktop does, in the 640x480x32 mode. For
# each: CPU time (utime + stime from /proc/PID/stat) over the same interval, presents a
# second (when perf can count them) and the peak resident set (VmHWM); then the ratios
# against the goals (CPU at most 1.2x the anchor's, resident set at most the anchor's
# + 16 MiB). A measurement, not a test.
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
probe_added=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "$probe_added" ] && perf probe -q -d "$probe_added" 2>/dev/null || true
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

# Counts SDL_RenderPresent calls with a user-space probe, where perf can place one.
present_event=
probe_presents() {
    local sdl
    sdl=$(awk '/libSDL2-2.0.so/ {print $6; exit}' "/proc/$1/maps")
    command -v perf >/dev/null && [ -n "$sdl" ] || return 0
    if perf probe -q -x "$sdl" --add SDL_RenderPresent 2>/dev/null; then
        probe_added=probe_libSDL2:SDL_RenderPresent
    fi
    perf probe -l 2>/dev/null | grep -q 'probe_libSDL2:SDL_RenderPresent' && present_event=probe_libSDL2:SDL_RenderPresent
    return 0
}

# Measures the process over the interval: "cpu_percent presents_per_second vmhwm_kB".
measure() {
    local pid=$1 hz before after count=""
    hz=$(getconf CLK_TCK)
    if [ -n "$present_event" ]; then
        perf stat -x, -e "$present_event" -p "$pid" -o "$work/perf.csv" -- sleep "$seconds" 2>/dev/null &
        local perf_pid=$!
    fi
    before=$(ticks "$pid")
    sleep "$seconds"
    after=$(ticks "$pid")
    if [ -n "$present_event" ]; then
        wait "$perf_pid" || true
        count=$(awk -F, '/SDL_RenderPresent/ {print $1}' "$work/perf.csv")
    fi
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v n="${count:-}" -v m="$(hwm "$pid")" \
        'BEGIN {printf "%.2f %s %d\n", 100 * t / hz / s, (n == "" ? "?" : sprintf("%.1f", n / s)), m}'
}

report() { printf "%-34s CPU %6s%% of a core   presents %6s/s   VmHWM %7s kB   window %s\n" "$1" $2 $3 $4 "$5"; }

# The game, idling in the office.
mkdir "$work/game"
cp "$build/run/game" "$build/run/bix2.pak" "$work/game/"
{ printf 'QV20'; for v in 480 640 32 60 0 0 75 75 100 1 50 0; do le32 "$v"; done; } >"$work/game/bix2.cfg"
(cd "$work/game" && exec ./game >"$work/game.log" 2>&1) &
game=$!
pids+=("$game")
wait_pixel $((100 + ox)) $((100 + oy)) 246 177 57 # the title's gold, faded in
xdotool mousemove $((300 + ox)) $((200 + oy)) sleep 0.1 click 1
wait_pixel $((85 + ox)) $((160 + oy)) 122 74 38 # the office's closed door
xdotool mousemove 1000 700                      # the pointer rests outside the frame
sleep 2
probe_presents "$game"
read -r game_cpu game_rate game_hwm <<<"$(measure "$game")"
game_window=$(window_size game)
report "game, idle in the office" "$game_cpu" "$game_rate" "$game_hwm" "$game_window"
kill "$game"

# The anchor at the game's rate.
rate=60
[ "$game_rate" != "?" ] && rate=$(awk -v r="$game_rate" 'BEGIN {printf "%d", r + 0.5}')
"$work/present" "$rate" 32 >"$work/present.log" 2>&1 &
anchor=$!
pids+=("$anchor")
sleep 3
probe_presents "$anchor"
read -r anchor_cpu anchor_rate anchor_hwm <<<"$(measure "$anchor")"
report "anchor at $rate Hz" "$anchor_cpu" "$anchor_rate" "$anchor_hwm" "$(window_size present)"
kill "$anchor"

awk -v g="$game_cpu" -v a="$anchor_cpu" -v gm="$game_hwm" -v am="$anchor_hwm" -v gr="$game_rate" -v ar="$anchor_rate" 'BEGIN {
    printf "CPU ratio, game / anchor:        %.2f   goal <= 1.20\n", g / a
    # A busy machine can keep either program below the rate asked for.
    if (gr ~ /^[0-9.]+$/ && ar ~ /^[0-9.]+$/ && gr * ar > 0)
        printf "CPU per present, game / anchor:  %.2f\n", (g / gr) / (a / ar)
    printf "VmHWM, game - anchor:            %+.1f MiB   goal <= +16 MiB\n", (gm - am) / 1024
}'
