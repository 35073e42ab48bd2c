#!/usr/bin/env bash
# Times the virtual printer's capture against Debian's cups-pdf on one private cupsd: 20 jobs of
# a 10-page PDF printed with `lp` to each queue, from the first `lp` to the last job that CUPS
# reports completed (our backend has then written the PostScript and its job record; cups-pdf's
# has written its PDF). Both queues turn the PDF into PostScript with pdftocairo. CPU is what
# cupsd's children (filters and backends) used. Needs root (cupsd, 0700 backends).
# usage: bench/print-capture.sh [JOBS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-20}"
work="$(mktemp -d /tmp/qst-bench-print-XXXXXX)"
source "$root/bench/common.sh"
bin="$(bench_plain_build "$root" qs3krd2portmon qsKRD2PrnInst)"

cupsd_script="$root/tests/fixtures/private-cupsd.sh"
cleanup() {
    "$cupsd_script" stop "$work" || true
    rm -f /root/PDF/qstbench_*.pdf
    for f in $(cat "$work/ps-files" 2>/dev/null); do rm -f "$f"; done
    rm -rf "$work"
}
trap cleanup EXIT

python3 "$root/bench/make-large-pdf.py" "$work/doc.pdf" 10 >/dev/null
"$cupsd_script" start "$work" --env "QST_REGISTRY_DIR=$work/reg" \
    --env "QST_RUNTIME_DIR=$work/run" --backend cups-pdf
export CUPS_SERVER="$work/cups.sock" QST_REGISTRY_DIR="$work/reg"
"$bin/qsKRD2PrnInst" -i -s --backend-dir "$work/bin/backend" --session-root "$work/session"
lpadmin -p QstBenchCupsPdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo 2>/dev/null

children_cpu() { # seconds of CPU of cupsd's reaped children
    awk -v hz="$(getconf CLK_TCK)" '{ print ($16 + $17) / hz }' "/proc/$(cat "$work/cupsd.pid")/stat"
}

# run QUEUE: prints "seconds cpu-seconds" for all jobs on the queue.
run() {
    local queue=$1 start end cpu0 cpu1 done=0
    cpu0="$(children_cpu)"
    start="$(date +%s.%N)"
    for i in $(seq 1 "$jobs"); do
        lp -d "$queue" -t "qstbench_$i" "$work/doc.pdf" >/dev/null
    done
    while [ "$done" -lt "$jobs" ]; do
        sleep 0.05
        done="$(lpstat -W completed -o "$queue" 2>/dev/null | wc -l)"
    done
    end="$(date +%s.%N)"
    cpu1="$(children_cpu)"
    echo "$(echo "$end - $start" | bc -l) $(echo "$cpu1 - $cpu0" | bc -l)"
}

ls /tmp/vantrel-0/psf* /run/user/0/vantrel/psf* 2>/dev/null | sort >"$work/ps-before" || true
read -r ours_time ours_cpu < <(run Quillstone_3.0_Printer)
ls /tmp/vantrel-0/psf* /run/user/0/vantrel/psf* 2>/dev/null | sort >"$work/ps-after" || true
comm -13 "$work/ps-before" "$work/ps-after" >"$work/ps-files"
read -r peer_time peer_cpu < <(run QstBenchCupsPdf)

captured="$(wc -l <"$work/ps-files")"
pdfs="$(ls /root/PDF/qstbench_*.pdf 2>/dev/null | wc -l)"
printf 'ours: %d jobs captured in %.2f s, %.2f s CPU\n' "$captured" "$ours_time" "$ours_cpu"
printf 'cups-pdf: %d PDFs in %.2f s, %.2f s CPU\n' "$pdfs" "$peer_time" "$peer_cpu"
ratio="$(echo "$ours_time / $peer_time" | bc -l)"
cpu_ratio="$(echo "$ours_cpu / $peer_cpu" | bc -l)"
printf 'cpu ratio (ours/cups-pdf): %.2f\n' "$cpu_ratio"
verdict=missed
if [ "$(echo "$ratio <= 1.0" | bc -l)" = 1 ] && [ "$captured" -eq "$jobs" ]; then verdict=met; fi
printf 'goal print-capture: %.2f (goal <= 1.0) %s\n' "$ratio" "$verdict"
