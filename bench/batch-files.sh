#!/usr/bin/env bash
# Times batches of many files: the PDF files of the shared corpus (when present) and a generated
# set of COUNT one-to-ten-page files, converted to RTF and to XLSX by `qst-probe batch` in one
# process, beside the same files converted by `qst-probe convert` once per file and by
# `mutool convert` once per file (to HTML, the nearest document it writes), in interleaved
# rounds of processor time (bench/interleave.py --cpu). Prints files per second of each and
# one goal line per goal: the batch no slower than one process per file, and no slower than
# mutool per file (R = ours / peer).
# usage: bench/batch-files.sh [COUNT [RUNS]]   (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-200}"
runs="${2:-3}"
work="$root/build/bench-batch"
rm -rf "$work"
mkdir -p "$work/in" "$work/out"

source "$root/bench/common.sh"
# A workbook written by the command line is never shown here.
export QST_OFFICE_SHOW=0
probe="$(bench_probe "$root")"

python3 "$root/bench/make-batch-pdfs.py" "$work/in/generated" "$count"
list="$work/files.txt"
find "$work/in/generated" -name '*.pdf' | sort >"$list"
corpus="${QST_CORPUS_DIR:-$root/../shared/corpus}"
if [ -d "$corpus" ]; then
    find "$corpus" -name '*.pdf' | sort >>"$list"
fi
files=$(wc -l <"$list")
echo "== $files files ($count generated, $((files - count)) from the corpus)"

# The commands, each over the whole list. The batch replaces its outputs of the round before;
# the per-file runs go on past a file that fails, as a batch does.
batch() { # KIND
    echo "xargs -d '\\n' -a '$list' '$probe' batch '$work/out/batch-$1' $1 --replace || true"
}
per_file() { # EXTENSION
    echo "while IFS= read -r f; do '$probe' convert \"\$f\" '$work/out/each'/\"\$(basename \"\$f\" .pdf)\".$1 || true; done <'$list'"
}
mutool_each="while IFS= read -r f; do mutool convert -F html -o '$work/out/mutool'/\"\$(basename \"\$f\" .pdf)\".html \"\$f\" || true; done <'$list'"
mkdir -p "$work/out/batch-rtf-standard" "$work/out/batch-xlsx" "$work/out/each" "$work/out/mutool"

json="$work/times.json"
python3 "$root/bench/interleave.py" --cpu --runs "$runs" --warmup 1 --export-json "$json" \
    -n batch-rtf "$(batch rtf-standard)" -n each-rtf "$(per_file rtf)" \
    -n batch-xlsx "$(batch xlsx)" -n each-xlsx "$(per_file xlsx)" \
    -n mutool-each "$mutool_each"

python3 - "$json" "$files" <<'PY'
import json
import sys
path, files = sys.argv[1], int(sys.argv[2])
times = {r["command"]: r["median"] for r in json.load(open(path))["results"]}
for name, seconds in times.items():
    print(f"  {name:12s} {seconds:8.2f} s cpu  {files / max(seconds, 1e-6):8.1f} files/s")


def goal(name, ours, peer, limit=1.0):
    ratio = times[ours] / max(times[peer], 1e-6)
    print(f"goal {name}: {ratio:.2f} (goal <= {limit:g}) {'met' if ratio <= limit else 'missed'}")


goal("batch-rtf-vs-process-per-file", "batch-rtf", "each-rtf")
goal("batch-xlsx-vs-process-per-file", "batch-xlsx", "each-xlsx")
goal("batch-rtf-vs-mutool-per-file", "batch-rtf", "mutool-each")
goal("batch-xlsx-vs-mutool-per-file", "batch-xlsx", "mutool-each")
PY
