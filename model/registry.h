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

// Items by number, visited in ascending order of the bit-reversed number. The map does not
// own its items: the model frees them.
//
// The model numbers items from 0 up, so most numbers index a vector directly; a number far
// beyond the count of items (one given explicitly) goes to an ordered map instead, so that
// the vector never holds more than four slots per item (and a few thousand to start with). Visiting the vector in bit-reversed order of its indices and the
// map in order of its keys, and taking the smaller key of the two each time, gives one order.
template <typename T>
class IndexMap {
    using Sparse = std::map<uint32_t, T *>;  // by bit-reversed number

public:
    IndexMap() = default;
    IndexMap(const IndexMap &) = delete;
    IndexMap &operator=(const IndexMap &) = delete;

    static uint32_t keyOf(uint32_t nr) { return reverseBits(nr); }

    // nr names no item yet.
    void insert(uint32_t nr, T *item)
    {
        if (nr < dense.size()) {
            dense[nr] = item;
        }
        else if (size_t(nr) < 4 * (count + 1) + denseReach) {
            dense.resize(size_t(nr) + 1);
            dense[nr] = item;
            while ((size_t(1) << denseBits) < dense.size()) ++denseBits;
        }
        else {
            sparse.emplace(keyOf(nr), item);
        }
        ++count;
    }
    T *find(uint32_t nr) const
    {
        if (nr < dense.size() && dense[nr]) return dense[nr];
        if (sparse.empty()) return nullptr;
        auto it = sparse.find(keyOf(nr));
        return it == sparse.end() ? nullptr : it->second;
    }
    T *remove(uint32_t nr)
    {
        if (nr < dense.size() && dense[nr]) {
            T *item = dense[nr];
            dense[nr] = nullptr;
            --count;
            return item;
        }
        if (sparse.empty()) return nullptr;
        auto it = sparse.find(keyOf(nr));
        if (it == sparse.end()) return nullptr;
        T *item = it->second;
        sparse.erase(it);
        --count;
        return item;
    }
    int size() const { return int(count); }

    // Every item, in ascending number: the vector in its order, and the few items of the
    // map put in their places.
    std::vector<T *> byNumber() const
    {
        using Numbered = std::pair<uint32_t, T *>;
        std::vector<Numbered> others;
        others.reserve(sparse.size());
        for (const auto &entry : sparse) others.emplace_back(reverseBits(entry.first), entry.second);
        std::sort(others.begin(), others.end(), [](const Numbered &x, const Numbered &y) { return x.first < y.first; });
        std::vector<T *> items;
        items.reserve(count);
        auto next = others.begin();
        for (size_t nr = 0; nr < dense.size(); ++nr) {
            for (; next != others.end() && next->first < nr; ++next) items.push_back(next->second);
            if (dense[nr]) items.push_back(dense[nr]);
        }
        for (; next != others.end(); ++next) items.push_back(next->second);
        return items;
    }

    // Empties the map and gives its memory back; the items are the caller's.
    void clear()
    {
        std::vector<T *>().swap(dense);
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
        T *data() const { return fromDense() ? map.dense[nr] : at->second; }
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
            while (position < span && (nr >= map.dense.size() || !map.dense[nr])) next();
        }
    };

private:
    // The vector is extended to a number below 4 (count + 1) + denseReach.
    static constexpr size_t denseReach = 4096;

    std::vector<T *> dense;  // by number; nullptr where no item is
    Sparse sparse;
    int denseBits = 0;  // 2^denseBits >= dense.size()
    size_t count = 0;
};

