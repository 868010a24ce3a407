#!/usr/bin/env bash
# Makes the Windows package with cpack in the Windows build's folder and checks what it holds.
#   package.sh CPACK BUILD_DIR VERSION    the ZIP lands in BUILD_DIR/package
set -euo pipefail
cpack=$1 build=$2 version=$3
name=zafirella-$version-win64
cd "$build"
"$cpack" -G ZIP >/dev/null
zip=package/$name.zip
list=$(cmake -E tar tf "$zip")
for file in zafirella.exe zafirella-watchdog.exe OLVASSEL.txt README.txt; do
  if ! grep -qx "$name/$file" <<<"$list"; then
    echo "package.sh: $zip lacks $file; it holds:" >&2
    echo "$list" >&2
    exit 1
  fi
done
echo "$build/$zip: $(stat -c %s "$zip") bytes"
