#!/usr/bin/env bash
# vora_gui.exe in a real window under Wine, on an Xvfb of the test's own,
# driven as a person would: pointer clicks at the controls' places and keys,
# through the X server (XTEST). What the window and its boxes show is read
# by window_probe.exe in the same Wine prefix; the image's bytes by the
# Linux build's image_tool.
#
#   win32_window_test.sh CASE VORA_GUI.exe WINDOW_PROBE.exe WITH_TEMP.exe SYSTEM_REASONS.exe
#                        WINE_SH WINE_FOLDER LINUX_BUILD SCRATCH
#
# CASE is one of the functions case_* below. Every wait is bounded (a poll
# with a generous limit, which only ends a hang); nothing is timed. The
# case's files, the program's working folder and its temporary folder are
# in SCRATCH/CASE, removed at the end with the Xvfb, and Wine's server is
# waited for, so nothing is left running.
set -Eeuo pipefail
# A command that fails, and so ends the case, says which (functions too).
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" ended with status $?"' ERR
# Wine's own dialogs and buttons speak the user's language, and the cases
# find them by their English names ("Open"): the window runs in English, but
# in the cases of other languages, which set their own.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LANGUAGE
case_name=$1 exe=$2 probe_exe=$3 with_temp=$4 system_reasons=$5 wine_sh=$6 wine_folder=$7 linux_build=$8
scratch=$9/$case_name
# Kept for a person to look at: the windows in other languages.
screenshots=$9/../screenshots
here=$(cd "$(dirname "$0")" && pwd)
image_tool=$linux_build/tests/e2e/image_tool
xdnd_drop=$linux_build/tests/win32_window/xdnd_drop
. "$here/../xvfb.sh"
. "$here/../catalogue_words.sh"

rm -rf "$scratch"
mkdir -p "$scratch/work" "$scratch/tmp" "$scratch/files"
work=$scratch/work     # the program's working folder: stays empty
staging=$scratch/tmp   # its TMP and TEMP: empty whenever no command runs
files=$scratch/files   # the user's files
image=$files/firmware.bin
length=2097152
seed=7
app=
# There while a case has the prefix at another resolution than 96 dots per
# inch (see set_dpi): a case ended before it set 96 again has the next one do it.
dpi_mark=$wine_folder/dpi-not-96

