#!/usr/bin/env bash
# Runs Windows programs under Wine in the tests' prefix, which must exist (wine-prefix.sh).
#   wine-run.sh PROGRAM [ARGS...]   one program; its exit code is the script's
#   wine-run.sh --list FILE         every program listed in FILE, one a line, without arguments
set -uo pipefail
: "${WINEPREFIX:?wine-run.sh needs WINEPREFIX}"
export WINEDEBUG=${WINEDEBUG:--all}
# No sound drivers, unless the caller brings an ALSA device of its own (wine-sound.sh).
alsa_off=winealsa.drv,
[ "${ZAF_WINE_ALSA:-}" = 1 ] && alsa_off=
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;${alsa_off}winepulse.drv,wineoss.drv=d"

run() {
  local started=$SECONDS status
  echo "== $(basename "$1")" "${@:2}"
  # Wine's programs write CRLF line ends.
  wine "$@" 2>&1 | tr -d '\r'
  status=${PIPESTATUS[0]}
  echo "== $(basename "$1"): exit $status after $((SECONDS - started)) s"
  return "$status"
}

status=0
if [ "${1:-}" = "--list" ]; then
  [ -s "$2" ] || { echo "skipped: no test programs listed in $2"; exit 0; }
  while IFS= read -r program; do
    [ -n "$program" ] || continue
    run "$program" || status=1
  done <"$2"
else
  run "$@" || status=$?
fi
# Wine's server lingers after its last program; wait for it, so that the next test starts
# a fresh one on its own display.
wineserver -w
exit $status
