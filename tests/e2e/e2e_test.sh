#!/usr/bin/env bash
# The real vora_gui in a real window, driven as a person would: pointer
# clicks at the controls' places and keys typed into the real dialogs, all
# through the X server (XTEST), under an Xvfb of the test's own.
#
#   e2e_test.sh VORA_GUI IMAGE_TOOL [LOCALES LOCALE CATALOGUE SCREENSHOTS]
#
# The road: a missing path typed into the file dialog (the error box, and the
# window still works), the image opened ("Information"), a brand picked, the
# floppy-disk button answered with No, then Esc (the image unchanged), then
# Yes ("Success!!", the brand's block in the image), and once more with
# another brand, and once more after another program has put a file that is
# no image at the image's path (the error box, that file untouched). Then
# the tool started anew with a file named, as "Open with" starts it: an
# image (recognized, converted, and the next Open starting with its name),
# a missing path (the error box), a file that is no image and two names
# (nothing). Every wait is bounded; on exit only the processes this test
# started are stopped.
#
# With LOCALE (made in the folder LOCALES), the window runs in that
# language, whose texts are in CATALOGUE: the boxes are found by their
# captions there, and for a language written right to left every click is
# at the mirrored place. The road is then the file dialog closed, the
# missing path, the image, a declined change and a conversion, with
# screenshots kept in SCREENSHOTS; the boxes and the file dialog are
# answered by clicks at their buttons' places as the language lays them
# out (in Arabic from the right), so that a box or a file dialog laid out
# the other way fails the test.
set -euo pipefail
exe=$(realpath "$1")
image_tool=$(realpath "$2")
locales=${3:-} locale=${4:-} catalogue=${5:-} screenshots=${6:-}
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/xvfb.sh"
. "$here/catalogue_words.sh"

gui_test_begin
root=$scratch
work=$root/work       # the tool's working directory: stays empty
staging=$root/tmp     # its TMPDIR: empty whenever no command runs
files=$root/files     # the user's files
mkdir -p "$work" "$staging" "$files" "$root/home" "$root/runtime"
chmod 700 "$root/runtime"
image=$files/firmware.bin
length=2097152
seed=5

trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*"
    echo "visible windows: $(visible_titles | tr '\n' '|')"
    echo "vora_gui's output:"
    cat "$root/log" 2>/dev/null || true
    exit 1
}
step() { echo "-- $*"; }

caption='Vora_gui v2  By Kemrin7'
# The boxes' captions and the file dialog's title, in the window's language
# (the file dialog's is Qt's own: the one other window that comes up).
information=Information confirm=Confirm open_title=Open code=
if [ -n "$locale" ]; then
    code=$(sed -n 's/^"Language: \(.*\)\\n"$/\1/p' "$catalogue")
    information=$(catalogue_words "$catalogue" InformationCaption)
    confirm=$(catalogue_words "$catalogue" ConfirmCaption)
    open_title=
fi
# A language written right to left mirrors the window.
mirrored=0
[ "$code" != ar ] || mirrored=1
# Where the controls are on the screen: the window's client area starts at
# 268,282 (no window manager, so no frame); the brand panel at 8,40 in it.
client_x=268
client_y=282
open_button=("$((client_x + 360 + 41))" "$((client_y + 8 + 12))")
change_button=("$((client_x + 8 + 376 + 16))" "$((client_y + 40 + 5 + 14))")
declare -A selector_left=([Samsat]=8 [FTE]=80 [Starsat]=136 [DigiClass]=216 [Starnet]=296)

