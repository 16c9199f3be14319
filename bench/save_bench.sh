#!/usr/bin/env bash
# The cost of "save" and of restoring what it sends, in a real headless Pd: for velk2D and
# velk3D models of 1k to 4M links (k fixed masses a, k mobile masses b, "iLink l a b", pushed
# and stepped once, so that almost every float needs the exact form), one Pd each:
#   - making the model (k^2 links by one iLink);
#   - "save" into nothing (the control outlet unconnected);
#   - "save" into a second object of the class, which restores it; restoring is the
#     difference, and a step of both then gives the same mean length;
#   - eight times (VELK_SAVE_REPEATS) "bang, save" into nothing, with the resident set of Pd
#     after each (the save must take the same time every time, and Pd's memory must not grow);
#   - then 2000 saves of a 20-mass model in a new object: what saving has left behind in Pd
#     (a symbol per value would slow down every later symbol lookup).
#
#   bash bench/save_bench.sh [BUILD [SIZES]]
#
# BUILD is a build folder of this project (default build/: its externals/ and the test library
# of tests/host/testlib, which holds [velkmeter]); VELK_SAVE_EXTERNALS takes the objects from
# another folder (another commit's build, for figures before and after). SIZES are links per
# model (default "1000 10000 100000 1000000 4000000"). Prints one table in Markdown. Timings
# are wall-clock milliseconds of Pd's [realtime]: run it on a quiet machine, pinned
# (taskset -c K), and read them as such.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build}
sizes=${2:-1000 10000 100000 1000000 4000000}
repeats=${VELK_SAVE_REPEATS:-8}
externals=${VELK_SAVE_EXTERNALS:-$build/externals}
testlib=$build/tests/host/testlib
for f in "$externals/velk2D.pd_linux" "$testlib/velk_testlib.pd_linux"; do
  [ -f "$f" ] || { echo "save_bench.sh: $f is missing (build the project first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One model of `links` links in `cls`, timed; prints the Pd lines "time: WHAT MS", "rss: MB",
# "meanA: ..." and "meanB: ...".
run_one() {
  local cls=$1 links=$2 k zeros
  k=$(awk -v n="$links" 'BEGIN { printf "%d", sqrt(n) + 0.5 }')
  zeros=$([ "$cls" = velk3D ] && echo " 0" || echo "")
  local patch=$work/save.pd
  cat >"$patch" <<EOF
#N canvas 0 0 800 600 10;
#X obj 10 10 r A;
#X obj 10 40 $cls;
#X obj 200 10 r B;
#X obj 200 100 $cls;
#X obj 100 70 spigot;
#X obj 150 40 r gate;
#X obj 10 200 r t0;
#X obj 80 200 r t1;
#X obj 10 230 realtime;
#X obj 10 290 list prepend;
#X obj 120 260 r label;
#X obj 10 320 print time;
#X obj 300 200 r rss;
#X obj 300 230 velkmeter;
#X obj 300 260 print rss;
#X obj 10 140 route linksLenghtsMean;
#X obj 10 170 print meanA;
#X obj 200 140 route linksLenghtsMean;
#X obj 200 170 print meanB;
#X obj 400 10 r mk;
#X obj 400 40 t f b;
#X obj 400 70 until;
#X obj 400 100 f;
#X obj 440 100 + 1;
#X msg 480 70 0;
#X obj 400 130 t f f;
#X msg 400 160 mass a 0 1 \\\$1 0$zeros;
#X msg 550 160 mass b 1 1 \\\$1 1$zeros;
#X obj 400 300 r S;
#X obj 400 330 $cls;
#X obj 500 270 r saves;
#X obj 500 300 until;
#X msg 500 330 save;
#X connect 0 0 1 0;
#X connect 2 0 3 0;
#X connect 1 1 4 0;
#X connect 5 0 4 1;
#X connect 4 0 3 0;
#X connect 6 0 8 0;
#X connect 7 0 8 1;
#X connect 8 0 9 0;
#X connect 10 0 9 1;
#X connect 9 0 11 0;
#X connect 12 0 13 0;
#X connect 13 0 14 0;
#X connect 1 0 15 0;
#X connect 15 0 16 0;
#X connect 3 0 17 0;
#X connect 17 0 18 0;
#X connect 19 0 20 0;
#X connect 20 0 21 0;
#X connect 20 1 24 0;
#X connect 21 0 22 0;
#X connect 22 0 23 0;
#X connect 23 0 22 1;
#X connect 24 0 22 1;
#X connect 22 0 25 0;
#X connect 25 0 26 0;
#X connect 25 1 27 0;
#X connect 26 0 1 0;
#X connect 27 0 1 0;
#X connect 28 0 29 0;
#X connect 30 0 31 0;
#X connect 31 0 32 0;
#X connect 32 0 29 0;
EOF
  local s=()
  timed() {  # label, then the messages to time
    local label=$1
    shift
    s+=(-send "label $label" -send "t0 bang")
    for m in "$@"; do s+=(-send "$m"); done
    s+=(-send "t1 bang")
  }
  s+=(-send "rss bang")
  timed make "mk $k" "A iLink l a b 0.01 0.001" "A forceX b 1" "A bang"
  s+=(-send "rss bang")
  timed save "A save"
  s+=(-send "gate 1")
  timed saveRestore "A save"
  s+=(-send "gate 0")
  s+=(-send "A bang" -send "B bang" -send "A get linksLenghtsMean" -send "B get linksLenghtsMean")
  s+=(-send "rss bang")
  for i in $(seq 1 "$repeats"); do
    s+=(-send "A bang")
    timed "again$i" "A save"
    s+=(-send "rss bang")
  done
  s+=(-send "S reset")
  for i in $(seq 0 19); do s+=(-send "S mass s 1 1 $i 0.5$zeros"); done
  timed small "saves 2000"
  s+=(-send "pd quit")
  pd -nogui -batch -noprefs -nosound -nomidi -nrt -stderr -nostdpath -path "$externals" -path "$testlib" \
    -lib "$testlib/velk_testlib" -open "$patch" "${s[@]}" 2>&1
}

echo "| object | links | make (s) | save (s) | restore (s) | $repeats more saves (s) | resident set (MB): the model, with its copy, after the saves | 2000 small saves (s) | copy steps alike |"
echo "|---|---:|---:|---:|---:|---|---|---:|---|"
for cls in velk2D velk3D; do
  for links in $sizes; do
    out=$(run_one "$cls" "$links")
    k=$(awk -v n="$links" 'BEGIN { printf "%d", sqrt(n) + 0.5 }')
    awk -v cls="$cls" -v links=$((k * k)) -v repeats="$repeats" '
      $1 == "time:" { t[$3] = $4 / 1000 }
      $1 == "rss:" { rss[++r] = $2 }
      $1 == "meanA:" { a = $0; sub(/^meanA: /, "", a) }
      $1 == "meanB:" { b = $0; sub(/^meanB: /, "", b) }
      END {
        again = ""
        for (i = 1; i <= repeats; ++i) again = again (i > 1 ? " " : "") sprintf("%.2f", t["again" i])
        printf "| %s | %d | %.2f | %.2f | %.2f | %s | %.0f, %.0f, %.0f | %.2f | %s |\n", cls, links, t["make"], t["save"],
          t["saveRestore"] - t["save"], again, rss[2], rss[3], rss[r], t["small"], (a != "" && a == b) ? "yes" : "**no**"
      }' <<<"$out"
  done
done
