#!/usr/bin/env bash
# Builds the SNMP decoder fuzz target (libFuzzer, ASan, UBSan) and runs it.
#   tests/fuzz/run.sh [SECONDS]      default 30; the corpus grows in build-fuzz/corpus
# Exits non-zero on a finding; the input that caused it is left in build-fuzz/artifacts.
set -euo pipefail
secs=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=${KESTRUNE_FUZZ_DIR:-$top/build-fuzz}
mkdir -p "$out/corpus" "$out/seeds" "$out/artifacts"

cxx=${CLANGXX:-clang++}
flags=(-std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -Wall -Wextra)
# shellcheck disable=SC2046
"$cxx" "${flags[@]}" $(pkg-config --cflags Qt6Core) -I"$top" \
    "$here/fuzz_snmpdecode.cpp" "$top/snmp/snmpcodec.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out/fuzz_snmpdecode"

# Seeds: the golden datagrams, one hex line each.
/usr/bin/python3 - "$here/seeds.txt" "$out/seeds" <<'PY'
import pathlib, sys
src, dst = sys.argv[1], pathlib.Path(sys.argv[2])
lines = [l.strip() for l in open(src) if l.strip() and not l.startswith("#")]
for i, h in enumerate(lines):
    (dst / ("seed-%02d" % i)).write_bytes(bytes.fromhex(h))
PY

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
cd "$out"
# The fuzzer's progress lines go to a log; a finding prints the end of it.
log="$out/fuzz.log"
if ./fuzz_snmpdecode -max_total_time="$secs" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus" "$out/seeds" \
    > "$log" 2>&1; then
    grep -E '^(#[0-9]+ +DONE|Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    echo "fuzz_snmpdecode: no finding in ${secs} s (log: $log)"
else
    rc=$?
    tail -n 200 "$log"
    echo "fuzz_snmpdecode: FINDING or failure (exit $rc); artifacts in $out/artifacts" >&2
    exit "$rc"
fi
