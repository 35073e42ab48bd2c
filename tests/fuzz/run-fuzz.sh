#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs the document fuzzer for SECONDS (default
# 60), seeded from ../shared/corpus when present. Crashes land in build/fuzz/artifacts/.
# usage: tests/fuzz/run-fuzz.sh [SECONDS] [extra libFuzzer flags...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build/fuzz"
corpus="$build/corpus"
artifacts="$build/artifacts"
seed="${QST_CORPUS_DIR:-$root/../shared/corpus}"

CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target fuzz_open_document
mkdir -p "$corpus" "$artifacts"
if [ -d "$seed" ]; then
    find "$seed" -name '*.pdf' -size -2M -exec cp -n {} "$corpus/" \;
fi
cd "$build"
exec ./fuzz_open_document -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -max_len=1048576 -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$corpus"
