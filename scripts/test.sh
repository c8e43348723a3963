#!/usr/bin/env bash
# Builds everything and runs every test, then builds the instrumented build
# (build-asan/) and runs every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the bounded fuzzing. No display needed:
# window tests run offscreen, and the tests that need a real X server start
# their own Xvfb. Ends with the time each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
times=()
stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    times+=("$(printf '%-16s %4d s' "$name" $((SECONDS - start)))")
}
stage "build" bash scripts/build.sh
stage "tests" ctest --test-dir build --output-on-failure -j2
stage "sanitized build" bash scripts/build-sanitized.sh
stage "sanitized tests" ctest --test-dir build-asan --output-on-failure -j2 --exclude-regex '^fuzz\.'
stage "bounded fuzzing" ctest --test-dir build-asan --output-on-failure -j2 --tests-regex '^fuzz\.'
printf '%s\n' "== time per stage" "${times[@]}"
