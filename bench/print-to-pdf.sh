#!/usr/bin/env bash
# Times printing to PDF from `lp` to the finished files: our virtual printer (backend, print
# dispatcher, creator program, PS2PDF with its post-processing: document information and
# display options) against Debian's cups-pdf, on one private cupsd. The same 20 jobs as the
# capture bench (a 10-page PDF each, turned into PostScript by pdftocairo on both queues), from
# the first `lp` to the last PDF in the output folder (ours: and the job records gone). Needs
# root (cupsd, 0700 backends).
# usage: bench/print-to-pdf.sh [JOBS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-20}"
work="$(mktemp -d /tmp/qst-bench-topdf-XXXXXX)"
source "$root/bench/common.sh"
bin="$(CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}" bench_plain_build "$root" \
    qs3krd2portmon qsKRD2PrnInst qsTRNPrnDisp qsTRNCreator)"

cupsd_script="$root/tests/fixtures/private-cupsd.sh"
dispatcher=""
cleanup() {
    [ -n "$dispatcher" ] && { "$bin/qsTRNPrnDisp" -t || true; sleep 0.5; kill "$dispatcher" 2>/dev/null || true; }
    "$cupsd_script" stop "$work" || true
    rm -f /root/PDF/qstpdf_*.pdf
    rm -rf "$work"
}
trap cleanup EXIT

python3 "$root/bench/make-large-pdf.py" "$work/doc.pdf" 10 >/dev/null
"$cupsd_script" start "$work" --env "QST_REGISTRY_DIR=$work/reg" \
    --env "QST_RUNTIME_DIR=$work/run" --backend cups-pdf
export CUPS_SERVER="$work/cups.sock" QST_REGISTRY_DIR="$work/reg" QST_RUNTIME_DIR="$work/run"
export HOME="$work/home" QST_OFFICE_SHOW=0
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$work/out"
"$bin/qsKRD2PrnInst" -i -s --backend-dir "$work/bin/backend" --session-root "$work/session"
lpadmin -p QstBenchCupsPdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo 2>/dev/null

# Our settings: every PDF into the output folder without a dialog (written with the probe's
# reg verb; not timed).
probe="${QST_PROBE:-}"
if [ -z "$probe" ]; then
    probe="$root/build/asan/bin/qst-probe"
    [ -x "$probe" ] || probe="$(bench_plain_probe "$root")"
fi
options='Software\Vantrel\Quillstone\3.0\Options'
"$probe" reg set HKCU "$options" PromptPDFDestination 0 >/dev/null
"$probe" reg set --string HKCU "$options" OutputDirectory "$work/out" >/dev/null

"$bin/qsTRNPrnDisp" &
dispatcher=$!

count_pdfs() { find "$1" -maxdepth 1 -name "$2" 2>/dev/null | wc -l; }

# run QUEUE FOLDER PATTERN: prints the seconds until JOBS PDFs matching PATTERN are in FOLDER.
run() {
    local queue=$1 folder=$2 pattern=$3 start end
    start="$(date +%s.%N)"
    for i in $(seq 1 "$jobs"); do
        lp -d "$queue" -t "qstpdf_$i" "$work/doc.pdf" >/dev/null
    done
    local limit=$((SECONDS + 600))
    while [ "$(count_pdfs "$folder" "$pattern")" -lt "$jobs" ] && [ $SECONDS -lt $limit ]; do
        sleep 0.05
    done
    end="$(date +%s.%N)"
    echo "$end - $start" | bc -l
}

ours_time="$(run Quillstone_3.0_Printer "$work/out" 'qstpdf_*.pdf')"
ours="$(count_pdfs "$work/out" 'qstpdf_*.pdf')"
peer_time="$(run QstBenchCupsPdf /root/PDF 'qstpdf_*.pdf')"
peer="$(count_pdfs /root/PDF 'qstpdf_*.pdf')"

pages_ok=0
for f in "$work"/out/qstpdf_*.pdf; do
    if pdfinfo "$f" 2>/dev/null | grep -q '^Pages: *10$'; then pages_ok=$((pages_ok + 1)); fi
done
printf 'ours: %d PDFs (%d with 10 pages) in %.2f s\n' "$ours" "$pages_ok" "$ours_time"
printf 'cups-pdf: %d PDFs in %.2f s\n' "$peer" "$peer_time"
ratio="$(echo "$ours_time / $peer_time" | bc -l)"
verdict=missed
if [ "$(echo "$ratio <= 1.2" | bc -l)" = 1 ] && [ "$ours" -eq "$jobs" ] && [ "$pages_ok" -eq "$jobs" ]; then
    verdict=met
fi
printf 'goal print-to-pdf: %.2f (goal <= 1.2) %s\n' "$ratio" "$verdict"
