#!/usr/bin/env bash
# Times `qst-probe info` on a 10,000-page PDF made with qpdf: opening lazily (page count and the
# first page) against `qpdf --show-npages`, and listing every page's size and rotation against
# `mutool info` and `pdfinfo -f 1 -l N`. Prints each peer's time divided by ours (above 1: we are
# faster). The goal is that the lazy open is no slower than qpdf (the `goal` line: CPU time on
# the file with object streams). Two inputs: the file qpdf
# writes and the same file with object streams.
# usage: bench/info-pages.sh [PAGES]   (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-10000}"
work="$root/build/bench-info"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

# One page, doubled with qpdf until there are enough, then cut to the page count.
python3 "$root/bench/make-large-pdf.py" "$work/one.pdf" 1
cp "$work/one.pdf" "$work/grow.pdf"
have=1
while [ "$have" -lt "$pages" ]; do
    qpdf --empty --pages "$work/grow.pdf" "$work/grow.pdf" -- "$work/grow2.pdf"
    mv "$work/grow2.pdf" "$work/grow.pdf"
    have=$((have * 2))
done
qpdf "$work/grow.pdf" --pages . "1-$pages" -- "$work/pages.pdf"
qpdf --object-streams=generate "$work/pages.pdf" "$work/pages-objstm.pdf"

for input in pages pages-objstm; do
    file="$work/$input.pdf"
    echo "== $input.pdf ($(stat -c%s "$file") bytes, $(qpdf --show-npages "$file") pages)"
    hyperfine --warmup 1 --runs 10 --export-json "$work/$input.json" \
        -n lazy "$probe info --lazy $file" \
        -n full "$probe info $file" \
        -n qpdf "qpdf --show-npages $file" \
        -n mutool "mutool info $file" \
        -n pdfinfo "pdfinfo -f 1 -l $pages $file" >/dev/null
    python3 "$root/bench/report.py" "$work/$input.json" lazy qpdf fastest
    python3 "$root/bench/report.py" "$work/$input.json" full mutool,pdfinfo
done
# The goal line: counting the pages of the file with object streams, CPU time on one core,
# interleaved, against qpdf.
pin="taskset -c $(($(nproc) - 1))"
file="$work/pages-objstm.pdf"
echo "== pages-objstm.pdf page count (CPU time)"
python3 "$root/bench/interleave.py" --cpu --warmup 1 --runs "${RUNS:-10}" \
    --export-json "$work/count.json" \
    -n lazy "$pin $probe info --lazy $file" \
    -n qpdf "$pin qpdf --show-npages $file" >/dev/null
python3 "$root/bench/report.py" "$work/count.json" lazy qpdf \
    ratio:objstm-10000-pages-count-vs-qpdf:1.0:qpdf
