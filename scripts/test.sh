#!/usr/bin/env bash
# Builds everything and runs every test. No display needed: window tests run
# offscreen, and the tests that need a real X server start their own Xvfb.
# Then the Windows programs, cross-built with MinGW-w64 for 64-bit Windows
# into build-win/ and for 32-bit Windows into build-win32/, and their tests
# under 64- and 32-bit Wine (in Wine prefixes inside each). Then the web
# edition in build-web/ and its tests in headless Chromium and Firefox. Then the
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
    times+=("$(printf '%-22s %4d s' "$name" $((SECONDS - start)))")
}

# Configured on every run, so that a build folder made before with other
# settings (no VORA_LINUX_BUILD, say) gets these.
windows_build() { # folder architecture
    bash scripts/configure-windows.sh --arch "$2" "$1" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORA_REQUIRE_ALL_PARTS=ON
    cmake --build "$1" -j"$(nproc)"
}

# A build folder that holds no test fails the run, instead of passing it; so
# does a skip that is not on tests/allowed-skips.txt, and a GoogleTest filter
# that selects no test (tests/check_skips.sh). The allowed skips that happen
# are listed at the end.
allowed_skips=$(mktemp)
trap 'rm -f "$allowed_skips"' EXIT
run_tests() {
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure -j2 --no-tests=error --output-junit "$PWD/$dir/Testing/Temporary/junit.xml" "$@"
    bash tests/check_skips.sh "$dir" "$dir/Testing/Temporary/junit.xml" tests/allowed-skips.txt "$allowed_skips"
}

stage "build" bash scripts/build.sh
stage "tests" run_tests build

echo "== Windows (MinGW-w64 cross build, tests under Wine)"
stage "Windows build" windows_build build-win x86_64
stage "Windows tests" run_tests build-win
echo "== 32-bit Windows (MinGW-w64 i686, tests under 32-bit Wine)"
stage "Windows 32-bit build" windows_build build-win32 i686
stage "Windows 32-bit tests" run_tests build-win32

echo "== The web edition (WebAssembly), its tests in headless Chromium and Firefox"
stage "web build" bash scripts/build-web.sh
stage "web tests" run_tests build-web

echo "== The release, built twice from the last commit, the same bytes"
stage "same release" bash tests/release/reproducible_test.sh

echo "== Sanitizers (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and bounded fuzzing"
stage "sanitized build" bash scripts/build-sanitized.sh
stage "sanitized tests" run_tests build-asan --exclude-regex '^fuzz\.'
stage "bounded fuzzing" run_tests build-asan --tests-regex '^fuzz\.'
if [ -s "$allowed_skips" ]; then
    echo "== skipped, as tests/allowed-skips.txt allows"
    cat "$allowed_skips"
else
    echo "== no test skipped"
fi
printf '%s\n' "== time per stage" "${times[@]}"
