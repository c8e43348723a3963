#!/usr/bin/env bash
# Redraws everything in resources/pictures/: the window's brand previews,
# banner.gif and floppy.png, each also at 2x (NAME@2x, in window/), and the
# application icon (PNGs and vora_gui.ico).
# Builds draw_pictures in a temporary folder; only resources/pictures/ is written.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/resources/pictures"

# The packages it needs, only those that are missing (as root).
bash "$root/scripts/install-packages.sh" window pictures

work="$(mktemp -d "${TMPDIR:-/tmp}/draw_pictures.XXXXXX")"
trap 'rm -rf "$work"' EXIT

cmake -S "$here" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" -j "$(nproc)" >/dev/null

mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$work/build/draw_pictures" "$out" "$work/frames"

# 40 full frames, 60 ms each (6 centiseconds), one shared palette, loop forever
# (-loop 0 writes the NETSCAPE2.0 block; without it QMovie plays only once).
for banner in banner banner@2x; do
    convert -delay 6 -loop 0 -dispose none "$work/frames/${banner}"_*.png \
        +dither +remap +repage "$out/window/$banner.gif"
done

# Windows icon; leave out the date chunks so the file is the same every time.
convert "$out/vora_gui-16.png" "$out/vora_gui-32.png" "$out/vora_gui-48.png" "$out/vora_gui-256.png" \
    -define png:exclude-chunks=date,time +set date:create +set date:modify "$out/vora_gui.ico"

"$work/build/draw_pictures" --check-gif "$out/window/banner.gif"
"$work/build/draw_pictures" --check-gif@2x "$out/window/banner@2x.gif"
identify "$out"/window/*.jpg "$out"/window/*.png "$out"/*.png "$out/vora_gui.ico"
for banner in banner banner@2x; do
    identify -format '%f: %n frames, screen %Wx%H, delay %T cs\n' "$out/window/$banner.gif" | head -n 1
done
