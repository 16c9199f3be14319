// velk - the model of one object: its masses and links, their registries and counters, and
// the per-mass share lists the step adds up (the step itself is in step.h).
#ifndef VELK_MODEL_MODEL_H
#define VELK_MODEL_MODEL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "link.h"
#include "mass.h"
#include "pool.h"
#include "records.h"
#include "registry.h"
#include "share_lists.h"
#include "signals.h"
#include "workers.h"

namespace velk {

// The highest number a mass or a link can carry, 2^31 - 2: every counter then stays a
// positive 32-bit integer (2^31 - 1 at most), which a save holds and every host restores, and
// no item carries 2^31 - 1, to which a number too large for 32 bits saturates, so such a
// number names no item. A mass or link beyond it is refused.
constexpr uint32_t highestNr = 0x7ffffffeu;

template <int N>
struct SignalItems;

// Items leave the registries at once when they are deleted, but their memory is kept until
// collect(): a handler that is still emitting (and so may be re-entered by the patch) can
// hold a pointer to an item that a nested message deleted, and must find it marked dead
// rather than freed.
//
// The records (Mass, Link) are what handlers see; what the step reads and writes of them
// lives in two pools of dense memory, which the step walks in memory order. A record is
// kept beside its state, by the same slot, in a store of its own.
template <int N>
struct Model {
    IndexMap<Link<N>> linkIndex;  // the live links
    IDMap<Link<N>> linkIds;
    IndexMap<Mass<N>> massIndex;  // the live masses
    IDMap<Mass<N>> massIds;
    uint32_t nextMassNr = 0;
    uint32_t nextLinkNr = 0;
    bool massDeleted = false;  // set by the first deletion of a mass, until clear()
    SignalBindings signals;  // what a signal object's inlets and outlets are bound to; kept by clear()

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

    // A new mass, numbered and filed; null, and nothing made, once the numbers have run out
    // (beyond highestNr). All or nothing: whatever can fail (run out of memory) comes before
    // the mass is numbered and its slot is stepped, and undoes what it did.
    Mass<N> *addMass(Id id, bool mobile, float m, const float *position)
    {
        return addMass(nextMassNr, id, mobile, m, position);
    }

    // ... under a number that no live mass carries; the counter moves past it.
    Mass<N> *addMass(uint32_t nr, Id id, bool mobile, float m, const float *position)
    {
        if (!numberable(nr)) return nullptr;
        const uint32_t slot = massCells.acquire();
        Mass<N> *mass = nullptr;
        try {
            void *room = massRecords.room(slot);
            mass = new (room) Mass<N>(int32_t(nr), id, mobile, m, position, massCells[slot].state);
            mass->slot = slot;
            massIndex.insert(nr, mass);
            try {
                massIds.insert(mass);
            }
            catch (...) {
                massIndex.remove(nr);
                throw;
            }
        }
        catch (...) {
            if (mass) mass->~Mass();
            massCells.release(slot);
            throw;
        }
        massCells[slot].setStepped(true);
        nextMassNr = std::max(nextMassNr, nr + 1);
        return mass;
    }

    // A new link, numbered, filed and attached to both of its masses; null, as for a mass,
    // once the numbers have run out. All or nothing, as a mass: the room that filing its
    // shares takes is made first, so that cannot fail.
    // stored: the six weights a link once stored, in place of those the direction gives.
    Link<N> *addLink(Id id, Mass<N> *m1, Mass<N> *m2, float k, float d1, int32_t kind, const float *direction,
                     float pow, float lmin, float lmax, const float *stored = nullptr)
    {
        return addLink(nextLinkNr, id, m1, m2, k, d1, kind, direction, pow, lmin, lmax, stored);
    }