wine() { VORA_WINE_DISPLAY=${DISPLAY:-} bash "$wine_sh" "$wine_folder" "$@"; }
cleanup() {
    if [ -n "$app" ]; then
        # Still running after a failure: the programs of this private prefix
        # are all this test's, and its server ends them.
        bash "$wine_sh" "$wine_folder" --kill || true
        stop_process "$app"
    fi
    # Only once nothing runs: setting it waits for Wine's server to end.
    [ ! -f "$dpi_mark" ] || set_dpi 96 || true
    bash "$wine_sh" "$wine_folder" --stop || true
    xvfb_stop
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

caption='Vora_gui v2  By Kemrin7'
fail() {
    echo "FAIL: $*"
    echo "what the windows show:"
    cat "$scratch/dump" 2>/dev/null || true
    exit 1
}
ok() { echo "ok: $*"; }
step() { echo "-- $*"; }

# A host path as the Windows programs name it: drive Z:, backslashes.
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

# ---- Reading the windows.

# What the windows show now, in $scratch/dump, replaced whole; fails when
# the probe does.
look() { wine "$probe_exe" | tr -d '\r' >"$scratch/dump.new" && mv "$scratch/dump.new" "$scratch/dump"; }

# The lines of the window titled $1 (its own line first), from the last look.
section() {
    awk -v title="window \"$1\" " 'index($0, title) == 1 {on = 1; print; next} /^window / {on = 0} on' "$scratch/dump"
}
# The value of KEY ($3) of control $2 in the window titled $1, from the last
# look; "<no control $2>" when there is none. (Every reader in these
# pipelines reads to the end: none leaves its writer without a reader.)
field() {
    local line
    line=$(section "$1" | awk -v start="control $2 " '!found && index($0, start) == 1 {print; found = 1}')
    [ -n "$line" ] || { echo "<no control $2>"; return; }
    if [ "$3" = text ]; then
        sed 's/.* text="\(.*\)"$/\1/' <<<"$line"
    else
        sed -n "s/.* $3=\([^ ]*\).*/\1/p" <<<"$line"
    fi
}
# The value of KEY ($2) of the window titled $1 itself.
window_field() { section "$1" | sed -n "1s/.* $2=\([^ ]*\).*/\1/p"; }
has_window() { [ -n "$(section "$1")" ]; }
titles() { sed -n 's/^window "\(.*\)" class=.*/\1/p' "$scratch/dump" | grep -v '^Default IME$' || true; }

# Polls (at most 60 s) until the shell condition "$@" holds after a look.
wait_until() {
    local what=$1 i
    shift
    for i in $(seq 1 240); do
        # A look that failed shows nothing to judge by: look again.
        if look && "$@"; then return 0; fi
        sleep 0.25
    done
    fail "waited in vain for: $what"
}
no_window() { ! has_window "$1"; }
selected() { [ "$(field "$caption" "$1" checked)" = 1 ]; }
only_form() { [ "$(titles)" = "$caption" ]; }

check() { # WHAT EXPECTED FOUND
    [ "$2" = "$3" ] || fail "$1: expected '$2', found '$3'"
    ok "$1 = $3"
}

# ---- Acting as a person.

# Where the form's client area is on the screen (read once it is up), and
# whether it is mirrored (a language written right to left): then a point of
# the layout is as far from the right edge as it is from the left one there.
client_x=0 client_y=0 mirrored=0
click_at() {
    local x=$1
    [ "$mirrored" = 0 ] || x=$((452 - x))
    xdotool mousemove "$((client_x + x))" "$((client_y + $2))" click 1
}
click_open() { click_at $((360 + 41)) $((8 + 12)); }
click_change() { click_at $((8 + 376 + 16)) $((40 + 5 + 14)); }
declare -A selector_left=([Samsat]=8 [FTE]=80 [Starsat]=136 [DigiClass]=216 [Starnet]=296)
declare -A selector_name=([Samsat]=RadioButton1 [FTE]=RadioButton2 [Starsat]=RadioButton3 [DigiClass]=RadioButton4
    [Starnet]=RadioButton5)
declare -A preview_name=([Samsat]=Image3 [FTE]=Image2 [Starsat]=Image4 [DigiClass]=Image1 [Starnet]=Image6)
pick_brand() { click_at $((8 + ${selector_left[$1]} + 8)) $((40 + 11 + 8)); }

# Starts vora_gui.exe with the arguments given and waits for its window.
start() {
    (cd "$work" && TMPDIR=$staging exec env VORA_WINE_DISPLAY="$DISPLAY" bash "$wine_sh" "$wine_folder" \
        --temp-via "$with_temp" "$exe" "$@") >"$scratch/log" 2>&1 &
    app=$!
    wait_until "the window" has_window "$caption"
    read -r client_x client_y _ < <(window_field "$caption" client | tr ',' ' ')
    [[ $client_x =~ ^[0-9]+$ && $client_y =~ ^[0-9]+$ ]] || fail "the window's client area: '$client_x,$client_y'"
    mirrored=$(window_field "$caption" mirrored)
}

# Answers the box titled $1 with key $2; waits until it is gone.
answer() {
    wait_until "a box titled '$1'" has_window "$1"
    xdotool key "$2"
    wait_until "the box titled '$1' to close" no_window "$1"
}

# The box titled $1 is up and says $2 (its message, read off its text control).
box_says() {
    wait_until "a box titled '$1'" has_window "$1"
    check "the message of '$1'" "$2" "$(field "$1" text text)"
}

# The file dialog's title: the system's, in its language ("Open" in English;
# in another language, the title of the one window that comes up).
open_title=Open
another_window() { [ -n "$(titles | grep -vxF "$caption" || true)" ]; }
wait_for_file_dialog() {
    if [ "$open_title" = '' ]; then
        wait_until "the file dialog" another_window
        open_title=$(titles | grep -vxF "$caption" | awk 'NR == 1')
    fi
    wait_until "the file dialog" has_window "$open_title"
}

# Clicks Open, types $1 into the file dialog's name box, presses Enter.
open_path() {
    click_open
    wait_for_file_dialog
    xdotool key Home shift+End
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_until "the file dialog to close" no_window "$open_title"
}

# Nothing was shown after the last action: the Open button's dialog comes
# up, which it can only once every earlier event has been handled, and it
# is then the only other window.
nothing_followed() {
    click_open
    wait_for_file_dialog
    [ "$(titles | sort | tr '\n' '|')" = "$(printf '%s\n' "$caption" "$open_title" | sort | tr '\n' '|')" ] ||
        fail "another window showed: $(titles | tr '\n' '|')"
    xdotool key Escape
    wait_until "the file dialog to close" no_window "$open_title"
    ok "nothing else showed"
}

image_is() { # "unchanged" or a brand
    if [ "$1" = unchanged ]; then
        "$image_tool" expect "$image" "$length" "$seed" || fail "the image changed"
    else
        "$image_tool" expect "$image" "$length" "$seed" "$1" || fail "the image does not carry $1's block"
    fi
    ok "the image is $1"
}

nothing_left_behind() {
    [ -z "$(ls -A "$staging")" ] || fail "left in the temporary folder: $(ls -A "$staging")"
    [ -z "$(ls -A "$work")" ] || fail "left in the working folder: $(ls -A "$work")"
    ok "nothing left behind"
}

# Clicks Open and takes the name the file dialog starts with (Enter): it
# must be a recognized image's. Answers the recognition box.
open_the_name_open_starts_with() {
    click_open
    wait_until "the file dialog" has_window Open
    xdotool key Return
    wait_until "the file dialog to close" no_window Open
    box_says Information 'Firmware vora (ali_3329E)'
    answer Information Return
}

# Opens the image through the dialog and answers the recognition box.
open_image() {
    open_path "$(windows_path "$1")"
    box_says "$(words InformationCaption)" "$(words RecognizedMessage)"
    answer "$(words InformationCaption)" Return
    check "the path box" "$(windows_path "$1")" "$(field "$caption" Edit1 text)"
    check "the panel enabled" 1 "$(field "$caption" Panel1 enabled)"
}

# Ends the program the way given ($1: alt+F4 or the close box) and checks it is gone.
close_with() {
    if [ "$1" = alt+F4 ]; then
        xdotool key alt+F4
    else
        # The close box: at the right end of the caption bar, above the client area.
        xdotool mousemove "$((client_x + 452 - 10))" "$((client_y - 10))" click 1
    fi
    local i
    for i in $(seq 1 240); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.25
    done
    kill -0 "$app" 2>/dev/null && fail "the program still runs after $1"
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" = 0 ] || fail "the program ended with status $status after $1"
    ok "$1 ended the program"
}

# How many of the five previews are visible, from the last look, in
# $previews_visible; a preview missing or neither visible nor hidden fails.
count_visible_previews() {
    local brand value
    previews_visible=0
    for brand in Samsat FTE Starsat DigiClass Starnet; do
        value=$(field "$caption" "${preview_name[$brand]}" visible)
        case $value in
        0) ;;
        1) previews_visible=$((previews_visible + 1)) ;;
        *) fail "the $brand preview's visibility: '$value'" ;;
        esac
    done
}

