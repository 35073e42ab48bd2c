#!/usr/bin/env bash
# Times `qst-probe ps2pdf` (the creation library's Ghostscript run and HBC merge through
# libqsKRD2.so) against Debian's `ps2pdf` on the same 50-page print job with the same settings,
# in one run, and compares the sizes of the two PDFs. The job is text in base-14 fonts and
# pictures, written by bench/make-print-job.py and turned into a print job by gs's ps2write.
# Goals: at most 1.05 times ps2pdf's time (our own work is small beside Ghostscript's), and an
# output at most as large as ps2pdf's.
# usage: bench/ps2pdf.sh [PAGES]   (QST_PROBE=path uses an existing probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-50}"
work="$root/build/bench-ps2pdf"
rm -rf "$work"
mkdir -p "$work/registry"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"

python3 "$root/bench/make-print-job.py" "$work/program.ps" "$pages"
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ps2write -sOutputFile="$work/job.ps" "$work/program.ps"

# The creation options both runs use: our defaults but with the fonts left to Ghostscript's
# own embedding rules, which is what ps2pdf does unless told otherwise.
export QST_REGISTRY_DIR="$work/registry"
"$probe" reg set HKCU 'Software\Vantrel\Quillstone\3.0\Options' EmbedAllFonts 0 >/dev/null
same=(-dCompatibilityLevel=1.5 -dAutoRotatePages=/None -r600 -dCompressPages=true
      -dEncodeColorImages=true -dAutoFilterColorImages=true -dDownsampleColorImages=false
      -dEncodeGrayImages=true -dAutoFilterGrayImages=true -dDownsampleGrayImages=false
      -dEncodeMonoImages=true -dAutoFilterMonoImages=false -dMonoImageFilter=/CCITTFaxEncode
      -dDownsampleMonoImages=false -dEmbedAllFonts=false -dSubsetFonts=true -dMaxSubsetPct=100
      -dProcessColorModel=/DeviceRGB -sColorConversionStrategy=RGB -dSAFER)

# In turn, one run of each per round: the machine's load then falls on both alike. Each run
# removes the other's output first (the library never replaces a file).
python3 "$root/bench/interleave.py" --runs 11 --warmup 1 --export-json "$work/times.json" \
    -n ours "rm -f '$work/ours.pdf' && $probe ps2pdf '$work/job.ps' '$work/ours.pdf'" \
    -n ps2pdf "rm -f '$work/peer.pdf' && ps2pdf ${same[*]} '$work/job.ps' '$work/peer.pdf'"
rm -f "$work/ours.pdf" "$work/peer.pdf"
"$probe" ps2pdf "$work/job.ps" "$work/ours.pdf"
ps2pdf "${same[@]}" "$work/job.ps" "$work/peer.pdf"

python3 - "$work/times.json" "$work/ours.pdf" "$work/peer.pdf" <<'PY'
import json, os, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
ours, peer = runs["ours"], runs["ps2pdf"]
print(f"ours {ours:.3f} s, ps2pdf {peer:.3f} s; ours {os.path.getsize(sys.argv[2])} bytes, "
      f"ps2pdf {os.path.getsize(sys.argv[3])} bytes")
time_ratio = ours / peer
size_ratio = os.path.getsize(sys.argv[2]) / os.path.getsize(sys.argv[3])
print(f"goal time: {time_ratio:.3f} (goal <= 1.05) {'met' if time_ratio <= 1.05 else 'missed'}")
print(f"goal size: {size_ratio:.3f} (goal <= 1.0) {'met' if size_ratio <= 1.0 else 'missed'}")
PY
