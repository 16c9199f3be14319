// velk - the model of one object: its masses and links, their registries and counters, their
// state by field and its step; the only door to any of them.
#ifndef VELK_MODEL_MODEL_H
#define VELK_MODEL_MODEL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "link.h"
#include "mass.h"
#include "records.h"
#include "registry.h"
#include "share_lists.h"
#include "signals.h"
#include "step.h"
#include "step_state.h"
#include "workers.h"

namespace velk {

// The highest number a mass or a link can carry, 2^31 - 2: every counter then stays a
// positive 32-bit integer (2^31 - 1 at most), which a save holds and every host restores, and
// no item carries 2^31 - 1, to which a number too large for 32 bits saturates, so such a
// number names no item. A mass or link beyond it is refused.
constexpr uint32_t highestNr = 0x7ffffffeu;

template <int N>
struct SignalItems;

// Why the model turns a change down; none: it was made.
enum class Refusal {
    none,
    indexOutOfRange,  // a number that no item may carry (beyond highestNr)
    indexAlreadyUsed,  // the number of a live item
    indexNotFound,  // a number that no live mass carries
    noNormalLinkIn1D,
    noSuchLinkKind,
    nullDirection,  // stored weights with which the link would never act
    invalidDirection,  // stored weights that no direction gives
    numberOfLiveItem,  // a counter at or below the number of a live item
    massesNotNumbered,  // the masses would not be numbered 0 to count-1
};

// A mass as "save" writes it and the restore messages bring it back, bit for bit.
template <int N>
struct SavedMass {
    uint32_t nr = 0;
    MassDef<N> def;
    MassState<N> state;  // invM is the definition's
};

// A link likewise; its masses by number.
template <int N>
struct SavedLink {
    uint32_t nr = 0;
    uint32_t kind = plainLink;  // as read: restoring checks it
    uint32_t mass1 = 0, mass2 = 0;
    LinkDef<N> def;  // the weights are the stored ones
    float D2 = 0, L = 0, prevLength = 0;
};

// The counters that number new items, and whether a mass was deleted since the model was
// last empty, from which on the masses are no longer numbered 0 to count-1.
struct Numbers {
    uint32_t nextMass = 0;
    uint32_t nextLink = 0;
    bool massDeleted = false;
};

// Items leave the registries at once when they are deleted, but their memory is kept until
// collect(): a handler that is still emitting (and so may be re-entered by the patch) can
// hold a pointer to an item that a nested message deleted, and must find it marked dead
// rather than freed.
//
// The records (Mass, Link) are what handlers see, read-only; what the step reads and writes
// lives apart, by field (step_state.h), under the slot of the record, and every change goes
// through the model's operations.
template <int N>
class Model {
public:
    // The most threads a step takes (setThreads).
    static constexpr unsigned maxThreads = maxStepThreads;

    Model() = default;
    Model(const Model &) = delete;
    Model &operator=(const Model &) = delete;
    ~Model()
    {
        clear();
        collect();
    }

    // --- finding

    // Numbers come from messages as signed integers; a negative one names no item.
    const Mass<N> *findMass(int32_t nr) const
    {
        const uint32_t slot = nr < 0 ? noSlot : massIndex.find(uint32_t(nr));
        return slot == noSlot ? nullptr : massRecords.at(slot);
    }
    const Link<N> *findLink(int32_t nr) const
    {
        const uint32_t slot = nr < 0 ? noSlot : linkIndex.find(uint32_t(nr));
        return slot == noSlot ? nullptr : linkRecords.at(slot);
    }
    size_t massCount() const { return size_t(massIndex.size()); }
    size_t linkCount() const { return size_t(linkIndex.size()); }
    Numbers numbers() const { return counters; }

    // --- making

    // A new mass, numbered and filed; null, and nothing made, once the numbers have run out
    // (beyond highestNr). All or nothing: whatever can fail (run out of memory) comes before
    // the mass is numbered and stepped, and undoes what it did.
    const Mass<N> *addMass(const MassDef<N> &def)
    {
        return counters.nextMass > highestNr ? nullptr : &addMassNumbered(counters.nextMass, def);
    }

