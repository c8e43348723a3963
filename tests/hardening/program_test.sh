#!/usr/bin/env bash
# Fails when a program lacks one of its platform's exploit mitigations, and
# names the program and what it lacks. Each listing must be made, so that a
# tool that cannot read the program fails rather than finds nothing.
#
#   program_test.sh [--objdump OBJDUMP] PROGRAM...
#
# Linux (ELF, by readelf): position-independent (PIE), read-only relocations
# (a GNU_RELRO segment) bound at start-up (BIND_NOW, so that all of them are
# read-only), a stack that is not executable, and the stack protector
# (__stack_chk_fail among the symbols it takes from the C library). Stripped
# programs, as in the .deb, keep all of these.
# Windows (PE, by the MinGW-w64 objdump given): ASLR (DYNAMIC_BASE, and the
# relocations that let it move), DEP (NX_COMPAT), and the stack protector:
# code that calls __stack_chk_fail. A 64-bit program has a high-entropy base
# too (HIGH_ENTROPY_VA); a 32-bit one is large-address aware, and marked as
# registering no SEH handler (NO_SEH: GNU ld writes no SafeSEH table, which
# would list the allowed ones), which its code must hold to: no instruction
# writes the head of the thread's SEH chain (%fs:0). libssp is linked in, so its symbol alone proves nothing
# (the checked string functions of _FORTIFY_SOURCE bring it too): the calls
# must be there, which needs the program's symbols, so give it unstripped.
#
# _FORTIFY_SOURCE leaves no mark in a program that happens to make no
# checked call; compile_flags_test.sh checks each file's flags for it.
set -euo pipefail
objdump=objdump
if [ "${1:-}" = --objdump ]; then
    objdump=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: program_test.sh [--objdump OBJDUMP] PROGRAM..." >&2; exit 2; }

status=0
fail() { echo "FAIL: $1: $2"; status=1; }
# check NAME LISTING: each line of the table on standard input, "property
# <tab> pattern <tab> what is missing", holds when the pattern (grep -E) is
# found in the listing.
check() {
    local name=$1 listing=$2 property pattern missing
    while IFS=$'\t' read -r property pattern missing; do
        if grep -Eq -- "$pattern" <<<"$listing"; then
            echo "ok: $name: $property"
        else
            fail "$name" "$missing"
        fi
    done
}

elf() {
    local table
    table=$(printf '%s\t%s\t%s\n' \
        PIE '\(FLAGS_1\) .*\bPIE\b' \
        "not position-independent (no PIE flag: compile and link as PIE)" \
        RELRO '^ *GNU_RELRO ' \
        "no GNU_RELRO segment (relocations stay writable: link with -Wl,-z,relro)" \
        BIND_NOW '\(FLAGS\) .*\bBIND_NOW\b|\(FLAGS_1\) .*\bNOW\b' \
        "no BIND_NOW (partial RELRO only, symbols bound lazily: link with -Wl,-z,now)" \
        "stack not executable" '^ *GNU_STACK .* RW +0x' \
        "the stack may be executable (no GNU_STACK segment of RW alone)" \
        "stack protector" ' UND +__stack_chk_fail(@|$)' \
        "no stack protector (__stack_chk_fail is not referenced: compile with -fstack-protector-strong)")
    check "$2" "$(readelf -W --file-header --program-headers --dynamic --dyn-syms "$1")" <<<"$table"
}

pe() {
    local program=$1 name=$2 headers table calls disassembly
    headers=$("$objdump" -p "$program")
    grep -q '^DllCharacteristics' <<<"$headers" || { fail "$name" "$objdump shows no PE header"; return; }
    table=$(printf '%s\t%s\t%s\n' \
        DYNAMIC_BASE '^\s+DYNAMIC_BASE$' "no DYNAMIC_BASE (no ASLR: link with -Wl,--dynamicbase)" \
        NX_COMPAT '^\s+NX_COMPAT$' "no NX_COMPAT (no DEP: link with -Wl,--nxcompat)" \
        relocations '^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory' \
        "no base relocations (Windows cannot move it, whatever DYNAMIC_BASE says)")
    case $(awk '$1 == "Magic" { print $2 }' <<<"$headers") in
        020b) table+=$'\n'$(printf '%s\t%s\t%s' HIGH_ENTROPY_VA '^\s+HIGH_ENTROPY_VA$' \
            "no HIGH_ENTROPY_VA (ASLR below 4 GiB only: link with -Wl,--high-entropy-va)") ;;
        010b) table+=$'\n'$(printf '%s\t%s\t%s\n' \
            LARGE_ADDRESS_AWARE '^\s+large address aware$' \
            "not large-address aware (2 GiB of addresses only: link with -Wl,--large-address-aware)" \
            NO_SEH '^\s+NO_SEH$' \
            "no NO_SEH (with no SafeSEH table, any handler it registers could be called: link with -Wl,--no-seh)") ;;
        *) fail "$name" "neither a 32-bit (PE32) nor a 64-bit (PE32+) program"; return ;;
    esac
    check "$name" "$headers" <<<"$table"
    # (grep -c reads to the end: objdump is never cut off by a closed pipe.)
    if [ "$("$objdump" -t "$program" | grep -c '^\[ *[0-9]' || true)" -eq 0 ]; then
        fail "$name" "no symbol table, so its stack protector cannot be seen (give the program before it is stripped)"
        return
    fi
    # Calls from the program's own functions: libssp's __stack_chk_fail_local
    # calls it too, whether anything else does or not.
    # (32-bit symbols carry a leading underscore.)
    disassembly=$("$objdump" -d --no-show-raw-insn "$program")
    calls=$(awk '
        /^[0-9a-f]+ <.*>:$/ { inside = $2 }
        /\tcall +[0-9a-f]+ <_?__stack_chk_fail>$/ && inside !~ /^<_?__stack_chk_fail_local>:$/ { calls++ }
        END { print calls + 0 }' <<<"$disassembly")
    if [ "$calls" -gt 0 ]; then
        echo "ok: $name: stack protector ($calls calls of __stack_chk_fail)"
    else
        fail "$name" "no stack protector (no code calls __stack_chk_fail: compile and link with -fstack-protector-strong)"
    fi
    if grep -q '^\s\+NO_SEH$' <<<"$headers"; then
        # An SEH frame is pushed by storing its address in %fs:0.
        local frames
        frames=$(grep -cE '[[:space:]]movl?[[:space:]]+[^,]+,%fs:0x0$' <<<"$disassembly" || true)
        if [ "$frames" -eq 0 ]; then
            echo "ok: $name: registers no SEH handler, as NO_SEH says"
        else
            fail "$name" "marked NO_SEH, yet $frames instructions register an SEH handler (store to %fs:0)"
        fi
    fi
}

for program in "$@"; do
    name=$(basename "$program")
    [ -f "$program" ] || { fail "$name" "no such file: $program"; continue; }
    magic=$(head -c 4 "$program" | od -An -tx1 | tr -d ' \n')
    case $magic in
        7f454c46) elf "$program" "$name" ;;
        4d5a*) pe "$program" "$name" ;;
        *) fail "$name" "neither an ELF nor a PE program ($program)" ;;
    esac
done
exit $status
