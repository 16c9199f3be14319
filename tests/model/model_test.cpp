// velk model tests - the model of one object: numbering, deletion, clearing and the step.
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

    Mass<N> *mass(float x, const char *id = "m", bool mobile = true, float m = 1)
    {
        const auto p = point<N>(x, x / 2, -x);
        return model.addMass(sym(id), mobile, m, p.data());
    }
    Link<N> *link(Mass<N> *a, Mass<N> *b, const char *id = "l")
    {
        const float none[3] = {0, 0, 0};
        return model.addLink(sym(id), a, b, 1, 0, plainLink, none, 1, 0, 1e10f);
    }
    void deleteMass(Mass<N> *m) { model.deleteMass(m); }
    std::vector<int> massOrder() const
    {
        std::vector<int> nrs;
        for (Mass<N> *m : model.masses()) nrs.push_back(m->nr);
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
    std::vector<const Link<N> *> linksOf(const Mass<N> *m) const
    {
        std::vector<const Link<N> *> v;
        for (Link<N> *l : model.linksAttachedTo(*m)) v.push_back(l);
        return v;
    }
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
    std::vector<Mass<N_::value> *> leaves;
    for (int k = 1; k <= 5; ++k) leaves.push_back(this->mass(float(k)));
    for (auto *leaf : leaves) this->link(hub, leaf);  // links 0 to 4
    this->link(leaves[0], leaves[1]);  // link 5, not the hub's
    std::vector<std::string> told;
    auto &model = this->model;
    model.deleteMass(
        hub,
        [&](Link<N_::value> &l) {
            EXPECT_FALSE(l.dead);
            EXPECT_EQ(model.findLink(l.nr), &l);
            EXPECT_EQ(model.findMass(0), nullptr);  // the mass left the registries first
            told.push_back("link " + std::to_string(l.nr));
            if (l.nr == 1) model.deleteLink(model.findLink(3));  // ahead of its turn
            if (l.nr == 2) model.deleteLink(&l);  // itself
        },
        [&](Mass<N_::value> &m) {
            EXPECT_EQ(&m, hub);
            EXPECT_TRUE(m.links.empty());
            told.push_back("mass " + std::to_string(m.nr));
        });
    EXPECT_EQ(told, (std::vector<std::string>{"link 0", "link 1", "link 2", "link 4", "mass 0"}));
    EXPECT_EQ(model.linkIndex.size(), 1);
    EXPECT_NE(model.findLink(5), nullptr);
    EXPECT_TRUE(model.massDeleted);
    model.collect();
    EXPECT_EQ(model.massIndex.size(), 5);
}

