#!/usr/bin/env bash
# Configures a Windows cross build (MinGW-w64) in BUILD beside the Linux
# build LINUX_BUILD of the same source, whose make_payload and make_dib it
# runs and whose programs its tests use. Further arguments go to cmake
# (build type, what to build, ...).
#
#   bash scripts/configure-windows.sh BUILD LINUX_BUILD [CMAKE_ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
    echo "usage: bash scripts/configure-windows.sh BUILD LINUX_BUILD [CMAKE_ARGUMENT...]" >&2
    exit 2
fi
build=$1 linux=$(cd "$2" && pwd)
shift 2
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVORA_LINUX_BUILD="$linux" "$@"
