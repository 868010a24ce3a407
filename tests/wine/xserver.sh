#!/usr/bin/env bash
# Runs a command against a private X server of its own and stops the server afterwards.
#   xserver.sh xorg COMMAND...   Xorg with the dummy video driver (xorg-dummy.conf beside this script)
#   xserver.sh xvfb COMMAND...   Xvfb with its one screen
# The command's exit code is the script's. When WINEPREFIX is set, Wine's server is waited
# for before the X server goes, so that no Wine process outlives its display.
set -uo pipefail
kind=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The first display number whose lock another server does not hold.
n=70
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done

case "$kind" in
  xorg) Xorg ":$n" -config "$here/xorg-dummy.conf" -noreset -nolisten tcp -novtswitch \
          -logfile "$tmp/xorg.log" >"$tmp/server.out" 2>&1 & ;;
  xvfb) Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$tmp/server.out" 2>&1 & ;;
  *) echo "xserver.sh: unknown server $kind" >&2; exit 2 ;;
esac
server=$!

export DISPLAY=":$n"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
for _ in $(seq 100); do
  xrandr -q >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if ! xrandr -q >/dev/null 2>&1; then
  echo "xserver.sh: the $kind server on $DISPLAY did not start" >&2
  cat "$tmp/server.out" "$tmp/xorg.log" 2>/dev/null | tail -20 >&2
  kill "$server" 2>/dev/null
  exit 1
fi

"$@"
status=$?

if [ -n "${WINEPREFIX:-}" ]; then wineserver -w 2>/dev/null; fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
