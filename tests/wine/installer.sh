#!/usr/bin/env bash
# The setup program under Wine, in a fresh prefix of its own: a silent install, its files,
# shortcuts and uninstall entry, the installed game started from its Start menu shortcut and
# ended by its exit button, an install over it, and a silent uninstall, with HISCORE.DAT kept
# throughout. Run under xserver.sh on a 1024 x 768 Xvfb screen.
#   installer.sh SETUP VERSION WORK_DIR
set -uo pipefail
setup=$(readlink -f "$1") version=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "installer.sh: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "run under xserver.sh"
[ -f "$setup" ] || fail "no $setup"

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
export WINEPREFIX=$work/prefix
# Wine links the prefix's Desktop to the user's own; a home of the test's own keeps the
# shortcuts out of it.
export HOME=$work/home
mkdir -p "$HOME"
"$here/wine-prefix.sh" create || fail "no Wine prefix"
trap '"$here/wine-prefix.sh" remove' EXIT
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winealsa.drv,winepulse.drv,wineoss.drv=d"

# A Windows folder of this prefix as a Linux path.
folder() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
dir=$(folder LOCALAPPDATA)/Programs/Zafirella
menu=$(folder APPDATA)"/Microsoft/Windows/Start Menu/Programs"
desktop=$(folder USERPROFILE)/Desktop
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zafirella'
value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v v="$1" '$1 == v { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
programs=(zafirella.exe zafirella-watchdog.exe OLVASSEL.txt README.txt uninstall.exe)
shortcuts=("$menu/Zafirella.lnk" "$menu/Zafirella (ablakban).lnk" "$desktop/Zafirella.lnk")
# The strings a shortcut holds: its target, working folder and arguments, in UTF-16.
lnk_text() { strings -el "$1"; strings -a "$1"; }

echo "== setup /S /DESKTOP"
wine "$setup" /S /DESKTOP || fail "the silent install failed: exit $?"
wineserver -w
for f in "${programs[@]}"; do [ -f "$dir/$f" ] || fail "no $dir/$f after the install"; done
for f in "${shortcuts[@]}"; do [ -f "$f" ] || fail "no shortcut $f"; done
# Each string follows its length, which strings(1) may take for a character.
for f in "${shortcuts[@]}"; do
  grep -qi 'Programs\\Zafirella\\zafirella.exe$' <<<"$(lnk_text "$f")" || fail "$f does not start the game"
  grep -qi 'Programs\\Zafirella$' <<<"$(lnk_text "$f")" || fail "$f does not start in the install folder"
done
grep -q -- '--window$' <<<"$(lnk_text "$menu/Zafirella (ablakban).lnk")" || fail "the window shortcut lacks --window"
grep -q -- '--window$' <<<"$(lnk_text "$menu/Zafirella.lnk")" && fail "the full-screen shortcut has --window"
[ "$(value DisplayName)" = Zafirella ] || fail "DisplayName is '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion is '$(value DisplayVersion)', not $version"
[ -n "$(value Publisher)" ] || fail "no Publisher"
grep -qi 'zafirella.exe' <<<"$(value DisplayIcon)" || fail "DisplayIcon is '$(value DisplayIcon)'"
grep -qi 'uninstall.exe' <<<"$(value UninstallString)" || fail "UninstallString is '$(value UninstallString)'"
size=$(value EstimatedSize)
[ -n "$size" ] && [ $((size)) -gt 100 ] || fail "EstimatedSize is '$size' (kB)"
echo "installed: files, three shortcuts, the uninstall entry of version $version ($((size)) kB)"

out=$(wine "$dir/zafirella.exe" --version 2>/dev/null | tr -d '\r')
[ "$out" = "zafirella $version" ] || fail "the installed game's --version says '$out'"

# Started as the Start menu starts it: through the shortcut, in the install folder, where it
# makes its HISCORE.DAT. Full screen on 1024 x 768, the red cross lies at (235, 711).
echo "== the game from its Start menu shortcut"
shot() { import -window root "$work/$1" 2>/dev/null; }
# start.exe opens the shortcut as Explorer does and returns; the game runs on by itself.
wine start "$(winepath -w "$menu/Zafirella.lnk")" || fail "start.exe could not open the shortcut"
game_window() { xdotool search --onlyvisible --name '^Zafirella$' >/dev/null 2>&1; }
started=0 end=$((SECONDS + 90))
while [ $SECONDS -lt $end ]; do
  if [ "$(stat -c %s "$dir/HISCORE.DAT" 2>/dev/null)" = 160 ] && game_window && shot game.png \
     && [ "$(convert "$work/game.png" -format '%[fx:p{150,740}.r+p{150,740}.g+p{150,740}.b > 0]' info:)" = 1 ]; then
    started=1; break
  fi
  sleep 0.2
done
[ $started = 1 ] || { wineserver -k; fail "the game did not show its board with HISCORE.DAT in $dir"; }
sleep 0.5
xdotool mousemove 235 711 click 1
end=$((SECONDS + 30))
while [ $SECONDS -lt $end ]; do game_window || break; sleep 0.2; done
game_window && { wineserver -k; fail "the game did not end by its exit button"; }
# Wine's server ends with its last program: the game has ended, not only hidden its window.
timeout 30 wineserver -w || { wineserver -k; fail "the game's process did not end"; }
echo "the game started in $dir and ended by its exit button"

# Scores of the player's own, kept by an install over the old one and by the uninstall.
head -c 160 /dev/urandom >"$dir/HISCORE.DAT"
cp "$dir/HISCORE.DAT" "$work/HISCORE.before"
echo "== setup /S over the installed game"
wine "$setup" /S || fail "the install over the old one failed: exit $?"
wineserver -w
cmp -s "$dir/HISCORE.DAT" "$work/HISCORE.before" || fail "the install over the old one changed HISCORE.DAT"
for f in "${programs[@]}"; do [ -f "$dir/$f" ] || fail "no $dir/$f after the install over"; done

echo "== uninstall.exe /S"
wine "$dir/uninstall.exe" /S || fail "the silent uninstall failed: exit $?"
# The uninstaller runs from a copy of itself in the temporary folder: Wine's server waits for it.
wineserver -w
for f in "${programs[@]}"; do [ ! -e "$dir/$f" ] || fail "$dir/$f is still there after the uninstall"; done
for f in "${shortcuts[@]}"; do [ ! -e "$f" ] || fail "$f is still there after the uninstall"; done
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall key is still there"
cmp -s "$dir/HISCORE.DAT" "$work/HISCORE.before" || fail "the uninstall did not keep HISCORE.DAT"
echo "uninstalled: programs, shortcuts and key gone, HISCORE.DAT kept"
