#!/usr/bin/env bash
# Redraws everything in resources/pictures/: brand previews, banner.gif,
# floppy.png and the application icon (PNGs and vora_gui.ico).
# Builds draw_pictures in a temporary folder; only resources/pictures/ is written.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/resources/pictures"

# Install the tools we need, only those that are missing.
missing=()
for pkg in qt6-base-dev cmake make g++ imagemagick fonts-dejavu-core; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
        missing+=("$pkg")
    fi
done
if ((${#missing[@]})); then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${missing[*]}; install them or run this as root" >&2
        exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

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
convert -delay 6 -loop 0 -dispose none "$work"/frames/banner_*.png \
    +dither +remap +repage "$out/banner.gif"

# Windows icon; leave out the date chunks so the file is the same every time.
convert "$out/vora_gui-16.png" "$out/vora_gui-32.png" "$out/vora_gui-48.png" "$out/vora_gui-256.png" \
    -define png:exclude-chunks=date,time +set date:create +set date:modify "$out/vora_gui.ico"

"$work/build/draw_pictures" --check-gif "$out/banner.gif"
identify "$out"/*.jpg "$out"/*.png "$out/vora_gui.ico"
identify -format '%f: %n frames, screen %Wx%H, delay %T cs\n' "$out/banner.gif" | head -n 1
