// velk model tests - running out of memory: every creation is all or nothing, and deleting,
// clearing and the destructor allocate nothing.
//
// This program replaces the global operator new with one that can be told to fail on the
// k-th allocation. Every creation is run with a failure at every k from the first allocation
// to past its last: after each, the model must hold together, and what follows (one more
// mass and link, forces, steps) must give the very bits of a model that never saw the failed
// item.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "model/signal_step.h"
#include "tests/support/model_support.h"

namespace {

bool armed = false;
long long failAt = -1;  // the allocation that fails, counted from 0 while armed; -1: none
long long seen = 0;  // allocations while armed

void *allocate(std::size_t n)
{
    if (armed && seen++ == failAt) throw std::bad_alloc();
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void *operator new(std::size_t n) { return allocate(n); }
void *operator new[](std::size_t n) { return allocate(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

using velk::Link;
using velk::Mass;
using velk::Model;
using velk_test::bitsOf;

// Counts the allocations of f, failing the k-th (k < 0: none); true if f threw bad_alloc.
bool runFailing(long long k, const std::function<void()> &f, long long *count = nullptr)
{
    seen = 0;
    failAt = k;
    armed = true;
    bool failed = false;
    try {
        f();
    }
    catch (const std::bad_alloc &) {
        failed = true;
    }
    armed = false;
    if (count) *count = seen;
    return failed;
}

template <typename T>
class AllocationFailure : public ::testing::Test {
protected:
    static constexpr int N = T::value;
    velk_test::Symbols sym;

    // Interned before any allocation is counted: interning allocates.
    AllocationFailure()
    {
        for (const char *id : {"a", "b", "c", "hub", "l", "new", "g", "z", "post"}) sym(id);
    }

    const Mass<N> *mass(Model<N> &model, const char *id, float x, bool mobile = true)
    {
        velk::MassDef<N> def;
        def.id = sym(id);
        def.mobile = mobile;
        def.M = 1.5f;
        const auto p = velk_test::point<N>(x, x * 0.5f - 1, 2 - x);
        for (int i = 0; i < N; ++i) def.pos[i] = p[size_t(i)];
        return model.addMass(def);
    }
    const Link<N> *link(Model<N> &model, const char *id, int a, int b, int kind = velk::plainLink)
    {
        velk::LinkDef<N> def;
        def.id = sym(id);
        def.kind = N == 1 && kind == velk::normalLink ? velk::plainLink : kind;
        def.K = 0.5f;
        def.D1 = 0.1f;
        def.direct(1, 2, N == 3 ? 3.0f : 0.0f);
        return model.addLink(def, *model.findMass(a), *model.findMass(b));
    }
    void deleteMass(Model<N> &model, int nr) { model.deleteMass(*model.findMass(nr)); }

    // Masses 0-5 in a, 6-9 in b, 10-12 in c (mass 5 deleted); masses 0 and 2 hold exactly
    // as many links as fit in their cells, mass 1 one fewer, mass 10 many (some of them
    // deleted again, so that its long list holds stale shares), every kind of link.
    void scene(Model<N> &model)
    {
        for (int k = 0; k < 13; ++k) mass(model, k < 6 ? "a" : k < 10 ? "b" : "c", float(k), k != 7);
        int k = 0;
        for (int to : {2, 3, 4, 6, 7, 8, 11, 12}) link(model, "hub", 0, to, k++ % 3);
        for (int to : {2, 3, 4, 12, 6, 7, 8}) link(model, "l", 1, to, velk::tangentialLink);
        for (k = 0; k < 30; ++k) link(model, k % 2 ? "c" : "l", 10, (const int[]){9, 10, 11, 12, 2, 3}[k % 6], k % 3);
        link(model, "l", 2, 4);
        for (int nr : {16, 20, 33, 44}) model.deleteLink(*model.findLink(nr));
        deleteMass(model, 5);
        model.collect();
    }

    // Every registry agrees with every other, and every link with the lists of its masses.
    void checkWhole(const Model<N> &model, const std::vector<const char *> &ids)
    {
        std::set<const Mass<N> *> masses;
        for (const Mass<N> *m : model.masses()) {
            EXPECT_FALSE(m->dead);
            EXPECT_EQ(model.findMass(m->nr), m);
            EXPECT_LT(uint32_t(m->nr), model.numbers().nextMass);
            masses.insert(m);
        }
        int listed = 0;
        for (const Mass<N> *m : masses) listed += int(model.linksAttachedTo(*m).size());
        int ends = 0;
        auto attached = [&](const Mass<N> &m, const Link<N> *l) {
            const auto v = model.linksAttachedTo(m);
            return std::find(v.begin(), v.end(), l) != v.end();
        };
        for (const Link<N> *l : model.links()) {
            const Mass<N> *m1 = &model.mass1(*l), *m2 = &model.mass2(*l);
            EXPECT_FALSE(l->dead);
            EXPECT_EQ(model.findLink(l->nr), l);
            EXPECT_LT(uint32_t(l->nr), model.numbers().nextLink);
            EXPECT_TRUE(masses.count(m1) && masses.count(m2));
            EXPECT_TRUE(attached(*m1, l));
            EXPECT_TRUE(attached(*m2, l));
            ends += m1 == m2 ? 1 : 2;
        }
        EXPECT_EQ(listed, ends);  // no list holds a link that is not filed
        size_t inGroups = 0, linksInGroups = 0;
        for (const char *id : ids) {
            for (const Mass<N> *m : model.massesOf(sym(id))) {
                EXPECT_TRUE(masses.count(m));
                EXPECT_EQ(model.idOf(*m), sym(id));
                ++inGroups;
            }
            for (const Link<N> *l : model.linksOf(sym(id))) {
                EXPECT_EQ(model.findLink(l->nr), l);
                EXPECT_EQ(model.idOf(*l), sym(id));
                ++linksInGroups;
            }
        }
        EXPECT_EQ(inGroups, masses.size());
        EXPECT_EQ(linksInGroups, model.linkCount());
    }

    // One more mass and link, forces, three steps; then everything the model holds, as bits.
    std::vector<uint32_t> playOn(Model<N> &model)
    {
        const Mass<N> *m = mass(model, "post", 20);
        link(model, "post", m->nr, 0);
        link(model, "post", 10, m->nr, velk::tangentialLink);
        const auto limits = velk_test::openLimits<N>();
        for (int s = 0; s < 3; ++s) {
            for (const Mass<N> *x : model.masses()) model.setForce(*x, N - 1, float(x->nr % 4) - 1.5f);
            model.step(limits.data());
        }
        const velk::Numbers numbers = model.numbers();
        std::vector<uint32_t> bits = {numbers.nextMass, numbers.nextLink, uint32_t(numbers.massDeleted)};
        for (const Mass<N> *x : model.masses()) {
            const velk::MassState<N> s = model.state(*x);
            bits.push_back(uint32_t(x->nr));
            bits.push_back(uint32_t(std::hash<std::string>()(velk_test::Symbols::textOf(model.idOf(*x)))));
            bits.push_back(bitsOf(s.invM));
            for (int i = 0; i < N; ++i)
                for (float v : {s.pos[i], s.pos2[i], s.speed[i], s.force[i], s.lastForce[i]}) bits.push_back(bitsOf(v));
            for (const Link<N> *l : model.linksAttachedTo(*x)) bits.push_back(uint32_t(l->nr));
        }
        for (const Link<N> *l : model.links()) {
            const velk::LinkState<N> s = model.state(*l);
            const velk::LinkWeights w = model.weights(*l);
            for (int v : {l->nr, model.mass1(*l).nr, model.mass2(*l).nr, s.kind}) bits.push_back(uint32_t(v));
            for (float v : {s.K, s.D1, s.L, s.prevLength, w.dir1[0], w.dir2[2]}) bits.push_back(bitsOf(v));
        }
        return bits;
    }

    // Runs make(model, most) with a failure at every allocation in turn; make creates at most
    // `most` items (all if negative). The model that failed must be whole and play on as one
    // that made only the items announced before the failure.
    void everyFailure(const char *what, const std::function<void(Model<N> &, int)> &make, int perItem)
    {
        const std::vector<const char *> ids = {"a", "b", "c", "hub", "l", "new", "g", "z", "post"};
        long long allocations = 0;
        {
            Model<N> model;
            scene(model);
            runFailing(
                -1, [&] { make(model, -1); }, &allocations);
        }
        // one that finds room everywhere allocates nothing, and is then checked only whole
        ASSERT_GE(allocations, 0) << what;
        for (long long k = 0; k <= allocations; ++k) {
            SCOPED_TRACE(::testing::Message() << what << ", allocation " << k << " of " << allocations << " fails");
            Model<N> failing;
            scene(failing);
            const int massesBefore = int(failing.massCount()), linksBefore = int(failing.linkCount());
            const bool failed = runFailing(k, [&] { make(failing, -1); });
            EXPECT_EQ(failed, k < allocations);
            const int made = int(failing.massCount()) - massesBefore + int(failing.linkCount()) - linksBefore;
            EXPECT_EQ(failing.numbers().nextMass + failing.numbers().nextLink - uint32_t(made), 13u + 46u);
            checkWhole(failing, ids);
            failing.collect();
            checkWhole(failing, ids);

            Model<N> clean;
            scene(clean);
            make(clean, made / perItem);
            ASSERT_EQ(failing.numbers().nextLink, clean.numbers().nextLink);
            ASSERT_EQ(failing.numbers().nextMass, clean.numbers().nextMass);
            EXPECT_EQ(playOn(failing), playOn(clean));
            checkWhole(failing, ids);
        }
    }
};
TYPED_TEST_SUITE(AllocationFailure, velk_test::Dims, velk_test::DimName);

TYPED_TEST(AllocationFailure, MassUnderANewIdAndAnOldOne)
{
    using M = Model<TestFixture::N>;
    this->everyFailure(
        "a mass of a new Id",
        [this](M &m, int most) {
            if (most != 0) this->mass(m, "new", 3);
        },
        1);
    this->everyFailure(
        "a mass of Id a",
        [this](M &m, int most) {
            if (most != 0) this->mass(m, "a", -3);
        },
        1);
}

TYPED_TEST(AllocationFailure, LinkOfEveryKindAndEveryShareList)
{
    using M = Model<TestFixture::N>;
    struct Case {
        const char *what, *id;
        int a, b, kind;
    };
    const Case cases[] = {
        {"a link that spills the list of its first mass", "hub", 0, 11, velk::plainLink},
        {"a link that spills the list of its second mass", "hub", 12, 0, velk::tangentialLink},
        {"a link that spills the lists of both masses", "hub", 0, 2, velk::normalLink},
        {"a link from a mass to itself that spills its list", "l", 1, 1, velk::normalLink},
        {"a link to a long list with stale shares", "c", 3, 10, velk::normalLink},
        {"a link of a new Id between short lists", "z", 7, 8, velk::plainLink},
    };
    for (const Case &c : cases)
        this->everyFailure(
            c.what,
            [&](M &m, int most) {
                if (most != 0) this->link(m, c.id, c.a, c.b, c.kind);
            },
            1);
}

// Enough items to open a new chunk of records and to grow the state's columns, under Ids whose
// groups grow on the way: every store, column, table and group that grows fails in turn.
TYPED_TEST(AllocationFailure, ItemsThatOpenNewChunks)
{
    using M = Model<TestFixture::N>;
    constexpr int chunk = 1024;  // a chunk of records, and columns doubled more than once
    this->everyFailure(
        "masses up to a new chunk",
        [this](M &m, int most) {
            for (int made = 0; made != most && made < chunk; ++made) this->mass(m, made % 3 ? "a" : "new", float(made));
        },
        1);
    this->everyFailure(
        "links up to a new chunk",
        [this](M &m, int most) {
            for (int made = 0; made != most && made < chunk; ++made)
                this->link(m, made % 3 ? "hub" : "z", made % 4 + 1, made % 5 + 6, made % 3);
        },
        1);
}

// As "iLink" makes them: a link for every pair of two groups, one after the other.
TYPED_TEST(AllocationFailure, LinksBetweenGroups)
{
    using M = Model<TestFixture::N>;
    this->everyFailure(
        "links between the masses of a and b",
        [this](M &m, int most) {
            auto a = m.massesOf(this->sym("a")), b = m.massesOf(this->sym("b"));
            // in the order of their numbers: both models must make the same first links
            for (auto *g : {&a, &b})
                std::sort(g->begin(), g->end(), [](const auto *x, const auto *y) { return x->nr < y->nr; });
            int made = 0;
            for (auto *x : a)
                for (auto *y : b) {
                    if (most >= 0 && made == most) return;
                    this->link(m, "g", x->nr, y->nr, velk::tangentialLink);
                    ++made;
                }
        },
        1);
}

// A model being emptied or deleted has no memory to ask for: clearing, collecting, deleting
// masses and links, compacting before a step and the destructor allocate nothing.
TYPED_TEST(AllocationFailure, DeletingAndClearingAllocateNothing)
{
    constexpr int N = TestFixture::N;
    const auto limits = velk_test::openLimits<N>();
    auto *model = new Model<N>;
    this->scene(*model);
    long long count = -1;
    EXPECT_FALSE(runFailing(
        0,
        [&] {
            this->deleteMass(*model, 10);  // the long list
            model->deleteLink(*model->findLink(3));
            this->deleteMass(*model, 0);
            model->collect();
            model->step(limits.data());
        },
        &count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(runFailing(
        0,
        [&] {
            model->clear();
            model->collect();
        },
        &count));
    EXPECT_EQ(count, 0);
    this->scene(*model);
    EXPECT_FALSE(runFailing(
        0, [&] { delete model; }, &count));
    EXPECT_EQ(count, 0);
}

// A block of samples of a model that no message changes allocates nothing, whatever its
// bindings take: masses and links by number and by Id, a group out of number order, a long
// share list, forces and positions, several steps a sample; nor after a deletion unbound some.
TYPED_TEST(AllocationFailure, ABlockOfSamplesAllocatesNothing)
{
    constexpr int N = TestFixture::N;
    const auto limits = velk_test::openLimits<N>();
    Model<N> model;
    this->scene(model);
    model.setId(*model.findMass(1), this->sym("c"));  // c: 10, 11, 12, then 1
    model.signals().setCounts(3, 5);
    auto binding = [&](uint8_t key, int nr, const char *id = nullptr, bool onLinks = false) {
        velk::SignalBinding b;
        b.key = key;
        b.nr = nr;
        b.byId = id != nullptr;
        b.id = id ? this->sym(id) : nullptr;
        b.onLinks = onLinks;
        b.axis = uint8_t(N - 1);
        return b;
    };
    model.signals().bindDrive(0, binding(uint8_t(velk::DriveKey::massForce), 0, "c"));
    model.signals().bindDrive(1, binding(uint8_t(velk::DriveKey::massPos), 7));
    model.signals().bindDrive(2, binding(uint8_t(velk::DriveKey::massForce), 10));
    model.signals().bindTap(0, binding(uint8_t(velk::TapKey::massPos), 10));
    model.signals().bindTap(1, binding(uint8_t(velk::TapKey::massSpeed), 0, "a"));
    model.signals().bindTap(2, binding(uint8_t(velk::TapKey::linkLength), 0, "l", true));
    model.signals().bindTap(3, binding(uint8_t(velk::TapKey::linkLength), 1, nullptr, true));
    model.signals().setStepsPerSample(2);
    std::vector<float> in(64, 0.125f), out[5];
    for (auto &o : out) o.assign(64, 0);
    const float *inlets[3] = {in.data(), in.data(), in.data()};
    float *outlets[5] = {out[0].data(), out[1].data(), out[2].data(), out[3].data(), out[4].data()};
    long long count = -1;
    EXPECT_FALSE(runFailing(
        0, [&] { model.stepSignals(limits.data(), inlets, outlets, 64); }, &count));
    EXPECT_EQ(count, 0);
    this->deleteMass(model, 10);
    model.collect();
    EXPECT_FALSE(runFailing(
        0,
        [&] {
            model.stepSignals(limits.data(), inlets, outlets, 64);
            model.holdSignals(outlets, 64);
        },
        &count));
    EXPECT_EQ(count, 0);
}

}  // namespace
