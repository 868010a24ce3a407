#!/usr/bin/env bash
# Starts the real program on a fresh Xvfb several times and reports the medians of: exec to
# the first painted frame, resident memory 2 s later, CPU over 10 idle s with the clock
# running; then the click-to-repaint time measured inside the program.
#   bench/ui/run.sh [BUILD_DIR] [RUNS]      (defaults: build, 5)
# With COMPARE=/path/to/program, that program is started the same way first, as a yardstick
# from the same machine and run (its window must paint the screen's bottom-left area).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
for tool in "$build/ui/qt/zafirella" "$build/bench/ui/bench_start" "$build/bench/ui/bench_click"; do
  [ -x "$tool" ] || { echo "missing $tool: build with -DZAF_BUILD_BENCH=ON" >&2; exit 1; }
done

dispfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$dispfile" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$dispfile"' EXIT
for _ in $(seq 100); do [ -s "$dispfile" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$dispfile")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

measure() {
  local results
  results=$(mktemp)
  echo "$1:"
  for i in $(seq "$runs"); do
    "$build/bench/ui/bench_start" "$1" 2>/dev/null | tee -a "$results" | sed "s/^/  run $i: /"
  done
  echo "  median first frame: $(cut -d' ' -f1 "$results" | median) ms"
  echo "  median RSS after 2 s: $(cut -d' ' -f2 "$results" | median) kB"
  echo "  median CPU over 10 idle s: $(cut -d' ' -f3 "$results" | median) ms"
  rm -f "$results"
}
[ -z "${COMPARE:-}" ] || measure "$COMPARE"
measure "$build/ui/qt/zafirella"
"$build/bench/ui/bench_click" 2>/dev/null
