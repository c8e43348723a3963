#!/usr/bin/env bash
# vora_brand.exe and vora_gui.exe are each one file that runs on any
# Windows: they import only DLLs that every Windows carries (the C and C++
# runtimes and winpthread are linked in), and carry the payload as their
# resource EXEFILE/VERSIONHI in French (France), 0x040C. The DLLs named
# after the program are system DLLs it must not import: it loads them when
# it first needs them, which spares every start-up their loading.
#
# And each function it imports, per DLL, is on LIST (its lines "PROGRAM DLL
# FUNCTION" for this program), and each on LIST is imported: the committed
# lists (imports-x86_64.txt, imports-i686.txt) keep the programs to what
# Windows 7 SP1 has, so a new import fails here until its list is changed in
# the same commit, after checking that Windows 7 has the function (or
# looking it up at run time instead, with a fallback; docs/WINDOWS.md).
#   imports_test.sh OBJDUMP PROGRAM.exe LIST [DLL...]
set -euo pipefail
objdump=$1 program=$2 list=$3
shift 3
dump=$("$objdump" -p "$program")

# Windows' own DLLs; anything else (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll, zlib1.dll ...) would have to travel with the program.
system_dlls='^(kernel32|advapi32|shell32|msvcrt|user32|gdi32|comctl32|comdlg32|ntdll|bcrypt|ws2_32)\.dll$'
mapfile -t imports < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
[ ${#imports[@]} -gt 0 ] || { echo "FAIL: no import table found in $program"; exit 1; }
status=0
for dll in "${imports[@]}"; do
    if grep -qiE "$system_dlls" <<<"$dll"; then
        echo "ok: imports $dll (a system DLL)"
    else
        echo "FAIL: imports $dll, which is not a system DLL"
        status=1
    fi
done

for dll in "$@"; do
    found=
    for imported in "${imports[@]}"; do
        [ "${imported,,}" != "${dll,,}" ] || found=1
    done
    if [ -n "$found" ]; then
        echo "FAIL: imports $dll, which it loads only when it needs it"
        status=1
    else
        echo "ok: does not import $dll"
    fi
done

# Each import table entry, "address hint name" (or "address ordinal <none>"
# by ordinal), as "DLL FUNCTION" (or "DLL #ORDINAL").
name=$(basename "$program")
imported=$(awk '
    /^\tDLL Name: / { dll = $3; next }
    /^\tvma: / && dll != "" { table = 1; next }
    table && /^$/ { table = 0; dll = ""; next }
    table && NF >= 3 { print dll, ($3 == "<none>" ? "#" $2 : $3) }' <<<"$dump" | LC_ALL=C sort -u)
[ -n "$imported" ] || { echo "FAIL: no imported function found in $program"; exit 1; }
[ -f "$list" ] || { echo "FAIL: no list of imports $list"; exit 1; }
listed=$(awk -v program="$name" '$1 == program { print $2, $3 }' "$list" | LC_ALL=C sort -u)
if [ "$imported" = "$listed" ]; then
    echo "ok: imports the $(wc -l <<<"$imported") functions on $(basename "$list"), and no other"
else
    echo "FAIL: $name's imports are not those on $list (- listed only, + imported only):"
    diff <([ -z "$listed" ] || echo "$listed") <(echo "$imported") | sed -n 's/^</  -/p; s/^>/  +/p' || true
    echo "  A function that Windows 7 SP1 lacks is looked up at run time, with a fallback;"
    echo "  any other new one goes on the list in the same commit (docs/WINDOWS.md)."
    status=1
fi

# Windows refuses to start a program that asks for a newer subsystem than
# its own: Windows 7 is 6.1.
subsystem=$(awk '$1 == "MajorSubsystemVersion" { major = $2 } $1 == "MinorSubsystemVersion" { minor = $2 }
    END { print major "." minor }' <<<"$dump")
if [[ $subsystem =~ ^([0-9]+)\.([0-9]+)$ ]] && (( BASH_REMATCH[1] * 100 + BASH_REMATCH[2] <= 601 )); then
    echo "ok: asks for subsystem $subsystem, which Windows 7 (6.1) runs"
else
    echo "FAIL: asks for subsystem '$subsystem', newer than Windows 7's 6.1"
    status=1
fi

# The resource directory: type EXEFILE, name VERSIONHI, language 0x040C.
resources=$(sed -n '/The .rsrc Resource Directory section/,/String table/p' <<<"$dump")
for expected in 'name: .*EXEFILE' 'name: .*VERSIONHI' 'ID: 0x00040c'; do
    if grep -qE "$expected" <<<"$resources"; then
        echo "ok: resource directory has '$expected'"
    else
        echo "FAIL: resource directory lacks '$expected'"
        status=1
    fi
done
exit $status
