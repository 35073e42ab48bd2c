#!/usr/bin/env bash
# Times reading every object and decoding every stream of a large PDF with `qst-probe walk`
# against `mutool clean -d` and `qpdf --stream-data=uncompress` on the same file, and prints
# each peer's time divided by ours (above 1: we are faster). The goal is to be no slower than
# the fastest peer. Two inputs: a classic-table file and the same file with object streams.
# usage: bench/reader-objects.sh [PAGES]   (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-4000}"
work="$root/build/bench-reader"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

python3 "$root/bench/make-large-pdf.py" "$work/large.pdf" "$pages"
qpdf --object-streams=generate "$work/large.pdf" "$work/large-objstm.pdf"

for input in large large-objstm; do
    file="$work/$input.pdf"
    echo "== $input.pdf ($(stat -c%s "$file") bytes; $("$probe" walk "$file" | tr '\n' ' '))"
    hyperfine --warmup 1 --runs 5 --export-json "$work/$input.json" \
        -n quillstone "$probe walk $file" \
        -n mutool "mutool clean -d $file $work/out-mutool.pdf" \
        -n qpdf "qpdf --stream-data=uncompress $file $work/out-qpdf.pdf" >/dev/null
    python3 "$root/bench/report.py" "$work/$input.json" quillstone mutool,qpdf fastest
done
