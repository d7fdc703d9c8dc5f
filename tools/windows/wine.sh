# The Wine prefix of a Windows build, inside the build tree, with a persistent server.
# Usage: . tools/windows/wine.sh; wine_start BUILD_DIR ... wine_stop
wine_start() {
    export WINEPREFIX="$1/wine"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv="
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
    wineserver -p 2>/dev/null || true  # already running: reused
    # Wine's own services start with the first program and keep its output open:
    # start them here, detached, so that no caller waits for them to close it.
    wineboot </dev/null >/dev/null 2>&1 || true
}

wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
}