# The ids of the visible windows whose names match $1. xdotool asks the
# X server about each window in turn; a window destroyed meanwhile (a closed
# dialog's last ones) is an X error, on which Xlib ends xdotool with no
# answer at all. The question is then asked again (the window is gone by
# then), so that such a moment reads neither as "no window" nor as "gone".
visible_windows() {
    local ids i
    for i in $(seq 1 100); do
        if ids=$(xdotool search --onlyvisible --name "$1" 2>"$root/xdotool-errors"); then
            printf '%s\n' "$ids"
            return 0
        fi
        grep -q 'X Error' "$root/xdotool-errors" || return 0 # no window matches
    done
    echo "xdotool failed 100 times: $(cat "$root/xdotool-errors")" >&2
    return 1
}

# Each window's name asked on its own, for the same reason.
visible_titles() {
    local id ids
    ids=$(visible_windows '.') || return 1
    for id in $ids; do
        xdotool getwindowname "$id" 2>/dev/null || true
    done
}

# Clicks at a point of the layout, mirrored in a mirrored window.
click() {
    local x=$1
    [ "$mirrored" = 0 ] || x=$((client_x + 452 - (x - client_x)))
    xdotool mousemove "$x" "$2" click 1
}

pick_brand() {
    click "$((client_x + 8 + ${selector_left[$1]} + 8))" "$((client_y + 40 + 11 + 8))"
}

# Waits for the dialog titled $1 and gives it the keyboard.
dialog() {
    local id
    id=$(wait_for_window "$1") || fail "no dialog titled '$1'"
    xdotool windowfocus --sync "$id"
}

# Waits (at most 60 s) until no window titled $1 is visible; else fails,
# saying $2 if given.
wait_gone() {
    local i ids
    for i in $(seq 1 600); do
        ids=$(visible_windows "^$1\$") || fail "could not list the windows while waiting for '$1' to close"
        [ -z "$ids" ] && return 0
        sleep 0.1
    done
    fail "the dialog titled '$1' did not close${2:+: $2}"
}

# The way the boxes and the file dialog are laid out in the window's language.
direction() { [ "$mirrored" = 1 ] && echo "right to left" || echo "left to right"; }

# Clicks the button at the $2 end ("first" or "last") of the bottom row of
# buttons of the dialog titled $1, at its place in the window's language: a
# dialog laid out right to left has its first button at its right end. The
# box's buttons (Yes, No, Cancel; OK alone at the last end) and the file
# dialog's Cancel are 80 pixels wide, 24 pixels above its bottom edge.
click_button() {
    local id geometry x y width height from_left
    id=$(wait_for_window "$1") || fail "no dialog titled '$1'"
    geometry=$(xdotool getwindowgeometry --shell "$id") || fail "could not read where the dialog titled '$1' is"
    x=$(sed -n 's/^X=//p' <<<"$geometry") y=$(sed -n 's/^Y=//p' <<<"$geometry")
    width=$(sed -n 's/^WIDTH=//p' <<<"$geometry") height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    from_left=50
    { [ "$2" = last ] && [ "$mirrored" = 0 ]; } || { [ "$2" = first ] && [ "$mirrored" = 1 ]; } &&
        from_left=$((width - 50))
    xdotool mousemove "$((x + from_left))" "$((y + height - 24))" click 1
}

# Answers the dialog titled $1 with the key $2.
answer() {
    dialog "$1"
    xdotool key "$2"
    wait_gone "$1"
}

# An empty answer is looked at again (for at most 5 s): the main window is
# up, so that was a look that failed, unless vora_gui ended, which stays
# empty. Any other window fails at once: a box never goes by itself.
only_the_window() {
    local titles i
    for i in $(seq 1 50); do
        titles=$(visible_titles) || fail "could not list the windows"
        [ -z "$titles" ] || break
        sleep 0.1
    done
    [ "$titles" = "$caption" ] || fail "expected only the main window, found: $(tr '\n' '|' <<<"$titles")"
}

# The file dialog, once it is up, has the keyboard; in another language its
# title is learnt from the first one.
file_dialog() {
    local i titles
    if [ -z "$open_title" ]; then
        for i in $(seq 1 600); do
            titles=$(visible_titles | grep -vxF "$caption" || true)
            [ -n "$titles" ] && break
            sleep 0.1
        done
        [ -n "$titles" ] || fail "no file dialog"
        open_title=$(awk 'NR == 1' <<<"$titles")
    fi
    dialog "$open_title"
}

