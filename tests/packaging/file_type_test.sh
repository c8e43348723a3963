#!/usr/bin/env bash
# The firmware images' file type, as a desktop sees it. The build tree $1 is
# installed straight into a scratch prefix (cmake --install, no DESTDIR: so
# the install brings the desktop's databases up to date, as on a system);
# then GIO, looking there and at the system's own types, must tell an image
# by its content whatever its name, tell no other file for one, and offer
# the installed desktop entry for the type, which the metainfo names too.
set -euo pipefail
build=$(realpath "$1")
image_tool=$build/tests/e2e/image_tool

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The user's own types and choices of programs: none, in the scratch folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"

fail=0
check() { # what expected found
    if [ "$2" != "$3" ]; then echo "FAIL: $1: expected '$2', found '$3'"; fail=1; else echo "ok: $1 = $3"; fi
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
}
# Where a desktop looks: the prefix before the system, for files and for
# programs (GIO offers only a program it finds).
export XDG_DATA_DIRS=$prefix/share:/usr/share PATH=$prefix/bin:$PATH
# gio's own words are read below: in English.
export LC_ALL=C.UTF-8
unset LANGUAGE

shopt -s nullglob
declarations=("$prefix"/share/mime/packages/*.xml)
entries=("$prefix"/share/applications/*.desktop)
metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#declarations[@]} -eq 1 ] && [ ${#entries[@]} -eq 1 ] && [ ${#metainfos[@]} -eq 1 ] ||
    { echo "FAIL: no single type declaration, desktop entry and metainfo"; exit 1; }
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "${declarations[0]}")
entry=$(basename "${entries[0]}")
check "the declared type" application/x-vora-firmware "$type"
check "its comment" "VORA firmware image" "$(sed -n 's/.*<comment>\(.*\)<\/comment>.*/\1/p' "${declarations[0]}")"
check "the types the desktop entry opens" "$type;" "$(sed -n 's/^MimeType=//p' "${entries[0]}")"
check "the desktop entry takes a file" "vora_gui %f" "$(sed -n 's/^Exec=//p' "${entries[0]}")"
check "the metainfo's media type" "<mediatype>$type</mediatype>" "$(grep -o '<mediatype>.*</mediatype>' "${metainfos[0]}")"

# The install updated the databases: the type is known, and the program for it.
check "the type in the installed database" "$type" "$(awk -v t="$type" '$0 == t' "$prefix/share/mime/types")"
check "the program for it in the installed database" "$type=$entry;" \
    "$(awk -v t="$type=" 'index($0, t) == 1' "$prefix/share/applications/mimeinfo.cache")"

# An image, by its content whatever its name; then .bin files that are not
# one: the same image without its "SMT05" tag, an empty file, text.
files=$work/files
mkdir "$files"
"$image_tool" make "$files/receiver.bin" 2097152 3
cp "$files/receiver.bin" "$files/receiver.dat"
cp "$files/receiver.bin" "$files/receiver"
cp "$files/receiver.bin" "$files/random.bin"
printf 'XXXXX' | dd of="$files/random.bin" bs=1 seek=32 conv=notrunc status=none
: >"$files/empty.bin"
printf 'not an image\n' >"$files/text.bin"

type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
for name in receiver.bin receiver.dat receiver; do
    check "$name" "$type" "$(type_of "$files/$name")"
done
for name in random.bin empty.bin text.bin; do
    found=$(type_of "$files/$name")
    if [ -n "$found" ] && [ "$found" != "$type" ]; then echo "ok: $name is $found"; else
        echo "FAIL: $name: '$found'"
        fail=1
    fi
done

# What "Open with" offers for the type: the installed entry, as its default.
gio mime "$type" >"$work/offered" 2>&1 || true
check "the program offered for the type" "$entry" \
    "$(awk '/^Registered applications:/ {on = 1; next} /^[^[:space:]]/ {on = 0} on {print $1}' "$work/offered")"
check "the default program for the type" "$entry" "$(awk '/^Default application for / {print $NF}' "$work/offered")"
exit $fail
