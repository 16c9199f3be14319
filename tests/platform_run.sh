#!/usr/bin/env bash
# Runs a test program of another platform through that platform's runner:
#
#   bash tests/platform_run.sh RUNNER PROGRAM [ARGUMENT ...]
#
# Under Wine on a loaded machine a program now and then never starts: the run ends at once
# having printed nothing at all, where a test program always prints first (GoogleTest's main
# says where it runs from). That is Wine starting up, not the test, so such a run is made
# again, at most twice; a run that printed anything is what it is. The output is passed on
# once the program has ended.
set -uo pipefail
runner=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for again in 0 1 2; do
  "$runner" "$@" >"$out" 2>&1
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$again" -eq 2 ]; then break; fi
  echo "platform_run: $(basename "$1") printed nothing (status $status): running it again" >&2
done
cat "$out"
exit "$status"
