// velk model tests - the model of one object: numbering, deletion, clearing and the step.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/model_support.h"

namespace {

using velk::Link;
using velk::Mass;
using velk::Model;
using velk::normalLink;
using velk::plainLink;
using velk::tangentialLink;
using velk_test::openLimits;
using velk_test::point;

template <typename T>
class ModelTest : public ::testing::Test {
protected:
    static constexpr int N = T::value;
    Model<N> model;
    velk_test::Symbols sym;

    const Mass<N> *mass(float x, const char *id = "m", bool mobile = true, float m = 1)
    {
        velk::MassDef<N> def;
        def.id = sym(id);
        def.mobile = mobile;
        def.M = m;
        const auto p = point<N>(x, x / 2, -x);
        for (int i = 0; i < N; ++i) def.pos[i] = p[size_t(i)];
        return model.addMass(def);
    }
    const Link<N> *link(const Mass<N> *a, const Mass<N> *b, const char *id = "l")
    {
        velk::LinkDef<N> def;
        def.id = sym(id);
        def.K = 1;
        return model.addLink(def, *a, *b);
    }
    void deleteMass(const Mass<N> *m) { model.deleteMass(*m); }
    std::vector<int> massOrder() const
    {
        std::vector<int> nrs;
        for (const Mass<N> *m : model.masses()) nrs.push_back(m->nr);
        return nrs;
    }
    std::vector<const Mass<N> *> massGroup(const char *id)
    {
        const auto v = model.massesOf(sym(id));
        return {v.begin(), v.end()};
    }
    std::vector<const Link<N> *> linkGroup(const char *id)
    {
        const auto v = model.linksOf(sym(id));
        return {v.begin(), v.end()};
    }
    std::vector<const Link<N> *> linksOf(const Mass<N> *m) const { return model.linksAttachedTo(*m); }
};
TYPED_TEST_SUITE(ModelTest, velk_test::Dims, velk_test::DimName);

// The announcements of deleteMass, and what a receiver may do meanwhile: its links one by
// one in order of attachment, each while it still stands, then the mass, unfiled by then.
// A receiver that deletes a link not yet announced, or the one being announced, is obeyed,
// and no link is announced or deleted twice.
TYPED_TEST(ModelTest, DeletingAMassAnnouncesItsLinksThenTheMass)
{
    using N_ = std::integral_constant<int, TestFixture::N>;
    auto *hub = this->mass(0, "hub");
    std::vector<const Mass<N_::value> *> leaves;
    for (int k = 1; k <= 5; ++k) leaves.push_back(this->mass(float(k)));
    for (auto *leaf : leaves) this->link(hub, leaf);  // links 0 to 4
    this->link(leaves[0], leaves[1]);  // link 5, not the hub's
    std::vector<std::string> told;
    auto &model = this->model;
    model.deleteMass(
        *hub,
        [&](const Link<N_::value> &l) {
            EXPECT_FALSE(l.dead);
            EXPECT_EQ(model.findLink(l.nr), &l);
            EXPECT_EQ(model.findMass(0), nullptr);  // the mass left the registries first
            told.push_back("link " + std::to_string(l.nr));
            if (l.nr == 1) model.deleteLink(*model.findLink(3));  // ahead of its turn
            if (l.nr == 2) model.deleteLink(l);  // itself
        },
        [&](const Mass<N_::value> &m) {
            EXPECT_EQ(&m, hub);
            EXPECT_TRUE(model.linksAttachedTo(m).empty());
            told.push_back("mass " + std::to_string(m.nr));
        });
    EXPECT_EQ(told, (std::vector<std::string>{"link 0", "link 1", "link 2", "link 4", "mass 0"}));
    EXPECT_EQ(model.linkCount(), 1u);
    EXPECT_NE(model.findLink(5), nullptr);
    EXPECT_TRUE(model.numbers().massDeleted);
    model.collect();
    EXPECT_EQ(model.massCount(), 5u);
}

// The walks run over the selection as it was when they began, and pass over what was
// deleted before its turn came.
TYPED_TEST(ModelTest, WalksPassOverWhatWasDeletedMeanwhile)
{
    auto *a = this->mass(0, "g");
    auto *b = this->mass(1, "g");
    auto *c = this->mass(2, "g");
    std::vector<int> visited;
    this->model.forEachMassOf(this->sym("g"), [&](const Mass<TestFixture::N> &m) {
        visited.push_back(m.nr);
        if (m.nr == 0) {
            this->model.deleteMass(*b);
            this->mass(3, "g");  // made after the walk began: not visited
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 2}));
    std::vector<std::pair<int, int>> pairs;
    const auto ends = this->model.massesOf(this->sym("g"));  // 0, 2, 3
    Model<TestFixture::N>::forEachLivePair(ends, ends,
                                           [&](const Mass<TestFixture::N> &x, const Mass<TestFixture::N> &y) {
                                               pairs.emplace_back(x.nr, y.nr);
                                               if (x.nr == 0 && y.nr == 2) this->model.deleteMass(*c);
                                           });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, 3}, {3, 0}, {3, 3}}));
    (void)a;
    this->model.collect();
}

