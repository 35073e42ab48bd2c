#!/usr/bin/env bash
# The page view's speed and memory, driven offscreen through the viewer's harness
# (qst-viewer-run: the same application, document template and view as quillstone), side by
# side in one run with `mutool draw` and `pdftoppm` drawing the same pages at the view's
# resolution (100 %, 96 dpi). Per file: the time from process start to the first page painted
# (ours: first-paint-ms at the opening zoom; peers: page 1 drawn, whole process), the page turns
# of 50 Page Down presses (median and 95th percentile of page-ms; peers: the time per page of
# drawing those pages in one run), the zoom from fit page to 200 % (informational), and the
# peak memory after paging through 300 pages of the generated document (ours: the harness's
# peak resident size; mutool: drawing the 300 pages). Files: a generated 300-page running-text
# document and the multi-page PDFs of ../shared/corpus (10 pages or more; QST_CORPUS_DIR names
# another place), when it is there.
# usage: bench/view-pages.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
work="$root/build/bench-view-pages"
mkdir -p "$work"
source "$root/bench/common.sh"
bench_viewer_harness "$root" "$work"

generated="$work/running-text-300.pdf"
[ -f "$generated" ] || python3 "$root/bench/make-large-pdf.py" "$generated" 300
files=("$generated")
corpus="${QST_CORPUS_DIR:-$root/../shared/corpus}"
if [ -f "$corpus/MANIFEST.tsv" ]; then
    while IFS= read -r path; do
        files+=("$corpus/$path")
    done < <(awk -F'\t' 'NR > 1 && $8 ~ /^[0-9]+$/ && $8 + 0 >= 10 && $8 + 0 <= 1000 &&
                         $1 ~ /\.pdf$/ && $1 !~ /^(broken|encrypted)/ { print $1 }' \
                 "$corpus/MANIFEST.tsv" | sort -u)
fi

# A first run writes the fresh profile's defaults, as the first start on a machine does.
"$harness" --open "$generated" >/dev/null 2>&1 || true

python3 - "$harness" "$work" "$runs" "${files[@]}" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

harness, work, runs, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
DPI = 96


def run(args):
    """Wall seconds, peak resident kB, standard output of one process."""
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        raise RuntimeError("failed: " + " ".join(args))
    return wall, usage.ru_maxrss, out


def values(out, name):
    return [float(line.split()[1]) for line in out.splitlines() if line.startswith(name + " ")]


def pages_of(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def peer_draw(tool, path, first, last):
    if tool == "mutool":
        return run(["mutool", "draw", "-q", "-r", str(DPI), path, f"{first}-{last}"])
    with tempfile.TemporaryDirectory() as folder:
        return run(["pdftoppm", "-r", str(DPI), "-f", str(first), "-l", str(last), "-png", path,
                    os.path.join(folder, "p")])


def median_of(function):
    return statistics.median(function() for _ in range(runs))


first_ratios, turn_ratios = [], []
for path in files:
    pages = pages_of(path)
    if pages < 2:
        continue
    turns = min(50, pages - 1)
    name = os.path.basename(path)
    try:
        first_ours = median_of(lambda: values(run([harness, "--timings", "--open", path])[2],
                                              "first-paint-ms")[0]) / 1000
        paging = run([harness, "--timings", "--open", path, "--zoom", "100",
                      "--key", " ".join(["PgDn"] * turns)])[2]
        zoom_out = run([harness, "--timings", "--open", path, "--zoom", "fitpage", "--zoom", "200"])
    except (RuntimeError, IndexError):
        print(f"== {name}: the viewer could not show it; left out")
        continue
    page_ms = values(paging, "page-ms")
    if not page_ms:
        continue
    page_ms.sort()
    median_turn = statistics.median(page_ms) / 1000
    p95 = page_ms[min(len(page_ms) - 1, int(round(0.95 * (len(page_ms) - 1))))] / 1000
    peers = {}
    for tool in ("mutool", "pdftoppm"):
        try:
            one = median_of(lambda: peer_draw(tool, path, 1, 1)[0])
            many = median_of(lambda: peer_draw(tool, path, 1, 1 + turns)[0])
        except RuntimeError:
            continue
        peers[tool] = (one, max(many - one, 1e-9) / turns)
    print(f"== {name} ({pages} pages, {turns} page turns at {DPI} dpi)")
    print(f"  first page painted: ours {first_ours * 1000:7.1f} ms  " +
          "  ".join(f"{tool} {one * 1000:7.1f} ms" for tool, (one, _) in peers.items()))
    print(f"  page turn: ours median {median_turn * 1000:6.1f} ms, p95 {p95 * 1000:6.1f} ms  " +
          "  ".join(f"{tool} {per * 1000:6.1f} ms/page" for tool, (_, per) in peers.items()))
    print(f"  fit page then 200 %: ours {zoom_out[0] * 1000:7.1f} ms for the whole run")
    if "mutool" in peers:
        first_ratios.append(first_ours / peers["mutool"][0])
        turn_ratios.append(median_turn / peers["mutool"][1])

# Peak memory after paging through the whole generated document.
generated = files[0]
pages = pages_of(generated)
_, ours_kb, _ = run([harness, "--open", generated, "--zoom", "100",
                     "--key", " ".join(["PgDn"] * (pages - 1))])
_, mutool_kb, _ = run(["mutool", "draw", "-q", "-r", str(DPI), generated, f"1-{pages}"])
print(f"== peak memory, {pages} pages: ours {ours_kb / 1024:.1f} MB  mutool {mutool_kb / 1024:.1f} MB")


def goal(name, ratio, limit):
    print(f"goal {name}: {ratio:.2f} (goal <= {limit}) {'met' if ratio <= limit else 'missed'}")


goal("view-first-page", statistics.median(first_ratios), 1.0)
goal("view-page-turn", statistics.median(turn_ratios), 1.0)
goal("view-peak-memory", ours_kb / mutool_kb, 1.5)
PY
