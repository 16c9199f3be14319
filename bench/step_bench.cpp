// velk benchmarks - one simulation step: the model's own (Model::step), the ideal
// structure-of-arrays kernel on the same model, and the literal step over the registries,
// simple and mixed, from 10 to 1M masses, on the scenes of tests/support/scenes.h: the 2-D
// mesh and the 3-D net; the 1-D chain (links to the next mass and the one after it); strings
// in 1-D, 2-D and 3-D (links to the next mass only, between two fixed ends).
//
// Two more ways take the step apart: the literal step's link and mass computations
// (tests/support/literal_step.h) called through plain arrays of pointers, once in the step's
// order (bit-reversed numbers: the model's bits exactly, without the registries' iteration)
// and once in ascending number order, which is about the order of the slots in memory. The
// latter sums the links into the masses in another order and so does not give the model's
// bits; it shows what the order alone costs.
// These two and the literal step run on the mesh and the net from 1k to 100k masses only: at
// 1M a step of theirs takes seconds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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
    std::vector<const Mass<N> *> driven;  // the drives' masses, for the model's steps
    std::unique_ptr<IdealKernel<N>> kernel;
    std::vector<long> kernelDriven;  // the drives' masses, as kernel indices
    // the records in the step's order, and in ascending number
    std::vector<const Link<N> *> linksReversed, linksByNumber;
    std::vector<const Mass<N> *> massesReversed, massesByNumber;
    uint64_t steps = 0;  // steps taken, by whichever way; the drives follow it
};

struct Slot {
    std::string name;
    std::shared_ptr<void> prepared;
};
Slot slot;

// The kinds of scene: the mesh (2-D), the net (3-D) and the chain (1-D) of buildScene, and
// the string in any dimension; and of the small scenes where a step once took a slow path,
// a straight and a zigzag 2-D string, and a 1-D chain driven and at rest (the variant is
// theirs alone).
enum class Kind { grid, string, line, zigzag, driven, resting };

template <int N>
Scene<N> build(Kind kind, Variant v, const SceneSize &size)
{
    if constexpr (N == 2)
        if (kind == Kind::line || kind == Kind::zigzag) return string2DLine(size.chain, kind == Kind::line);
    if constexpr (N == 1)
        if (kind == Kind::driven || kind == Kind::resting)
            return kind == Kind::driven ? peerChain(size.chain) : restingChain(size.chain);
    return kind == Kind::string ? stringScene<N>(size.chain, v, size.label) : buildScene<N>(v, size);
}

