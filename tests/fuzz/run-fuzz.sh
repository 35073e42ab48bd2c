#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one for SECONDS (default 60). QST_FUZZ_TARGET
# names it (default fuzz_open_document; the names are the qst_fuzz_target lines of
# tests/fuzz/CMakeLists.txt). The run grows build/fuzz/corpus-<target>, starting from the
# target's seeds and regressions in tests/fuzz (and, for the document fuzzer, the PDF files of
# ../shared/corpus or QST_CORPUS_DIR when present). Findings land in build/fuzz/artifacts/;
# copy one into tests/fuzz/regressions/<target>/ with its fix, and `make test` replays it.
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

if ! grep -q "^qst_fuzz_target($target " "$root/tests/fuzz/CMakeLists.txt"; then
    echo "run-fuzz: no fuzz target '$target'; the targets are:" >&2
    sed -n 's/^qst_fuzz_target(\([a-z_0-9]*\) .*/  \1/p' "$root/tests/fuzz/CMakeLists.txt" >&2
    exit 2
fi
CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "${QST_FUZZ_JOBS:-4}" --target "$target"
mkdir -p "$corpus" "$artifacts"
if [ "$target" = fuzz_open_document ] && [ -d "$seed" ]; then
    find "$seed" -name '*.pdf' -size -2M -exec cp -n {} "$corpus/" \;
fi
inputs=("$corpus")
for folder in "$root/tests/fuzz/seeds/$target" "$root/tests/fuzz/regressions/$target"; do
    [ -d "$folder" ] && inputs+=("$folder")
done
cd "$build"
# The fuzzer writes new inputs into the first folder only; the others are read.
exec "./bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -max_len=1048576 -artifact_prefix="$artifacts/$target-" -print_final_stats=1 "$@" "${inputs[@]}"
