#!/bin/sh
# Runs a test program with HOME, TMPDIR and its working directory each an
# empty folder of this script's (and no XDG folders set, so that they default
# to HOME), and fails when anything is left in one of them: a test keeps to
# scratch folders of its own and removes them.
#   outside_untouched.sh PROGRAM [ARGUMENT...]
# The Qt test programs point HOME and the XDG folders at a scratch folder of
# their own, under TMPDIR, before anything reads them: an empty HOME
# afterwards shows that nothing wrote there before that or around it (a
# child not given it), and an empty TMPDIR that every scratch folder,
# their homes included, was removed.
set -u
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
mkdir "$top/home" "$top/tmp" "$top/work"
(cd "$top/work" && exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    HOME="$top/home" TMPDIR="$top/tmp" "$@")
status=$?
for place in home tmp work; do
    left=$(find "$top/$place" -mindepth 1)
    if [ -n "$left" ]; then
        echo "FAIL: left in the test's $place folder (${place} as the program was given it):" >&2
        echo "$left" >&2
        status=1
    fi
done
exit $status
