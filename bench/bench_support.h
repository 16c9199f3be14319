// velk benchmarks - what the benchmark sources share: registration entry points, the names
// the summary reads back, and the counters they set.
//
// Names: "step/<scene>/<variant>/<size>/<how>" with <how> real (Model::step), ideal (the
// structure-of-arrays kernel) or literal (the step written out over the registries), and
// "create/<what>/<items>". Every step benchmark sets the counters "links" and "masses" (and
// time_per_link for the console), every creation benchmark "items" (and time_per_item); the
// summary divides the measured time per iteration by links or items.
#ifndef VELK_BENCH_BENCH_SUPPORT_H
#define VELK_BENCH_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

namespace velk_bench {

void registerStepBenchmarks();
// The name of the width the model steps at by default (what the ways "real" step at).
const char *stepWidthInUse();
// `large`: also the sizes of creation that take minutes (300k and 1M items in one group).
void registerCreationBenchmarks(bool large);

// A counter of the time per item, `items` per iteration: an inverted rate, so seconds per
// item, which the console shows with its prefix (e.g. "12.3ns").
inline benchmark::Counter timePerItem(double items)
{
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace velk_bench

#endif
