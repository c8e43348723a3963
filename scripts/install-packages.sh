#!/usr/bin/env bash
# Installs, from Debian's packages, those of the named groups that the
# machine lacks; every group when none is named. Installs nothing when all
# is there.
#
#   bash scripts/install-packages.sh [GROUP...]
set -euo pipefail

# One group per purpose; each script asks for those it needs.
declare -A groups=(
    # Building the window and running it (scripts/run.sh).
    [window]="cmake make g++ pkg-config qt6-base-dev zlib1g-dev
              fonts-dejavu-core fonts-comic-neue   # the window's fonts; DejaVu Sans draws Arabic too
              qt6-translations-l10n"               # Qt's own words (Yes, No, the file dialog) in French and Arabic
    # vora_brand's arguments and JSON.
    [cli]="libcli11-dev nlohmann-json3-dev"
    [tests]="libgtest-dev libgmock-dev
             imagemagick x11-utils                 # screenshots and window properties in the real-window tests
             x11-xserver-utils                     # xmodmap: letters beyond ASCII on keys of their own, for typing them
             locales libc-l10n                     # the tests in German, French, Arabic: localedef and the locales' sources; the C library's texts
             gettext"                              # msgfmt --check: the window's catalogues as gettext reads them
    # An X server of our own and the programs that drive it (the real-window
    # tests, the start-up benchmark); libx11-dev for xdnd_drop and startup_bench.
    [display]="xvfb xdotool libx11-dev"
    # Making the release (scripts/package.sh): the .deb with dpkg-shlibdeps
    # and dpkg-deb; strip-nondeterminism sets the zip's member times.
    [packaging]="dpkg-dev file strip-nondeterminism"
    # Checking it (the tests): the desktop entry, the metainfo and the .deb;
    # a headless Wayland desktop (Weston, Qt's Wayland backend) to read the
    # app id the window sends; diffoscope (and unzip for it) to show where two
    # builds of the release differ; the desktop's database of file types and
    # GIO (gio info, gio mime) to see the images' type as a file manager does.
    [package-checks]="desktop-file-utils appstream lintian weston qt6-wayland diffoscope-minimal unzip
                      shared-mime-info libglib2.0-bin"
    # The Windows builds, 64- and 32-bit: the cross compilers and zlib for
    # them (one package holds both architectures' zlib).
    [windows]="g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev"
    # Running the Windows programs, 64- and 32-bit (wine32 is an i386
    # package: the architecture is added first); Wine's fonts (Tahoma,
    # Marlett, MS Sans Serif) for the window's tests under it.
    [wine]="wine64 wine32:i386 fonts-wine"
    # The sanitizer build and libFuzzer; llvm-symbolizer names the frames.
    [sanitizers]="clang libclang-rt-dev llvm"
    # Google Benchmark; the start-up benchmark watches the window's map and paint.
    [benchmarks]="libbenchmark-dev libxdamage-dev"
    # Redrawing the committed pictures (tools/draw_pictures/redraw.sh, with
    # the window's group): ImageMagick assembles the banner and the icon.
    [pictures]="imagemagick"
    # The web edition (web/): Emscripten compiles the engine to WebAssembly;
    # its tools run on node.
    [web]="emscripten nodejs"
    # The page's tests, benchmark and screenshot: headless browsers (Firefox for the
    # page's tests without the File System Access API, driven by puppeteer-core).
    [browser]="chromium firefox-esr"
)
# Installed without what they merely recommend (Wine's desktop
# integration; for the window, GTK's platform theme and OpenGL's headers,
# which it does not use; for Weston and diffoscope, the desktop and
# the many format tools they suggest; for Emscripten, numpy and d3; for
# Chromium, its desktop helpers).
lean_groups=" window windows wine package-checks web browser "

if [ $# -eq 0 ]; then
    set -- "${!groups[@]}"
fi
packages=()
lean_packages=()
for group in "$@"; do
    if [ -z "${groups[$group]+set}" ]; then
        echo "install-packages.sh: no group '$group'; groups: ${!groups[*]}" >&2
        exit 2
    fi
    mapfile -t members < <(sed 's/#.*//' <<<"${groups[$group]}" | tr -s ' \n' '\n' | sed '/^$/d')
    if [[ $lean_groups == *" $group "* ]]; then
        lean_packages+=("${members[@]}")
    else
        packages+=("${members[@]}")
    fi
done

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
# Another install (a second build command, unattended upgrades) may hold the
# package lock: wait for it rather than fail.
apt_get() { apt-get -o DPkg::Lock::Timeout=900 "$@"; }
# Packages of another architecture (name:arch) need it added once, before
# the package lists are read.
for package in "${missing[@]}" "${missing_lean[@]}"; do
    [[ $package == *:* ]] || continue
    architecture=${package##*:}
    if ! dpkg --print-foreign-architectures | grep -qx "$architecture" &&
        [ "$architecture" != "$(dpkg --print-architecture)" ]; then
        echo "adding the $architecture architecture"
        dpkg --add-architecture "$architecture"
    fi
done
apt_get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt_get install -y -qq "${missing[@]}"
fi
if [ ${#missing_lean[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt_get install -y -qq --no-install-recommends "${missing_lean[@]}"
fi
