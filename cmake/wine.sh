#!/usr/bin/env bash
# Runs a Windows program under Wine in a private Wine prefix:
#   cmake/wine.sh FOLDER [--temp-via WITH_TEMP.exe] PROGRAM.exe [ARGUMENT...]
#   cmake/wine.sh FOLDER --stop     waits for the prefix's wineserver to end
#   cmake/wine.sh FOLDER --kill     ends the programs of the prefix (a test's own, after a failure)
# The prefix is made in FOLDER on first use (under a lock, as tests run in
# parallel), with no display, no menu entries and no Mono or Gecko. Wine's
# HOME, XDG folders and TMPDIR (where its server keeps its socket) are in
# FOLDER too, so nothing outside it is touched.
#
# VORA_WINE_ARCH says which Windows the prefix is: win64 (the default,
# wine64) or win32 (a 32-bit Windows, Debian's wine32), for the 32-bit build,
# whose runner in its build folder (wine.sh) sets it. A prefix made as the
# other one is refused: remove FOLDER to make it anew.
#
# With VORA_WINE_DISPLAY set, the programs get that X display (a test's own
# Xvfb); a prefix is meant for one display at a time.
#
# Wine gives programs the TMP and TEMP of the prefix's registry, never the
# caller's. With --temp-via, a TMPDIR set by the caller reaches the program
# as TMP and TEMP through WITH_TEMP.exe (tests/windows/with_temp.cpp).
set -euo pipefail
folder=$1
shift
mkdir -p "$folder/home" "$folder/tmp"
folder=$(cd "$folder" && pwd)

arch=${VORA_WINE_ARCH:-win64}
case $arch in
    win64)
        wine=$(command -v wine64 || true)
        [ -n "$wine" ] || wine=/usr/lib/wine/wine64
        [ -x "$wine" ] || { echo "wine64 is not installed (Debian package wine64)" >&2; exit 1; }
        ;;
    win32)
        wine=/usr/lib/wine/wine
        [ -x "$wine" ] || { echo "32-bit Wine is not installed (Debian package wine32:i386)" >&2; exit 1; }
        ;;
    *) echo "VORA_WINE_ARCH is win64 or win32, not '$arch'" >&2; exit 2 ;;
esac
export WINEARCH=$arch
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

program_tmp=${TMPDIR:-}
# The window tests give their own X display; every other program runs with none.
program_display=${VORA_WINE_DISPLAY:-}
export WINEPREFIX=$folder/prefix
export WINEDEBUG=-all
# VORA_WINE_DLL_OVERRIDES: more, for a test that takes a system DLL away.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml=${VORA_WINE_DLL_OVERRIDES:+;$VORA_WINE_DLL_OVERRIDES}"
export HOME=$folder/home XDG_CONFIG_HOME=$folder/home/.config XDG_DATA_HOME=$folder/home/.local/share \
    XDG_CACHE_HOME=$folder/home/.cache TMPDIR=$folder/tmp
unset DISPLAY WAYLAND_DISPLAY
[ -z "$program_display" ] || export DISPLAY=$program_display

if [ "${1:-}" = --stop ]; then
    [ -d "$WINEPREFIX" ] && "$wineserver" -w
    exit 0
fi
if [ "${1:-}" = --kill ]; then
    [ -d "$WINEPREFIX" ] && "$wineserver" -k
    exit 0
fi

# prefix-ready holds the prefix's architecture (empty: win64, as made before
# there was a choice).
made_as() { local made; made=$(cat "$folder/prefix-ready"); echo "${made:-win64}"; }
if [ -f "$folder/prefix-ready" ] && [ "$(made_as)" != "$arch" ]; then
    echo "the Wine prefix in $folder is $(made_as), not $arch: remove $folder to make it anew" >&2
    exit 1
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
        echo "$arch" >"$folder/prefix-ready"
    fi
    exec 9>&-
fi

if [ "${1:-}" = --temp-via ]; then
    helper=$2
    shift 2
    if [ -n "$program_tmp" ]; then
        # The host's / is drive Z: in the prefix.
        case $program_tmp in /*) ;; *) program_tmp=$PWD/$program_tmp ;; esac
        export VORA_TEMP="Z:${program_tmp//\//\\}"
        exec "$wine" "$helper" "$@"
    fi
fi
exec "$wine" "$@"