# The place and size of the client area and every control, from the last
# look, at $1 dots per inch: each length of the 96 dots-per-inch layout
# scaled by $1/96 and rounded (a control in the panel: the panel's place and
# its own in the panel, each scaled).
check_places() {
    local dpi=$1 brand
    scale() { echo $((($1 * dpi + 48) / 96)); }
    check "client area" "268,282,$(scale 452),$(scale 218)" "$(window_field "$caption" client)"
    check "path box place" "$(scale 8),$(scale 8),$(scale 345),$(scale 21)" "$(field "$caption" Edit1 at)"
    check "Open button place" "$(scale 360),$(scale 8),$(scale 83),$(scale 25)" "$(field "$caption" BitBtn5 at)"
    check "panel place" "$(scale 8),$(scale 40),$(scale 441),$(scale 41)" "$(field "$caption" Panel1 at)"
    check "change button place" "$(($(scale 8) + $(scale 376))),$(($(scale 40) + $(scale 5))),$(scale 33),$(scale 28)" \
        "$(field "$caption" SpeedButton1 at)"
    check "Starnet selector place" "$(($(scale 8) + $(scale 296))),$(($(scale 40) + $(scale 11))),$(scale 73),$(scale 17)" \
        "$(field "$caption" RadioButton5 at)"
    for brand in Samsat FTE Starsat DigiClass Starnet; do
        check "$brand preview place" "$(scale 112),$(scale 88),$(scale 201),$(scale 121)" \
            "$(field "$caption" "${preview_name[$brand]}" at)"
    done
    check "banner place" "$(scale 352),$(scale 176),$(scale 81),$(scale 25)" "$(field "$caption" Image5 at)"
}

# ---- The window's words.

# The words of the window's text named $1 (WindowTexts.h) in the case's
# language: its catalogue's (window/translations/), else the English ones.
catalogue=
words() {
    if [ -z "$catalogue" ]; then
        sed -n "s/^    X($1, \"\(.*\)\").*/\1/p" "$here/../../window/WindowTexts.h"
        return
    fi
    catalogue_words "$catalogue" "$1"
}

# ---- The cases.

