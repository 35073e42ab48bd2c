#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz for MINUTES minutes each (default 1), one after the
# other, through tests/fuzz/run-fuzz.sh (which builds them with clang first). Prints one line
# per target and exits 1 when any target found something; its inputs are in
# build/fuzz/artifacts/ (copy one into tests/fuzz/regressions/<target>/ with its fix).
# usage: scripts/run-fuzz.sh [MINUTES] [extra libFuzzer flags...]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-1}"
shift || true
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
    echo "run-fuzz: MINUTES must be a whole number of at least 1, not '$minutes'" >&2
    exit 2
fi
logs="$root/build/fuzz/logs"
mkdir -p "$logs"
found=0
for target in $(sed -n 's/^qst_fuzz_target(\([a-z_0-9]*\) .*/\1/p' "$root/tests/fuzz/CMakeLists.txt"); do
    log="$logs/$target.log"
    if QST_FUZZ_TARGET="$target" "$root/tests/fuzz/run-fuzz.sh" $((minutes * 60)) "$@" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$target: ${minutes} min, ${runs:-?} runs, no finding"
    else
        found=1
        echo "$target: FINDING (see $log and build/fuzz/artifacts/)"
    fi
done
exit "$found"
