#!/usr/bin/env bash
# Heavy and hostile one-page files (bench/make-hostile-pdf.py) through our probe and mutool:
# the clip page (a clip path of 85,000 points over 2,000 paths) and the million-fill page
# (1,000,000 "re f"), read as text and rendered at 72 dpi, timed as CPU seconds (user + system)
# against mutool's; the bomb page (a content stream inflating to 10 GiB of blanks) and the
# q page (25,000,000 "q"), read as text, by their peak memory. Medians of RUNS runs. Ends with one
# line per goal: "goal NAME: R (goal <= G) met|missed", R being ours / mutool's CPU or our
# peak in MB.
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

for kind in clip fills; do
    file="$work/$kind.pdf"
    read -r ours_text _ < <(measure "$probe" text "$file" "$work/ours-$kind.txt")
    read -r mutool_text _ < <(measure mutool draw -F txt -o "$work/mutool-$kind.txt" "$file")
    read -r ours_render _ < <(measure "$probe" render "$file" 1 72 "$work/ours-$kind.png")
    read -r mutool_render _ < <(measure mutool draw -r 72 -o "$work/mutool-$kind.png" "$file")
    printf '%-6s text:   ours %7.2f s CPU, mutool %7.2f s\n' "$kind" "$ours_text" "$mutool_text"
    printf '%-6s render: ours %7.2f s CPU, mutool %7.2f s\n' "$kind" "$ours_render" "$mutool_render"
    # A peer time below a hundredth of a second counts as one hundredth.
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / (b < 0.01 ? 0.01 : b) }'; }
    goal "$kind page text CPU ours/mutool" "$(ratio "$ours_text" "$mutool_text")" 3
    goal "$kind page render CPU ours/mutool" "$(ratio "$ours_render" "$mutool_render")" 3
done

read -r bomb_cpu bomb_mb < <(measure "$probe" text "$work/bomb.pdf" "$work/ours-bomb.txt")
read -r _ mutool_bomb_mb < <(measure mutool draw -F txt -o "$work/mutool-bomb.txt" "$work/bomb.pdf")
printf 'bomb   text:   ours %7.1f MB peak (%.2f s CPU), mutool %7.1f MB\n' "$bomb_mb" "$bomb_cpu" \
    "$mutool_bomb_mb"
goal "bomb page peak memory MB" "$bomb_mb" 64
read -r saves_cpu saves_mb < <(measure "$probe" text "$work/saves.pdf" "$work/ours-saves.txt")
read -r _ mutool_saves_mb < <(measure mutool draw -F txt -o "$work/mutool-saves.txt" "$work/saves.pdf")
printf 'q page text:   ours %7.1f MB peak (%.2f s CPU), mutool %7.1f MB\n' "$saves_mb" "$saves_cpu" \
    "$mutool_saves_mb"
goal "q page peak memory MB" "$saves_mb" 256

printf '%s\n' "${goals[@]}"
