#!/usr/bin/env bash
# The real vora_gui: --help and --version on the console with no display
# (VERSION, $2, is the project's); then, under an Xvfb of its own, an
# option it does not know refused, and the window's title, its client size
# and place, and that it cannot be resized.
set -euo pipefail
exe=$(realpath "$1")
version=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"

gui_test_begin
work=$scratch
fail=0

# Runs vora_gui with the arguments given and no display: its output in
# $work/out, its errors in $work/err, its exit status in $status.
run_without_display() {
    status=0
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "$@") \
        >"$work/out" 2>"$work/err" || status=$?
}
run_without_display --version
check "--version: status" 0 "$status"
check "--version" "vora_gui $version" "$(cat "$work/out")"
run_without_display --help
check "--help: status" 0 "$status"
check "--help: usage" "Usage: $exe [options] [image]" "$(head -n1 "$work/out")"
for option in -h, --help -v, --version; do
    grep -q -e " $option " "$work/out" || { echo "FAIL: --help does not name $option"; fail=1; }
done
check "--help and --version: nothing on stderr" "" "$(cat "$work/err")"
rm -f "$work/out" "$work/err"

xvfb_start
# Refused with Qt's message, before any window shows (the bound only ends a hang).
status=0
(cd "$work" && exec timeout 120 "$exe" --no-such-option) >"$work/out" 2>&1 || status=$?
check "an unknown option: status" 1 "$status"
check "an unknown option: message" "vora_gui: Unknown option 'no-such-option'." "$(cat "$work/out")"
rm -f "$work/out"

(cd "$work" && exec "$exe") >"$work/log" 2>&1 &
app=$!

caption='Vora_gui v2  By Kemrin7'
id=$(wait_for_window "$caption")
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
