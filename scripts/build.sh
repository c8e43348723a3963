#!/usr/bin/env bash
# Configures (once) and builds into build/; later runs build incrementally.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j"$(nproc)"
