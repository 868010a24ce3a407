#!/usr/bin/env bash
# The long soak: 500 seeded games through the real windows on Qt's offscreen platform,
# first plainly for the resident-memory figures (goal: game 500 within 2 MB of game 50),
# then in a sanitizer build under LeakSanitizer (goal: nothing leaks).
#   bench/soak/run.sh [BUILD_DIR] [SANITIZE_BUILD_DIR] [GAMES]
#   (defaults: build-soak, build-soak-asan, 500)
# A build folder that does not exist yet is configured; one that does is brought up to date.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
plain=${1:-$root/build-soak}
asan=${2:-$root/build-soak-asan}
games=${3:-500}
export QT_QPA_PLATFORM=offscreen

prepare() {  # build folder, extra cmake options...
  local build=$1
  shift
  if [ ! -e "$build" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake --build "$build" --target zafirella_soak >/dev/null
  fi
  [ -x "$build/bench/soak/zafirella_soak" ] || { echo "missing $build/bench/soak/zafirella_soak" >&2; exit 1; }
}

status=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
elapsed() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f s\n", b - a }'; }
# What is left of the program's messages once the platform's notes are taken out.
messages() {
  grep -v -e '^No audio device detected' -e 'This plugin does not support' -e '^QStandardPaths' \
    -e '^PulseAudioService' "$err" || true
}

echo "== plain: $games games"
prepare "$plain"
start=$(date +%s.%N)
"$plain/bench/soak/zafirella_soak" --games "$games" 2>"$err" | tee "$out" || status=1
messages
echo "wall time: $(elapsed "$start")"
growth=$(sed -n 's/.*difference: \([-+0-9]*\) kB.*/\1/p' "$out")
if [ -n "$growth" ] && [ "${growth#+}" -le 2048 ]; then
  echo "memory goal met: ${growth} kB (at most +2048 kB)"
else
  echo "memory goal missed: ${growth:-no figure} kB (at most +2048 kB)"
  status=1
fi

echo "== LeakSanitizer: $games games"
prepare "$asan" -DZAF_SANITIZE=ON
# No suppressions: Qt, fontconfig and the audio back end leave nothing behind here either.
export ASAN_OPTIONS="detect_leaks=1"
start=$(date +%s.%N)
if "$asan/bench/soak/zafirella_soak" --games "$games" --every 100 2>"$err"; then
  messages
  echo "no leaks"
else
  status=1
  messages
  echo "leaks or errors (above)"
fi
echo "wall time: $(elapsed "$start")"
exit $status