TYPED_TEST(ModelTest, NewItemsAreNumberedAndFiled)
{
    auto *a = this->mass(1, "left");
    auto *b = this->mass(2, "right");
    auto *c = this->mass(3, "left");
    EXPECT_EQ(a->nr, 0);
    EXPECT_EQ(b->nr, 1);
    EXPECT_EQ(c->nr, 2);
    EXPECT_EQ(this->model.numbers().nextMass, 3u);
    EXPECT_EQ(this->model.findMass(1), b);
    EXPECT_EQ(this->model.findMass(3), nullptr);
    EXPECT_EQ(this->model.findMass(-1), nullptr);
    EXPECT_EQ(this->model.massCount(), 3u);
    EXPECT_EQ(this->massGroup("left").size(), 2u);
    EXPECT_EQ(this->massGroup("right"), (std::vector<const Mass<TypeParam::value> *>{b}));

    auto *l0 = this->link(a, b, "springs");
    auto *l1 = this->link(b, c, "springs");
    EXPECT_EQ(l0->nr, 0);
    EXPECT_EQ(l1->nr, 1);
    EXPECT_EQ(this->model.numbers().nextLink, 2u);
    EXPECT_EQ(this->model.findLink(1), l1);
    EXPECT_EQ(this->model.findLink(-1), nullptr);
    EXPECT_EQ(this->model.findLink(2), nullptr);
    EXPECT_EQ(this->linkGroup("springs").size(), 2u);
    EXPECT_EQ(this->linksOf(b), (std::vector<const Link<TypeParam::value> *>{l0, l1}));
    EXPECT_FALSE(this->model.numbers().massDeleted);
}

TYPED_TEST(ModelTest, TenMassesAreVisitedInBitReversedOrder)
{
    for (int i = 0; i < 10; ++i) this->mass(float(i));
    EXPECT_EQ(this->massOrder(), (std::vector<int>{0, 8, 4, 2, 6, 1, 9, 5, 3, 7}));
}

// Numbers are never reused before clear; deleting a link leaves massDeleted alone, deleting a
// mass sets it until clear, and while it is clear the masses are numbered 0 to count - 1.
TYPED_TEST(ModelTest, DeletionNeverReusesNumbers)
{
    constexpr int N = TypeParam::value;
    std::vector<const Mass<N> *> m;
    for (int i = 0; i < 5; ++i) m.push_back(this->mass(float(i)));
    auto *l0 = this->link(m[0], m[3]);
    auto *l1 = this->link(m[3], m[4]);
    auto *l2 = this->link(m[1], m[2]);

    this->model.deleteLink(*l2);
    EXPECT_EQ(this->model.findLink(2), nullptr);
    EXPECT_TRUE(l2->dead);  // kept readable until collect
    EXPECT_TRUE(this->linksOf(m[1]).empty());
    EXPECT_EQ(this->link(m[1], m[2])->nr, 3);
    EXPECT_FALSE(this->model.numbers().massDeleted);
    EXPECT_EQ(this->massOrder().size(), 5u);
    this->model.collect();

    this->deleteMass(m[3]);
    EXPECT_TRUE(this->model.numbers().massDeleted);
    EXPECT_EQ(this->model.findMass(3), nullptr);
    EXPECT_EQ(this->model.massCount(), 4u);
    EXPECT_EQ(this->massGroup("m").size(), 4u);
    EXPECT_EQ(this->model.findLink(0), nullptr);  // its links went first
    EXPECT_EQ(this->model.findLink(1), nullptr);
    EXPECT_TRUE(l0->dead && l1->dead && m[3]->dead);
    EXPECT_TRUE(this->linksOf(m[0]).empty());
    EXPECT_TRUE(this->linksOf(m[4]).empty());
    EXPECT_TRUE(this->linkGroup("l").size() == 1u);
    this->model.collect();

    EXPECT_EQ(this->mass(9)->nr, 5);
    EXPECT_EQ(this->link(m[0], m[4])->nr, 4);
    EXPECT_TRUE(this->model.numbers().massDeleted);  // creations do not clear it
    EXPECT_EQ(this->massOrder(), (std::vector<int>{0, 4, 2, 1, 5}));
}

