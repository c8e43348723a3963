#!/usr/bin/env bash
# Makes the Wine prefix in which the Win32 window's tests run, once:
#   window_prefix.sh WINE_SH FOLDER
# On top of what cmake/wine.sh makes: Wine's own fonts (Debian's fonts-wine:
# Tahoma and Marlett, which Wine finds only in the prefix, and the "MS Sans
# Serif" of Windows), Comic Neue (found by Wine among the system's fonts,
# Debian's fonts-comic-neue) standing in for "Comic Sans MS", Wine's Tahoma
# drawing the Arabic letters that Comic Neue and MS Sans Serif lack (as
# Windows falls back on a face that has them), text smoothed in grey as
# Windows draws it by default, and
# windows left unmanaged, so that no window manager is needed, the active
# window has the keyboard and a closed window goes at once.
set -euo pipefail
wine_sh=$1 folder=$2
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
[ -f "$folder/window-settings-ready-2" ] && exit 0
exec 8>"$folder/window-settings.lock"
flock 8
[ -f "$folder/window-settings-ready-2" ] && exit 0

settings=$folder/window-settings.reg
cat >"$settings" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000001

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"Comic Sans MS"="Comic Neue"
REG
# The first program run makes the prefix.
bash "$wine_sh" "$folder" regedit /S "Z:${settings//\//\\}"
for face in "Comic Neue Bold" "MS Sans Serif"; do
    bash "$wine_sh" "$folder" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d 'tahoma.ttf,Tahoma' /f >/dev/null
done
bash "$wine_sh" "$folder" --stop
rm -f "$settings"
fonts=$folder/prefix/drive_c/windows/Fonts
for font in /usr/share/wine/fonts/*; do
    [ -f "$font" ] || { echo "missing Wine's fonts (Debian package fonts-wine)" >&2; exit 1; }
    cp "$font" "$fonts/"
done
touch "$folder/window-settings-ready-2"
