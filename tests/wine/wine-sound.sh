#!/usr/bin/env bash
# Runs a Windows program under Wine with one sound device, ALSA's file plugin, that plays
# nothing and writes every stream Wine opens to a file of its own in a temporary folder
# (stream.wav, then stream.wav.0001 and on). The program gets that folder's Windows path.
#   wine-sound.sh WINE_RUN PROGRAM [ARGS...]    runs WINE_RUN PROGRAM ARGS... --capture=FOLDER
set -uo pipefail
wine_run=$1; shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/home" "$tmp/capture"

# A home of its own, so that ALSA reads this configuration and not the user's.
cat >"$tmp/home/.asoundrc" <<CONF
pcm.!default {
  type file
  slave.pcm "null"
  file "$tmp/capture/stream.wav"
  format "wav"
  truncate false
}
CONF

# Wine's drive Z: is the root of the file system.
HOME=$tmp/home ZAF_WINE_ALSA=1 "$wine_run" "$@" "--capture=Z:${tmp//\//\\}\\capture"
