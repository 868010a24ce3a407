#!/usr/bin/env bash
# The Windows program under Wine beside the Linux program, in one run on one Xvfb of
# 1024 x 768, each started RUNS times by bench_start, alternately: exec to the first painted
# frame (the screen no longer black where the side panel lies), resident memory 2 s after the
# start, CPU over 10 idle seconds with the clock running; the medians. Under Wine the figures
# are the game's own process: Wine's server and its desktop process run beside it and are not
# counted. Wine is measured twice: with its server already up, as on a desktop where Wine is
# in use, and cold, each start bringing up the server first.
#   bench/wine/run.sh [BUILD_DIR] [RUNS]      (defaults: build, 5)
# Needs a build with -DZAF_BUILD_BENCH=ON (bench_start) and the Windows build in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
linux=$build/ui/qt/zafirella
windows=$build/tests/wine/win64/build/ui/win32/zafirella.exe
start=$build/bench/ui/bench_start
for tool in "$linux" "$windows" "$start"; do
  [ -f "$tool" ] || { echo "missing $tool: build with -DZAF_BUILD_BENCH=ON and the Wine tools" >&2; exit 1; }
done

out=$(mktemp -d)
dispfile=$out/display
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$dispfile" 2>/dev/null &
xvfb=$!
cleanup() {
  WINEPREFIX=$out/prefix wineserver -k 2>/dev/null || true
  kill $xvfb 2>/dev/null
  rm -rf "$out"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$dispfile" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$dispfile")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A prefix as the tests make it (fonts, no window manager), and a launcher that becomes the
# game's process, so that bench_start measures the game and not a shell.
export WINEPREFIX=$out/prefix WINEDEBUG=-all
"$root/tests/wine/wine-prefix.sh" create >/dev/null 2>&1
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winealsa.drv,winepulse.drv,wineoss.drv=d"
printf '#!/bin/sh\nexec wine "%s"\n' "$windows" >"$out/zafirella-wine"
chmod +x "$out/zafirella-wine"

measure() {  # measure NAME PROGRAM
  "$start" "$2" 2>/dev/null >>"$out/$1" || echo "$1: a run failed" >&2
}
# Wine's server stays up from here on; one start brings its desktop process up too.
wineserver -p
"$start" "$out/zafirella-wine" >/dev/null 2>&1 || true
for _ in $(seq "$runs"); do
  measure linux "$linux"
  measure wine "$out/zafirella-wine"
done
for _ in $(seq "$runs"); do
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  measure cold "$out/zafirella-wine"
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
col() { cut -d' ' -f"$2" "$out/$1" | median; }
printf '%-30s %12s %12s %12s\n' "median of $runs starts" "Linux (Qt)" "Wine" "Wine, cold"
for c in "1 first frame (ms)" "2 resident memory at 2 s (kB)" "3 CPU, 10 idle s (ms)"; do
  n=${c%% *}
  printf '%-30s %12s %12s %12s\n' "${c#* }" "$(col linux "$n")" "$(col wine "$n")" "$(col cold "$n")"
done
