#!/bin/sh
# Runs a test program with HOME an empty folder (and no XDG folders set, so
# that they default to it), and fails when the program leaves anything there:
# a test keeps to scratch folders of its own.
#   home_untouched.sh PROGRAM [ARGUMENT...]
set -u
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" "$@"
status=$?
left=$(find "$home" -mindepth 1)
if [ -n "$left" ]; then
    echo "FAIL: written into HOME:" >&2
    echo "$left" >&2
    exit 1
fi
exit $status
