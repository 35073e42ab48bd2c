#!/usr/bin/env bash
# Times drawing every page of a vector-heavy PDF and of a text-heavy PDF (and, when the shared
# corpus is beside the checkout, a real paper with embedded fonts and image-heavy pages: a
# photo, a JPEG 2000 scan, fax and other scans, and shading and pattern pages) at 150 dpi: `qst-probe
# render` (one run per page, the way the probe draws) against `mutool draw -r 150` and `pdftoppm -r 150 -png` (one
# run for the whole file). Prints each peer's time divided by ours (above 1: we are faster).
# The goal is to be faster than pdftoppm and within 1.5 times mutool; on image, shading and
# pattern pages, no slower than mutool.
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

# bench_file LABEL FILE PAGES [GOAL...]: one hyperfine run of the three renderers, then the
# ratios and the goals (report.py's; by default faster than pdftoppm, within 1.5 x mutool).
bench_file() {
    local label=$1 file=$2 count=$3
    shift 3
    local goals=("$@")
    [ "${#goals[@]}" -eq 0 ] && goals=(faster:pdftoppm within:1.5:mutool)
    local ours="$probe render $file 1-$count 150 $work/ours-%d.png"
    echo "== $label ($(stat -c%s "$file") bytes, $count pages, 150 dpi)"
    hyperfine --warmup 1 --runs 5 --export-json "$work/render.json" \
        -n quillstone "bash -c '$ours'" \
        -n mutool "mutool draw -q -r 150 -o $work/mutool-%d.png $file 1-$count" \
        -n pdftoppm "pdftoppm -r 150 -l $count -png $file $work/pdftoppm" >/dev/null
    python3 "$root/bench/report.py" "$work/render.json" quillstone mutool,pdftoppm "${goals[@]}"
}

bench_file vector.pdf "$work/vector.pdf" "$pages"
bench_file text.pdf "$work/text.pdf" "$pages"
paper="$root/../shared/corpus/multi-column/pdfjs__tracemonkey.pdf"
if [ -f "$paper" ]; then
    bench_file tracemonkey.pdf "$paper" 14
fi
corpus="$root/../shared/corpus"
for image in dct/pypdf-samples__pdflatex-image.pdf jpx/tika__testPDF_jpeg2000.pdf \
    ccitt/qpdf__fax-decode-parms.pdf scanned/tika__testOCR.pdf scanned/pdfjs__issue13372.pdf; do
    if [ -f "$corpus/$image" ]; then
        count=$(pdfinfo "$corpus/$image" 2>/dev/null | awk '/^Pages:/ {print $2}')
        bench_file "$(basename "$image")" "$corpus/$image" "${count:-1}" within:1.0:mutool
    fi
done
# Shading and pattern pages: axial and radial gradients, shading patterns, tiling cells.
for shaded in shading/pdfium-gen__shade.pdf pattern/pdfium__bug_42271010.pdf \
    pattern/pdfjs__pattern_text_embedded_font.pdf; do
    if [ -f "$corpus/$shaded" ]; then
        bench_file "$(basename "$shaded")" "$corpus/$shaded" 1 within:1.0:mutool
    fi
done
# The vector-heavy page of a real thesis (page 31 of GeoTopo, about 6,100 paths) at 150 dpi, in
# CPU time on one core, interleaved: at most mutool's.
thesis="$corpus/large/pypdf-samples__GeoTopo-komprimiert.pdf"
[ -f "$thesis" ] || thesis="$root/../../shared/corpus/large/pypdf-samples__GeoTopo-komprimiert.pdf"
if [ -f "$thesis" ]; then
    pin="taskset -c $(($(nproc) - 1))"
    echo "== GeoTopo.pdf page 31 (vector-heavy, 150 dpi, CPU time)"
    python3 "$root/bench/interleave.py" --cpu --warmup 1 --runs "${RUNS:-10}" \
        --export-json "$work/vector-page.json" \
        -n quillstone "$pin $probe render $thesis 31 150 $work/ours-31.png" \
        -n mutool "$pin mutool draw -q -r 150 -o $work/mutool-31.png $thesis 31" >/dev/null
    python3 "$root/bench/report.py" "$work/vector-page.json" quillstone mutool \
        ratio:GeoTopo-vector-page-vs-mutool:1.0:mutool
fi
