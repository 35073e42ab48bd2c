#!/usr/bin/env bash
# The training run of a profile-guided build: runs an instrumented probe over documents unlike
# the benchmarks' own inputs, so that the counts describe conversion in general and not one
# file. Every PDF of the shared corpus (when it is beside the checkout) but the paper that the
# benchmarks time is read, drawn into text
# items, laid out and its first page rendered; synthetic multi-column and vector pages are added
# so that a machine without the corpus still trains the main paths. Failures of single documents
# are expected (the corpus holds damaged files) and ignored; each run is bounded in time.
# usage: bench/pgo-train.sh PROBE WORKDIR
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
probe=$1
work=$2
mkdir -p "$work"

python3 "$root/bench/make-render-pdf.py" columns "$work/columns.pdf" 12
python3 "$root/bench/make-render-pdf.py" vector "$work/vector.pdf" 3

inputs=("$work/columns.pdf" "$work/vector.pdf")
corpus="$root/../shared/corpus"
if [ -d "$corpus" ]; then
    mapfile -t -O "${#inputs[@]}" inputs < <(find "$corpus" -name '*.pdf' \
        ! -name pdfjs__tracemonkey.pdf | sort)
fi

for file in "${inputs[@]}"; do
    timeout 60 "$probe" info "$file" >/dev/null 2>&1
    timeout 60 "$probe" items --all "$file" >/dev/null 2>&1
    timeout 60 "$probe" layout "$file" --flow >/dev/null 2>&1
    timeout 60 "$probe" render "$file" 1 72 "$work/page.png" >/dev/null 2>&1
done
echo "trained on ${#inputs[@]} documents" >&2
