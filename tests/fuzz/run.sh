#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, ASan, UBSan) and runs each of them.
#   tests/fuzz/run.sh [SECONDS]      default 30 for each target; corpora grow in build-fuzz/
# Exits non-zero on a finding; the input that caused it is left in build-fuzz/artifacts.
set -euo pipefail
secs=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=${KESTRUNE_FUZZ_DIR:-$top/build-fuzz}
mkdir -p "$out/artifacts"

cxx=${CLANGXX:-clang++}
flags=(-std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -Wall -Wextra)
build() { # name pkg-config-modules sources...
    local name=$1 modules=$2; shift 2
    # shellcheck disable=SC2046,SC2086
    "$cxx" "${flags[@]}" $(pkg-config --cflags $modules) -I"$top" "$@" \
        $(pkg-config --libs $modules) -o "$out/$name"
}
build fuzz_snmpdecode Qt6Core "$here/fuzz_snmpdecode.cpp" "$top/snmp/snmpcodec.cpp"
build fuzz_netconf "Qt6Core libxml-2.0" "$here/fuzz_netconf.cpp" "$top/netconf/netconfframer.cpp" \
    "$top/netconf/netconfmessages.cpp" "$top/netconf/netconfdispatch.cpp" \
    "$top/netconf/netconfsysteminfo.cpp" "$top/netconf/netconfinterfaces.cpp" \
    "$top/netconf/netconfvlans.cpp" "$top/netconf/netconfcontent.cpp" "$top/netconf/yangtree.cpp" \
    "$top/panel/switchtypes.cpp" "$top/common/linecompare.cpp"

# Seeds: the golden SNMP datagrams, one hex line each; NETCONF messages as files, each
# prefixed with the framer's piece-size byte.
mkdir -p "$out/snmpdecode/corpus" "$out/snmpdecode/seeds" "$out/netconf/corpus" "$out/netconf/seeds"
/usr/bin/python3 - "$here/seeds.txt" "$out/snmpdecode/seeds" "$here/netconf-seeds" "$out/netconf/seeds" <<'PY'
import pathlib, sys
src, dst = sys.argv[1], pathlib.Path(sys.argv[2])
lines = [l.strip() for l in open(src) if l.strip() and not l.startswith("#")]
for i, h in enumerate(lines):
    (dst / ("seed-%02d" % i)).write_bytes(bytes.fromhex(h))
nsrc, ndst = pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
for f in sorted(nsrc.glob("*.xml")):
    body = f.read_bytes()
    for size in (0, 6, 255):
        (ndst / ("%s-%d" % (f.stem, size))).write_bytes(bytes([size]) + body)
PY

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
run() { # target corpus-folder max-len
    local name=$1 dir=$2 maxlen=$3
    local log="$dir/fuzz.log"
    # The fuzzer's progress lines go to a log; a finding prints the end of it.
    if (cd "$dir" && "$out/$name" -max_total_time="$secs" -max_len="$maxlen" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
        "$dir/corpus" "$dir/seeds") > "$log" 2>&1; then
        grep -E '^(#[0-9]+ +DONE|Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
        echo "$name: no finding in ${secs} s (log: $log)"
    else
        local rc=$?
        tail -n 200 "$log"
        echo "$name: FINDING or failure (exit $rc); artifacts in $out/artifacts" >&2
        exit "$rc"
    fi
}
run fuzz_snmpdecode "$out/snmpdecode" 4096
run fuzz_netconf "$out/netconf" 65536
