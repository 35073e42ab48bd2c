#!/usr/bin/env bash
# Peak memory and time of reading a page beside a page of many links: a file whose last page
# carries LINKS link annotations (200,000 by default, each an object of about 80 bytes), read by
# `qst-probe render` of page 1 (which has none) and of the last page, and by `qst-probe items
# --all`, beside `pdftoppm` of page 1 and `pdftotext` of the whole file. Prints each run's
# maximum resident set size (GNU time) and seconds, medians of RUNS runs, and our peak over the
# peer's. The goal: page 1 renders in under 50 MB, however many links the other page carries.
# usage: bench/annotations-memory.sh [LINKS] [RUNS]   (QST_PROBE=path uses an existing probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
links="${1:-200000}"
runs="${2:-3}"
work="$root/build/bench-annotations"
mkdir -p "$work"

source "$root/bench/common.sh"
# Memory does not depend on profile guidance: the plain optimised build is enough here.
probe="${QST_PROBE:-$(bench_plain_probe "$root")}"

file="$work/links.pdf"
python3 "$root/bench/make-annotations-pdf.py" "$file" "$links" 2
last=2

# measure NAME COMMAND...: runs the command RUNS times under GNU time; records and prints the
# median peak (MB) and time (s).
declare -A peak
measure() {
    local name=$1
    shift
    local kb=() secs=()
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%M %e' -o "$work/time.txt" "$@" >/dev/null 2>&1
        read -r k s <"$work/time.txt"
        kb+=("$k")
        secs+=("$s")
    done
    local k s
    k=$(printf '%s\n' "${kb[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    s=$(printf '%s\n' "${secs[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    peak[$name]=$k
    awk -v n="$name" -v k="$k" -v s="$s" 'BEGIN { printf "%-30s %8.1f MB %7.2f s\n", n, k / 1024, s }'
}

echo "== $(basename "$file") ($(stat -c%s "$file") bytes, $links links on page $last of $last)"
measure "qst-probe render page 1" "$probe" render "$file" 1 72 "$work/ours-1.png"
measure "qst-probe render page $last" "$probe" render "$file" "$last" 72 "$work/ours-last.png"
measure "qst-probe items --all" "$probe" items --all "$file"
measure "pdftoppm page 1" pdftoppm -r 72 -f 1 -l 1 -png "$file" "$work/pdftoppm"
measure "pdftotext" pdftotext "$file" "$work/pdftotext.txt"

ratio() { awk -v a="${peak[$1]}" -v b="${peak[$2]}" 'BEGIN { printf "%.2f", a / b }'; }
echo "peak memory, ours / peer's: render page 1 / pdftoppm $(ratio "qst-probe render page 1" "pdftoppm page 1"), items --all / pdftotext $(ratio "qst-probe items --all" pdftotext)"
if [ "${peak[qst-probe render page 1]}" -lt $((50 * 1024)) ]; then
    echo "goal met: page 1 renders in under 50 MB"
else
    echo "goal missed: page 1 takes $((${peak[qst-probe render page 1]} / 1024)) MB (goal: under 50 MB)"
fi
