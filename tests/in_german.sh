#!/bin/sh
# Runs a test program in German (de_DE.UTF-8), from the locale that the build
# made in LOCALE_FOLDER (the machine's own locales are left alone), once it
# has seen that the system does give its reasons in German there: else the
# run would prove nothing about another language.
#   in_german.sh LOCALE_FOLDER PROGRAM [ARGUMENT...]
set -eu
folder=$1
shift
[ -d "$folder/de_DE.UTF-8" ] || { echo "no de_DE.UTF-8 locale in $folder (the build's target test_locales)" >&2; exit 1; }
export LOCPATH="$folder" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=
# cat's complaint carries the C library's reason for a missing file.
english=$(LC_ALL=C cat "$folder/missing" 2>&1 || true)
german=$(cat "$folder/missing" 2>&1 || true)
if [ "$german" = "$english" ]; then
    echo "the system does not give its reasons in German here (\"$german\"); they come from the package libc-l10n" >&2
    exit 1
fi
echo "in German: $german"
exec "$@"