    // ... under a number that no live link carries; the counter moves past it. Its place
    // among the shares of its masses follows the number, wherever it was made.
    Link<N> *addLink(uint32_t nr, Id id, Mass<N> *m1, Mass<N> *m2, float k, float d1, int32_t kind,
                     const float *direction, float pow, float lmin, float lmax, const float *stored = nullptr)
    {
        if (!numberable(nr)) return nullptr;
        const uint32_t slot = linkStates.acquire();
        Link<N> *link = nullptr;
        try {
            makeLinkRoom(m1, m2);
            void *room = linkRecords.room(slot);
            link = new (room) Link<N>(int32_t(nr), id, m1, m2, k, d1, kind, direction[0], direction[1], direction[2],
                                      pow, lmin, lmax, linkStates[slot], stored);
            link->slot = slot;
            linkIndex.insert(nr, link);
            try {
                linkIds.insert(link);
            }
            catch (...) {
                linkIndex.remove(nr);
                throw;
            }
        }
        catch (...) {
            if (link) link->~Link();
            releaseLinkSlot(slot);
            throw;
        }
        link->mass1->links.append(link, linkRecords);
        if (link->mass2 != link->mass1) link->mass2->links.append(link, linkRecords);
        attach(link);
        nextLinkNr = std::max(nextLinkNr, nr + 1);
        return link;
    }

    // Takes a link out of the registries and the lists of its masses. Allocates nothing.
    void deleteLink(Link<N> *link)
    {
        linkIds.erase(link);
        linkIndex.remove(uint32_t(link->nr));
        signals.dropLink(link->nr);
        link->mass1->links.erase(link, linkRecords);
        link->mass2->links.erase(link, linkRecords);
        detach(link);
        retire(link);
    }

    // Deletes a link that announce(link) is told of first, while it still stands; announce
    // may delete it itself (or empty the model), and then it is not deleted twice.
    template <typename Announce>
    void deleteLink(Link<N> *link, Announce &&announce)
    {
        announce(*link);
        if (!link->dead) deleteLink(link);
    }

    // Deletes a mass with its links. The mass leaves the registries first, so that nothing
    // done while its links are announced can select it, link to it or delete it twice; then
    // its links go, in order of attachment, each announced by announceLink as deleteLink does,
    // and announceMass(mass) is told last. From the first deletion of a mass on, the masses
    // are no longer numbered 0 to count-1.
    template <typename AnnounceLink, typename AnnounceMass>
    void deleteMass(Mass<N> *mass, AnnounceLink &&announceLink, AnnounceMass &&announceMass)
    {
        massIds.erase(mass);
        massIndex.remove(uint32_t(mass->nr));
        signals.dropMass(mass->nr);
        mass->dead = true;
        massCells[mass->slot].setStepped(false);
        massDeleted = true;
        while (!mass->links.empty()) deleteLink(mass->links.front(linkRecords), announceLink);
        announceMass(*mass);
        retire(mass);
    }
    void deleteMass(Mass<N> *mass)
    {
        deleteMass(
            mass, [](Link<N> &) {}, [](Mass<N> &) {});
    }

    // The mass nearest to (x, y) in the plane of the first two axes, by the float sum of the
    // squared differences; of equally near masses the first in registry order. Null for a
    // model without masses.
    template <int n = N, typename = std::enable_if_t<(n >= 2)>>
    Mass<N> *nearestMass(float x, float y) const
    {
        Mass<N> *nearest = nullptr;
        float best = 0;
        for (typename IndexMap<Mass<N>>::iterator it(massIndex); it; ++it) {
            Mass<N> *m = it.data();
            const float dx = m->state().pos[0] - x;
            const float dy = m->state().pos[1] - y;
            const float d = dx * dx + dy * dy;
            if (!nearest || d < best) {
                nearest = m;
                best = d;
            }
        }
        return nearest;
    }

    // Empties the model: links first, then the masses. Every link goes, so the lists of its
    // masses are emptied whole, which also holds for a mass that a running deletion has
    // already unfiled; the masses' share lists are left as they are, since no mass that has
    // them is stepped again. Allocates nothing, so it works when memory has run out.
    void clear()
    {
        linkIds.reset();
        for (typename IndexMap<Link<N>>::iterator it(linkIndex); it; ++it) {
            Link<N> *link = it.data();
            link->mass1->links.clear();
            link->mass2->links.clear();
            LinkList<N>::unlistBoth(link);
            retire(link);
        }
        linkIndex.clear();
        massIds.reset();
        for (typename IndexMap<Mass<N>>::iterator it(massIndex); it; ++it) {
            massCells[it.data()->slot].setStepped(false);
            retire(it.data());
        }
        massIndex.clear();
        nextMassNr = 0;
        nextLinkNr = 0;
        massDeleted = false;
    }

