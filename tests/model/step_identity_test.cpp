// velk model tests - Model::step gives the same bits as the step written out literally: every
// link measured and pushed in registry order, then every mass integrated in registry order
// (tests/support/literal_step.h). Two models are built alike from the scenes of the benchmarks (and a
// few small scenes of edge cases); one is stepped by Model::step, the other by the literal
// step, and after every 50 steps the bit patterns of every mass's state and every link's
// previous length must agree. Between steps both models are changed alike, the way the
// message handlers change them: masses made fixed while they move and mobile again, rest
// lengths, stiffness and dampings retuned, masses placed, links and masses deleted, new ones
// made, bounds moved, the whole model cleared and built anew.
//
// Each test runs once for every width of the step (model/step_width.h) that the processor
// has, and is skipped for the others.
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
inline void PrintTo(StepWidth w, std::ostream *os) { *os << stepWidthName(w); }
}  // namespace velk

namespace {

using velk::Bounds;
using velk::Link;
using velk::Mass;
using velk::Model;
using velk::StepWidth;
using velk_bench::literalStep;
using velk_bench::Scene;
using velk_bench::symbol;
using velk_bench::Variant;
using velk_test::bitsOf;

const auto &allWidths = velk_test::allStepWidths;

// The width of a test, set before it and the default again after it.
class WithWidth {
protected:
    // false: the processor cannot, and the test is to be skipped
    bool use(StepWidth w) { return velk::setStepWidth(w); }
    void restore() { velk::setStepWidth(saved_); }

private:
    StepWidth saved_ = velk::stepWidth();
};

// ---------------------------------------------------------------------------------------
// Comparing two models

template <int N>
uint64_t stateHash(const Model<N> &model)
{
    velk_test::Fnv1a h;
    model.visitMasses([&](const Mass<N> &m) {
        const velk::MassState<N> s = model.state(m);
        h.add(&m.nr, sizeof m.nr);
        h.add(s.invM);
        for (int i = 0; i < N; ++i) {
            h.add(s.pos[i]);
            h.add(s.pos2[i]);
            h.add(s.speed[i]);
            h.add(s.force[i]);
            h.add(s.lastForce[i]);
        }
    });
    model.visitLinks([&](const Link<N> &l) {
        h.add(&l.nr, sizeof l.nr);
        h.add(model.state(l).prevLength);
    });
    return h.value();
}

// The first field in which two models differ, for the failure message.
template <int N>
std::string firstDifference(const Model<N> &a, const Model<N> &b)
{
    if (a.massCount() != b.massCount() || a.linkCount() != b.linkCount()) return "different numbers of masses or links";
    for (const Mass<N> *m : a.masses()) {
        const Mass<N> *o = b.findMass(m->nr);
        if (!o) return "mass " + std::to_string(m->nr) + " only in one model";
        const std::string at = "mass " + std::to_string(m->nr);
        const velk::MassState<N> x = a.state(*m), y = b.state(*o);
        if (bitsOf(x.invM) != bitsOf(y.invM)) return at + " invM";
        for (int i = 0; i < N; ++i) {
            const std::string axis = "[" + std::to_string(i) + "]";
            auto show = [&](const char *field, float u, float v) {
                return at + " " + field + axis + ": " + std::to_string(u) + " vs " + std::to_string(v);
            };
            if (bitsOf(x.pos[i]) != bitsOf(y.pos[i])) return show("pos", x.pos[i], y.pos[i]);
            if (bitsOf(x.pos2[i]) != bitsOf(y.pos2[i])) return show("pos2", x.pos2[i], y.pos2[i]);
            if (bitsOf(x.speed[i]) != bitsOf(y.speed[i])) return show("speed", x.speed[i], y.speed[i]);
            if (bitsOf(x.force[i]) != bitsOf(y.force[i])) return show("force", x.force[i], y.force[i]);
            if (bitsOf(x.lastForce[i]) != bitsOf(y.lastForce[i]))
                return show("lastForce", x.lastForce[i], y.lastForce[i]);
        }
    }
    for (const Link<N> *l : a.links()) {
        const Link<N> *o = b.findLink(l->nr);
        if (!o) return "link " + std::to_string(l->nr) + " only in one model";
        if (bitsOf(a.state(*l).prevLength) != bitsOf(b.state(*o).prevLength))
            return "link " + std::to_string(l->nr) + " prevLength";
    }
    return "no difference (hash collision?)";
}

// ---------------------------------------------------------------------------------------
// Changing a model as the handlers do

// "deleteMass": out of the registries, its links, then the mass; freed once the handler ends.
template <int N>
void deleteMass(Model<N> &model, int32_t nr)
{
    const Mass<N> *m = model.findMass(nr);
    if (!m) return;
    model.deleteMass(*m);
    model.collect();
}

template <int N>
void deleteLink(Model<N> &model, int32_t nr)
{
    if (const Link<N> *l = model.findLink(nr)) {
        model.deleteLink(*l);
        model.collect();
    }
}

// "setFixed" / "setMobile"
template <int N>
void setMobile(Model<N> &model, int32_t nr, bool mobile)
{
    if (const Mass<N> *m = model.findMass(nr)) model.setMobile(*m, mobile);
}

// "posX" and its kin: refused outside the bounds, else the mass is placed at rest on that axis.
template <int N>
void place(Model<N> &model, const Bounds *limits, int32_t nr, int axis, float v)
{
    if (v > limits[axis].max || v < limits[axis].min) return;
    if (const Mass<N> *m = model.findMass(nr)) model.place(*m, axis, v);
}

template <int N>
const Link<N> *plainLink(Model<N> &model, const char *id, const Mass<N> *a, const Mass<N> *b, float k, float d1)
{
    velk::LinkDef<N> def;
    def.id = symbol(id);
    def.K = k;
    def.D1 = d1;
    return model.addLink(def, *a, *b);
}

template <int N>
const Mass<N> *massAt(Model<N> &model, const char *id, const float *pos, bool mobile, float m)
{
    velk::MassDef<N> def;
    def.id = symbol(id);
    def.mobile = mobile;
    def.M = m;
    for (int i = 0; i < N; ++i) def.pos[i] = pos[i];
    return model.addMass(def);
}

using velk_bench::kick;
using velk_bench::retune;

// A change of a whole scene at some steps, by mass and link numbers, so that it does the
// same to two models built alike.
template <int N>
using Mutation = std::function<void(Scene<N> &, int step)>;

// The changes applied to the large scenes: a few of everything, spread over the scene.
template <int N>
void churn(Scene<N> &scene, int step)
{
    Model<N> &model = *scene.model;
    const int32_t masses = int32_t(model.numbers().nextMass), links = int32_t(model.numbers().nextLink);
    switch (step) {
    case 60:  // made fixed while they move, in pairs of neighbours: their link then joins two fixed masses
        for (int32_t nr = 5; nr + 1 < masses; nr += 97) {
            setMobile(model, nr, false);
            setMobile(model, nr + 1, false);
        }
        break;
    case 70:  // retuned
        for (int32_t nr = 3; nr < links; nr += 101)
            if (const Link<N> *l = model.findLink(nr)) {
                model.setRestLength(*l, model.state(*l).prevLength * 0.92f);  // "setL"
                model.setStiffness(*l, model.state(*l).K * 1.5f);  // "setK"
                model.setDamping(*l, 0.02f);  // "setD"
            }
        for (const Link<N> *l : model.linksOf(velk_bench::groupOf("l", 64))) model.setSpeedDamping(*l, 0.05f);
        break;
    case 80:
        for (int32_t nr = 7; nr < links; nr += 211) deleteLink(model, nr);
        break;
    case 90:  // placed
        for (int32_t nr = 11; nr < masses; nr += 307)
            if (const Mass<N> *m = model.findMass(nr))
                place(model, scene.limits.data(), nr, 0, model.state(*m).pos[0] + 0.25f);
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
            const Mass<N> *near = model.findMass((masses / 2 + 37 * k) % masses);
            if (!near) continue;
            float pos[N];
            for (int i = 0; i < N; ++i) pos[i] = model.state(*near).pos[i] + 0.4f;
            const Mass<N> *m = massAt(model, "added", pos, true, 1.5f);
            for (int32_t j = 0; j < 3; ++j)
                if (const Mass<N> *other = model.findMass((near->nr + 1 + j) % masses))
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
    std::vector<const Mass<N> *> m;
    for (int k = 0; k < 12; ++k) {
        const float all[3] = {0.5f * float(k % 4) - 0.7f, 0.45f * float(k / 4) - 0.4f, 0.3f * float(k % 3) - 0.3f};
        float pos[N];
        for (int i = 0; i < N; ++i) pos[i] = all[i];
        if (k == 7)
            for (int i = 0; i < N; ++i) pos[i] = model.state(*m[6]).pos[i];  // coincides with mass 6
        m.push_back(massAt(model, k % 2 ? "odd" : "even", pos, true, 1.0f + 0.5f * float(k % 3)));
        const float v[3] = {0.04f * float(k % 3) - 0.04f, 0.03f * float(k % 2), -0.02f};
        kick(model, *m.back(), v);
    }
    for (int k = 0; k < 3; ++k) {
        const float all[3] = {-1.0f + float(k), 1.0f, 0.5f};
        float pos[N];
        for (int i = 0; i < N; ++i) pos[i] = all[i];
        m.push_back(massAt(model, "pins", pos, false, 2.0f));
    }
    kick(model, *m[14], std::array<float, 3>{0.01f, -0.015f, 0.0f}.data());  // a fixed mass that moves

    plainLink(model, "pins", m[12], m[13], 0.2f, 0.1f);  // both fixed
    plainLink(model, "self", m[2], m[2], 0.2f, 0.1f);  // coincident ends: the same mass
    plainLink(model, "twins", m[6], m[7], 0.1f, 0.01f);  // coincident ends: two masses

    // Every mobile mass to three others, with every kind, exponents and windows.
    for (int k = 0; k < 12; ++k)
        for (int j = 1; j <= 3; ++j) {
            const Mass<N> *a = m[size_t(k)], *b = m[size_t((k + j * 4) % 15)];
            const int c = k * 3 + j;
            velk::LinkDef<N> def;
            float dir[3] = {0, 0, 0};
            if (c % 5 == 1) {
                def.kind = velk::tangentialLink;
                dir[0] = N == 1 && c % 2 ? -1.0f : 1.0f;
                dir[1] = 0.5f;
                dir[2] = 0.25f;
            }
            else if (c % 5 == 2 && N >= 2) {
                def.kind = velk::normalLink;
                dir[0] = 0.2f;
                dir[1] = 1.0f;
                dir[2] = c % 3 ? 0.5f : 0.0f;
            }
            for (int i = N; i < 3; ++i) dir[i] = 0;
            def.direct(dir[0], dir[1], dir[2]);
            static const float exponents[] = {1.0f, 2.0f, 1.5f, 0.5f};
            def.id = symbol(c % 2 ? "springs" : "dampers");
            def.K = 0.03f + 0.01f * float(c % 4);
            def.D1 = 0.01f * float(c % 3);
            def.pow = exponents[c % 4];
            def.Lmin = c % 7 == 0 ? 0.3f : 0.0f;
            def.Lmax = c % 6 == 0 ? 0.9f : 1e10f;
            const Link<N> *l = model.addLink(def, *a, *b);
            if (c % 3 == 0) model.setSpeedDamping(*l, 0.04f);
            if (c % 4 == 1) model.setRestLength(*l, model.state(*l).L * 0.8f);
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
        if (const Link<N> *l = model.findLink(20)) {  // both ends of one link: it stops acting
            model.setMobile(model.mass1(*l), false);
            model.setMobile(model.mass2(*l), false);
        }
        break;
    case 20:
        setMobile(model, 4, true);
        break;
    case 25:
        if (const Link<N> *l = model.findLink(5)) model.setRestLength(*l, 0.05f);  // "setL"
        if (const Link<N> *l = model.findLink(8)) model.setStiffness(*l, 0.3f);  // "setK"
        if (const Link<N> *l = model.findLink(9)) model.setDamping(*l, 0.2f);  // "setD"
        for (const Link<N> *l : model.linksOf(symbol("springs"))) model.setSpeedDamping(*l, 0.06f);  // "setD2"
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
        if (const Link<N> *l = model.findLink(12)) model.setId(*l, symbol("renamed"));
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
        const Mass<N> *a = massAt(model, "late", p, true, 1.0f);
        const Mass<N> *f = massAt(model, "late", p, false, 1.0f);
        for (int32_t nr : {0, 3, 8, 12})
            if (const Mass<N> *o = model.findMass(nr)) plainLink(model, "late", a, o, 0.05f, 0.02f);
        if (const Mass<N> *o = model.findMass(13)) plainLink(model, "late", f, o, 0.05f, 0.02f);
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
            const Mass<N> *mass = massAt(model, "again", p, k != 0, 1.0f);
            kick(model, *mass, std::array<float, 3>{0.0f, 0.02f, 0.01f}.data());
        }
        for (int k = 1; k < 6; ++k)
            for (int j = 0; j < k; ++j)
                if (const Link<N> *l = plainLink(model, "again", model.findMass(k), model.findMass(j), 0.04f, 0.01f))
                    model.setRestLength(*l, model.state(*l).L * 0.9f);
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
    const Model<N> &model = *scene.model;
    bool moving = false;
    model.visitMasses([&](const Mass<N> &m) {
        const velk::MassState<N> s = model.state(m);
        for (int i = 0; i < N; ++i) {
            if (!std::isfinite(s.pos[i])) seen.finite = false;
            if (s.speed[i] != 0) moving = true;
            const Bounds &b = scene.limits[size_t(i)];
            if (model.mobile(m) && ((b.min > -1e10f && s.pos[i] == b.min) || (b.max < 1e10f && s.pos[i] == b.max)))
                seen.clamped = true;
        }
    });
    seen.moving = moving;
    model.visitLinks([&](const Link<N> &l) {
        const velk::LinkState<N> s = model.state(l);
        if (s.Lmin == 0 && s.Lmax == 1e10f) return;
        if (s.prevLength < s.Lmin || s.prevLength > s.Lmax)
            seen.outOfWindow = true;
        else
            seen.insideWindow = true;
    });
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
using SceneAndWidth = std::tuple<SceneCase, StepWidth>;
std::string caseName(const ::testing::TestParamInfo<SceneAndWidth> &info)
{
    return nameOf(std::get<0>(info.param)) + "_" + velk::stepWidthName(std::get<1>(info.param));
}
void PrintTo(const SceneCase &c, std::ostream *os) { *os << nameOf(c) << ", " << c.steps << " steps"; }

class BenchmarkScenes : public ::testing::TestWithParam<SceneAndWidth>, WithWidth {
protected:
    void SetUp() override
    {
        if (!use(std::get<1>(GetParam())))
            GTEST_SKIP() << "the processor has no " << velk::stepWidthName(std::get<1>(GetParam()));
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
class PeerScenes : public ::testing::TestWithParam<StepWidth>, WithWidth {
protected:
    void SetUp() override
    {
        if (!use(GetParam())) GTEST_SKIP() << "the processor has no " << velk::stepWidthName(GetParam());
    }
    void TearDown() override { restore(); }
};

TEST_P(PeerScenes, StepEqualsLiteralStep)
{
    for (int count : {10, 100, 400}) expectSameSteps<1>([count] { return velk_bench::peerChain(count); }, 300, nullptr);
    for (int side : {8, 16}) expectSameSteps<1>([side] { return velk_bench::peerMesh(side); }, 300, nullptr);
}

// Forces that sum to exactly 0: along a straight 2-D string, and all over a chain at rest.
TEST_P(PeerScenes, ZeroSumsStepAsTheLiteralStep)
{
    for (bool straight : {true, false})
        expectSameSteps<2>([straight] { return velk_bench::string2DLine(100, straight); }, 300, nullptr);
    expectSameSteps<1>([] { return velk_bench::restingChain(100); }, 300, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Model, PeerScenes, ::testing::ValuesIn(allWidths),
                         [](const ::testing::TestParamInfo<StepWidth> &info) {
                             return std::string(velk::stepWidthName(info.param));
                         });

// ---------------------------------------------------------------------------------------
// Edge cases and the handlers' changes

template <int n, StepWidth w>
struct DimAndWidth {
    static constexpr int value = n;
    static constexpr StepWidth width = w;
};
using DimsAndWidths = ::testing::Types<
    DimAndWidth<1, StepWidth::scalar>, DimAndWidth<1, StepWidth::sse2>, DimAndWidth<1, StepWidth::avx2>,
    DimAndWidth<2, StepWidth::scalar>, DimAndWidth<2, StepWidth::sse2>, DimAndWidth<2, StepWidth::avx2>,
    DimAndWidth<3, StepWidth::scalar>, DimAndWidth<3, StepWidth::sse2>, DimAndWidth<3, StepWidth::avx2>>;
struct DimAndWidthName {
    template <typename T>
    static std::string GetName(int)
    {
        return std::to_string(T::value) + "D_" + velk::stepWidthName(T::width);
    }
};

template <typename T>
class StepIdentity : public ::testing::Test, WithWidth {
protected:
    void SetUp() override
    {
        if (!use(T::width)) GTEST_SKIP() << "the processor has no " << velk::stepWidthName(T::width);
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

// Chains whose last blocks of links and of masses hold every number of items from 1 to 8:
// in lanes, a last block of a few goes one item at a time.
TYPED_TEST(StepIdentity, ChainsEndingAnywhereInABlock)
{
    constexpr int N = TypeParam::value;
    for (int count = 6; count <= 26; ++count) {
        expectSameSteps<N>([count] { return velk_bench::tinyChain<N>(count); }, 120, nullptr);
        if (this->HasFatalFailure()) return;
    }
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
    const Mass<N> *hub0 = massAt(model, "hub", centre, true, 4.0f);
    const Mass<N> *hub1 = massAt(model, "hub", beside, true, 2.0f);
    std::vector<const Mass<N> *> ring;
    for (int k = 0; k < 48; ++k) {
        const float angle = 0.1309f * float(k);
        const float all[3] = {std::cos(angle), std::sin(angle), 0.1f * float(k % 5)};
        ring.push_back(massAt(model, "ring", all, k % 12 != 0, 1.0f));
    }
    for (int k = 0; k < 48; ++k) {
        if (k % 3 == 0)
            plainLink(model, "spoke", ring[size_t(k)], hub0, 0.05f, 0.01f);
        else
            plainLink(model, "spoke", hub0, ring[size_t(k)], 0.05f, 0.01f);
        plainLink(model, "rim", ring[size_t(k)], ring[size_t((k + 1) % 48)], 0.2f, 0.02f);
        if (k % 6 == 0) plainLink(model, "spoke1", hub1, ring[size_t(k)], 0.04f, 0.0f);
    }
    for (const Link<N> *l : model.linksOf(symbol("spoke"))) model.setRestLength(*l, model.state(*l).L * 0.8f);
    const float v[3] = {0.02f, -0.01f, 0.015f};
    kick(model, *ring[5], v);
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
            if (const Mass<N> *m = ringMass(k)) plainLink(model, "late", m, model.findMass(1), 0.03f, 0.0f);
        // by number: an Id group is ordered by address, which differs between the two models
        auto byNumber = [&](const char *id) {
            std::vector<int32_t> nrs;
            for (const Link<N> *l : model.linksOf(symbol(id))) nrs.push_back(l->nr);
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
            if (const Mass<N> *m = ringMass((k * 7) % 48)) plainLink(model, "more", model.findMass(0), m, 0.02f, 0.0f);
        break;
    case 21:  // some of them again, some of the first
        for (const Link<N> *l : model.linksOf(symbol("more")))
            if (l->nr % 3 == 0) deleteLink(model, l->nr);
        for (const Link<N> *l : model.linksOf(symbol("spoke")))
            if (l->nr % 5 == 0) deleteLink(model, l->nr);
        break;
    case 40:
        deleteMass(model, 0);
        break;  // hub 0 and all its links
    case 60: {  // "reset", and a hub anew
        model.clear();
        model.collect();
        const float centre[3] = {0.1f, 0.0f, 0.0f};
        const Mass<N> *hub = massAt(model, "hub", centre, true, 3.0f);
        for (int k = 0; k < 30; ++k) {
            const float all[3] = {std::cos(0.2f * float(k)), std::sin(0.2f * float(k)), 0.0f};
            const Mass<N> *m = massAt(model, "ring", all, true, 1.0f);
            plainLink(model, "spoke", k % 2 ? hub : m, k % 2 ? m : hub, 0.05f, 0.01f);
        }
        for (const Link<N> *l : model.linksOf(symbol("spoke"))) model.setRestLength(*l, model.state(*l).L * 0.9f);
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
    const Mass<N> *hub = massAt(model, "hub", centre, true, 50.0f);
    for (int k = 0; k < 3000; ++k) {
        const float angle = 0.0021f * float(k);
        const float all[3] = {std::cos(angle), std::sin(angle), 0.01f * float(k % 7)};
        const Mass<N> *m = massAt(model, "leaf", all, k % 100 != 0, 1.0f);
        plainLink(model, "spoke", k % 2 ? hub : m, k % 2 ? m : hub, 0.05f, 0.01f);
        if (k % 10 == 0) plainLink(model, "twice", hub, m, 0.01f, 0.0f);
        if (k % 3 == 0 && k > 0) plainLink(model, "rim", m, model.findMass(k), 0.1f, 0.0f);
    }
    for (const Link<N> *l : model.linksOf(symbol("spoke"))) model.setRestLength(*l, model.state(*l).L * 0.9f);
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
            if (const Mass<N> *m = model.findMass(nr + 1400))
                plainLink(model, "late", model.findMass(0), m, 0.02f, 0.0f);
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
    std::vector<const Mass<N> *> m;
    for (int k = 0; k < 13; ++k) {
        const float all[3] = {float(k), 0.3f * float(k), -0.2f * float(k)};
        float pos[N];
        for (int i = 0; i < N; ++i) pos[i] = all[i];
        m.push_back(massAt(model, "special", pos, k < 10, 1.0f));
    }
    const float moving[3] = {0.25f, -0.5f, 0.125f};
    kick(model, *m[4], moving);
    const float backwards[3] = {-0.25f, 0.5f, -0.125f};
    kick(model, *m[5], backwards);
    const float infinite[3] = {INFINITY, -INFINITY, INFINITY};
    kick(model, *m[9], infinite);
    for (int k = 0; k + 1 < 10; ++k) {
        const Link<N> *l = plainLink(model, "next", m[size_t(k)], m[size_t(k + 1)], k % 2 ? 0.1f : 1e-37f, 0.0f);
        if (k % 3 == 0) model.setRestLength(*l, model.state(*l).L * 0.9f);  // "setL": pulls from the first step on
    }
    for (int k = 0; k + 2 < 10; ++k) {
        const Link<N> *l = plainLink(model, "skip", m[size_t(k)], m[size_t(k + 2)], 0.05f, 0.01f);
        model.setSpeedDamping(*l, k == 3 ? INFINITY : 0.3f);
    }
    const Link<N> *shut = plainLink(model, "shut", m[7], m[9], 0.1f, 0.0f);
    retune(model, *shut, [](velk::LinkState<N> &st) { st.Lmax = 0.5f; });  // the masses are 2 apart: it never acts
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
    Model<N> &model = *scene.model;
    for (const Mass<N> *m : model.masses())
        for (int i = 0; i < N; ++i)
            model.setForce(*m, i, values[(size_t(m->nr) * 3 + size_t(i) + size_t(step)) % count]);
}

// Same bits in every field, except that two not-a-numbers count as equal whatever they carry.
template <int N>
std::string firstRealDifference(const Model<N> &a, const Model<N> &b)
{
    using velk_test::same;
    for (const Mass<N> *m : a.masses()) {
        const velk::MassState<N> x = a.state(*m), y = b.state(*b.findMass(m->nr));
        const std::string at = "mass " + std::to_string(m->nr);
        for (int i = 0; i < N; ++i) {
            const std::string axis = "[" + std::to_string(i) + "]";
            if (!same(x.pos[i], y.pos[i])) return at + " pos" + axis;
            if (!same(x.pos2[i], y.pos2[i])) return at + " pos2" + axis;
            if (!same(x.speed[i], y.speed[i])) return at + " speed" + axis;
            if (!same(x.force[i], y.force[i])) return at + " force" + axis;
            if (!same(x.lastForce[i], y.lastForce[i])) return at + " lastForce" + axis;
        }
    }
    for (const Link<N> *l : a.links())
        if (!same(a.state(*l).prevLength, b.state(*b.findLink(l->nr)).prevLength))
            return "link " + std::to_string(l->nr) + " prevLength";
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
            for (const Mass<N> *m : real.model->masses())
                for (int i = 0; i < N; ++i) {
                    const float f = real.model->state(*m).lastForce[i];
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
    using State = velk::MassState<N>;
    auto nudge = [](float &f) { f = std::nextafter(f, 1e30f); };
    // one field of mass nr's state, nudged
    auto mass = [&](int32_t nr, const std::function<float &(State &)> &field) {
        return [=](Model<N> &m) {
            const Mass<N> &x = *m.findMass(nr);
            State s = m.state(x);
            nudge(field(s));
            m.setState(x, s);
        };
    };
    const std::vector<std::pair<std::string, Poke>> pokes = {
        {"pos", mass(40, [](State &s) -> float & { return s.pos[N - 1]; })},
        {"pos2", mass(41, [](State &s) -> float & { return s.pos2[0]; })},
        {"speed", mass(42, [](State &s) -> float & { return s.speed[0]; })},
        {"force", mass(43, [](State &s) -> float & { return s.force[N - 1]; })},
        {"lastForce", mass(44, [](State &s) -> float & { return s.lastForce[0]; })},
        {"invM", mass(45, [](State &s) -> float & { return s.invM; })},
        {"prevLength",
         [&](Model<N> &m) {
             const Link<N> &l = *m.findLink(46);
             velk::LinkState<N> s = m.state(l);
             nudge(s.prevLength);
             m.setState(l, s);
         }},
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
    for (const Link<N> *l : model.linksByNumber()) velk_bench::computeLink(model, *l);
    for (const Mass<N> *m : model.masses()) velk_bench::computeMass(model, *m, limits);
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
