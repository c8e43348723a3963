#!/usr/bin/env bash
# Runs the benchmarks: Open and conversion against their floors (Google
# Benchmark); vora_brand as whole processes against dd and cat, and its peak
# memory; then start-up and peak memory against a Qt window of the same size
# and title with one labelled button, under an Xvfb of our own. Builds a
# Release configuration in build-bench/ first.
# Each comparison prints its ratio, the target and PASS or MISS; the exit
# status is 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-packages.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target engine_bench cli_bench vora_brand startup_bench bare_window text_window vora_gui >/dev/null

. tests/xvfb.sh
# The images and the staging folder share one TMPDIR, so both sides of the
# conversion's comparison run on the same file system.
work=$(mktemp -d)
cleanup() {
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

status=0
echo "== Open and conversion (TMPDIR=$work, $(df -T "$work" | awk 'NR == 2 {print $2 " on " $1}'))"
TMPDIR=$work build-bench/bench/engine_bench | tee "$work/engine.txt" || status=1

echo
echo "== vora_brand against dd and cat (in $work)"
mkdir "$work/cli"
TMPDIR=$work build-bench/bench/cli_bench "$root/build-bench/cli/vora_brand" "$work/cli" | tee "$work/cli.txt" || status=1

echo
echo "== Start-up"
xvfb_start
# The banner's rectangle (352,176 81x25) animates: its pixels do not count.
(cd "$work" && "$root/build-bench/bench/startup_bench" 15 'Vora_gui v2  By Kemrin7' 352,176,81,25 \
    "$root/build-bench/app/vora_gui" "$root/build-bench/bench/text_window" "$root/build-bench/bench/bare_window") | tee "$work/startup.txt" || status=1

echo
echo "== Summary"
cat "$work/engine.txt" "$work/cli.txt" "$work/startup.txt" >"$work/all.txt"
grep -E ' (PASS|MISS)$' "$work/all.txt" || true
echo "targets met: $(grep -cE ' PASS$' "$work/all.txt" || true), missed: $(grep -cE ' MISS$' "$work/all.txt" || true)"
exit $status
