#!/usr/bin/env bash
# Starts the real program on a fresh Xvfb several times and reports the medians of: exec to
# the first painted frame, resident memory 2 s later, CPU over 10 idle s with the clock
# running; then the click-to-repaint time measured inside the program, for a field and for
# the new-game button, at 1024 x 768 and (new game) at 2560 x 1440; then the starts again at
# 2560 x 1440, where every picture takes 3.5 times the memory.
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
"$build/bench/ui/bench_click" --new-game 2>/dev/null

# A new game on a large screen: 506 fields redrawn at 1.875 times the form's size.
bigfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$bigfile" 2>/dev/null &
big=$!
trap 'kill $xvfb $big 2>/dev/null; rm -f "$dispfile" "$bigfile"' EXIT
for _ in $(seq 100); do [ -s "$bigfile" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$bigfile")" "$build/bench/ui/bench_click" 2560x1440 --new-game 2>/dev/null
echo "at 2560x1440:"
[ -z "${COMPARE:-}" ] || DISPLAY=":$(cat "$bigfile")" measure "$COMPARE"
DISPLAY=":$(cat "$bigfile")" measure "$build/ui/qt/zafirella"
