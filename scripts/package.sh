#!/usr/bin/env bash
# Builds the .deb: a Release build of its own in build-pkg/, then cpack -G DEB.
# Prints the .deb's path. Set VORA_SCREENSHOT_URL to the https address where
# docs/screenshot.png is published to put the screenshot in the metainfo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVORA_BUILD_BENCHMARKS=OFF \
    -DVORA_SCREENSHOT_URL="${VORA_SCREENSHOT_URL:-}" >/dev/null
cmake --build build-pkg -j"$(nproc)"
rm -f build-pkg/*.deb
(cd build-pkg && cpack -G DEB >/dev/null)
debs=(build-pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb in build-pkg/" >&2; exit 1; }
realpath "${debs[0]}"
