#!/usr/bin/env bash
# After a ctest run: fails on any test that skipped and is not on the list
# of allowed skips, and on any GoogleTest or Node run whose filter selected
# no test.
#
#   check_skips.sh BUILD_FOLDER JUNIT_FILE ALLOWED_LIST REPORT_FILE
#
# A skip is seen two ways. ctest says which of its tests did not run
# (JUNIT_FILE, from `ctest --output-junit`: a skip by return code or by
# output, a disabled test); the whole output of every test, in
# BUILD_FOLDER/Testing/Temporary/LastTest.log, has GoogleTest's
# "[  SKIPPED ] Suite.Name" line for each case that skipped, also inside a
# program that ctest runs as one test (the Windows programs under Wine, the
# fault cases in German), and Node's test runner's TAP line
# "ok N - name # SKIP" for each of its cases that skipped (the page's tests,
# tests/web/). A skipped GoogleTest or Node case goes by its own name, any
# other skip by its ctest name. A GoogleTest run of no test, or a Node run
# of none ("# tests 0"), is a filter that selected nothing.
#
# ALLOWED_LIST (tests/allowed-skips.txt) holds one skip a line:
#   NAME | why it may skip | the kind of machine on which it does run
# Each allowed skip that happened is appended to REPORT_FILE, with the ctest
# test it happened in and the reason from the list.
set -euo pipefail
build=$1 junit=$2 allowed=$3 report=$4
log=$build/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "FAIL: no ctest log in $build" >&2; exit 1; }
[ -f "$junit" ] || { echo "FAIL: no ctest results in $junit" >&2; exit 1; }

# The list, checked: every entry has a name, a reason and where it runs.
awk -F' [|] ' '
    /^[ \t]*(#|$)/ { next }
    NF != 3 || $1 == "" || $2 == "" || $3 == "" {
        printf "FAIL: %s line %d is not \"NAME | reason | where it runs\": %s\n", FILENAME, FNR, $0
        bad = 1
    }
    END { exit bad }' "$allowed"

# "SKIP<tab>CTEST TEST<tab>NAME" and "NONE<tab>CTEST TEST" lines, from both sources.
found=$(
    {
        # ctest's tests that did not run, their names unescaped.
        sed -n 's/^[[:space:]]*<testcase name="\([^"]*\)".* status="\(notrun\|disabled\)">.*/\1/p' "$junit" |
            sed -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' |
            awk '{ print "CTEST\t" $0 }'
        # GoogleTest's own lines in each test's output.
        tr -d '\r' <"$log" | awk '
            /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); test = $0; next }
            /^\[  SKIPPED \] [^ ,]+( \([0-9]+ ms\))?$/ {
                name = $4
                if (!((test, name) in seen)) { seen[test, name] = 1; print "SKIP\t" test "\t" name }
                next
            }
            /^\[==========\] 0 tests from / { print "NONE\t" test; next }
            # Node: a case whose name matches no --test-name-pattern is a skip too.
            /^[ \t]*ok [0-9]+ - .* # SKIP/ {
                name = $0
                sub(/^[ \t]*ok [0-9]+ - /, "", name)
                sub(/ # SKIP.*$/, "", name)
                if (!((test, name) in seen)) { seen[test, name] = 1; print "SKIP\t" test "\t" name }
                next
            }
            /^# tests 0$/ { print "NONE\t" test }'
    } | awk -F'\t' '
        $1 == "CTEST" { ctest[$2] = 1; next }
        $1 == "SKIP" { gtest[$2] = 1; print; next }
        { print }
        END { for (t in ctest) if (!(t in gtest)) print "SKIP\t" t "\t" t }'
)

status=0
while IFS=$'\t' read -r kind test name; do
    case $kind in
    NONE)
        echo "FAIL: $test: its filter selected no test"
        status=1
        ;;
    SKIP)
        entry=$(awk -F' [|] ' -v name="$name" '!/^[ \t]*#/ && $1 == name { print; exit }' "$allowed")
        if [ -z "$entry" ]; then
            echo "FAIL: $name skipped (in $test, $build) and is not on $allowed"
            status=1
        else
            echo "$name (in $test, $build): ${entry#* | }" >>"$report"
        fi
        ;;
    esac
done <<<"$found"
exit "$status"