// The items of one Id, in the order of their numbers: the same order on every host and
// machine, whatever addresses the allocator hands out. An item keeps its number while it is
// filed, and no two live items of a kind share one.
//
// A vector of the items, each of which knows where it stands (T::groupAt). Items mostly come
// in rising numbers, so filing one appends it; one that comes out of order marks the group
// unsorted, and it is sorted when it is next read. An item taken away leaves a hole, and the
// holes are closed up once they are as many as the items (or when the group is sorted), so
// that taking away is O(1) amortised, however many items the group holds, and allocates
// nothing. Making room is apart from appending, so that an item is filed only once nothing
// can fail.
template <typename T>
class IdGroup {
public:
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
    void append(T *item)
    {
        if (!items.empty() && uint32_t(items.back()->nr) > uint32_t(item->nr)) sorted = false;
        item->groupAt = uint32_t(items.size());
        items.push_back(item);
    }
    // An item not in the group is left as it is.
    void remove(T *item)
    {
        const uint32_t at = item->groupAt;
        if (at >= items.size() || items[at] != item) return;
        items[at] = nullptr;
        ++holes;
        while (!items.empty() && !items.back()) {
            items.pop_back();
            --holes;
        }
        if (holes > 32 && holes * 2 > items.size()) closeHoles();
    }
    int size() const { return int(items.size() - holes); }

    // Visits the items in the order of their numbers. Sorts the group first where it is
    // unsorted (allocating nothing); the group must not change while the iterator is in use.
    class iterator {
    public:
        explicit iterator(const IdGroup &g) : at(g.ordered().data()), end(g.items.data() + g.items.size()) {}
        explicit operator bool() const { return at != end; }
        iterator &operator++()
        {
            ++at;
            return *this;
        }
        T *data() const { return *at; }

    private:
        T *const *at;
        T *const *end;
    };

private:
    mutable std::vector<T *> items;  // nullptr: a hole left by an item taken away
    mutable size_t holes = 0;
    mutable bool sorted = true;  // items (holes aside) are in ascending number

    const std::vector<T *> &ordered() const
    {
        if (holes > 0) closeHoles();
        if (!sorted) {
            std::sort(items.begin(), items.end(),
                      [](const T *a, const T *b) { return uint32_t(a->nr) < uint32_t(b->nr); });
            for (size_t k = 0; k < items.size(); ++k) items[k]->groupAt = uint32_t(k);
            sorted = true;
        }
        return items;
    }
    void closeHoles() const
    {
        size_t kept = 0;
        for (T *item : items)
            if (item) {
                item->groupAt = uint32_t(kept);
                items[kept++] = item;
            }
        items.resize(kept);
        holes = 0;
    }
};

// Items by Id. Groups are owned, their items are not. A group stays, possibly empty, until
// reset. Ids are kept in a balanced map: hosts intern their symbols at rising addresses.
template <typename T>
class IDMap {
public:
    using Group = IdGroup<T>;

    IDMap() = default;
    IDMap(const IDMap &) = delete;
    IDMap &operator=(const IDMap &) = delete;

    void insert(T *item) { groupWithRoom(item->Id).append(item); }

    // The group of Id, or null for an Id that never had one.
    const Group *find(Id id) const
    {
        auto it = table.find(id);
        return it == table.end() ? nullptr : it->second.get();
    }

    void erase(T *item)
    {
        auto it = table.find(item->Id);
        if (it != table.end()) it->second->remove(item);
    }

    // Room is made under the new Id before the item leaves the old one, so that failing to
    // make it (out of memory) changes nothing.
    void refile(T *item, Id newId)
    {
        if (newId == item->Id) return;
        Group &to = groupWithRoom(newId);
        erase(item);
        to.append(item);
        item->Id = newId;
    }

    void reset() { table.clear(); }

    int groupCount() const { return int(table.size()); }

private:
    std::map<Id, std::unique_ptr<Group>> table;

    // The group of id with room for one more item, made where there is none. All or nothing:
    // a new group is made whole before it is filed.
    Group &groupWithRoom(Id id)
    {
        auto it = table.find(id);
        if (it != table.end()) {
            it->second->reserveOne();
            return *it->second;
        }
        std::unique_ptr<Group> g(new Group);
        g->reserveOne();
        Group &group = *g;
        table.emplace(id, std::move(g));
        return group;
    }
};

}  // namespace velk

#endif
