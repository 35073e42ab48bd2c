#!/usr/bin/env bash
# Times printing documents to PDF: `qst-probe doc2pdf` (DOC2PDF: the document printed by
# LibreOffice to our virtual printer on a private cupsd, the PostScript captured by our backend,
# Ghostscript and the post-processing) against LibreOffice's own `soffice --headless
# --convert-to pdf` of the same files, in turn, on a 20-page .odt and a 5-sheet .xlsx (the whole
# workbook printed). LibreOffice's export keeps a private profile of its own across its runs;
# ours starts a fresh private one per print. Prints both PDFs' sizes and pdffonts, then one goal
# line per file. Needs root (cupsd, 0700 backends).
# usage: bench/doc2pdf.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
work="$(mktemp -d /tmp/qst-bench-doc2pdf-XXXXXX)"
source "$root/bench/common.sh"
if [ -n "${QST_PROBE:-}" ]; then
    bin="$(dirname "$QST_PROBE")"
else
    bin="$(CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}" bench_plain_build "$root" \
        qst-probe qs3krd2portmon qsKRD2PrnInst)"
fi
probe="$bin/qst-probe"

cupsd_script="$root/tests/fixtures/private-cupsd.sh"
cleanup() {
    "$cupsd_script" stop "$work" || true
    rm -rf "$work"
}
trap cleanup EXIT

"$cupsd_script" start "$work" --env "QST_REGISTRY_DIR=$work/reg" --env "QST_RUNTIME_DIR=$work/run"
export CUPS_SERVER="$work/cups.sock" QST_REGISTRY_DIR="$work/reg" QST_RUNTIME_DIR="$work/run"
export HOME="$work/home" QST_OFFICE_SHOW=0
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$work/docs" "$work/ours" "$work/peer"
"$bin/qsKRD2PrnInst" -i -s --backend-dir "$work/bin/backend" --session-root "$work/session"
"$probe" reg set HKCU 'Software\Vantrel\Quillstone\3.0\Options' ExcelWholeWorkbook 1 >/dev/null

# The documents (not timed): 20 pages of running text, saved as ODT by LibreOffice, and a
# workbook of five sheets of numbers and labels.
/usr/bin/python3 - "$work/docs" <<'PY'
import sys
from docx import Document
import openpyxl
folder = sys.argv[1]
d = Document()
words = "quill stone paper ink margin column printer spool record page".split()
for page in range(20):
    d.add_heading("Chapter %d" % (page + 1), level=1)
    for i in range(5):
        d.add_paragraph(" ".join(words[(page + i + k) % len(words)] for k in range(50)) + ".")
    d.add_page_break()
d.save(folder + "/report.docx")
wb = openpyxl.Workbook()
for s in range(5):
    ws = wb.active if s == 0 else wb.create_sheet()
    ws.title = "Sheet %d" % (s + 1)
    for r in range(1, 61):
        ws.cell(row=r, column=1, value="Item %d-%d" % (s + 1, r))
        for c in range(2, 8):
            ws.cell(row=r, column=c, value=r * c + s)
wb.save(folder + "/book.xlsx")
PY
soffice -env:UserInstallation="file://$work/convert-profile" --headless --convert-to odt \
    --outdir "$work/docs" "$work/docs/report.docx" >/dev/null 2>&1
rm -f "$work/docs/report.docx"

peer_profile="file://$work/peer-profile"
for doc in report.odt book.xlsx; do
    stem="${doc%.*}"
    python3 "$root/bench/interleave.py" --runs "$runs" --warmup 1 --export-json "$work/$stem.json" \
        -n ours "rm -f '$work/ours/$stem.pdf'; '$probe' doc2pdf '$work/docs/$doc' '$work/ours/$stem.pdf'" \
        -n soffice "soffice -env:UserInstallation=$peer_profile --headless --convert-to pdf --outdir '$work/peer' '$work/docs/$doc'"
done

goals=()
for doc in report.odt book.xlsx; do
    stem="${doc%.*}"
    ours_pdf="$work/ours/$stem.pdf" peer_pdf="$work/peer/$stem.pdf"
    printf '%s: ours %d bytes, %s pages; soffice %d bytes, %s pages\n' "$doc" \
        "$(stat -c %s "$ours_pdf")" "$(pdfinfo "$ours_pdf" | awk '/^Pages:/ {print $2}')" \
        "$(stat -c %s "$peer_pdf")" "$(pdfinfo "$peer_pdf" | awk '/^Pages:/ {print $2}')"
    echo "pdffonts ours:"
    pdffonts "$ours_pdf" | sed 's/^/  /'
    echo "pdffonts soffice:"
    pdffonts "$peer_pdf" | sed 's/^/  /'
    read -r ours_median peer_median < <(python3 - "$work/$stem.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(results["ours"], results["soffice"])
PY
)
    printf '%s: ours %.2f s, soffice %.2f s (medians of %d runs)\n' "$doc" "$ours_median" "$peer_median" "$runs"
    ratio="$(echo "$ours_median / $peer_median" | bc -l)"
    verdict=missed
    if [ "$(echo "$ratio <= 1.5" | bc -l)" = 1 ]; then
        verdict=met
    fi
    goals+=("$(printf 'goal doc2pdf-%s: %.2f (goal <= 1.5) %s' "$stem" "$ratio" "$verdict")")
done
printf '%s\n' "${goals[@]}"
