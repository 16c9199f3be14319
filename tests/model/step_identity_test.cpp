// velk model tests - Model::step gives the same bits as the step written out literally: every
// link's Link::compute in linkIndex order, then every mass's Mass::compute in massIndex order
// (tests/support/literal_step.h). Two models are built alike from the scenes of the benchmarks (and a
// few small scenes of edge cases); one is stepped by Model::step, the other by the literal
// step, and after every 50 steps the bit patterns of every mass's state and every link's
// previous length must agree. Between steps both models are changed alike, the way the
// message handlers change them: masses made fixed while they move and mobile again, rest
// lengths, stiffness and dampings retuned, masses placed, links and masses deleted, new ones
// made, bounds moved, the whole model cleared and built anew.
//
// Each test runs once for every width of the link pass (model/link_pass.h) that the
// processor has, and is skipped for the others.
//
// The tests also show that the comparison has teeth: a changed bit in any field is found, and
// so is a step that sums the links into the masses in another order.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/model_support.h"

#include "tests/support/ideal_kernel.h"
#include "tests/support/kernel_check.h"
#include "tests/support/literal_step.h"
#include "tests/support/scenes.h"

namespace velk {
// for the names of the tests' parameters
inline void PrintTo(LinkPassWidth w, std::ostream *os) { *os << linkPassWidthName(w); }
}  // namespace velk

