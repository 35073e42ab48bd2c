#!/usr/bin/env bash
# Times the layout analysis of a two-column document against the drawing it starts from:
# `qst-probe items --all` draws every page for conversion and builds its text items;
# `qst-probe layout --flow` does the same and then analyses each page into its flow layout
# (rows, columns, cells, newspaper-column sections). The difference of the two is the analysis.
# Prints both and checks the goal: the analysis takes less time than the drawing.
# usage: bench/layout-pages.sh [PAGES]   (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-100}"
work="$root/build/bench-layout"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

python3 "$root/bench/make-render-pdf.py" columns "$work/columns.pdf" "$pages"
file="$work/columns.pdf"
echo "== columns.pdf ($(stat -c%s "$file") bytes, $pages pages, two columns)"
hyperfine --warmup 1 --runs 10 --export-json "$work/layout.json" \
    -n drawing "$probe items --all $file > $work/items.txt" \
    -n drawing+analysis "$probe layout $file --flow > $work/flow.txt" >/dev/null
python3 - "$work/layout.json" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
drawing = runs["drawing"]["mean"]
analysis = runs["drawing+analysis"]["mean"] - drawing
noise = runs["drawing"]["stddev"] + runs["drawing+analysis"]["stddev"]
print(f"  drawing and text items {drawing * 1000:9.1f} ms")
if analysis <= noise:
    print(f"  layout analysis        below the runs' noise ({noise * 1000:.1f} ms)")
else:
    print(f"  layout analysis        {analysis * 1000:9.1f} ms   drawing / analysis "
          f"{drawing / analysis:5.2f}")
print(f"  goal analysis faster than drawing: {'met' if analysis < drawing else 'NOT met'}")
PY
