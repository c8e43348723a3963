#!/usr/bin/env bash
# Runs a Windows program under wine64 in a private Wine prefix:
#   cmake/wine.sh FOLDER PROGRAM.exe [ARGUMENT...]
#   cmake/wine.sh FOLDER --stop     waits for the prefix's wineserver to end
# The prefix is made on first use (under a lock, as tests run in parallel)
# with no display, no menu entries and no Mono or Gecko, and Wine's HOME and
# XDG folders point into FOLDER too, so nothing outside it is touched.
set -euo pipefail
folder=$1
shift
mkdir -p "$folder/home"
folder=$(cd "$folder" && pwd)

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || { echo "wine64 is not installed (Debian package wine64)" >&2; exit 1; }

export WINEPREFIX=$folder/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree=;mshtml='
export HOME=$folder/home XDG_CONFIG_HOME=$folder/home/.config XDG_DATA_HOME=$folder/home/.local/share \
    XDG_CACHE_HOME=$folder/home/.cache
unset DISPLAY WAYLAND_DISPLAY

if [ "${1:-}" = --stop ]; then
    [ -d "$WINEPREFIX" ] && "$wineserver" -w
    exit 0
fi

if [ ! -f "$folder/prefix-ready" ]; then
    exec 9>"$folder/prefix.lock"
    flock 9
    if [ ! -f "$folder/prefix-ready" ]; then
        rm -rf "$WINEPREFIX"
        "$wine" wineboot --init >"$folder/wineboot.log" 2>&1 || {
            cat "$folder/wineboot.log" >&2
            exit 1
        }
        "$wineserver" -w
        touch "$folder/prefix-ready"
    fi
    exec 9>&-
fi
exec "$wine" "$@"
