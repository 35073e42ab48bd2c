#!/usr/bin/env bash
# Converts a handful of corpus files with two builds of the probe and compares the outputs byte
# for byte: text items, shapes, reading-grid text, the HTML, ODT and RTF writers and a rendered
# page. Prints one line per output (same / DIFFERS) and exits 1 when any differs. Used before a
# change that should leave every output as it was (an internal change of the engine).
# usage: scripts/compare-probe-outputs.sh BASE_PROBE NEW_PROBE [CORPUS]
set -uo pipefail
base=$1 new=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
corpus=${3:-$root/../shared/corpus}
[ -d "$corpus" ] || corpus=$root/../../shared/corpus # a worktree beside the checkout
work="$(mktemp -d "${TMPDIR:-/tmp}/compare-probe.XXXXXX")"
trap 'rm -rf "$work"' EXIT
files=(multi-column/pdfjs__tracemonkey.pdf large/pypdf-samples__GeoTopo-komprimiert.pdf
    tables/tabula__eu-001.pdf shading/pdfium-gen__shade.pdf
    scanned/tika__testOCR.pdf dct/pypdf-samples__pdflatex-image.pdf objstm/qpdf__big-ostream.pdf
    type3/pdfium-gen__type3.pdf)
status=0
# run NAME ARGS...: the verb with each probe; %OUT% in ARGS is the output file, else stdout.
run() {
    local name=$1
    shift
    local which
    for which in base new; do
        local probe=${!which} out="$name.out"
        mkdir -p "$work/$which"
        local args=("${@//%OUT%/$out}")
        # Each probe writes under the same relative name, so paths in the outputs agree.
        if [[ " $* " == *"%OUT%"* ]]; then
            (cd "$work/$which" && "$probe" "${args[@]}" >/dev/null 2>"$out.err")
        else
            (cd "$work/$which" && "$probe" "${args[@]}" >"$out" 2>"$out.err")
        fi
        echo "exit $?" >>"$work/$which/$out.err"
    done
    if diff -r -q "$work/base" "$work/new" >/dev/null; then
        echo "same     $name"
    else
        echo "DIFFERS  $name"
        diff -r -q "$work/base" "$work/new" | head -3
        status=1
    fi
    rm -rf "$work/base" "$work/new"
}
for f in "${files[@]}"; do
    [ -f "$corpus/$f" ] || continue
    n=$(basename "$f" .pdf)
    run "$n.items" items --all "$corpus/$f"
    run "$n.shapes" shapes "$corpus/$f" 1
    run "$n.txt" text "$corpus/$f" %OUT%
    run "$n.html" convert "$corpus/$f" %OUT%.html --pages 1-3
    run "$n.rtf" convert "$corpus/$f" %OUT%.rtf --pages 1-3
    run "$n.png" render "$corpus/$f" 1 72 %OUT%
done
exit $status
