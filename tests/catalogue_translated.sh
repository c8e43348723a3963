#!/usr/bin/env bash
# Fails on a catalogue's text left in English: a msgstr equal to its msgid,
# which gettext (msgfmt --check) accepts, unless the text is on the list of
# words that are rightly the same in that language; and on a line of that
# list that no longer holds (its text gone, or translated).
#
#   catalogue_translated.sh CATALOGUE LIST     CATALOGUE: window/translations/CODE.po
set -euo pipefail
catalogue=$1 list=$2
code=$(basename "$catalogue" .po)
# Each entry as "NAME<tab>MSGID<tab>MSGSTR", its continued lines joined.
entries=$(awk '
    function unquoted(line) { sub(/^[a-z]* *"/, "", line); sub(/"$/, "", line); return line }
    function flush() { if (name != "") print name "\t" id "\t" str; name = ""; id = ""; str = "" }
    /^msgctxt / { flush(); name = unquoted($0); field = ""; next }
    /^msgid / { field = "id"; id = unquoted($0); next }
    /^msgstr / { field = "str"; str = unquoted($0); next }
    /^"/ { if (field == "id") id = id unquoted($0); else if (field == "str") str = str unquoted($0); next }
    { field = "" }
    END { flush() }' "$catalogue")
[ -n "$entries" ] || { echo "FAIL: no entry in $catalogue"; exit 1; }
# The names on the list for this catalogue.
allowed=$(awk -F' [|] ' -v code="$code" '!/^[ \t]*(#|$)/ && ($1 == "*" || $1 == code) { print $2 }' "$list")
status=0
while IFS=$'\t' read -r name id str; do
    if [ "$str" = "$id" ] && ! grep -qxF -- "$name" <<<"$allowed"; then
        echo "FAIL: $catalogue: $name is left in English (\"$str\"): translate it, or put it on $list with why"
        status=1
    fi
done <<<"$entries"
while read -r name; do
    [ -n "$name" ] || continue
    line=$(awk -F'\t' -v name="$name" '$1 == name { print; exit }' <<<"$entries")
    if [ -z "$line" ]; then
        echo "FAIL: $list: $name is no text of $catalogue"
        status=1
    elif [ "$(cut -f2 <<<"$line")" != "$(cut -f3 <<<"$line")" ]; then
        echo "FAIL: $list: $name is on the list, but $catalogue has other words for it: \"$(cut -f3 <<<"$line")\""
        status=1
    fi
done <<<"$allowed"
exit "$status"