case_start() {
    start
    step "the window: its place, size and start state"
    check_places 96
    check "path box text" "" "$(field "$caption" Edit1 text)"
    check "path box enabled" 0 "$(field "$caption" Edit1 enabled)"
    check "Open button" "Open" "$(field "$caption" BitBtn5 text)"
    check "panel enabled" 0 "$(field "$caption" Panel1 enabled)"
    local brand
    for brand in Samsat FTE Starsat DigiClass Starnet; do
        check "$brand selected" "$([ $brand = Starsat ] && echo 1 || echo 0)" \
            "$(field "$caption" "${selector_name[$brand]}" checked)"
        check "$brand selector drawn as usual (not disabled itself)" 1 "$(field "$caption" "${selector_name[$brand]}" enabled)"
    done
    count_visible_previews
    check "previews visible" 1 "$previews_visible"
    check "the visible preview" 1 "$(field "$caption" Image4 visible)"
    for name in BitBtn1 BitBtn2 BitBtn3 BitBtn4 BitBtn6; do
        check "$name visible" 0 "$(field "$caption" $name visible)"
    done
    step "names a screen reader reads"
    check "panel" Brand "$(field "$caption" Panel1 text)"
    check "change button" "Change the brand" "$(field "$caption" SpeedButton1 text)"
    check "Starsat preview" "Starsat main menu" "$(field "$caption" Image4 text)"
    check "banner" Banner "$(field "$caption" Image5 text)"

    step "the keyboard: only the Open button takes it"
    check "focus" BitBtn5 "$(window_field "$caption" focus)"
    xdotool key Tab
    look
    check "focus after Tab" BitBtn5 "$(window_field "$caption" focus)"

    step "the panel takes no clicks: FTE and the change button"
    pick_brand FTE
    click_change
    nothing_followed
    check "Starsat still selected" 1 "$(field "$caption" RadioButton3 checked)"
    check "FTE not selected" 0 "$(field "$caption" RadioButton2 checked)"
    check "Starsat preview still shown" 1 "$(field "$caption" Image4 visible)"
    close_with alt+F4
}

case_open() {
    "$image_tool" make "$image" "$length" "$seed"
    start
    step "Open, a typed path, the recognition box"
    open_image "$image"
    image_is unchanged
    step "the keyboard: Tab to the checked selector, an arrow to the next brand, Tab to the Open button"
    check "focus" BitBtn5 "$(window_field "$caption" focus)"
    xdotool key Tab
    look
    check "focus after Tab" RadioButton3 "$(window_field "$caption" focus)"
    xdotool key Right
    wait_until "DigiClass selected" selected RadioButton4
    check "focus after Right" RadioButton4 "$(window_field "$caption" focus)"
    check "DigiClass preview visible" 1 "$(field "$caption" Image1 visible)"
    xdotool key Tab
    look
    check "focus after Tab" BitBtn5 "$(window_field "$caption" focus)"
    step "the panel now takes clicks: FTE shows its preview alone"
    pick_brand FTE
    wait_until "FTE selected" selected RadioButton2
    count_visible_previews
    check "previews visible" 1 "$previews_visible"
    check "FTE preview visible" 1 "$(field "$caption" Image2 visible)"
    check "DigiClass not selected" 0 "$(field "$caption" RadioButton4 checked)"
    step "the same image again: the box again, nothing else changes"
    open_image "$image"
    check "FTE still selected" 1 "$(field "$caption" RadioButton2 checked)"
    nothing_left_behind
    close_with "the close box"
}

case_brands() {
    "$image_tool" make "$image" "$length" "$seed"
    start
    open_image "$image"
    local brand
    for brand in Samsat FTE Starsat DigiClass Starnet; do
        step "$brand: the change button, Yes, Success!!"
        pick_brand $brand
        wait_until "$brand selected" selected "${selector_name[$brand]}"
        click_change
        box_says Confirm 'Do You Want To Change?'
        answer Confirm Return
        box_says Information 'Success!!'
        image_is $brand # already in the file while "Success!!" is up
        answer Information Return
        nothing_left_behind
    done
    close_with alt+F4
}

case_declined() {
    "$image_tool" make "$image" "$length" "$seed"
    start
    open_image "$image"
    pick_brand Starnet
    local key
    for key in n Escape alt+F4; do
        step "the change button, answered with $key: nothing written"
        click_change
        answer Confirm $key
        nothing_followed
        image_is unchanged
        nothing_left_behind
    done
    close_with alt+F4
}

case_errors() {
    local reasons big=$files/big.bin folder=$files/folder
    reasons=$(wine "$system_reasons" | tr -d '\r')
    head -c $((length + 1)) /dev/zero >"$big"
    mkdir "$folder"
    start
    step "a missing file"
    open_path "$(windows_path "$files/missing.bin")"
    box_says 'Vora_gui v2' "Cannot open file \"$(windows_path "$files/missing.bin")\". $(reason_of 'no such file')"
    answer 'Vora_gui v2' Return
    [ ! -e "$files/missing.bin" ] || fail "the missing file was created"
    step "a file over 2 MiB"
    open_path "$(windows_path "$big")"
    box_says 'Vora_gui v2' "Cannot open file \"$(windows_path "$big")\". It is $((length + 1)) bytes long, more than the 2 MiB (2097152 bytes) of a firmware image."
    answer 'Vora_gui v2' Return
    step "a folder, dropped: refused by the drop rule, no box"
    "$xdnd_drop" "$((client_x + 200))" "$((client_y + 150))" "$folder"
    nothing_followed
    check "path box" "" "$(field "$caption" Edit1 text)"
    check "panel enabled" 0 "$(field "$caption" Panel1 enabled)"
    nothing_left_behind
    close_with alt+F4
}

