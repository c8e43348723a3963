#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# window need and the machine lacks. Installs nothing when all is there.
set -euo pipefail

packages=(
    cmake make g++ pkg-config          # the build
    qt6-base-dev zlib1g-dev            # the program
    libcli11-dev nlohmann-json3-dev    # vora_brand's arguments and JSON
    libgtest-dev libgmock-dev libbenchmark-dev # tests and benchmarks
    libx11-dev libxdamage-dev          # the start-up benchmark watches the window's map and paint
    xvfb xdotool x11-utils imagemagick # tests in a real window, screenshots
    x11-xserver-utils                  # xmodmap: letters beyond ASCII on keys of their own, for typing them
    fonts-dejavu-core fonts-comic-neue # the window's fonts
    desktop-file-utils appstream       # validating the desktop entry and metainfo
    dpkg-dev file lintian              # the .deb: dpkg-shlibdeps, dpkg-deb, its check
    clang libclang-rt-dev llvm         # the sanitizer build and libFuzzer; llvm-symbolizer names the frames
    locales libc-l10n                  # the tests in German: localedef and de_DE's source; the C library's German texts
)
# The Windows build and its tests under Wine, without what these packages
# merely recommend (Wine's 32-bit half, its desktop integration).
lean_packages=(
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev # the cross compiler and zlib for it
    wine64                                        # runs the Windows tests
    fonts-wine                                    # Tahoma, Marlett and MS Sans Serif for the window's tests under Wine
)

not_installed() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_lean < <(not_installed "${lean_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages (run as root to install them): ${missing[*]} ${missing_lean[*]}" >&2
    exit 1
fi
echo "installing: ${missing[*]} ${missing_lean[*]}"
apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_lean[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing_lean[@]}"
fi
