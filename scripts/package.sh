#!/usr/bin/env bash
# Builds the .deb: a Release build of its own in build-pkg/, then cpack -G DEB.
# Then the Windows zip: vora_gui.exe and vora_brand.exe from a Release cross
# build in build-win-pkg/, with README.md and LICENSE. Prints the two paths. Set
# VORA_SCREENSHOT_URL to the https address where docs/screenshot.png is
# published to put the screenshot in the metainfo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh window cli packaging windows
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVORA_BUILD_BENCHMARKS=OFF \
    -DVORA_REQUIRE_ALL_PARTS=ON -DVORA_SCREENSHOT_URL="${VORA_SCREENSHOT_URL:-}" >/dev/null
cmake --build build-pkg -j"$(nproc)"
rm -f build-pkg/*.deb
(cd build-pkg && cpack -G DEB >/dev/null)
debs=(build-pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb in build-pkg/" >&2; exit 1; }
realpath "${debs[0]}"

# The payload comes from build-pkg's generator, and the window's pictures
# from its make_dib, so no Wine is needed here.
cmake -S . -B build-win-pkg -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DVORA_REQUIRE_ALL_PARTS=ON -DVORA_LINUX_BUILD="$PWD/build-pkg" >/dev/null
cmake --build build-win-pkg -j"$(nproc)" --target vora_gui vora_brand
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win-pkg/CMakeCache.txt)
staging=build-win-pkg/zip/vora_gui-$version-windows-x86_64
rm -rf build-win-pkg/zip
mkdir -p "$staging"
x86_64-w64-mingw32-strip -o "$staging/vora_gui.exe" build-win-pkg/app_win32/vora_gui.exe
x86_64-w64-mingw32-strip -o "$staging/vora_brand.exe" build-win-pkg/cli/vora_brand.exe
cp README.md LICENSE "$staging/"
zip=build-win-pkg/vora_gui-$version-windows-x86_64.zip
rm -f "$zip"
(cd build-win-pkg/zip && cmake -E tar cf "../$(basename "$zip")" --format=zip "$(basename "$staging")")
realpath "$zip"
