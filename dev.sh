#!/usr/bin/env bash
# Set-up and build entry point for a Debian 12 machine.
#   ./dev.sh run [ARGS]     install what is missing, build, start the program
#   ./dev.sh test           install what is missing (test peers too), build, run the whole suite
#   ./dev.sh test-sanitize  the same suite built with ASan + UBSan
#   ./dev.sh fuzz [SECONDS] build and run the fuzz targets
# KESTRUNE_BUILD_DIR picks another build folder (default: build; the sanitizer build adds -asan).
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
jobs=$(nproc 2>/dev/null || echo 4)
builddir=${KESTRUNE_BUILD_DIR:-$top/build}
case $builddir in /*) ;; *) builddir=$top/$builddir ;; esac

# Packages come from packages.txt; the section whose heading starts "# test" is needed only
# by the suite and its peers.
wanted_packages() {
    local mode=$1
    awk -v mode="$mode" '
        /^# *test/ { intest = 1; next }
        /^# *(build|run)/ { intest = 0; next }
        /^#/ || NF == 0 { next }
        { if (mode == "test" || !intest) print $1 }' "$top/packages.txt"
}

ensure_packages() {
    local missing=() p
    for p in $(wanted_packages "$1"); do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local asroot=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "dev.sh: these packages are missing and sudo is not installed; install them as root:" >&2
            echo "  apt-get install ${missing[*]}" >&2
            exit 1
        fi
        # Without a terminal (CI) sudo must not wait for a password nobody can type.
        if [ -t 0 ]; then asroot=(sudo); else asroot=(sudo -n); fi
    fi
    "${asroot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${asroot[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" </dev/null
}

configure() {
    local dir=$1; shift
    cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
}

run_suite() {
    ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs" --timeout 300
}

mode=${1:-}
[ $# -gt 0 ] && shift
case "$mode" in
    run)
        ensure_packages run
        configure "$builddir" -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCH=OFF
        cmake --build "$builddir" -j "$jobs" --target tn-drovane-tool
        exec "$builddir/tn-drovane-tool" "$@"
        ;;
    test)
        ensure_packages test
        configure "$builddir" -DKESTRUNE_BUILD_TESTS=ON -DKESTRUNE_BUILD_BENCH=ON
        cmake --build "$builddir" -j "$jobs"
        run_suite "$builddir"
        ;;
    test-sanitize)
        ensure_packages test
        configure "$builddir-asan" -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON \
            -DKESTRUNE_BUILD_TESTS=ON -DKESTRUNE_BUILD_BENCH=OFF
        cmake --build "$builddir-asan" -j "$jobs"
        # Leaks are reported at exit; those inside system libraries are named in lsan.supp.
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:check_initialization_order=1"
        export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
        run_suite "$builddir-asan"
        ;;
    fuzz)
        ensure_packages test
        secs=${1:-30}
        if [ -x "$top/tests/fuzz/run.sh" ]; then
            "$top/tests/fuzz/run.sh" "$secs"
        else
            echo "no fuzz targets"
        fi
        ;;
    *)
        echo "usage: $0 run [program arguments] | test | test-sanitize | fuzz [seconds]" >&2
        exit 2
        ;;
esac
