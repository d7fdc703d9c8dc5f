#!/bin/sh
# Runs a command on a virtual X display of its own, with a small window manager, so that
# full screen can be left and taken again. The server picks a free display itself, so
# several of these can run side by side.
#   desktop.sh WIDTHxHEIGHT COMMAND...
set -u
size=$1
shift
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number" 2>/dev/null &
server=$!
for _ in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.1
done
if [ ! -s "$number" ]; then
    echo "desktop.sh: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    rm -f "$number"
    exit 1
fi
DISPLAY=":$(head -n1 "$number")"
export DISPLAY
rm -f "$number"
# evilwm draws its frames' text with a core font ("fixed", from xfonts-base).
evilwm -fn fixed >/dev/null 2>&1 &
manager=$!
sleep 0.5
if ! kill -0 "$manager" 2>/dev/null; then
    echo "desktop.sh: the window manager did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
"$@"
status=$?
kill "$manager" "$server" 2>/dev/null
wait "$manager" "$server" 2>/dev/null
exit $status
