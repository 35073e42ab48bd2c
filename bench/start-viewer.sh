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
build="$root/build/release"
mkdir -p "$work"

# The release build `make run` uses: the harness, and the probe that writes the setting.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target qst-viewer-run qst-probe -j4 >/dev/null
harness="$build/bin/qst-viewer-run"

# The floor, built the same way as the viewer's release objects.
bare="$work/bare-mainwindow"
g++ -std=c++20 -O2 -fPIC "$root/bench/bare-mainwindow.cpp" -o "$bare" \
    $(pkg-config --cflags --libs Qt6Widgets)

export QST_REGISTRY_DIR="$work/registry" QT_QPA_PLATFORM=offscreen
rm -rf "$QST_REGISTRY_DIR"
"$build/bin/qst-probe" reg set HKCU 'Software\Vantrel\Quillstone\3.0' iSplashTimeMs 0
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
