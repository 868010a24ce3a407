#!/usr/bin/env bash
# The setup program's and the uninstaller's pages, clicked through as a player does, in English
# and in Hungarian, in a fresh prefix of its own; every page is kept as a screenshot for a person
# to look at. English: installed, the game started from the finish page and ended by its exit
# button, uninstalled keeping the scores. Hungarian: installed without starting the game,
# uninstalled with the box ticked that deletes the scores. Run under xserver.sh on 1024 x 768.
#   installer-pages.sh SETUP WORK_DIR SHOTS_DIR
set -uo pipefail
setup=$(readlink -f "$1") work=$2 shots=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "installer-pages.sh: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "run under xserver.sh"

rm -rf "$work" "$shots"
mkdir -p "$work" "$shots"
work=$(cd "$work" && pwd)
export WINEPREFIX=$work/prefix HOME=$work/home
mkdir -p "$HOME"
"$here/wine-prefix.sh" create || fail "no Wine prefix"
trap 'wineserver -k 2>/dev/null; "$here/wine-prefix.sh" remove' EXIT
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winealsa.drv,winepulse.drv,wineoss.drv=d"
dir=$(winepath -u "$(wine cmd /c echo "%LOCALAPPDATA%" 2>/dev/null | tr -d '\r')" 2>/dev/null)/Programs/Zafirella

# The wizard's window: "Zafirella Setup", "Zafirella Telepítő", "Zafirella Uninstall"... (the
# game's own is "Zafirella" alone). Its top-left corner, once it is shown.
wizard=()
find_wizard() {
  local geometry end=$((SECONDS + 60))
  while [ $SECONDS -lt $end ]; do
    geometry=$(xdotool search --onlyvisible --name '^Zafirella .' getwindowgeometry %1 2>/dev/null)
    if [[ $geometry =~ Position:\ ([0-9]+),([0-9]+) ]]; then
      wizard=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
      return 0
    fi
    sleep 0.2
  done
  return 1
}
# shot NAME: the wizard's page as it stands, once it has settled.
shot() {
  find_wizard || fail "no wizard window for the page $1"
  sleep 1
  import -window root -crop "503x358+${wizard[0]}+${wizard[1]}" +repage "$shots/$1.png" \
    || fail "no screenshot $1"
  echo "page $1"
}
# click X Y: a point of the wizard's window. The default button (Next, Install, Finish,
# Uninstall) lies at (363, 334), the components' second box at (188, 175), the finish page's
# box at (188, 162).
click() {
  find_wizard || fail "no wizard window to click"
  xdotool mousemove $((wizard[0] + $1)) $((wizard[1] + $2)) click 1
}
# close: the last page's Close button, clicked until the wizard has gone; a click while the
# work still runs meets a disabled button and does nothing.
close() {
  local end=$((SECONDS + 60))
  while [ $SECONDS -lt $end ]; do
    xdotool search --onlyvisible --name '^Zafirella .' >/dev/null 2>&1 || return 0
    click 363 334
    sleep 1
  done
  return 1
}
# finish_page: waits for the install to end, when the finish page shows the wizard's picture
# (the sea's blue at its top left) where the work's page has its white header.
finish_page() {
  local end=$((SECONDS + 120))
  while [ $SECONDS -lt $end ]; do
    find_wizard || return 1
    [ "$(import -window root -crop "1x1+$((wizard[0] + 20))+$((wizard[1] + 40))" +repage \
           -format '%[fx:p{0,0}.b > p{0,0}.r + 0.2]' info: 2>/dev/null)" = 1 ] && return 0
    sleep 0.5
  done
  return 1
}
as() { LANG=$1 LC_ALL=$1 "${@:2}"; }
uninstaller() { as "$1" wine "$dir/uninstall.exe" & }

echo "== English: install, start the game from the finish page"
as en_US.UTF-8 wine "$setup" & setup_pid=$!
shot en-1-welcome;    click 363 334
shot en-2-components; click 363 334
finish_page || fail "the install did not reach its finish page"
shot en-3-finish
# The finish page starts the game, its box being ticked: full screen, in the install folder.
click 363 334
end=$((SECONDS + 90)) started=0
while [ $SECONDS -lt $end ]; do
  if [ -f "$dir/HISCORE.DAT" ] && import -window root "$work/game.png" 2>/dev/null \
     && [ "$(convert "$work/game.png" -format '%[fx:p{150,740}.r+p{150,740}.g+p{150,740}.b > 0]' info: 2>/dev/null)" = 1 ]; then
    started=1; break
  fi
  sleep 0.2
done
[ $started = 1 ] || fail "the game from the finish page did not show its board with HISCORE.DAT in $dir"
cp "$work/game.png" "$shots/en-4-game.png"
sleep 0.5
xdotool mousemove 235 711 click 1
wait $setup_pid
wineserver -w
cp "$dir/HISCORE.DAT" "$work/HISCORE.before"

echo "== English: uninstall, the scores kept"
uninstaller en_US.UTF-8
shot en-u1-confirm;    click 363 334
shot en-u2-components; click 363 334
sleep 2
# The last page says it is done; its Close button lies where Next did.
shot en-u3-done
close || fail "the uninstaller did not end"
wineserver -w
[ ! -e "$dir/zafirella.exe" ] || fail "the uninstall left zafirella.exe"
cmp -s "$dir/HISCORE.DAT" "$work/HISCORE.before" || fail "the uninstall did not keep HISCORE.DAT"

echo "== Hungarian: install without starting the game"
as hu_HU.UTF-8 wine "$setup" & setup_pid=$!
shot hu-1-welcome;    click 363 334
shot hu-2-components; click 363 334
finish_page || fail "the install did not reach its finish page"
click 188 162
shot hu-3-finish;     click 363 334
wait $setup_pid
wineserver -w
[ -f "$dir/zafirella.exe" ] || fail "the Hungarian install made no zafirella.exe"
cmp -s "$dir/HISCORE.DAT" "$work/HISCORE.before" || fail "the install over the scores changed them"

echo "== Hungarian: uninstall, the scores deleted as ticked"
uninstaller hu_HU.UTF-8
shot hu-u1-confirm;    click 363 334
click 188 175
shot hu-u2-components; click 363 334
sleep 2
shot hu-u3-done
close || fail "the uninstaller did not end"
wineserver -w
[ ! -e "$dir/HISCORE.DAT" ] || fail "the ticked box did not delete HISCORE.DAT"
[ ! -e "$dir" ] || fail "the uninstall left $dir: $(ls -A "$dir")"
echo "the pages are in $shots"
