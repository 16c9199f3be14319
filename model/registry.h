// velk - registries: find masses and links by number (IndexMap) or by Id (IDMap).
#ifndef VELK_MODEL_REGISTRY_H
#define VELK_MODEL_REGISTRY_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "id.h"
#include "room.h"

namespace velk {

// Bit i of n becomes bit 31 - i, so that consecutive numbers land far apart in key order.
inline uint32_t reverseBits(uint32_t n)
{
    uint32_t r = 0;
    for (int i = 0; i < 32; ++i) {
        r = (r << 1) | (n & 1u);
        n >>= 1;
    }
    return r;
}

// Items by number, visited in ascending order of the bit-reversed number: V is what the map
// keeps of an item (a pointer, or the model's slot of it), and `none` what it gives for no
// item. The map does not own its items: the model frees them.
//
// The model numbers items from 0 up, so most numbers index a vector directly; a number far
// beyond the count of items (one given explicitly) goes to an ordered map instead, so that
// the vector never holds more than four slots per item (and a few thousand to start with). Visiting the vector in bit-reversed order of its indices and the
// map in order of its keys, and taking the smaller key of the two each time, gives one order.
template <typename V, V none = V{}>
class IndexMap {
    using Sparse = std::map<uint32_t, V>;  // by bit-reversed number

public:
    IndexMap() = default;
    IndexMap(const IndexMap &) = delete;
    IndexMap &operator=(const IndexMap &) = delete;

    static uint32_t keyOf(uint32_t nr) { return reverseBits(nr); }

    // nr names no item yet.
    void insert(uint32_t nr, V item)
    {
        if (nr < dense.size()) {
            dense[nr] = item;
        }
        else if (size_t(nr) < 4 * (count + 1) + denseReach) {
            dense.resize(size_t(nr) + 1, none);
            dense[nr] = item;
            while ((size_t(1) << denseBits) < dense.size()) ++denseBits;
        }
        else {
            sparse.emplace(keyOf(nr), item);
        }
        ++count;
    }
    V find(uint32_t nr) const
    {
        if (nr < dense.size() && dense[nr] != none) return dense[nr];
        if (sparse.empty()) return none;
        auto it = sparse.find(keyOf(nr));
        return it == sparse.end() ? none : it->second;
    }
    V remove(uint32_t nr)
    {
        if (nr < dense.size() && dense[nr] != none) {
            const V item = dense[nr];
            dense[nr] = none;
            --count;
            return item;
        }
        if (sparse.empty()) return none;
        auto it = sparse.find(keyOf(nr));
        if (it == sparse.end()) return none;
        const V item = it->second;
        sparse.erase(it);
        --count;
        return item;
    }
    int size() const { return int(count); }

    // Every item, in ascending number: the vector in its order, and the few items of the
    // map put in their places.
    std::vector<V> byNumber() const
    {
        using Numbered = std::pair<uint32_t, V>;
        std::vector<Numbered> others;
        others.reserve(sparse.size());
        for (const auto &entry : sparse) others.emplace_back(reverseBits(entry.first), entry.second);
        std::sort(others.begin(), others.end(), [](const Numbered &x, const Numbered &y) { return x.first < y.first; });
        std::vector<V> items;
        items.reserve(count);
        auto next = others.begin();
        for (size_t nr = 0; nr < dense.size(); ++nr) {
            for (; next != others.end() && next->first < nr; ++next) items.push_back(next->second);
            if (dense[nr] != none) items.push_back(dense[nr]);
        }
        for (; next != others.end(); ++next) items.push_back(next->second);
        return items;
    }

    // Empties the map and gives its memory back; the items are the caller's.
    void clear()
    {
        dense.reset();
        sparse.clear();
        denseBits = 0;
        count = 0;
    }

    // Visits the items in ascending order of the bit-reversed number.
    class iterator {
    public:
        explicit iterator(const IndexMap &m)
            : map(m), at(m.sparse.begin()), end(m.sparse.end()), span(uint64_t(1) << m.denseBits)
        {
            if (m.dense.empty()) span = 0;
            settle();
        }
        explicit operator bool() const { return position < span || at != end; }
        iterator &operator++()
        {
            if (fromDense()) {
                next();
                settle();
            }
            else {
                ++at;
            }
            return *this;
        }
        V data() const { return fromDense() ? map.dense[nr] : at->second; }
        uint32_t key() const { return fromDense() ? denseKey() : at->first; }

    private:
        const IndexMap &map;
        typename Sparse::const_iterator at, end;
        uint64_t span;  // 2^denseBits positions, or none for an empty vector
        uint64_t position = 0;  // counts up; nr is its bit-reversed value in denseBits bits
        uint32_t nr = 0;

        uint32_t denseKey() const { return uint32_t(position << (32 - map.denseBits)); }
        bool fromDense() const { return position < span && (at == end || denseKey() < at->first); }
        // Adds one to nr from its top bit down, as counting up position does from the bottom.
        void next()
        {
            ++position;
            if (position >= span) return;
            uint32_t bit = uint32_t(1) << (map.denseBits - 1);
            while (nr & bit) {
                nr ^= bit;
                bit >>= 1;
            }
            nr |= bit;
        }
        // On to the next number that the vector holds an item for.
        void settle()
        {
            while (position < span && (nr >= map.dense.size() || map.dense[nr] == none)) next();
        }
    };

private:
    // The vector is extended to a number below 4 (count + 1) + denseReach.
    static constexpr size_t denseReach = 4096;

