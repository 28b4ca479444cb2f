#!/usr/bin/env bash
# Pictures of the program's pages, for a person to look at (run by hand, not by ctest).
#   tests/screenshots.sh [OUTDIR] [PAGE...]   default OUTDIR: build/screenshots; no PAGE: all
# The pages are listed in tests/screenshots/screenshots.cpp; "--list" as OUTDIR names them.
# A virtual X server is started on a free display for the run and stopped by its pid.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
builddir=${KESTRUNE_BUILD_DIR:-$top/build}
out=${1:-$top/build/screenshots}
[ $# -gt 0 ] && shift
case $out in /*|--list) ;; *) out=$PWD/$out ;; esac

command -v Xvfb >/dev/null || { echo "Xvfb is missing: ./dev.sh test installs it" >&2; exit 1; }
# The driver lives with the tests; "./dev.sh run" may have switched them off in this folder.
cmake -S "$top" -B "$builddir" -G Ninja -DKESTRUNE_BUILD_TESTS=ON >/dev/null
cmake --build "$builddir" --target kestrune_screenshots >/dev/null
driver=$builddir/tests/screenshots/kestrune_screenshots
if [ "$out" = "--list" ]; then
    QT_QPA_PLATFORM=offscreen "$driver" --list
    exit 0
fi

work=$(mktemp -d)
xpid=
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xpid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
display=:$(head -n1 "$work/display")

# A fresh HOME, so the pictures show the defaults and no one's settings are touched.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
env -u WAYLAND_DISPLAY -u SESSION_MANAGER DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" \
    "$driver" "$out" "$@"
