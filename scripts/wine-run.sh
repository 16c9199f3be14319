#!/usr/bin/env bash
# Runs a Windows program under Wine in a Wine prefix that no other run uses meanwhile:
#
#   bash scripts/wine-run.sh TEMPLATE-PREFIX WINE PROGRAM [ARGUMENT ...]
#   bash scripts/wine-run.sh TEMPLATE-PREFIX WINE --new-slots    stops and removes the slots
#
# Pd for Windows sets a flag in the registry while it loads the libraries of its -lib options
# and, finding it set when it starts, skips them all ("Pd seems to have crashed on startup"):
# runs side by side in one prefix would see each other's flag. So each run takes the first slot
# in TEMPLATE-PREFIX-slots that no other run holds (a lock, held until the program ends: Wine
# does not pass the descriptor on). A slot is a prefix with a registry of its own, copied from
# TEMPLATE-PREFIX at its first use, and TEMPLATE-PREFIX's drive C. In each slot a program that
# only waits (keepalive.exe beside TEMPLATE-PREFIX, a minute at a time, the next one started
# before the last one ends) keeps Wine's services running, so that a run takes some 50 ms
# rather than 500.
# A run that crashes while Pd loads a -lib leaves the flag set in its slot: --new-slots (the
# tests' first step on Windows) starts them afresh.
set -euo pipefail
template=$1 wine=$2
shift 2
slots=$template-slots
keepalive=$(dirname "$template")/keepalive.exe
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

if [ "${1:-}" = --new-slots ]; then
  for prefix in "$slots"/*/; do
    [ -d "$prefix" ] || continue
    # its server and every program in it, keepalive.exe too, stopped and waited for: a prefix
    # made anew at the same place must not meet a server still going
    WINEPREFIX=${prefix%/} "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=${prefix%/} "$wineserver" -w 2>/dev/null || true
  done
  rm -rf "$slots"
  exit 0
fi

mkdir -p "$slots"
for ((i = 0; i < 512; i++)); do
  exec 9>"$slots/$i.lock"
  if flock -n 9; then
    prefix=$slots/$i
    if [ ! -d "$prefix" ]; then
      rm -rf "$prefix.new"
      mkdir -p "$prefix.new/dosdevices"
      cp "$template"/*.reg "$template/.update-timestamp" "$prefix.new/"
      ln -s "$template/drive_c" "$prefix.new/drive_c"
      ln -s ../drive_c "$prefix.new/dosdevices/c:"
      ln -s / "$prefix.new/dosdevices/z:"
      mv "$prefix.new" "$prefix"
    fi
    export WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY= WAYLAND_DISPLAY=
    if [ -x "$keepalive" ]; then
      now=$(date +%s) pid= started=0
      if [ -f "$prefix/keepalive" ]; then read -r pid started <"$prefix/keepalive" || true; fi
      alive=
      if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then alive=1; fi
      # a new one when there is none, and half-way through the last one's minute, so that
      # Wine never stops between runs; in a session of its own, with no output and without the
      # slot's lock (the services it starts keep what they are given)
      if [ -z "$alive" ] || ((now - started > 30)); then
        rm -f "$prefix/keepalive.up"
        setsid "$wine" "$keepalive" 60 "Z:$prefix/keepalive.up" </dev/null >/dev/null 2>&1 9>&- &
        echo "$! $now" >"$prefix/keepalive"
      fi
      # the program runs once Wine is up, started by the one that waits, not by the program
      if [ -z "$alive" ]; then
        for ((t = 0; t < 600; t++)); do
          [ -e "$prefix/keepalive.up" ] && break
          sleep 0.05
        done
      fi
    fi
    exec "$wine" "$@"
  fi
  exec 9>&-
done
echo "wine-run: every slot in $slots is taken" >&2
exit 125
