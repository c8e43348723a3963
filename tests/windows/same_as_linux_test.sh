#!/usr/bin/env bash
# vora_brand.exe under Wine and the Linux vora_brand give the same answers on
# the same images: the same standard output, standard error and exit code
# for each command, and the same bytes in every file they write or change.
# Each runs in a folder of its own holding copies of the same images, under
# the same names, so that the texts name the same files. The images come
# from fixed seeds, so a failure repeats; a failing run keeps its files and
# says where.
#   same_as_linux_test.sh LINUX_VORA_BRAND IMAGE_TOOL WINDOWS_VORA_BRAND.exe LAUNCHER...
set -euo pipefail
linux=$1 image_tool=$2 windows=$3
shift 3
launcher=("$@")

work=$(mktemp -d)
trap 'if [ $? -eq 0 ]; then rm -rf "$work"; else echo "The files of this run are kept in $work"; fi' EXIT
mkdir "$work/images" "$work/linux" "$work/windows"

# A recognized image of random bytes from a seed (tests/e2e/image_tool.cpp).
recognized() { "$image_tool" make "$1" "$2" "$3"; }
recognized "$work/images/image.bin" 2097152 1
recognized "$work/images/short.bin" 1245206 2
recognized "$work/images/big.bin" 2097153 3
# Not recognized: "plain" where the tag at 0x20 should be.
recognized "$work/images/plain.bin" 2097152 4
printf plain | dd of="$work/images/plain.bin" bs=1 seek=$((0x20)) conv=notrunc status=none
# A name beyond the ANSI code page, with spaces: UTF-16 on the command line
# of vora_brand.exe, UTF-8 in what it prints.
named='Прошивка ü 固件 image.bin'
recognized "$work/images/$named" 2097152 5
cp "$work/images/"* "$work/linux/"
cp "$work/images/"* "$work/windows/"

status=0
# run same|code ARGUMENTS...: runs the command in both folders and compares;
# "code" compares the exit code and standard output only, for failures whose
# text carries the system's reason, which each system words its own way.
run() {
    local compare=$1
    shift
    (cd "$work/linux" && "$linux" "$@" >../linux.out 2>../linux.err; echo $? >../linux.code) || true
    (cd "$work/windows" && "${launcher[@]}" "$windows" "$@" >../windows.out 2>../windows.err
        echo $? >../windows.code) || true
    local what=(code out)
    [ "$compare" = same ] && what+=(err)
    for part in "${what[@]}"; do
        if ! cmp -s "$work/linux.$part" "$work/windows.$part"; then
            echo "FAIL: vora_brand $* differs in its $part:"
            diff "$work/linux.$part" "$work/windows.$part" | head -20
            status=1
            return
        fi
    done
    echo "ok: vora_brand $* (exit $(cat "$work/linux.code"))"
}

run same brands
run same brands --json
run same info image.bin plain.bin short.bin big.bin
run same info --json image.bin plain.bin short.bin big.bin
run same verify --brand fte image.bin plain.bin
run same convert --brand Starsat image.bin
run same info image.bin
run same verify --json --brand starsat image.bin
run same convert --brand FTE --output converted.bin short.bin
run same convert --brand samsat --output converted.bin short.bin
run same convert --brand samsat --output converted.bin --force short.bin
run same extract --output block.bin image.bin
run same apply --block block.bin short.bin
run same apply --from image.bin --output applied.bin plain.bin
run same apply --block plain.bin image.bin
run same convert --brand digiclass big.bin
run same info "$named"
run same convert --brand starnet --output "out é 固件.bin" "$named"
run same convert --brand fte "$named"
run same info --json "$named" "out é 固件.bin"
run same convert --brand digiclass plain.bin
run code info missing.bin
run code convert --brand fte missing.bin
run same frobnicate

# Every file written or changed is the same, byte for byte.
if ! diff <(cd "$work/linux" && ls -A) <(cd "$work/windows" && ls -A) >/dev/null; then
    echo "FAIL: the folders hold different files:"
    diff <(cd "$work/linux" && ls -A) <(cd "$work/windows" && ls -A) || true
    status=1
fi
for file in "$work/linux/"*; do
    [ -e "$file" ] || continue
    name=$(basename "$file")
    if cmp -s "$file" "$work/windows/$name"; then
        echo "ok: $name is the same ($(stat -c %s "$file") bytes)"
    else
        echo "FAIL: $name differs"
        status=1
    fi
done
exit $status