template <int N>
Prepared<N> &prepared(Kind kind, Variant v, const SceneSize &size)
{
    const std::string name =
        std::to_string(N) + "/" + std::to_string(int(kind)) + "/" + variantName(v) + "/" + size.label;
    if (slot.name != name) {
        slot.prepared.reset();  // free the last scene before building the next
        auto p = std::make_shared<Prepared<N>>();
        p->scene = build<N>(kind, v, size);
        p->scene.model->setThreads(1);  // one core: velk_thread_scaling measures the threads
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
    for (size_t i = 0; i < drives.size(); ++i)
        p.scene.model->setForce(*p.driven[i], drives[i].axis, driveForce(drives[i], p.steps));
}

template <int N>
void realStep(benchmark::State &state, Kind kind, Variant v, const SceneSize &size)
{
    Prepared<N> &p = prepared<N>(kind, v, size);
    Model<N> &model = *p.scene.model;
    const Bounds *limits = p.scene.limits.data();
    for (auto _ : state) {
        driveModel(p);
        model.step(limits);
        ++p.steps;
    }
    setCounters(state, p.scene);
}

// The real step at width w; the width in use is put back after.
template <int N>
void realStepAt(benchmark::State &state, Kind kind, Variant v, const SceneSize &size, velk::StepWidth w)
{
    const velk::StepWidth before = velk::stepWidth();
    if (!velk::setStepWidth(w)) {
        state.SkipWithError("the step cannot take this width here");
        return;
    }
    realStep<N>(state, kind, v, size);
    velk::setStepWidth(before);
}

// The widths of the step this processor can do, but the one in use (which "real" has).
std::vector<velk::StepWidth> otherWidths()
{
    const velk::StepWidth inUse = velk::stepWidth();
    std::vector<velk::StepWidth> widths;
    for (velk::StepWidth w : {velk::StepWidth::scalar, velk::StepWidth::sse2, velk::StepWidth::avx2})
        if (w != inUse && velk::setStepWidth(w)) widths.push_back(w);
    velk::setStepWidth(inUse);
    return widths;
}

template <int N>
void literal(benchmark::State &state, Kind kind, Variant v, const SceneSize &size)
{
    Prepared<N> &p = prepared<N>(kind, v, size);
    Model<N> &model = *p.scene.model;
    const Bounds *limits = p.scene.limits.data();
    for (auto _ : state) {
        driveModel(p);
        literalStep(model, limits);
        ++p.steps;
    }
    setCounters(state, p.scene);
}

// The literal step's computations through arrays of pointers: in the step's order, or in
// ascending number.
template <int N>
void records(benchmark::State &state, Kind kind, Variant v, const SceneSize &size, bool byNumber)
{
    Prepared<N> &p = prepared<N>(kind, v, size);
    recordOrders(p);
    const std::vector<const Link<N> *> &links = byNumber ? p.linksByNumber : p.linksReversed;
    const std::vector<const Mass<N> *> &masses = byNumber ? p.massesByNumber : p.massesReversed;
    const Bounds *limits = p.scene.limits.data();
    Model<N> &model = *p.scene.model;
    for (auto _ : state) {
        driveModel(p);
        for (const Link<N> *l : links) computeLink(model, *l);
        for (const Mass<N> *m : masses) computeMass(model, *m, limits);
        ++p.steps;
    }
    setCounters(state, p.scene);
}

template <int N>
void ideal(benchmark::State &state, Kind kind, Variant v, const SceneSize &size)
{
    Prepared<N> &p = prepared<N>(kind, v, size);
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

// The scene's benchmarks; `parts`: also the literal step and the records' ways.
template <int N>
void registerScene(const char *name, Kind kind, Variant v, const SceneSize &size, bool parts, bool withIdeal = true)
{
    const std::string base = std::string("step/") + name + "/" + variantName(v) + "/" + size.label + "/";
    // A step of 1M masses takes tens of milliseconds: two repetitions are enough to see it.
    const int repetitions = size.chain >= 1000000 ? 2 : 0;  // 0: the command line's
    auto add = [&](const char *how, auto fn) {
        benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(
            (base + how).c_str(), [kind, v, size, fn](benchmark::State &s) { fn(s, kind, v, size); });
        b->Unit(benchmark::kMicrosecond);
        if (repetitions) b->Repetitions(repetitions);
    };
    add("real", [](benchmark::State &s, Kind k, Variant w, const SceneSize &z) { realStep<N>(s, k, w, z); });
    if (size.chain >= 1000)
        for (velk::StepWidth width : otherWidths()) {
            const std::string how = std::string("real_") + velk::stepWidthName(width);
            add(how.c_str(), [width](benchmark::State &s, Kind k, Variant w, const SceneSize &z) {
                realStepAt<N>(s, k, w, z, width);
            });
        }
    if (withIdeal)
        add("ideal", [](benchmark::State &s, Kind k, Variant w, const SceneSize &z) { ideal<N>(s, k, w, z); });
    if (!parts) return;
    add("literal", [](benchmark::State &s, Kind k, Variant w, const SceneSize &z) { literal<N>(s, k, w, z); });
    add("records_reversed",
        [](benchmark::State &s, Kind k, Variant w, const SceneSize &z) { records<N>(s, k, w, z, false); });
    add("records_by_number",
        [](benchmark::State &s, Kind k, Variant w, const SceneSize &z) { records<N>(s, k, w, z, true); });
}

// Steps a string with the literal step and the kernel built from a copy of it, and tells the
// first difference (empty when there is none): on a string no mass takes more than two links
// into a cleared accumulator, so every bit must agree. Without the drives: a driven mass
// starts from its force, and then the order of its two links shows.
template <int N>
std::string kernelAgreesOnString(Variant v, int count, int steps)
{
    Scene<N> a = stringScene<N>(count, v, "check");
    return kernelAgrees(a, stringScene<N>(count, v, "check"), steps);
}

}  // namespace

const char *stepWidthInUse() { return velk::stepWidthName(velk::stepWidth()); }

void registerStepBenchmarks()
{
    // The yardstick is only worth reading if it computes what the model computes.
    for (const std::string &d :
         {kernelAgreesOnTinyChain<1>(14, 200), kernelAgreesOnTinyChain<2>(14, 200), kernelAgreesOnTinyChain<3>(14, 200),
          kernelAgreesOnString<1>(Variant::simple, 200, 300), kernelAgreesOnString<1>(Variant::mixed, 200, 300),
          kernelAgreesOnString<2>(Variant::simple, 200, 300), kernelAgreesOnString<2>(Variant::mixed, 200, 300),
          kernelAgreesOnString<3>(Variant::simple, 200, 300), kernelAgreesOnString<3>(Variant::mixed, 200, 300)})
        if (!d.empty()) {
            std::fprintf(stderr, "velk_bench: the ideal kernel differs from the step: %s\n", d.c_str());
            std::exit(1);
        }

    // the slow paths of small models: one size, without the ideal kernel
    registerScene<2>("line2D", Kind::line, Variant::simple, smallSceneSizes[1], false, false);
    registerScene<2>("zigzag2D", Kind::zigzag, Variant::simple, smallSceneSizes[1], false, false);
    registerScene<1>("chainDriven", Kind::driven, Variant::simple, smallSceneSizes[1], false, false);
    registerScene<1>("chainResting", Kind::resting, Variant::simple, smallSceneSizes[1], false, false);

    std::vector<SceneSize> sizes(std::begin(smallSceneSizes), std::end(smallSceneSizes));
    sizes.insert(sizes.end(), std::begin(sceneSizes), std::end(sceneSizes));
    for (const SceneSize &size : sizes) {
        const bool parts = size.chain >= 1000 && size.side2D <= 316;  // 1k to 100k masses
        for (Variant v : {Variant::simple, Variant::mixed}) {
            registerScene<2>("mesh2D", Kind::grid, v, size, parts);
            registerScene<3>("net3D", Kind::grid, v, size, parts);
            registerScene<1>("chain1D", Kind::grid, v, size, false);
            registerScene<1>("string1D", Kind::string, v, size, false);
            registerScene<2>("string2D", Kind::string, v, size, false);
            registerScene<3>("string3D", Kind::string, v, size, false);
        }
    }
}

}  // namespace velk_bench
