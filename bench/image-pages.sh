#!/usr/bin/env bash
# Times the page image export to PNG of a 50-page document at 150 dpi: `qst-probe convert
# FILE OUT.png --dpi 150` (one run for the whole file) against `pdftoppm -r 150 -png` and
# `mutool draw -r 150` on the same file in the same run, for a text document and a vector one.
# Prints each peer's time divided by ours (above 1: we are faster). The goal is to be no slower
# than mutool.
# usage: bench/image-pages.sh [PAGES]   (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-50}"
work="$root/build/bench-images"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

python3 "$root/bench/make-render-pdf.py" text "$work/text.pdf" "$pages"
python3 "$root/bench/make-render-pdf.py" vector "$work/vector.pdf" "$pages"

for kind in text vector; do
    file="$work/$kind.pdf"
    echo "== $kind.pdf ($(stat -c%s "$file") bytes, $pages pages, 150 dpi, PNG)"
    hyperfine --warmup 1 --runs 5 --export-json "$work/images.json" \
        -n quillstone "$probe convert $file $work/ours.png --dpi 150" \
        -n mutool "mutool draw -q -r 150 -o $work/mutool-%d.png $file 1-$pages" \
        -n pdftoppm "pdftoppm -r 150 -l $pages -png $file $work/pdftoppm" >/dev/null
    python3 "$root/bench/report.py" "$work/images.json" quillstone mutool,pdftoppm within:1.0:mutool
done
