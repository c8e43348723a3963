#!/usr/bin/env bash
# Builds the window alone (vora_gui), with only the window's packages, and
# starts it. It needs a display.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "vora_gui needs a display: set DISPLAY (X11) or WAYLAND_DISPLAY and run again" >&2
    exit 1
fi
bash scripts/build.sh --window
exec build/app/vora_gui
