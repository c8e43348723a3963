#!/usr/bin/env bash
# Configures and builds build/; later runs build only what changed.
#
#   bash scripts/build.sh           everything (the window, vora_brand, the
#                                   tests, the benchmarks), each part required
#   bash scripts/build.sh --window  the window alone (vora_gui), with only the
#                                   window's packages
#
# The window alone configures build/ once; everything configures it again
# each time, so that a build/ first made for the window takes in the parts
# whose packages came later.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --window ]; then
    bash scripts/install-packages.sh window
    if [ ! -f build/CMakeCache.txt ]; then
        cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build build -j"$(nproc)" --target vora_gui
else
    bash scripts/install-packages.sh window cli tests display benchmarks
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORA_REQUIRE_ALL_PARTS=ON
    cmake --build build -j"$(nproc)"
fi
