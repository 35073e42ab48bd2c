# Shared by the benchmark scripts (sourced): the release probe and the ratio report.

# bench_source_stamp ROOT: a digest of the sources as they stand (committed and not), so that a
# profile trained on other sources is never used.
bench_source_stamp() {
    local root=$1
    if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
        { git -C "$root" rev-parse HEAD; git -C "$root" diff HEAD;
          git -C "$root" ls-files --others --exclude-standard | sort; } | sha256sum | cut -d' ' -f1
    else
        date +%s%N # not a checkout: train every time
    fi
}

# bench_plain_build ROOT TARGET...: a release build of the targets, optimised across libraries at
# link time, made (or brought up to date) in ROOT/build/bench-plain; prints its bin folder.
bench_plain_build() {
    local root=$1 dir=$1/build/bench-plain
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQST_WERROR=OFF \
        -DQST_LTO=ON >/dev/null
    cmake --build "$dir" --target "$@" >/dev/null
    echo "$dir/bin"
}

# bench_plain_probe ROOT: the release build of the probe (bench_plain_build); prints its path.
bench_plain_probe() {
    echo "$(bench_plain_build "$1" qst-probe)/qst-probe"
}

# bench_probe ROOT: prints the probe to time: $QST_PROBE when set, else the release build as it
# would ship, in ROOT/build/bench-release: optimised at link time and guided by a profile. The
# profile comes from bench/pgo-train.sh (never the benchmarks' own files) and is trained again
# whenever the sources have changed since.
bench_probe() {
    local root=$1
    if [ -n "${QST_PROBE:-}" ]; then
        echo "$QST_PROBE"
        return
    fi
    local dir=$root/build/bench-release
    local profile=$dir/pgo-profile stamp
    stamp="$(bench_source_stamp "$root")"
    if [ "$(cat "$profile/trained-for" 2>/dev/null)" != "$stamp" ]; then
        rm -rf "$profile"
        cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQST_WERROR=OFF \
            -DQST_LTO=ON -DQST_PGO=generate -DQST_PGO_DIR="$profile" >/dev/null
        cmake --build "$dir" --target qst-probe >/dev/null
        "$root/bench/pgo-train.sh" "$dir/bin/qst-probe" "$dir/pgo-train" >/dev/null 2>&1
        echo "$stamp" >"$profile/trained-for"
    fi
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQST_WERROR=OFF \
        -DQST_LTO=ON -DQST_PGO=use -DQST_PGO_DIR="$profile" >/dev/null
    cmake --build "$dir" --target qst-probe >/dev/null
    echo "$dir/bin/qst-probe"
}

# bench_viewer_harness ROOT WORK: builds the release harness and probe that `make run` uses (in
# ROOT/build/release), gives the viewer a fresh private profile in WORK/registry with the
# splash off, on Qt's offscreen platform (both exported), and sets `harness` to its path. Called
# directly (not in a subshell), so the exports stay.
bench_viewer_harness() {
    local root=$1 work=$2 build=$1/build/release
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target qst-viewer-run qst-probe -j4 >/dev/null
    export QST_REGISTRY_DIR="$work/registry" QT_QPA_PLATFORM=offscreen
    rm -rf "$QST_REGISTRY_DIR"
    "$build/bin/qst-probe" reg set HKCU 'Software\Vantrel\Quillstone\3.0' iSplashTimeMs 0 \
        >/dev/null
    harness="$build/bin/qst-viewer-run"
}

# bench_bare_mainwindow ROOT WORK: builds the floor every Qt Widgets program pays (an empty
# QMainWindow shown until its first paint, bench/bare-mainwindow.cpp) into WORK and sets `bare`
# to its path.
bench_bare_mainwindow() {
    bare="$2/bare-mainwindow"
    g++ -std=c++20 -O2 -fPIC "$1/bench/bare-mainwindow.cpp" -o "$bare" \
        $(pkg-config --cflags --libs Qt6Widgets)
}

# Sets `harness`: the viewer harness named by QST_VIEWER_RUN (run offscreen with a private
# registry in WORK), else the release build's, as bench_viewer_harness makes it.
# usage: bench_given_or_built_harness ROOT WORK
bench_given_or_built_harness() {
    if [ -n "${QST_VIEWER_RUN:-}" ]; then
        harness="$QST_VIEWER_RUN"
        export QST_REGISTRY_DIR="$2/registry" QT_QPA_PLATFORM=offscreen
    else
        bench_viewer_harness "$1" "$2"
    fi
}
