#!/usr/bin/env bash
# Builds everything and runs every test, then builds the instrumented build
# (build-asan/) and runs every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the bounded fuzzing. No display needed:
# window tests run offscreen, and the tests that need a real X server start
# their own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j2)
bash scripts/build-sanitized.sh
(cd build-asan && ctest --output-on-failure -j2)