case_unrecognized_after() {
    local other=$files/other.bin
    "$image_tool" make "$image" "$length" "$seed"
    head -c "$length" /dev/zero >"$other"
    start
    open_image "$image"
    step "an unrecognized file after the image: no box, the image stays the target"
    open_path "$(windows_path "$other")"
    nothing_followed
    check "path box" "$(windows_path "$image")" "$(field "$caption" Edit1 text)"
    pick_brand FTE
    click_change
    answer Confirm Return
    answer Information Return
    image_is FTE
    cmp -s "$other" <(head -c "$length" /dev/zero) || fail "the unrecognized file was written"
    ok "the unrecognized file is untouched"
    close_with alt+F4
}

case_replaced() {
    "$image_tool" make "$image" "$length" "$seed"
    start
    open_image "$image"
    step "another file put at the image's path: refused, left as it is"
    head -c "$length" /dev/zero >"$scratch/other.bin"
    cp "$scratch/other.bin" "$files/other.new"
    mv "$files/other.new" "$image" # as an editor saving over the image would
    click_change
    answer Confirm Return
    box_says 'Vora_gui v2' "Cannot write to \"$(windows_path "$image")\". It is no longer the firmware image that was opened: it was changed or replaced since. Nothing was written; open the image again."
    answer 'Vora_gui v2' Return
    cmp -s "$image" "$scratch/other.bin" || fail "the file put at the image's path was written"
    ok "the file put there is untouched"
    nothing_left_behind
    close_with alt+F4
}

case_unicode_name() {
    local folder="$files/Prüfung und Übung"
    mkdir "$folder"
    image="$folder/Émetteur ça.bin"
    "$image_tool" make "$image" "$length" "$seed"
    # The letters on keys of their own before Wine reads the keyboard, as on
    # a keyboard that has them: xdotool would otherwise put each on a spare
    # key just before pressing it, and Wine may press it before it has seen
    # the new key.
    local letters
    for letters in "udiaeresis Udiaeresis" "eacute Eacute" "ccedilla Ccedilla"; do
        xmodmap -e "keycode any = $letters"
    done
    start
    step "a name with letters beyond ASCII and spaces, typed"
    open_image "$image"
    pick_brand Samsat
    click_change
    answer Confirm Return
    answer Information Return
    image_is Samsat
    nothing_left_behind
    close_with alt+F4
}

case_drop() {
    "$image_tool" make "$image" "$length" "$seed"
    cp "$image" "$files/second.bin"
    start
    step "two files dropped: refused, nothing opens"
    "$xdnd_drop" "$((client_x + 200))" "$((client_y + 150))" "$image" "$files/second.bin"
    nothing_followed
    check "panel enabled" 0 "$(field "$caption" Panel1 enabled)"
    step "one file dropped: opened"
    "$xdnd_drop" "$((client_x + 200))" "$((client_y + 150))" "$image"
    box_says Information 'Firmware vora (ali_3329E)'
    answer Information Return
    check "the path box" "$(windows_path "$image")" "$(field "$caption" Edit1 text)"
    check "the panel enabled" 1 "$(field "$caption" Panel1 enabled)"
    step "the next Open starts with the dropped name"
    open_the_name_open_starts_with
    close_with alt+F4
}

case_named_file() {
    local folder="$files/Prüfung und Übung" other=$files/other.bin no_such_file
    mkdir "$folder"
    image="$folder/Émetteur ça.bin"
    "$image_tool" make "$image" "$length" "$seed"
    head -c "$length" /dev/zero >"$other"
    # Asked of the system before the window runs.
    no_such_file=$(wine "$system_reasons" | tr -d '\r' | sed -n 's/^no such file=//p')
    step "started with a path with letters beyond ASCII and spaces: the recognition box, then a conversion"
    start "$(windows_path "$image")"
    box_says Information 'Firmware vora (ali_3329E)'
    answer Information Return
    check "the path box" "$(windows_path "$image")" "$(field "$caption" Edit1 text)"
    check "the panel enabled" 1 "$(field "$caption" Panel1 enabled)"
    pick_brand DigiClass
    wait_until "DigiClass selected" selected RadioButton4
    click_change
    answer Confirm Return
    box_says Information 'Success!!'
    image_is DigiClass
    answer Information Return
    nothing_left_behind
    step "the next Open starts with that name"
    open_the_name_open_starts_with
    close_with alt+F4

    step "started with a missing path: the error box"
    start "$(windows_path "$files/missing.bin")"
    box_says 'Vora_gui v2' "Cannot open file \"$(windows_path "$files/missing.bin")\". $no_such_file"
    answer 'Vora_gui v2' Return
    check "the panel enabled" 0 "$(field "$caption" Panel1 enabled)"
    [ ! -e "$files/missing.bin" ] || fail "the missing file was created"
    close_with alt+F4

    # Started with the arguments given: nothing shows, nothing is opened.
    opens_nothing() {
        start "$@"
        nothing_followed
        check "the path box" "" "$(field "$caption" Edit1 text)"
        check "the panel enabled" 0 "$(field "$caption" Panel1 enabled)"
        close_with alt+F4
    }
    step "started with a file that is no image: nothing shows"
    opens_nothing "$(windows_path "$other")"
    step "started with two names: nothing shows"
    opens_nothing "$(windows_path "$image")" "$(windows_path "$other")"
    image_is DigiClass
    cmp -s "$other" <(head -c "$length" /dev/zero) || fail "the file that is no image was written"
    nothing_left_behind
}

