#!/usr/bin/env bash
# The main job until the viewer exists: build a sample PDF and run the diagnostic probe on it:
# its pages, cross-reference, fonts and operators, and a rendering of page 1.
set -euo pipefail
build=${1:-build/release}
out="$build/sample"
mkdir -p "$out"
"$build/bin/make-sample-pdf" "$out/sample.pdf"
probe="$build/bin/qst-probe"
echo "sample: $out/sample.pdf ($(stat -c %s "$out/sample.pdf") bytes)"
"$probe" info "$out/sample.pdf"
"$probe" xref "$out/sample.pdf"
"$probe" fonts "$out/sample.pdf"
"$probe" ops "$out/sample.pdf" 1
"$probe" render "$out/sample.pdf" 1 72 "$out/sample-page1.png"
echo "rendered: $out/sample-page1.png"
"$probe" msg 50 "$out/sample.pdf"
