#!/usr/bin/env bash
# Configures (every time, so that these settings hold in a folder made
# before with others) and builds the instrumented build in build-asan/: clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets and their
# seed corpus; no benchmarks, no packages. Later runs build incrementally.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh window cli tests display sanitizers
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVORA_SANITIZE=ON -DVORA_FUZZ=ON -DVORA_BUILD_BENCHMARKS=OFF -DVORA_REQUIRE_ALL_PARTS=ON
cmake --build build-asan -j"$(nproc)"
