#!/usr/bin/env bash
# Builds everything and runs every test. No display needed: window tests run
# offscreen, and the tests that need a real X server start their own Xvfb.
# Then the Windows programs, cross-built with MinGW-w64 into build-win/, and
# their tests under Wine (in a Wine prefix inside build-win/). Then the
# release, built twice from clones of the last commit and compared byte for
# byte (tests/release/reproducible_test.sh). Then the instrumented build
# (build-asan/): every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the bounded fuzzing. Ends with the time each
# stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh window cli tests display packaging package-checks windows wine sanitizers benchmarks
times=()
stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    times+=("$(printf '%-16s %4d s' "$name" $((SECONDS - start)))")
}

windows_build() {
    if [ ! -f build-win/CMakeCache.txt ]; then
        cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DVORA_REQUIRE_ALL_PARTS=ON -DVORA_LINUX_BUILD="$PWD/build"
    fi
    cmake --build build-win -j"$(nproc)"
}

windows_tests() {
    ctest --test-dir build-win --output-on-failure -j2
    # A skipped test says why; ctest itself shows only that it was skipped.
    grep -h -A1 ': Skipped$' build-win/Testing/Temporary/LastTest.log | grep -v -e ': Skipped$' -e '^--$' | sort | uniq -c |
        sed 's/^ *\([0-9]*\) /skipped (\1): /' || true
}

stage "build" bash scripts/build.sh
stage "tests" ctest --test-dir build --output-on-failure -j2

echo "== Windows (MinGW-w64 cross build, tests under Wine)"
stage "Windows build" windows_build
stage "Windows tests" windows_tests

echo "== The release, built twice from the last commit, the same bytes"
stage "same release" bash tests/release/reproducible_test.sh

echo "== Sanitizers (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and bounded fuzzing"
stage "sanitized build" bash scripts/build-sanitized.sh
stage "sanitized tests" ctest --test-dir build-asan --output-on-failure -j2 --exclude-regex '^fuzz\.'
stage "bounded fuzzing" ctest --test-dir build-asan --output-on-failure -j2 --tests-regex '^fuzz\.'
printf '%s\n' "== time per stage" "${times[@]}"