    // A new link between two live masses, numbered, filed and attached to both; null, as for
    // a mass, once the numbers have run out. All or nothing, as a mass: the room that filing
    // its shares takes is made first.
    const Link<N> *addLink(const LinkDef<N> &def, const Mass<N> &m1, const Mass<N> &m2)
    {
        return counters.nextLink > highestNr ? nullptr : &addLinkNumbered(counters.nextLink, def, m1.slot, m2.slot);
    }
    // How many more links can be numbered.
    uint64_t numbersLeftForLinks() const { return uint64_t(highestNr) + 1 - counters.nextLink; }

    // A mass as it was saved, under its number. The masses are no longer numbered 0 to
    // count-1 where that leaves a gap.
    Refusal restoreMass(const SavedMass<N> &saved)
    {
        if (saved.nr > highestNr) return Refusal::indexOutOfRange;
        if (findMass(int32_t(saved.nr))) return Refusal::indexAlreadyUsed;
        const Mass<N> &m = addMassNumbered(saved.nr, saved.def);
        MassState<N> state = saved.state;
        state.invM = massColumns.invM[m.slot];
        for (int i = 0; i < N; ++i) state.pos[i] = saved.def.pos[i];
        massColumns.set(m.slot, state);
        if (massCount() != counters.nextMass) counters.massDeleted = true;
        return Refusal::none;
    }

    // A link as it was saved, under its number, between masses that are there.
    Refusal restoreLink(const SavedLink<N> &saved)
    {
        if (saved.kind == normalLink && N == 1) return Refusal::noNormalLinkIn1D;
        if (saved.kind > normalLink) return Refusal::noSuchLinkKind;
        // the weights must be those of a direction that tLink or nLink would take
        switch (checkStoredWeights<N>(int32_t(saved.kind), saved.def.weights)) {
        case Direction::valid:
            break;
        case Direction::null:
            return Refusal::nullDirection;
        case Direction::invalid:
            return Refusal::invalidDirection;
        }
        if (saved.nr > highestNr) return Refusal::indexOutOfRange;
        if (findLink(int32_t(saved.nr))) return Refusal::indexAlreadyUsed;
        const Mass<N> *m1 = saved.mass1 <= highestNr ? findMass(int32_t(saved.mass1)) : nullptr;
        const Mass<N> *m2 = saved.mass2 <= highestNr ? findMass(int32_t(saved.mass2)) : nullptr;
        if (!m1 || !m2) return Refusal::indexNotFound;
        LinkDef<N> def = saved.def;
        def.kind = int32_t(saved.kind);
        const Link<N> &l = addLinkNumbered(saved.nr, def, m1->slot, m2->slot);
        linkColumns.D2[l.slot] = saved.D2;
        linkColumns.L[l.slot] = saved.L;
        linkColumns.prevLength[l.slot] = saved.prevLength;
        return Refusal::none;
    }

    // The counters as they were saved: past every live number, and numbering the masses 0 to
    // count-1 unless a mass was deleted.
    Refusal restoreNumbers(const Numbers &saved)
    {
        if (saved.nextMass > highestNr + 1 || saved.nextLink > highestNr + 1)
            return Refusal::indexOutOfRange;
        uint32_t massesBelow = 0, linksBelow = 0;  // one past the highest live number
        visitMasses([&](const Mass<N> &m) { massesBelow = std::max(massesBelow, uint32_t(m.nr) + 1); });
        visitLinks([&](const Link<N> &l) { linksBelow = std::max(linksBelow, uint32_t(l.nr) + 1); });
        if (saved.nextMass < massesBelow || saved.nextLink < linksBelow) return Refusal::numberOfLiveItem;
        if (!saved.massDeleted && massCount() != saved.nextMass) return Refusal::massesNotNumbered;
        counters = saved;
        return Refusal::none;
    }

    // --- reading an item

