// velk benchmarks - where threads start to pay: built with the model's thresholds at their
// lowest, the step of the 2-D mesh and the 1-D chain from a few hundred to 100k link and mass
// slots on 1, 2 and 4 threads (the thresholds in model/step.h come from it). The scaling of
// big models is velk_thread_scaling's.
//
// Times are real (wall) time: the helpers' work is not in the calling thread's CPU time.
#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "tests/support/scenes.h"

namespace velk_bench {
namespace {

template <int N>
void stepWithThreads(benchmark::State &state, Scene<N> &scene, unsigned threads)
{
    Model<N> &model = *scene.model;
    model.setThreads(threads);
    uint64_t steps = 0;
    model.step(scene.limits.data());  // starts the helpers
    for (auto _ : state) {
        applyDrives(model, scene.drives, steps++);
        model.step(scene.limits.data());
    }
    state.counters["links"] = double(scene.linkCount());
    state.counters["masses"] = double(scene.massCount());
    state.counters["helpers"] = double(model.helperThreads());
    state.counters["time_per_link"] = benchmark::Counter(
        double(scene.linkCount()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One scene kept at a time: the 1M-mass mesh takes half a gigabyte.
template <int N>
Scene<N> &kept(const std::string &name, Scene<N> (*build)())
{
    static std::string keptName;
    static std::unique_ptr<Scene<N>> scene;
    if (keptName != name) {
        scene.reset();
        scene = std::make_unique<Scene<N>>(build());
        keptName = name;
    }
    return *scene;
}

template <int N>
void add(const std::string &name, Scene<N> (*build)(), std::initializer_list<unsigned> threads)
{
    for (unsigned t : threads)
        benchmark::RegisterBenchmark(
            ("threads/" + name + "/" + std::to_string(t)).c_str(),
            [name, build, t](benchmark::State &s) { stepWithThreads(s, kept(name, build), t); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
}

template <int side>
Scene<2> mesh()
{
    return mesh2D(side, Variant::simple, std::to_string(side));
}
template <int count>
Scene<1> chain()
{
    return chain1D(count, Variant::simple, std::to_string(count));
}

}  // namespace
}  // namespace velk_bench

int main(int argc, char **argv)
{
    using namespace velk_bench;
    static_assert(VELK_THREADED_STEP_SLOTS == 0, "built with the thresholds at their lowest");
    add("mesh2D/20x20", mesh<20>, {1, 2, 4});
    add("mesh2D/32x32", mesh<32>, {1, 2, 4});
    add("mesh2D/45x45", mesh<45>, {1, 2, 4});
    add("mesh2D/64x64", mesh<64>, {1, 2, 4});
    add("mesh2D/90x90", mesh<90>, {1, 2, 4});
    add("mesh2D/128x128", mesh<128>, {1, 2, 4});
    add("chain1D/1000", chain<1000>, {1, 2, 4});
    add("chain1D/3000", chain<3000>, {1, 2, 4});
    add("chain1D/10000", chain<10000>, {1, 2, 4});
    add("chain1D/30000", chain<30000>, {1, 2, 4});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
