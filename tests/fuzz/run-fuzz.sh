#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one for SECONDS (default 60): the document
# fuzzer, seeded from ../shared/corpus when present, unless QST_FUZZ_TARGET names another
# (fuzz_navigation, fuzz_content_stream, fuzz_glyph_sink). Crashes land in build/fuzz/artifacts/.
# usage: [QST_FUZZ_TARGET=NAME] tests/fuzz/run-fuzz.sh [SECONDS] [extra libFuzzer flags...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build/fuzz"
target="${QST_FUZZ_TARGET:-fuzz_open_document}"
corpus="$build/corpus-$target"
artifacts="$build/artifacts"
seed="${QST_CORPUS_DIR:-$root/../shared/corpus}"

CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target "$target"
mkdir -p "$corpus" "$artifacts"
if [ "$target" = fuzz_open_document ] && [ -d "$seed" ]; then
    find "$seed" -name '*.pdf' -size -2M -exec cp -n {} "$corpus/" \;
fi
cd "$build"
exec "./$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -max_len=1048576 -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$corpus"
