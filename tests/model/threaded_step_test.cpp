// velk model tests - a step split over threads gives the bits of the step on one thread and of
// the literal step, for any number of threads, and in the caller's floating-point mode.
//
// The scenes of the benchmarks are built big enough for the step to use eight threads; models
// built alike are stepped side by side (literally, and by Model::step with 1, 2, 3 and 8
// threads and with a setting that changes from step to step) and changed alike between steps:
// forces, positions, mobility, deletions of links and masses, new masses and links.
#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "tests/support/model_support.h"

#include "tests/support/literal_step.h"
#include "tests/support/scenes.h"

namespace {

using velk::Link;
using velk::Mass;
using velk::Model;
using velk_bench::Scene;
using velk_bench::symbol;
using velk_bench::Variant;
using velk_test::bitsOf;

// The first field, in number order, in which the two models differ; empty if none does.
template <int N>
std::string difference(const Model<N> &a, const Model<N> &b)
{
    if (a.massCount() != b.massCount() || a.linkCount() != b.linkCount()) return "different numbers of masses or links";
    for (const Mass<N> *m : a.masses()) {
        const velk::MassState<N> x = a.state(*m);
        const Mass<N> *o = b.findMass(m->nr);
        if (!o) return "mass " + std::to_string(m->nr) + " in one model only";
        const velk::MassState<N> y = b.state(*o);
        bool same = bitsOf(x.invM) == bitsOf(y.invM);
        for (int i = 0; i < N; ++i)
            same = same && bitsOf(x.pos[i]) == bitsOf(y.pos[i]) && bitsOf(x.pos2[i]) == bitsOf(y.pos2[i]) &&
                   bitsOf(x.speed[i]) == bitsOf(y.speed[i]) && bitsOf(x.force[i]) == bitsOf(y.force[i]) &&
                   bitsOf(x.lastForce[i]) == bitsOf(y.lastForce[i]);
        if (!same) return "mass " + std::to_string(m->nr);
    }
    for (const Link<N> *l : a.links()) {
        const Link<N> *o = b.findLink(l->nr);
        if (!o) return "link " + std::to_string(l->nr) + " in one model only";
        if (bitsOf(a.state(*l).prevLength) != bitsOf(b.state(*o).prevLength))
            return "link " + std::to_string(l->nr) + " prevLength";
    }
    return "";
}

// What the handlers do between steps, by numbers, so that it does the same to every model.
template <int N>
void change(Scene<N> &scene, int step)
{
    Model<N> &model = *scene.model;
    const int32_t masses = int32_t(model.numbers().nextMass), links = int32_t(model.numbers().nextLink);
    switch (step) {
    case 10:  // "forceX" and its kin
        for (int32_t nr = 3; nr < masses; nr += 53)
            if (const Mass<N> *m = model.findMass(nr)) model.setForce(*m, nr % N, 0.01f * float(nr % 7) - 0.03f);
        break;
    case 20:  // "posX" and its kin
        for (int32_t nr = 5; nr < masses; nr += 301)
            if (const Mass<N> *m = model.findMass(nr)) model.place(*m, 0, model.state(*m).pos[0] + 0.2f);
        break;
    case 30:  // "setFixed" while moving
        for (int32_t nr = 7; nr < masses; nr += 97)
            if (const Mass<N> *m = model.findMass(nr)) model.setMobile(*m, false);
        break;
    case 40:  // "deleteLink", one message at a time
        for (int32_t nr = 11; nr < links; nr += 89)
            if (const Link<N> *l = model.findLink(nr)) {
                model.deleteLink(*l);
                model.collect();
            }
        break;
    case 50:  // "deleteMass" with its links
        for (int32_t nr = 13; nr < masses; nr += 509)
            if (const Mass<N> *m = model.findMass(nr)) {
                model.deleteMass(*m);
                model.collect();
            }
        break;
    case 60: {  // new masses and links, in the slots the deletions gave back
        velk::LinkDef<N> def;
        def.id = symbol("added");
        def.K = 0.04f;
        def.D1 = 0.01f;
        for (int32_t k = 0; k < 40; ++k) {
            const Mass<N> *near = model.findMass((masses / 40) * k + 17);
            if (!near) continue;
            float pos[N];
            for (int i = 0; i < N; ++i) pos[i] = model.state(*near).pos[i] + 0.3f;
            velk::MassDef<N> mass;
            mass.id = symbol("added");
            mass.M = 1.5f;
            for (int i = 0; i < N; ++i) mass.pos[i] = pos[i];
            const Mass<N> &m = *model.addMass(mass);
            for (int32_t j = 1; j <= 3; ++j)
                if (const Mass<N> *other = model.findMass(near->nr + j)) model.addLink(def, m, *other);
        }
        break;
    }
    case 70:  // "setMobile" again
        for (int32_t nr = 7; nr < masses; nr += 97)
            if (const Mass<N> *m = model.findMass(nr)) model.setMobile(*m, true);
        break;
    default:
        break;
    }
}

// Masses and links in all: far above what makes the step use 8 threads.
template <int N>
Scene<N> bigScene(Variant v)
{
    if constexpr (N == 1) return velk_bench::chain1D(24000, v, "24k");
    if constexpr (N == 2) return velk_bench::mesh2D(120, v, "120x120");
    if constexpr (N == 3) return velk_bench::net3D(26, v, "26^3");
}

// Every model stepped `steps` times beside a literal one, compared every 10 steps. settings
// gives each model's thread setting before each step.
template <int N>
void expectSameBits(Variant v, int steps, const std::vector<std::vector<unsigned>> &settings)
{
    Scene<N> literal = bigScene<N>(v);
    std::vector<Scene<N>> stepped;
    for (size_t k = 0; k < settings.size(); ++k) stepped.push_back(bigScene<N>(v));
    ASSERT_GE(literal.massCount() + literal.linkCount(), size_t(8 * velk::slotsPerThread)) << literal.name;
    for (int s = 0; s < steps; ++s) {
        change(literal, s);
        velk_bench::applyDrives(*literal.model, literal.drives, uint64_t(s));
        velk_bench::literalStep(*literal.model, literal.limits.data());
        for (size_t k = 0; k < stepped.size(); ++k) {
            Scene<N> &scene = stepped[k];
            change(scene, s);
            velk_bench::applyDrives(*scene.model, scene.drives, uint64_t(s));
            scene.model->setThreads(settings[k][size_t(s) % settings[k].size()]);
            scene.model->step(scene.limits.data());
        }
        if ((s + 1) % 10 != 0 && s + 1 != steps) continue;
        for (size_t k = 0; k < stepped.size(); ++k)
            ASSERT_EQ(difference(*stepped[k].model, *literal.model), "")
                << literal.name << ", threads " << settings[k][size_t(s) % settings[k].size()] << ", after step "
                << s + 1;
    }
    for (size_t k = 0; k < stepped.size(); ++k) {
        if (settings[k].size() != 1) continue;
        EXPECT_EQ(stepped[k].model->helperThreads(), settings[k][0] - 1) << literal.name << ": not the threads set";
    }
}

template <typename T>
class ThreadedStep : public ::testing::Test {};
TYPED_TEST_SUITE(ThreadedStep, velk_test::Dims, velk_test::DimName);

TYPED_TEST(ThreadedStep, SameBitsAsTheLiteralStepForAnyThreadCount)
{
    constexpr int N = TypeParam::value;
    for (Variant v : {Variant::simple, Variant::mixed})
        expectSameBits<N>(v, 80, {{1}, {2}, {3}, {8}, {2, 8, 1, 3, 0, 5}});
}

TYPED_TEST(ThreadedStep, SmallModelsStartNoThread)
{
    constexpr int N = TypeParam::value;
    Scene<N> small = velk_bench::buildScene<N>(Variant::mixed, velk_bench::sceneSizes[0]);
    small.model->setThreads(8);
    for (int s = 0; s < 5; ++s) small.model->step(small.limits.data());
    EXPECT_EQ(small.model->helperThreads(), 0u);

    Scene<N> big = bigScene<N>(Variant::simple);
    big.model->setThreads(1);
    for (int s = 0; s < 2; ++s) big.model->step(big.limits.data());
    EXPECT_EQ(big.model->helperThreads(), 0u) << "threads 1 started a thread";
    big.model->setThreads(4);
    EXPECT_EQ(big.model->helperThreads(), 0u) << "started before a step needs them";
    big.model->step(big.limits.data());
    EXPECT_EQ(big.model->helperThreads(), 3u);
    big.model->setThreads(2);  // the pool goes with the old setting
    EXPECT_EQ(big.model->helperThreads(), 0u);
    big.model->step(big.limits.data());
    EXPECT_EQ(big.model->helperThreads(), 1u);
}

TEST(ThreadSetting, DefaultsToAutomaticAndIsCapped)
{
    Model<2> model;
    EXPECT_EQ(model.threads(), 0u);
    model.setThreads(3);
    EXPECT_EQ(model.threads(), 3u);
    model.setThreads(1000000);
    EXPECT_EQ(model.threads(), Model<2>::maxThreads);
    model.setThreads(0);
    EXPECT_EQ(model.threads(), 0u);
}

TEST(ThreadSetting, AutomaticLeavesOneCore)
{
    Scene<2> big = bigScene<2>(Variant::simple);
    big.model->step(big.limits.data());
    // the cores this process may run on (under taskset fewer than the machine has)
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    cores = unsigned(CPU_COUNT(&allowed));
#endif
    cores = std::max(2u, cores);
    const size_t slots = big.massCount() + big.linkCount();  // none deleted: as many slots as items
    const unsigned threads = unsigned(std::min<size_t>(cores - 1, slots / velk::slotsPerThread));
    EXPECT_EQ(big.model->helperThreads(), std::max(1u, threads) - 1);
}

// ---------------------------------------------------------------------------------------
// The caller's floating-point mode

#if defined(__SSE__)
using velk_test::FloatMode;

// The 2-D mesh with links so weak and undamped that their forces are subnormal: where
// subnormals are flushed, those forces are zero.
Scene<2> subnormalMesh()
{
    Scene<2> scene = bigScene<2>(Variant::simple);
    for (const Link<2> *l : scene.model->links()) {
        scene.model->setStiffness(*l, 1e-39f);
        scene.model->setDamping(*l, 0);
    }
    return scene;
}

// Whether some mass took a subnormal force in its last step.
bool sawSubnormal(const Model<2> &model)
{
    for (const Mass<2> *m : model.masses())
        for (float f : model.state(*m).lastForce)
            if (std::fpclassify(f) == FP_SUBNORMAL) return true;
    return false;
}

TEST(ThreadedFloatMode, WorkersComputeInTheCallersFloatMode)
{
    // The helpers are started in one mode and step in the other: a thread takes its
    // creator's mode when it starts, which must not be what decides.
    for (bool flush : {true, false}) {
        Scene<2> one = subnormalMesh(), eight = subnormalMesh(), other = subnormalMesh();
        one.model->setThreads(1);
        eight.model->setThreads(8);
        other.model->setThreads(1);
        {
            FloatMode start(!flush);
            eight.model->step(eight.limits.data());
            one.model->step(one.limits.data());
            other.model->step(other.limits.data());
        }
        ASSERT_EQ(eight.model->helperThreads(), 7u);
        {
            FloatMode mode(flush);
            for (int s = 0; s < 20; ++s) {
                one.model->step(one.limits.data());
                eight.model->step(eight.limits.data());
            }
        }
        {
            FloatMode mode(!flush);
            for (int s = 0; s < 20; ++s) other.model->step(other.limits.data());
        }
        EXPECT_EQ(difference(*eight.model, *one.model), "") << (flush ? "flushing" : "not flushing");
        EXPECT_NE(difference(*other.model, *one.model), "") << "the mode made no difference";
        EXPECT_EQ(sawSubnormal(*one.model), !flush);
    }
}
#endif

}  // namespace
