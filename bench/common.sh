# Shared by the benchmark scripts (sourced): the release probe and the ratio report.

# bench_probe ROOT: prints the probe to time: $QST_PROBE when set, else a release build of it
# made (or brought up to date) in ROOT/build/bench-release, optimised across libraries at link
# time.
bench_probe() {
    local root=$1
    if [ -n "${QST_PROBE:-}" ]; then
        echo "$QST_PROBE"
        return
    fi
    cmake -S "$root" -B "$root/build/bench-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQST_WERROR=OFF -DQST_LTO=ON >/dev/null
    cmake --build "$root/build/bench-release" --target qst-probe >/dev/null
    echo "$root/build/bench-release/bin/qst-probe"
}
