#!/usr/bin/env bash
# The release: the .deb (a Release build of its own in build-pkg/, cpack -G
# DEB), the two Windows zips, for 64-bit and for 32-bit Windows (vora_gui.exe
# and vora_brand.exe from Release cross builds in build-win-pkg/ and
# build-win32-pkg/, with packaging/windows/README.txt and LICENSE) and the web
# zip (the page's static files, from a web build in build-web-pkg/), copied
# with their SHA256SUMS into build-release/. Prints the paths of the five
# files. Fails, naming the program and what it lacks,
# when a program is built without its platform's exploit mitigations
# (tests/hardening/).
# Set VORA_SCREENSHOT_URL to the https address where docs/screenshot.png is
# published to put the screenshot in the metainfo.
#
# The same commit gives the same bytes wherever and whenever it is built:
# both builds start from empty folders, with the paths of the folders mapped
# out (cmake/reproducible.cmake), and every time stamp is SOURCE_DATE_EPOCH,
# the last commit's time unless it is set already.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh window cli packaging windows
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || {
        echo "no SOURCE_DATE_EPOCH, and no git history to take the last commit's time from" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH
# The modes of the files the builds write do not follow the caller's umask.
umask 022

rm -rf build-pkg build-win-pkg build-win32-pkg build-release
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVORA_BUILD_BENCHMARKS=OFF \
    -DVORA_REQUIRE_ALL_PARTS=ON -DVORA_REPRODUCIBLE=ON \
    -DVORA_SCREENSHOT_URL="${VORA_SCREENSHOT_URL:-}" >/dev/null
cmake --build build-pkg -j"$(nproc)"
(cd build-pkg && cpack -G DEB >/dev/null)
debs=(build-pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb in build-pkg/" >&2; exit 1; }
# No release whose programs lack their platform's exploit mitigations:
# checked on the .deb's programs and on every file's flags.
hardening_check() { # log arguments...: runs the check, showing its report only when it fails
    local log=$1
    shift
    bash "$@" >"$log" || { cat "$log" >&2; echo "the release's programs are not hardened" >&2; exit 1; }
}
rm -rf build-pkg/deb-contents
dpkg-deb -x "${debs[0]}" build-pkg/deb-contents
hardening_check build-pkg/hardening.log tests/hardening/program_test.sh \
    build-pkg/deb-contents/usr/bin/vora_gui build-pkg/deb-contents/usr/bin/vora_brand
hardening_check build-pkg/flags.log tests/hardening/compile_flags_test.sh build-pkg/compile_commands.json

# The Windows zips, vora_gui-VERSION-windows-ARCH.zip for 64-bit (x86_64)
# and 32-bit (x86) Windows, each from a cross build of its own in
# build-win-pkg/ or build-win32-pkg/. The payload comes from build-pkg's
# generator, and the window's pictures from its make_dib, so no Wine is
# needed here.
windows_zip() { # folder architecture zip-architecture windows: prints the zip's path
    local build=$1 arch=$2 zip_arch=$3 windows=$4 version name staging
    bash scripts/configure-windows.sh --arch "$arch" "$build" build-pkg -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DVORA_REQUIRE_ALL_PARTS=ON -DVORA_REPRODUCIBLE=ON >/dev/null
    cmake --build "$build" -j"$(nproc)" --target vora_gui vora_brand >&2
    # Before they are stripped: the stack protector is seen by the symbols.
    hardening_check "$build/hardening.log" tests/hardening/program_test.sh --objdump "$arch-w64-mingw32-objdump" \
        "$build/app_win32/vora_gui.exe" "$build/cli/vora_brand.exe"
    hardening_check "$build/flags.log" tests/hardening/compile_flags_test.sh "$build/compile_commands.json"
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    name=vora_gui-$version-windows-$zip_arch
    staging=$build/zip/$name
    mkdir -p "$staging"
    "$arch-w64-mingw32-strip" -o "$staging/vora_gui.exe" "$build/app_win32/vora_gui.exe"
    "$arch-w64-mingw32-strip" -o "$staging/vora_brand.exe" "$build/cli/vora_brand.exe"
    # The README of the people who run the programs, with Windows' line ends,
    # naming the version, the Windows it is for and the commit it was built
    # from.
    sed -e "s/@VERSION@/$version/" -e "s/@COMMIT@/$commit/" -e "s/@WINDOWS@/$windows/" -e 's/$/\r/' \
        packaging/windows/README.txt >"$staging/README.txt"
    cp LICENSE "$staging/"
    chmod 755 "$staging" "$staging"/*.exe
    chmod 644 "$staging/README.txt" "$staging/LICENSE"
    # The files (no folder entry, which would add them twice) in a fixed order.
    # cmake -E tar writes each file's access and change times and its modified
    # time in the local time zone: strip-nondeterminism sets them all to the
    # commit's time.
    (cd "$build/zip" && find "$name" -type f | LC_ALL=C sort >members &&
        cmake -E tar cf "$name.zip" --format=zip --files-from=members)
    strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "$build/zip/$name.zip" >/dev/null
    echo "$build/zip/$name.zip"
}
commit=$(git rev-parse HEAD 2>/dev/null || echo "(unknown)")
zip_64=$(windows_zip build-win-pkg x86_64 x86_64 64-bit)
zip_32=$(windows_zip build-win32-pkg i686 x86 32-bit)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-pkg/CMakeCache.txt)

# The web edition's zip: the page's files (build-web-pkg/web/site/) from a
# Release web build whose payload is build-pkg's.
bash scripts/install-packages.sh web
rm -rf build-web-pkg
NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web-pkg -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVORA_REPRODUCIBLE=ON -DVORA_LINUX_BUILD="$PWD/build-pkg" >/dev/null
cmake --build build-web-pkg -j"$(nproc)" --target web_site
web_name=vora_gui-$version-web
mkdir -p build-web-pkg/zip
cp -r build-web-pkg/web/site "build-web-pkg/zip/$web_name"
cp LICENSE "build-web-pkg/zip/$web_name/"
find "build-web-pkg/zip/$web_name" -type d -exec chmod 755 {} + && find "build-web-pkg/zip/$web_name" -type f -exec chmod 644 {} +
(cd build-web-pkg/zip && find "$web_name" -type f | LC_ALL=C sort >members &&
    cmake -E tar cf "$web_name.zip" --format=zip --files-from=members)
strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "build-web-pkg/zip/$web_name.zip" >/dev/null

mkdir build-release
cp "${debs[0]}" "$zip_64" "$zip_32" build-release/
cp "build-web-pkg/zip/$web_name.zip" build-release/
# In byte order: the shell's own sorting of *.zip follows the language
# (x86 before x86_64 in one, after it in another).
(cd build-release && printf '%s\n' *.deb *.zip | LC_ALL=C sort | xargs -d '\n' sha256sum -- >SHA256SUMS)
realpath build-release/*.deb build-release/*.zip build-release/SHA256SUMS
