#!/usr/bin/env bash
# Builds the web edition in build-web/ (see docs/WEB.md): the page's files
# in build-web/web/site/, its tests registered with ctest there. It takes the
# payload generator, the catalogues' compiler and the tests' tools
# (vora_brand, image_tool) from the Linux build in build/: it builds that
# first if it has not been, and else brings those four up to date, so that
# a changed generator never leaves an old payload or catalogue in the page.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh web browser
if [ -x build/cli/vora_brand ] && [ -x build/tests/e2e/image_tool ]; then
    cmake --build build -j"$(nproc)" --target make_payload make_catalogue vora_brand image_tool
else
    bash scripts/build.sh
fi
# emcmake's own checks link with Emscripten's tools, which need Debian's
# node modules; the build itself finds them by itself (web/WebBuild.cmake).
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVORA_LINUX_BUILD="$PWD/build" >/dev/null
cmake --build build-web -j"$(nproc)"
