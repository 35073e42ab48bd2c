#!/usr/bin/env bash
# The main job until the viewer exists: convert a document to Word (RTF) and to plain text with
# the command-line converter and say where the results are. Without a file it converts a sample
# document that the build makes (two pages in two columns, a heading, bold and italic runs and a
# link); `make run FILE=some.pdf` converts that file instead, the results beside it in the build
# folder.
#
#   scripts/run-main.sh BUILD_DIR [FILE]
set -euo pipefail
build=${1:-build/release}
file=${2:-}
probe="$build/bin/qst-probe"
out="$build/converted"
mkdir -p "$out"
if [ -z "$file" ]; then
    file="$out/sample.pdf"
    "$build/bin/make-sample-pdf" "$file"
    echo "sample: $file ($(stat -c %s "$file") bytes)"
fi
if [ ! -f "$file" ]; then
    echo "run-main: no file $file" >&2
    exit 2
fi
stem=$(basename "${file%.*}")
"$probe" info "$file"
"$probe" convert "$file" "$out/$stem.rtf"
echo "Word (RTF): $out/$stem.rtf"
"$probe" text "$file" "$out/$stem.txt"
echo "text: $out/$stem.txt"
