#!/usr/bin/env bash
# Builds everything and runs every test. No display needed: window tests run
# offscreen, and the tests that need a real X server start their own Xvfb.
# Then the Windows programs, cross-built with MinGW-w64 into build-win/, and
# their tests under Wine (in a Wine prefix inside build-win/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j2)

echo "== Windows (MinGW-w64 cross build, tests under Wine)"
if [ ! -f build-win/CMakeCache.txt ]; then
    cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVORA_LINUX_BUILD="$PWD/build"
fi
cmake --build build-win -j"$(nproc)"
cd build-win
ctest --output-on-failure -j2
# A skipped test says why; ctest itself shows only that it was skipped.
grep -h -A1 ': Skipped$' Testing/Temporary/LastTest.log | grep -v -e ': Skipped$' -e '^--$' | sort | uniq -c |
    sed 's/^ *\([0-9]*\) /skipped (\1): /' || true
