#!/usr/bin/env bash
# The one version, the project's, wherever a player or a package manager reads one: the
# newest release in the metadata, the manual's header, the Debian changelog and the Linux
# program's --version. The Windows packages take theirs from the build (wine.installer checks).
#   version.sh VERSION SOURCE_DIR [LINUX_PROGRAM]
set -uo pipefail
version=$1 source=$2 program=${3:-}
status=0
check() {  # check WHAT FOUND
  if [ "$2" = "$version" ]; then
    echo "$1: $2"
  else
    echo "version.sh: $1 says '$2', the project $version" >&2
    status=1
  fi
}

# The releases are listed newest first.
check "metainfo's newest release" \
  "$(grep -o '<release [^>]*version="[^"]*"' "$source/ui/data/hu.zafirella.Zafirella.metainfo.xml" \
     | head -n1 | sed 's/.*version="\([^"]*\)".*/\1/')"
for page in zafirella.6 zafirella.hu.6; do
  check "manual page $page" "$(sed -n 's/^\.TH .*"Zafirella \([^"]*\)".*/\1/p' "$source/ui/data/$page")"
done
# The Debian revision after the last hyphen is the package's own.
debian=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version 2>/dev/null \
         || sed -n '1s/^zafirella (\([^)]*\)).*/\1/p' "$source/debian/changelog")
check "debian/changelog" "${debian%-*}"
if [ -n "$program" ]; then
  check "$(basename "$program") --version" "$("$program" --version | sed -n 's/^zafirella //p')"
fi
exit $status