    // The Id of an item, also of one deleted while a handler still holds it.
    Id idOf(const Mass<N> &m) const { return m.dead ? retiredIds[m.group] : massIds.idOf(m); }
    Id idOf(const Link<N> &l) const { return l.dead ? retiredIds[l.group] : linkIds.idOf(l); }
    MassState<N> state(const Mass<N> &m) const { return massColumns.get(m.slot); }
    LinkState<N> state(const Link<N> &l) const { return linkColumns.get(l.slot); }
    bool mobile(const Mass<N> &m) const { return massColumns.invM[m.slot] != 0; }
    const Mass<N> &mass1(const Link<N> &l) const { return *massRecords.at(linkColumns.a[l.slot]); }
    const Mass<N> &mass2(const Link<N> &l) const { return *massRecords.at(linkColumns.b[l.slot]); }
    // The weights as stored (all 0 for a plain link).
    LinkWeights weights(const Link<N> &l) const
    {
        auto it = storedWeights.find(l.slot);
        return it == storedWeights.end() ? LinkWeights() : it->second;
    }
    SavedMass<N> saved(const Mass<N> &m) const
    {
        SavedMass<N> s;
        s.nr = uint32_t(m.nr);
        s.def.id = idOf(m);
        s.def.mobile = mobile(m);
        s.def.M = m.M;
        s.state = state(m);
        for (int i = 0; i < N; ++i) s.def.pos[i] = s.state.pos[i];
        return s;
    }
    SavedLink<N> saved(const Link<N> &l) const
    {
        const LinkState<N> st = state(l);
        SavedLink<N> s;
        s.nr = uint32_t(l.nr);
        s.kind = uint32_t(st.kind);
        s.mass1 = uint32_t(mass1(l).nr);
        s.mass2 = uint32_t(mass2(l).nr);
        s.def.id = idOf(l);
        s.def.kind = st.kind;
        s.def.K = st.K;
        s.def.D1 = st.D1;
        s.def.weights = weights(l);
        s.def.pow = st.pow;
        s.def.Lmin = st.Lmin;
        s.def.Lmax = st.Lmax;
        s.D2 = st.D2;
        s.L = st.L;
        s.prevLength = st.prevLength;
        return s;
    }

    // --- changing an item

    // One component of the force accumulator, overwritten; it acts during the next step only.
    void setForce(const Mass<N> &m, int axis, float v) { massColumns.force[axis][m.slot] = v; }
    // ... added to (addToForce).
    void addForce(const Mass<N> &m, int axis, float v) { addToForce(massColumns.force[axis][m.slot], v); }
    // Both pos and pos2: a placed mass starts again from rest along that axis.
    void place(const Mass<N> &m, int axis, float v)
    {
        massColumns.pos[axis][m.slot] = massColumns.pos2[axis][m.slot] = v;
    }
    // Fixed (false) or free to move (true), by the rule of creation.
    void setMobile(const Mass<N> &m, bool on) { massColumns.invM[m.slot] = MassState<N>::inverseMass(on, m.M); }
    // Refiled under another Id; failing to make room there (out of memory) changes nothing.
    void setId(const Mass<N> &m, Id id) { massIds.refile(record(m), id); }
    void setId(const Link<N> &l, Id id) { linkIds.refile(record(l), id); }
    void setStiffness(const Link<N> &l, float k) { linkColumns.K[l.slot] = k; }
    void setDamping(const Link<N> &l, float d1) { linkColumns.D1[l.slot] = d1; }
    void setSpeedDamping(const Link<N> &l, float d2) { linkColumns.D2[l.slot] = d2; }
    // The length measured at the previous step is set too, so the next step's D1 term sees
    // the link as having grown from the new rest length.
    void setRestLength(const Link<N> &l, float v) { linkColumns.L[l.slot] = linkColumns.prevLength[l.slot] = v; }
    // The whole state, as a restore or a test sets it.
    void setState(const Mass<N> &m, const MassState<N> &s) { massColumns.set(m.slot, s); }
    // Every field but the kind and the weights, which stay what the link was made with.
    void setState(const Link<N> &l, const LinkState<N> &s)
    {
        LinkState<N> kept = s;
        kept.kind = linkColumns.kind[l.slot];
        for (int i = 0; i < N; ++i) kept.w[i] = linkColumns.w[i][l.slot];
        linkColumns.set(l.slot, kept);
    }

    // --- deleting

