#!/usr/bin/env bash
# Times a text watermark on every page (`qst-probe stamp IN OUT --text TEXT`, the creation
# library's watermark routine) beside `qpdf --overlay` of a one-page stamp PDF holding the same
# text, in one run, on the largest PDF of ../shared/corpus that qpdf reads without complaint and
# on a generated 1,000-page file. The runs alternate between the commands and are measured in
# processor time (bench/interleave.py --cpu). Every result is checked with qpdf --check; the
# sizes of the input and of both outputs are printed, with the forms each output added: a
# watermark repeated on every page is one shared form XObject, not a copy per page. Ends with
# one goal line per file: ours / qpdf at most 1.5.
# usage: bench/watermark-pages.sh [FILE.pdf]   (QST_PROBE=path uses an existing release probe;
# QST_CORPUS=folder names the corpus when it is not ../shared/corpus)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$root/build/bench-watermark"
rm -rf "$work"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"
text="CONFIDENTIAL"
# The stored creation options stay the user's: the probe reads a private store here.
export QST_REGISTRY_DIR="$work/registry"
mkdir -p "$QST_REGISTRY_DIR"

largest="${1:-}"
if [ -z "$largest" ]; then
    corpus="${QST_CORPUS:-$root/../shared/corpus}"
    [ -d "$corpus" ] || { echo "no corpus at $corpus and no FILE given" >&2; exit 1; }
    while read -r _ candidate; do
        if qpdf --check "$candidate" >/dev/null 2>&1 &&
            ! qpdf --show-encryption "$candidate" 2>/dev/null | grep -q "R = "; then
            largest="$candidate"
            break
        fi
    done < <(find "$corpus" -name '*.pdf' -printf '%s %p\n' | sort -rn)
fi
[ -n "$largest" ] || { echo "no readable PDF found" >&2; exit 1; }
cp "$largest" "$work/largest.pdf"
python3 "$root/bench/make-large-pdf.py" "$work/thousand.pdf" 1000

# The stamp for qpdf: the same watermark drawn by us on one blank page of the first page's size.
python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from pdfwriter import write_pdf
write_pdf(sys.argv[2], {1: b"<< /Type /Catalog /Pages 2 0 R >>",
                        2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"})
' "$root/bench" "$work/blank.pdf"
"$probe" stamp "$work/blank.pdf" "$work/stamp.pdf" --text "$text"

forms() { qpdf --qdf --object-streams=disable "$1" - 2>/dev/null | grep -c "/Subtype /Form" || true; }

for name in largest thousand; do
    in="$work/$name.pdf"
    echo "== $name: $(basename "$( [ "$name" = largest ] && echo "$largest" || echo "$in")") ($(stat -c%s "$in") bytes, $(qpdf --show-npages "$in") pages)"
    python3 "$root/bench/interleave.py" --cpu --warmup 1 --runs 7 --export-json "$work/$name.json" \
        -n ours "rm -f $work/$name-ours.pdf && $probe stamp $in $work/$name-ours.pdf --text $text" \
        -n qpdf "rm -f $work/$name-qpdf.pdf && qpdf $in --overlay $work/stamp.pdf --repeat=1 -- $work/$name-qpdf.pdf"
    for side in ours qpdf; do
        qpdf --check "$work/$name-$side.pdf" >/dev/null
    done
    [ "$(qpdf --show-npages "$work/$name-ours.pdf")" = "$(qpdf --show-npages "$in")" ]
    base=$(forms "$in")
    echo "  sizes: input $(stat -c%s "$in")  ours $(stat -c%s "$work/$name-ours.pdf")  qpdf $(stat -c%s "$work/$name-qpdf.pdf") bytes"
    echo "  forms added: ours $(( $(forms "$work/$name-ours.pdf") - base ))  qpdf $(( $(forms "$work/$name-qpdf.pdf") - base ))"
done

python3 - "$work" <<'PY'
import json
import sys

work = sys.argv[1]
goal = 1.5
lines = []
for name in ("largest", "thousand"):
    medians = {r["command"]: r["median"] for r in json.load(open(f"{work}/{name}.json"))["results"]}
    ours, peer = medians["ours"], medians["qpdf"]
    print(f"  {name:9s} ours {ours * 1000:8.1f} ms   qpdf {peer * 1000:8.1f} ms (processor time)")
    ratio = ours / peer
    lines.append(f"goal watermark-{name}: {ratio:.2f} (goal <= {goal}) {'met' if ratio <= goal else 'missed'}")
print("\n".join(lines))
PY
