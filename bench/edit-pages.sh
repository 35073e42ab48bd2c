#!/usr/bin/env bash
# The viewer's page edits, driven offscreen through the viewer's harness (qst-viewer-run: the
# same application, edit commands and view as quillstone), beside qpdf making the same edit on
# the command line in the same run. Edits: rotate every page a quarter turn, delete every other
# page (the even pages), and the Undo of each. An edit's time is the harness run that opens the
# file, makes the edit and draws the window, less the same run without the edit (median of
# RUNS), so it holds the engine call, the snapshot, the reload and the repaint; an Undo's time
# is measured the same way after its edit. qpdf's time is its whole process for the same edit
# (an Undo is set beside the edit it takes back). Files: a generated 1,000-page document and
# the largest PDF of ../shared/corpus (QST_CORPUS_DIR names another place), when it is there.
# usage: bench/edit-pages.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
work="$root/build/bench-edit-pages"
mkdir -p "$work"
source "$root/bench/common.sh"
bench_given_or_built_harness "$root" "$work"

generated="$work/running-text-1000.pdf"
[ -f "$generated" ] || python3 "$root/bench/make-large-pdf.py" "$generated" 1000
files=("$generated")
corpus="${QST_CORPUS_DIR:-$root/../shared/corpus}"
if [ -f "$corpus/MANIFEST.tsv" ]; then
    largest=$(awk -F'\t' 'NR > 1 && $1 ~ /\.pdf$/ && $1 !~ /^(broken|encrypted)/ { print $1 }' \
                  "$corpus/MANIFEST.tsv" | sort -u |
              while IFS= read -r path; do
                  [ -f "$corpus/$path" ] && printf '%s\t%s\n' "$(stat -c %s "$corpus/$path")" "$path"
              done | sort -n | tail -1 | cut -f2)
    [ -n "$largest" ] && files+=("$corpus/$largest")
fi

python3 - "$harness" "$work" "$runs" "${files[@]}" <<'PY'
import os, resource, statistics, subprocess, sys

harness, work, runs, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
ROTATE, DELETE, UNDO = "1941", "1958", "40036"
shot = os.path.join(work, "shot.png")


def cpu(args):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)


def medians(commands):
    """The median processor time of each command, over rounds that run each once in turn."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, args in commands.items():
            times[name].append(cpu(args))
    return {name: statistics.median(values) for name, values in times.items()}


def pages_of(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def ours(path, steps):
    return [harness, "--open", path] + steps + ["--grab", shot]


goals = []
for path in files:
    pages = pages_of(path)
    if pages < 2:
        continue
    name = os.path.basename(path)
    even = ",".join(str(p) for p in range(2, pages + 1, 2))
    rotate = ["--command", ROTATE, "--answer", "ok"]
    delete = ["--command", DELETE, "--answer", even]
    undo = ["--command", UNDO]
    out = os.path.join(work, "qpdf-out.pdf")
    try:
        cpu(ours(path, []))  # warm the file and the program into the page cache
        t = medians({
            "base": ours(path, []),
            "rotated": ours(path, rotate),
            "deleted": ours(path, delete),
            "rotate_undone": ours(path, rotate + undo),
            "delete_undone": ours(path, delete + undo),
            "peer_rotate": ["qpdf", path, "--rotate=+90", "--", out],
            "peer_delete": ["qpdf", path, "--pages", path, "1-z:odd", "--", out],
        })
    except subprocess.CalledProcessError as error:
        print(f"{name}: failed: {error}")
        continue
    base, rotated, deleted = t["base"], t["rotated"], t["deleted"]
    rotate_undone, delete_undone = t["rotate_undone"], t["delete_undone"]
    peer_rotate, peer_delete = t["peer_rotate"], t["peer_delete"]
    rows = [("rotate", rotated - base, peer_rotate),
            ("delete-even", deleted - base, peer_delete),
            ("undo-rotate", rotate_undone - rotated, peer_rotate),
            ("undo-delete", delete_undone - deleted, peer_delete)]
    print(f"{name} ({pages} pages): open and draw {base * 1000:.0f} ms of processor time")
    for edit, our, peer in rows:
        ratio = max(our, 0.0) / peer if peer > 0 else float("inf")
        print(f"  {edit:12s} ours {our * 1000:8.1f} ms  qpdf {peer * 1000:8.1f} ms  ratio {ratio:.2f}")
        goals.append((f"{edit}-{name}", ratio))

for name, ratio in goals:
    print(f"goal edit-{name}: {ratio:.2f} (goal <= 2) {'met' if ratio <= 2 else 'missed'}")
PY
