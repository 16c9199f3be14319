// velk benchmarks - one simulation step: the model's own (Model::step), the ideal
// structure-of-arrays kernel on the same model, and the literal step over the registries,
// on the 2-D mesh and the 3-D net, simple and mixed, from 1k to 1M masses.
//
// Two more ways take the step apart: the records' own compute functions called through
// plain arrays of pointers, once in the step's order (bit-reversed numbers: the model's bits
// exactly, without the registries' iteration) and once in ascending number order, which is
// about the order of the records in memory. The latter sums the links into the masses in
// another order and so does not give the model's bits; it shows what the order alone costs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "tests/support/ideal_kernel.h"
#include "tests/support/kernel_check.h"
#include "tests/support/literal_step.h"
#include "tests/support/scenes.h"

namespace velk_bench {
namespace {

// One scene at a time is kept, with the kernel built from it: the benchmarks of one scene
// run one after the other, and a million-mass scene takes a second or more to build and
// half a gigabyte to hold.
template <int N>
struct Prepared {
    Scene<N> scene;
    std::vector<Mass<N> *> driven;  // the drives' masses, for the model's steps
    std::unique_ptr<IdealKernel<N>> kernel;
    std::vector<long> kernelDriven;  // the drives' masses, as kernel indices
    // the records in the step's order, and in ascending number
    std::vector<Link<N> *> linksReversed, linksByNumber;
    std::vector<Mass<N> *> massesReversed, massesByNumber;
    uint64_t steps = 0;  // steps taken, by whichever way; the drives follow it
};

struct Slot {
    std::string name;
    std::shared_ptr<void> prepared;
};
Slot slot;

template <int N>
Prepared<N> &prepared(Variant v, const SceneSize &size)
{
    const std::string name = std::to_string(N) + "/" + variantName(v) + "/" + size.label;
    if (slot.name != name) {
        slot.prepared.reset();  // free the last scene before building the next
        auto p = std::make_shared<Prepared<N>>();
        p->scene = buildScene<N>(v, size);
        for (const Drive &d : p->scene.drives) p->driven.push_back(p->scene.model->findMass(d.mass));
        slot.name = name;
        slot.prepared = p;
    }
    return *static_cast<Prepared<N> *>(slot.prepared.get());
}

template <int N>
IdealKernel<N> &kernelOf(Prepared<N> &p)
{
    if (!p.kernel) {
        p.kernel = std::make_unique<IdealKernel<N>>(*p.scene.model);
        for (const Drive &d : p.scene.drives) p.kernelDriven.push_back(p.kernel->indexOf(d.mass));
    }
    return *p.kernel;
}

template <int N>
void recordOrders(Prepared<N> &p)
{
    if (!p.linksReversed.empty() || !p.massesReversed.empty()) return;
    const Model<N> &model = *p.scene.model;
    p.linksReversed = model.links();
    p.massesReversed = model.masses();
    p.linksByNumber = p.linksReversed;
    p.massesByNumber = p.massesReversed;
    auto byNr = [](const auto *a, const auto *b) { return a->nr < b->nr; };
    std::sort(p.linksByNumber.begin(), p.linksByNumber.end(), byNr);
    std::sort(p.massesByNumber.begin(), p.massesByNumber.end(), byNr);
}

template <int N>
void setCounters(benchmark::State &state, const Scene<N> &scene)
{
    state.counters["links"] = double(scene.linkCount());
    state.counters["masses"] = double(scene.massCount());
    state.counters["time_per_link"] = timePerItem(double(scene.linkCount()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.linkCount()));
}

template <int N>
void driveModel(Prepared<N> &p)
{
    const std::vector<Drive> &drives = p.scene.drives;
    for (size_t i = 0; i < drives.size(); ++i) p.driven[i]->setForce(drives[i].axis, driveForce(drives[i], p.steps));
}

template <int N>
void realStep(benchmark::State &state, Variant v, const SceneSize &size)
{
    Prepared<N> &p = prepared<N>(v, size);
    Model<N> &model = *p.scene.model;
    const Bounds *limits = p.scene.limits.data();
    for (auto _ : state) {
        driveModel(p);
        model.step(limits);
        ++p.steps;
    }
    setCounters(state, p.scene);
}

template <int N>
void literal(benchmark::State &state, Variant v, const SceneSize &size)
{
    Prepared<N> &p = prepared<N>(v, size);
    Model<N> &model = *p.scene.model;
    const Bounds *limits = p.scene.limits.data();
    for (auto _ : state) {
        driveModel(p);
        literalStep(model, limits);
        ++p.steps;
    }
    setCounters(state, p.scene);
}

// The records through arrays of pointers: in the step's order, or in ascending number.
template <int N>
void records(benchmark::State &state, Variant v, const SceneSize &size, bool byNumber)
{
    Prepared<N> &p = prepared<N>(v, size);
    recordOrders(p);
    const std::vector<Link<N> *> &links = byNumber ? p.linksByNumber : p.linksReversed;
    const std::vector<Mass<N> *> &masses = byNumber ? p.massesByNumber : p.massesReversed;
    const Bounds *limits = p.scene.limits.data();
    for (auto _ : state) {
        driveModel(p);
        for (Link<N> *l : links) l->compute();
        for (Mass<N> *m : masses) m->compute(limits);
        ++p.steps;
    }
    setCounters(state, p.scene);
}

template <int N>
void ideal(benchmark::State &state, Variant v, const SceneSize &size)
{
    Prepared<N> &p = prepared<N>(v, size);
    IdealKernel<N> &k = kernelOf(p);
    const Bounds *limits = p.scene.limits.data();
    const std::vector<Drive> &drives = p.scene.drives;
    for (auto _ : state) {
        for (size_t i = 0; i < drives.size(); ++i)
            k.force[drives[i].axis][size_t(p.kernelDriven[i])] = driveForce(drives[i], p.steps);
        k.step(limits);
        ++p.steps;
    }
    setCounters(state, p.scene);
}

template <int N>
void registerScene(const char *kind, Variant v, const SceneSize &size, bool withLiteral)
{
    const std::string base = std::string("step/") + kind + "/" + variantName(v) + "/" + size.label + "/";
    benchmark::RegisterBenchmark((base + "real").c_str(), [v, size](benchmark::State &s) {
        realStep<N>(s, v, size);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "ideal").c_str(), [v, size](benchmark::State &s) {
        ideal<N>(s, v, size);
    })->Unit(benchmark::kMicrosecond);
    if (withLiteral)
        benchmark::RegisterBenchmark((base + "literal").c_str(), [v, size](benchmark::State &s) {
            literal<N>(s, v, size);
        })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "records_reversed").c_str(), [v, size](benchmark::State &s) {
        records<N>(s, v, size, false);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "records_by_number").c_str(), [v, size](benchmark::State &s) {
        records<N>(s, v, size, true);
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

void registerStepBenchmarks()
{
    // The yardstick is only worth reading if it computes what the model computes.
    for (const std::string &d : {kernelAgreesOnTinyChain<1>(14, 200), kernelAgreesOnTinyChain<2>(14, 200),
                                 kernelAgreesOnTinyChain<3>(14, 200)})
        if (!d.empty()) {
            std::fprintf(stderr, "velk_bench: the ideal kernel differs from the step: %s\n", d.c_str());
            std::exit(1);
        }

    for (const SceneSize &size : sceneSizes) {
        const bool withLiteral = size.side2D <= 316;  // up to 100k masses
        for (Variant v : {Variant::simple, Variant::mixed}) {
            registerScene<2>("mesh2D", v, size, withLiteral);
            registerScene<3>("net3D", v, size, withLiteral);
        }
    }
}

}  // namespace velk_bench