# The screen's resolution, as the system's setting (96 unless a case sets
# it); set while no program of the prefix runs, as it waits for Wine's server
# to end.
set_dpi() {
    [ "$1" = 96 ] || touch "$dpi_mark"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    bash "$wine_sh" "$wine_folder" --stop
    [ "$1" != 96 ] || rm -f "$dpi_mark"
}

case_dpi() {
    local dpi
    for dpi in 144 192; do
        step "at $dpi dots per inch: places and sizes scaled by $dpi/96"
        set_dpi $dpi
        start
        check_places $dpi
        if [ $dpi = 192 ]; then
            step "at 192 dots per inch: the pictures drawn at 2x, pixel for pixel"
            mkdir -p "$screenshots"
            import -window root "$screenshots/win32-192dpi-window.png"
            drawn_at_2x "the Starsat preview" Image4 starsat jpg 0 0
            # The glyph, centred in the change button.
            drawn_at_2x "the change button's glyph" SpeedButton1 floppy png $(((66 - 56) / 2)) $(((56 - 48) / 2))
            drawn_at_2x "the banner" Image5 banner gif 0 0
            close_with alt+F4
            step "at 192 dots per inch without Windows' imaging component: the 1x preview drawn larger, not an empty box"
            VORA_WINE_DLL_OVERRIDES=windowscodecs=d start
            import -window root "$screenshots/win32-192dpi-window.png"
            drawn_at_2x "the Starsat preview" Image4 starsat jpg 0 0 scaled
        fi
        close_with alt+F4
    done
    set_dpi 96
}

# Whether the picture that control $2 shows at 192 dots per inch, $5,$6
# into it, is the picture drawn at 2x (resources/pictures/window/$3@2x.$4,
# on the control's background; of an animation, the frame nearest to it) as
# its decoder gives it, not the 1x scaled up: within 3 % of it (Windows'
# JPEG decoder rounds some pixels otherwise than the build's), and three
# times nearer to it than to the 1x scaled.
# With $7 "scaled", whether it is the 1x scaled up instead, as the window
# draws it where the 2x cannot be decoded: within 6 % of ImageMagick's
# enlargement (the system stretches it otherwise) and twice nearer to it
# than to the 2x.
drawn_at_2x() {
    local what=$1 control=$2 folder=$here/../../resources/pictures/window name=$3 extension=$4 dx=$5 dy=$6
    local shot=$screenshots/win32-192dpi-window.png x y size background dense scaled
    IFS=, read -r x y _ <<<"$(field "$caption" "$control" shown)"
    x=$((client_x + x)) y=$((client_y + y))
    size=$(identify -format '%wx%h' "$folder/$name@2x.$extension[0]")
    background=$(convert "$shot" -format '%[pixel:p{'"$x,$y"'}]' info:)
    convert "$shot" -crop "$size+$((x + dx))+$((y + dy))" +repage "$scratch/drawn.png"
    rm -f "$scratch"/dense-*.png "$scratch"/scaled-*.png
    convert "$folder/$name@2x.$extension" -coalesce -background "$background" -alpha remove +adjoin "$scratch/dense-%02d.png"
    convert "$folder/$name.$extension" -coalesce -background "$background" -alpha remove -resize "$size!" +adjoin \
        "$scratch/scaled-%02d.png"
    # The root mean square error (its share of the whole range) to the nearest of files $1...
    nearest() {
        local file
        for file in "$@"; do
            { compare -metric RMSE "$scratch/drawn.png" "$file" null: 2>&1 || true; } | sed -n 's/.*(\(.*\))/\1/p'
            echo
        done | sort -g | sed -n '/./{p;q}'
    }
    dense=$(nearest "$scratch"/dense-*.png)
    scaled=$(nearest "$scratch"/scaled-*.png)
    if [ "${7:-}" = scaled ]; then
        awk -v dense="$dense" -v scaled="$scaled" 'BEGIN { exit !(dense != "" && scaled != "" && scaled < 0.06 && 2 * scaled < dense) }' ||
            fail "$what is not the 1x scaled up: it differs from $name.$extension scaled up by $scaled, from $name@2x.$extension by $dense"
        ok "$what drawn as the 1x scaled up (off by $scaled; by $dense from the 2x)"
        return
    fi
    awk -v dense="$dense" -v scaled="$scaled" 'BEGIN { exit !(dense != "" && scaled != "" && dense < 0.03 && 3 * dense < scaled) }' ||
        fail "$what is not drawn at 2x: it differs from $name@2x.$extension by $dense, from $name.$extension scaled up by $scaled"
    ok "$what drawn at 2x (off by $dense; by $scaled from the 1x scaled up)"
}

