#!/usr/bin/env bash
# Builds the Debian package from a copy of the sources and checks it: lintian, its files, its
# fields, and, as root, installed, started and removed again with a player's scores left alone.
#   deb.sh SOURCE_DIR WORK_DIR VERSION [XSERVER_SCRIPT]
# The package lands in WORK_DIR/zafirella_VERSION-1_<arch>.deb; WORK_DIR is emptied first.
# ZAF_DEB_INSTALL=0 leaves out the install, also as root.
set -euo pipefail
source=$(cd "$1" && pwd) work=$2 version=$3 xserver=${4:-}
fail() { echo "deb.sh: $*" >&2; exit 1; }

# dpkg-buildpackage writes beside the sources and into debian/: it gets a copy of its own,
# the files git knows (committed or not, ignored ones left out), so that neither the
# developer's build folders nor the checkout are touched.
rm -rf "$work"
mkdir -p "$work/zafirella-$version"
work=$(cd "$work" && pwd)
tree=$work/zafirella-$version
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard \
     | xargs -0 -I{} sh -c 'test ! -e "$1" || printf "%s\0" "$1"' sh {} \
     | tar --null -T - -cf -) | tar -C "$tree" -xf -
else
  tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi

started=$SECONDS
arch=$(dpkg --print-architecture)
echo "== dpkg-buildpackage -us -uc -b"
if ! (cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=${ZAF_DEB_JOBS:-2}" \
        dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1; then
  tail -40 "$work/build.log" >&2
  fail "dpkg-buildpackage failed; the whole log is $work/build.log"
fi
deb=$work/zafirella_${version}-1_${arch}.deb
[ -f "$deb" ] || fail "no $deb after the build"
echo "$deb: $(stat -c %s "$deb") bytes, built in $((SECONDS - started)) s"

# The fields: the version from the project, the fonts, Qt's libraries, Wayland recommended.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version-1" ] || fail "Version is $(field Version), not $version-1"
grep -q 'fonts-liberation' <<<"$(field Depends)" || fail "Depends lacks the fonts: $(field Depends)"
grep -q 'libqt6widgets6' <<<"$(field Depends)" || fail "Depends lacks Qt (shlibs): $(field Depends)"
grep -q 'qt6-wayland' <<<"$(field Recommends)" || fail "Recommends lacks qt6-wayland: $(field Recommends)"

# The files: the launcher in /usr/games, the program out of PATH, what a desktop reads.
list=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for file in /usr/games/zafirella \
            /usr/libexec/zafirella/zafirella \
            /usr/libexec/zafirella/zafirella-sound.so \
            /usr/share/applications/hu.zafirella.Zafirella.desktop \
            /usr/share/metainfo/hu.zafirella.Zafirella.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/hu.zafirella.Zafirella.svg \
            /usr/share/icons/hicolor/48x48/apps/hu.zafirella.Zafirella.png \
            /usr/share/icons/hicolor/256x256/apps/hu.zafirella.Zafirella.png \
            /usr/share/man/man6/zafirella.6.gz \
            /usr/share/man/hu/man6/zafirella.6.gz \
            /usr/share/doc/zafirella/copyright \
            /usr/share/doc/zafirella/changelog.Debian.gz; do
  grep -qx "$file" <<<"$list" || { echo "$list" >&2; fail "the package lacks $file"; }
done
stray=$(grep -v -e '/$' -e '^/usr/games/' -e '^/usr/libexec/zafirella/' -e '^/usr/share/' <<<"$list" || true)
[ -z "$stray" ] || fail "files out of place: $stray"

# lintian: no error and no warning; what it still says for information is shown.
echo "== lintian"
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" \
  || fail "lintian reports errors or warnings"

if [ "$(id -u)" -ne 0 ] || [ "${ZAF_DEB_INSTALL:-1}" = 0 ]; then
  echo "deb.sh: the package is not installed (not root, or ZAF_DEB_INSTALL=0)"
  exit 0
fi
if dpkg-query -W -f='${Status}' zafirella 2>/dev/null | grep -q 'ok installed'; then
  echo "deb.sh: zafirella is installed on this machine already: left alone, not reinstalled"
  exit 0
fi

# A player with a score table from an earlier game.
player=$work/player
table=$player/.local/share/zafirella/HISCORE.DAT
mkdir -p "$(dirname "$table")"
head -c 160 /dev/zero >"$table"
mkdir -m 700 "$work/runtime"
as_player() {
  env -i HOME="$player" XDG_RUNTIME_DIR="$work/runtime" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8 "$@"
}

apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -q "$@" >>"$work/apt.log" 2>&1 \
    || { tail -20 "$work/apt.log" >&2; fail "apt-get $* failed"; }
}
removed=0
# Whatever happens below, the machine does not keep the package.
cleanup() { [ $removed = 1 ] || apt_get purge zafirella || true; }
trap cleanup EXIT
echo "== apt-get install ./$(basename "$deb")"
# Recommended packages stay out: the test machine has no Wayland desktop to use them.
apt_get install --no-install-recommends "$deb"
out=$(/usr/games/zafirella --version)
[ "$out" = "zafirella $version" ] || fail "/usr/games/zafirella --version says '$out'"
# As the menu starts it: the desktop entry's command, found on a player's PATH.
command=$(sed -n 's/^Exec=//p' /usr/share/applications/hu.zafirella.Zafirella.desktop | head -n1)
out=$(as_player sh -c "$command --version")
[ "$out" = "zafirella $version" ] || fail "the menu's '$command --version' says '$out'"
if [ -n "$xserver" ]; then
  # Started for real on a virtual screen, in a window: it opens its window in the player's
  # data folder and ends on SIGTERM as when the session ends.
  as_player DISPLAY= "$xserver" xvfb sh -c '
    zafirella --window & game=$!
    for _ in $(seq 100); do
      xdotool search --onlyvisible --name "^Zafirella$" >/dev/null 2>&1 && break
      kill -0 $game 2>/dev/null || break
      sleep 0.2
    done
    xdotool search --onlyvisible --name "^Zafirella$" >/dev/null 2>&1 || { echo "no window"; kill $game; exit 1; }
    kill -TERM $game; wait $game' || fail "the installed game did not start and end on Xvfb"
  echo "the installed game opened its window and ended"
fi

echo "== apt-get purge zafirella"
cp "$table" "$work/HISCORE.before"
apt_get purge zafirella
removed=1
[ ! -e /usr/games/zafirella ] && [ ! -e /usr/libexec/zafirella ] || fail "files left after the removal"
cmp -s "$table" "$work/HISCORE.before" || fail "the player's HISCORE.DAT did not survive the removal"
echo "installed, started and removed; the player's scores are still there"