// Clearing empties all four registries, detaches every link from its masses, resets both
// counters and massDeleted; the next items are numbered from 0 again.
TYPED_TEST(ModelTest, ClearStartsOver)
{
    constexpr int N = TypeParam::value;
    auto *a = this->mass(1, "a");
    auto *b = this->mass(2, "b");
    auto *c = this->mass(3, "b");
    this->link(a, b, "x");
    this->link(b, c, "y");
    this->link(c, c, "y");
    this->deleteMass(this->mass(4));
    this->model.collect();
    ASSERT_TRUE(this->model.numbers().massDeleted);

    this->model.clear();
    EXPECT_EQ(this->model.massCount(), 0u);
    EXPECT_EQ(this->model.linkCount(), 0u);
    for (const char *id : {"a", "b", "x", "y", "m"}) {
        EXPECT_TRUE(this->massGroup(id).empty()) << id;
        EXPECT_TRUE(this->linkGroup(id).empty()) << id;
    }
    EXPECT_EQ(this->model.findMass(0), nullptr);
    EXPECT_EQ(this->model.findLink(0), nullptr);
    EXPECT_EQ(this->model.numbers().nextMass, 0u);
    EXPECT_EQ(this->model.numbers().nextLink, 0u);
    EXPECT_FALSE(this->model.numbers().massDeleted);
    // Until collect the old masses can still be read: dead, with no links left on them.
    for (const Mass<N> *m : {a, b, c}) {
        EXPECT_TRUE(m->dead);
        EXPECT_TRUE(this->model.linksAttachedTo(*m).empty());
    }
    this->model.collect();

    auto *first = this->mass(5, "a");
    EXPECT_EQ(first->nr, 0);
    EXPECT_EQ(this->link(first, this->mass(6))->nr, 0);
    EXPECT_EQ(this->massGroup("a"), (std::vector<const Mass<N> *>{first}));
    EXPECT_TRUE(this->massGroup("b").empty());
}

TYPED_TEST(ModelTest, SelfLinkIsListedOnceAndLeavesCleanly)
{
    auto *m = this->mass(1);
    auto *self = this->link(m, m);
    EXPECT_EQ(this->linksOf(m), (std::vector<const Link<TypeParam::value> *>{self}));
    this->model.deleteLink(*self);
    EXPECT_TRUE(this->model.linksAttachedTo(*m).empty());
    EXPECT_TRUE(this->linkGroup("l").empty());
    this->model.collect();
}

TYPED_TEST(ModelTest, RefiledItemsAreFoundUnderTheirNewIdOnly)
{
    auto *a = this->mass(1, "old");
    auto *b = this->mass(2, "old");
    auto *l = this->link(a, b, "old");
    this->model.setId(*a, this->sym("new"));
    this->model.setId(*l, this->sym("new"));
    EXPECT_EQ(this->massGroup("new"), (std::vector<const Mass<TypeParam::value> *>{a}));
    EXPECT_EQ(this->massGroup("old"), (std::vector<const Mass<TypeParam::value> *>{b}));
    EXPECT_EQ(this->linkGroup("new"), (std::vector<const Link<TypeParam::value> *>{l}));
    EXPECT_TRUE(this->linkGroup("old").empty());

    this->deleteMass(a);
    EXPECT_TRUE(this->massGroup("new").empty());
    EXPECT_TRUE(this->linkGroup("new").empty());
    EXPECT_EQ(this->massGroup("old"), (std::vector<const Mass<TypeParam::value> *>{b}));
    this->model.collect();
}