# The window in another language, as the user's interface language sets it
# ($1: its code, $2: the locale, made by the Linux build): every text and
# name from its catalogue; for a language written right to left, the window
# mirrored (the Open button left of the path box, Samsat at the right end);
# an error with its path and the system's reason, a recognition and a
# conversion. Screenshots are kept for a person to look at.
language_case() {
    local code=$1 reasons place
    export LOCPATH=$linux_build/tests/locale LC_ALL=$2 LANG=$2
    catalogue=$here/../../window/translations/$code.po
    open_title=
    "$image_tool" make "$image" "$length" "$seed"
    reasons=$(wine "$system_reasons" | tr -d '\r')
    start
    step "the window in $code: texts and names from its catalogue"
    check "mirrored" "$([ "$code" = ar ] && echo 1 || echo 0)" "$mirrored"
    check "Open button" "$(words OpenCaption)" "$(field "$caption" BitBtn5 text)"
    check "panel" "$(words BrandPanelName)" "$(field "$caption" Panel1 text)"
    check "change button" "$(words ChangeButtonName)" "$(field "$caption" SpeedButton1 text)"
    check "Starsat preview" "$(words StarsatPreviewName)" "$(field "$caption" Image4 text)"
    check "banner" "$(words BannerName)" "$(field "$caption" Image5 text)"
    check "Samsat selector" Samsat "$(field "$caption" RadioButton1 text)"
    step "where the controls are seen"
    # A place of the layout (LEFT TOP WIDTH HEIGHT in the form, the panel's
    # own at 8,40 and 441 wide), where a mirrored window shows it.
    place() {
        local left=$1 top=$2 width=$3 height=$4 parent_left=${5:-0} parent_top=${6:-0} parent_width=${7:-452}
        [ "$mirrored" = 0 ] || left=$((parent_width - left - width))
        echo "$((parent_left + left)),$((parent_top + top)),$width,$height"
    }
    local panel_left
    panel_left=$(place 8 40 441 41 | cut -d, -f1)
    check "path box" "$(place 8 8 345 21)" "$(field "$caption" Edit1 shown)"
    check "Open button" "$(place 360 8 83 25)" "$(field "$caption" BitBtn5 shown)"
    check "panel" "$(place 8 40 441 41)" "$(field "$caption" Panel1 shown)"
    check "Samsat selector" "$(place 8 11 65 17 "$panel_left" 40 441)" "$(field "$caption" RadioButton1 shown)"
    check "Starnet selector" "$(place 296 11 73 17 "$panel_left" 40 441)" "$(field "$caption" RadioButton5 shown)"
    check "change button" "$(place 376 5 33 28 "$panel_left" 40 441)" "$(field "$caption" SpeedButton1 shown)"
    check "Starsat preview" "$(place 112 88 201 121)" "$(field "$caption" Image4 shown)"
    check "banner" "$(place 352 176 81 25)" "$(field "$caption" Image5 shown)"
    if [ "$code" = ar ]; then
        [ "$(field "$caption" BitBtn5 shown | cut -d, -f1)" -lt "$(field "$caption" Edit1 shown | cut -d, -f1)" ] ||
            fail "the Open button is not left of the path box"
        [ "$(field "$caption" RadioButton1 shown | cut -d, -f1)" -gt "$(field "$caption" RadioButton5 shown | cut -d, -f1)" ] ||
            fail "Samsat is not at the right end"
        ok "the Open button left of the path box, Samsat at the right end"
    fi
    mkdir -p "$screenshots"
    import -window root "$screenshots/win32-$code-window.png"

    step "each control mirrored with the window but the path box; the pictures and the glyph drawn as they are"
    local control brand shown_brand=
    for control in Panel1 BitBtn5 RadioButton1 RadioButton5 SpeedButton1 Image3 Image5; do
        check "$control mirrored" "$mirrored" "$(field "$caption" "$control" mirrored)"
    done
    check "path box mirrored" 0 "$(field "$caption" Edit1 mirrored)"
    for brand in "${!preview_name[@]}"; do
        [ "$(field "$caption" "${preview_name[$brand]}" visible)" = 0 ] || shown_brand=$brand
    done
    [ -n "$shown_brand" ] || fail "no preview is visible"
    drawn_as_it_is "the $shown_brand preview" "${preview_name[$shown_brand]}" "${shown_brand,,}.jpg" 0 0
    # The glyph, centred in the change button.
    drawn_as_it_is "the change button's glyph" SpeedButton1 floppy.png $(((33 - 28) / 2)) $(((28 - 24) / 2))

    step "a missing file: the error box in $code, the path left to right in it"
    local missing shown_path expected
    missing=$(windows_path "$files/missing.bin")
    shown_path=$missing
    # Embedded left to right (U+202A ... U+202C).
    [ "$mirrored" = 0 ] || shown_path=$(printf '\xe2\x80\xaa%s\xe2\x80\xac' "$missing")
    expected=$(words CannotOpenFile)
    expected=${expected/\{path\}/"$shown_path"}
    expected=${expected/\{reason\}/"$(reason_of 'no such file')"}
    [ "${expected: -1}" = . ] || expected+=.
    open_path "$missing"
    box_says 'Vora_gui v2' "$expected"
    import -window root "$screenshots/win32-$code-error.png"
    answer 'Vora_gui v2' Return

    step "the image: recognized; FTE converted"
    open_image "$image"
    pick_brand FTE
    wait_until "FTE selected" selected RadioButton2
    check "FTE preview visible" 1 "$(field "$caption" Image2 visible)"
    click_change
    box_says "$(words ConfirmCaption)" "$(words ConfirmQuestion)"
    import -window root "$screenshots/win32-$code-confirm.png"
    answer "$(words ConfirmCaption)" Return
    box_says "$(words InformationCaption)" "$(words SuccessMessage)"
    image_is FTE
    answer "$(words InformationCaption)" Return
    nothing_left_behind
    close_with alt+F4
}
# Whether what the window shows of a picture is the picture as it is, not
# turned over: the pixels of the last screenshot at the control $2's place,
# $4,$5 into it, are near the picture (resources/pictures/window/$3, on the
# control's background) and nearer to it than to its mirror image.
drawn_as_it_is() {
    local what=$1 control=$2 file=$here/../../resources/pictures/window/$3 dx=$4 dy=$5 shot x y size background as_is over
    shot=$screenshots/win32-$code-window.png
    IFS=, read -r x y _ <<<"$(field "$caption" "$control" shown)"
    x=$((client_x + x)) y=$((client_y + y))
    size=$(identify -format '%wx%h' "$file")
    background=$(convert "$shot" -format '%[pixel:p{'"$x,$y"'}]' info:)
    convert "$shot" -crop "$size+$((x + dx))+$((y + dy))" +repage "$scratch/drawn.png"
    convert "$file" -background "$background" -flatten "$scratch/as_it_is.png"
    convert "$scratch/as_it_is.png" -flop "$scratch/turned_over.png"
    # compare prints the root mean square error, then its share of the whole
    # range in brackets; its status says whether the two differ at all.
    as_is=$({ compare -metric RMSE "$scratch/drawn.png" "$scratch/as_it_is.png" null: 2>&1 || true; } |
        sed -n 's/.*(\(.*\))/\1/p')
    over=$({ compare -metric RMSE "$scratch/drawn.png" "$scratch/turned_over.png" null: 2>&1 || true; } |
        sed -n 's/.*(\(.*\))/\1/p')
    awk -v as_is="$as_is" -v over="$over" 'BEGIN { exit !(as_is != "" && over != "" && as_is < 0.1 && 2 * as_is < over) }' ||
        fail "$what is not drawn as it is: it differs from the picture by $as_is, from its mirror image by $over"
    ok "$what drawn as it is (off by $as_is; by $over from its mirror image)"
}
# The system's reason named $1, of those system_reasons.exe printed into $reasons.
reason_of() { sed -n "s/^$1=//p" <<<"$reasons"; }
case_french() { language_case fr fr_FR.UTF-8; }
case_arabic() { language_case ar ar_DZ.UTF-8; }

declare -F "case_$case_name" >/dev/null || { echo "no case $case_name" >&2; exit 2; }
bash "$here/window_prefix.sh" "$wine_sh" "$wine_folder"
# At 192 dots per inch the window is 904 pixels wide from x 268: a screen
# wide enough to show all of it.
[ "$case_name" != dpi ] || XVFB_SCREEN=1280x1024x24
xvfb_start
[ ! -f "$dpi_mark" ] || set_dpi 96
# Bash abandons a function on some errors (an arithmetic one, say) and goes
# on after the call, whatever set -e says: the case passes only if it ran to
# its end.
finished=
run_case() {
    "case_$case_name"
    finished=1
}
run_case
[ -n "$finished" ] || fail "the case stopped before its end"
echo "ok: $case_name"
