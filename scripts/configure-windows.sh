#!/usr/bin/env bash
# Configures a Windows cross build (MinGW-w64) in BUILD beside the Linux
# build LINUX_BUILD of the same source, whose make_payload and make_dib it
# runs and whose programs its tests use. ARCH is x86_64 (64-bit Windows, the
# default) or i686 (32-bit Windows). Further arguments go to cmake (build
# type, what to build, ...).
#
#   bash scripts/configure-windows.sh [--arch ARCH] BUILD LINUX_BUILD [CMAKE_ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: bash scripts/configure-windows.sh [--arch x86_64|i686] BUILD LINUX_BUILD [CMAKE_ARGUMENT...]"
arch=x86_64
if [ "${1:-}" = --arch ]; then
    arch=${2:-}
    shift 2 || true
fi
case $arch in x86_64 | i686) ;; *) echo "$usage" >&2; exit 2 ;; esac
if [ $# -lt 2 ]; then
    echo "$usage" >&2
    exit 2
fi
build=$1 linux=$(cd "$2" && pwd)
shift 2
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" -DVORA_LINUX_BUILD="$linux" "$@"
