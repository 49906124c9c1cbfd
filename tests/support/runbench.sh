#!/usr/bin/env bash
# Runs a benchmark as a test: runbench.sh <pattern> <program> [arguments...]. Prints what the
# benchmark printed; fails when it ended with an error or, for a pattern that is not empty, when
# no line of its output matches the pattern (grep -E).
set -uo pipefail
expect=$1
shift
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne 0 ]; then
    echo "the benchmark ended with status $rc" >&2
    exit 1
fi
if [ -n "$expect" ] && ! grep -Eq -- "$expect" <<<"$out"; then
    echo "no line of the benchmark matches: $expect" >&2
    exit 1
fi
