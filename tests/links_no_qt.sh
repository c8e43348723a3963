#!/bin/sh
# Fails when a program or library needs Qt: EXECUTABLE by the libraries it
# loads (ldd), and each LIBRARY given after it by the symbols it leaves to
# others (nm). A listing that cannot be made fails too, rather than showing
# nothing to find.
#   links_no_qt.sh EXECUTABLE [LIBRARY...]
set -eu
executable=$1
shift
libraries=$(ldd "$executable")
if printf '%s\n' "$libraries" | grep -i qt; then
    echo "$executable loads Qt" >&2
    exit 1
fi
for library in "$@"; do
    symbols=$(nm -C --undefined-only "$library")
    if printf '%s\n' "$symbols" | grep -E 'Q[A-Z][a-zA-Z]+|qt_'; then
        echo "$library uses Qt" >&2
        exit 1
    fi
done