    // Frees what was deleted; only when no handler is running. The slot of a link that a
    // long share list still names is kept until the list is compacted. Allocates nothing.
    void collect()
    {
        for (uint32_t slot = deadLinks.first, left = deadLinks.count; left > 0; --left) {
            Link<N> *l = linkRecords.at(slot);
            const uint32_t next = l->nextDead;
            l->~Link();
            if (staleSlots[slot])
                heldSlots.push_back(slot);
            else
                releaseLinkSlot(slot);
            slot = next;
        }
        for (uint32_t slot = deadMasses.first, left = deadMasses.count; left > 0; --left) {
            Mass<N> *m = massRecords.at(slot);
            const uint32_t next = m->nextDead;
            MassCell<N> &cell = massCells[slot];
            if (cell.spilled()) dropSpill(cell.spill);
            m->~Mass();
            massCells.release(slot);
            slot = next;
        }
        deadLinks = {};
        deadMasses = {};
        // compacting costs the length of the long lists: once there are as many stale
        // shares as links, it is paid for by the deletions that made them
        if (staleList.size() > 1024 && staleList.size() > size_t(linkIndex.size())) compactSpills();
        if (massIndex.size() == 0 && linkIndex.size() == 0) giveBackMemory();
    }

    // One simulation step ("bang"); defined, with what it computes and why, in step.h,
    // which is the header to include for a model that steps. alone: on the calling thread
    // only, whatever the setting of threads (a thread that must not wait for others).
    void step(const Bounds *limits, bool alone = false);

    // A block of frames samples at audio rate, with a buffer per signal inlet (in) and
    // outlet (out) of the bindings (signals), each step as step(limits, alone); and a block
    // that keeps every outlet at what it carried last. Defined in signal_step.h, the header to
    // include for them.
    template <typename Sample>
    void stepSignals(const Bounds *limits, const Sample *const *in, Sample *const *out, size_t frames,
                     bool alone = false);
    template <typename Sample>
    void holdSignals(Sample *const *out, size_t frames) const;

    // The threads that step a model big enough to gain from them, the calling thread among
    // them: 1 never starts one; 0 (the default) means automatic, one less than the cores
    // (at least 1); more than maxThreads is taken as maxThreads. Helpers are started by the
    // first step that uses them and stopped when the setting changes or the model goes.
    static constexpr unsigned maxThreads = 64;
    void setThreads(unsigned n)
    {
        n = std::min(n, maxThreads);
        if (n == threadSetting) return;
        threadSetting = n;
        workers.reset();
    }
    unsigned threads() const { return threadSetting; }
    // The helper threads started so far (0 until a step needs them).
    unsigned helperThreads() const { return workers ? workers->size() : 0; }

    // Walks that survive re-entrant deletion. A walk that emits lets the patch send messages
    // back before it goes on; so it runs over a copy of its selection taken when it starts,
    // and passes over what was deleted meanwhile (deleted items stay in memory until collect).
    //
    // The copies, in registry order: every live mass or link, or those of one Id.
    std::vector<Mass<N> *> masses() const { return copyOf(massIndex); }
    std::vector<Link<N> *> links() const { return copyOf(linkIndex); }
    std::vector<Mass<N> *> massesOf(Id id) const { return copyOf(massIds, id); }
    std::vector<Link<N> *> linksOf(Id id) const { return copyOf(linkIds, id); }
    // ... every live mass or link in ascending number, as the lists and saving send them
    std::vector<Mass<N> *> massesByNumber() const { return massIndex.byNumber(); }
    std::vector<Link<N> *> linksByNumber() const { return linkIndex.byNumber(); }
    // ... the links attached to a mass, in order of attachment (a deleted mass has none)
    std::vector<Link<N> *> linksAttachedTo(const Mass<N> &m) const
    {
        std::vector<Link<N> *> items;
        m.links.forEach(linkRecords, [&items](Link<N> *l) { items.push_back(l); });
        return items;
    }

