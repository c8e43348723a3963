#!/usr/bin/env bash
# vora_brand's command table (tests/cli/, the Linux build's cli_tests) run
# against vora_brand.exe under Wine: every row that needs no POSIX-only
# fault, with the system's reasons for the failures, asked of Windows
# (FormatMessageW) first (system_reasons.exe), and each case's TMPDIR reaching the
# program as TMP and TEMP (with_temp.exe).
#   cli_table_test.sh CLI_TESTS VORA_BRAND.exe SYSTEM_REASONS.exe WITH_TEMP.exe WINE_SH WINE_FOLDER
set -euo pipefail
cli_tests=$1 program=$2 system_reasons=$3 with_temp=$4 wine_sh=$5 wine_folder=$6

reasons=$(mktemp)
trap 'rm -f "$reasons"' EXIT
bash "$wine_sh" "$wine_folder" "$system_reasons" | tr -d '\r' >"$reasons"
echo "The system's reasons:"
cat "$reasons"
# The launcher's words are split at blanks: the paths must have none.
"$cli_tests" --program "$program" --launcher "bash $wine_sh $wine_folder --temp-via $with_temp" \
    --portable-only --reasons "$reasons"
