#!/usr/bin/env bash
# Times the conversion of a two-column document, and of an image-heavy one (four photographs a
# page beside text), to a word-processor file against the peers on the same file in one run:
# `qst-probe convert` to RTF (Standard method), LibreOffice's PDF import saved as DOCX, and
# mutool's conversion (this mutool writes no DOCX, so its HTML output, the nearest document it
# makes, stands in; for the image-heavy file with `-O preserve-images`, so that it reads and
# writes the pictures as we do). Prints each one's time and peak memory (GNU time's maximum
# resident set size) and checks the goals: at least 50 times faster than LibreOffice, no
# slower than twice mutool, and less peak memory than mutool; then the memory goals as the
# document grows (peak on 1,000 pages and on 200 scanned pages, growth from 100 to 1,000 pages).
# usage: bench/convert-pages.sh [PAGES [IMAGE_PAGES]]   (QST_PROBE=path uses an existing release
# probe; IMAGE_PAGES defaults to 20)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-100}"
image_pages="${2:-20}"
work="$root/build/bench-convert"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

python3 "$root/bench/make-render-pdf.py" columns "$work/columns.pdf" "$pages"
file="$work/columns.pdf"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
echo "== columns.pdf ($(stat -c%s "$file") bytes, $pages pages, two columns)"

ours=("$probe" convert "$file" "$work/columns.rtf")
ours_docx=(env QST_OFFICE_SHOW=0 "$probe" convert "$file" "$work/columns.docx")
mutool_cmd=(mutool convert -F html -o "$work/columns.html" "$file")
office=(soffice "-env:UserInstallation=file://$profile/user" --headless
        --infilter=writer_pdf_import --convert-to docx --outdir "$work" "$file")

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

# LibreOffice starts once to make its profile, so the timed runs do not pay for that.
"${office[@]}" >/dev/null 2>&1 || true
mapfile -t o < <(measure 5 "${ours[@]}")
mapfile -t u < <(measure 5 "${mutool_cmd[@]}")
mapfile -t l < <(measure 1 "${office[@]}")
mapfile -t d < <(measure 3 "${ours_docx[@]}")
python3 - "${o[@]}" "${u[@]}" "${l[@]}" "${d[@]}" <<'PY'
import sys
ot, om, mt, mm, lt, lm, dt, dm = map(float, sys.argv[1:])
print(f"  qst-probe convert (RTF)      {ot:8.2f} s  {om / 1024:8.1f} MB")
print(f"  mutool convert -F html       {mt:8.2f} s  {mm / 1024:8.1f} MB")
print(f"  soffice pdf import to docx   {lt:8.2f} s  {lm / 1024:8.1f} MB")
print(f"  qst-probe convert (DOCX)     {dt:8.2f} s  {dm / 1024:8.1f} MB  (largest of it and LibreOffice)")
ot = max(ot, 0.01)
print(f"  LibreOffice / ours {lt / ot:7.1f}  (goal at least 50: {'met' if lt / ot >= 50 else 'NOT met'})")
print(f"  ours / mutool      {ot / max(mt, 0.01):7.2f}  (goal at most 2: {'met' if ot <= 2 * mt else 'NOT met'})")
print(f"  peak memory ours / mutool {om / mm:5.2f}  (goal below 1: {'met' if om < mm else 'NOT met'})")
save = max(dt - ot, 0.0)
print(f"  DOCX route: our RTF {ot:.2f} s + LibreOffice's save step {save:.2f} s;"
      f" our share {100 * ot / max(dt, 0.01):.1f} %")
PY

# The image-heavy file: every picture written into the RTF (a stored JPEG as it is stored).
# The generator needs PIL, which the system's interpreter has (python3-pil), not one that a
# version manager puts first on PATH.
/usr/bin/python3 "$root/bench/make-image-pdf.py" "$work/images.pdf" "$image_pages"
file="$work/images.pdf"
echo "== images.pdf ($(stat -c%s "$file") bytes, $image_pages pages, four photographs a page)"
ours=("$probe" convert "$file" "$work/images.rtf")
# mutool's HTML leaves pictures out unless asked: with preserve-images it reads every picture
# and writes it into the page (base64), as our RTF carries each picture's bytes; without it
# the peer would skip the work that this file measures.
mutool_cmd=(mutool convert -F html -O preserve-images -o "$work/images.html" "$file")
office=(soffice "-env:UserInstallation=file://$profile/user" --headless
        --infilter=writer_pdf_import --convert-to docx --outdir "$work" "$file")
