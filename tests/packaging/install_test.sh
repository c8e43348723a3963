#!/usr/bin/env bash
# Installs the build tree $1 under /usr into a temporary DESTDIR and checks the
# files, the desktop entry and the metainfo (with their validators), that the
# metainfo validates with a screenshot too ($2 writes it), and that the
# installed entry's Exec line starts the tool with the names a desktop matches
# with the entry: the window class under X11, the app id under Wayland; and,
# given an image, that it opens it.
set -euo pipefail
build=$(realpath "$1")
metainfo_script=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../xvfb.sh"
. "$here/../wayland.sh"

gui_test_begin
trap 'stop_process "$app"; wayland_stop; xvfb_stop; rm -rf "$scratch"' EXIT
work=$scratch

fail=0
run() { # what command...: runs it, shows its output, fails the test on a non-zero exit
    local what=$1 out
    shift
    if out=$("$@" 2>&1); then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
    [ -z "$out" ] || grep -v '^[[:space:]]*$' <<<"$out" | sed 's/^/    /'
}

dest=$work/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
}

# Exactly the expected files, nothing missing, nothing extra.
if diff -u "$here/installed-files.txt" <(cd "$dest" && find . -type f -printf '%P\n' | LC_ALL=C sort); then
    echo "ok: installed files"
else
    echo "FAIL: installed files differ from installed-files.txt"
    fail=1
fi

shopt -s nullglob
entries=("$dest"/usr/share/applications/*.desktop)
metainfos=("$dest"/usr/share/metainfo/*.metainfo.xml)
[ ${#entries[@]} -eq 1 ] && [ ${#metainfos[@]} -eq 1 ] || { echo "FAIL: no single desktop entry and metainfo"; exit 1; }
entry=${entries[0]}
id=$(basename "$entry" .desktop)

run "desktop-file-validate" desktop-file-validate "$entry"
run "appstreamcli validate" appstreamcli validate --no-net "${metainfos[0]}"
# The whole tree: also finds the desktop entry the metainfo's launchable names.
run "appstreamcli validate-tree" appstreamcli validate-tree --no-net "$dest/usr"

field() { sed -n "s/^$1=//p" "$entry" | head -n1; }
check "Icon" "$id" "$(field Icon)"
check "Categories" "Utility;" "$(field Categories)"
check "metainfo launchable" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$(grep -o '<launchable [^/]*/launchable>' "${metainfos[0]}")"
for size in 16 32 48 64 128 256; do
    icon=$dest/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    check "icon ${size}px" "PNG image data, $size x $size" "$(file -b "$icon" | cut -d, -f1,2)"
done

# The command line runs where it is installed, its version the changelog's
# latest; the manual pages render without a warning from man or groff.
version=$(zcat "$dest/usr/share/doc/vora-gui/changelog.gz" | sed -n '1s/^vora-gui (\([^)]*\)).*/\1/p')
check "vora_brand --version" "vora_brand $version" "$("$dest/usr/bin/vora_brand" --version)"
for page in vora_gui vora_brand; do
    run "man $page renders cleanly" sh -c '! man --warnings -l "$1" 2>&1 >/dev/null | grep .' sh \
        "$dest/usr/share/man/man1/$page.1.gz"
done

# With a screenshot address the metainfo carries the screenshot and still validates.
shot_url=https://example.org/vora_gui/screenshot.png
cmake -DVORA_APP_ID="$id" -DOUTPUT="$work/shot.metainfo.xml" -DSCREENSHOT_URL=$shot_url -P "$metainfo_script"
check "screenshot image" "<image>$shot_url</image>" "$(grep -o '<image>.*</image>' "$work/shot.metainfo.xml")"
run "appstreamcli validate, with the screenshot" appstreamcli validate --no-net "$work/shot.metainfo.xml"

# The Exec line, resolved through PATH, starts the installed tool; with a
# file ("Open with"), the tool opens it.
exec_line=$(field Exec)
read -ra exec_words <<<"$exec_line"
# The command a desktop runs for the entry: %f is the file given, else nothing.
command_for() {
    local word
    command=()
    for word in "${exec_words[@]}"; do
        if [ "$word" = %f ]; then
            command+=("$@")
        else
            command+=("$word")
        fi
    done
}
PATH="$dest/usr/bin:$PATH"
check "Exec resolves to" "$dest/usr/bin/vora_gui" "$(command -v "${exec_words[0]}" || true)"
xvfb_start
mkdir "$work/run"
command_for
(cd "$work/run" && exec "${command[@]}") >"$work/app.log" 2>&1 &
app=$!
if window=$(wait_for_window 'Vora_gui v2  By Kemrin7'); then
    echo "ok: '$exec_line' shows the window"
    check "WM_CLASS instance = StartupWMClass" "$(field StartupWMClass)" \
        "$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*/\1/p')"
else
    echo "FAIL: '$exec_line' showed no window"
    cat "$work/app.log"
    fail=1
fi
stop_process "$app"
"$build/tests/e2e/image_tool" make "$work/receiver.bin" 2097152 3
command_for "$work/receiver.bin"
(cd "$work/run" && exec "${command[@]}") >"$work/app.log" 2>&1 &
app=$!
if wait_for_window Information >/dev/null; then
    echo "ok: '$exec_line' with an image recognizes it"
else
    echo "FAIL: '$exec_line' with an image showed no recognition box"
    cat "$work/app.log"
    fail=1
fi
stop_process "$app"
app=
xvfb_stop
command_for

# Under Wayland the desktop finds the entry by the app id the window sends
# the compositor (xdg_toplevel.set_app_id, Qt's desktop file name), which
# WAYLAND_DEBUG shows as the program sends it.
wayland_start "$work/wayland"
(cd "$work/run" && QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client exec "${command[@]}") >"$work/wayland.log" 2>&1 &
app=$!
app_id=
for i in $(seq 1 600); do # bounded only to end a hang
    app_id=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$work/wayland.log" | head -n1)
    [ -z "$app_id" ] && kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
check "Wayland app id = desktop entry's name" "$id" "$app_id"
[ -n "$app_id" ] || grep -v '^\[' "$work/wayland.log" | tail -n 20
exit $fail