// The walks run over the selection as it was when they began, and pass over what was
// deleted before its turn came.
TYPED_TEST(ModelTest, WalksPassOverWhatWasDeletedMeanwhile)
{
    auto *a = this->mass(0, "g");
    auto *b = this->mass(1, "g");
    auto *c = this->mass(2, "g");
    std::vector<int> visited;
    this->model.forEachMassOf(this->sym("g"), [&](Mass<TestFixture::N> &m) {
        visited.push_back(m.nr);
        if (m.nr == 0) {
            this->model.deleteMass(b);
            this->mass(3, "g");  // made after the walk began: not visited
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 2}));
    std::vector<std::pair<int, int>> pairs;
    const auto ends = this->model.massesOf(this->sym("g"));  // 0, 2, 3
    Model<TestFixture::N>::forEachLivePair(ends, ends, [&](Mass<TestFixture::N> &x, Mass<TestFixture::N> &y) {
        pairs.emplace_back(x.nr, y.nr);
        if (x.nr == 0 && y.nr == 2) this->model.deleteMass(c);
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
    EXPECT_EQ(this->model.nextMassNr, 3u);
    EXPECT_EQ(this->model.findMass(1), b);
    EXPECT_EQ(this->model.findMass(3), nullptr);
    EXPECT_EQ(this->model.findMass(-1), nullptr);
    EXPECT_EQ(this->model.massIndex.size(), 3);
    EXPECT_EQ(this->massGroup("left").size(), 2u);
    EXPECT_EQ(this->massGroup("right"), (std::vector<const Mass<TypeParam::value> *>{b}));

    auto *l0 = this->link(a, b, "springs");
    auto *l1 = this->link(b, c, "springs");
    EXPECT_EQ(l0->nr, 0);
    EXPECT_EQ(l1->nr, 1);
    EXPECT_EQ(this->model.nextLinkNr, 2u);
    EXPECT_EQ(this->model.findLink(1), l1);
    EXPECT_EQ(this->model.findLink(-1), nullptr);
    EXPECT_EQ(this->model.findLink(2), nullptr);
    EXPECT_EQ(this->linkGroup("springs").size(), 2u);
    EXPECT_EQ(this->linksOf(b), (std::vector<const Link<TypeParam::value> *>{l0, l1}));
    EXPECT_FALSE(this->model.massDeleted);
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
    std::vector<Mass<N> *> m;
    for (int i = 0; i < 5; ++i) m.push_back(this->mass(float(i)));
    auto *l0 = this->link(m[0], m[3]);
    auto *l1 = this->link(m[3], m[4]);
    auto *l2 = this->link(m[1], m[2]);

    this->model.deleteLink(l2);
    EXPECT_EQ(this->model.findLink(2), nullptr);
    EXPECT_TRUE(l2->dead);  // kept readable until collect
    EXPECT_TRUE(this->linksOf(m[1]).empty());
    EXPECT_EQ(this->link(m[1], m[2])->nr, 3);
    EXPECT_FALSE(this->model.massDeleted);
    EXPECT_EQ(this->massOrder().size(), 5u);
    this->model.collect();

    this->deleteMass(m[3]);
    EXPECT_TRUE(this->model.massDeleted);
    EXPECT_EQ(this->model.findMass(3), nullptr);
    EXPECT_EQ(this->model.massIndex.size(), 4);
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
    EXPECT_TRUE(this->model.massDeleted);  // creations do not clear it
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
    ASSERT_TRUE(this->model.massDeleted);

    this->model.clear();
    EXPECT_EQ(this->model.massIndex.size(), 0);
    EXPECT_EQ(this->model.linkIndex.size(), 0);
    EXPECT_EQ(this->model.massIds.groupCount(), 0);
    EXPECT_EQ(this->model.linkIds.groupCount(), 0);
    EXPECT_EQ(this->model.findMass(0), nullptr);
    EXPECT_EQ(this->model.findLink(0), nullptr);
    EXPECT_EQ(this->model.nextMassNr, 0u);
    EXPECT_EQ(this->model.nextLinkNr, 0u);
    EXPECT_FALSE(this->model.massDeleted);
    // Until collect the old masses can still be read: dead, with no links left on them.
    for (const Mass<N> *m : {a, b, c}) {
        EXPECT_TRUE(m->dead);
        EXPECT_TRUE(m->links.empty());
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
    this->model.deleteLink(self);
    EXPECT_TRUE(m->links.empty());
    EXPECT_TRUE(this->linkGroup("l").empty());
    this->model.collect();
}

TYPED_TEST(ModelTest, RefiledItemsAreFoundUnderTheirNewIdOnly)
{
    auto *a = this->mass(1, "old");
    auto *b = this->mass(2, "old");
    auto *l = this->link(a, b, "old");
    this->model.massIds.refile(a, this->sym("new"));
    this->model.linkIds.refile(l, this->sym("new"));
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
    const auto p0 = point<N>(0), p1 = point<N>(1), p2 = point<N>(-1);
    auto *hub = this->model.addMass(nullptr, true, 1, p0.data());
    auto *right = this->model.addMass(nullptr, false, 1, p1.data());
    auto *left = this->model.addMass(nullptr, false, 1, p2.data());
    const float none[3] = {0, 0, 0};
    auto *l0 = this->model.addLink(nullptr, hub, right, 1, 0, plainLink, none, 1, 0, 1e10f);
    auto *l1 = this->model.addLink(nullptr, left, hub, 1, 0, plainLink, none, 1, 0, 1e10f);
    l0->state().D2 = 0.25f;
    l1->state().D2 = 0.5f;
    for (int i = 0; i < N; ++i) {  // moving by +0.5 per step on every axis
        hub->state().pos2[i] = -0.5f;
        hub->state().speed[i] = 0.5f;
    }

    this->model.step(limits.data());
    // Both links saw the hub at the origin, at rest length: only -(0.25 + 0.5) * 0.5 is left.
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(hub->state().lastForce[i], -0.375f) << i;
        EXPECT_EQ(hub->state().pos[i], 0.5f + -0.375f) << i;
        EXPECT_EQ(right->state().pos[i], p1[size_t(i)]) << i;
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
    std::vector<Mass<N> *> m;
    for (const M &d : masses) {
        const auto p = point<N>(d.x, d.y, d.z);
        m.push_back(model.addMass(sym(d.mobile ? "mobile" : "fixed"), d.mobile, d.m, p.data()));
    }
    m[5]->state().pos2[0] = -1.99f;  // a fixed mass drifting on X until the lower bound stops it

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
        {3,
         3,
         plainLink,
         {0, 0, 0},
         {},
         1,
         1,
         1,
         1,
         1,
         0,
         1e10f},  // a self-link: its ends always coincide, it never acts
    };
    for (const L &d : links) {
        if (d.kind == normalLink && N == 1) continue;  // normal links exist from 2-D on
        float dir[3] = {0, 0, 0};
        for (int i = 0; i < N; ++i) dir[i] = d.kind == normalLink && N == 2 ? d.dir2D[i] : d.dir[i];
        auto *l = model.addLink(sym("springs"), m[size_t(d.a)], m[size_t(d.b)], d.K, d.D1, d.kind, dir, d.pow, d.Lmin,
                                d.Lmax);
        l->state().D2 = d.D2;
        l->setRestLength(d.L);
    }
    m[0]->state().force[0] = 0.5f;
    m[6]->state().force[N - 1] = -0.3f;

    for (int step = 0; step < 200; ++step) {
        if (step == 60) m[2]->state().force[0] = 0.8f;
        model.step(limits.data());
    }

    velk_test::Fnv1a h;
    for (uint32_t nr = 0; nr < model.nextMassNr; ++nr) {
        const Mass<N> *mass = model.massIndex.find(nr);
        for (int i = 0; i < N; ++i) {
            EXPECT_TRUE(std::isfinite(mass->state().pos[i])) << "mass " << nr << " axis " << i;
            h.add(mass->state().pos[i]);
        }
        for (int i = 0; i < N; ++i) h.add(mass->state().speed[i]);
        for (int i = 0; i < N; ++i) h.add(mass->state().lastForce[i]);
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
    std::vector<Mass<N> *> rim(count);
    const auto centre = point<N>(0.1f, -0.2f, 0.3f);
    Mass<N> *hub = numbered ? model.addMass(uint32_t(count), sym("hub"), true, 1.7f, centre.data()) : nullptr;
    for (int k : made) {
        const float a = 0.7f * float(k);
        const auto p = point<N>(std::cos(a) * (1 + 0.1f * float(k)), std::sin(a), 0.3f * float(k % 3));
        rim[size_t(k)] = numbered ? model.addMass(uint32_t(k), sym("rim"), k % 5 != 0, 1, p.data())
                                  : model.addMass(sym("rim"), k % 5 != 0, 1, p.data());
    }
    if (!numbered) hub = model.addMass(sym("hub"), true, 1.7f, centre.data());
    const float none[3] = {0, 0, 0};
    for (int k : made) {
        const float K = 0.05f + 0.013f * float(k), pow = 1 + 0.1f * float(k % 4);
        Link<N> *l = numbered ? model.addLink(uint32_t(k), sym("l"), hub, rim[size_t(k)], K, 0.01f, plainLink, none,
                                              pow, 0, 1e10f)
                              : model.addLink(sym("l"), hub, rim[size_t(k)], K, 0.01f, plainLink, none, pow, 0, 1e10f);
        l->state().L = l->state().L * (0.5f + 0.03f * float(k));  // stretched from the start
    }
    const auto limits = openLimits<N>();
    for (int s = 0; s < 40; ++s) model.step(limits.data());
    velk_test::Fnv1a h;
    for (typename velk::IndexMap<Mass<N>>::iterator it(model.massIndex); it; ++it)
        for (int i = 0; i < N; ++i) {
            h.add(it.data()->state().pos[i]);
            h.add(it.data()->state().lastForce[i]);
        }
    if (hubBits) {
        velk_test::Fnv1a hb;
        for (int i = 0; i < N; ++i) hb.add(hub->state().pos[i]);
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
    const auto p = point<N>(1, 2, 3);
    const float none[3] = {0, 0, 0};
    Mass<N> *a = this->model.addMass(5u, this->sym("m"), true, 1, p.data());
    Mass<N> *b = this->model.addMass(2u, this->sym("m"), true, 1, p.data());
    EXPECT_EQ(this->model.nextMassNr, 6u);
    EXPECT_EQ(this->model.findMass(5), a);
    EXPECT_EQ(this->model.findMass(2), b);
    EXPECT_EQ(this->model.findMass(0), nullptr);
    EXPECT_EQ(this->mass(0)->nr, 6);
    this->model.addLink(9u, this->sym("l"), a, b, 1, 0, plainLink, none, 1, 0, 1e10f);
    EXPECT_EQ(this->model.nextLinkNr, 10u);
    EXPECT_EQ(this->link(a, b)->nr, 10);
    EXPECT_EQ(this->massGroup("m").size(), 3u);
    EXPECT_EQ(this->massGroup("m")[0], b);  // members in number order
}

// Numbers end at highestNr, 2^31 - 2: an item is made under it, none beyond, and the counters
// stop at 2^31 - 1. What is refused makes nothing; the model goes on as it was.
TYPED_TEST(ModelTest, NumbersEndAtTheHighest)
{
    constexpr int N = TypeParam::value;
    const auto p = point<N>(1, 2, 3);
    const float none[3] = {0, 0, 0};
    const uint32_t highest = velk::highestNr;
    EXPECT_EQ(highest, 2147483646u);
    Mass<N> *a = this->model.addMass(highest, this->sym("m"), true, 1, p.data());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nr, 2147483646);
    EXPECT_EQ(this->model.nextMassNr, 2147483647u);
    EXPECT_EQ(this->mass(0), nullptr);  // the next number is beyond
    for (uint32_t nr : {highest + 1, 0x80000000u, 0xffffffffu})
        EXPECT_EQ(this->model.addMass(nr, this->sym("m"), true, 1, p.data()), nullptr) << nr;
    Mass<N> *b = this->model.addMass(3u, this->sym("m"), true, 1, p.data());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(this->model.massIndex.size(), 2);
    EXPECT_EQ(this->massGroup("m").size(), 2u);
    EXPECT_EQ(this->model.nextMassNr, 2147483647u);

    ASSERT_NE(this->model.addLink(highest - 1, this->sym("l"), a, b, 1, 0, plainLink, none, 1, 0, 1e10f), nullptr);
    Link<N> *last = this->link(a, b);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->nr, 2147483646);
    EXPECT_EQ(this->link(b, a), nullptr);
    EXPECT_EQ(this->model.addLink(highest + 1, this->sym("l"), a, b, 1, 0, plainLink, none, 1, 0, 1e10f), nullptr);
    EXPECT_EQ(this->model.linkIndex.size(), 2);
    EXPECT_EQ(this->linksOf(a).size(), 2u);
    EXPECT_EQ(this->model.nextLinkNr, 2147483647u);
    this->model.step(openLimits<N>().data());
    EXPECT_EQ(this->model.massesByNumber(), (std::vector<Mass<N> *>{b, a}));
}
