#!/usr/bin/env bash
# Times turning every page of a text PDF into text: `qst-probe items --all` (each page drawn for
# conversion and built into text items, one line per item) against `pdftotext` and
# `mutool draw -F txt`, one run each for the whole file. Inputs: a PDF of PAGES pages of running
# text in the standard fonts (60 lines a page) and, when the shared corpus is beside the
# checkout, a real paper and a real thesis with embedded fonts. Prints each peer's time divided by
# ours (above 1: we are faster). The goals: faster than pdftotext, and at most mutool's CPU time on
# the paper, the thesis and a generated 1,000-page document (one `goal` line each). Times are CPU
# times (interleave.py --cpu). `quillstone` is the release build as
# it ships (link-time and profile-guided optimisation); `no-pgo` is the same build without the
# profile, shown beside it.
# usage: bench/items-pages.sh [PAGES]   (QST_PROBE=path times an existing release probe alone)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-100}"
work="$root/build/bench-items"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"
plain=""
if [ -z "${QST_PROBE:-}" ]; then
    plain="$(bench_plain_probe "$root")"
fi

python3 "$root/bench/make-render-pdf.py" text "$work/text.pdf" "$pages"

# Every tool here runs on one thread: all run on the same core, which keeps the scheduler's
# moves between cores out of the times.
pin="taskset -c $(($(nproc) - 1))"

# bench_file LABEL FILE PAGES [GOAL...]: the text extractions timed in turn, then the ratios and
# the goals (report.py's).
bench_file() {
    local label=$1 file=$2 count=$3
    shift 3
    echo "== $label ($(stat -c%s "$file") bytes, $count pages)"
    local extra=() peers=pdftotext,mutool
    if [ -n "$plain" ]; then
        extra=(-n no-pgo "$pin $plain items --all $file > $work/plain.txt")
        peers=no-pgo,$peers
    fi
    python3 "$root/bench/interleave.py" --cpu --warmup 2 --runs "${RUNS:-20}" --export-json "$work/items.json" \
        -n quillstone "$pin $probe items --all $file > $work/ours.txt" "${extra[@]}" \
        -n pdftotext "$pin pdftotext $file $work/pdftotext.txt" \
        -n mutool "$pin mutool draw -q -F txt -o $work/mutool.txt $file" >/dev/null
    python3 "$root/bench/report.py" "$work/items.json" quillstone "$peers" faster:pdftotext "$@"
}

bench_file text.pdf "$work/text.pdf" "$pages"
python3 "$root/bench/make-render-pdf.py" text "$work/text-1000.pdf" 1000
bench_file text-1000.pdf "$work/text-1000.pdf" 1000 ratio:text-1000-pages-vs-mutool:1.0:mutool
corpus="$root/../shared/corpus"
[ -d "$corpus" ] || corpus="$root/../../shared/corpus" # a worktree beside the checkout
paper="$corpus/multi-column/pdfjs__tracemonkey.pdf"
if [ -f "$paper" ]; then
    bench_file tracemonkey.pdf "$paper" 14 ratio:tracemonkey-text-vs-mutool:1.0:mutool
fi
thesis="$corpus/large/pypdf-samples__GeoTopo-komprimiert.pdf"
if [ -f "$thesis" ]; then
    bench_file GeoTopo.pdf "$thesis" 117 ratio:GeoTopo-text-vs-mutool:1.0:mutool
fi
