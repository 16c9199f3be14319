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
    const float none[3] = {0, 0, 0};

    // Interned before any allocation is counted: interning allocates.
    AllocationFailure()
    {
        for (const char *id : {"a", "b", "c", "hub", "l", "new", "g", "z", "post"}) sym(id);
    }

    Mass<N> *mass(Model<N> &model, const char *id, float x, bool mobile = true)
    {
        const auto p = velk_test::point<N>(x, x * 0.5f - 1, 2 - x);
        return model.addMass(sym(id), mobile, 1.5f, p.data());
    }
    Link<N> *link(Model<N> &model, const char *id, int a, int b, int kind = velk::plainLink)
    {
        const float dir[3] = {1, 2, N == 3 ? 3.0f : 0.0f};
        return model.addLink(sym(id), model.findMass(a), model.findMass(b), 0.5f, 0.1f,
                             N == 1 && kind == velk::normalLink ? velk::plainLink : kind, kind ? dir : none, 1, 0,
                             1e10f);
    }
    void deleteMass(Model<N> &model, int nr)
    {
        Mass<N> *m = model.findMass(nr);
        model.deleteMass(m);
    }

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
        for (int nr : {16, 20, 33, 44}) model.deleteLink(model.findLink(nr));
        deleteMass(model, 5);
        model.collect();
    }

    // Every registry agrees with every other, and every link with the lists of its masses.
    void checkWhole(const Model<N> &model, const std::vector<const char *> &ids)
    {
        std::set<const Mass<N> *> masses;
        for (Mass<N> *m : model.masses()) {
            EXPECT_FALSE(m->dead);
            EXPECT_EQ(model.findMass(m->nr), m);
            EXPECT_LT(uint32_t(m->nr), model.nextMassNr);
            masses.insert(m);
        }
        int listed = 0;
        for (const Mass<N> *m : masses) listed += int(model.linksAttachedTo(*m).size());
        int ends = 0;
        for (Link<N> *l : model.links()) {
            EXPECT_FALSE(l->dead);
            EXPECT_EQ(model.findLink(l->nr), l);
            EXPECT_LT(uint32_t(l->nr), model.nextLinkNr);
            EXPECT_TRUE(masses.count(l->mass1) && masses.count(l->mass2));
            EXPECT_TRUE(l->mass1->links.contains(l));
            EXPECT_TRUE(l->mass2->links.contains(l));
            ends += l->mass1 == l->mass2 ? 1 : 2;
        }
        EXPECT_EQ(listed, ends);  // no list holds a link that is not filed
        size_t inGroups = 0, linksInGroups = 0;
        for (const char *id : ids) {
            for (Mass<N> *m : model.massesOf(sym(id))) {
                EXPECT_TRUE(masses.count(m));
                EXPECT_EQ(m->Id, sym(id));
                ++inGroups;
            }
            for (Link<N> *l : model.linksOf(sym(id))) {
                EXPECT_EQ(model.findLink(l->nr), l);
                EXPECT_EQ(l->Id, sym(id));
                ++linksInGroups;
            }
        }
        EXPECT_EQ(inGroups, masses.size());
        EXPECT_EQ(linksInGroups, size_t(model.linkIndex.size()));
    }

    // One more mass and link, forces, three steps; then everything the model holds, as bits.
    std::vector<uint32_t> playOn(Model<N> &model)
    {
        Mass<N> *m = mass(model, "post", 20);
        link(model, "post", m->nr, 0);
        link(model, "post", 10, m->nr, velk::tangentialLink);
        const auto limits = velk_test::openLimits<N>();
        for (int s = 0; s < 3; ++s) {
            for (Mass<N> *x : model.masses()) x->state().force[N - 1] = float(x->nr % 4) - 1.5f;
            model.step(limits.data());
        }
        std::vector<uint32_t> bits = {model.nextMassNr, model.nextLinkNr, uint32_t(model.massDeleted)};
        for (Mass<N> *x : model.masses()) {
            bits.push_back(uint32_t(x->nr));
            bits.push_back(uint32_t(std::hash<std::string>()(velk_test::Symbols::textOf(x->Id))));
            bits.push_back(bitsOf(x->state().invM));
            for (int i = 0; i < N; ++i)
                for (float v : {x->state().pos[i], x->state().pos2[i], x->state().speed[i], x->state().force[i],
                                x->state().lastForce[i]})
                    bits.push_back(bitsOf(v));
            for (const Link<N> *l : model.linksAttachedTo(*x)) bits.push_back(uint32_t(l->nr));
        }
        for (Link<N> *l : model.links()) {
            for (int v : {l->nr, l->mass1->nr, l->mass2->nr, l->state().kind}) bits.push_back(uint32_t(v));
            for (float v :
                 {l->state().K, l->state().D1, l->state().L, l->state().prevLength, l->dir1()[0], l->dir2()[2]})
                bits.push_back(bitsOf(v));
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
            const int massesBefore = failing.massIndex.size(), linksBefore = failing.linkIndex.size();
            const bool failed = runFailing(k, [&] { make(failing, -1); });
            EXPECT_EQ(failed, k < allocations);
            const int made = failing.massIndex.size() - massesBefore + failing.linkIndex.size() - linksBefore;
            EXPECT_EQ(failing.nextMassNr + failing.nextLinkNr - made, 13u + 46u);
            checkWhole(failing, ids);
            failing.collect();
            checkWhole(failing, ids);

            Model<N> clean;
            scene(clean);
            make(clean, made / perItem);
            ASSERT_EQ(failing.nextLinkNr, clean.nextLinkNr);
            ASSERT_EQ(failing.nextMassNr, clean.nextMassNr);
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

// Enough items to open a new chunk of records and states, under Ids whose groups grow on
// the way: every store, pool, table and group that grows fails in turn.
TYPED_TEST(AllocationFailure, ItemsThatOpenNewChunks)
{
    using M = Model<TestFixture::N>;
    constexpr int chunk = int(velk::Pool<velk::MassCell<TestFixture::N>>::chunkSize);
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
            model->deleteLink(model->findLink(3));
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
    model.massIds.refile(model.findMass(1), this->sym("c"));  // c: 10, 11, 12, then 1
    model.signals.setCounts(3, 5);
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
    model.signals.bindDrive(0, binding(uint8_t(velk::DriveKey::massForce), 0, "c"));
    model.signals.bindDrive(1, binding(uint8_t(velk::DriveKey::massPos), 7));
    model.signals.bindDrive(2, binding(uint8_t(velk::DriveKey::massForce), 10));
    model.signals.bindTap(0, binding(uint8_t(velk::TapKey::massPos), 10));
    model.signals.bindTap(1, binding(uint8_t(velk::TapKey::massSpeed), 0, "a"));
    model.signals.bindTap(2, binding(uint8_t(velk::TapKey::linkLength), 0, "l", true));
    model.signals.bindTap(3, binding(uint8_t(velk::TapKey::linkLength), 1, nullptr, true));
    model.signals.setStepsPerSample(2);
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
