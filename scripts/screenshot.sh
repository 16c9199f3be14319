#!/usr/bin/env bash
# Opens a patch in Pd's real GUI on a virtual X display (Xvfb) and saves its window as a PNG.
#
#   bash scripts/screenshot.sh [PATCH [PNG [SUBPATCH]]]
#
# PATCH defaults to help/velk2D-help.pd and PNG to doc/velk2D-help.png. With SUBPATCH (the
# name of a [pd NAME] in the patch, e.g. reference), that subpatch is opened and its window
# saved instead. The objects are taken
# from build/externals (built first when they are missing). The Debian packages the script
# needs are installed with apt-get (through sudo when not root) when they are missing.
# Nothing is left running: the Pd and the Xvfb it started are stopped at the end, and Pd runs
# with a HOME of its own, so no preference or recent-files list of yours is touched.
#
# SCREENSHOT_WAIT (seconds, default 2) is how long to let the window draw once it is mapped.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

patch=${1:-help/velk2D-help.pd}
png=${2:-doc/$(basename "${patch%.pd}").png}
sub=${3:-}
wait_draw=${SCREENSHOT_WAIT:-2}
[ -f "$patch" ] || { echo "screenshot: no patch $patch" >&2; exit 1; }

packages=(
  xvfb              # the virtual X server
  x11-apps          # xwd: dumps a window
  x11-utils         # xwininfo, xdpyinfo: finds the window, waits for the server
  netpbm            # xwdtopnm, pnmtopng: xwd dump to PNG
  puredata-core puredata-gui   # pd and its Tk GUI
  fonts-dejavu-core            # the font Pd draws patches with
)
bash scripts/install-deps.sh "${packages[@]}"

if [ ! -f build/externals/velk2D.pd_linux ] || [ ! -f build/externals/velk-string.pd ]; then
  bash scripts/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$(nproc)" --target velk velk2D velk3D velk_patches
fi

work=$(mktemp -d)
xvfb_pid=
pd_pid=
cleanup() {
  local rc=$?
  for pid in $pd_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT

# the first display number that is free
display=99
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done

name=$(basename "$patch")
open_sub=()
if [ -n "$sub" ]; then
  name=$sub
  open_sub=(-send "pd-$sub vis 1")
fi
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  pd -noprefs -nosound -nomidi -nrt -path "$PWD/build/externals" -open "$PWD/$patch" "${open_sub[@]}" \
  >"$work/pd.log" 2>&1 &
pd_pid=$!

# Pd titles the window "NAME  - FOLDER"
window=
for _ in $(seq 200); do
  tree=$(xwininfo -root -tree 2>/dev/null || true)
  window=$(awk -v n="\"$name  - " 'index($0, n) { print $1; exit }' <<<"$tree")
  [ -n "$window" ] && break
  kill -0 "$pd_pid" 2>/dev/null || { cat "$work/pd.log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot: no window for $name" >&2; cat "$work/pd.log" >&2; exit 1; }
sleep "$wait_draw"

mkdir -p "$(dirname "$png")"
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng -compression 9 >"$png"
echo "screenshot: $png ($(wc -c <"$png") bytes) of $patch"
if grep -qE '^error: |couldn.t create' "$work/pd.log"; then
  echo "screenshot: Pd said:" >&2
  grep -E '^error: |couldn.t create' "$work/pd.log" >&2
fi