    // f(item) for each item of a copy that is still live when its turn comes.
    template <typename T, typename F>
    static void forEachLive(const std::vector<T *> &items, F &&f)
    {
        for (T *item : items)
            if (!item->dead) f(*item);
    }
    // f(m1, m2) for each pair of two copies, in order, whose masses are both live when its
    // turn comes.
    template <typename F>
    static void forEachLivePair(const std::vector<Mass<N> *> &first, const std::vector<Mass<N> *> &second, F &&f)
    {
        for (Mass<N> *m1 : first)
            for (Mass<N> *m2 : second) {
                if (m1->dead) break;
                if (!m2->dead) f(*m1, *m2);
            }
    }
    template <typename F>
    void forEachMass(F &&f) const
    {
        forEachLive(masses(), f);
    }
    template <typename F>
    void forEachLink(F &&f) const
    {
        forEachLive(links(), f);
    }
    template <typename F>
    void forEachMassOf(Id id, F &&f) const
    {
        forEachLive(massesOf(id), f);
    }
    template <typename F>
    void forEachLinkOf(Id id, F &&f) const
    {
        forEachLive(linksOf(id), f);
    }

private:
    // Deleted items awaiting collection, in order of deletion, chained by slot through the
    // items themselves so that deleting allocates nothing.
    template <typename T>
    struct DeadList {
        uint32_t first = 0;
        T *last = nullptr;
        uint32_t count = 0;
        void add(T *item)
        {
            if (last)
                last->nextDead = item->slot;
            else
                first = item->slot;
            last = item;
            ++count;
        }
    };
    static bool numberable(uint32_t nr) { return nr <= highestNr; }
    template <typename T>
    static std::vector<T *> copyOf(const IndexMap<T> &index)
    {
        std::vector<T *> items;
        items.reserve(size_t(index.size()));
        for (typename IndexMap<T>::iterator it(index); it; ++it) items.push_back(it.data());
        return items;
    }
    template <typename T>
    static std::vector<T *> copyOf(const IDMap<T> &ids, Id id)
    {
        std::vector<T *> items;
        if (const auto *group = ids.find(id))
            for (typename IDMap<T>::Group::iterator it(*group); it; ++it) items.push_back(it.data());
        return items;
    }

    SignalItems<N> itemsOf(const SignalBinding &b, bool tap) const;  // what a binding names as a block begins

    DeadList<Link<N>> deadLinks;
    DeadList<Mass<N>> deadMasses;
    Pool<MassCell<N>> massCells;
    Pool<LinkState<N>> linkStates;
    RecordStore<Mass<N>, Pool<MassCell<N>>::chunkSize> massRecords;  // by the slot of the cell
    RecordStore<Link<N>, Pool<LinkState<N>>::chunkSize> linkRecords;  // by the slot of the state
    MassState<N> nowhere;  // both ends of a released link slot: fixed, so the link never acts

    unsigned threadSetting = 0;  // as set by setThreads
    std::unique_ptr<Workers> workers;  // made by the first step that splits its work
    unsigned stepThreads() const;  // how many threads this step uses
    void stepOnOneThread(const Bounds *limits);
    void stepOnThreads(const Bounds *limits, unsigned threads);
    template <int n>
    friend struct ThreadedStep;

    void retire(Link<N> *l)
    {
        l->dead = true;
        deadLinks.add(l);
    }
    void retire(Mass<N> *m)
    {
        m->dead = true;
        deadMasses.add(m);
    }
    void releaseLinkSlot(uint32_t slot)
    {
        linkStates.release(slot);
        linkStates[slot].a = linkStates[slot].b = &nowhere;
        if (slot < linkShares.size()) linkShares[slot] = LinkShare<N>();
        if (slot < slotKeys.size()) slotKeys[slot] = 0;
    }

    // Room for at least n in v, growing geometrically.
    template <typename V>
    static void makeRoom(V &v, size_t n)
    {
        if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
    }

    std::vector<LinkShare<N>> linkShares;  // by link slot, filled by the link pass of a step

    std::vector<uint32_t> slotKeys;  // by link slot: the link's key in the registry, its bit-reversed number

    // Files the link's shares with both masses, each list kept in the registry's order; a
    // link from a mass to itself is pushed as mass1, then as mass2.
    void attach(Link<N> *link)
    {
        slotKeys[link->slot] = IndexMap<Link<N>>::keyOf(uint32_t(link->nr));
        for (MassCell<N> *cell : {&massCells[link->mass1->slot], &massCells[link->mass2->slot]})
            cell->lastLink = std::max(cell->lastLink, uint32_t(link->slot) + 1);
        insertShare(link->mass1->slot, link->slot);
        insertShare(link->mass2->slot, link->slot | ShareEntry::secondEnd);
    }
    bool before(uint32_t x, uint32_t y) const
    {
        const uint32_t kx = slotKeys[ShareEntry::slotOf(x)], ky = slotKeys[ShareEntry::slotOf(y)];
        return kx != ky ? kx < ky : (x & ShareEntry::secondEnd) < (y & ShareEntry::secondEnd);
    }

