#!/usr/bin/env bash
# Counts with callgrind what one link-step costs on the 100 x 100 2-D mesh: instructions, and
# callgrind's simulated first-level and last-level cache misses and mispredicted branches,
# for the real step (Model::step) and for the ideal kernel, and prints them as a Markdown
# table with the ratio real / ideal. Builds the driver first (Release, in build-bench/).
#
#   bash bench/callgrind.sh [simple|mixed] [steps]     (defaults: simple, 20)
#
# Each way is collected alone in its own run (--toggle-collect on the driver's function for
# it), so building the scene and the kernel is not counted.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

variant=${1:-simple}
steps=${2:-20}
build=build-bench

command -v valgrind >/dev/null || { echo "callgrind.sh: valgrind is not installed" >&2; exit 1; }

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELK_SANITIZED_TESTS=OFF -DVELK_BENCH=ON >/dev/null
cmake --build "$build" --target velk_callgrind_driver -j4 >/dev/null
driver=$build/bench/velk_callgrind_driver

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

info=$("$driver" "$variant" "$steps")
links=$(sed -n 's/.* links \([0-9]*\) .*/\1/p' <<<"$info")
masses=$(sed -n 's/.* masses \([0-9]*\) .*/\1/p' <<<"$info")
[ -n "$links" ] || { echo "callgrind.sh: unexpected driver output: $info" >&2; exit 1; }

# Prints "Ir D1-misses LL-misses mispredicted-branches" collected in function $1.
measure() {
  local fn=$1 out=$work/$1.out
  valgrind --tool=callgrind --cache-sim=yes --branch-sim=yes --collect-atstart=no --toggle-collect="$fn" \
    --callgrind-out-file="$out" "$driver" "$variant" "$steps" >/dev/null 2>"$work/$fn.log" ||
    { cat "$work/$fn.log" >&2; exit 1; }
  awk '
    /^events:/ { for (i = 2; i <= NF; ++i) name[i - 1] = $i; n = NF - 1 }
    /^totals:/ || /^summary:/ { for (i = 2; i <= NF; ++i) v[name[i - 1]] = $i; found = 1 }
    END {
      if (!found) exit 1
      printf "%s %s %s %s\n", v["Ir"], v["D1mr"] + v["D1mw"], v["DLmr"] + v["DLmw"], v["Bcm"] + v["Bim"]
    }' "$out"
}

read -r real_ir real_d1 real_ll real_br < <(measure velk_real_steps)
read -r ideal_ir ideal_d1 ideal_ll ideal_br < <(measure velk_ideal_steps)

awk -v steps="$steps" -v links="$links" -v masses="$masses" -v variant="$variant" \
    -v rir="$real_ir" -v rd1="$real_d1" -v rll="$real_ll" -v rbr="$real_br" \
    -v iir="$ideal_ir" -v id1="$ideal_d1" -v ill="$ideal_ll" -v ibr="$ideal_br" '
  function per(x) { return x / (steps * links) }
  function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
  BEGIN {
    printf "callgrind, mesh2D %s 100 x 100 (%d masses, %d links), %d steps; per link-step:\n\n",
      variant, masses, links, steps
    print "| | instructions | D1 misses | LL misses | mispredicted branches |"
    print "|---|---:|---:|---:|---:|"
    printf "| real (Model::step) | %.1f | %.2f | %.3f | %.2f |\n", per(rir), per(rd1), per(rll), per(rbr)
    printf "| ideal kernel | %.1f | %.2f | %.3f | %.2f |\n", per(iir), per(id1), per(ill), per(ibr)
    printf "| real / ideal | %s | %s | %s | %s |\n", ratio(rir, iir), ratio(rd1, id1), ratio(rll, ill), ratio(rbr, ibr)
  }'
