#!/usr/bin/env bash
# The main job until the viewer exists: build a sample PDF and run the diagnostic probe on it.
set -euo pipefail
build=${1:-build/release}
out="$build/sample"
mkdir -p "$out"
"$build/bin/make-sample-pdf" "$out/sample.pdf"
probe="$build/bin/qst-probe"
echo "sample: $out/sample.pdf ($(stat -c %s "$out/sample.pdf") bytes)"
"$probe" msg 50 "$out/sample.pdf"
