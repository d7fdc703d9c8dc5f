#!/bin/sh
# Runs a Windows program under Wine in a prefix of the build's own, quietly, with
# nothing downloaded or asked and no sound driver.
# Usage: wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
export WINEPREFIX="$1/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv="
shift
exec wine "$@"
