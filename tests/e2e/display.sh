#!/usr/bin/env bash
# The real program on an X server whose display mode can switch (Xorg's dummy driver): the
# mode is 1024 x 768 while a full-screen game runs and comes back when it ends, by the exit
# button's path or by a signal; a game in its own window leaves the mode alone.
#   display.sh PROGRAM      (run under tests/wine/xserver.sh xorg)
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0

mode() { xrandr --current | awk '/\*/ { print $1; exit }'; }
# Waits up to 10 s for the mode to become $1.
wait_mode() {
  for _ in $(seq 100); do
    [ "$(mode)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
check() {  # what, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what (mode now $(mode))"; fail=1; fi
}

before=$(mode)
[ "$before" != "1024x768" ] || { echo "the server must start in another mode than the game's"; exit 1; }

for signal in TERM INT HUP; do
  "$program" & pid=$!
  check "the game switches to 1024x768" wait_mode 1024x768
  kill -s "$signal" "$pid"
  wait "$pid"; status=$?
  check "SIG$signal ends the game with exit code 0" [ "$status" -eq 0 ]
  check "SIG$signal: the mode comes back to $before" wait_mode "$before"
done

"$program" --window & pid=$!
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Zafirella$' >/dev/null 2>&1 && break; sleep 0.1; done
check "the game's window is there" xdotool search --onlyvisible --name '^Zafirella$'
sleep 1
check "in a window the mode stays $before" [ "$(mode)" = "$before" ]
kill -s TERM "$pid"
wait "$pid"; status=$?
check "the windowed game ends with exit code 0" [ "$status" -eq 0 ]
check "the mode is still $before" [ "$(mode)" = "$before" ]
exit $fail
