#!/usr/bin/env bash
# Fuzzes one target for as long as asked (default an hour), in the
# instrumented build; what it finds new is kept for the next run in
# build-asan/tests/fuzz/TARGET/corpus/, an input that breaks a rule in
# build-asan/tests/fuzz/TARGET/crashes/. Without a target, lists them.
#
#   bash scripts/fuzz.sh TARGET [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-sanitized.sh >/dev/null
targets=build-asan/tests/fuzz/targets.txt
if [ $# -eq 0 ]; then
    echo "usage: bash scripts/fuzz.sh TARGET [SECONDS]; targets: $(cut -f1 "$targets" | tr '\n' ' ')" >&2
    exit 2
fi
exec bash tests/fuzz/run_fuzz.sh "$targets" "$1" "${2:-3600}"
