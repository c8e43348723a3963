#!/usr/bin/env bash
# Starts the real vora_gui under an Xvfb of its own and checks the window's
# title, its client size and place, and that it cannot be resized.
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"

gui_test_begin
work=$scratch

xvfb_start
(cd "$work" && exec "$exe") >"$work/log" 2>&1 &
app=$!

caption='Vora_gui v2  By Kemrin7'
id=$(wait_for_window "$caption")
fail=0
info=$(xwininfo -id "$id")
check "client width" 452 "$(awk '/^ *Width:/ {print $2}' <<<"$info")"
check "client height" 218 "$(awk '/^ *Height:/ {print $2}' <<<"$info")"
check "left" 268 "$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")"
check "top" 282 "$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")"
check "title" "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" "$(xprop -id "$id" _NET_WM_NAME)"
hints=$(xprop -id "$id" WM_NORMAL_HINTS)
check "minimum size" "452 by 218" "$(sed -n 's/.*program specified minimum size: //p' <<<"$hints")"
check "maximum size" "452 by 218" "$(sed -n 's/.*program specified maximum size: //p' <<<"$hints")"
if [ -n "${VORA_SCREENSHOT:-}" ]; then
    sleep 0.5
    import -window "$id" "$VORA_SCREENSHOT"
fi
kill -0 "$app" || { echo "FAIL: vora_gui exited"; cat "$work/log"; fail=1; }
exit $fail
