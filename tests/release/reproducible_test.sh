#!/usr/bin/env bash
# Builds the release (scripts/package.sh) twice, from two clones of the last
# commit at different paths, the second with another umask, HOME, time zone
# and language, and neither with ccache; then compares the files byte for
# byte: the .deb, the zips (Windows, web) and each file in them, and SHA256SUMS. On a
# difference diffoscope shows where. What is built is the commit, as in a
# clean clone: changes not committed play no part.
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$top" rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() { # folder environment...: clones the commit into the folder and builds the release there
    local folder=$1
    shift
    git clone -q --no-hardlinks "$top" "$folder"
    git -C "$folder" checkout -q --detach "$commit"
    mkdir -p "$work/home-$(basename "$folder")"
    if ! env -u SOURCE_DATE_EPOCH -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
        HOME="$work/home-$(basename "$folder")" "$@" bash "$folder/scripts/package.sh" >"$folder.log" 2>&1; then
        tail -n 40 "$folder.log"
        echo "FAIL: the release build in $folder"
        exit 1
    fi
}
echo "building the release of $commit twice"
build "$work/first" TZ=UTC LANG=C
(umask 0002 && build "$work/second-at-a-longer-path" TZ=Pacific/Chatham LANG=C.UTF-8)
a=$work/first/build-release
b=$work/second-at-a-longer-path/build-release

fail=0
compare() { # what first second
    if cmp -s "$2" "$3"; then
        echo "ok: $1 is the same in both builds"
    else
        echo "FAIL: $1 differs between the builds; diffoscope:"
        diffoscope --text - --max-text-report-size 200000 "$2" "$3" | head -n 150 | sed 's/^/    /' || true
        fail=1
    fi
}
for kind in '*.deb' '*-windows-*.zip' '*-web.zip' SHA256SUMS; do
    # shellcheck disable=SC2206 # the pattern is meant to expand here
    first=($a/$kind) second=($b/$kind)
    if [ ${#first[@]} -ne 1 ] || [ ! -f "${first[0]}" ] || [ ${#second[@]} -ne 1 ] || [ ! -f "${second[0]}" ] ||
        [ "$(basename "${first[0]}")" != "$(basename "${second[0]}")" ]; then
        echo "FAIL: no single $kind of the same name in both builds: ${first[*]##*/} / ${second[*]##*/}"
        fail=1
        continue
    fi
    compare "$(basename "${first[0]}")" "${first[0]}" "${second[0]}"
    if [[ $kind == *.zip ]]; then
        # Each file in the zip on its own, so that a difference names it.
        rm -rf "$work/unzip-a" "$work/unzip-b"
        mkdir "$work/unzip-a" "$work/unzip-b"
        unzip -q "${first[0]}" -d "$work/unzip-a"
        unzip -q "${second[0]}" -d "$work/unzip-b"
        if diff <(cd "$work/unzip-a" && find . -type f | LC_ALL=C sort) <(cd "$work/unzip-b" && find . -type f | LC_ALL=C sort); then
            while read -r member; do
                compare "${member#./} in $(basename "${first[0]}")" "$work/unzip-a/$member" "$work/unzip-b/$member"
            done < <(cd "$work/unzip-a" && find . -type f | LC_ALL=C sort)
        else
            echo "FAIL: the zips hold different files"
            fail=1
        fi
    fi
done
exit $fail