    // Takes a link out of the registries and the lists of its masses. Allocates nothing.
    void deleteLink(const Link<N> &link)
    {
        Link<N> &l = record(link);
        linkIds.erase(l);
        linkIndex.remove(uint32_t(l.nr));
        bindings.dropLink(l.nr);
        const uint32_t ends[2] = {linkColumns.a[l.slot], linkColumns.b[l.slot]};
        for (int e = 0; e < (ends[0] == ends[1] ? 1 : 2); ++e)
            if (!massRecords.at(ends[e])->dead) lists.remove(ends[e], l.slot);
        retire(l);
    }

    // Deletes a link that announce(link) is told of first, while it still stands; announce
    // may delete it itself (or empty the model), and then it is not deleted twice.
    template <typename Announce>
    void deleteLink(const Link<N> &link, Announce &&announce)
    {
        announce(link);
        if (!link.dead) deleteLink(link);
    }

    // Deletes a mass with its links. The mass leaves the registries first, so that nothing
    // done while its links are announced can select it, link to it or delete it twice; then
    // its links go, in order of attachment, each announced by announceLink as deleteLink does,
    // and announceMass(mass) is told last. From the first deletion of a mass on, the masses
    // are no longer numbered 0 to count-1. Allocates nothing.
    template <typename AnnounceLink, typename AnnounceMass>
    void deleteMass(const Mass<N> &mass, AnnounceLink &&announceLink, AnnounceMass &&announceMass)
    {
        Mass<N> &m = record(mass);
        massIds.erase(m);
        massIndex.remove(uint32_t(m.nr));
        bindings.dropMass(m.nr);
        retire(m);
        lists.setStepped(m.slot, false);
        counters.massDeleted = true;
        // Its list is taken out whole first, while nothing else can change it: a long list
        // may still name links that are gone, and a step while the links are announced
        // would compact it.
        uint32_t few[ShareLists::inlined];
        std::vector<uint32_t> many;
        const uint32_t n = lists.takeOut(m.slot, few, many);
        uint32_t *list = n ? few : many.data();
        const size_t count = n ? n : many.size();
        size_t kept = 0;
        for (size_t k = 0; k < count; ++k) {
            const uint32_t slot = ShareEntry::linkSlotOf(list[k]);
            if (!lists.stale(slot) && !linkRecords.at(slot)->dead) list[kept++] = slot;
        }
        std::sort(list, list + kept,
                  [this](uint32_t x, uint32_t y) { return linkRecords.at(x)->attached < linkRecords.at(y)->attached; });
        for (size_t k = 0; k < kept; ++k) {
            const Link<N> &l = *linkRecords.at(list[k]);
            if (!l.dead) deleteLink(l, announceLink);  // a link to itself is listed twice
        }
        announceMass(mass);
    }
    void deleteMass(const Mass<N> &mass)
    {
        deleteMass(
            mass, [](const Link<N> &) {}, [](const Mass<N> &) {});
    }

    // Empties the model: links first, then the masses. The masses' lists are left as they
    // are, since no mass that has them is stepped again. Allocates nothing, so it works when
    // memory has run out.
    void clear()
    {
        for (typename SlotIndex::iterator it(linkIndex); it; ++it) retire(*linkRecords.at(it.data()));
        linkIds.reset();
        linkIndex.clear();
        for (typename SlotIndex::iterator it(massIndex); it; ++it) {
            lists.setStepped(it.data(), false);
            retire(*massRecords.at(it.data()));
        }
        massIds.reset();
        massIndex.clear();
        counters = Numbers();
    }

    // Frees what was deleted; only when no handler is running. The slot of a link that a
    // long share list still names is kept until the list is compacted. Allocates nothing.
    void collect()
    {
        for (uint32_t slot = deadLinks.first, left = deadLinks.count; left > 0; --left) {
            Link<N> *l = linkRecords.at(slot);
            const uint32_t next = l->groupAt;
            l->~Link();
            storedWeights.erase(slot);
            if (lists.stale(slot))
                lists.hold(slot);
            else
                releaseLinkSlot(slot);
            slot = next;
        }
        for (uint32_t slot = deadMasses.first, left = deadMasses.count; left > 0; --left) {
            Mass<N> *m = massRecords.at(slot);
            const uint32_t next = m->groupAt;
            m->~Mass();
            lists.releaseMass(slot);
            massColumns.set(slot, MassState<N>());
            massSlots.release(slot);
            slot = next;
        }
        deadLinks = {};
        deadMasses = {};
        retiredIds.clear();
        // compacting costs the length of the long lists: once there are as many stale
        // shares as links, it is paid for by the deletions that made them
        if (lists.worthCompacting(linkCount())) compactLists();
        if (massCount() == 0 && linkCount() == 0) giveBackMemory();
    }

