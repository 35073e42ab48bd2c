#!/usr/bin/env bash
# Times three edits of the largest PDF of ../shared/corpus through the PDF editing layer
# (`qst-probe pdfedit`) beside the qpdf program doing the same, in one run: merging two copies
# of the file, turning every page by 90 degrees, and encrypting it (RC4, 128 bits). Both sides
# read the same input and write a new file; each result is checked with qpdf --check. The runs
# alternate between the commands and are measured in processor time (bench/interleave.py --cpu),
# so that other work on the machine does not tilt the ratio. Ends with one goal line per edit:
# ours / qpdf at most 1.2.
# usage: bench/pdfedit-ops.sh [FILE.pdf]   (QST_PROBE=path uses an existing release probe;
# QST_CORPUS=folder names the corpus when it is not ../shared/corpus)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$root/build/bench-pdfedit"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

input="${1:-}"
if [ -z "$input" ]; then
    corpus="${QST_CORPUS:-$root/../shared/corpus}"
    [ -d "$corpus" ] || { echo "no corpus at $corpus and no FILE given" >&2; exit 1; }
    # The largest file that qpdf reads without complaint.
    while read -r _ candidate; do
        if qpdf --check "$candidate" >/dev/null 2>&1; then
            input="$candidate"
            break
        fi
    done < <(find "$corpus" -name '*.pdf' -printf '%s %p\n' | sort -rn)
fi
[ -n "$input" ] || { echo "no readable PDF found" >&2; exit 1; }
cp "$input" "$work/in.pdf"
in="$work/in.pdf"
echo "== $(basename "$input") ($(stat -c%s "$in") bytes, $(qpdf --show-npages "$in") pages)"

python3 "$root/bench/interleave.py" --cpu --warmup 2 --runs 15 --export-json "$work/ops.json" \
    -n ours-merge "$probe pdfedit merge $in $in $work/ours-merge.pdf" \
    -n qpdf-merge "qpdf --empty --pages $in $in -- $work/qpdf-merge.pdf" \
    -n ours-rotate "$probe pdfedit rotate $in $work/ours-rotate.pdf 90" \
    -n qpdf-rotate "qpdf $in --rotate=+90 $work/qpdf-rotate.pdf" \
    -n ours-encrypt "$probe pdfedit encrypt $in $work/ours-encrypt.pdf user owner 128" \
    -n qpdf-encrypt "qpdf --allow-weak-crypto --encrypt user owner 128 -- $in $work/qpdf-encrypt.pdf"

for result in ours-merge qpdf-merge ours-rotate qpdf-rotate; do
    qpdf --check "$work/$result.pdf" >/dev/null
done
for result in ours-encrypt qpdf-encrypt; do
    qpdf --check --password=user "$work/$result.pdf" >/dev/null
done
[ "$(qpdf --show-npages "$work/ours-merge.pdf")" = "$(qpdf --show-npages "$work/qpdf-merge.pdf")" ]

python3 - "$work/ops.json" <<'PY'
import json
import sys

medians = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
goal = 1.2
for op in ("merge", "rotate", "encrypt"):
    ours, peer = medians[f"ours-{op}"], medians[f"qpdf-{op}"]
    print(f"  {op:8s} ours {ours * 1000:8.1f} ms   qpdf {peer * 1000:8.1f} ms (processor time)")
for op in ("merge", "rotate", "encrypt"):
    ratio = medians[f"ours-{op}"] / medians[f"qpdf-{op}"]
    print(f"goal pdfedit-{op}: {ratio:.2f} (goal <= {goal}) {'met' if ratio <= goal else 'missed'}")
PY