namespace {

using velk::Bounds;
using velk::Link;
using velk::LinkPassWidth;
using velk::Mass;
using velk::Model;
using velk_bench::literalStep;
using velk_bench::Scene;
using velk_bench::symbol;
using velk_bench::Variant;
using velk_test::bitsOf;

const auto &allWidths = velk_test::allLinkPassWidths;

// The width of a test, set before it and the default again after it.
class WithWidth {
protected:
    // false: the processor cannot, and the test is to be skipped
    bool use(LinkPassWidth w) { return velk::setLinkPassWidth(w); }
    void restore() { velk::setLinkPassWidth(saved_); }

private:
    LinkPassWidth saved_ = velk::linkPassWidth();
};

// ---------------------------------------------------------------------------------------
// Comparing two models

template <int N>
uint64_t stateHash(const Model<N> &model)
{
    velk_test::Fnv1a h;
    for (typename velk::IndexMap<Mass<N>>::iterator it(model.massIndex); it; ++it) {
        const Mass<N> &m = *it.data();
        h.add(&m.nr, sizeof m.nr);
        h.add(m.state().invM);
        for (int i = 0; i < N; ++i) {
            h.add(m.state().pos[i]);
            h.add(m.state().pos2[i]);
            h.add(m.state().speed[i]);
            h.add(m.state().force[i]);
            h.add(m.state().lastForce[i]);
        }
    }
    for (typename velk::IndexMap<Link<N>>::iterator it(model.linkIndex); it; ++it) {
        const Link<N> &l = *it.data();
        h.add(&l.nr, sizeof l.nr);
        h.add(l.state().prevLength);
    }
    return h.value();
}

// The first field in which two models differ, for the failure message.
template <int N>
std::string firstDifference(const Model<N> &a, const Model<N> &b)
{
    if (a.massIndex.size() != b.massIndex.size() || a.linkIndex.size() != b.linkIndex.size())
        return "different numbers of masses or links";
    for (typename velk::IndexMap<Mass<N>>::iterator it(a.massIndex); it; ++it) {
        const Mass<N> &m = *it.data();
        const Mass<N> *o = b.findMass(m.nr);
        if (!o) return "mass " + std::to_string(m.nr) + " only in one model";
        const std::string at = "mass " + std::to_string(m.nr);
        if (bitsOf(m.state().invM) != bitsOf(o->state().invM)) return at + " invM";
        for (int i = 0; i < N; ++i) {
            const std::string axis = "[" + std::to_string(i) + "]";
            auto show = [&](const char *field, float x, float y) {
                return at + " " + field + axis + ": " + std::to_string(x) + " vs " + std::to_string(y);
            };
            if (bitsOf(m.state().pos[i]) != bitsOf(o->state().pos[i]))
                return show("pos", m.state().pos[i], o->state().pos[i]);
            if (bitsOf(m.state().pos2[i]) != bitsOf(o->state().pos2[i]))
                return show("pos2", m.state().pos2[i], o->state().pos2[i]);
            if (bitsOf(m.state().speed[i]) != bitsOf(o->state().speed[i]))
                return show("speed", m.state().speed[i], o->state().speed[i]);
            if (bitsOf(m.state().force[i]) != bitsOf(o->state().force[i]))
                return show("force", m.state().force[i], o->state().force[i]);
            if (bitsOf(m.state().lastForce[i]) != bitsOf(o->state().lastForce[i]))
                return show("lastForce", m.state().lastForce[i], o->state().lastForce[i]);
        }
    }
    for (typename velk::IndexMap<Link<N>>::iterator it(a.linkIndex); it; ++it) {
        const Link<N> &l = *it.data();
        const Link<N> *o = b.findLink(l.nr);
        if (!o) return "link " + std::to_string(l.nr) + " only in one model";
        if (bitsOf(l.state().prevLength) != bitsOf(o->state().prevLength))
            return "link " + std::to_string(l.nr) + " prevLength";
    }
    return "no difference (hash collision?)";
}

// ---------------------------------------------------------------------------------------
// Changing a model as the handlers do

// "deleteMass": out of the registries, its links, then the mass; freed once the handler ends.
template <int N>
void deleteMass(Model<N> &model, int32_t nr)
{
    Mass<N> *m = model.findMass(nr);
    if (!m) return;
    model.deleteMass(m);
    model.collect();
}

template <int N>
void deleteLink(Model<N> &model, int32_t nr)
{
    if (Link<N> *l = model.findLink(nr)) {
        model.deleteLink(l);
        model.collect();
    }
}

// "setFixed" / "setMobile"
template <int N>
void setMobile(Model<N> &model, int32_t nr, bool mobile)
{
    if (Mass<N> *m = model.findMass(nr)) m->setMobile(mobile);
}

// "posX" and its kin: refused outside the bounds, else the mass is placed at rest on that axis.
template <int N>
void place(Model<N> &model, const Bounds *limits, int32_t nr, int axis, float v)
{
    if (v > limits[axis].max || v < limits[axis].min) return;
    if (Mass<N> *m = model.findMass(nr)) m->place(axis, v);
}

template <int N>
Link<N> *plainLink(Model<N> &model, const char *id, Mass<N> *a, Mass<N> *b, float k, float d1)
{
    const float none[3] = {0, 0, 0};
    return model.addLink(symbol(id), a, b, k, d1, velk::plainLink, none, 1.0f, 0.0f, 1e10f);
}

// A change of a whole scene at some steps, by mass and link numbers, so that it does the
// same to two models built alike.
template <int N>
using Mutation = std::function<void(Scene<N> &, int step)>;

// The changes applied to the large scenes: a few of everything, spread over the scene.
template <int N>
void churn(Scene<N> &scene, int step)
{
    Model<N> &model = *scene.model;
    const int32_t masses = int32_t(model.nextMassNr), links = int32_t(model.nextLinkNr);
    switch (step) {
    case 60:  // made fixed while they move, in pairs of neighbours: their link then joins two fixed masses
        for (int32_t nr = 5; nr + 1 < masses; nr += 97) {
            setMobile(model, nr, false);
            setMobile(model, nr + 1, false);
        }
        break;
    case 70:  // retuned
        for (int32_t nr = 3; nr < links; nr += 101)
            if (Link<N> *l = model.findLink(nr)) {
                l->setRestLength(l->state().prevLength * 0.92f);  // "setL"
                l->state().K = l->state().K * 1.5f;  // "setK"
                l->state().D1 = 0.02f;  // "setD"
            }
        for (Link<N> *l : model.linksOf(velk_bench::groupOf("l", 64))) l->state().D2 = 0.05f;  // "setD2" by Id
        break;
    case 80:
        for (int32_t nr = 7; nr < links; nr += 211) deleteLink(model, nr);
        break;
    case 90:  // placed
        for (int32_t nr = 11; nr < masses; nr += 307)
            if (Mass<N> *m = model.findMass(nr)) place(model, scene.limits.data(), nr, 0, m->state().pos[0] + 0.25f);
        break;
    case 100:
        for (int32_t nr = 13; nr < masses; nr += 1009) deleteMass(model, nr);
        break;
    case 110:  // mobile again
        for (int32_t nr = 5; nr + 1 < masses; nr += 97) {
            setMobile(model, nr, true);
            setMobile(model, nr + 1, true);
        }
        break;
    case 120: {  // new masses, each linked to three existing ones
        for (int32_t k = 0; k < 5; ++k) {
            Mass<N> *near = model.findMass((masses / 2 + 37 * k) % masses);
            if (!near) continue;
            float pos[N];
            for (int i = 0; i < N; ++i) pos[i] = near->state().pos[i] + 0.4f;
            Mass<N> *m = model.addMass(symbol("added"), true, 1.5f, pos);
            for (int32_t j = 0; j < 3; ++j)
                if (Mass<N> *other = model.findMass((near->nr + 1 + j) % masses))
                    plainLink(model, "added", m, other, 0.05f, 0.01f);
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Edge cases, small enough to look at

// Mobile masses around the origin, each with at least three links (so that the order in
// which a mass sums its links matters), and: a link between two fixed masses, a link from a
// mass to itself, two coincident masses linked, links with D2 of every kind, exponents,
// windows; bounds that clamp from the first step on; a fixed mass that moves.
template <int N>
Scene<N> edgeScene()
{
    Scene<N> scene;
    scene.name = "edges" + std::to_string(N) + "D";
    Model<N> &model = *scene.model;
    std::vector<Mass<N> *> m;
    for (int k = 0; k < 12; ++k) {
        const float all[3] = {0.5f * float(k % 4) - 0.7f, 0.45f * float(k / 4) - 0.4f, 0.3f * float(k % 3) - 0.3f};
        float pos[N];
        for (int i = 0; i < N; ++i) pos[i] = all[i];
        if (k == 7)
            for (int i = 0; i < N; ++i) pos[i] = m[6]->state().pos[i];  // coincides with mass 6
        m.push_back(model.addMass(symbol(k % 2 ? "odd" : "even"), true, 1.0f + 0.5f * float(k % 3), pos));
        const float v[3] = {0.04f * float(k % 3) - 0.04f, 0.03f * float(k % 2), -0.02f};
        velk_bench::kick(*m.back(), v);
    }
    for (int k = 0; k < 3; ++k) {
        const float all[3] = {-1.0f + float(k), 1.0f, 0.5f};
        float pos[N];
        for (int i = 0; i < N; ++i) pos[i] = all[i];
        m.push_back(model.addMass(symbol("pins"), false, 2.0f, pos));
    }
    velk_bench::kick(*m[14], std::array<float, 3>{0.01f, -0.015f, 0.0f}.data());  // a fixed mass that moves

    plainLink(model, "pins", m[12], m[13], 0.2f, 0.1f);  // both fixed
    plainLink(model, "self", m[2], m[2], 0.2f, 0.1f);  // coincident ends: the same mass
    plainLink(model, "twins", m[6], m[7], 0.1f, 0.01f);  // coincident ends: two masses

    // Every mobile mass to three others, with every kind, exponents and windows.
    for (int k = 0; k < 12; ++k)
        for (int j = 1; j <= 3; ++j) {
            Mass<N> *a = m[size_t(k)], *b = m[size_t((k + j * 4) % 15)];
            const int c = k * 3 + j;
            int32_t kind = velk::plainLink;
            float dir[3] = {0, 0, 0};
            if (c % 5 == 1) {
                kind = velk::tangentialLink;
                dir[0] = N == 1 && c % 2 ? -1.0f : 1.0f;
                dir[1] = 0.5f;
                dir[2] = 0.25f;
            }
            else if (c % 5 == 2 && N >= 2) {
                kind = velk::normalLink;
                dir[0] = 0.2f;
                dir[1] = 1.0f;
                dir[2] = c % 3 ? 0.5f : 0.0f;
            }
            for (int i = N; i < 3; ++i) dir[i] = 0;
            static const float exponents[] = {1.0f, 2.0f, 1.5f, 0.5f};
            const float lmin = c % 7 == 0 ? 0.3f : 0.0f;
            const float lmax = c % 6 == 0 ? 0.9f : 1e10f;
            Link<N> *l = model.addLink(symbol(c % 2 ? "springs" : "dampers"), a, b, 0.03f + 0.01f * float(c % 4),
                                       0.01f * float(c % 3), kind, dir, exponents[c % 4], lmin, lmax);
            if (c % 3 == 0) l->state().D2 = 0.04f;
            if (c % 4 == 1) l->setRestLength(l->state().L * 0.8f);
        }
    for (Bounds &b : scene.limits) b = {-0.9f, 0.9f};
    scene.drives.push_back(velk_bench::Drive{3, 0, 0.05f, 9});
    return scene;
}

// The handlers' changes, one after another, with steps between them.
template <int N>
void edgeChanges(Scene<N> &scene, int step)
{
    Model<N> &model = *scene.model;
    Bounds *limits = scene.limits.data();
    switch (step) {
    case 10:  // made fixed while moving; they keep their displacement
        setMobile(model, 4, false);
        setMobile(model, 9, false);
        if (Link<N> *l = model.findLink(20)) {  // both ends of one link: it stops acting
            l->mass1->state().invM = 0;
            l->mass2->state().invM = 0;
        }
        break;
    case 20:
        setMobile(model, 4, true);
        break;
    case 25:
        if (Link<N> *l = model.findLink(5)) l->setRestLength(0.05f);  // "setL"
        if (Link<N> *l = model.findLink(8)) l->state().K = 0.3f;  // "setK"
        if (Link<N> *l = model.findLink(9)) l->state().D1 = 0.2f;  // "setD"
        for (Link<N> *l : model.linksOf(symbol("springs"))) l->state().D2 = 0.06f;  // "setD2"
        break;
    case 30:
        place(model, limits, 9, 0, 0.1f);
        break;  // the fixed, moving mass stops
    case 35:
        place(model, limits, 1, 0, 5.0f);
        break;  // outside the bounds: refused
    case 40:
        limits[0] = {-0.5f, 0.6f};  // bounds moved in: masses clamped
        break;
    case 45:  // "setLinkId"
        if (Link<N> *l = model.findLink(12)) model.linkIds.refile(l, symbol("renamed"));
        break;
    case 50:
        deleteLink(model, 14);
        break;
    case 55:
        deleteMass(model, 6);
        break;  // takes the coincident pair's link with it
    case 60: {
        // new masses and links after deletions, among them links to a fixed mass and between
        // two fixed masses, and one mass linked to itself
        const float p[3] = {0.1f, -0.2f, 0.3f};
        Mass<N> *a = model.addMass(symbol("late"), true, 1.0f, p);
        Mass<N> *f = model.addMass(symbol("late"), false, 1.0f, p);
        for (int32_t nr : {0, 3, 8, 12})
            if (Mass<N> *o = model.findMass(nr)) plainLink(model, "late", a, o, 0.05f, 0.02f);
        if (Mass<N> *o = model.findMass(13)) plainLink(model, "late", f, o, 0.05f, 0.02f);
        plainLink(model, "late", a, a, 0.1f, 0.0f);
        plainLink(model, "late", f, a, 0.1f, 0.01f);  // f and a coincide
        break;
    }
    case 70:
        setMobile(model, 9, true);
        break;
    case 80:
        limits[0] = {-1e10f, 1e10f};
        break;
    case 100: {
        // "reset", then a small network anew: numbers start again at 0
        model.clear();
        model.collect();
        for (int k = 0; k < 6; ++k) {
            const float p[3] = {0.3f * float(k), 0.1f * float(k % 2), 0.0f};
            Mass<N> *mass = model.addMass(symbol("again"), k != 0, 1.0f, p);
            velk_bench::kick(*mass, std::array<float, 3>{0.0f, 0.02f, 0.01f}.data());
        }
        for (int k = 1; k < 6; ++k)
            for (int j = 0; j < k; ++j)
                if (Link<N> *l = plainLink(model, "again", model.findMass(k), model.findMass(j), 0.04f, 0.01f))
                    l->setRestLength(l->state().L * 0.9f);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Running two models side by side

// What a run saw of its scene on the Model::step side, to show that it exercised what the
// scene is meant to exercise.
struct Seen {
    bool moving = false;  // some mass had a speed at the last check
    bool finite = true;  // every position finite at every check
    bool clamped = false;  // a mobile mass sat on a bound other than the open ones
    bool outOfWindow = false;  // a link's last length was outside its window
    bool insideWindow = false;  // and another's inside a window narrower than the open one
};

template <int N>
void look(const Scene<N> &scene, Seen &seen)
{
    bool moving = false;
    for (typename velk::IndexMap<Mass<N>>::iterator it(scene.model->massIndex); it; ++it) {
        const Mass<N> &m = *it.data();
        for (int i = 0; i < N; ++i) {
            if (!std::isfinite(m.state().pos[i])) seen.finite = false;
            if (m.state().speed[i] != 0) moving = true;
            const Bounds &b = scene.limits[size_t(i)];
            if (m.mobile() &&
                ((b.min > -1e10f && m.state().pos[i] == b.min) || (b.max < 1e10f && m.state().pos[i] == b.max)))
                seen.clamped = true;
        }
    }
    seen.moving = moving;
    for (typename velk::IndexMap<Link<N>>::iterator it(scene.model->linkIndex); it; ++it) {
        const Link<N> &l = *it.data();
        if (l.state().Lmin == 0 && l.state().Lmax == 1e10f) continue;
        if (l.state().prevLength < l.state().Lmin || l.state().prevLength > l.state().Lmax)
            seen.outOfWindow = true;
        else
            seen.insideWindow = true;
    }
}

template <int N>
void expectSameSteps(const std::function<Scene<N>()> &build, int steps, const Mutation<N> &change, Seen *seen = nullptr)
{
    Scene<N> real = build();
    Scene<N> literal = build();
    ASSERT_EQ(stateHash(*real.model), stateHash(*literal.model)) << real.name << " does not build the same twice";
    for (int s = 0; s < steps; ++s) {
        if (change) {
            change(real, s);
            change(literal, s);
        }
        velk_bench::applyDrives(*real.model, real.drives, uint64_t(s));
        velk_bench::applyDrives(*literal.model, literal.drives, uint64_t(s));
        real.model->step(real.limits.data());
        literalStep(*literal.model, literal.limits.data());
        if (seen) look(real, *seen);
        if ((s + 1) % 50 == 0 || s + 1 == steps) {
            ASSERT_EQ(stateHash(*real.model), stateHash(*literal.model))
                << real.name << " after step " << s + 1 << ": " << firstDifference(*real.model, *literal.model);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The scenes of the benchmarks, at 1k and 10k masses

struct SceneCase {
    int dims;
    Variant variant;
    int size;  // index into sceneSizes
    int steps;
};

std::string nameOf(const SceneCase &c)
{
    static const char *const kinds[] = {"", "chain1D", "mesh2D", "net3D"};
    return std::string(kinds[c.dims]) + "_" + velk_bench::variantName(c.variant) + "_" +
           velk_bench::sceneSizes[c.size].label;
}
using SceneAndWidth = std::tuple<SceneCase, LinkPassWidth>;
std::string caseName(const ::testing::TestParamInfo<SceneAndWidth> &info)
{
    return nameOf(std::get<0>(info.param)) + "_" + velk::linkPassWidthName(std::get<1>(info.param));
}
void PrintTo(const SceneCase &c, std::ostream *os) { *os << nameOf(c) << ", " << c.steps << " steps"; }

class BenchmarkScenes : public ::testing::TestWithParam<SceneAndWidth>, WithWidth {
protected:
    void SetUp() override
    {
        if (!use(std::get<1>(GetParam())))
            GTEST_SKIP() << "the processor has no " << velk::linkPassWidthName(std::get<1>(GetParam()));
    }
    void TearDown() override { restore(); }

    template <int N>
    void check(const SceneCase &c)
    {
        const velk_bench::SceneSize &size = velk_bench::sceneSizes[c.size];
        Seen seen;
        expectSameSteps<N>([&] { return velk_bench::buildScene<N>(c.variant, size); }, c.steps, churn<N>, &seen);
        if (HasFatalFailure()) return;
        // what the scene is there for, so that a change to the scenes cannot hollow this out
        EXPECT_TRUE(seen.finite) << "the scene blew up";
        EXPECT_TRUE(seen.moving) << "the scene came to rest";
        if (c.variant == Variant::mixed) {
            EXPECT_TRUE(seen.clamped) << "no mass reached a bound";
            EXPECT_TRUE(seen.outOfWindow) << "no link left its window";
            EXPECT_TRUE(seen.insideWindow) << "no windowed link stayed inside";
        }
    }
};

TEST_P(BenchmarkScenes, StepEqualsLiteralStep)
{
    const SceneCase &c = std::get<0>(GetParam());
    if (c.dims == 1) check<1>(c);
    if (c.dims == 2) check<2>(c);
    if (c.dims == 3) check<3>(c);
}

INSTANTIATE_TEST_SUITE_P(
    Model, BenchmarkScenes,
    ::testing::Combine(::testing::Values(SceneCase{1, Variant::simple, 0, 300}, SceneCase{1, Variant::mixed, 0, 300},
                                         SceneCase{1, Variant::simple, 1, 150}, SceneCase{1, Variant::mixed, 1, 150},
                                         SceneCase{2, Variant::simple, 0, 300}, SceneCase{2, Variant::mixed, 0, 300},
                                         SceneCase{2, Variant::simple, 1, 150}, SceneCase{2, Variant::mixed, 1, 150},
                                         SceneCase{3, Variant::simple, 0, 300}, SceneCase{3, Variant::mixed, 0, 300},
                                         SceneCase{3, Variant::simple, 1, 150}, SceneCase{3, Variant::mixed, 1, 150}),
                       ::testing::ValuesIn(allWidths)),
    caseName);

// The scenes timed beside Faust's mass-interaction library, driven as there.
class PeerScenes : public ::testing::TestWithParam<LinkPassWidth>, WithWidth {
protected:
    void SetUp() override
    {
        if (!use(GetParam())) GTEST_SKIP() << "the processor has no " << velk::linkPassWidthName(GetParam());
    }
    void TearDown() override { restore(); }
};

TEST_P(PeerScenes, StepEqualsLiteralStep)
{
    for (int count : {10, 100, 400}) expectSameSteps<1>([count] { return velk_bench::peerChain(count); }, 300, nullptr);
    for (int side : {8, 16}) expectSameSteps<1>([side] { return velk_bench::peerMesh(side); }, 300, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Model, PeerScenes, ::testing::ValuesIn(allWidths),
                         [](const ::testing::TestParamInfo<LinkPassWidth> &info) {
                             return std::string(velk::linkPassWidthName(info.param));
                         });

// ---------------------------------------------------------------------------------------
// Edge cases and the handlers' changes

template <int n, LinkPassWidth w>
struct DimAndWidth {
    static constexpr int value = n;
    static constexpr LinkPassWidth width = w;
};
using DimsAndWidths = ::testing::Types<
    DimAndWidth<1, LinkPassWidth::scalar>, DimAndWidth<1, LinkPassWidth::sse2>, DimAndWidth<1, LinkPassWidth::avx2>,
    DimAndWidth<2, LinkPassWidth::scalar>, DimAndWidth<2, LinkPassWidth::sse2>, DimAndWidth<2, LinkPassWidth::avx2>,
    DimAndWidth<3, LinkPassWidth::scalar>, DimAndWidth<3, LinkPassWidth::sse2>, DimAndWidth<3, LinkPassWidth::avx2>>;
struct DimAndWidthName {
    template <typename T>
    static std::string GetName(int)
    {
        return std::to_string(T::value) + "D_" + velk::linkPassWidthName(T::width);
    }
};

template <typename T>
class StepIdentity : public ::testing::Test, WithWidth {
protected:
    void SetUp() override
    {
        if (!use(T::width)) GTEST_SKIP() << "the processor has no " << velk::linkPassWidthName(T::width);
    }
    void TearDown() override { restore(); }
};
TYPED_TEST_SUITE(StepIdentity, DimsAndWidths, DimAndWidthName);

TYPED_TEST(StepIdentity, EdgeCasesAndChangesBetweenSteps)
{
    constexpr int N = TypeParam::value;
    Seen seen;
    expectSameSteps<N>(edgeScene<N>, 200, edgeChanges<N>, &seen);
    EXPECT_TRUE(seen.finite);
    EXPECT_TRUE(seen.clamped);
}

TYPED_TEST(StepIdentity, TinyChainsWithoutChanges)
{
    constexpr int N = TypeParam::value;
    expectSameSteps<N>([] { return velk_bench::tinyChain<N>(14); }, 300, nullptr);
}

// ---------------------------------------------------------------------------------------
// Masses with many links

// Two hubs in a ring of 48 masses: hub 0 linked to every ring mass (as mass1 of some links,
// mass2 of others), hub 1 to eight of them; the ring masses linked to their neighbours.
template <int N>
Scene<N> hubScene()
{
    Scene<N> scene;
    scene.name = "hubs " + std::to_string(N) + "D";
    Model<N> &model = *scene.model;
    const float centre[3] = {0.0f, 0.0f, 0.0f}, beside[3] = {0.3f, -0.2f, 0.1f};
    Mass<N> *hub0 = model.addMass(symbol("hub"), true, 4.0f, centre);
    Mass<N> *hub1 = model.addMass(symbol("hub"), true, 2.0f, beside);
    std::vector<Mass<N> *> ring;
    for (int k = 0; k < 48; ++k) {
        const float angle = 0.1309f * float(k);
        const float all[3] = {std::cos(angle), std::sin(angle), 0.1f * float(k % 5)};
        ring.push_back(model.addMass(symbol("ring"), k % 12 != 0, 1.0f, all));
    }
    for (int k = 0; k < 48; ++k) {
        if (k % 3 == 0)
            plainLink(model, "spoke", ring[size_t(k)], hub0, 0.05f, 0.01f);
        else
            plainLink(model, "spoke", hub0, ring[size_t(k)], 0.05f, 0.01f);
        plainLink(model, "rim", ring[size_t(k)], ring[size_t((k + 1) % 48)], 0.2f, 0.02f);
        if (k % 6 == 0) plainLink(model, "spoke1", hub1, ring[size_t(k)], 0.04f, 0.0f);
    }
    for (Link<N> *l : model.linksOf(symbol("spoke"))) l->setRestLength(l->state().L * 0.8f);
    const float v[3] = {0.02f, -0.01f, 0.015f};
    velk_bench::kick(*ring[5], v);
    return scene;
}

// Links made and taken away while the hubs' lists are long: lists that grow between steps,
// that fall back to a few links before the next step, a hub deleted, the model reset.
template <int N>
void hubChanges(Scene<N> &scene, int step)
{
    Model<N> &model = *scene.model;
    auto ringMass = [&](int k) { return model.findMass(2 + k); };
    switch (step) {
    case 10: {  // hub 1: from 8 links to 20, then back to 8 old and new ones, before the next step
        for (int k = 1; k < 25; k += 2)
            if (Mass<N> *m = ringMass(k)) plainLink(model, "late", m, model.findMass(1), 0.03f, 0.0f);
        // by number: an Id group is ordered by address, which differs between the two models
        auto byNumber = [&](const char *id) {
            std::vector<int32_t> nrs;
            for (Link<N> *l : model.linksOf(symbol(id))) nrs.push_back(l->nr);
            std::sort(nrs.begin(), nrs.end());
            return nrs;
        };
        const std::vector<int32_t> old = byNumber("spoke1");
        for (size_t i = 2; i < old.size(); ++i) deleteLink(model, old[i]);
        const std::vector<int32_t> late = byNumber("late");
        for (size_t i = 1; i < late.size(); i += 2) deleteLink(model, late[i]);
        break;
    }
    case 20:  // hub 0: twenty more
        for (int k = 0; k < 20; ++k)
            if (Mass<N> *m = ringMass((k * 7) % 48)) plainLink(model, "more", model.findMass(0), m, 0.02f, 0.0f);
        break;
    case 21:  // some of them again, some of the first
        for (Link<N> *l : model.linksOf(symbol("more")))
            if (l->nr % 3 == 0) deleteLink(model, l->nr);
        for (Link<N> *l : model.linksOf(symbol("spoke")))
            if (l->nr % 5 == 0) deleteLink(model, l->nr);
        break;
    case 40:
        deleteMass(model, 0);
        break;  // hub 0 and all its links
    case 60: {  // "reset", and a hub anew
        model.clear();
        model.collect();
        const float centre[3] = {0.1f, 0.0f, 0.0f};
        Mass<N> *hub = model.addMass(symbol("hub"), true, 3.0f, centre);
        for (int k = 0; k < 30; ++k) {
            const float all[3] = {std::cos(0.2f * float(k)), std::sin(0.2f * float(k)), 0.0f};
            Mass<N> *m = model.addMass(symbol("ring"), true, 1.0f, all);
            plainLink(model, "spoke", k % 2 ? hub : m, k % 2 ? m : hub, 0.05f, 0.01f);
        }
        for (Link<N> *l : model.linksOf(symbol("spoke"))) l->setRestLength(l->state().L * 0.9f);
        break;
    }
    default:
        break;
    }
}

TYPED_TEST(StepIdentity, MassesWithManyLinks)
{
    constexpr int N = TypeParam::value;
    for (int steps : {11, 22, 41, 100}) expectSameSteps<N>(hubScene<N>, steps, hubChanges<N>);
}

// A hub of 3000 links whose leaves are deleted one message at a time, so many that the hub's
// long list is compacted between steps, not only before them; new links to the hub take the
// slots that the compaction gave back, and some leaves are linked twice to the hub and to
// each other.
template <int N>
Scene<N> bigHubScene()
{
    Scene<N> scene;
    scene.name = "big hub " + std::to_string(N) + "D";
    Model<N> &model = *scene.model;
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    Mass<N> *hub = model.addMass(symbol("hub"), true, 50.0f, centre);
    for (int k = 0; k < 3000; ++k) {
        const float angle = 0.0021f * float(k);
        const float all[3] = {std::cos(angle), std::sin(angle), 0.01f * float(k % 7)};
        Mass<N> *m = model.addMass(symbol("leaf"), k % 100 != 0, 1.0f, all);
        plainLink(model, "spoke", k % 2 ? hub : m, k % 2 ? m : hub, 0.05f, 0.01f);
        if (k % 10 == 0) plainLink(model, "twice", hub, m, 0.01f, 0.0f);
        if (k % 3 == 0 && k > 0) plainLink(model, "rim", m, model.findMass(k), 0.1f, 0.0f);
    }
    for (Link<N> *l : model.linksOf(symbol("spoke"))) l->setRestLength(l->state().L * 0.9f);
    return scene;
}

template <int N>
void bigHubChanges(Scene<N> &scene, int step)
{
    Model<N> &model = *scene.model;
    if (step != 3 && step != 7) return;
    const int32_t from = step == 3 ? 1 : 1500;
    for (int32_t nr = from; nr < from + 1400; ++nr) {
        deleteMass(model, nr);
        if (nr % 50 == 0)
            if (Mass<N> *m = model.findMass(nr + 1400)) plainLink(model, "late", model.findMass(0), m, 0.02f, 0.0f);
    }
}

TYPED_TEST(StepIdentity, LeavesOfABigHubDeletedOneByOne)
{
    constexpr int N = TypeParam::value;
    expectSameSteps<N>(bigHubScene<N>, 12, bigHubChanges<N>);
}

// ---------------------------------------------------------------------------------------
// Zeros of either sign, subnormals, infinities and not-a-numbers

// Ten mobile masses on a line and three fixed ones, linked so that each mass takes up to five
// shares: links at rest, whose terms are zeros of either sign; stiffness so small that the
// terms are near the smallest normal float, so that a sum can underflow; D2 of 0, 0.3 and
// infinity; a link whose window it never enters; a link between the two fixed masses; a mass
// with an infinite speed, which makes not-a-numbers.
template <int N>
Scene<N> specialValueScene()
{
    Scene<N> scene;
    scene.name = "special values " + std::to_string(N) + "D";
    Model<N> &model = *scene.model;
    std::vector<Mass<N> *> m;
    for (int k = 0; k < 13; ++k) {
        const float all[3] = {float(k), 0.3f * float(k), -0.2f * float(k)};
        float pos[N];
        for (int i = 0; i < N; ++i) pos[i] = all[i];
        m.push_back(model.addMass(symbol("special"), k < 10, 1.0f, pos));
    }
    const float moving[3] = {0.25f, -0.5f, 0.125f};
    velk_bench::kick(*m[4], moving);
    const float backwards[3] = {-0.25f, 0.5f, -0.125f};
    velk_bench::kick(*m[5], backwards);
    const float infinite[3] = {INFINITY, -INFINITY, INFINITY};
    velk_bench::kick(*m[9], infinite);
    for (int k = 0; k + 1 < 10; ++k) {
        Link<N> *l = plainLink(model, "next", m[size_t(k)], m[size_t(k + 1)], k % 2 ? 0.1f : 1e-37f, 0.0f);
        if (k % 3 == 0) l->setRestLength(l->state().L * 0.9f);  // "setL": pulls from the first step on
    }
    for (int k = 0; k + 2 < 10; ++k) {
        Link<N> *l = plainLink(model, "skip", m[size_t(k)], m[size_t(k + 2)], 0.05f, 0.01f);
        l->state().D2 = k == 3 ? INFINITY : 0.3f;
    }
    Link<N> *shut = plainLink(model, "shut", m[7], m[9], 0.1f, 0.0f);
    shut->state().Lmax = 0.5f;  // the masses are 2 apart: the link never acts
    plainLink(model, "pins", m[10], m[11], 0.1f, 0.1f);
    plainLink(model, "pins", m[10], m[0], 0.1f, 0.0f);
    plainLink(model, "pins", m[11], m[9], 0.1f, 0.0f);
    plainLink(model, "pins", m[12], m[10], 0.1f, 0.0f);  // all that mass 12 has: no share acts
    return scene;
}

// "forceX" and its kin before every step, with values that make zeros and underflows.
template <int N>
void specialForces(Scene<N> &scene, int step)
{
    static const float values[] = {-0.0f, 0.0f, 1e-40f, -1e-40f, 1.2e-38f, -1.2e-38f, 0.5f};
    const size_t count = sizeof values / sizeof values[0];
    for (typename velk::IndexMap<Mass<N>>::iterator it(scene.model->massIndex); it; ++it)
        for (int i = 0; i < N; ++i)
            it.data()->state().force[i] = values[(size_t(it.data()->nr) * 3 + size_t(i) + size_t(step)) % count];
}

// Same bits in every field, except that two not-a-numbers count as equal whatever they carry.
template <int N>
std::string firstRealDifference(const Model<N> &a, const Model<N> &b)
{
    using velk_test::same;
    for (typename velk::IndexMap<Mass<N>>::iterator it(a.massIndex); it; ++it) {
        const Mass<N> &m = *it.data();
        const Mass<N> &o = *b.findMass(m.nr);
        const std::string at = "mass " + std::to_string(m.nr);
        for (int i = 0; i < N; ++i) {
            const std::string axis = "[" + std::to_string(i) + "]";
            if (!same(m.state().pos[i], o.state().pos[i])) return at + " pos" + axis;
            if (!same(m.state().pos2[i], o.state().pos2[i])) return at + " pos2" + axis;
            if (!same(m.state().speed[i], o.state().speed[i])) return at + " speed" + axis;
            if (!same(m.state().force[i], o.state().force[i])) return at + " force" + axis;
            if (!same(m.state().lastForce[i], o.state().lastForce[i])) return at + " lastForce" + axis;
        }
    }
    for (typename velk::IndexMap<Link<N>>::iterator it(a.linkIndex); it; ++it)
        if (!same(it.data()->state().prevLength, b.findLink(it.data()->nr)->state().prevLength))
            return "link " + std::to_string(it.data()->nr) + " prevLength";
    return "";
}

// The host runs with the SSE flush-to-zero and denormals-are-zero bits set; the step must
// give the literal step's bits in that mode too.
using velk_test::FloatMode;

TYPED_TEST(StepIdentity, SignedZerosSubnormalsAndNotANumbers)
{
    constexpr int N = TypeParam::value;
    for (bool flush : {false, true}) {
        FloatMode mode(flush);
        Scene<N> real = specialValueScene<N>();
        Scene<N> literal = specialValueScene<N>();
        bool negativeZero = false, notANumber = false;
        for (int s = 0; s < 12; ++s) {
            specialForces(real, s);
            specialForces(literal, s);
            real.model->step(real.limits.data());
            literalStep(*literal.model, literal.limits.data());
            ASSERT_EQ(firstRealDifference(*real.model, *literal.model), "")
                << (flush ? "flushing" : "not flushing") << ", after step " << s + 1;
            for (typename velk::IndexMap<Mass<N>>::iterator it(real.model->massIndex); it; ++it)
                for (int i = 0; i < N; ++i) {
                    const float f = it.data()->state().lastForce[i];
                    negativeZero |= f == 0 && std::signbit(f);
                    notANumber |= std::isnan(f);
                }
        }
        EXPECT_TRUE(negativeZero) << "no force summed to -0" << (flush ? ", flushing" : "");
        EXPECT_TRUE(notANumber) << "no force became not-a-number";
    }
}

// The ideal kernel of the benchmarks computes what the step computes: exactly, where the
// order of summation cannot matter.
TYPED_TEST(StepIdentity, IdealKernelAgreesWhereOrderCannotMatter)
{
    constexpr int N = TypeParam::value;
    EXPECT_EQ(velk_bench::kernelAgreesOnTinyChain<N>(14, 300), "");
}

// ---------------------------------------------------------------------------------------
// The comparison has teeth

// One changed bit in any field of one model is a difference.
TYPED_TEST(StepIdentity, OneChangedBitIsFound)
{
    constexpr int N = TypeParam::value;
    using Poke = std::function<void(Model<N> &)>;
    auto nudge = [](float &f) { f = std::nextafter(f, 1e30f); };
    const std::vector<std::pair<std::string, Poke>> pokes = {
        {"pos", [&](Model<N> &m) { nudge(m.findMass(40)->state().pos[N - 1]); }},
        {"pos2", [&](Model<N> &m) { nudge(m.findMass(41)->state().pos2[0]); }},
        {"speed", [&](Model<N> &m) { nudge(m.findMass(42)->state().speed[0]); }},
        {"force", [&](Model<N> &m) { nudge(m.findMass(43)->state().force[N - 1]); }},
        {"lastForce", [&](Model<N> &m) { nudge(m.findMass(44)->state().lastForce[0]); }},
        {"invM", [&](Model<N> &m) { nudge(m.findMass(45)->state().invM); }},
        {"prevLength", [&](Model<N> &m) { nudge(m.findLink(46)->state().prevLength); }},
    };
    for (const auto &poke : pokes) {
        Scene<N> a = velk_bench::buildScene<N>(Variant::mixed, velk_bench::sceneSizes[0]);
        Scene<N> b = velk_bench::buildScene<N>(Variant::mixed, velk_bench::sceneSizes[0]);
        for (int s = 0; s < 3; ++s) {
            a.model->step(a.limits.data());
            b.model->step(b.limits.data());
        }
        poke.second(*b.model);
        EXPECT_NE(stateHash(*a.model), stateHash(*b.model)) << poke.first;
        EXPECT_NE(firstDifference(*a.model, *b.model).find(poke.first), std::string::npos) << poke.first;
    }
}

// A step that adds the links into the masses in ascending link number instead of ascending
// bit-reversed number is found out on every scene of the benchmarks: the masses there take
// enough contributions for the order of summation to show.
template <int N>
void stepInNumberOrder(Model<N> &model, const Bounds *limits)
{
    std::vector<Link<N> *> links = model.links();
    std::sort(links.begin(), links.end(), [](const Link<N> *a, const Link<N> *b) { return a->nr < b->nr; });
    for (Link<N> *l : links) l->compute();
    for (Mass<N> *m : model.masses()) m->compute(limits);
}

template <int N>
void expectOrderShows(Variant v)
{
    Scene<N> a = velk_bench::buildScene<N>(v, velk_bench::sceneSizes[0]);
    Scene<N> b = velk_bench::buildScene<N>(v, velk_bench::sceneSizes[0]);
    for (int s = 0; s < 50; ++s) {
        velk_bench::applyDrives(*a.model, a.drives, uint64_t(s));
        velk_bench::applyDrives(*b.model, b.drives, uint64_t(s));
        a.model->step(a.limits.data());
        stepInNumberOrder(*b.model, b.limits.data());
    }
    EXPECT_NE(stateHash(*a.model), stateHash(*b.model)) << a.name;
}

TYPED_TEST(StepIdentity, SummationOrderShows)
{
    constexpr int N = TypeParam::value;
    expectOrderShows<N>(Variant::simple);
    expectOrderShows<N>(Variant::mixed);
}

}  // namespace