# After a declined change nothing else may show: the Open button's dialog
# comes up, which it can only once every earlier event has been handled, and
# it is then the only other window.
nothing_follows() {
    click "${open_button[@]}"
    file_dialog
    local titles
    titles=$(visible_titles | sort | tr '\n' '|')
    [ "$titles" = "$(printf '%s\n' "$caption" "$open_title" | sort | tr '\n' '|')" ] || fail "another window showed: $titles"
    xdotool key Escape
    wait_gone "$open_title"
    only_the_window
}

nothing_left_behind() {
    [ -z "$(ls -A "$staging")" ] || fail "left in the temporary location: $(ls -A "$staging")"
    [ -z "$(ls -A "$work")" ] || fail "left in the working directory: $(ls -A "$work")"
}

image_is() { # "unchanged" or a brand
    if [ "$1" = unchanged ]; then
        "$image_tool" expect "$image" "$length" "$seed" || fail "the image changed"
    else
        "$image_tool" expect "$image" "$length" "$seed" "$1" || fail "the image does not carry $1's block"
    fi
}

# Clicks Open, types $1 into the file dialog's name box and presses Enter.
open_path() {
    click "${open_button[@]}"
    file_dialog
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
    wait_gone "$open_title"
}

# A screenshot of the screen, kept as SCREENSHOTS/qt-CODE-$1.png.
keep_screenshot() {
    mkdir -p "$screenshots"
    import -window root "$screenshots/qt-$code-$1.png"
}

