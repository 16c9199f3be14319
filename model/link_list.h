// velk - the links attached to one mass, in order of attachment.
#ifndef VELK_MODEL_LINK_LIST_H
#define VELK_MODEL_LINK_LIST_H

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velk {

template <int N> struct Link;

// A growable array; most masses have a handful of links, so lookups are linear scans. A
// mass may also hold thousands (a centre linked to every mass of a swarm), so adding a new
// link and taking away the first one, which is how a mass is deleted, cost no scan.
template <int N>
class LinkList {
public:
    void insert(Link<N> *l)
    {
        if (!contains(l)) items.push_back(l);
    }
    // A link that is not in the list yet, such as one being made.
    void append(Link<N> *l) { items.push_back(l); }
    void erase(Link<N> *l)
    {
        auto it = std::find(items.begin() + std::ptrdiff_t(head), items.end(), l);
        if (it == items.end()) return;
        if (it - items.begin() == std::ptrdiff_t(head)) {
            *it = nullptr;
            if (++head == items.size() || (head > 64 && head > items.size() / 2)) {
                items.erase(items.begin(), items.begin() + std::ptrdiff_t(head));
                head = 0;
            }
        }
        else {
            items.erase(it);
        }
    }
    void clear()
    {
        items.clear();
        head = 0;
    }
    bool contains(const Link<N> *l) const
    {
        return std::find(items.begin() + std::ptrdiff_t(head), items.end(), l) != items.end();
    }
    int size() const { return int(items.size() - head); }
    bool empty() const { return head == items.size(); }
    Link<N> *operator[](int i) const { return items[head + size_t(i)]; }
    Link<N> *front() const { return items[head]; }

private:
    std::vector<Link<N> *> items;
    size_t head = 0;  // items before it have been taken away from the front
};

} // namespace velk

#endif