// Every link of a mass adds its D2 term, all links before any mass moves.
TYPED_TEST(ModelTest, StepCollectsEveryLinkBeforeMovingMasses)
{
    constexpr int N = TypeParam::value;
    const auto limits = openLimits<N>();
    auto &model = this->model;
    auto at = [&](float x, bool mobile) {
        velk::MassDef<N> def;
        def.mobile = mobile;
        def.pos[0] = x;
        return model.addMass(def);
    };
    const Mass<N> *hub = at(0, true), *right = at(1, false), *left = at(-1, false);
    velk::LinkDef<N> def;
    def.K = 1;
    const Link<N> &l0 = *model.addLink(def, *hub, *right);
    const Link<N> &l1 = *model.addLink(def, *left, *hub);
    model.setSpeedDamping(l0, 0.25f);
    model.setSpeedDamping(l1, 0.5f);
    velk::MassState<N> moving = model.state(*hub);
    for (int i = 0; i < N; ++i) {  // moving by +0.5 per step on every axis
        moving.pos2[i] = -0.5f;
        moving.speed[i] = 0.5f;
    }
    model.setState(*hub, moving);

    model.step(limits.data());
    // Both links saw the hub at the origin, at rest length: only -(0.25 + 0.5) * 0.5 is left.
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(model.state(*hub).lastForce[i], -0.375f) << i;
        EXPECT_EQ(model.state(*hub).pos[i], 0.5f + -0.375f) << i;
        EXPECT_EQ(model.state(*right).pos[i], i == 0 ? 1.0f : 0.0f) << i;
    }
}

// --- golden determinism ----------------------------------------------------------------------
//
// A fixed scene with every kind of link, fixed and drifting masses, bounds, pow, windows, D1
// and D2, stepped 200 times; the hash covers the bit patterns of pos, speed and lastForce of all
// masses in number order. The constants were recorded from this model. The arithmetic is part
// of the behaviour (the order of terms, float against double, links in bit-reversed order
// before masses), so a changed hash means the arithmetic changed: find out why before
// recording a new value.
template <int N>
struct Golden;
template <>
struct Golden<1> {
    static constexpr uint64_t hash = 0x57abfc382ea7c8a6ull;
};
template <>
struct Golden<2> {
    static constexpr uint64_t hash = 0xa7c5dbe2656c6e79ull;
};
template <>
struct Golden<3> {
    static constexpr uint64_t hash = 0x276eb877a747984cull;
};

