#!/usr/bin/env bash
# Heavy and hostile one-page files (bench/make-hostile-pdf.py) through our probe and mutool:
# the clip page (a clip path of 85,000 points over 2,000 paths) and the million-fill page
# (1,000,000 "re f"), read as text and rendered at 72 dpi, timed as CPU seconds (user + system)
# against mutool's in interleaved rounds (bench/interleave.py --cpu); the bomb page (a content
# stream inflating to 10 GiB of blanks) and the q page (25,000,000 "q"), read as text, by their
# peak memory (medians of RUNS runs). Ends with one line per goal: "goal NAME: R (goal <= G)
# met|missed", R being ours / mutool's CPU or our peak in MB.
# usage: bench/hostile-pages.sh [RUNS]   (QST_PROBE=path uses an existing probe)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
work="$root/build/bench-hostile"
mkdir -p "$work"

source "$root/bench/common.sh"
probe="${QST_PROBE:-$(bench_plain_probe "$root")}"

for kind in clip fills bomb saves; do
    [ -s "$work/$kind.pdf" ] || python3 "$root/bench/make-hostile-pdf.py" "$kind" "$work/$kind.pdf"
done

# measure COMMAND...: runs it RUNS times under GNU time; prints the median CPU seconds and
# the median peak resident set in MB.
measure() {
    local cpu=() mb=()
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
        read -r u s k <"$work/time.txt"
        cpu+=("$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.3f", u + s }')")
        mb+=("$(awk -v k="$k" 'BEGIN { printf "%.1f", k / 1024 }')")
    done
    local middle=$(((runs + 1) / 2))
    echo "$(printf '%s\n' "${cpu[@]}" | sort -g | sed -n "${middle}p")" \
        "$(printf '%s\n' "${mb[@]}" | sort -g | sed -n "${middle}p")"
}

goals=()
# goal NAME R G: R at most G.
goal() {
    goals+=("$(awk -v n="$1" -v r="$2" -v g="$3" \
        'BEGIN { printf "goal %s: %.2f (goal <= %s) %s", n, r, g, (r <= g ? "met" : "missed") }')")
}

# cpu_goal NAME JSON OURS PEER: times the two commands in turn; prints the medians and keeps
# the goal line (ours at most 3 times the peer's CPU).
cpu_goal() {
    python3 "$root/bench/interleave.py" --cpu --warmup 1 --runs "$runs" --export-json "$2" \
        -n ours "$3" -n mutool "$4" >/dev/null
    local line
    while IFS= read -r line; do
        case "$line" in
        goal*) goals+=("$line") ;;
        *) echo "$1: $line" ;;
        esac
    done < <(python3 "$root/bench/report.py" "$2" ours mutool "ratio:$1:3:mutool")
}

for kind in clip fills; do
    file="$work/$kind.pdf"
    cpu_goal "$kind page text CPU ours/mutool" "$work/$kind-text.json" \
        "$probe text $file $work/ours-$kind.txt" "mutool draw -q -F txt -o $work/mutool-$kind.txt $file"
    cpu_goal "$kind page render CPU ours/mutool" "$work/$kind-render.json" \
        "$probe render $file 1 72 $work/ours-$kind.png" "mutool draw -q -r 72 -o $work/mutool-$kind.png $file"
done

read -r bomb_cpu bomb_mb < <(measure "$probe" text "$work/bomb.pdf" "$work/ours-bomb.txt")
read -r _ mutool_bomb_mb < <(measure mutool draw -F txt -o "$work/mutool-bomb.txt" "$work/bomb.pdf")
printf 'bomb   text:   ours %7.1f MB peak (%.2f s CPU), mutool %7.1f MB\n' "$bomb_mb" "$bomb_cpu" \
    "$mutool_bomb_mb"
goal "bomb page peak memory MB" "$bomb_mb" 64
# mutool keeps every saved state of the q page: it grows to about 15 GB and takes minutes, so
# it is not run on it.
read -r saves_cpu saves_mb < <(measure "$probe" text "$work/saves.pdf" "$work/ours-saves.txt")
printf 'q page text:   ours %7.1f MB peak (%.2f s CPU)\n' "$saves_mb" "$saves_cpu"
goal "q page peak memory MB" "$saves_mb" 256

printf '%s\n' "${goals[@]}"
