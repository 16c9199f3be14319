#!/usr/bin/env bash
# One command for the benchmark figures: builds Release in build-bench/, then in one run
#   - the bang of an empty and of a two-mass model (velk_tiny_bang), taken in turns with the
#     same source built against the baseline commit's model (velk_tiny_bang_baseline);
#   - velk_bench: the step on every scene and size, real against the ideal kernel, and the
#     cost of creation;
#   - velk_thread_scaling: the 1000 x 1000 and 500 x 500 meshes over 1, 2, 4 and 8 threads;
#   - velk_memory_per_item: bytes per mass and per link;
#   - velk_peer_bench: the step beside Faust's mass-interaction library, where faust is installed
#     (bash bench/install-faust.sh);
#   - callgrind.sh: instructions per link-step, simple and mixed mesh;
# prints the table of targets (bench/targets.sh) and writes everything to
# bench/results/<machine-kind>.md.
#
#   bash bench/run.sh [machine-kind]      (default: cpp)
#
# The one-thread parts run pinned to one core, the threads on a set of cores: by default the
# first core the command may use and all of them, e.g. `taskset -c 2-10 bash bench/run.sh cpp`
# gives core 2 to the one-thread parts and 2-10 to the threads. VELK_BENCH_CORE and
# VELK_BENCH_CORES choose others; VELK_BENCH_BASELINE another baseline commit. Takes about ten
# minutes; run it on a quiet machine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

kind=${1:-cpp}
if [[ ! $kind =~ ^[A-Za-z0-9._-]+$ ]]; then
  echo "run.sh: the machine kind must be a plain name such as cpp-2core" >&2
  exit 1
fi
build=build-bench
results=bench/results/$kind.md
bench_args=(--benchmark_min_time=0.1 --benchmark_repetitions=5)
allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
cores=${VELK_BENCH_CORES:-$allowed}
core=${VELK_BENCH_CORE:-$(sed 's/[-,].*//' <<<"$cores")}
baseline=${VELK_BENCH_BASELINE:-b73ccf1}

# The baseline's model, as the commit has it, for the same source of the tiny bang.
baseline_dir=$PWD/$build/baseline-$baseline
if [ ! -d "$baseline_dir/model" ]; then
  rm -rf "$baseline_dir" && mkdir -p "$baseline_dir"
  git archive "$baseline" model | tar -x -C "$baseline_dir"
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELK_SANITIZED_TESTS=OFF -DVELK_BENCH=ON \
  -DVELK_BASELINE_DIR="$baseline_dir" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
targets=(velk_bench velk_callgrind_driver velk_tiny_bang velk_tiny_bang_baseline velk_thread_scaling
  velk_memory_per_item)
if command -v faust >/dev/null; then
  targets+=(velk_peer_bench)
else
  echo "run.sh: no faust, so no figures beside Faust's mi.lib (bash bench/install-faust.sh installs it)"
fi
cmake --build "$build" -j4 --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
figures=$work/figures
echo "baseline $baseline" >"$figures"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date +%s)

echo "run.sh: the bang of an empty and a two-mass model, in turns with $baseline, on core $core"
for round in 1 2 3; do
  taskset -c "$core" "$build/bench/velk_tiny_bang_baseline" | sed 's/^\([a-z]*\)/\1 baseline/' >>"$work/tiny"
  taskset -c "$core" "$build/bench/velk_tiny_bang" | sed 's/^\([a-z]*\)/\1 current/' >>"$work/tiny"
done
# the fastest of the rounds
sort -k1,3 -k4,4n "$work/tiny" | awk '!seen[$1 " " $2 " " $3]++' | tee -a "$figures"

echo "run.sh: velk_bench ${bench_args[*]} on core $core"
taskset -c "$core" "$build/bench/velk_bench" "${bench_args[@]}" --velk_summary="$work/summary.md" \
  --velk_figures="$work/step-figures" | tee "$work/bench.log"
cat "$work/step-figures" >>"$figures"

echo "run.sh: velk_thread_scaling on cores $cores"
taskset -c "$cores" "$build/bench/velk_thread_scaling" | tee "$work/threads.log"
grep '^threads ' "$work/threads.log" >>"$figures" || true
grep '^|' "$work/threads.log" >"$work/threads.md" || true

echo "run.sh: velk_memory_per_item on core $core"
taskset -c "$core" "$build/bench/velk_memory_per_item" | tee "$work/memory.log"
sed -n 's/^N = \([0-9]\): \([0-9]*\) bytes per mass, \([0-9]*\) per link by number$/memory \1 \2 \3/p' \
  "$work/memory.log" >>"$figures"

if [ -x "$build/bench/velk_peer_bench" ] && command -v faust >/dev/null; then
  echo "run.sh: velk_peer_bench on core $core"
  taskset -c "$core" "$build/bench/velk_peer_bench" | tee "$work/peer.log"
  grep '^peer ' "$work/peer.log" >>"$figures" || true
  grep '^|' "$work/peer.log" >"$work/peer.md" || true
fi

