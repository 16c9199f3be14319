// velk - the links attached to one mass, in order of attachment.
#ifndef VELK_MODEL_LINK_LIST_H
#define VELK_MODEL_LINK_LIST_H

#include <cstdint>

namespace velk {

template <int N>
struct Link;

// A list threaded through the links themselves: each link holds, for each of its two ends,
// the slots of the links before and after it in that mass's list (Link::prev, Link::next).
// A mass may hold thousands of links (a centre linked to every mass of a swarm), and so
// nothing here scans: adding and taking away are O(1), keep the order of attachment and
// never allocate. The list keeps only the slot of its first link; the first link's prev is
// the last one, so appending finds the end at once. A link not in the list of an end has no
// prev at that end.
//
// Links are named by slot, so the operations that follow the list take the records by slot
// (records.at(slot) is the link in that slot); a link made on its own is in no list.
template <int N>
class LinkList {
public:
    static constexpr uint32_t none = UINT32_MAX;

    // A link that is not in the list yet.
    template <typename Records>
    void append(Link<N> *l, const Records &records)
    {
        const int e = endOf(l);
        l->next[e] = none;
        if (first_ == none) {
            l->prev[e] = uint32_t(l->slot);
            first_ = uint32_t(l->slot);
        }
        else {
            Link<N> *first = records.at(first_);
            Link<N> *last = records.at(prevOf(first));
            nextOf(last) = uint32_t(l->slot);
            l->prev[e] = uint32_t(last->slot);
            prevOf(first) = uint32_t(l->slot);
        }
    }
    // A link that is not in the list is left as it is.
    template <typename Records>
    void erase(Link<N> *l, const Records &records)
    {
        if (!contains(l)) return;
        const int e = endOf(l);
        const uint32_t before = l->prev[e];
        const uint32_t after = l->next[e];
        if (uint32_t(l->slot) == first_) {
            first_ = after;
            if (after != none) prevOf(records.at(after)) = before;  // still the last
        }
        else {
            nextOf(records.at(before)) = after;
            prevOf(records.at(after != none ? after : first_)) = before;
        }
        unlist(l, e);
    }
    // Forgets every link at once; each is then unlisted with unlistBoth (or never read again).
    void clear() { first_ = none; }
    // Marks l as in the list of neither of its masses, without touching those lists.
    static void unlistBoth(Link<N> *l)
    {
        unlist(l, 0);
        unlist(l, 1);
    }
    bool contains(const Link<N> *l) const
    {
        if (&l->mass1->links != this && &l->mass2->links != this) return false;
        return l->prev[endOf(l)] != none;
    }
    bool empty() const { return first_ == none; }
    template <typename Records>
    Link<N> *front(const Records &records) const
    {
        return first_ == none ? nullptr : records.at(first_);
    }
    // f(link) for each link in order of attachment; f must not change the list.
    template <typename Records, typename F>
    void forEach(const Records &records, F &&f) const
    {
        for (uint32_t s = first_; s != none;) {
            Link<N> *l = records.at(s);
            s = l->next[endOf(l)];
            f(l);
        }
    }

private:
    uint32_t first_ = none;

    // Which end of l this list belongs to: 0 for mass1 (and for a link from a mass to itself).
    int endOf(const Link<N> *l) const { return &l->mass1->links == this ? 0 : 1; }
    uint32_t &nextOf(Link<N> *l) const { return l->next[endOf(l)]; }
    uint32_t &prevOf(Link<N> *l) const { return l->prev[endOf(l)]; }
    static void unlist(Link<N> *l, int e) { l->prev[e] = l->next[e] = none; }
};

}  // namespace velk

#endif
