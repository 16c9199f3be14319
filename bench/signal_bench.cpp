// velk benchmarks - what stepping at audio rate costs over the model's own step: a block of
// 64 samples of a signal object (Model::stepSignals, one force drive and one position tap,
// as the perform routine of velk~ calls it) against 64 steps of Model::step in a tight loop,
// on the 1-D chain of tests/support/scenes.h and on strings of 100 masses in 1-D, 2-D and
// 3-D. Each benchmark reports ns per sample (per step); the summary line after them gives the
// overhead of the block, which is meant to be at most 5% on the 100-mass chain.
//
//   taskset -c 3 build/bench/velk_signal_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
// (the medians are compared), or under callgrind with --benchmark_filter=chain1D and
// --benchmark_min_time=0.01, comparing the instructions of the two ways.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/signal_step.h"
#include "tests/support/scenes.h"

namespace velk_bench {
namespace {

constexpr size_t block = 64;

template <int N>
struct Signals {
    Scene<N> scene;
    std::vector<float> in, out;

    explicit Signals(Scene<N> s) : scene(std::move(s)), in(block), out(block)
    {
        Model<N> &m = *scene.model;
        m.setThreads(1);
        for (size_t i = 0; i < block; ++i) in[i] = 0.001f * float(int(i % 16) - 8);
        m.signals().setCounts(1, 1);
        velk::SignalBinding drive, tap;
        drive.key = uint8_t(velk::DriveKey::massForce);
        tap.key = uint8_t(velk::TapKey::massPos);
        drive.nr = tap.nr = m.numbers().nextMass / 2;  // a mass in the middle, mobile in every scene
        m.signals().bindDrive(0, drive);
        m.signals().bindTap(0, tap);
    }
    void steps()
    {
        for (size_t i = 0; i < block; ++i) scene.model->step(scene.limits.data());
    }
    void samples()
    {
        const float *inlets[1] = {in.data()};
        float *outlets[1] = {out.data()};
        scene.model->stepSignals(scene.limits.data(), inlets, outlets, block);
    }
};

std::map<std::string, double> perSample;  // ns, by benchmark name

template <int N>
void add(const std::string &name, Scene<N> (*make)())
{
    for (const bool signal : {false, true}) {
        const std::string full = "signal/" + name + (signal ? "/block" : "/steps");
        benchmark::RegisterBenchmark(full.c_str(), [make, signal, full](benchmark::State &state) {
            Signals<N> run(make());
            for (auto _ : state) {
                if (signal)
                    run.samples();
                else
                    run.steps();
                benchmark::DoNotOptimize(run.out.data());
                benchmark::ClobberMemory();
            }
            state.counters["samples"] = double(block);
            state.counters["ns_per_sample"] = benchmark::Counter(
                double(block), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        });
    }
}

// Console output, and the ns per sample of every run kept for the summary.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "median") continue;
                name.erase(name.size() - std::string("_median").size());
            }
            perSample[name] = r.GetAdjustedRealTime() / double(block);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace velk_bench

int main(int argc, char **argv)
{
    using namespace velk_bench;
    add<1>(
        "chain1D/100", +[] { return chain1D(100, Variant::simple, "100"); });
    add<1>(
        "string1D/100", +[] { return stringScene<1>(100, Variant::simple, "100"); });
    add<2>(
        "string2D/100", +[] { return stringScene<2>(100, Variant::simple, "100"); });
    add<3>(
        "string3D/100", +[] { return stringScene<3>(100, Variant::simple, "100"); });
    add<2>(
        "mesh2D/16x16", +[] {
            return buildScene<2>(Variant::simple, SceneSize{"256", 16, 6, 256});
        });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nper sample: the block of a signal object over the model's own steps\n");
    for (const auto &[name, ns] : perSample) {
        const size_t at = name.rfind("/block");
        if (at == std::string::npos) continue;
        const std::string base = name.substr(0, at);
        const auto steps = perSample.find(base + "/steps");
        if (steps == perSample.end()) continue;
        std::printf("  %-24s %8.1f ns a sample, %8.1f ns a step: %+.1f%%\n", base.c_str() + 7, ns, steps->second,
                    100.0 * (ns / steps->second - 1));
    }
    benchmark::Shutdown();
    return 0;
}
