// velk benchmarks - a mass with very many links: making its links one message each, and
// deleting its leaves one message each, per item. A deletion should cost about as much as the
// creation, whatever the number of links of the hub.
//
//   hub/make/n     n masses, then a link from the hub (mass 0) to each, one at a time
//   hub/delete/n   "deleteMass" of each of the n leaves, one after the other, each collected as
//                  a handler's end collects it: the leaf's link leaves the hub's lists
//
// The masses and the links are made before the clock runs for the deletions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/support/names.h"

namespace {

using Model2 = velk::Model<2>;

const velk_support::Name hubId{"hub"}, leafId{"leaf"}, linkId{"link"};

std::unique_ptr<Model2> leaves(int n)
{
    auto model = std::make_unique<Model2>();
    for (int i = 0; i <= n; ++i) {
        const float pos[2] = {float(i % 1000), float(i / 1000)};
        velk::MassDef<2> def;
        def.id = i == 0 ? &hubId : &leafId;
        def.pos[0] = pos[0];
        def.pos[1] = pos[1];
        model->addMass(def);
    }
    return model;
}

void link(Model2 &model, int leaf)
{
    velk::LinkDef<2> def;
    def.id = &linkId;
    def.K = 0.1f;
    def.D1 = 0.01f;
    model.addLink(def, *model.findMass(0), *model.findMass(leaf));
}

void makeHub(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = leaves(n);
        state.ResumeTiming();
        for (int i = 1; i <= n; ++i) link(*model, i);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["per_item"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void deleteLeaves(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = leaves(n);
        for (int i = 1; i <= n; ++i) link(*model, i);
        state.ResumeTiming();
        for (int i = 1; i <= n; ++i) {
            model->deleteMass(*model->findMass(i));
            model->collect();
        }
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["per_item"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(makeHub)->Name("hub/make")->Arg(25000)->Arg(50000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(deleteLeaves)
    ->Name("hub/delete")
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
