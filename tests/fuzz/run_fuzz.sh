#!/usr/bin/env bash
# Runs one fuzz target of the build's list (targets.txt, written by
# tests/fuzz/CMakeLists.txt: name, program, seed folder, runs, tab-separated).
#
#   run_fuzz.sh TARGETS NAME          the bounded run of the test command: the
#                                     seeds, then mutations up to the target's
#                                     fixed number of runs from a fixed random
#                                     seed: the same inputs on every machine,
#                                     however fast; what it finds new is
#                                     thrown away afterwards
#   run_fuzz.sh TARGETS NAME SECONDS  a long run: mutates for SECONDS, keeping
#                                     what it finds new in NAME/corpus/
#                                     (beside TARGETS) for the next long run
#
# Inputs are at most 4 KiB longer than the longest seed, and no single
# allocation may exceed 64 MiB. An input that violates a property or a
# sanitizer's rule is kept in NAME/crashes/ (beside TARGETS) and the status is non-zero.
set -euo pipefail
targets=$1 name=$2 seconds=${3:-}

program= seeds= runs=
while IFS=$'\t' read -r entry entry_program entry_seeds entry_runs; do
    if [ "$entry" = "$name" ]; then
        program=$entry_program seeds=$entry_seeds runs=$entry_runs
    fi
done <"$targets"
if [ -z "$program" ]; then
    echo "no fuzz target named '$name'; there are: $(cut -f1 "$targets" | tr '\n' ' ')" >&2
    exit 2
fi

out=$(cd "$(dirname "$targets")" && pwd)/$name
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/crashes" "$work/new"
longest=$(find "$seeds" -type f -printf '%s\n' | sort -n | tail -n 1)
options=(-max_len=$((longest + 4096)) -len_control=0 -timeout=60 -malloc_limit_mb=64
    -artifact_prefix="$out/crashes/" -print_final_stats=1)

# The targets' scratch files go into the work folder too.
export TMPDIR=$work
if [ -z "$seconds" ]; then
    # -reload=0: the first corpus folder is not read again every second,
    # which would let the clock choose among inputs.
    "$program" "${options[@]}" -runs="$runs" -seed=1 -reload=0 "$work/new" "$seeds"
else
    mkdir -p "$out/corpus"
    "$program" "${options[@]}" -max_total_time="$seconds" "$out/corpus" "$seeds"
fi
