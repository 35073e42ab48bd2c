#!/usr/bin/env bash
# The main job: start the viewer on a document. Without a file that document is a sample the
# build makes (two pages in two columns, a heading, bold and italic runs and a link);
# `make run FILE=some.pdf` takes that file instead. With a display (DISPLAY or WAYLAND_DISPLAY
# set) the viewer's window opens with the document in a tab and the script ends when it is
# closed. Without one the viewer starts on Qt's offscreen platform, opens the document, saves a
# screenshot of its first page in the viewer as converted/viewer.png, and then the document is
# converted to Word (RTF) and to plain text with the command-line converter, the results in the
# build folder. The script says where everything is.
#
#   scripts/run-main.sh BUILD_DIR [FILE]
set -euo pipefail
build=${1:-build/release}
file=${2:-}
probe="$build/bin/qst-probe"
viewer="$build/bin/quillstone"
harness="$build/bin/qst-viewer-run"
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

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "viewer: $viewer $file (close its window to end)"
    exec "$viewer" "$file"
fi

QT_QPA_PLATFORM=offscreen "$harness" --timings --open "$file" --grab "$out/viewer.png"
echo "viewer (offscreen, no display): $file opened, screenshot $out/viewer.png"
echo "  with a display, start it by hand: $viewer $file"

stem=$(basename "${file%.*}")
"$probe" info "$file"
"$probe" convert "$file" "$out/$stem.rtf"
echo "Word (RTF): $out/$stem.rtf"
"$probe" text "$file" "$out/$stem.txt"
echo "text: $out/$stem.txt"
