// velk model tests - the registries: reverseBits, IndexMap, IDMap, and the links of a mass in
// order of attachment.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "tests/support/model_support.h"

namespace {

using velk::IDMap;
using velk::IndexMap;
using velk::reverseBits;

// A registry item that logs its destruction, to see what a map deletes and in which order.
struct Item {
    explicit Item(int t, velk::Id i = nullptr, std::vector<int> *log_ = nullptr) : tag(t), nr(t), id(i), log(log_) {}
    ~Item()
    {
        if (log) log->push_back(tag);
    }
    int tag;
    int32_t nr;  // an Id group orders its members by it
    uint32_t groupAt = 0;  // where the group keeps it
    uint32_t slot = 0;  // where the directory finds it
    uint32_t group = 0;  // the number of its group, which the map gives it
    velk::Id id;  // the Id it is filed under by insert(item)
    std::vector<int> *log;
};

// Items for a map to hold; the map does not own them.
struct Store {
    std::deque<Item> items;
    Item *make(int nr)
    {
        items.emplace_back(nr);
        return &items.back();
    }
};

// Where an Id group finds its items by slot, as a model's records are found.
struct Directory {
    std::vector<Item *> bySlot;
    Item *at(uint32_t slot) const { return bySlot[slot]; }
    void add(Item &item)
    {
        item.slot = uint32_t(bySlot.size());
        bySlot.push_back(&item);
    }
    template <typename C>
    void addAll(C &items)
    {
        for (Item &item : items) add(item);
    }
};
using Ids = IDMap<Item, Directory>;
using Index = IndexMap<Item *>;

std::vector<int> tagsOf(const Index &map)
{
    std::vector<int> tags;
    for (Index::iterator it(map); it; ++it) tags.push_back(it.data()->tag);
    return tags;
}

std::vector<const Item *> groupOf(const Ids &ids, velk::Id id)
{
    std::vector<const Item *> items;
    if (const auto *g = ids.find(id)) g->forEach([&items](const Item &item) { items.push_back(&item); });
    return items;
}

TEST(ReverseBits, MirrorsTheThirtyTwoBits)
{
    struct Case {
        uint32_t n, reversed;
    };
    const Case cases[] = {
        {0, 0},
        {1, 0x80000000u},
        {2, 0x40000000u},
        {3, 0xC0000000u},
        {5, 0xA0000000u},
        {0x80000000u, 1},
        {0xFFFFFFFFu, 0xFFFFFFFFu},
        {0x0000FFFFu, 0xFFFF0000u},
        {0x12345678u, 0x1E6A2C48u},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(reverseBits(c.n), c.reversed) << std::hex << c.n;
        EXPECT_EQ(reverseBits(c.reversed), c.n) << std::hex << c.n;
    }
}

TEST(IndexMap, VisitsTenNumbersInBitReversedOrder)
{
    const std::vector<int> expected = {0, 8, 4, 2, 6, 1, 9, 5, 3, 7};
    for (bool ascending : {true, false}) {
        Store store;
        Index map;
        for (int i = 0; i < 10; ++i) {
            const int nr = ascending ? i : 9 - i;
            map.insert(uint32_t(nr), store.make(nr));
        }
        EXPECT_EQ(map.size(), 10);
        EXPECT_EQ(tagsOf(map), expected);
    }
}

// Enough items for many 64-entry nodes, filed in a scrambled order.
TEST(IndexMap, VisitsManyNumbersInAscendingBitReversedOrder)
{
    const int count = 1000;
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    Store store;
    Index map;
    for (int nr : order) map.insert(uint32_t(nr), store.make(nr));
    ASSERT_EQ(map.size(), count);

    std::vector<int> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    std::sort(expected.begin(), expected.end(),
              [](int a, int b) { return reverseBits(uint32_t(a)) < reverseBits(uint32_t(b)); });
    EXPECT_EQ(tagsOf(map), expected);
    for (Index::iterator it(map); it; ++it) EXPECT_EQ(it.key(), reverseBits(uint32_t(it.data()->tag)));
}

TEST(IndexMap, InsertFindRemove)
{
    Store store;
    Index map;
    EXPECT_EQ(map.find(0), nullptr);
    EXPECT_EQ(map.remove(0), nullptr);
    EXPECT_EQ(map.size(), 0);
    EXPECT_FALSE(Index::iterator(map));

    const int count = 300;
    for (int nr = 0; nr < count; ++nr) map.insert(uint32_t(nr), store.make(nr));
    EXPECT_EQ(map.size(), count);
    for (int nr = 0; nr < count; ++nr) {
        Item *item = map.find(uint32_t(nr));
        ASSERT_NE(item, nullptr) << nr;
        EXPECT_EQ(item->tag, nr);
    }
    for (uint32_t absent : {300u, 301u, 1000u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(map.find(absent), nullptr) << absent;

    // remove hands the item back
    std::vector<Item *> removed;
    int size = count;
    for (int nr : {0, 63, 64, 65, 130, 200, 299}) {
        Item *item = map.remove(uint32_t(nr));
        ASSERT_NE(item, nullptr) << nr;
        EXPECT_EQ(item->tag, nr);
        removed.push_back(item);
        EXPECT_EQ(map.size(), --size);
        EXPECT_EQ(map.find(uint32_t(nr)), nullptr) << nr;
        EXPECT_EQ(map.remove(uint32_t(nr)), nullptr) << nr;
        EXPECT_EQ(map.size(), size);
    }
    for (int nr = 0; nr < count; ++nr) {
        const bool gone = std::any_of(removed.begin(), removed.end(), [nr](const Item *i) { return i->tag == nr; });
        if (!gone) {
            EXPECT_NE(map.find(uint32_t(nr)), nullptr) << nr;
        }
    }

    const std::vector<int> tags = tagsOf(map);
    EXPECT_EQ(int(tags.size()), size);
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end(),
                               [](int a, int b) { return reverseBits(uint32_t(a)) < reverseBits(uint32_t(b)); }));

    // A removed number can be filed again.
    map.insert(64, removed[2]);
    removed.erase(removed.begin() + 2);
    EXPECT_EQ(map.find(64)->tag, 64);
    EXPECT_EQ(map.size(), size + 1);
}

// Numbers far beyond the count (as a restored patch may give) and numbers made in the
// ordinary way, filed in any order, come out in one order of bit-reversed numbers (and in
// ascending numbers when asked), and every one is found and removed.
TEST(IndexMap, FarNumbersAmongNearOnes)
{
    std::vector<uint32_t> numbers;
    for (uint32_t nr = 0; nr < 200; ++nr) numbers.push_back(nr);
    for (uint32_t nr : {0x7FFFFFFEu, 0x40000000u, 1u << 20, 70000u, 8191u, 8192u, 12289u, 0xFFFFFFFFu, 0x80000000u})
        numbers.push_back(nr);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    // and the near ones extended after a far one came
    for (uint32_t nr = 200; nr < 5000; nr += 7) numbers.push_back(nr);
    Store store;
    Index map;
    for (uint32_t nr : numbers) map.insert(nr, store.make(int(nr)));
    ASSERT_EQ(map.size(), int(numbers.size()));
    std::vector<uint32_t> expected = numbers;
    std::sort(expected.begin(), expected.end(), [](uint32_t a, uint32_t b) { return reverseBits(a) < reverseBits(b); });
    std::vector<uint32_t> visited;
    for (Index::iterator it(map); it; ++it) {
        visited.push_back(uint32_t(it.data()->tag));
        EXPECT_EQ(it.key(), reverseBits(uint32_t(it.data()->tag)));
    }
    EXPECT_EQ(visited, expected);
    // and in ascending number, as saving sends them
    std::vector<uint32_t> ascending = numbers, byNumber;
    std::sort(ascending.begin(), ascending.end());
    for (const Item *item : map.byNumber()) byNumber.push_back(uint32_t(item->tag));
    EXPECT_EQ(byNumber, ascending);
    for (uint32_t nr : numbers) ASSERT_EQ(map.find(nr)->tag, int(nr)) << nr;
    for (uint32_t absent : {201u, 8190u, 70001u, 0x7FFFFFFFu}) EXPECT_EQ(map.find(absent), nullptr) << absent;
    for (size_t k = 0; k < numbers.size(); k += 2) EXPECT_EQ(map.remove(numbers[k])->tag, int(numbers[k]));
    for (size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(map.find(numbers[k]) != nullptr, k % 2 == 1) << numbers[k];
    EXPECT_EQ(map.size(), int(numbers.size() / 2));
}

// clear empties the map and leaves the items to their owner.
TEST(IndexMap, ClearLeavesTheItems)
{
    std::vector<int> deleted;
    {
        std::deque<Item> items;
        Index map;
        for (int nr = 0; nr < 10; ++nr) {
            items.emplace_back(nr, nullptr, &deleted);
            map.insert(uint32_t(nr), &items.back());
        }
        map.clear();
        EXPECT_TRUE(deleted.empty());
        EXPECT_EQ(map.size(), 0);
        EXPECT_EQ(map.find(3), nullptr);
        EXPECT_FALSE(Index::iterator(map));

        map.insert(3, &items[3]);
        EXPECT_EQ(map.find(3)->tag, 3);
    }
    EXPECT_EQ(deleted.size(), 10u);
}

TEST(IDMap, GroupsHoldTheirItemsInNumberOrder)
{
    velk_test::Symbols sym;
    velk::Id even = sym("even"), odd = sym("odd");
    std::vector<Item> items;
    items.reserve(6);  // contiguous: ascending addresses, descending numbers
    for (int i = 0; i < 6; ++i) items.emplace_back(60 - i, i % 2 ? odd : even);
    items[4].nr = INT32_MIN;  // 2^31 as an unsigned number

    Directory dir;
    dir.addAll(items);
    Ids ids(dir);
    for (int i : {5, 2, 0, 3, 4, 1}) ids.insert(items[size_t(i)], items[size_t(i)].id);
    EXPECT_EQ(ids.groupCount(), 2);
    EXPECT_EQ(groupOf(ids, even), (std::vector<const Item *>{&items[2], &items[0], &items[4]}));
    EXPECT_EQ(groupOf(ids, odd), (std::vector<const Item *>{&items[5], &items[3], &items[1]}));
    EXPECT_EQ(ids.find(sym("never")), nullptr);
    // An Id is a symbol's identity, not its name.
    const velk_support::Name lookalike{"even"};
    EXPECT_EQ(ids.find(&lookalike), nullptr);
}

TEST(IDMap, EraseLeavesTheGroupInPlace)
{
    velk_test::Symbols sym;
    velk::Id a = sym("a"), b = sym("b");
    Item x(1, a), y(2, a), stranger(3, a), loner(4, b);
    Directory dir;
    for (Item *i : {&x, &y, &stranger, &loner}) dir.add(*i);
    Ids ids(dir);
    ids.insert(x, x.id);
    ids.insert(y, y.id);

    ids.erase(x);
    EXPECT_EQ(groupOf(ids, a), std::vector<const Item *>{&y});
    ids.erase(x);  // no longer in the group
    ids.erase(stranger);  // never filed
    EXPECT_EQ(groupOf(ids, a), std::vector<const Item *>{&y});
    ids.erase(loner);  // its Id has no group, and erasing creates none
    EXPECT_EQ(ids.find(b), nullptr);
    EXPECT_EQ(ids.groupCount(), 1);

    ids.erase(y);
    ASSERT_NE(ids.find(a), nullptr);  // the empty group stays until reset
    EXPECT_EQ(ids.find(a)->size(), 0);
    EXPECT_TRUE(groupOf(ids, a).empty());
    EXPECT_EQ(ids.groupCount(), 1);

    // erase takes an item out of the group whose number it carries, and out of no other
    ids.insert(x, x.id);
    ids.insert(loner, loner.id);
    ids.erase(loner);
    EXPECT_EQ(groupOf(ids, a), std::vector<const Item *>{&x});
    EXPECT_TRUE(groupOf(ids, b).empty());
}

TEST(IDMap, RefileMovesAnItemToItsNewGroup)
{
    velk_test::Symbols sym;
    velk::Id a = sym("a"), b = sym("b"), c = sym("c");
    std::vector<Item> items;
    items.reserve(4);
    for (int i = 0; i < 4; ++i) items.emplace_back(i, a);
    Directory dir;
    dir.addAll(items);
    Ids ids(dir);
    for (Item &i : items) ids.insert(i, i.id);

    ids.refile(items[1], b);
    EXPECT_EQ(ids.idOf(items[1]), b);
    EXPECT_EQ(groupOf(ids, a), (std::vector<const Item *>{&items[0], &items[2], &items[3]}));
    EXPECT_EQ(groupOf(ids, b), std::vector<const Item *>{&items[1]});

    ids.refile(items[1], b);  // same Id: still there once
    EXPECT_EQ(groupOf(ids, b), std::vector<const Item *>{&items[1]});

    // Refiling a whole group: take the selection first, since refiling changes the group.
    for (const Item *i : groupOf(ids, a)) ids.refile(items[size_t(i - items.data())], c);
    ASSERT_NE(ids.find(a), nullptr);
    EXPECT_TRUE(groupOf(ids, a).empty());
    EXPECT_EQ(groupOf(ids, c), (std::vector<const Item *>{&items[0], &items[2], &items[3]}));
    for (const Item *i : groupOf(ids, c)) EXPECT_EQ(ids.idOf(*i), c);
    EXPECT_EQ(ids.groupCount(), 3);
}

// A group under every kind of change: members filed in rising numbers (as made), out of
// order (explicit numbers, refiled selections), taken away from anywhere (so that holes are
// closed up on the way) and read in between, each time in the order of the numbers, as a
// std::set by number has them.
TEST(IDMap, AGroupChangedEveryWayReadsInNumberOrder)
{
    velk_test::Symbols sym;
    const velk::Id a = sym("a"), b = sym("b");
    std::deque<Item> items;
    for (int nr = 0; nr < 3000; ++nr) items.emplace_back(nr, a);
    Directory dir;
    dir.addAll(items);
    Ids ids(dir);
    std::set<int> inA, inB;
    auto expected = [&](const std::set<int> &nrs) {
        std::vector<const Item *> v;
        for (int nr : nrs) v.push_back(&items[size_t(nr)]);
        return v;
    };
    uint32_t seed = 777;
    auto random = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int nr = 0; nr < 1000; ++nr) {  // rising
        ids.insert(items[size_t(nr)], items[size_t(nr)].id);
        inA.insert(nr);
    }
    for (int round = 0; round < 4000; ++round) {
        const uint32_t choice = random(10);
        const int nr = int(random(3000));
        Item &item = items[size_t(nr)];
        const bool filed = inA.count(nr) || inB.count(nr);
        if (choice < 4 && !filed) {  // out of order
            item.id = choice < 2 ? a : b;
            ids.insert(item, item.id);
            (item.id == a ? inA : inB).insert(nr);
        }
        else if (choice < 8 && filed) {
            ids.erase(item);
            inA.erase(nr);
            inB.erase(nr);
        }
        else if (filed) {  // to the other group
            const velk::Id to = ids.idOf(item) == a ? b : a;
            (ids.idOf(item) == a ? inA : inB).erase(nr);
            ids.refile(item, to);
            (to == a ? inA : inB).insert(nr);
        }
        if (round % 97 == 0) {
            ASSERT_EQ(groupOf(ids, a), expected(inA)) << "round " << round;
            ASSERT_EQ(groupOf(ids, b), expected(inB)) << "round " << round;
        }
        ASSERT_EQ(ids.find(a)->size(), int(inA.size())) << "round " << round;
    }
    EXPECT_EQ(groupOf(ids, a), expected(inA));
    EXPECT_EQ(groupOf(ids, b), expected(inB));
    // emptied from the front, as deleting the first members one by one does
    for (int nr : std::vector<int>(inA.begin(), inA.end())) {
        ids.erase(items[size_t(nr)]);
        inA.erase(nr);
        if (inA.size() % 50 == 0) {
            ASSERT_EQ(groupOf(ids, a), expected(inA));
        }
    }
    EXPECT_EQ(ids.find(a)->size(), 0);
    ids.insert(items[5], items[5].id);  // usable again once empty
    EXPECT_EQ(groupOf(ids, a), std::vector<const Item *>{&items[5]});
}

// reset discards the groups; the items belong to someone else and are left alone.
TEST(IDMap, ResetDiscardsGroupsButNotItems)
{
    velk_test::Symbols sym;
    std::vector<int> deleted;
    Item x(1, sym("a"), &deleted), y(2, sym("b"), &deleted);
    {
        Directory dir;
        dir.add(x);
        dir.add(y);
        Ids ids(dir);
        ids.insert(x, x.id);
        ids.insert(y, y.id);
        ids.reset();
        EXPECT_EQ(ids.groupCount(), 0);
        EXPECT_EQ(ids.find(sym("a")), nullptr);
        EXPECT_EQ(ids.find(sym("b")), nullptr);
        ids.insert(x, x.id);
        EXPECT_EQ(groupOf(ids, sym("a")), std::vector<const Item *>{&x});
    }
    EXPECT_TRUE(deleted.empty());
}

// The links of a mass in order of attachment (Model::linksAttachedTo, as deleting the mass
// announces them): what its share list holds, whatever order the registry gives the shares.
struct Attached {
    velk::Model<1> model;
    const velk::Mass<1> *mass(float x)
    {
        velk::MassDef<1> def;
        def.pos[0] = x;
        return model.addMass(def);
    }
    const velk::Link<1> *attach(const velk::Mass<1> *a, const velk::Mass<1> *b)
    {
        velk::LinkDef<1> def;
        def.K = 1;
        return model.addLink(def, *a, *b);
    }
    std::vector<const velk::Link<1> *> of(const velk::Mass<1> *m) const { return model.linksAttachedTo(*m); }
    void erase(const velk::Link<1> *l) { model.deleteLink(*l); }
};
using L = velk::Link<1>;

TEST(AttachedLinks, KeepAttachmentOrder)
{
    Attached x;
    const auto *a = x.mass(0), *b = x.mass(1);
    const L *l1 = x.attach(a, b);
    const L *l2 = x.attach(a, b);
    const L *l3 = x.attach(b, a);
    EXPECT_EQ(x.of(a), (std::vector<const L *>{l1, l2, l3}));
    EXPECT_EQ(x.of(b), (std::vector<const L *>{l1, l2, l3}));

    x.erase(l2);
    EXPECT_EQ(x.of(a), (std::vector<const L *>{l1, l3}));
    EXPECT_EQ(x.of(b), (std::vector<const L *>{l1, l3}));
    const L *l4 = x.attach(a, b);
    EXPECT_EQ(x.of(a), (std::vector<const L *>{l1, l3, l4}));
    x.erase(l1);
    EXPECT_EQ(x.of(a), (std::vector<const L *>{l3, l4}));
    EXPECT_EQ(x.of(b), (std::vector<const L *>{l3, l4}));
    x.model.collect();
}

// A mass with hundreds of links, most of them taken away from the front (as deleting the
// mass does), some from the middle, new ones added in between, collected now and then: the
// list always reads as a plain vector changed the same way.
TEST(AttachedLinks, ManyLinksTakenFromTheFrontAndTheMiddle)
{
    Attached x;
    const auto *a = x.mass(0), *b = x.mass(1), *c = x.mass(2);
    std::vector<const L *> expected;
    for (int k = 0; k < 300; ++k) expected.push_back(x.attach(k % 3 ? a : c, k % 3 ? c : a));
    ASSERT_EQ(x.of(a), expected);
    uint32_t seed = 12345;
    for (int round = 0; round < 600 && !expected.empty(); ++round) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t choice = (seed >> 16) % 10;
        if (choice < 6) {  // the first
            x.erase(x.of(a).front());
            expected.erase(expected.begin());
        }
        else if (choice < 8) {  // one in the middle
            const size_t at = (seed >> 8) % expected.size();
            x.erase(expected[at]);
            expected.erase(expected.begin() + std::ptrdiff_t(at));
        }
        else {  // a new one
            expected.push_back(x.attach(a, c));
        }
        if (round % 37 == 0) x.model.collect();
        ASSERT_EQ(x.of(a).size(), expected.size()) << "round " << round;
        if (round % 50 == 0 || expected.size() < 5) {
            ASSERT_EQ(x.of(a), expected) << "round " << round;
        }
    }
    EXPECT_EQ(x.of(a), expected);
    EXPECT_EQ(x.of(c), expected);
    EXPECT_TRUE(x.of(b).empty());
    while (!x.of(a).empty()) x.erase(x.of(a).front());
    x.model.collect();
    EXPECT_TRUE(x.of(a).empty());
    const L *again = x.attach(a, b);  // usable again once empty
    EXPECT_EQ(x.of(a), std::vector<const L *>{again});
}

TEST(AttachedLinks, SelfLinkIsListedOnce)
{
    Attached x;
    const auto *m = x.mass(2), *o = x.mass(3);
    const L *before = x.attach(o, m);
    const L *self = x.attach(m, m);
    const L *after = x.attach(m, o);
    EXPECT_EQ(x.of(m), (std::vector<const L *>{before, self, after}));
    EXPECT_EQ(x.of(o), (std::vector<const L *>{before, after}));
    x.erase(self);
    EXPECT_EQ(x.of(m), (std::vector<const L *>{before, after}));
    const L *again = x.attach(m, m);
    EXPECT_EQ(x.of(m), (std::vector<const L *>{before, after, again}));
    EXPECT_EQ(x.of(o), (std::vector<const L *>{before, after}));
    x.model.collect();
}

}  // namespace
