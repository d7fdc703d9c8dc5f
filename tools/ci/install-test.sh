#!/usr/bin/env bash
# The game as players get it: installed into a prefix, into a DESTDIR, moved, and as a
# Debian package installed with apt. Each install is started from the menu's `bix2`
# in an unrelated folder with a fresh HOME under a private X server: setup opens once,
# Alt+A saves the defaults, the game shows its opening screen, Escape ends it, and no
# file of ours lands outside the per-user folders.
#   tools/ci/install-test.sh BUILD_DIR   (a configured and built tree)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/bix2-install.XXXXXX)
pids=()
apt_installed=0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ "$apt_installed" -eq 0 ] || "${sudo[@]}" apt-get purge -y -qq bix2 >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "install-test: $*" >&2
    for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done >&2
    exit 1
}

# Runs the command every 0.2 s until it succeeds, for at most `seconds`.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 5))
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.2
    done
}

# A private X server on a display it picks itself, so parallel runs never collide.
start_x() {
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}

window_shown() { xdotool search --name "$1" >/dev/null 2>&1; }

# Prints the id of a visible window matching the search that exists and is still there a
# moment later: a window a search lists may already be gone when it is asked about.
found_window() {
    local id
    for id in $(xdotool search --onlyvisible "$@" 2>/dev/null); do
        xdotool getwindowname "$id" >/dev/null 2>&1 || continue
        sleep 0.1
        xdotool getwindowname "$id" >/dev/null 2>&1 && { echo "$id"; return 0; }
    done
    return 1
}

# Alt+A in the setup dialog, until its settings file is written: the keys may reach a
# dialog that is not yet ready for them.
save_in_setup() {
    [ -f "$1" ] && return 0
    local dialog
    dialog=$(found_window --name "Bix Dunhollow 2 Setup") || return 1
    xdotool windowfocus --sync "$dialog" key alt+a 2>/dev/null
    wait_for 5 test -f "$1"
}

# The title's gold at (100, 100) of the opening screen.
opening_shown() {
    import -window root "$work/screen.png" 2>/dev/null || return 1
    local rgb
    rgb=$(convert "$work/screen.png" -format '%[fx:int(255*p{100,100}.r)] %[fx:int(255*p{100,100}.g)] %[fx:int(255*p{100,100}.b)]' info:)
    read -r r g b <<<"$rgb"
    [ $((r > 206 && g > 137 && g < 217 && b < 97)) -eq 1 ]
}

# The 52 bytes setup saves untouched: 640x480x16, the first listed mode.
defaults_file() {
    printf 'QV20'
    for v in 480 640 16 0 0 0 75 75 100 1 50 0; do
        printf '%b' "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $((v >> 8 & 255)))\\x00\\x00"
    done
}
defaults_file >"$work/defaults.cfg"

# Everything under the folders, as relative paths: files the programs must not write.
snapshot() { (cd "$1" && find . -mindepth 1 | sort); }

# Starts the launcher in an empty folder with the given HOME and no XDG variables.
# With setup=yes the dialog must open and Alt+A saves; with setup=no it must not open.
play() {
    local launcher=$1 home=$2 setup=$3 label=$4
    local cwd="$work/cwd-$label"
    mkdir -p "$cwd" "$home"
    (cd "$cwd" && exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" "$launcher") >"$work/$label.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    if [ "$setup" = yes ]; then
        wait_for 30 window_shown "Bix Dunhollow 2 Setup" || fail "$label: setup did not open"
        # With no window manager nothing gives the dialog the focus that Qt waits for.
        local tries=0
        until save_in_setup "$home/.config/bix2/bix2.cfg"; do
            tries=$((tries + 1))
            [ "$tries" -lt 12 ] || fail "$label: Alt+A saved no settings"
            sleep 0.2
        done
    fi
    wait_for 30 opening_shown || fail "$label: the opening screen did not appear"
    cp "$work/screen.png" "$work/opening-$label.png"
    if [ "$setup" = no ] && window_shown "Bix Dunhollow 2 Setup"; then fail "$label: setup opened again"; fi
    local game=""
    wait_for 30 eval 'game=$(found_window --class bix2-game)' || fail "$label: no game window"
    # Escape again while the game runs on: the first key may come before it listens.
    for _ in 1 2 3 4 5 6; do
        xdotool mousemove 320 240 windowfocus --sync "$game" key Escape 2>/dev/null || true
        wait_for 10 eval '! kill -0 "$pid" 2>/dev/null' && break
    done
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 1 ] || fail "$label: the game ended with $status, not 1"
    cmp "$home/.config/bix2/bix2.cfg" "$work/defaults.cfg" || fail "$label: bix2.cfg is not the 52 default bytes"
    [ -z "$(snapshot "$cwd")" ] || fail "$label: files written to the current folder: $(snapshot "$cwd")"
    # Only the two folders of ours; caches that libraries keep for themselves do not count.
    local stray
    # (the sound library keeps its session cookie in .config/pulse).
    stray=$(snapshot "$home" | grep -v -E '^\./(\.config|\.local|\.local/share|\.cache)$' |
        grep -v -E '^\./(\.config/bix2|\.local/share/bix2|\.cache|\.config/pulse)(/|$)' || true)
    [ -z "$stray" ] || fail "$label: files written outside the two folders: $stray"
    echo "install-test: $label: setup=$setup, opening screen, Escape: ok"
}

