#!/usr/bin/env bash
# Times drawing every page of a vector-heavy PDF and of a text-heavy PDF (and, when the shared
# corpus is beside the checkout, a real paper with embedded fonts) at 150 dpi: `qst-probe
# render` (one run per page, the way the probe draws) against `mutool draw -r 150` and `pdftoppm -r 150 -png` (one
# run for the whole file). Prints each peer's time divided by ours (above 1: we are faster).
# The goal is to be faster than pdftoppm and within 1.5 times mutool.
# usage: bench/render-pages.sh [PAGES]   (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-20}"
work="$root/build/bench-render"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

python3 "$root/bench/make-render-pdf.py" vector "$work/vector.pdf" "$pages"
python3 "$root/bench/make-render-pdf.py" text "$work/text.pdf" "$pages"

# bench_file LABEL FILE PAGES: one hyperfine run of the three renderers, then the ratios.
bench_file() {
    local label=$1 file=$2 count=$3
    local ours="for p in \$(seq 1 $count); do $probe render $file \$p 150 $work/ours.png; done"
    echo "== $label ($(stat -c%s "$file") bytes, $count pages, 150 dpi)"
    hyperfine --warmup 1 --runs 5 --export-json "$work/render.json" \
        -n quillstone "bash -c '$ours'" \
        -n mutool "mutool draw -q -r 150 -o $work/mutool-%d.png $file 1-$count" \
        -n pdftoppm "pdftoppm -r 150 -l $count -png $file $work/pdftoppm" >/dev/null
    python3 "$root/bench/report.py" "$work/render.json" quillstone mutool,pdftoppm \
        faster:pdftoppm within:1.5:mutool
}

bench_file vector.pdf "$work/vector.pdf" "$pages"
bench_file text.pdf "$work/text.pdf" "$pages"
paper="$root/../shared/corpus/multi-column/pdfjs__tracemonkey.pdf"
if [ -f "$paper" ]; then
    bench_file tracemonkey.pdf "$paper" 14
fi