    // --- the whole model

    // The mass nearest to (x, y) in the plane of the first two axes, by the float sum of the
    // squared differences; of equally near masses the first in registry order. Null for a
    // model without masses.
    template <int n = N, typename = std::enable_if_t<(n >= 2)>>
    const Mass<N> *nearestMass(float x, float y) const
    {
        const Mass<N> *nearest = nullptr;
        float best = 0;
        for (typename SlotIndex::iterator it(massIndex); it; ++it) {
            const uint32_t slot = it.data();
            const float dx = massColumns.pos[0][slot] - x;
            const float dy = massColumns.pos[1][slot] - y;
            const float d = dx * dx + dy * dy;
            if (!nearest || d < best) {
                nearest = massRecords.at(slot);
                best = d;
            }
        }
        return nearest;
    }

    // One simulation step ("bang"): the literal step's bits (step.h says what and why).
    // alone: on the calling thread only, whatever the setting of threads (a thread that must
    // not wait for others).
    void step(const Bounds *limits, bool alone = false)
    {
        if (massIndex.size() == 0) return;  // and so no link either
        compactLists();
        const StepParts<N> parts{massColumns, linkColumns, lists, massSlots.used(), linkSlots.used(), linkSlots.reach()};
        velk::step(parts, limits, alone ? 1 : stepThreads(massSlots.used() + linkSlots.used(), threadSetting),
                   workers);
    }

    // A block of frames samples at audio rate, with a buffer per signal inlet (in) and
    // outlet (out) of the bindings (signals()), each step as step(limits, alone); and a block
    // that keeps every outlet at what it carried last. Defined in signal_step.h, the header to
    // include for them.
    template <typename Sample>
    void stepSignals(const Bounds *limits, const Sample *const *in, Sample *const *out, size_t frames,
                     bool alone = false);
    template <typename Sample>
    void holdSignals(Sample *const *out, size_t frames) const;

    // What a signal object's inlets and outlets are bound to (signals.h): the model keeps them
    // so that deleting an item unbinds what named it; kept by clear().
    SignalBindings &signals() { return bindings; }
    const SignalBindings &signals() const { return bindings; }

    // The threads that step a model big enough to gain from them, the calling thread among
    // them: 1 never starts one; 0 (the default) means automatic, one less than the cores
    // (at least 1); more than maxThreads is taken as maxThreads. Helpers are started by the
    // first step that uses them and stopped when the setting changes or the model goes.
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

    // --- walks

    // f(item) for every live mass or link in registry order, for a walk that sends nothing
    // and changes nothing.
    template <typename F>
    void visitMasses(F &&f) const
    {
        for (typename SlotIndex::iterator it(massIndex); it; ++it) f(*massRecords.at(it.data()));
    }
    template <typename F>
    void visitLinks(F &&f) const
    {
        for (typename SlotIndex::iterator it(linkIndex); it; ++it) f(*linkRecords.at(it.data()));
    }

