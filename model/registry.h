// velk - registries: find masses and links by number (IndexMap) or by Id (IDMap).
#ifndef VELK_MODEL_REGISTRY_H
#define VELK_MODEL_REGISTRY_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "table_map.h"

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

// Items by number. The map owns its items. Keys are the bit-reversed numbers, held in a
// size_t because flext's map reads every key as a size_t.
template <typename T>
class IndexMap {
public:
    using Table = TablePtrMap<size_t, T *, 64>;

    IndexMap() = default;
    IndexMap(const IndexMap &) = delete;
    IndexMap &operator=(const IndexMap &) = delete;
    ~IndexMap() { reset(); }

    static size_t keyOf(uint32_t nr) { return size_t(reverseBits(nr)); }

    void insert(uint32_t nr, T *item) { table.insert(keyOf(nr), item); }
    T *find(uint32_t nr) const { return table.find(keyOf(nr)); }
    T *remove(uint32_t nr) { return table.remove(keyOf(nr)); }
    int size() const { return table.size(); }

    // Deletes every item, in iteration order, then empties the map.
    void reset()
    {
        for (iterator it(table); it; ++it) delete it.data();
        table.clear();
    }

    // Empties the map, leaving the items to the caller.
    void release() { table.clear(); }

    // Visits the items in ascending order of the bit-reversed number.
    class iterator : public Table::iterator {
    public:
        explicit iterator(const IndexMap &m) : Table::iterator(m.table) {}
        explicit iterator(const Table &t) : Table::iterator(t) {}
    };

private:
    Table table;
};

// The items of one Id, in the order of their numbers: the same order on every host and
// machine, whatever addresses the allocator hands out. An item keeps its number while it is
// filed, and no two live items of a kind share one.
template <typename T>
class IdGroup {
    struct ByNumber {
        bool operator()(const T *a, const T *b) const { return uint32_t(a->nr) < uint32_t(b->nr); }
    };
    using Items = std::set<T *, ByNumber>;

public:
    void insert(T *item) { items.insert(item); }
    void remove(T *item)
    {
        // found by number, so only the very item leaves
        auto it = items.find(item);
        if (it != items.end() && *it == item) items.erase(it);
    }
    int size() const { return int(items.size()); }

    class iterator {
    public:
        explicit iterator(const IdGroup &g) : at(g.items.begin()), end(g.items.end()) {}
        explicit operator bool() const { return at != end; }
        iterator &operator++()
        {
            ++at;
            return *this;
        }
        T *data() const { return *at; }

    private:
        typename Items::const_iterator at, end;
    };

private:
    Items items;
};

// Items by Id. Groups are owned, their items are not. A group stays, possibly empty, until
// reset. Symbols too are allocated at rising addresses, so the Ids are kept in a balanced map.
template <typename T>
class IDMap {
public:
    using Group = IdGroup<T>;

    IDMap() = default;
    IDMap(const IDMap &) = delete;
    IDMap &operator=(const IDMap &) = delete;

    // All or nothing: a new group is made whole before it is filed.
    void insert(T *item) { insertUnder(item->Id, item); }

    // The group of Id, or null for an Id that never had one.
    const Group *find(const t_symbol *id) const
    {
        auto it = table.find(id);
        return it == table.end() ? nullptr : it->second.get();
    }

    void erase(T *item)
    {
        auto it = table.find(item->Id);
        if (it != table.end()) it->second->remove(item);
    }

    // Filed under the new Id before it leaves the old one, so that failing to file it (out
    // of memory) changes nothing.
    void refile(T *item, const t_symbol *newId)
    {
        if (newId == item->Id) return;
        insertUnder(newId, item);
        erase(item);
        item->Id = newId;
    }

    void reset() { table.clear(); }

    int groupCount() const { return int(table.size()); }

private:
    std::map<const t_symbol *, std::unique_ptr<Group>> table;

    void insertUnder(const t_symbol *id, T *item)
    {
        auto it = table.find(id);
        if (it != table.end()) {
            it->second->insert(item);
            return;
        }
        std::unique_ptr<Group> g(new Group);
        g->insert(item);
        table.emplace(id, std::move(g));
    }
};

} // namespace velk

#endif
