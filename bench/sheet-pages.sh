#!/usr/bin/env bash
# Times the conversion of a 50-page table document to a BIFF workbook (.xls) and to an
# OpenDocument spreadsheet (.ods) beside `pdftotext -layout` on the same file, in one run, and
# prints each one's median time and peak memory with the ratios to pdftotext.
# usage: bench/sheet-pages.sh [PAGES]   (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-50}"
work="$root/build/bench-sheet"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

python3 "$root/bench/make-table-pdf.py" "$work/tables.pdf" "$pages"
file="$work/tables.pdf"
echo "== tables.pdf ($(stat -c%s "$file") bytes, $pages pages of ruled tables)"

# Median seconds and peak kilobytes of RUNS runs of a command.
measure() {
    local runs="$1"
    shift
    local times=() peaks=()
    for ((k = 0; k < runs; ++k)); do
        /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1
        read -r t m <"$work/time.txt"
        times+=("$t")
        peaks+=("$m")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
    printf '%s\n' "${peaks[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

mapfile -t x < <(measure 5 "$probe" convert "$file" "$work/tables.xls")
mapfile -t o < <(measure 5 "$probe" convert "$file" "$work/tables.ods")
mapfile -t p < <(measure 5 pdftotext -layout "$file" "$work/tables.txt")
python3 - "${x[@]}" "${o[@]}" "${p[@]}" <<'PY'
import sys
xt, xm, ot, om, pt, pm = map(float, sys.argv[1:])
pt = max(pt, 0.01)
print(f"  qst-probe convert (.xls)   {xt:8.2f} s  {xm / 1024:8.1f} MB   {xt / pt:6.2f} x pdftotext")
print(f"  qst-probe convert (.ods)   {ot:8.2f} s  {om / 1024:8.1f} MB   {ot / pt:6.2f} x pdftotext")
print(f"  pdftotext -layout          {pt:8.2f} s  {pm / 1024:8.1f} MB")
PY
