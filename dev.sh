#!/usr/bin/env bash
# Set-up and build entry point for a Debian 12 machine.
#   ./dev.sh run [ARGS]     install what is missing, build, start the program
#   ./dev.sh test           install what is missing (test peers too), build, run the whole suite
#   ./dev.sh test-sanitize  the same suite built with ASan + UBSan
#   ./dev.sh fuzz [SECONDS] build and run the fuzz targets
#   ./dev.sh install-packages run|test  only the install step of run or test
# KESTRUNE_BUILD_DIR picks another build folder (default: build; the sanitizer build adds -asan).
# KESTRUNE_POLICY_RC_D is for the set-up test only: where the install step writes its policy-rc.d
# (default /usr/sbin/policy-rc.d, the one file Debian's service tools read).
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

# Test peers whose Debian packages enable and start a system service (package:service). The
# suite runs its own copies by pid on ports of its own, so when dev.sh installs one of these it
# keeps the system service from starting and disables it; what the user had stays as it was.
service_peers=(openssh-server:ssh snmpd:snmpd)

# A policy-rc.d denying every action on the named services and neutral on all others (as if
# there were none); invoke-rc.d and deb-systemd-invoke ask it with and without systemd.
policy_rc_d() {
    local ids
    ids=$(IFS='|'; echo "$*")
    cat <<EOF
#!/bin/sh
# Written by Kestrune's dev.sh for the length of its apt-get install; it removes it again.
while [ \$# -gt 0 ] && [ "\${1#--}" != "\$1" ]; do shift; done
case \${1%.*} in $ids) exit 101 ;; esac
[ -e /sbin/init ] || exit 101
exit 104
EOF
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
    local services=() entry
    for entry in "${service_peers[@]}"; do
        for p in "${missing[@]}"; do
            [ "$p" = "${entry%%:*}" ] && services+=("${entry#*:}")
        done
    done
    "${asroot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    # An existing policy-rc.d is the administrator's (or a container's) and stays untouched.
    local policy=${KESTRUNE_POLICY_RC_D:-/usr/sbin/policy-rc.d} unpolicy=
    if [ ${#services[@]} -gt 0 ] && [ ! -e "$policy" ]; then
        policy_rc_d "${services[@]}" |
            "${asroot[@]}" sh -c 'set -C && cat >"$1" && chmod 755 "$1"' sh "$policy"
        unpolicy=$(printf '%q ' "${asroot[@]}" rm -f -- "$policy")
        trap "$unpolicy" EXIT
    fi
    "${asroot[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" </dev/null
    if [ -n "$unpolicy" ]; then
        eval "$unpolicy"
        trap - EXIT
    fi
    [ ${#services[@]} -eq 0 ] && return 0
    # update-rc.d turns off the boot start for systemd, sysvinit and OpenRC alike. A service
    # runs here only if an existing policy let it start.
    local s
    for s in "${services[@]}"; do
        "${asroot[@]}" update-rc.d "$s" disable
        if "${asroot[@]}" service "$s" status >/dev/null 2>&1; then
            "${asroot[@]}" service "$s" stop
        fi
    done
    echo "Kept the system services of the newly installed test peers stopped and disabled (the suite starts its own): ${services[*]}"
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
    install-packages)
        case ${1:-} in
            run | test) ensure_packages "$1" ;;
            *) echo "usage: $0 install-packages run|test" >&2; exit 2 ;;
        esac
        ;;
    *)
        echo "usage: $0 run [program arguments] | test | test-sanitize | fuzz [seconds] | install-packages run|test" >&2
        exit 2
        ;;
esac
