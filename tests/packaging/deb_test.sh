#!/usr/bin/env bash
# Builds the .deb from the build tree $1 (cpack, into a temporary folder) and
# checks its name, its files, its Maintainer, the dependencies dpkg-shlibdeps
# computed, and that lintian finds no error and no warning in it.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi
shopt -s nullglob
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] || { cat "$work/cpack.log"; echo "FAIL: expected one .deb, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"

fail=0
check() { # what expected found
    if [ "$2" != "$3" ]; then echo "FAIL: $1: expected '$2', found '$3'"; fail=1; else echo "ok: $1 = $3"; fi
}

check "Package" "vora-gui" "$(dpkg-deb -f "$deb" Package)"
check "file name" "vora-gui_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" "$(basename "$deb")"

# Regular files only ('-' in the mode column), without the leading "./".
if diff -u "$here/installed-files.txt" \
    <(dpkg-deb -c "$deb" | awk '/^-/ {sub(/^\.\//, "", $6); print $6}' | LC_ALL=C sort); then
    echo "ok: packaged files"
else
    echo "FAIL: packaged files differ from installed-files.txt"
    fail=1
fi

maintainer=$(dpkg-deb -f "$deb" Maintainer)
if [[ $maintainer =~ ^[^\<\>]+\ \<[^@\ \<\>]+@[^@\ \<\>]+\>$ ]]; then
    echo "ok: Maintainer = $maintainer"
else
    echo "FAIL: Maintainer is not 'name <address>': '$maintainer'"
    fail=1
fi

# Errors and warnings only (E:, W:); lintian's remark about running as root is not one.
if report=$(lintian --fail-on error,warning "$deb" 2>&1) && ! grep -Eq '^[EW]: ' <<<"$report"; then
    echo "ok: lintian finds no error and no warning"
else
    echo "FAIL: lintian:"
    sed 's/^/    /' <<<"$report"
    fail=1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    if grep -Eq "(^|, )$library( \(|,|$)" <<<"$depends"; then
        echo "ok: depends on $library"
    else
        echo "FAIL: no $library in Depends"
        fail=1
    fi
done
exit $fail
