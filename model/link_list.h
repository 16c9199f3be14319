// velk - the links attached to one mass, in order of attachment.
#ifndef VELK_MODEL_LINK_LIST_H
#define VELK_MODEL_LINK_LIST_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velk {

template <int N>
struct Link;

// A growable array. A mass may hold thousands of links (a centre linked to every mass of a
// swarm), so no operation scans it: each link knows where it stands in the lists of its two
// masses (Link::listAt), taking a link away leaves a gap, and the gaps are closed up once
// they are as many as the links, which keeps the order of attachment. Making room for a
// link is apart from adding it, so that a link is added only once nothing can fail.
template <int N>
class LinkList {
public:
    // Room for one more link; the only operation that allocates.
    void reserveOne()
    {
        if (items.size() < items.capacity()) return;
        if (gaps > 0 && gaps * 2 >= items.size()) {
            closeGaps();
            return;
        }
        items.reserve(items.capacity() < 4 ? 4 : items.capacity() * 2);
    }
    // A link that is not in the list yet, such as one being made; room was reserved.
    void append(Link<N> *l)
    {
        l->listAt[endOf(l)] = uint32_t(items.size());
        items.push_back(l);
    }
    void erase(Link<N> *l)
    {
        const uint32_t at = l->listAt[endOf(l)];
        if (at >= items.size() || items[at] != l) return;
        items[at] = nullptr;
        ++gaps;
        while (!items.empty() && !items.back()) {
            items.pop_back();
            --gaps;
        }
        while (head < items.size() && !items[head]) ++head;
        if (items.empty()) head = 0;
        if (gaps > 32 && gaps * 2 > items.size()) closeGaps();
    }
    void clear()
    {
        items.clear();
        head = 0;
        gaps = 0;
    }
    bool contains(const Link<N> *l) const
    {
        const uint32_t at = l->listAt[endOf(l)];
        return at < items.size() && items[at] == l;
    }
    int size() const { return int(items.size() - gaps); }
    bool empty() const { return items.size() == gaps; }
    // The i-th link in order of attachment.
    Link<N> *operator[](int i) const
    {
        if (gaps > 0) closeGaps();
        return items[size_t(i)];
    }
    Link<N> *front() const { return items[head]; }

private:
    mutable std::vector<Link<N> *> items;  // nullptr: a gap left by a link taken away
    mutable size_t head = 0;  // the first link; only gaps before it
    mutable size_t gaps = 0;

    // Which end of l this list belongs to: 0 for mass1 (and for a link from a mass to itself).
    int endOf(const Link<N> *l) const { return &l->mass1->links == this ? 0 : 1; }

    void closeGaps() const
    {
        size_t kept = 0;
        for (Link<N> *l : items)
            if (l) {
                l->listAt[endOf(l)] = uint32_t(kept);
                items[kept++] = l;
            }
        items.resize(kept);
        head = 0;
        gaps = 0;
    }
};

}  // namespace velk

#endif
