#!/usr/bin/env bash
# Builds everything and runs every test. No display needed: window tests run
# offscreen, and the tests that need a real X server start their own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j2
