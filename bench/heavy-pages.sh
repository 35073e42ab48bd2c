#!/usr/bin/env bash
# The engine's cost where a user's documents are heavy, against the best peer on the same files in
# one run (CPU time on one core, interleaved rounds; peak memory as GNU time's maximum resident
# set size):
# - text of 200 generated scanned-picture pages (`qst-probe text --ocr 3`: no OCR, as the peer
#   reads none) against pdftotext: CPU time at most 1.5 times, peak memory at most 2 times;
# - HTML of 100 generated two-column text pages (a page picture each) against mutool's HTML: CPU
#   time at most 3 times;
# - text of a 1,053-page real-text document (the corpus thesis GeoTopo nine times over, joined by
#   qpdf) against `mutool draw -F txt`: peak memory at most 2 times, and the growth per page from
#   117 to 1,053 pages at most 2 times.
# Ends with one `goal` line per goal.
# usage: bench/heavy-pages.sh   (QST_PROBE=path uses an existing release probe; RUNS=N rounds)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$root/build/bench-heavy"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"
pin="taskset -c $(($(nproc) - 1))"
runs="${RUNS:-5}"

# Median peak kilobytes of three runs of a command.
peak() {
    local peaks=()
    for ((k = 0; k < 3; ++k)); do
        /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>&1
        peaks+=("$(cat "$work/time.txt")")
    done
    printf '%s\n' "${peaks[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

# The generator needs PIL, which the system's interpreter has (python3-pil).
/usr/bin/python3 "$root/bench/make-scan-pdf.py" "$work/scans.pdf" 200
echo "== scans.pdf ($(stat -c%s "$work/scans.pdf") bytes, 200 scanned pages, text)"
python3 "$root/bench/interleave.py" --cpu --warmup 1 --runs "$runs" \
    --export-json "$work/scans.json" \
    -n quillstone "$pin $probe text $work/scans.pdf $work/scans-ours.txt --ocr 3" \
    -n pdftotext "$pin pdftotext $work/scans.pdf $work/scans-pdftotext.txt" >/dev/null
python3 "$root/bench/report.py" "$work/scans.json" quillstone pdftotext \
    ratio:scanned-pages-text-vs-pdftotext:1.5:pdftotext
ours_scan="$(peak "$probe" text "$work/scans.pdf" "$work/scans-ours.txt" --ocr 3)"
peer_scan="$(peak pdftotext "$work/scans.pdf" "$work/scans-pdftotext.txt")"

python3 "$root/bench/make-render-pdf.py" columns "$work/columns.pdf" 100
echo "== columns.pdf ($(stat -c%s "$work/columns.pdf") bytes, 100 two-column pages, HTML)"
python3 "$root/bench/interleave.py" --cpu --warmup 1 --runs "$runs" \
    --export-json "$work/html.json" \
    -n quillstone "rm -rf $work/ours-html*; $pin $probe convert $work/columns.pdf $work/ours-html.html" \
    -n mutool "$pin mutool convert -F html -o $work/mutool.html $work/columns.pdf" >/dev/null
python3 "$root/bench/report.py" "$work/html.json" quillstone mutool \
    ratio:two-column-pages-html-vs-mutool:3.0:mutool

corpus="$root/../shared/corpus"
[ -d "$corpus" ] || corpus="$root/../../shared/corpus" # a worktree beside the checkout
thesis="$corpus/large/pypdf-samples__GeoTopo-komprimiert.pdf"
memory=()
if [ -f "$thesis" ]; then
    qpdf --empty --pages "$thesis" "$thesis" "$thesis" "$thesis" "$thesis" "$thesis" "$thesis" \
        "$thesis" "$thesis" -- "$work/book.pdf"
    echo "== memory: text of GeoTopo (117 pages) and of it nine times over (1,053 pages)"
    memory=("$(peak "$probe" text "$thesis" "$work/b.txt" --ocr 3)"
        "$(peak "$probe" text "$work/book.pdf" "$work/b.txt" --ocr 3)"
        "$(peak mutool draw -q -F txt -o "$work/m.txt" "$thesis")"
        "$(peak mutool draw -q -F txt -o "$work/m.txt" "$work/book.pdf")")
fi
python3 - "$ours_scan" "$peer_scan" "${memory[@]}" <<'PY'
import sys
values = list(map(float, sys.argv[1:]))
def goal(name, ratio, limit):
    print(f"goal {name}: {ratio:.2f} (goal <= {limit:g}) {'met' if ratio <= limit else 'missed'}")
ours_scan, peer_scan = values[:2]
print(f"  peak memory, 200 scans: ours {ours_scan / 1024:.1f} MB, pdftotext {peer_scan / 1024:.1f} MB")
goal("scanned-pages-text-peak-memory-vs-pdftotext", ours_scan / peer_scan, 2)
if len(values) == 6:
    o117, o1053, m117, m1053 = values[2:]
    og, mg = (o1053 - o117) / 936, (m1053 - m117) / 936
    print(f"  peak memory, 117 / 1,053 pages: ours {o117 / 1024:.1f} / {o1053 / 1024:.1f} MB,"
          f" mutool {m117 / 1024:.1f} / {m1053 / 1024:.1f} MB")
    print(f"  growth per page: ours {og:.1f} KB, mutool {mg:.1f} KB")
    goal("real-text-1053-pages-peak-memory-vs-mutool", o1053 / m1053, 2)
    goal("real-text-growth-per-page-vs-mutool", max(og, 0.0) / max(mg, 1.0), 2)
PY
