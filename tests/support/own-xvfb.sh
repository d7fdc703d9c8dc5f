#!/usr/bin/env bash
# own-xvfb.sh SCREEN COMMAND...: runs COMMAND on a virtual X server of its own, e.g.
# SCREEN "1280x1024x24". The server chooses a free display number itself and says which
# (-displayfd), so tests started at the same time never race for one. It never resets
# (-noreset): a server resets whenever its last client leaves, and a program that
# connects in that moment (a message box a game opens as soon as it starts, just after
# a test's xwininfo has looked and gone) is refused or cut off.
set -uo pipefail
screen=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/server.log" &
server=$!
# The number arrives once the server accepts connections; end of file means it failed.
display=
read -r -t 120 display <"$dir/display"
if [ -z "$display" ]; then
    echo "own-xvfb: the X server did not start" >&2
    cat "$dir/server.log" >&2
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
