#!/usr/bin/env bash
# Set-up and build entry point.
#   ./dev.sh run            install what is missing, build, start the program
#   ./dev.sh test           install what is missing, build, run the whole suite
#   ./dev.sh test-sanitize  the same suite built with ASan + UBSan
#   ./dev.sh fuzz [SECONDS] build and run the fuzz targets
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
jobs=$(nproc 2>/dev/null || echo 4)

# Packages come from packages.txt; sections tagged "# test" are needed only by the suite.
wanted_packages() {
    local mode=$1
    awk -v mode="$mode" '
        /^# *test/ { intest = 1; next }
        /^# *(build|run)/ { intest = 0; next }
        /^#/ || NF == 0 { next }
        { if (mode == "test" || !intest) print $1 }' "$top/packages.txt"
}

ensure_packages() {
    local missing=()
    local p
    for p in $(wanted_packages "$1"); do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

build() {
    local dir=$1; shift
    cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

run_suite() {
    local dir=$1
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

case "${1:-}" in
    run)
        ensure_packages run
        build "$top/build" -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCH=OFF
        shift
        exec "$top/build/tn-drovane-tool" "$@"
        ;;
    test)
        ensure_packages test
        build "$top/build"
        run_suite "$top/build"
        ;;
    test-sanitize)
        ensure_packages test
        build "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_BENCH=OFF
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_odr_violation=0"
        export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
        run_suite "$top/build-asan"
        ;;
    fuzz)
        ensure_packages test
        secs=${2:-30}
        if [ -x "$top/tests/fuzz/run.sh" ]; then
            "$top/tests/fuzz/run.sh" "$secs"
        else
            echo "no fuzz targets"
        fi
        ;;
    *)
        echo "usage: $0 run|test|test-sanitize|fuzz [seconds]" >&2
        exit 2
        ;;
esac
