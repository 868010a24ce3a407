#!/usr/bin/env bash
# Makes the Windows setup program with makensis from the cross-built programs.
#   build.sh VERSION WIN_BUILD_DIR ART_DIR ICON_PNG OUT_DIR
# WIN_BUILD_DIR is the Windows build (ui/win32/ holds the programs and ui/win32/package/ the texts),
# ART_DIR the asset tool's Windows folder (zafirella.ico), ICON_PNG the game's 256-pixel icon;
# the setup program lands in OUT_DIR/zafirella-VERSION-setup.exe.
set -euo pipefail
version=$1
# makensis reads the files from the script's folder: every path is made absolute.
win=$(readlink -f "$2") art=$(readlink -f "$3") icon_png=$(readlink -f "$4")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$5"
out=$(cd "$5" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The picture beside the welcome and finish pages, from the game's own icon: the icon on the
# sea that fades into the island's sand, 164 x 314 as the wizard wants it, in the BMP3 form
# that Windows' older loaders read.
convert -size 164x314 gradient:'#1d5f9e-#e9d8a6' \
        \( "$icon_png" -resize 120x120 \) -gravity north -geometry +0+60 -composite \
        -type TrueColor BMP3:"$tmp/wizard.bmp"

# The programs carry no symbols for the player, as in the zip.
mkdir "$tmp/programs"
for program in zafirella.exe zafirella-watchdog.exe; do
  x86_64-w64-mingw32-strip -o "$tmp/programs/$program" "$win/ui/win32/$program"
done

setup=$out/zafirella-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 \
         "-DVERSION=$version" \
         "-DPROGRAMS=$tmp/programs" \
         "-DTEXTS=$win/ui/win32/package" \
         "-DICON=$art/zafirella.ico" \
         "-DWIZARD=$tmp/wizard.bmp" \
         "-DOUTFILE=$setup" \
         "$here/zafirella.nsi"
echo "$setup: $(stat -c %s "$setup") bytes"
