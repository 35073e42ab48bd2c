#!/usr/bin/env bash
# Times drawing every page of a vector-heavy PDF and of a text-heavy PDF (and, when the shared
# corpus is beside the checkout, a real paper with embedded fonts) at 150 dpi: `qst-probe render` (one run per
# page, the way the probe draws) against `mutool draw -r 150` and `pdftoppm -r 150 -png` (one
# run for the whole file). Prints each peer's time divided by ours (above 1: we are faster).
# The goal is to be faster than pdftoppm and within 1.5 times mutool.
# usage: bench/render-pages.sh [PAGES]     (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-20}"
work="$root/build/bench-render"
mkdir -p "$work"

probe="${QST_PROBE:-}"
if [ -z "$probe" ]; then
    cmake -S "$root" -B "$root/build/bench-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQST_WERROR=OFF >/dev/null
    cmake --build "$root/build/bench-release" --target qst-probe >/dev/null
    probe="$root/build/bench-release/bin/qst-probe"
fi

# Each page: a few thousand stroked and filled curves, rectangles, clips and nested states.
python3 - "$work/vector.pdf" "$pages" <<'PY'
import random, sys
out, pages = sys.argv[1], int(sys.argv[2])
rnd = random.Random(7)
def page_content():
    ops = []
    for i in range(1500):
        x, y = rnd.uniform(0, 612), rnd.uniform(0, 792)
        ops.append(f"{rnd.random():.3f} {rnd.random():.3f} {rnd.random():.3f} rg")
        ops.append(f"{rnd.random():.3f} {rnd.random():.3f} {rnd.random():.3f} RG {rnd.uniform(0.2, 3):.2f} w")
        ops.append(f"{x:.1f} {y:.1f} m {x+20:.1f} {y+40:.1f} {x+60:.1f} {y-30:.1f} {x+80:.1f} {y+10:.1f} c "
                   f"{x+40:.1f} {y+50:.1f} l h B")
        if i % 50 == 0:
            ops.append(f"q {x:.1f} {y:.1f} 120 90 re W n 0.5 0 0 0.5 {x:.1f} {y:.1f} cm")
            ops.append("0 0 200 200 re f* Q")
    return "\n".join(ops).encode()
objs = [b"<< /Type /Catalog /Pages 2 0 R >>",
        ("<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(f"{3+2*i} 0 R" for i in range(pages)), pages)).encode()]
for i in range(pages):
    c = page_content()
    objs.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents {4+2*i} 0 R >>".encode())
    objs.append(b"<< /Length %d >>\nstream\n" % len(c) + c + b"\nendstream")
data = b"%PDF-1.4\n"; offsets = []
for n, body in enumerate(objs, 1):
    offsets.append(len(data)); data += b"%d 0 obj\n" % n + body + b"\nendobj\n"
xref = len(data)
data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
data += b"".join(b"%010d 00000 n \n" % o for o in offsets)
data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
open(out, "wb").write(data)
PY

# Each page: 60 lines of running text in the standard fonts at three sizes.
python3 - "$work/text.pdf" "$pages" <<'PY'
import random, sys
out, pages = sys.argv[1], int(sys.argv[2])
rnd = random.Random(11)
words = ("layout reading order column table glyph width baseline kerning paragraph "
         "section header footer quarterly report figure caption margin").split()
def page_content():
    ops = ["BT"]
    y = 760
    for line in range(60):
        font, size = rnd.choice([("/F1", 9), ("/F2", 10), ("/F1", 11)])
        text = " ".join(rnd.choice(words) for _ in range(rnd.randint(8, 14)))
        ops.append(f"{font} {size} Tf 1 0 0 1 40 {y} Tm ({text}) Tj")
        y -= 12.5
    ops.append("ET")
    return "\n".join(ops).encode()
fonts = b"<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >> >> >>"
objs = [b"<< /Type /Catalog /Pages 2 0 R >>",
        ("<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(f"{3+2*i} 0 R" for i in range(pages)), pages)).encode()]
for i in range(pages):
    c = page_content()
    objs.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + fonts + b" /Contents %d 0 R >>" % (4+2*i))
    objs.append(b"<< /Length %d >>\nstream\n" % len(c) + c + b"\nendstream")
data = b"%PDF-1.4\n"; offsets = []
for n, body in enumerate(objs, 1):
    offsets.append(len(data)); data += b"%d 0 obj\n" % n + body + b"\nendobj\n"
xref = len(data)
data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
data += b"".join(b"%010d 00000 n \n" % o for o in offsets)
data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
open(out, "wb").write(data)
PY

# bench_file LABEL FILE PAGES: one hyperfine run of the three renderers, then the ratios.
bench_file() {
    local label=$1 file=$2 count=$3
    local ours="for p in \$(seq 1 $count); do $probe render $file \$p 150 $work/ours.png; done"
    echo "== $label ($(stat -c%s "$file") bytes, $count pages, 150 dpi)"
    hyperfine --warmup 1 --runs 5 --export-json "$work/render.json" \
        -n quillstone "bash -c '$ours'" \
        -n mutool "mutool draw -q -r 150 -o $work/mutool-%d.png $file 1-$count" \
        -n pdftoppm "pdftoppm -r 150 -l $count -png $file $work/pdftoppm" >/dev/null
    python3 - "$work/render.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
ours = results["quillstone"]
print(f"  quillstone  {ours * 1000:9.1f} ms")
for peer in ("mutool", "pdftoppm"):
    print(f"  {peer:10s}  {results[peer] * 1000:9.1f} ms   ratio {results[peer] / ours:5.2f}")
print(f"  goal faster than pdftoppm: {'met' if ours < results['pdftoppm'] else 'NOT met'}")
print(f"  goal within 1.5 x mutool:  {'met' if ours <= 1.5 * results['mutool'] else 'NOT met'}")
PY
}

bench_file vector.pdf "$work/vector.pdf" "$pages"
bench_file text.pdf "$work/text.pdf" "$pages"
paper="$root/../shared/corpus/multi-column/pdfjs__tracemonkey.pdf"
if [ -f "$paper" ]; then
    bench_file tracemonkey.pdf "$paper" 14
fi