    // Masses with more links than fit in their cell keep them here; the cell holds the index.
    // A long list is not kept sorted while links come: a mass linked to thousands of others
    // would shift half its list for every new link. It is sorted once, before the next step.
    // Nor is it scanned when a link goes: the link's slot is marked stale, and the list is
    // compacted before the next step (or once stale shares are as many as links); the slot
    // is not given to another link before that.
    std::vector<Spill> spills;
    // Every list that deleting appends to has room for all it can take, made while creating.
    std::vector<uint32_t> freeSpills;  // room for every spill
    std::vector<uint32_t> unsortedSpills;  // room for one more per share list a link may spill
    std::vector<uint32_t> dirtySpills;  // room for every spill; a spill is listed once
    std::vector<uint8_t> staleSlots;  // by link slot: deleted, still named by a long list
    std::vector<uint32_t> staleList;  // the stale slots; room for every slot
    std::vector<uint32_t> heldSlots;  // stale slots whose link is freed; room for every slot

    // The room that making a link between m1 and m2 and attaching it takes: every vector by
    // link slot, and the shares that both masses add.
    void makeLinkRoom(Mass<N> *m1, Mass<N> *m2)
    {
        const size_t slots = linkStates.used();
        if (linkShares.size() < slots) linkShares.resize(std::max(slots, 2 * linkShares.size()));
        if (slotKeys.size() < slots) slotKeys.resize(linkShares.size());
        if (staleSlots.size() < slots) staleSlots.resize(linkShares.size());
        makeRoom(staleList, slots);
        makeRoom(heldSlots, slots);
        makeRoom(unsortedSpills, unsortedSpills.size() + 2);
        MassCell<N> &c1 = massCells[m1->slot];
        if (m1 == m2) {
            makeShareRoom(c1, 2, 0);
            return;
        }
        makeShareRoom(c1, 1, 0);
        const bool firstSpills = c1.count() == MassCell<N>::inlineShares;
        makeShareRoom(massCells[m2->slot], 1, firstSpills ? 1 : 0);
    }
    // Room for extra more shares in a cell; a list that spills now takes the spare-th free
    // spill from the top, as insertShare will.
    void makeShareRoom(MassCell<N> &cell, uint32_t extra, uint32_t spare)
    {
        const uint32_t count = cell.count();
        if (count + extra <= MassCell<N>::inlineShares) return;
        if (count > MassCell<N>::inlineShares) {
            makeRoom(spills[cell.spill].shares, count + extra);
        }
        else {
            while (freeSpills.size() <= spare) {
                makeRoom(freeSpills, spills.size() + 1);
                makeRoom(dirtySpills, spills.size() + 1);
                spills.emplace_back();
                freeSpills.insert(freeSpills.begin(), uint32_t(spills.size() - 1));
            }
            makeRoom(spills[freeSpills[freeSpills.size() - 1 - spare]].shares, count + extra);
        }
    }

    // A long list into the registry's order.
    void sortShares(Spill &spill)
    {
        std::sort(spill.shares.begin(), spill.shares.end(), [this](uint32_t x, uint32_t y) { return before(x, y); });
        spill.sorted = true;
    }
    void sortSpills()
    {
        for (uint32_t s : unsortedSpills) {
            Spill &spill = spills[s];
            if (spill.sorted) continue;  // sorted on its way back inline, or listed twice
            sortShares(spill);
        }
        unsortedSpills.clear();
    }

    const uint32_t *sharesOf(const MassCell<N> &cell) const
    {
        return cell.spilled() ? spills[cell.spill].shares.data() : cell.inlined;
    }
    uint32_t newSpill(uint32_t owner)
    {
        const uint32_t s = freeSpills.back();
        freeSpills.pop_back();
        spills[s].owner = owner;
        return s;
    }
    // Frees its memory; a spill listed as dirty stays listed, and is passed over if unused.
    void dropSpill(uint32_t s)
    {
        std::vector<uint32_t>().swap(spills[s].shares);
        spills[s].sorted = true;
        spills[s].owner = Spill::noOwner;
        freeSpills.push_back(s);
    }