check_tree() {
    local root=$1
    desktop-file-validate "$root"/share/applications/*.desktop || fail "desktop entries do not validate"
    appstreamcli validate --no-net "$root"/share/metainfo/*.metainfo.xml >/dev/null ||
        fail "metainfo does not validate"
    for size in 16 32 48 64 128 256; do
        [ "$(identify -format '%wx%h' "$root/share/icons/hicolor/${size}x${size}/apps/bix2.png")" = "${size}x${size}" ] ||
            fail "no ${size}x${size} icon"
    done
    for page in man6/bix2.6 man6/bix2-setup.6 man1/pak.1; do
        [ -s "$root/share/man/$page.gz" ] || fail "no manual page $page"
    done
}

start_x

# 1. A temporary prefix.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
check_tree "$work/prefix"
before=$(snapshot "$work/prefix")
play "$work/prefix/games/bix2" "$work/home-prefix" yes prefix
play "$work/prefix/games/bix2" "$work/home-prefix" no prefix-again
[ "$(snapshot "$work/prefix")" = "$before" ] || fail "the programs wrote into their install tree"

# 2. The tree moved after installing still finds its package.
mv "$work/prefix" "$work/moved"
play "$work/moved/games/bix2" "$work/home-prefix" no moved

# 3. A DESTDIR staging of the /usr layout, as the Debian package has it.
DESTDIR="$work/dest" cmake --install "$build" --prefix /usr >"$work/install.log"
# The manifest names the staged files; the package holds them without the staging folder.
sed "s|^$work/dest||" "$build/install_manifest.txt" | sort >"$work/manifest"
check_tree "$work/dest/usr"
play "$work/dest/usr/games/bix2" "$work/home-destdir" yes destdir

# 4. The Debian package: lintian, its files against the manifest, then apt.
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || fail "cpack failed"
deb=$(ls "$build"/bix2_*.deb)
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -E '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; fi
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/deb-files"
diff -u "$work/manifest" "$work/deb-files" || fail "the package's files differ from the install manifest"
# Speech is loaded when asked for, never linked: the package only recommends its server.
dpkg-deb -f "$deb" Recommends | grep -qw speech-dispatcher || fail "the package does not recommend speech-dispatcher"
if dpkg-deb -f "$deb" Depends | grep -q libspeechd; then fail "the package depends on libspeechd"; fi

apt_install() {
    local install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb")
    # A machine without package lists fetches them once, as a player's apt would have.
    if ! "${sudo[@]}" "${install[@]}" >"$work/apt.log" 2>&1; then
        "${sudo[@]}" apt-get update -qq >>"$work/apt.log" 2>&1
        "${sudo[@]}" "${install[@]}" >>"$work/apt.log" 2>&1 || fail "apt-get install of the package failed"
    fi
    apt_installed=1
}
apt_install
play /usr/games/bix2 "$work/home-apt" yes apt
"${sudo[@]}" apt-get remove -y -qq -o DPkg::Lock::Timeout=600 bix2 >"$work/apt.log" 2>&1 || fail "apt-get remove failed"
[ ! -e /usr/games/bix2 ] || fail "the launcher is still installed after removing the package"
cmp "$work/home-apt/.config/bix2/bix2.cfg" "$work/defaults.cfg" || fail "removing the package touched bix2.cfg"
apt_install
play /usr/games/bix2 "$work/home-apt" no apt-again
echo "install-test: all passed"
