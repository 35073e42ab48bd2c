#!/usr/bin/env bash
# Times the start of the viewer to its first painted frame on Qt's offscreen platform (through
# its harness, qst-viewer-run --timings: the same application object and frame as quillstone),
# side by side in one run with a bare Qt 6 QMainWindow program that this script builds: the
# floor any Qt Widgets program pays. The splash is set to 0 in a private registry. Whole
# process runs (start, first paint, quit) alternate between the two programs and are measured in
# processor time (bench/interleave.py --cpu), which other work on the machine does not stretch
# the way it stretches the clock; the ratio is ours / floor.
# usage: bench/start-viewer.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-20}"
work="$root/build/bench-viewer"
mkdir -p "$work"
source "$root/bench/common.sh"

# The release build `make run` uses, with a private profile.
bench_viewer_harness "$root" "$work"

# The floor, built the same way as the viewer's release objects.
bench_bare_mainwindow "$root" "$work"

# A first run writes the fresh profile's defaults, as the first start on a machine does.
"$harness" --timings >/dev/null

echo "== start to first painted frame, offscreen ($runs runs each)"
echo "  harness: $("$harness" --timings)   bare QMainWindow: $("$bare")"
python3 "$root/bench/interleave.py" --cpu --warmup 3 --runs "$runs" \
    --export-json "$work/start.json" -n viewer "$harness --timings" -n bare "$bare"
python3 - "$work/start.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
ours, floor = results["viewer"], results["bare"]
ratio = ours / floor
print(f"  viewer {ours * 1000:7.1f} ms   bare QMainWindow {floor * 1000:7.1f} ms "
      "(medians of processor time)")
print(f"goal start-viewer: {ratio:.2f} (goal <= 1.5) {'met' if ratio <= 1.5 else 'missed'}")
PY
