#!/usr/bin/env bash
# Builds the release (scripts/package.sh) twice, from two clones of the last
# commit at different paths, the second with another umask, HOME, time zone,
# language (German, from a locale made here; the caller's own settings are
# dropped) and user, and neither with ccache; then compares the files byte
# for byte: the .deb, the zips (Windows 64- and 32-bit, web) and each file in them, and
# SHA256SUMS. On a difference diffoscope shows where. What is built is the
# commit, as in a clean clone: changes not committed play no part.
#
# The second user: as root, nobody; as another user, root in a user
# namespace of its own (`unshare -r`) where the system allows one, else the
# same user, which is said.
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$top" rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 711 "$work" # the second user reaches its own folders in it

# No locale setting of the caller's reaches a build.
unset_locale=(-u LANGUAGE -u LC_ALL)
for name in $(compgen -e); do
    case $name in LC_*) unset_locale+=(-u "$name") ;; esac
done
mkdir "$work/locale"
localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8"
chmod -R a+rX "$work/locale"

other_user=()
if [ "$(id -u)" = 0 ]; then
    other_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
elif unshare -r true 2>/dev/null; then
    other_user=(unshare -r)
else
    echo "note: both builds run as $(id -un): as another user than root, the user can change only in a user namespace, which this system refuses"
fi

build() { # folder as-user words...: clones the commit into the folder and builds the release there, as that user, with env's words
    local folder=$1 as_user=$2
    shift 2
    local home=$work/home-$(basename "$folder")
    git clone -q --no-hardlinks "$top" "$folder"
    git -C "$folder" checkout -q --detach "$commit"
    mkdir -p "$home"
    local run=()
    if [ "$as_user" = other ] && [ ${#other_user[@]} -gt 0 ]; then
        run=("${other_user[@]}")
        [ "${other_user[0]}" != setpriv ] || chown -R nobody:nogroup "$folder" "$home"
    fi
    if ! "${run[@]}" env "${unset_locale[@]}" -u SOURCE_DATE_EPOCH -u CMAKE_C_COMPILER_LAUNCHER \
        -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 HOME="$home" "$@" bash "$folder/scripts/package.sh" \
        >"$folder.log" 2>&1; then
        tail -n 40 "$folder.log"
        echo "FAIL: the release build in $folder"
        exit 1
    fi
    echo "built in $folder as $("${run[@]}" id -un)"
}
echo "building the release of $commit twice"
build "$work/first" self TZ=UTC LANG=C
(umask 0002 && build "$work/second-at-a-longer-path" other TZ=Pacific/Chatham sh "$top/tests/in_german.sh" "$work/locale")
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
for kind in '*.deb' '*-windows-x86_64.zip' '*-windows-x86.zip' '*-web.zip' SHA256SUMS; do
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
