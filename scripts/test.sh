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

# Configured on every run, so that a build folder made before with other
# settings (no VORA_LINUX_BUILD, say) gets these.
windows_build() {
    bash scripts/configure-windows.sh build-win build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORA_REQUIRE_ALL_PARTS=ON
    cmake --build build-win -j"$(nproc)"
}

# A build folder that holds no test fails the run, instead of passing it.
run_tests() {
    ctest --output-on-failure -j2 --no-tests=error "$@"
}

windows_tests() {
    run_tests --test-dir build-win
    # A skipped test says why; ctest itself shows only that it was skipped.
    grep -h -A1 ': Skipped$' build-win/Testing/Temporary/LastTest.log | grep -v -e ': Skipped$' -e '^--$' | sort | uniq -c |
        sed 's/^ *\([0-9]*\) /skipped (\1): /' || true
}

stage "build" bash scripts/build.sh
stage "tests" run_tests --test-dir build

echo "== Windows (MinGW-w64 cross build, tests under Wine)"
stage "Windows build" windows_build
stage "Windows tests" windows_tests

echo "== The release, built twice from the last commit, the same bytes"
stage "same release" bash tests/release/reproducible_test.sh

echo "== Sanitizers (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and bounded fuzzing"
stage "sanitized build" bash scripts/build-sanitized.sh
stage "sanitized tests" run_tests --test-dir build-asan --exclude-regex '^fuzz\.'
stage "bounded fuzzing" run_tests --test-dir build-asan --tests-regex '^fuzz\.'
printf '%s\n' "== time per stage" "${times[@]}"
