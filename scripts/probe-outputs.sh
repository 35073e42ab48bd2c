#!/usr/bin/env bash
# Records what the probe prints for every PDF of a folder (the shared corpus by default), so
# that a change meant to keep behaviour can be shown to keep it: run it before and after, then
# compare the two folders with `diff -r`.
#
#   scripts/probe-outputs.sh PROBE OUTDIR [PDF_FOLDER]
#
# For each file it writes OUTDIR/<relative path>.<verb> for `items --all`, `layout --flow`,
# `info` and `walk` (stdout, then stderr, then the exit code) and the SHA-256 of the pixels of
# `render` of page 1 at 72 dpi (scripts/png-pixels-digest.py: the picture, not how the PNG
# encoder packed it). A verb that fails still leaves its messages and exit code to compare.
set -uo pipefail
probe=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
corpus=${3:-$here/../../shared/corpus}
if [ ! -d "$corpus" ]; then
    echo "probe-outputs: no folder $corpus" >&2
    exit 2
fi
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

record() { # record NAME COMMAND...: stdout, stderr and exit code of one probe call
    local name=$1
    shift
    timeout 120 "$@" >"$tmp/stdout" 2>"$tmp/stderr"
    local rc=$?
    { cat "$tmp/stdout"; echo "--- stderr"; cat "$tmp/stderr"; echo "--- exit $rc"; } >"$name"
}

count=0
while IFS= read -r -d '' pdf; do
    rel=${pdf#"$corpus"/}
    base=$out/$rel
    mkdir -p "$(dirname "$base")"
    record "$base.items" "$probe" items --all "$pdf"
    record "$base.layout" "$probe" layout "$pdf" --flow
    record "$base.info" "$probe" info "$pdf"
    record "$base.walk" "$probe" walk "$pdf"
    rm -f "$tmp/page.png"
    record "$base.render" "$probe" render "$pdf" 1 72 "$tmp/page.png"
    if [ -f "$tmp/page.png" ]; then
        python3 "$here/png-pixels-digest.py" "$tmp/page.png" >>"$base.render"
    fi
    count=$((count + 1))
done < <(find "$corpus" -type f -iname '*.pdf' -print0 | sort -z)
echo "probe-outputs: $count files recorded in $out"
