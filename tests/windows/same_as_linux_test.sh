#!/usr/bin/env bash
# vora_brand.exe under Wine and the Linux vora_brand give the same answers on
# the same images: the same standard output, standard error and exit code
# for each command, and the same bytes in every file they write or change.
# Each runs in a folder of its own holding copies of the same images, under
# the same names, so that the texts name the same files.
#   same_as_linux_test.sh LINUX_VORA_BRAND WINDOWS_VORA_BRAND.exe LAUNCHER...
set -euo pipefail
linux=$1 windows=$2
shift 2
launcher=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/images" "$work/linux" "$work/windows"

put() { printf '%s' "$2" | dd of="$1" bs=1 seek=$(($3)) conv=notrunc status=none; }
recognized() { # FILE LENGTH
    head -c "$2" /dev/urandom >"$1"
    put "$1" SMT05 0x20
    put "$1" maincodeE 0x10010
    [ "$2" -ge $((0x130016)) ] && put "$1" Script 0x130010
    return 0
}
recognized "$work/images/image.bin" 2097152
recognized "$work/images/short.bin" 1245206
recognized "$work/images/big.bin" 2097153
head -c 2097152 /dev/urandom >"$work/images/plain.bin"
# A name beyond the ANSI code page, with spaces: UTF-16 on the command line
# of vora_brand.exe, UTF-8 in what it prints.
named='Прошивка ü 固件 image.bin'
recognized "$work/images/$named" 2097152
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
