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
    fonts-dejavu-core fonts-comic-neue # the window's fonts
    desktop-file-utils appstream       # validating the desktop entry and metainfo
    dpkg-dev file lintian              # the .deb: dpkg-shlibdeps, dpkg-deb, its check
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages (run as root to install them): ${missing[*]}" >&2
    exit 1
fi
echo "installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