    // Room was made by makeLinkRoom.
    void insertShare(uint32_t massSlot, uint32_t share)
    {
        MassCell<N> &cell = massCells[massSlot];
        const uint32_t count = cell.count();
        if (count >= MassCell<N>::inlineShares) {
            if (count == MassCell<N>::inlineShares) {
                const uint32_t s = newSpill(massSlot);
                spills[s].shares.assign(cell.inlined, cell.inlined + count);
                cell.spill = s;
            }
            const uint32_t s = cell.spill;
            spills[s].shares.push_back(share);
            if (spills[s].sorted) {
                spills[s].sorted = false;
                unsortedSpills.push_back(s);
            }
            cell.setCount(count + 1);
            return;
        }
        cell.setCount(count + 1);
        // insertion sort step: shift later shares up by one
        uint32_t *list = cell.inlined;
        uint32_t at = count;
        while (at > 0 && before(share, list[at - 1])) {
            list[at] = list[at - 1];
            --at;
        }
        list[at] = share;
    }
    // A mass that is being deleted keeps its list as it is: it is never stepped again, and
    // scanning it once per link would make deleting a mass with n links cost n squared. A
    // short list loses the link's shares at once; a long one later (compactSpills).
    void detach(Link<N> *link)
    {
        const uint32_t slot = link->slot;
        for (Mass<N> *m : {link->mass1, link->mass2}) {
            if (m->dead) continue;
            MassCell<N> &cell = massCells[m->slot];
            const uint32_t count = cell.count();
            if (count > MassCell<N>::inlineShares) {
                if (!staleSlots[slot]) {
                    staleSlots[slot] = 1;
                    staleList.push_back(slot);
                }
                const uint32_t s = cell.spill;
                if (!spills[s].dirty) {
                    spills[s].dirty = true;
                    dirtySpills.push_back(s);
                }
            }
            else {
                uint32_t *list = cell.inlined;
                uint32_t kept = 0;
                cell.lastLink = 0;
                for (uint32_t k = 0; k < count; ++k)
                    if (ShareEntry::slotOf(list[k]) != slot) {
                        list[kept++] = list[k];
                        cell.lastLink = std::max(cell.lastLink, ShareEntry::slotOf(list[k]) + 1);
                    }
                cell.setCount(kept);
            }
            if (link->mass1 == link->mass2) break;
        }
    }
    // Takes the shares of stale slots out of every long list that may hold them; a list
    // short enough goes back into its cell. Then the stale slots are free to be given again.
    void compactSpills()
    {
        if (staleList.empty()) return;
        for (uint32_t s : dirtySpills) {
            Spill &spill = spills[s];
            if (!spill.dirty) continue;
            spill.dirty = false;
            if (spill.owner == Spill::noOwner) continue;
            MassCell<N> &cell = massCells[spill.owner];
            uint32_t kept = 0;
            cell.lastLink = 0;
            for (uint32_t share : spill.shares) {
                const uint32_t slot = ShareEntry::slotOf(share);
                if (staleSlots[slot]) continue;
                spill.shares[kept++] = share;
                cell.lastLink = std::max(cell.lastLink, slot + 1);
            }
            spill.shares.resize(kept);
            cell.setCount(kept);
            if (kept <= MassCell<N>::inlineShares) {
                if (!spill.sorted) sortShares(spill);
                std::copy(spill.shares.begin(), spill.shares.end(), cell.inlined);
                dropSpill(s);
            }
        }
        dirtySpills.clear();
        for (uint32_t slot : staleList) staleSlots[slot] = 0;
        staleList.clear();
        for (uint32_t slot : heldSlots) releaseLinkSlot(slot);
        heldSlots.clear();
    }

    // With no item left and none to collect, the pools and tables go too.
    void giveBackMemory()
    {
        if (massCells.used() + linkStates.used() <= Pool<MassCell<N>>::chunkSize) return;
        massCells.clear();
        linkStates.clear();
        massRecords.clear();
        linkRecords.clear();
        std::vector<LinkShare<N>>().swap(linkShares);
        std::vector<uint32_t>().swap(slotKeys);
        std::vector<Spill>().swap(spills);
        std::vector<uint32_t>().swap(freeSpills);
        std::vector<uint32_t>().swap(unsortedSpills);
        std::vector<uint32_t>().swap(dirtySpills);
        std::vector<uint8_t>().swap(staleSlots);
        std::vector<uint32_t>().swap(staleList);
        std::vector<uint32_t>().swap(heldSlots);
    }
};

}  // namespace velk

#endif
