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
# The first page is measured in processor time (taken in turn with the peers' runs), which other
# work on a loaded machine does not stretch: ours from the process start to the first page
# painted (read from the kernel's count of the harness's threads when it prints first-paint-ms,
# before its idle work and its quit), the peers' and the floor's for their whole runs; the page
# turns are the harness's page-ms (the latency a reader sees; between presses the viewer's idle
# work runs, as between a person's presses), with the processor time per page beside them. The
# floor any Qt Widgets program pays (a bare QMainWindow shown until its first paint, as
# bench/start-viewer.sh builds it) is printed with the first page and the memory.
# usage: bench/view-pages.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
work="$root/build/bench-view-pages"
mkdir -p "$work"
source "$root/bench/common.sh"
bench_given_or_built_harness "$root" "$work"
bench_bare_mainwindow "$root" "$work"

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

python3 - "$harness" "$bare" "$work" "$runs" "${files[@]}" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

harness, bare, work, runs, files = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:]
DPI = 96
last_cpu = [0.0]


def run(args):
    """Wall seconds, peak resident kB, standard output of one process; its processor time
    (user and system) in last_cpu."""
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    last_cpu[0] = usage.ru_utime + usage.ru_stime
    if status != 0:
        raise RuntimeError("failed: " + " ".join(args))
    return wall, usage.ru_maxrss, out


def cpu_of(args):
    run(args)
    return last_cpu[0]


def threads_cpu(pid):
    """Processor seconds the process's threads have run so far (the scheduler's count, ns)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e9


def run_to_first_paint(args):
    """Processor seconds from the start to the harness's first-paint-ms line, and the line's
    milliseconds on the clock."""
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    cpu, paint = None, None
    for line in proc.stdout:
        if cpu is None and line.startswith("first-paint-ms "):
            cpu = threads_cpu(proc.pid)
            paint = float(line.split()[1]) / 1000
    if proc.wait() != 0 or cpu is None:
        raise RuntimeError("failed: " + " ".join(args))
    return cpu, paint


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


first_ratios, turn_ratios, floor_ratios = [], [], []
for path in files:
    pages = pages_of(path)
    if pages < 2:
        continue
    turns = min(50, pages - 1)
    name = os.path.basename(path)
    keys = " ".join(["PgDn"] * turns)
    try:
        # Whole runs in turn: ours, mutool's page 1, the bare window.
        firsts, paints, mutool_firsts, bare_firsts, rest_cpu = [], [], [], [], []
        for _ in range(runs):
            cpu, paint = run_to_first_paint([harness, "--timings", "--open", path])
            firsts.append(cpu)
            paints.append(paint)
            mutool_firsts.append(cpu_of(["mutool", "draw", "-q", "-r", str(DPI), path, "1"]))
            bare_firsts.append(cpu_of([bare]))
        paging = run([harness, "--timings", "--open", path, "--zoom", "100", "--key", keys])[2]
        paging_cpu = last_cpu[0]
        opened_cpu = cpu_of([harness, "--timings", "--open", path, "--zoom", "100"])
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
    first_ours = statistics.median(firsts)
    first_bare = statistics.median(bare_firsts)
    peers = {}
    for tool in ("mutool", "pdftoppm"):
        try:
            one = median_of(lambda: peer_draw(tool, path, 1, 1)[0])
            many = median_of(lambda: peer_draw(tool, path, 1, 1 + turns)[0])
            one_cpu = median_of(lambda: (peer_draw(tool, path, 1, 1), last_cpu[0])[1])
            many_cpu = median_of(lambda: (peer_draw(tool, path, 1, 1 + turns), last_cpu[0])[1])
        except RuntimeError:
            continue
        peers[tool] = (one, max(many - one, 1e-9) / turns, max(many_cpu - one_cpu, 1e-9) / turns)
    mutool_first = statistics.median(mutool_firsts)
    print(f"== {name} ({pages} pages, {turns} page turns at {DPI} dpi)")
    print(f"  first page, processor time: ours {first_ours * 1000:7.1f} ms to the first paint  "
          f"mutool {mutool_first * 1000:7.1f} ms  bare QMainWindow {first_bare * 1000:7.1f} ms (whole runs) "
          f"(floor {first_bare / mutool_first:.2f} x mutool; ours {first_ours / first_bare:.2f} x "
          f"the floor); first painted at {statistics.median(paints) * 1000:.1f} ms on the clock")
    print(f"  page turn: ours median {median_turn * 1000:6.1f} ms, p95 {p95 * 1000:6.1f} ms  " +
          "  ".join(f"{tool} {per * 1000:6.1f} ms/page" for tool, (_, per, _) in peers.items()))
    print(f"  processor time per page turn (drawing ahead included): ours "
          f"{max(paging_cpu - opened_cpu, 0) / turns * 1000:6.1f} ms  " +
          "  ".join(f"{tool} {cpu * 1000:6.1f} ms" for tool, (_, _, cpu) in peers.items()))
    print(f"  fit page then 200 %: ours {zoom_out[0] * 1000:7.1f} ms for the whole run")
    if "mutool" in peers:
        first_ratios.append(first_ours / mutool_first)
        floor_ratios.append(first_bare / mutool_first)
        turn_ratios.append(median_turn / peers["mutool"][1])

# Peak memory after paging through the whole generated document.
generated = files[0]
pages = pages_of(generated)
_, ours_kb, _ = run([harness, "--open", generated, "--zoom", "100",
                     "--key", " ".join(["PgDn"] * (pages - 1))])
_, mutool_kb, _ = run(["mutool", "draw", "-q", "-r", str(DPI), generated, f"1-{pages}"])
_, bare_kb, _ = run([bare])
print(f"== peak memory, {pages} pages: ours {ours_kb / 1024:.1f} MB  mutool {mutool_kb / 1024:.1f} MB"
      f"  bare QMainWindow {bare_kb / 1024:.1f} MB (floor {bare_kb / mutool_kb:.2f} x mutool; "
      f"ours {ours_kb / bare_kb:.2f} x the floor)")
print(f"== the floor's first page: {statistics.median(floor_ratios):.2f} x mutool's")


def goal(name, ratio, limit):
    print(f"goal {name}: {ratio:.2f} (goal <= {limit}) {'met' if ratio <= limit else 'missed'}")


goal("view-first-page", statistics.median(first_ratios), 1.0)
goal("view-page-turn", statistics.median(turn_ratios), 1.0)
goal("view-peak-memory", ours_kb / mutool_kb, 1.5)
PY
