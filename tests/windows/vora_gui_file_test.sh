#!/usr/bin/env bash
# vora_gui.exe is one small file once stripped (under LIMIT bytes), and carries what the
# window needs, read as Windows reads it (resources_of.exe under Wine): its
# version, a manifest naming its processor and asking for the common controls 6, per-monitor DPI
# awareness and long paths, the icon at 16 to 256 pixels, the previews and
# the glyph as bitmaps and the banner's 40 frames of 60 ms, each also at 2x
# (the 2x previews as JPEG files), and the payload.
#   vora_gui_file_test.sh STRIP VORA_GUI.exe RESOURCES_OF.exe WINE_SH WINE_FOLDER SCRATCH LIMIT
set -euo pipefail
strip=$1 program=$2 resources_of=$3 wine_sh=$4 wine_folder=$5 scratch=$6/vora_gui_file limit=$7
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
status=0
expect() { # WHAT EXPECTED FOUND
    if [ "$2" = "$3" ]; then echo "ok: $1 = $3"; else echo "FAIL: $1: expected '$2', found '$3'"; status=1; fi
}

"$strip" -o "$scratch/vora_gui.exe" "$program"
size=$(stat -c %s "$scratch/vora_gui.exe")
if [ "$size" -lt "$limit" ]; then echo "ok: $size bytes stripped, under $limit"; else
    echo "FAIL: $size bytes stripped, $limit bytes or more"; status=1; fi

bash "$wine_sh" "$wine_folder" "$resources_of" "Z:${scratch//\//\\}\\vora_gui.exe" | tr -d '\r' >"$scratch/resources"
cat "$scratch/resources" | cut -c1-160
line() { grep -m1 "^$1: " "$scratch/resources" | sed "s|^$1: ||" || true; }
expect "product name" vora_gui "$(line 'version ProductName')"
expect "file description (the application's title)" "Vora_gui v2" "$(line 'version FileDescription')"
expect "file name" vora_gui.exe "$(line 'version OriginalFilename')"
expect "file version" 2.0 "$(line 'version FileVersion')"
expect "product version" 2.0 "$(line 'version ProductVersion')"
manifest=$(line manifest)
for wanted in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' '>PerMonitorV2' '<longPathAware[^>]*>true<'; do
    if grep -qE "$wanted" <<<"$manifest"; then echo "ok: the manifest has $wanted"; else
        echo "FAIL: the manifest lacks $wanted"; status=1; fi
done
# The program's own identity names its processor (the common controls' says "*").
pe=$(od -An -tu4 -j60 -N4 "$scratch/vora_gui.exe" | tr -d ' ')
case $(od -An -tx2 -j$((pe + 4)) -N2 "$scratch/vora_gui.exe" | tr -d ' ') in
    8664) processor=amd64 ;;
    014c) processor=x86 ;;
    *) processor="an unknown machine" ;;
esac
expect "the manifest's processor" "processorArchitecture=\"$processor\"" \
    "$(grep -o 'processorArchitecture="[^"]*"' <<<"$manifest" | head -1)"
expect "icon sizes" "16 32 48 256" "$(grep '^icon: ' "$scratch/resources" | sed 's/^icon: //' | sort -n | tr '\n' ' ' | sed 's/ $//')"
for picture in SAMSAT FTE STARSAT DIGICLASS STARNET; do
    found=$(line "bitmap $picture")
    if [[ $found =~ ^200x1(17|19|20)\ 24$ ]]; then echo "ok: preview $picture is $found"; else
        echo "FAIL: preview $picture is '$found', not 200 pixels wide, 117 to 120 high, 24-bit"; status=1; fi
    found=$(line "jpeg ${picture}_2X")
    if [[ $found =~ ^400x2(34|38|40)$ ]]; then echo "ok: preview ${picture}_2X is $found"; else
        echo "FAIL: preview ${picture}_2X is '$found', not a JPEG 400 pixels wide, 234 to 240 high"; status=1; fi
done
expect "glyph" "28x24 32" "$(line 'bitmap FLOPPY')"
expect "glyph at 2x" "56x48 32" "$(line 'bitmap FLOPPY_2X')"
expect "banner" "40 frames, $(printf '60,%.0s' $(seq 39))60 ms, 79x23" "$(line 'animation BANNER')"
expect "banner at 2x" "40 frames, $(printf '60,%.0s' $(seq 39))60 ms, 158x46" "$(line 'animation BANNER_2X')"
expect "payload" 458628 "$(line 'resource EXEFILE/VERSIONHI')"
exit $status