mapfile -t o < <(measure 3 "${ours[@]}")
mapfile -t u < <(measure 3 "${mutool_cmd[@]}")
mapfile -t l < <(measure 1 "${office[@]}")
python3 - "${o[@]}" "${u[@]}" "${l[@]}" <<'PY'
import sys
ot, om, mt, mm, lt, lm = map(float, sys.argv[1:])
print(f"  qst-probe convert (RTF)      {ot:8.2f} s  {om / 1024:8.1f} MB")
print(f"  mutool convert -F html -O preserve-images {mt:8.2f} s  {mm / 1024:8.1f} MB")
print(f"  soffice pdf import to docx   {lt:8.2f} s  {lm / 1024:8.1f} MB")
ot = max(ot, 0.01)
print(f"  LibreOffice / ours {lt / ot:7.1f}  (goal at least 50: {'met' if lt / ot >= 50 else 'NOT met'})")
print(f"  ours / mutool      {ot / max(mt, 0.01):7.2f}  (goal at most 2: {'met' if ot <= 2 * mt else 'NOT met'})")
print(f"  peak memory ours / mutool {om / mm:5.2f}  (goal below 1: {'met' if om < mm else 'NOT met'})")
PY

# Memory as the document grows: peak memory of our RTF conversion against mutool's conversion of
# the same file, on a generated two-column document of 100 and 1,000 pages and on 200 scanned
# pages (OCR off: the peer reads no text from pictures either). Goals: at most mutool's peak on
# the 1,000-page and the scanned document, and growth from 100 to 1,000 pages at most mutool's.
python3 "$root/bench/make-render-pdf.py" columns "$work/columns-100.pdf" 100
python3 "$root/bench/make-render-pdf.py" columns "$work/columns-1000.pdf" 1000
/usr/bin/python3 "$root/bench/make-scan-pdf.py" "$work/scans.pdf" 200
echo "== memory: columns 100 and 1,000 pages, 200 scanned pages"
peak() {
    mapfile -t r < <(measure 1 "$@")
    echo "${r[1]}"
}
o100="$(peak "$probe" convert "$work/columns-100.pdf" "$work/columns-100.rtf")"
o1000="$(peak "$probe" convert "$work/columns-1000.pdf" "$work/columns-1000.rtf")"
m100="$(peak mutool convert -F html -o "$work/columns-100.html" "$work/columns-100.pdf")"
m1000="$(peak mutool convert -F html -o "$work/columns-1000.html" "$work/columns-1000.pdf")"
oscan="$(peak "$probe" convert "$work/scans.pdf" "$work/scans.rtf" --ocr 3)"
mscan="$(peak mutool convert -F html -O preserve-images -o "$work/scans.html" "$work/scans.pdf")"
python3 - "$o100" "$o1000" "$m100" "$m1000" "$oscan" "$mscan" <<'PY'
import sys
o100, o1000, m100, m1000, oscan, mscan = map(float, sys.argv[1:])
print(f"  ours   100 pages {o100 / 1024:8.1f} MB, 1,000 pages {o1000 / 1024:8.1f} MB,"
      f" 200 scans {oscan / 1024:8.1f} MB")
print(f"  mutool 100 pages {m100 / 1024:8.1f} MB, 1,000 pages {m1000 / 1024:8.1f} MB,"
      f" 200 scans {mscan / 1024:8.1f} MB")
def goal(name, ours, peer):
    ratio = ours / max(peer, 1.0)
    print(f"goal {name}: {ratio:.2f} (goal <= 1) {'met' if ratio <= 1 else 'missed'}")
goal("peak-memory-1000-pages", o1000, m1000)
goal("peak-memory-200-scans", oscan, mscan)
goal("memory-growth-100-to-1000-pages", max(o1000 - o100, 0.0), max(m1000 - m100, 1.0))
PY
