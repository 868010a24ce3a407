#!/usr/bin/env bash
# Creates or removes the tests' Wine prefix: wine-prefix.sh create|remove (WINEPREFIX names it).
set -euo pipefail
: "${WINEPREFIX:?wine-prefix.sh needs WINEPREFIX}"
export WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winealsa.drv,winepulse.drv,wineoss.drv=d"
case "$1" in
  create)
    started=$SECONDS
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot --init
    # A crash must end the program, not wait for someone to close Wine's crash dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    # No window manager runs on the tests' X servers: Wine would wait for one at every window
    # that closes. It places the windows itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
    # The game's fonts as the Linux program has them: the metric-compatible Liberation fonts.
    for font in "Times New Roman=Liberation Serif" "Arial=Liberation Sans" "MS Sans Serif=Liberation Sans"; do
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%=*}" /t REG_SZ /d "${font#*=}" /f >/dev/null
    done
    wineserver -w
    echo "Wine prefix ready after $((SECONDS - started)) s"
    ;;
  remove)
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    ;;
  *) echo "usage: wine-prefix.sh create|remove" >&2; exit 2 ;;
esac
