#!/usr/bin/env bash
# One command for the benchmark figures: builds Release in build-bench/, runs velk_bench (the
# step on every scene and size, and the cost of creation) and callgrind.sh (instructions per
# link-step, simple and mixed mesh), and writes everything to bench/results/<machine-kind>.md.
#
#   bash bench/run.sh [machine-kind]      (default: cpp-2core)
#
# Takes a few minutes; the step is single-threaded, so the number of cores matters little,
# but other work on the machine does: run it on a quiet machine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

kind=${1:-cpp-2core}
if [[ ! $kind =~ ^[A-Za-z0-9._-]+$ ]]; then
  echo "run.sh: the machine kind must be a plain name such as cpp-2core" >&2
  exit 1
fi
build=build-bench
results=bench/results/$kind.md
bench_args=(--benchmark_min_time=0.2 --benchmark_repetitions=5)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELK_SANITIZED_TESTS=OFF -DVELK_BENCH=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" --target velk_bench velk_callgrind_driver -j"$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

echo "run.sh: velk_bench ${bench_args[*]}"
"$build/bench/velk_bench" "${bench_args[@]}" --velk_summary="$work/summary.md" | tee "$work/bench.log"
echo "run.sh: callgrind"
bash bench/callgrind.sh simple >"$work/callgrind-simple.md"
bash bench/callgrind.sh mixed >"$work/callgrind-mixed.md"
cat "$work/callgrind-simple.md" "$work/callgrind-mixed.md"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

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
if [ -n "$(git status --porcelain -- model bench 2>/dev/null)" ]; then
  commit="$commit, with changes to model/ or bench/ not committed"
fi

# The command as it was given, with the cores it was pinned to, if any.
command="bash bench/run.sh $kind"
if [ "$(nproc)" -lt "$(nproc --all)" ]; then
  command="taskset -c $(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status) $command"
fi

mkdir -p bench/results
{
  echo "# velk benchmarks: $kind"
  echo
  echo "Written by \`$command\` on $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit."
  echo
  echo "- CPU: $cpu ($mhz MHz as /proc/cpuinfo reports it), $(nproc --all) cores, $(nproc) of them open to the run, $memory of memory"
  echo "- Compiler: $compiler_version"
  echo "- Flags of velk_bench: $flags"
  echo "- Google Benchmark $benchmark_version: ${bench_args[*]}; every figure below is the fastest of the repetitions"
  echo "- Load average (1, 5, 15 min) before the run: $load_before; after it: $load_after"
  echo
  echo "A link-step is one link's share of one step (Link::compute plus, spread over the links, the"
  echo "masses' Mass::compute): the time of a whole step divided by the number of links. *real* is"
  echo "Model::step, *ideal* the structure-of-arrays kernel of tests/support/ideal_kernel.h on the same model,"
  echo "*literal* the step written out over the registries (tests/support/literal_step.h)."
  echo
  cat "$work/summary.md"
  echo "### callgrind"
  echo
  echo "Instructions and callgrind's simulated cache misses and mispredicted branches per link-step"
  echo "(\`bash bench/callgrind.sh simple\` and \`mixed\`)."
  echo
  cat "$work/callgrind-simple.md"
  echo
  cat "$work/callgrind-mixed.md"
} >"$results"
echo "run.sh: wrote $results"
