// velk - the links attached to one mass, in order of attachment.
#ifndef VELK_MODEL_LINK_LIST_H
#define VELK_MODEL_LINK_LIST_H

#include <algorithm>
#include <vector>

namespace velk {

template <int N> struct Link;

// A short growable array: a mass has a handful of links, so scans are linear.
template <int N>
class LinkList {
public:
    void insert(Link<N> *l)
    {
        if (std::find(items.begin(), items.end(), l) == items.end()) items.push_back(l);
    }
    void erase(Link<N> *l)
    {
        auto it = std::find(items.begin(), items.end(), l);
        if (it != items.end()) items.erase(it);
    }
    bool contains(const Link<N> *l) const
    {
        return std::find(items.begin(), items.end(), l) != items.end();
    }
    int size() const { return int(items.size()); }
    bool empty() const { return items.empty(); }
    Link<N> *operator[](int i) const { return items[size_t(i)]; }
    Link<N> *front() const { return items.front(); }

private:
    std::vector<Link<N> *> items;
};

} // namespace velk

#endif