    Vector<V> dense;  // by number; none where no item is
    Sparse sparse;
    int denseBits = 0;  // 2^denseBits >= dense.size()
    size_t count = 0;
};

// The items of one Id, in the order of their numbers: the same order on every host and
// machine, whatever addresses the allocator hands out. An item keeps its number while it is
// filed, and no two live items of a kind share one.
//
// A vector of the items' slots, each item knowing where it stands (T::groupAt); the items
// themselves are the store's, which finds the item of a slot (store.at(slot)) and which the
// item names (T::slot). Items mostly come in rising numbers, so filing one appends it; one
// that comes out of order marks the group unsorted, and it is sorted when it is next read.
// An item taken away leaves a hole, and the holes are closed up once they are as many as the
// items (or when the group is sorted), so that taking away is O(1) amortised, however many
// items the group holds, and allocates nothing. Making room is apart from appending, so that
// an item is filed only once nothing can fail.
template <typename T, typename Store>
class IdGroup {
public:
    static constexpr uint32_t hole = UINT32_MAX;

    explicit IdGroup(const Store &s) : store(&s) {}

    // Room for one more item; the only operation that allocates.
    void reserveOne()
    {
        if (items.size() < items.capacity()) return;
        if (holes > 0 && holes * 2 >= items.size()) {
            closeHoles();
            return;
        }
        items.reserve(items.capacity() < 4 ? 4 : items.capacity() * 2);
    }
    // An item not in the group; room was reserved.
    void append(T &item)
    {
        if (!items.empty() && uint32_t(at(items.back()).nr) > uint32_t(item.nr)) sorted = false;
        item.groupAt = uint32_t(items.size());
        items.push_back(uint32_t(item.slot));
    }
    // An item not in the group is left as it is.
    void remove(const T &item)
    {
        const uint32_t i = item.groupAt;
        if (i >= items.size() || items[i] != uint32_t(item.slot)) return;
        items[i] = hole;
        ++holes;
        while (!items.empty() && items.back() == hole) {
            items.pop_back();
            --holes;
        }
        if (holes > 32 && holes * 2 > items.size()) closeHoles();
    }
    int size() const { return int(items.size() - holes); }

    // f(item) for the items in the order of their numbers. Sorts the group first where it is
    // unsorted (allocating nothing); f must not change the group.
    template <typename F>
    void forEach(F &&f) const
    {
        for (uint32_t slot : ordered()) f(at(slot));
    }

private:
    const Store *store;
    mutable Vector<uint32_t> items;  // slots; hole: left by an item taken away
    mutable size_t holes = 0;
    mutable bool sorted = true;  // items (holes aside) are in ascending number

    T &at(uint32_t slot) const { return *store->at(slot); }

    const Vector<uint32_t> &ordered() const
    {
        if (holes > 0) closeHoles();
        if (!sorted) {
            std::sort(items.begin(), items.end(),
                      [this](uint32_t a, uint32_t b) { return uint32_t(at(a).nr) < uint32_t(at(b).nr); });
            for (size_t k = 0; k < items.size(); ++k) at(items[k]).groupAt = uint32_t(k);
            sorted = true;
        }
        return items;
    }
    void closeHoles() const
    {
        size_t kept = 0;
        for (uint32_t slot : items)
            if (slot != hole) {
                at(slot).groupAt = uint32_t(kept);
                items[kept++] = slot;
            }
        items.resize(kept);
        holes = 0;
    }
};

// Items by Id, kept in the store as its slots (see IdGroup). Each group has a number, and an
// item carries the number of its group (T::group) rather than the Id, which the map gives
// (idOf). Groups are owned, their items are not. A group stays, possibly empty, until reset.
// Ids are kept in a balanced map: hosts intern their symbols at rising addresses.
template <typename T, typename Store>
class IDMap {
public:
    using Group = IdGroup<T, Store>;

    explicit IDMap(const Store &s) : store(s) {}
    IDMap(const IDMap &) = delete;
    IDMap &operator=(const IDMap &) = delete;

    // Files an item that is in no group under id.
    void insert(T &item, Id id)
    {
        const uint32_t g = groupWithRoom(id);
        groups[g].members->append(item);
        item.group = g;
    }

    Id idOf(const T &item) const { return groups[item.group].id; }

    // The group of Id, or null for an Id that never had one.
    const Group *find(Id id) const
    {
        auto it = table.find(id);
        return it == table.end() ? nullptr : groups[it->second].members.get();
    }

    // Takes an item out of the group it carries the number of; one that is not in it is left
    // as it is.
    void erase(const T &item)
    {
        if (item.group < groups.size()) groups[item.group].members->remove(item);
    }

    // Room is made under the new Id before the item leaves the old one, so that failing to
    // make it (out of memory) changes nothing.
    void refile(T &item, Id newId)
    {
        if (newId == idOf(item)) return;
        const uint32_t to = groupWithRoom(newId);
        erase(item);
        groups[to].members->append(item);
        item.group = to;
    }

    void reset()
    {
        table.clear();
        groups.clear();
    }

    int groupCount() const { return int(groups.size()); }

private:
    struct Numbered {
        Id id;
        std::unique_ptr<Group> members;
    };
    const Store &store;
    std::map<Id, uint32_t> table;  // the number of each Id's group
    std::vector<Numbered> groups;  // by number

    // The number of the group of id, with room for one more item, made where there is none.
    // All or nothing: a new group is made whole before it is filed.
    uint32_t groupWithRoom(Id id)
    {
        auto it = table.find(id);
        if (it != table.end()) {
            groups[it->second].members->reserveOne();
            return it->second;
        }
        std::unique_ptr<Group> g(new Group(store));
        g->reserveOne();
        const uint32_t number = uint32_t(groups.size());
        if (groups.size() == groups.capacity()) groups.reserve(groups.capacity() < 4 ? 4 : 2 * groups.capacity());
        table.emplace(id, number);
        groups.push_back(Numbered{id, std::move(g)});  // room was reserved: cannot fail
        return number;
    }
};

}  // namespace velk

#endif
