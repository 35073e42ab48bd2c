#!/usr/bin/env bash
# Times OCR of a scanned document against the recogniser's own command on the same images in
# one run: a 10-page fax TIFF (300 dpi, Ghostscript from a PostScript file of printed
# paragraphs), converted to RTF by `qst-probe convert` (every page drawn at 300 dpi, read and
# written) and read by `tesseract` to plain text. Prints each one's median time and peak memory
# and the ratio; the goal is not slower than the command, which does the same recognition.
# usage: bench/ocr-pages.sh [PAGES] [RUNS]   (QST_PROBE=path uses an existing release probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages="${1:-10}"
runs="${2:-3}"
work="$root/build/bench-ocr"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="$(bench_probe "$root")"
# The recogniser spreads each line over OpenMP threads that spin while they wait; on a shared,
# busy machine that spinning swamps the work. One thread each (the same for both) keeps the
# comparison about the recognition; OMP_THREAD_LIMIT set outside wins.
export OMP_THREAD_LIMIT="${OMP_THREAD_LIMIT:-1}"

python3 - "$work/scan.ps" "$pages" <<'PY'
import sys
out, pages = sys.argv[1], int(sys.argv[2])
words = ("harvest orchard valley river morning station letter office garden window market "
         "winter summer bridge lantern meadow harbour village mountain forest").split()
with open(out, "w") as ps:
    ps.write("%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n")
    for page in range(pages):
        ps.write("/Times-Roman findfont 11 scalefont setfont\n")
        for line in range(48):
            text = " ".join(words[(page * 7 + line * 3 + k) % len(words)] for k in range(11))
            ps.write("72 %d moveto (%s.) show\n" % (720 - line * 14, text.capitalize()))
        ps.write("showpage\n")
PY
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffg4 -r300 -sOutputFile="$work/scan.tif" "$work/scan.ps"
echo "== scan.tif ($(stat -c%s "$work/scan.tif") bytes, $pages pages, 300 dpi fax, OMP_THREAD_LIMIT=$OMP_THREAD_LIMIT)"

ours=("$probe" convert "$work/scan.tif" "$work/scan.rtf" --ocr 1)
peer=(tesseract "$work/scan.tif" "$work/scan-tesseract")

# Runs ours and the peer in turn, RUNS rounds, so a change of load on this machine lands on both;
# prints each one's median seconds and peak kilobytes.
measure_pair() {
    local ours_t=() ours_m=() peer_t=() peer_m=() t m
    for ((k = 0; k < runs; ++k)); do
        /usr/bin/time -f '%e %M' -o "$work/time.txt" "${ours[@]}" >/dev/null 2>&1
        read -r t m <"$work/time.txt"
        ours_t+=("$t") ours_m+=("$m")
        /usr/bin/time -f '%e %M' -o "$work/time.txt" "${peer[@]}" >/dev/null 2>&1
        read -r t m <"$work/time.txt"
        peer_t+=("$t") peer_m+=("$m")
    done
    echo "$(median "${ours_t[@]}") $(largest "${ours_m[@]}") $(median "${peer_t[@]}") $(largest "${peer_m[@]}")"
}
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
largest() { printf '%s\n' "$@" | sort -g | tail -1; }

read -r ours_s ours_kb peer_s peer_kb < <(measure_pair)
printf '%-22s %8.2f s %8d KB\n' "qst-probe convert" "$ours_s" "$ours_kb" "tesseract" "$peer_s" "$peer_kb"
ratio=$(awk -v a="$ours_s" -v b="$peer_s" 'BEGIN {printf "%.2f", a / b}')
echo "ratio ours/tesseract: $ratio (goal: at most 1.00)"
words_ours=$(grep -o '[A-Za-z]\+' "$work/scan.rtf" | wc -l)
words_peer=$(wc -w <"$work/scan-tesseract.txt")
echo "words: ours $words_ours (RTF, control words included), tesseract $words_peer"
awk -v r="$ratio" 'BEGIN {exit !(r <= 1.0)}' && echo "goal met" || echo "goal NOT met"
