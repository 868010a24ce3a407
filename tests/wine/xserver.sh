#!/usr/bin/env bash
# Runs a command against a private X server of its own and stops the server afterwards.
#   xserver.sh xorg COMMAND...   Xorg with the dummy video driver (xorg-dummy.conf beside this script)
#   xserver.sh xvfb COMMAND...   Xvfb with its one screen, 1280 x 1024
#   xserver.sh xvfb:WxH COMMAND...  Xvfb with a screen of W x H pixels
# The command's exit code is the script's. When WINEPREFIX is set, Wine's server is waited
# for before the X server goes, so that no Wine process outlives its display.
set -uo pipefail
kind=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The server takes the first free display number itself and writes it to fd 3, so that
# servers started side by side never race for one.
case "$kind" in
  xorg) Xorg -displayfd 3 -config "$here/xorg-dummy.conf" -noreset -nolisten tcp -novtswitch \
          -logfile "$tmp/xorg.log" 3>"$tmp/display" >"$tmp/server.out" 2>&1 & ;;
  xvfb|xvfb:*)
    size=1280x1024
    [ "$kind" = xvfb ] || size=${kind#xvfb:}
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$tmp/display" >"$tmp/server.out" 2>&1 & ;;
  *) echo "xserver.sh: unknown server $kind" >&2; exit 2 ;;
esac
server=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
n=$(head -n1 "$tmp/display" 2>/dev/null)

export DISPLAY=":$n"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
if [ -z "$n" ] || ! xrandr -q >/dev/null 2>&1; then
  echo "xserver.sh: the $kind server on $DISPLAY did not start" >&2
  cat "$tmp/server.out" "$tmp/xorg.log" 2>/dev/null | tail -20 >&2
  kill "$server" 2>/dev/null
  exit 1
fi

# The names the tests type hold letters the server's US keymap lacks. For each, xdotool would
# bind a spare key for a moment, and a program that reads the keymap after that moment (Wine,
# late on a loaded machine) reads another letter, or none. Keys of their own, bound before any
# program starts, type them as any letter is typed; -noreset keeps them when xmodmap leaves.
# They go on punctuation keys of the main block, where a Hungarian keyboard has them: Wine
# gives no character to a letter on a keycode outside the layouts it knows.
xmodmap -e "keycode 47 = eacute Eacute" -e "keycode 51 = udoubleacute Udoubleacute" \
        -e "keycode 34 = odoubleacute Odoubleacute" -e "keycode 21 = oacute Oacute" 2>/dev/null

"$@"
status=$?

if [ -n "${WINEPREFIX:-}" ]; then wineserver -w 2>/dev/null; fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