template <int N>
uint64_t goldenSceneHash()
{
    Model<N> model;
    velk_test::Symbols sym;
    auto limits = openLimits<N>();
    limits[0] = {-3, 3};
    for (int i = 1; i < N; ++i) limits[size_t(i)] = {-2, 2.5f};

    struct M {
        float x, y, z, m;
        bool mobile;
    };
    const M masses[] = {
        {0, 0, 0, 1, true},   {1, 0.5f, -0.25f, 2, true},   {-1, 0.75f, 0.5f, 0, true},       {0.5f, -1, 1, 0.5f, true},
        {2, 1, -1, 1, false}, {-2, -0.5f, 0.25f, 3, false}, {0.25f, 1.5f, -0.5f, 1.5f, true},
    };
    std::vector<const Mass<N> *> m;
    for (const M &d : masses) {
        velk::MassDef<N> def;
        def.id = sym(d.mobile ? "mobile" : "fixed");
        def.mobile = d.mobile;
        def.M = d.m;
        const auto p = point<N>(d.x, d.y, d.z);
        for (int i = 0; i < N; ++i) def.pos[i] = p[size_t(i)];
        m.push_back(model.addMass(def));
    }
    velk::MassState<N> drifting = model.state(*m[5]);
    drifting.pos2[0] = -1.99f;  // a fixed mass drifting on X until the lower bound stops it
    model.setState(*m[5], drifting);

    struct L {
        int a, b, kind;
        float dir[3];
        float dir2D[2];  // a normal along Z alone would be no direction at all in 2-D
        float K, D1, D2, L, pow, Lmin, Lmax;
    };
    const L links[] = {
        {0, 1, plainLink, {0, 0, 0}, {}, 0.2f, 0.05f, 0.01f, 0.5f, 1, 0, 1e10f},
        {1, 2, plainLink, {0, 0, 0}, {}, 0.15f, 0.02f, 0, 1.5f, 1.5f, 0, 1e10f},
        {2, 3, tangentialLink, {1, 1, 0}, {}, 0.1f, 0.03f, 0.02f, 0.8f, 1, 0, 1e10f},
        {3, 0, tangentialLink, {0.6f, 0.5f, -2}, {}, 0.12f, 0, 0, 0.3f, 0.7f, 0, 1e10f},
        {0, 4, plainLink, {0, 0, 0}, {}, 0.05f, 0.01f, 0, 1, 1, 0.5f, 2.5f},
        {5, 6, plainLink, {0, 0, 0}, {}, 0.08f, 0.04f, 0.005f, 2, 2, 1, 3},
        {6, 1, normalLink, {0, 0, 1}, {0, 1}, 0.1f, 0.02f, 0.01f, 0.4f, 1, 0, 1e10f},
        {2, 6, normalLink, {1, 2, 3}, {1, 2}, 0.07f, 0.01f, 0, 0.6f, 1.25f, 0, 1e10f},
        // a self-link: its ends always coincide, it never acts
        {3, 3, plainLink, {0, 0, 0}, {}, 1, 1, 1, 1, 1, 0, 1e10f},
    };
    for (const L &d : links) {
        if (d.kind == normalLink && N == 1) continue;  // normal links exist from 2-D on
        float dir[3] = {0, 0, 0};
        for (int i = 0; i < N; ++i) dir[i] = d.kind == normalLink && N == 2 ? d.dir2D[i] : d.dir[i];
        velk::LinkDef<N> def;
        def.id = sym("springs");
        def.kind = d.kind;
        def.K = d.K;
        def.D1 = d.D1;
        def.direct(dir[0], dir[1], dir[2]);
        def.pow = d.pow;
        def.Lmin = d.Lmin;
        def.Lmax = d.Lmax;
        const Link<N> &l = *model.addLink(def, *m[size_t(d.a)], *m[size_t(d.b)]);
        model.setSpeedDamping(l, d.D2);
        model.setRestLength(l, d.L);
    }
    model.setForce(*m[0], 0, 0.5f);
    model.setForce(*m[6], N - 1, -0.3f);

    for (int step = 0; step < 200; ++step) {
        if (step == 60) model.setForce(*m[2], 0, 0.8f);
        model.step(limits.data());
    }

    velk_test::Fnv1a h;
    for (uint32_t nr = 0; nr < model.numbers().nextMass; ++nr) {
        const velk::MassState<N> s = model.state(*model.findMass(int32_t(nr)));
        for (int i = 0; i < N; ++i) {
            EXPECT_TRUE(std::isfinite(s.pos[i])) << "mass " << nr << " axis " << i;
            h.add(s.pos[i]);
        }
        for (int i = 0; i < N; ++i) h.add(s.speed[i]);
        for (int i = 0; i < N; ++i) h.add(s.lastForce[i]);
    }
    return h.value();
}

TYPED_TEST(ModelTest, GoldenSceneIsBitForBitReproducible)
{
    constexpr int N = TypeParam::value;
    const uint64_t hash = goldenSceneHash<N>();
    EXPECT_EQ(hash, goldenSceneHash<N>());
    EXPECT_EQ(hash, Golden<N>::hash) << "0x" << std::hex << hash;
}

}  // namespace