# Starts vora_gui with the arguments given, once the one started before has
# ended, and waits for its window.
start_window() {
    stop_process "$app"
    (cd "$work" && if [ -n "$locale" ]; then export LOCPATH=$locales LC_ALL=$locale LANG=$locale; unset LANGUAGE; fi &&
        exec env TMPDIR="$staging" HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" "$exe" "$@") >"$root/log" 2>&1 &
    app=$!
    local id
    id=$(wait_for_window "$caption") || fail "the window did not open"
    xdotool windowfocus --sync "$id"
}

"$image_tool" make "$image" "$length" "$seed"
xvfb_start

step "the window opens"
start_window
only_the_window

if [ -n "$locale" ]; then
    keep_screenshot window
    step "in $code: the file dialog, its Cancel clicked where $(direction) puts it"
    click "${open_button[@]}"
    file_dialog
    click_button "$open_title" last
    wait_gone "$open_title" "the file dialog is not laid out $(direction): its Cancel is elsewhere"
    only_the_window
    step "in $code: a missing path: the error box, its OK clicked where $(direction) puts it"
    open_path "$files/missing.bin"
    dialog 'Vora_gui v2'
    keep_screenshot error
    click_button 'Vora_gui v2' last
    wait_gone 'Vora_gui v2' "the error box is not laid out $(direction): its OK is elsewhere"
    only_the_window
    step "in $code: the image: recognized, OK"
    open_path "$image"
    answer "$information" Return
    only_the_window
    image_is unchanged
    step "in $code: DigiClass, the floppy-disk button, Cancel clicked where $(direction) puts it: nothing written"
    pick_brand DigiClass
    click "${change_button[@]}"
    click_button "$confirm" last
    wait_gone "$confirm"
    # Had the click met Yes, the success box would come before the file dialog.
    click "${open_button[@]}"
    for i in $(seq 1 600); do
        titles=$(visible_titles) || fail "could not list the windows"
        ! grep -qxF -- "$information" <<<"$titles" ||
            fail "the Confirm box is not laid out $(direction): a click at its Cancel's place converted the image"
        grep -qxF -- "$open_title" <<<"$titles" && break
        sleep 0.1
    done
    grep -qxF -- "$open_title" <<<"$titles" || fail "no file dialog after the Confirm box's Cancel"
    xdotool key Escape
    wait_gone "$open_title"
    only_the_window
    image_is unchanged
    step "in $code: the floppy-disk button, Yes clicked where $(direction) puts it: the success box, OK"
    click "${change_button[@]}"
    dialog "$confirm"
    keep_screenshot confirm
    click_button "$confirm" first
    wait_gone "$confirm"
    wait_for_window "$information" >/dev/null ||
        fail "no success box: the Confirm box is not laid out $(direction), or the click at its Yes's place missed"
    answer "$information" Return
    only_the_window
    image_is DigiClass
    nothing_left_behind
    kill -0 "$app" 2>/dev/null || fail "vora_gui is no longer running"
    echo "ok: end to end in $code"
    exit 0
fi

step "a missing path: the error box, OK"
open_path "$files/missing.bin"
answer 'Vora_gui v2' Return
only_the_window
[ ! -e "$files/missing.bin" ] || fail "the missing file was created"

step "the image: recognized, OK"
open_path "$image"
answer "$information" Return
only_the_window
image_is unchanged

step "DigiClass, the floppy-disk button, No"
pick_brand DigiClass
click "${change_button[@]}"
answer "$confirm" n
nothing_follows
image_is unchanged
nothing_left_behind

step "the floppy-disk button, Esc"
click "${change_button[@]}"
answer "$confirm" Escape
nothing_follows
image_is unchanged
nothing_left_behind

step "the floppy-disk button, Yes: Success!!, OK"
click "${change_button[@]}"
answer "$confirm" Return
dialog "$information"
image_is DigiClass # already in the file while "Success!!" is up
xdotool key Return
wait_gone "$information"
only_the_window
image_is DigiClass
nothing_left_behind

step "Starnet, the floppy-disk button, Yes: Success!!, OK"
pick_brand Starnet
click "${change_button[@]}"
answer "$confirm" Return
answer "$information" Return
only_the_window
image_is Starnet
nothing_left_behind

step "another program puts a file that is no image at the path; the floppy-disk button, Yes: the error box, OK"
head -c "$length" /dev/zero >"$root/other.bin"
cp "$root/other.bin" "$files/other.new"
mv "$files/other.new" "$image" # as an editor saving over the image would
click "${change_button[@]}"
answer "$confirm" Return
answer 'Vora_gui v2' Return
only_the_window
cmp -s "$image" "$root/other.bin" || fail "the file put at the image's path was written"
nothing_left_behind

kill -0 "$app" 2>/dev/null || fail "vora_gui is no longer running"

# Started with a file named, as a file manager's "Open with" starts it.
image="$files/named image é.bin"
"$image_tool" make "$image" "$length" "$seed"

step "started with an image's path: recognized, OK; FTE, the floppy-disk button, Yes: Success!!, OK"
start_window "$image"
answer Information Return
only_the_window
image_is unchanged
pick_brand FTE
click "${change_button[@]}"
answer Confirm Return
answer Information Return
only_the_window
image_is FTE
nothing_left_behind

step "Open starts with that name: Enter opens it again, recognized, OK"
click "${open_button[@]}"
dialog Open
xdotool key Return
wait_gone Open
answer Information Return
only_the_window

step "started with a missing path: the error box, OK"
start_window "$files/missing.bin"
answer 'Vora_gui v2' Return
only_the_window
[ ! -e "$files/missing.bin" ] || fail "the missing file was created"

step "started with a file that is no image: nothing shows"
start_window "$root/other.bin"
nothing_follows

step "started with two names: nothing shows"
start_window "$image" "$image"
nothing_follows
image_is FTE
nothing_left_behind

kill -0 "$app" 2>/dev/null || fail "vora_gui is no longer running"
echo "ok: end to end"
