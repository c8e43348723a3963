#!/usr/bin/env bash
# Builds the web edition in build-web/ (see docs/WEB.md): the page's files
# in build-web/web/site/, its tests registered with ctest there. It takes the
# payload generator, the catalogues' compiler and the tests' tools
# (vora_brand, image_tool) from the Linux build in build/, which it builds
# first if it has not been.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh web browser
if [ ! -x build/resources/make_payload ] || [ ! -x build/resources/make_catalogue ] ||
    [ ! -x build/cli/vora_brand ] || [ ! -x build/tests/e2e/image_tool ]; then
    bash scripts/build.sh
fi
# emcmake's own checks link with Emscripten's tools, which need Debian's
# node modules; the build itself finds them by itself (web/WebBuild.cmake).
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVORA_LINUX_BUILD="$PWD/build" >/dev/null
cmake --build build-web -j"$(nproc)"