    // Walks that survive re-entrant deletion. A walk that emits lets the patch send messages
    // back before it goes on; so it runs over a copy of its selection taken when it starts,
    // and passes over what was deleted meanwhile (deleted items stay in memory until collect).
    //
    // The copies, in registry order: every live mass or link, or those of one Id.
    std::vector<const Mass<N> *> masses() const { return copyOf(massIndex, massRecords); }
    std::vector<const Link<N> *> links() const { return copyOf(linkIndex, linkRecords); }
    std::vector<const Mass<N> *> massesOf(Id id) const { return copyOf(massIds, id); }
    std::vector<const Link<N> *> linksOf(Id id) const { return copyOf(linkIds, id); }
    // ... every live mass or link in ascending number, as the lists and saving send them
    std::vector<const Mass<N> *> massesByNumber() const { return recordsOf(massIndex.byNumber(), massRecords); }
    std::vector<const Link<N> *> linksByNumber() const { return recordsOf(linkIndex.byNumber(), linkRecords); }
    // ... the links attached to a mass, in order of attachment (a deleted mass has none)
    std::vector<const Link<N> *> linksAttachedTo(const Mass<N> &m) const
    {
        std::vector<const Link<N> *> items;
        if (m.dead) return items;
        lists.forEachEntry(m.slot, [&](uint32_t e) {
            const uint32_t slot = ShareEntry::linkSlotOf(e);
            if (lists.stale(slot)) return;
            const Link<N> *l = linkRecords.at(slot);
            if (!l->dead && (items.empty() || items.back() != l)) items.push_back(l);
        });
        std::sort(items.begin(), items.end(),
                  [](const Link<N> *x, const Link<N> *y) { return x->attached < y->attached; });
        items.erase(std::unique(items.begin(), items.end()), items.end());
        return items;
    }

