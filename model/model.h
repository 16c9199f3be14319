// velk - the model of one object: its masses and links, their registries and counters.
#ifndef VELK_MODEL_MODEL_H
#define VELK_MODEL_MODEL_H

#include <cstdint>

#include "link.h"
#include "mass.h"
#include "registry.h"

namespace velk {

template <int N>
struct Model {
    IndexMap<Link<N>> linkIndex;  // owns the links
    IDMap<Link<N>> linkIds;
    IndexMap<Mass<N>> massIndex;  // owns the masses
    IDMap<Mass<N>> massIds;
    uint32_t nextMassNr = 0;
    uint32_t nextLinkNr = 0;
    bool massDeleted = false;  // set by the first deletion of a mass, until clear()

    Model() = default;
    Model(const Model &) = delete;
    Model &operator=(const Model &) = delete;
    ~Model() { clear(); }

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

    // Takes a link out of the registries and the lists of its masses, and deletes it.
    void deleteLink(Link<N> *link)
    {
        linkIds.erase(link);
        linkIndex.remove(uint32_t(link->nr));
        link->mass1->links.erase(link);
        link->mass2->links.erase(link);
        delete link;
    }

    // Takes a mass without links out of the registries and deletes it.
    void deleteMass(Mass<N> *mass)
    {
        massIds.erase(mass);
        massIndex.remove(uint32_t(mass->nr));
        delete mass;
        massDeleted = true;
    }

    // Empties the model: links first, detached from their masses, then the masses.
    void clear()
    {
        linkIds.reset();
        for (typename IndexMap<Link<N>>::iterator it(linkIndex); it; ++it) {
            Link<N> *link = it.data();
            link->mass1->links.erase(link);
            link->mass2->links.erase(link);
        }
        linkIndex.reset();
        massIds.reset();
        massIndex.reset();
        nextMassNr = 0;
        nextLinkNr = 0;
        massDeleted = false;
    }

    // One simulation step: every link adds into the force accumulators before any mass moves.
    void step(const Bounds *limits)
    {
        for (typename IndexMap<Link<N>>::iterator it(linkIndex); it; ++it) it.data()->compute();
        for (typename IndexMap<Mass<N>>::iterator it(massIndex); it; ++it) it.data()->compute(limits);
    }
};

} // namespace velk

#endif