namespace {

// A hub with twelve links (more than a mass keeps inline) to masses around it, springs of
// different stiffness and exponent, so that the sum of forces on the hub depends on the order
// of its terms. Link k joins the hub to mass order[k]; made in the order `made`, with explicit
// numbers when `numbered`.
template <int N>
uint64_t hubScene(velk_test::Symbols &sym, const std::vector<int> &made, bool numbered, uint64_t *hubBits = nullptr)
{
    Model<N> model;
    const int count = 12;
    std::vector<const Mass<N> *> rim(count);
    // a mass made next, or restored under number nr
    auto mass = [&](int nr, const char *id, bool mobile, float M, const std::array<float, N> &p) {
        velk::SavedMass<N> saved;
        saved.nr = uint32_t(nr);
        saved.def.id = sym(id);
        saved.def.mobile = mobile;
        saved.def.M = M;
        for (int i = 0; i < N; ++i) saved.def.pos[i] = saved.state.pos[i] = saved.state.pos2[i] = p[size_t(i)];
        if (!numbered) return model.addMass(saved.def);
        EXPECT_EQ(model.restoreMass(saved), velk::Refusal::none);
        return model.findMass(nr);
    };
    const auto centre = point<N>(0.1f, -0.2f, 0.3f);
    const Mass<N> *hub = numbered ? mass(count, "hub", true, 1.7f, centre) : nullptr;
    for (int k : made) {
        const float a = 0.7f * float(k);
        const auto p = point<N>(std::cos(a) * (1 + 0.1f * float(k)), std::sin(a), 0.3f * float(k % 3));
        rim[size_t(k)] = mass(k, "rim", k % 5 != 0, 1, p);
    }
    if (!numbered) hub = mass(count, "hub", true, 1.7f, centre);
    for (int k : made) {
        velk::LinkDef<N> def;
        def.id = sym("l");
        def.K = 0.05f + 0.013f * float(k);
        def.D1 = 0.01f;
        def.pow = 1 + 0.1f * float(k % 4);
        const Link<N> *l;
        if (numbered) {
            // restored as made: at its rest length, then stretched as below
            velk::SavedLink<N> saved;
            saved.nr = uint32_t(k);
            saved.mass1 = uint32_t(hub->nr);
            saved.mass2 = uint32_t(rim[size_t(k)]->nr);
            saved.def = def;
            EXPECT_EQ(model.restoreLink(saved), velk::Refusal::none);
            l = model.findLink(k);
            const velk::MassState<N> x = model.state(*hub), y = model.state(*rim[size_t(k)]);
            velk::LinkState<N> st = model.state(*l);
            st.L = st.prevLength = st.length(x.pos, y.pos);
            model.setState(*l, st);
        }
        else {
            l = model.addLink(def, *hub, *rim[size_t(k)]);
        }
        velk::LinkState<N> st = model.state(*l);
        st.L = st.L * (0.5f + 0.03f * float(k));  // stretched from the start
        model.setState(*l, st);
    }
    const auto limits = openLimits<N>();
    for (int s = 0; s < 40; ++s) model.step(limits.data());
    velk_test::Fnv1a h;
    model.visitMasses([&](const Mass<N> &m) {
        const velk::MassState<N> s = model.state(m);
        for (int i = 0; i < N; ++i) {
            h.add(s.pos[i]);
            h.add(s.lastForce[i]);
        }
    });
    if (hubBits) {
        velk_test::Fnv1a hb;
        for (int i = 0; i < N; ++i) hb.add(model.state(*hub).pos[i]);
        *hubBits = hb.value();
    }
    return h.value();
}

}  // namespace

// Items made under explicit numbers, in any order, step exactly like the same items made one
// after the other: a mass adds the forces of its links in the order of their numbers, not in
// the order they were made. The order does matter to the bits: the same links numbered
// otherwise move the hub differently.
TYPED_TEST(ModelTest, ExplicitNumbersGiveTheSameBitsInAnyOrderOfCreation)
{
    constexpr int N = TypeParam::value;
    std::vector<int> ascending(12), reversed(12), shuffled = {7, 2, 11, 0, 5, 9, 3, 10, 1, 6, 8, 4};
    for (int k = 0; k < 12; ++k) ascending[size_t(k)] = k, reversed[size_t(k)] = 11 - k;
    uint64_t hubA = 0, hubOther = 0;
    const uint64_t original = hubScene<N>(this->sym, ascending, false, &hubA);
    EXPECT_EQ(hubScene<N>(this->sym, ascending, true), original);
    EXPECT_EQ(hubScene<N>(this->sym, reversed, true), original);
    EXPECT_EQ(hubScene<N>(this->sym, shuffled, true), original);
    // made one after the other in another order, the links carry other numbers
    hubScene<N>(this->sym, shuffled, false, &hubOther);
    EXPECT_NE(hubOther, hubA);
}