    // f(item) for each item of a copy that is still live when its turn comes.
    template <typename T, typename F>
    static void forEachLive(const std::vector<const T *> &items, F &&f)
    {
        for (const T *item : items)
            if (!item->dead) f(*item);
    }
    // f(m1, m2) for each pair of two copies, in order, whose masses are both live when its
    // turn comes.
    template <typename F>
    static void forEachLivePair(const std::vector<const Mass<N> *> &first, const std::vector<const Mass<N> *> &second,
                                F &&f)
    {
        for (const Mass<N> *m1 : first)
            for (const Mass<N> *m2 : second) {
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
    static constexpr uint32_t noSlot = UINT32_MAX;
    using SlotIndex = IndexMap<uint32_t, noSlot>;
    static constexpr size_t recordChunk = 1024;
    using MassRecords = RecordStore<Mass<N>, recordChunk>;
    using LinkRecords = RecordStore<Link<N>, recordChunk>;
    using MassGroup = typename IDMap<Mass<N>, MassRecords>::Group;
    using LinkGroup = typename IDMap<Link<N>, LinkRecords>::Group;
    friend struct SignalItems<N>;

    // Deleted items awaiting collection, in order of deletion, chained by slot through the
    // items themselves (groupAt, once they have left their groups), so that deleting
    // allocates nothing.
    template <typename T>
    struct DeadList {
        uint32_t first = 0;
        T *last = nullptr;
        uint32_t count = 0;
        void add(T *item)
        {
            if (last)
                last->groupAt = item->slot;
            else
                first = item->slot;
            last = item;
            ++count;
        }
    };

    MassRecords massRecords;  // by slot
    LinkRecords linkRecords;
    SlotIndex linkIndex;  // the live links
    IDMap<Link<N>, LinkRecords> linkIds{linkRecords};
    SlotIndex massIndex;  // the live masses
    IDMap<Mass<N>, MassRecords> massIds{massRecords};
    Numbers counters;
    uint32_t nextAttachment = 0;  // the order of attachment of the next link

    Slots massSlots;
    LinkSlots linkSlots;
    MassColumns<N> massColumns;
    LinkColumns<N> linkColumns;
    ShareLists lists;
    std::unordered_map<uint32_t, LinkWeights> storedWeights;  // by link slot, of the links that keep any
    Vector<Id> retiredIds;  // of the items awaiting collection, which keep the number of theirs

    DeadList<Link<N>> deadLinks;
    DeadList<Mass<N>> deadMasses;

    SignalBindings bindings;
    unsigned threadSetting = 0;  // as set by setThreads
    std::unique_ptr<Workers> workers;  // made by the first step that splits its work

    Mass<N> &record(const Mass<N> &m) { return *massRecords.at(m.slot); }
    Link<N> &record(const Link<N> &l) { return *linkRecords.at(l.slot); }

    // The registry key of an entry's link, which orders the share lists.
    auto keyOf() const
    {
        return [this](uint32_t entry) {
            return SlotIndex::keyOf(uint32_t(linkRecords.at(ShareEntry::linkSlotOf(entry))->nr));
        };
    }

    template <typename Store>
    static auto recordsOf(const std::vector<uint32_t> &slots, const Store &records)
    {
        std::vector<const std::remove_pointer_t<decltype(records.at(0))> *> items(slots.size());
        for (size_t k = 0; k < slots.size(); ++k) items[k] = records.at(slots[k]);
        return items;
    }

    SignalItems<N> itemsOf(const SignalBinding &b, bool tap);  // what a binding names as a block begins
    template <typename Store>
    static auto copyOf(const SlotIndex &index, const Store &records)
    {
        std::vector<const std::remove_pointer_t<decltype(records.at(0))> *> items;
        items.reserve(size_t(index.size()));
        for (typename SlotIndex::iterator it(index); it; ++it) items.push_back(records.at(it.data()));
        return items;
    }
    template <typename T, typename Store>
    static std::vector<const T *> copyOf(const IDMap<T, Store> &ids, Id id)
    {
        std::vector<const T *> items;
        if (const auto *group = ids.find(id)) group->forEach([&items](const T &item) { items.push_back(&item); });
        return items;
    }

    // Out of its group by now, or its groups are about to go: it keeps its Id apart.
    template <typename T>
    void retire(T &item, DeadList<T> &dead)
    {
        retiredIds.push_back(idOf(item));
        item.group = uint32_t(retiredIds.size() - 1);
        item.dead = 1;
        dead.add(&item);
    }
    void retire(Link<N> &l) { retire(l, deadLinks); }
    void retire(Mass<N> &m) { retire(m, deadMasses); }
    // Room for the Id of every item that has a record, live or awaiting collection, so that
    // deleting allocates nothing.
    void reserveRetired()
    {
        const size_t records = massSlots.used() + linkSlots.used() + 1;
        if (retiredIds.capacity() < records) retiredIds.reserve(std::max(records, 2 * retiredIds.capacity()));
    }
    void releaseLinkSlot(uint32_t slot)
    {
        linkColumns.release(slot);
        linkSlots.release(slot);
    }
    void compactLists()
    {
        if (lists.tidy()) return;
        lists.compact(keyOf(), [this](uint32_t slot) { releaseLinkSlot(slot); });
    }

    // Room for one more slot of masses: the columns, the lists and the records, and the
    // first block, which is no mass's: slot 0 is where the link slots that no link holds
    // point, and masses begin with a block of their own, so that a mass numbered n is where
    // its number puts it in its block. Returns the slot.
    uint32_t massRoom()
    {
        if (massSlots.used() == 0) {
            grow(massSlots, slotBlock, [this](size_t n, size_t kept) {
                massColumns.reserve(n * slotBlock, kept * slotBlock);
                lists.reserveMasses(n, kept);
            });
            for (size_t k = 0; k < slotBlock; ++k) massSlots.acquire();
            massColumns.zeroBlock(0);
            lists.zeroMassBlock(0);
        }
        const uint32_t slot = massSlots.next();
        grow(massSlots, size_t(slot) + 1, [this](size_t n, size_t kept) {
            massColumns.reserve(n * slotBlock, kept * slotBlock);
            lists.reserveMasses(n, kept);
        });
        massRecords.room(slot);
        return slot;
    }
    // Room for a link between the masses of slots a and b, where it goes.
    LinkSlots::Place linkRoom(uint32_t a, uint32_t b)
    {
        const LinkSlots::Place place = linkSlots.place(a, b);
        grow(linkSlots, size_t(place.slot) + 1,
             [this](size_t n, size_t kept) { linkColumns.reserve(n * slotBlock, kept * slotBlock); });
        linkSlots.reserve(linkSlots.used() + slotBlock);
        lists.reserveLinks(size_t(place.slot) + 1);
        linkRecords.room(place.slot);
        return place;
    }
    // Room for the blocks of slots up to `slots`, and in the free list for them.
    template <typename S, typename Reserve>
    static void grow(S &s, size_t slots, Reserve &&reserve)
    {
        const size_t blocks = (slots + slotBlock - 1) / slotBlock;
        reserve(blocks, s.blocks());
        s.reserve(blocks * slotBlock);
    }
    // A slot given out: a fresh block is made whole first.
    template <typename Zero>
    static uint32_t take(Slots &s, Zero &&zero)
    {
        const bool fresh = s.next() == s.used();
        const uint32_t slot = s.acquire();
        if (fresh && slot % slotBlock == 0) zero(slot);
        return slot;
    }

    const Mass<N> &addMassNumbered(uint32_t nr, const MassDef<N> &def)
    {
        const uint32_t slot = massRoom();
        reserveRetired();
        take(massSlots, [this](uint32_t first) {
            massColumns.zeroBlock(first);
            lists.zeroMassBlock(first / slotBlock);
        });
        Mass<N> *m = new (massRecords.room(slot)) Mass<N>{int32_t(nr), slot, 0, 0, def.M, 0};
        try {
            massIndex.insert(nr, slot);
            try {
                massIds.insert(*m, def.id);
            }
            catch (...) {
                massIndex.remove(nr);
                throw;
            }
        }
        catch (...) {
            m->~Mass();
            massSlots.release(slot);
            throw;
        }
        massColumns.set(slot, MassState<N>::of(def));
        lists.setStepped(slot, true);
        counters.nextMass = std::max(counters.nextMass, nr + 1);
        return *m;
    }

    // Its place among the shares of its masses follows the number, wherever it was made.
    const Link<N> &addLinkNumbered(uint32_t nr, const LinkDef<N> &def, uint32_t a, uint32_t b)
    {
        const LinkSlots::Place place = linkRoom(a, b);
        const uint32_t slot = place.slot;
        reserveRetired();
        // the room that filing its shares takes: one more in each list
        if (a == b) {
            lists.reserveEntries(a, 2, 0);
        }
        else {
            lists.reserveEntries(a, 1, 0);
            lists.reserveEntries(b, 1, lists.spillsWithOneMore(a) ? 1 : 0);
        }
        if (nextAttachment == UINT32_MAX) renumberAttachments();
        const bool weighted = def.weights.any();
        if (weighted) storedWeights.reserve(storedWeights.size() + 1);
        linkSlots.take(place, a, b);
        if (place.newBlock) linkColumns.zeroBlock(slot);
        Link<N> *l = new (linkRecords.room(slot)) Link<N>{int32_t(nr), slot, 0, 0, 0, nextAttachment};
        try {
            if (weighted) storedWeights.emplace(slot, def.weights);
            linkIndex.insert(nr, slot);
            try {
                linkIds.insert(*l, def.id);
            }
            catch (...) {
                linkIndex.remove(nr);
                throw;
            }
        }
        catch (...) {
            storedWeights.erase(slot);
            l->~Link();
            linkSlots.release(slot);
            throw;
        }
        ++nextAttachment;
        float pa[N], pb[N];
        massColumns.position(a, pa);
        massColumns.position(b, pb);
        linkColumns.a[slot] = a;
        linkColumns.b[slot] = b;
        linkColumns.set(slot, LinkState<N>::of(def, pa, pb));
        lists.insert(a, ShareEntry::of(slot, false), keyOf());
        lists.insert(b, ShareEntry::of(slot, true), keyOf());
        counters.nextLink = std::max(counters.nextLink, nr + 1);
        return *l;
    }

    // The order of attachment from 0 again, kept, once the counter has run through 2^32 links.
    void renumberAttachments()
    {
        std::vector<Link<N> *> live;
        for (typename SlotIndex::iterator it(linkIndex); it; ++it) live.push_back(linkRecords.at(it.data()));
        std::sort(live.begin(), live.end(),
                  [](const Link<N> *x, const Link<N> *y) { return x->attached < y->attached; });
        nextAttachment = 0;
        for (Link<N> *l : live) l->attached = nextAttachment++;
    }

    // With no item left and none to collect, every pool and table goes too.
    void giveBackMemory()
    {
        if (massSlots.used() + linkSlots.used() <= recordChunk + slotBlock) return;
        massSlots.clear();
        linkSlots.clear();
        massColumns.clear();
        linkColumns.clear();
        lists.clear();
        massRecords.clear();
        linkRecords.clear();
        std::unordered_map<uint32_t, LinkWeights>().swap(storedWeights);
        retiredIds.reset();
        nextAttachment = 0;
    }
};

}  // namespace velk

#endif
