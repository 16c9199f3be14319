// velk - the model of one object: its masses and links, their registries and counters.
#ifndef VELK_MODEL_MODEL_H
#define VELK_MODEL_MODEL_H

#include <cstdint>
#include <vector>

#include "link.h"
#include "mass.h"
#include "registry.h"

namespace velk {

// Items leave the registries at once when they are deleted, but their memory is kept until
// collect(): a handler that is still emitting (and so may be re-entered by the patch) can
// hold a pointer to an item that a nested message deleted, and must find it marked dead
// rather than freed.
template <int N>
struct Model {
    IndexMap<Link<N>> linkIndex;  // owns the live links
    IDMap<Link<N>> linkIds;
    IndexMap<Mass<N>> massIndex;  // owns the live masses
    IDMap<Mass<N>> massIds;
    uint32_t nextMassNr = 0;
    uint32_t nextLinkNr = 0;
    bool massDeleted = false;  // set by the first deletion of a mass, until clear()

    Model() = default;
    Model(const Model &) = delete;
    Model &operator=(const Model &) = delete;
    ~Model()
    {
        clear();
        collect();
    }

    // Numbers come from messages as signed integers; a negative one names no item.
    Mass<N> *findMass(int32_t nr) const { return nr < 0 ? nullptr : massIndex.find(uint32_t(nr)); }
    Link<N> *findLink(int32_t nr) const { return nr < 0 ? nullptr : linkIndex.find(uint32_t(nr)); }

    // A new mass, numbered and filed.
    Mass<N> *addMass(const t_symbol *id, bool mobile, float m, const float *position)
    {
        const uint32_t nr = nextMassNr;
        Mass<N> *mass = new Mass<N>(int32_t(nr), id, mobile, m, position);
        massIds.insert(mass);
        ++nextMassNr;
        massIndex.insert(nr, mass);
        return mass;
    }

    // A new link, numbered, filed and attached to both of its masses.
    Link<N> *addLink(const t_symbol *id, Mass<N> *m1, Mass<N> *m2, float k, float d1, int32_t kind,
                     const float *direction, float pow, float lmin, float lmax)
    {
        const uint32_t nr = nextLinkNr;
        Link<N> *link = new Link<N>(int32_t(nr), id, m1, m2, k, d1, kind, direction[0],
                                    direction[1], direction[2], pow, lmin, lmax);
        linkIds.insert(link);
        ++nextLinkNr;
        linkIndex.insert(nr, link);
        return link;
    }

    // Takes a link out of the registries and the lists of its masses.
    void deleteLink(Link<N> *link)
    {
        linkIds.erase(link);
        linkIndex.remove(uint32_t(link->nr));
        link->mass1->links.erase(link);
        link->mass2->links.erase(link);
        retire(link);
    }

    // Takes a mass out of the registries, so that no message can select it any more; its
    // links stay until deleteLink, and the mass is dead from here on. The masses are no
    // longer numbered 0 to count-1.
    void unfileMass(Mass<N> *mass)
    {
        massIds.erase(mass);
        massIndex.remove(uint32_t(mass->nr));
        mass->dead = true;
        massDeleted = true;
    }

    // Deletes an unfiled mass whose links are gone.
    void deleteMass(Mass<N> *mass) { retire(mass); }

    // Empties the model: links first, detached from their masses, then the masses.
    void clear()
    {
        linkIds.reset();
        for (typename IndexMap<Link<N>>::iterator it(linkIndex); it; ++it) {
            Link<N> *link = it.data();
            link->mass1->links.erase(link);
            link->mass2->links.erase(link);
            retire(link);
        }
        linkIndex.release();
        massIds.reset();
        for (typename IndexMap<Mass<N>>::iterator it(massIndex); it; ++it) retire(it.data());
        massIndex.release();
        nextMassNr = 0;
        nextLinkNr = 0;
        massDeleted = false;
    }

    // Frees what was deleted; only when no handler is running.
    void collect()
    {
        for (Link<N> *l : deadLinks) delete l;
        for (Mass<N> *m : deadMasses) delete m;
        deadLinks.clear();
        deadMasses.clear();
    }

    // One simulation step: every link adds into the force accumulators before any mass moves.
    void step(const Bounds *limits)
    {
        for (typename IndexMap<Link<N>>::iterator it(linkIndex); it; ++it) it.data()->compute();
        for (typename IndexMap<Mass<N>>::iterator it(massIndex); it; ++it) it.data()->compute(limits);
    }

    // The live items in iteration order, for loops that emit while they run.
    template <typename T>
    static std::vector<T *> snapshot(const IndexMap<T> &index)
    {
        std::vector<T *> items;
        items.reserve(size_t(index.size()));
        for (typename IndexMap<T>::iterator it(index); it; ++it) items.push_back(it.data());
        return items;
    }
    template <typename T>
    static std::vector<T *> snapshot(const IDMap<T> &ids, const t_symbol *id)
    {
        std::vector<T *> items;
        if (const auto *group = ids.find(id))
            for (typename IDMap<T>::Group::iterator it(*group); it; ++it) items.push_back(it.data());
        return items;
    }

private:
    std::vector<Link<N> *> deadLinks;
    std::vector<Mass<N> *> deadMasses;

    void retire(Link<N> *l)
    {
        l->dead = true;
        deadLinks.push_back(l);
    }
    void retire(Mass<N> *m)
    {
        m->dead = true;
        deadMasses.push_back(m);
    }
};

} // namespace velk

#endif