// An explicit number moves the counter past it and leaves lower numbers free; the next
// numbered item takes the number after the highest.
TYPED_TEST(ModelTest, ExplicitNumbersMoveTheCountersPastThem)
{
    constexpr int N = TypeParam::value;
    auto &model = this->model;
    auto restore = [&](uint32_t nr) {
        velk::SavedMass<N> saved;
        saved.nr = nr;
        saved.def.id = this->sym("m");
        EXPECT_EQ(model.restoreMass(saved), velk::Refusal::none);
        return model.findMass(int32_t(nr));
    };
    const Mass<N> *a = restore(5), *b = restore(2);
    EXPECT_EQ(model.numbers().nextMass, 6u);
    EXPECT_EQ(model.findMass(5), a);
    EXPECT_EQ(model.findMass(2), b);
    EXPECT_EQ(model.findMass(0), nullptr);
    EXPECT_EQ(this->mass(0)->nr, 6);
    velk::SavedLink<N> saved;
    saved.nr = 9;
    saved.mass1 = 5;
    saved.mass2 = 2;
    saved.def.id = this->sym("l");
    EXPECT_EQ(model.restoreLink(saved), velk::Refusal::none);
    EXPECT_EQ(model.numbers().nextLink, 10u);
    EXPECT_EQ(this->link(a, b)->nr, 10);
    EXPECT_EQ(this->massGroup("m").size(), 3u);
    EXPECT_EQ(this->massGroup("m")[0], b);  // members in number order
}

// Numbers end at highestNr, 2^31 - 2: an item is made under it, none beyond, and the counters
// stop at 2^31 - 1. What is refused makes nothing; the model goes on as it was.
TYPED_TEST(ModelTest, NumbersEndAtTheHighest)
{
    constexpr int N = TypeParam::value;
    using velk::Refusal;
    const auto p = point<N>(1, 2, 3);
    const uint32_t highest = velk::highestNr;
    EXPECT_EQ(highest, 2147483646u);
    auto savedMass = [&](uint32_t nr) {
        velk::SavedMass<N> s;
        s.nr = nr;
        s.def.id = this->sym("m");
        for (int i = 0; i < N; ++i) s.def.pos[i] = s.state.pos[i] = s.state.pos2[i] = p[size_t(i)];
        return s;
    };
    auto savedLink = [&](uint32_t nr, const Mass<N> *m1, const Mass<N> *m2) {
        velk::SavedLink<N> s;
        s.nr = nr;
        s.mass1 = uint32_t(m1->nr);
        s.mass2 = uint32_t(m2->nr);
        s.def.id = this->sym("l");
        s.def.K = 1;
        return s;
    };
    EXPECT_EQ(this->model.restoreMass(savedMass(highest)), Refusal::none);
    const Mass<N> *a = this->model.findMass(int32_t(highest));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nr, 2147483646);
    EXPECT_EQ(this->model.numbers().nextMass, 2147483647u);
    EXPECT_EQ(this->mass(0), nullptr);  // the next number is beyond
    for (uint32_t nr : {highest + 1, 0x80000000u, 0xffffffffu})
        EXPECT_EQ(this->model.restoreMass(savedMass(nr)), Refusal::indexOutOfRange) << nr;
    EXPECT_EQ(this->model.restoreMass(savedMass(3)), Refusal::none);
    const Mass<N> *b = this->model.findMass(3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(this->model.massCount(), 2u);
    EXPECT_EQ(this->massGroup("m").size(), 2u);
    EXPECT_EQ(this->model.numbers().nextMass, 2147483647u);

    EXPECT_EQ(this->model.restoreLink(savedLink(highest - 1, a, b)), Refusal::none);
    const Link<N> *last = this->link(a, b);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->nr, 2147483646);
    EXPECT_EQ(this->link(b, a), nullptr);
    EXPECT_EQ(this->model.restoreLink(savedLink(highest + 1, a, b)), Refusal::indexOutOfRange);
    EXPECT_EQ(this->model.linkCount(), 2u);
    EXPECT_EQ(this->linksOf(a).size(), 2u);
    EXPECT_EQ(this->model.numbers().nextLink, 2147483647u);
    this->model.step(openLimits<N>().data());
    EXPECT_EQ(this->model.massesByNumber(), (std::vector<const Mass<N> *>{b, a}));
}
