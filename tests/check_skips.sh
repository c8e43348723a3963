#!/usr/bin/env bash
# After a ctest run: fails on any test that skipped and is not on the list
# of allowed skips, on any known failure that passes (Node's failing todo,
# Qt Test's expected failure), and on any GoogleTest or Node run whose filter
# selected no test.
#
#   check_skips.sh BUILD_FOLDER JUNIT_FILE ALLOWED_LIST REPORT_FILE
#
# A skip is seen two ways. ctest says which of its tests did not run
# (JUNIT_FILE, from `ctest --output-junit`: a skip by return code or by
# output, a disabled test); the whole output of every test, in
# BUILD_FOLDER/Testing/Temporary/LastTest.log, has each runner's own lines,
# also inside a program that ctest runs as one test (the Windows programs
# under Wine, the fault cases in German, the page's tests), whatever the
# build folder:
# - GoogleTest: "[  SKIPPED ] Suite.Name" for each case that skipped, and
#   "[ DISABLED ] Suite.DISABLED_Name" for each DISABLED_ case left out of a
#   program that runs as one test, counted in its "YOU HAVE N DISABLED
#   TESTS" (more disabled than named is a skip by the ctest test's name);
# - Qt Test: "SKIP   : Class::function(row) reason" for each case that
#   skipped, "XFAIL  : ..." for a check expected to fail that did, and its
#   "Totals: ... N skipped, N blacklisted" line;
# - Node's test runner (TAP): "ok N - name # SKIP" for each case that
#   skipped, "ok N - name # TODO" for a todo that passed (a skip, since it
#   is not counted as a pass), "not ok N - name # TODO" for a todo that
#   failed (a failure: it cannot be allowed).
# A skipped case goes by its own name (GoogleTest's Suite.Name, Qt Test's
# Class::function or Class::function(row), Node's), any other skip by its
# ctest name. A GoogleTest run of no test, or a Node run of none
# ("# tests 0"), is a filter that selected nothing.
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

# From both sources, tab-separated:
#   SKIP  CTEST TEST  NAME  HOW      a skip, to be found on the list
#   FAIL  CTEST TEST  NAME  HOW      a known failure passed off as a pass
#   NONE  CTEST TEST                 a filter that selected no test
found=$(
    {
        # ctest's tests that did not run, their names unescaped.
        sed -n 's/^[[:space:]]*<testcase name="\([^"]*\)".* status="\(notrun\|disabled\)">.*/\1/p' "$junit" |
            sed -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' |
            awk '{ print "CTEST\t" $0 }'
        # Each runner's own lines in each test's output.
        tr -d '\r' <"$log" | awk '
            function report(kind, name, how) {
                if ((kind, test, name) in seen)
                    return
                seen[kind, test, name] = 1
                if (kind == "SKIP")
                    skips[test]++
                print kind "\t" test "\t" name "\t" how
            }
            /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); test = $0; next }
            # GoogleTest.
            /^\[  SKIPPED \] [^ ,]+( \([0-9]+ ms\))?$/ { report("SKIP", $4, "GoogleTest'"'"'s [  SKIPPED ]"); next }
            /^\[==========\] 0 tests from / { print "NONE\t" test; next }
            /^\[ DISABLED \] [^ ]+$/ { report("SKIP", $4, "GoogleTest'"'"'s [ DISABLED ]"); disabled[test]++; next }
            /^  YOU HAVE [0-9]+ DISABLED TESTS?$/ {
                if ($3 > disabled[test] + 0)
                    report("SKIP", test, "GoogleTest: " substr($0, 3))
                next
            }
            # Qt Test: "SKIP   : WindowTest::inEachLanguage(French) why".
            /^(SKIP|XFAIL)  *: [^ ]+\(/ {
                name = $3
                sub(/\(\)$/, "", name)
                if ($1 == "SKIP")
                    report("SKIP", name, "Qt Test'"'"'s SKIP")
                else
                    report("FAIL", name, "Qt Test'"'"'s XFAIL, a check expected to fail")
                next
            }
            /^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/ {
                skipped = $6 + 0
                if (skipped > skips[test] + 0)
                    report("SKIP", test, "Qt Test: " $0)
                if ($0 ~ / [1-9][0-9]* blacklisted/)
                    report("SKIP", test, "Qt Test: " $0)
                next
            }
            # Node (TAP), its cases at any depth. A case whose name matches
            # no --test-name-pattern is a skip too.
            /^[ \t]*(not )?ok [0-9]+ - .* # (SKIP|TODO)/ {
                name = $0
                sub(/^[ \t]*(not )?ok [0-9]+ - /, "", name)
                sub(/ # (SKIP|TODO).*$/, "", name)
                if ($0 ~ /^[ \t]*not ok .* # TODO/)
                    report("FAIL", name, "Node'"'"'s todo that failed (not ok ... # TODO)")
                else if ($0 ~ / # TODO/)
                    report("SKIP", name, "Node'"'"'s todo that passed (ok ... # TODO)")
                else
                    report("SKIP", name, "Node'"'"'s # SKIP")
                next
            }
            /^# tests 0$/ { print "NONE\t" test }'
    } | awk -F'\t' '
        $1 == "CTEST" { ctest[$2] = 1; next }
        $1 == "SKIP" { inside[$2] = 1; print; next }
        { print }
        END { for (t in ctest) if (!(t in inside)) print "SKIP\t" t "\t" t "\tctest: not run" }'
)

status=0
while IFS=$'\t' read -r kind test name how; do
    case $kind in
    NONE)
        echo "FAIL: $test: its filter selected no test"
        status=1
        ;;
    FAIL)
        echo "FAIL: $name in $test ($build): $how; a known failure fails the run"
        status=1
        ;;
    SKIP)
        entry=$(awk -F' [|] ' -v name="$name" '!/^[ \t]*#/ && $1 == name { print; exit }' "$allowed")
        if [ -z "$entry" ]; then
            echo "FAIL: $name skipped ($how; in $test, $build) and is not on $allowed"
            status=1
        else
            echo "$name (in $test, $build): ${entry#* | }" >>"$report"
        fi
        ;;
    esac
done <<<"$found"
exit "$status"
