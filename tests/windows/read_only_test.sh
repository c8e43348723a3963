#!/usr/bin/env bash
# Runs the read-only attribute's case under Wine as a Unix user whom file
# modes bind. Wine marks a file read-only by clearing its Unix write bits,
# which root ignores through CAP_DAC_OVERRIDE: as root the case runs without
# that capability (nor CAP_DAC_READ_SEARCH), still root and so still the
# owner of the files. It runs in a Wine prefix of its own, since Wine's server
# does the opens and must be started without the capability too.
#   read_only_test.sh WINE_RUNNER FOLDER conversion_tests.exe
set -euo pipefail
runner=$1 folder=$2 program=$3
bound=()
[ "$(id -u)" != 0 ] || bound=(setpriv --bounding-set=-dac_override,-dac_read_search --)
status=0
"${bound[@]}" bash "$runner" "$folder" "$program" --gtest_filter='WindowsReadOnly.*' || status=$?
bash "$runner" "$folder" --stop
exit "$status"
