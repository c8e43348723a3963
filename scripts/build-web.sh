#!/usr/bin/env bash
# Builds the web edition in build-web/ (see docs/WEB.md): the page's files
# in build-web/web/site/, its tests registered with ctest there, and the npm
# package its Firefox tests need. It takes the
# payload generator, the catalogues' compiler, the page's window drawer
# (make_prerender, still_frame) and the tests' tools
# (vora_brand, image_tool) from the Linux build in build/: it builds that
# first if it has not been, and else brings those six up to date, so that
# a changed generator never leaves an old payload or catalogue in the page.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh web browser
if [ -x build/cli/vora_brand ] && [ -x build/tests/e2e/image_tool ]; then
    # Configured again first: a tool added since it was last configured is
    # no target of its Makefiles until then.
    cmake -S . -B build >/dev/null
    cmake --build build -j"$(nproc)" --target make_payload make_catalogue make_prerender still_frame vora_brand image_tool
else
    bash scripts/build.sh
fi
# emcmake's own checks link with Emscripten's tools, which need Debian's
# node modules; the build itself finds them by itself (web/WebBuild.cmake).
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVORA_LINUX_BUILD="$PWD/build" >/dev/null
cmake --build build-web -j"$(nproc)"
# puppeteer-core, which drives Firefox in the page's tests, as pinned in
# tests/web/package-lock.json, into build-web/npm/; it downloads no browser.
# Installed again only when the pin changes.
lock_hash=$(sha256sum tests/web/package-lock.json | cut -d' ' -f1)
if [ "$(cat build-web/npm/installed 2>/dev/null)" != "$lock_hash" ]; then
    rm -rf build-web/npm
    mkdir -p build-web/npm
    cp tests/web/package.json tests/web/package-lock.json build-web/npm/
    (cd build-web/npm && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
    echo "$lock_hash" >build-web/npm/installed
fi
