#!/usr/bin/env bash
# The viewer's text search, driven offscreen through the viewer's harness (qst-viewer-run: the
# same application, view and search as quillstone), beside `pdftotext FILE - | grep -c WORD` in
# the same run. The searched text occurs only on the document's last page and the search starts
# on page 1, so every page's text is read once. Ours is the harness's `find-ms` (the search
# alone: reading the pages' text and scanning it), the peer's time is the whole pipeline (median
# of RUNS each). Files: a generated 300-page document and the longest PDF (most pages) of
# ../shared/corpus (QST_CORPUS_DIR names another place), when it is there; for the corpus file
# the word is one that pdftotext finds on the last page only.
# usage: bench/search-pages.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
work="$root/build/bench-search-pages"
mkdir -p "$work"
source "$root/bench/common.sh"
bench_given_or_built_harness "$root" "$work"

generated="$work/running-text-300.pdf"
[ -f "$generated" ] || python3 "$root/bench/make-large-pdf.py" "$generated" 300
files=("$generated")
corpus="${QST_CORPUS_DIR:-$root/../shared/corpus}"
if [ -f "$corpus/MANIFEST.tsv" ]; then
    longest=$(awk -F'\t' 'NR > 1 && $1 ~ /\.pdf$/ && $1 !~ /^(broken|encrypted)/ { print $1 }' \
                  "$corpus/MANIFEST.tsv" | sort -u |
              while IFS= read -r path; do
                  [ -f "$corpus/$path" ] || continue
                  pages=$(pdfinfo "$corpus/$path" 2>/dev/null | awk '/^Pages:/ { print $2 }')
                  printf '%s\t%s\n' "${pages:-0}" "$path"
              done | sort -n | tail -1 | cut -f2)
    [ -n "$longest" ] && files+=("$corpus/$longest")
fi

python3 - "$harness" "$runs" "$generated" "${files[@]}" <<'PY'
import re, statistics, subprocess, sys, time

harness, runs, generated, files = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]


def word_on_last_page_only(path):
    """The generated file's last page label, else the longest word of the last page that no
    other page holds (as pdftotext reads them)."""
    if path == generated:
        return "Page 299 line"
    text = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True,
                          errors="replace").stdout
    pages = [p for p in text.split("\f")]
    while pages and not pages[-1].strip():
        pages.pop()
    if len(pages) < 2:
        return None
    before = "\f".join(pages[:-1]).lower()
    words = sorted(set(re.findall(r"[A-Za-z]{5,}", pages[-1])), key=len, reverse=True)
    for word in words:
        if word.lower() not in before:
            return word
    return None


def ours(path, word):
    out = subprocess.run([harness, "--timings", "--open", path, "--find", word],
                         capture_output=True, text=True, check=True).stdout
    found = re.search(r"^find: (.*)$", out, re.M)
    ms = re.search(r"^find-ms (\d+)", out, re.M)
    return (found.group(1) if found else "?"), int(ms.group(1)) / 1000.0


def peer(path, word):
    start = time.perf_counter()
    subprocess.run(f"pdftotext '{path}' - | grep -c '{word}'", shell=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


goals = []
for path in files:
    word = word_on_last_page_only(path)
    name = path.rsplit("/", 1)[-1]
    if word is None:
        print(f"{name}: no word only on its last page")
        continue
    try:
        results = [ours(path, word) for _ in range(runs)]
    except subprocess.CalledProcessError as error:
        print(f"{name}: failed: {error}")
        continue
    our = statistics.median(r[1] for r in results)
    their = statistics.median(peer(path, word) for _ in range(runs))
    ratio = our / their if their > 0 else float("inf")
    print(f"{name}: '{word}' {results[0][0]}; ours {our * 1000:.0f} ms, "
          f"pdftotext | grep {their * 1000:.0f} ms, ratio {ratio:.2f}")
    goals.append((name, ratio))

for name, ratio in goals:
    print(f"goal search-{name}: {ratio:.2f} (goal <= 1.0) {'met' if ratio <= 1.0 else 'missed'}")
PY
