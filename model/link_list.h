// velk - the links attached to one mass, in order of attachment.
#ifndef VELK_MODEL_LINK_LIST_H
#define VELK_MODEL_LINK_LIST_H

namespace velk {

template <int N>
struct Link;

// A list threaded through the links themselves: each link holds, for each of its two ends,
// the links before and after it in that mass's list (Link::prev, Link::next). A mass may hold
// thousands of links (a centre linked to every mass of a swarm), and so nothing here scans:
// adding and taking away are O(1), keep the order of attachment and never allocate. The
// list keeps only its first link; the first link's prev is the last one, so appending finds
// the end at once (and the list is one pointer in its mass). A link not in the list of an
// end has itself as next at that end.
template <int N>
class LinkList {
public:
    // A link that is not in the list yet, such as one being made.
    void append(Link<N> *l)
    {
        const int e = endOf(l);
        l->next[e] = nullptr;
        if (!first_) {
            l->prev[e] = l;
            first_ = l;
        }
        else {
            Link<N> *last = prevOf(first_);
            nextOf(last) = l;
            l->prev[e] = last;
            prevOf(first_) = l;
        }
    }
    // A link that is not in the list is left as it is.
    void erase(Link<N> *l)
    {
        if (!contains(l)) return;
        const int e = endOf(l);
        Link<N> *before = l->prev[e];
        Link<N> *after = l->next[e];
        if (l == first_) {
            first_ = after;
            if (after) prevOf(after) = before;  // still the last
        }
        else {
            nextOf(before) = after;
            prevOf(after ? after : first_) = before;
        }
        unlist(l, e);
    }
    // Forgets every link at once; each is then unlisted with unlistBoth (or never read again).
    void clear() { first_ = nullptr; }
    // Marks l as in the list of neither of its masses, without touching those lists.
    static void unlistBoth(Link<N> *l)
    {
        unlist(l, 0);
        unlist(l, 1);
    }
    bool contains(const Link<N> *l) const
    {
        if (&l->mass1->links != this && &l->mass2->links != this) return false;
        return l->next[endOf(l)] != l;
    }
    bool empty() const { return !first_; }
    Link<N> *front() const { return first_; }
    // These two walk from the front (a loop over the whole list is written with the iterator).
    int size() const
    {
        int n = 0;
        for (Link<N> *l = first_; l; l = nextOf(l)) ++n;
        return n;
    }
    // The i-th link in order of attachment.
    Link<N> *operator[](int i) const
    {
        Link<N> *l = first_;
        for (; i > 0; --i) l = nextOf(l);
        return l;
    }

    class iterator {
    public:
        iterator(const LinkList *list, Link<N> *l) : list_(list), at_(l) {}
        Link<N> *operator*() const { return at_; }
        iterator &operator++()
        {
            at_ = list_->nextOf(at_);
            return *this;
        }
        bool operator!=(const iterator &other) const { return at_ != other.at_; }

    private:
        const LinkList *list_;
        Link<N> *at_;
    };
    iterator begin() const { return iterator(this, first_); }
    iterator end() const { return iterator(this, nullptr); }

private:
    Link<N> *first_ = nullptr;

    // Which end of l this list belongs to: 0 for mass1 (and for a link from a mass to itself).
    int endOf(const Link<N> *l) const { return &l->mass1->links == this ? 0 : 1; }
    Link<N> *&nextOf(Link<N> *l) const { return l->next[endOf(l)]; }
    Link<N> *&prevOf(Link<N> *l) const { return l->prev[endOf(l)]; }
    static void unlist(Link<N> *l, int e) { l->prev[e] = l->next[e] = l; }
};

}  // namespace velk

#endif
