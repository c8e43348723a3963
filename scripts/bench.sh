#!/usr/bin/env bash
# Runs the benchmarks: Open and conversion against their floors (Google
# Benchmark); vora_brand as whole processes against dd and cat, and its peak
# memory; then start-up and peak memory against a Qt window of the same size
# and title with one labelled button, under an Xvfb of our own; then the
# Windows window's start-up under Wine against a Win32 window of the same
# size with one labelled button (and, for information, the same with
# vora_gui.exe's manifest); then the web edition's size, start-up and a
# conversion in a headless Chromium (bench/web_bench.js), and Lighthouse's
# scores and largest paint for it on a phone (bench/lighthouse.js). Builds Release
# configurations in build-bench/, build-bench-win/ and build-bench-web/ first.
# Each comparison prints its ratio, the target and PASS or MISS; the exit
# status is 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-packages.sh window cli display benchmarks windows wine
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVORA_BUILD_BENCHMARKS=ON \
    -DVORA_REQUIRE_ALL_PARTS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target engine_bench cli_bench vora_brand startup_bench bare_window text_window vora_gui \
    make_dib make_prerender still_frame >/dev/null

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
# The banner animates: startup_bench leaves its pixels out.
(cd "$work" && "$root/build-bench/bench/startup_bench" 15 \
    "$root/build-bench/app/vora_gui" "$root/build-bench/bench/text_window" "$root/build-bench/bench/bare_window") | tee "$work/startup.txt" || status=1

echo
echo "== Start-up of the Windows window under Wine"
# A Release cross build beside build-bench/, whose make_payload and make_dib it uses.
if [ ! -f build-bench-win/CMakeCache.txt ]; then
    bash scripts/configure-windows.sh build-bench-win build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        >/dev/null
fi
cmake --build build-bench-win -j"$(nproc)" --target vora_gui bare_window_win32 themed_window_win32 >/dev/null
wine_folder=$root/build-bench-win/wine-window
bash tests/win32_window/window_prefix.sh cmake/wine.sh "$wine_folder"
# startup_bench starts a program by its path alone: one launcher per program,
# which becomes the Windows program (Wine keeps the process).
for program in app_win32/vora_gui bench/bare_window_win32 bench/themed_window_win32; do
    launcher=$work/$(basename "$program").sh
    printf '#!/bin/sh\nexec env VORA_WINE_DISPLAY="%s" bash "%s" "%s" "%s"\n' "$DISPLAY" "$root/cmake/wine.sh" \
        "$wine_folder" "$root/build-bench-win/$program.exe" >"$launcher"
    chmod +x "$launcher"
done
# Wine draws the frame inside the X window; startup_bench finds the banner
# in it all the same.
(cd "$work" && "$root/build-bench/bench/startup_bench" --memory-for-information 15 \
    "$work/vora_gui.sh" "$work/bare_window_win32.sh" "$work/themed_window_win32.sh") |
    tee "$work/startup-windows.txt" || status=1
bash cmake/wine.sh "$wine_folder" --kill

echo
echo "== The web edition in a headless Chromium: size, start-up, a conversion"
# A Release web build beside build-bench/, whose make_payload, make_catalogue, make_prerender and still_frame it uses.
bash scripts/install-packages.sh web browser
NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-bench-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVORA_LINUX_BUILD="$root/build-bench" >/dev/null 2>&1
cmake --build build-bench-web -j"$(nproc)" --target web_site >/dev/null
node bench/web_bench.js "$root/build-bench-web/web/site" "$work/web" 15 |
    tee "$work/web.txt" || status=1

echo
echo "== Lighthouse on the page (mobile profile), served gzip-compressed"
# lighthouse, as pinned in bench/lighthouse/package-lock.json, into
# build-bench-web/lighthouse/ (again only when the pin changes); it runs
# Debian's Chromium and downloads no browser.
lock_hash=$(sha256sum bench/lighthouse/package-lock.json | cut -d' ' -f1)
if [ "$(cat build-bench-web/lighthouse/installed 2>/dev/null)" != "$lock_hash" ]; then
    rm -rf build-bench-web/lighthouse
    mkdir -p build-bench-web/lighthouse
    cp bench/lighthouse/package.json bench/lighthouse/package-lock.json build-bench-web/lighthouse/
    (cd build-bench-web/lighthouse && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
    echo "$lock_hash" >build-bench-web/lighthouse/installed
fi
CHROME_PATH=/usr/bin/chromium node bench/lighthouse.js "$root/build-bench-web/web/site" \
    "$root/build-bench-web/lighthouse/node_modules" "$work/lighthouse" 5 | tee "$work/lighthouse.txt" || status=1

echo
echo "== Summary"
cat "$work/engine.txt" "$work/cli.txt" "$work/startup.txt" "$work/startup-windows.txt" "$work/web.txt" \
    "$work/lighthouse.txt" >"$work/all.txt"
grep -E ' (PASS|MISS)$' "$work/all.txt" || true
echo "targets met: $(grep -cE ' PASS$' "$work/all.txt" || true), missed: $(grep -cE ' MISS$' "$work/all.txt" || true)"
exit $status