echo "run.sh: callgrind"
taskset -c "$core" bash bench/callgrind.sh simple >"$work/callgrind-simple.md"
taskset -c "$core" bash bench/callgrind.sh mixed >"$work/callgrind-mixed.md"
cat "$work/callgrind-simple.md" "$work/callgrind-mixed.md"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
minutes=$((($(date +%s) - started + 59) / 60))
bash bench/targets.sh "$figures" >"$work/targets.md"

# The flags velk_bench was compiled with, without paths.
flags=$(grep -o '"command": "[^"]*step_bench.cpp"' "$build/compile_commands.json" | head -1 |
  tr ' ' '\n' | grep -E '^-(O|f|W|std|D|m|g)' | grep -v '^-D.*=/' | tr '\n' ' ' || true)
compiler=$(grep -E '^CMAKE_CXX_COMPILER:' "$build/CMakeCache.txt" | cut -d= -f2-)
compiler_version=$("$compiler" --version | head -1)
cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
mhz=$(grep -m1 '^cpu MHz' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/^MemTotal:/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
benchmark_version=$(dpkg-query -W -f='${Version}' libbenchmark-dev 2>/dev/null || echo unknown)
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git status --porcelain -- model bench tests/support 2>/dev/null)" ]; then
  commit="$commit, with changes to model/, bench/ or tests/support/ not committed"
fi

# The command as it was given, with the cores it was pinned to, if any.
command="bash bench/run.sh $kind"
if [ "$(nproc)" -lt "$(nproc --all)" ]; then
  command="taskset -c $allowed $command"
fi

mkdir -p bench/results
{
  echo "# velk benchmarks: $kind"
  echo
  echo "Written by \`$command\` on $(date -u '+%Y-%m-%d %H:%M UTC') in about $minutes minutes, commit $commit."
  echo
  echo "- CPU: $cpu ($mhz MHz as /proc/cpuinfo reports it), $(nproc --all) cores, $(nproc) of them open to the run, $memory of memory"
  echo "- One-thread parts pinned to core $core, the thread benchmark to cores $cores"
  echo "- Compiler: $compiler_version"
  echo "- Flags of velk_bench: $flags"
  echo "- Google Benchmark $benchmark_version: ${bench_args[*]} (two repetitions at 1M masses); every figure below is the fastest of the repetitions"
  echo "- Load average (1, 5, 15 min) before the run: $load_before; after it: $load_after"
  echo
  echo "## Targets"
  echo
  cat "$work/targets.md"
  echo
  echo "A link-step is one link's share of one step (its measure and pushes plus, spread over the"
  echo "links, the masses' integration): the time of a whole step divided by the number of links. *real* is"
  echo "Model::step, *ideal* the structure-of-arrays kernel of tests/support/ideal_kernel.h on the same model,"
  echo "*literal* the step written out over the registries (tests/support/literal_step.h). The scenes are"
  echo "those of tests/support/scenes.h: mesh2D and net3D (about 4 and 3 links per mass), chain1D (2),"
  echo "string1D, string2D and string3D (1, between two fixed ends)."
  echo
  cat "$work/summary.md"
  echo "### Threads"
  echo
  echo "\`velk_thread_scaling\`, the fastest of 5 rounds of 6 (1000 x 1000) or 24 (500 x 500) steps."
  echo
  cat "$work/threads.md"
  echo
  echo "### The bang of a two-mass model"
  echo
  echo "\`velk_tiny_bang\` (two masses and one link, and no mass; nanoseconds per Model::step), 3 rounds"
  echo "in turns with the same source built against $baseline's model; the fastest of each."
  echo
  echo "| axes | two masses now | $baseline | empty now | $baseline |"
  echo "|---:|---:|---:|---:|---:|"
  for n in 1 2 3; do
    cell() { awk -v m="$1" -v w="$2" -v n="$n" '$1 == m && $2 == w && $3 == n { print $4 }' "$figures"; }
    echo "| $n | $(cell tiny current) | $(cell tiny baseline) | $(cell empty current) | $(cell empty baseline) |"
  done
  echo
  if [ -s "$work/peer.md" ]; then
    echo "### Beside Faust's mass-interaction library"
    echo
    echo "\`velk_peer_bench\`: the scenes of bench/faust/ (\`$(faust --version | head -1)\`, built with"
    echo "-Ofast -march=native as faust2puredata builds them) beside the same scenes in the model; the"
    echo "model one step per sample, Faust in blocks of 64 samples; the fastest of 7 rounds."
    echo
    cat "$work/peer.md"
    echo
  fi
  echo "### Memory"
  echo
  echo "\`velk_memory_per_item\`: the growth of the resident set while 1M masses and then 1M links are made."
  echo
  sed 's/^/    /' "$work/memory.log"
  echo
  echo "### callgrind"
  echo
  echo "Instructions and callgrind's simulated cache misses and mispredicted branches per link-step"
  echo "(\`bash bench/callgrind.sh simple\` and \`mixed\`)."
  echo
  cat "$work/callgrind-simple.md"
  echo
  cat "$work/callgrind-mixed.md"
} >"$results"

echo
echo "Targets (load average before the run: $load_before; after it: $load_after):"
echo
cat "$work/targets.md"
echo
echo "run.sh: wrote $results"
