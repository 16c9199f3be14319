// velk - the per-mass share lists: which link shares each mass adds into its force, in order.
#ifndef VELK_MODEL_SHARE_LISTS_H
#define VELK_MODEL_SHARE_LISTS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "step_state.h"

namespace velk {

// One entry of a mass's share list: the index of the link's share (its slot + 1, so that 0 is
// the share of no link), with the top bit set where the mass is the link's mass2.
struct ShareEntry {
    static constexpr uint32_t secondEnd = 0x80000000u;
    static uint32_t shareOf(uint32_t entry) { return entry & ~secondEnd; }
    static uint32_t linkSlotOf(uint32_t entry) { return shareOf(entry) - 1; }
    static uint32_t of(uint32_t linkSlot, bool second) { return (linkSlot + 1) | (second ? secondEnd : 0u); }
};

// Every mass's list of the shares it adds up, in the order of the link registry (ascending
// bit-reversed link numbers), and whether the step moves it.
//
// A list of up to `inlined` entries is kept by slot, in columns: entry k of every mass of a
// block of slotBlock masses side by side, so that the mass pass reads entry k of a block's
// masses at once; entries past a list's end are 0, the share of no link. The list of a mass
// with more links spills into a list of its own (a Spill), and its columns stay 0. A long
// list is not kept sorted while links come: a mass linked to thousands of others would shift
// half its list for every new link. It is sorted once, before the next step. Nor is it
// scanned when a link goes: the link's slot is marked stale, and the list is compacted before
// the next step (or once stale shares are as many as links); the slot is not given to another
// link before that.
//
// Orders are asked of a key function, keyOf(entry), which gives the registry key of the
// entry's link; entries of one link sort mass1 first.
class ShareLists {
public:
    static constexpr uint32_t inlined = 8;

    struct Spill {
        static constexpr uint32_t noOwner = UINT32_MAX;
        std::vector<uint32_t> entries;
        uint32_t owner = noOwner;  // the mass slot whose list it is
        bool sorted = true;
        bool dirty = false;  // listed in dirtySpills: may hold stale entries
    };

    ShareLists() = default;
    ShareLists(const ShareLists &) = delete;
    ShareLists &operator=(const ShareLists &) = delete;

    // --- by mass slot

    uint32_t count(uint32_t mass) const
    {
        const uint8_t c = counts[mass];
        return c & spilledBit ? spills[spillOf(mass)].entries.size() : c & countBits;
    }
    bool spilled(uint32_t mass) const { return (counts[mass] & spilledBit) != 0; }
    bool stepped(uint32_t mass) const { return (counts[mass] & steppedBit) != 0; }
    void setStepped(uint32_t mass, bool on)
    {
        setCounts(mass, uint8_t(on ? counts[mass] | steppedBit : counts[mass] & ~steppedBit));
    }
    // The entries of a mass's list, in order: inline ones are a column apart.
    template <typename F>
    void forEachEntry(uint32_t mass, F &&f) const
    {
        if (spilled(mass)) {
            for (uint32_t e : spills[spillOf(mass)].entries) f(e);
            return;
        }
        for (uint32_t k = 0, n = counts[mass] & countBits; k < n; ++k) f(entries[at(mass, k)]);
    }
    // The long list of a spilled mass.
    const std::vector<uint32_t> &spillOfMass(uint32_t mass) const { return spills[spillOf(mass)].entries; }

    // --- what the step reads

    const uint32_t *columns() const { return entries.data(); }
    const uint8_t *countsAndFlags() const { return counts.data(); }
    static constexpr uint8_t countBits = 0x0f, spilledBit = 0x10, steppedBit = 0x80;
    // Of a block of masses: a bit for each that is stepped, one for each whose list spilled,
    // and the longest inline list.
    struct BlockFlags {
        uint8_t stepped, spilled, count, unused;
    };
    BlockFlags blockFlags(size_t block) const { return blocks[block]; }
    static size_t at(uint32_t mass, uint32_t k)
    {
        return size_t(mass / slotBlock) * slotBlock * inlined + size_t(k) * slotBlock + mass % slotBlock;
    }
    // One past the highest link slot that a mass of the block lists, or more.
    uint32_t lastLinkOfBlock(size_t block) const { return lastLink[block]; }

    // --- room

    // Room for the masses of `blocks` blocks of slots, the first `kept` keeping their lists.
    void reserveMasses(size_t blocks, size_t kept)
    {
        entries.reserve(blocks * slotBlock * inlined, kept * slotBlock * inlined);
        counts.reserve(blocks * slotBlock, kept * slotBlock);
        lastLink.reserve(blocks, kept);
        this->blocks.reserve(blocks, kept);
    }
    // A new block of masses: no lists, none stepped.
    void zeroMassBlock(size_t block)
    {
        std::memset(&entries[block * slotBlock * inlined], 0, slotBlock * inlined * sizeof(uint32_t));
        std::memset(&counts[block * slotBlock], 0, slotBlock);
        lastLink[block] = 0;
        blocks[block] = BlockFlags{};
    }
    // Room for link slots below `linkSlots`, for the link slot tables.
    void reserveLinks(size_t linkSlots)
    {
        if (staleSlots.size() < linkSlots) {
            makeRoom(staleSlots, linkSlots);
            staleSlots.resize(linkSlots);
        }
        makeRoom(staleList, linkSlots);
        makeRoom(heldSlots, linkSlots);
        makeRoom(unsortedSpills, unsortedSpills.size() + 2);
    }
    // Room for `extra` more entries in the list of a mass; a list that spills now takes the
    // spare-th free spill from the top, as insert will.
    void reserveEntries(uint32_t mass, uint32_t extra, uint32_t spare)
    {
        if (spilled(mass)) {  // the spill found once: a search among all spills
            std::vector<uint32_t> &list = spills[spillOf(mass)].entries;
            makeRoom(sortKeys, list.size() + extra);
            makeRoom(list, list.size() + extra);
            return;
        }
        const uint32_t n = counts[mass] & countBits;
        if (n + extra <= inlined) return;
        makeRoom(sortKeys, n + extra);
        while (freeSpills.size() <= spare) {
            makeRoom(freeSpills, spills.size() + 1);
            makeRoom(dirtySpills, spills.size() + 1);
            makeRoom(spilled_, spills.size() + 1);
            spills.emplace_back();
            freeSpills.insert(freeSpills.begin(), uint32_t(spills.size() - 1));
        }
        makeRoom(spills[freeSpills[freeSpills.size() - 1 - spare]].entries, n + extra);
    }
    // Whether a mass's list spills when one more entry comes.
    bool spillsWithOneMore(uint32_t mass) const { return !spilled(mass) && count(mass) == inlined; }

    // --- changes

    // Files an entry in a mass's list, in order; room was made by reserveEntries.
    template <typename KeyOf>
    void insert(uint32_t mass, uint32_t entry, const KeyOf &keyOf)
    {
        lastLink[mass / slotBlock] = std::max(lastLink[mass / slotBlock], ShareEntry::linkSlotOf(entry) + 1);
        const uint32_t n = counts[mass] & countBits;
        if (spilled(mass) || n >= inlined) {
            uint32_t s;  // found or made once: a search among all spills
            if (spilled(mass))
                s = spillOf(mass);
            else {
                s = newSpill(mass);
                for (uint32_t k = 0; k < n; ++k) {
                    spills[s].entries.push_back(entries[at(mass, k)]);
                    entries[at(mass, k)] = 0;
                }
                setCounts(mass, uint8_t((counts[mass] & steppedBit) | spilledBit));
            }
            Spill &spill = spills[s];
            spill.entries.push_back(entry);
            if (spill.sorted) {
                spill.sorted = false;
                unsortedSpills.push_back(s);
            }
            return;
        }
        setCounts(mass, uint8_t(counts[mass] + 1));
        // insertion sort step: shift later entries up by one
        uint32_t k = n;
        while (k > 0 && before(entry, entries[at(mass, k - 1)], keyOf)) {
            entries[at(mass, k)] = entries[at(mass, k - 1)];
            --k;
        }
        entries[at(mass, k)] = entry;
    }

    // Takes a link's entries out of the list of a live mass: a short list at once, a long one
    // later (compact()). Allocates nothing.
    void remove(uint32_t mass, uint32_t linkSlot)
    {
        if (spilled(mass)) {
            if (!staleSlots[linkSlot]) {
                staleSlots[linkSlot] = 1;
                staleList.push_back(linkSlot);
            }
            Spill &spill = spills[spillOf(mass)];
            if (!spill.dirty) {
                spill.dirty = true;
                dirtySpills.push_back(spillOf(mass));
            }
            return;
        }
        const uint32_t n = counts[mass] & countBits;
        uint32_t kept = 0;
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t e = entries[at(mass, k)];
            if (ShareEntry::linkSlotOf(e) != linkSlot) entries[at(mass, kept++)] = e;
        }
        for (uint32_t k = kept; k < n; ++k) entries[at(mass, k)] = 0;
        setCounts(mass, uint8_t((counts[mass] & ~countBits) | kept));
    }

    // Moves a mass's whole list out, in order, leaving the mass with none: a long list into
    // `many` (which must be empty; its spill goes back to the free ones), a short one into
    // `few`. Returns how many entries `few` got. Allocates nothing.
    uint32_t takeOut(uint32_t mass, uint32_t (&few)[inlined], std::vector<uint32_t> &many)
    {
        uint32_t n = 0;
        if (spilled(mass)) {
            const uint32_t s = spillOf(mass);
            many.swap(spills[s].entries);
            dropSpill(s);
        }
        else {
            n = counts[mass] & countBits;
            for (uint32_t k = 0; k < n; ++k) {
                few[k] = entries[at(mass, k)];
                entries[at(mass, k)] = 0;
            }
        }
        setCounts(mass, uint8_t(counts[mass] & steppedBit));
        return n;
    }

    // A mass's slot given back: its list, if any, is dropped.
    void releaseMass(uint32_t mass)
    {
        if (spilled(mass)) dropSpill(spillOf(mass));
        for (uint32_t k = 0; k < inlined; ++k) entries[at(mass, k)] = 0;
        setCounts(mass, 0);
    }

    // A link slot whose entries a long list may still hold: it must not be given to another
    // link before compact() has taken them out.
    bool stale(uint32_t linkSlot) const { return linkSlot < staleSlots.size() && staleSlots[linkSlot]; }
    // Keeps a stale slot, whose link is gone, until compact() frees it.
    void hold(uint32_t linkSlot) { heldSlots.push_back(linkSlot); }
    // Nothing for compact() to do.
    bool tidy() const { return staleList.empty() && unsortedSpills.empty(); }
    // Stale entries as many as links: compacting pays for itself.
    bool worthCompacting(size_t links) const { return staleList.size() > 1024 && staleList.size() > links; }

    // Before a step: the long lists sorted, and the shares of stale slots taken out of every
    // long list that may hold them (a list short enough goes back inline); then
    // release(slot) for every stale slot that hold() kept. Allocates nothing.
    template <typename KeyOf, typename Release>
    void compact(const KeyOf &keyOf, Release &&release)
    {
        if (!staleList.empty()) {
            for (uint32_t s : dirtySpills) {
                Spill &spill = spills[s];
                if (!spill.dirty) continue;
                spill.dirty = false;
                if (spill.owner == Spill::noOwner) continue;
                const uint32_t mass = spill.owner;
                uint32_t kept = 0;
                for (uint32_t e : spill.entries)
                    if (!staleSlots[ShareEntry::linkSlotOf(e)]) spill.entries[kept++] = e;
                spill.entries.resize(kept);
                if (kept <= inlined) {
                    if (!spill.sorted) sortSpill(spill, keyOf);
                    for (uint32_t k = 0; k < kept; ++k) entries[at(mass, k)] = spill.entries[k];
                    dropSpill(s);
                    setCounts(mass, uint8_t((counts[mass] & steppedBit) | kept));
                }
            }
            dirtySpills.clear();
            for (uint32_t slot : staleList) staleSlots[slot] = 0;
            staleList.clear();
            for (uint32_t slot : heldSlots) release(slot);
            heldSlots.clear();
        }
        for (uint32_t s : unsortedSpills) {
            Spill &spill = spills[s];
            if (!spill.sorted) sortSpill(spill, keyOf);  // else sorted on its way back inline, or listed twice
        }
        unsortedSpills.clear();
    }

    // With no item left: all memory goes.
    void clear()
    {
        entries.clear();
        counts.clear();
        lastLink.clear();
        blocks.clear();
        std::vector<Spill>().swap(spills);
        spilled_.reset();
        for (Vector<uint32_t> *v : {&freeSpills, &unsortedSpills, &dirtySpills, &staleList, &heldSlots}) v->reset();
        sortKeys.reset();
        staleSlots.reset();
    }

private:
    Column<uint32_t> entries;  // inline lists, in columns by block (at())
    Column<uint8_t> counts;  // by mass slot: the inline count, spilled and stepped
    Column<uint32_t> lastLink;  // by block of masses
    Column<BlockFlags> blocks;

    void setCounts(uint32_t mass, uint8_t c)
    {
        counts[mass] = c;
        const size_t block = mass / slotBlock;
        BlockFlags f{};
        for (size_t j = 0; j < slotBlock; ++j) {
            const uint8_t x = counts[block * slotBlock + j];
            f.stepped = uint8_t(f.stepped | (x & steppedBit ? 1u << j : 0u));
            f.spilled = uint8_t(f.spilled | (x & spilledBit ? 1u << j : 0u));
            f.count = std::max(f.count, uint8_t(x & countBits));
        }
        blocks[block] = f;
    }
    std::vector<Spill> spills;
    struct Spilled {
        uint32_t mass, spill;
        bool operator<(const Spilled &o) const { return mass < o.mass; }
    };
    Vector<Spilled> spilled_;  // by mass slot
    // Every list that deleting appends to has room for all it can take, made while creating.
    Vector<uint32_t> freeSpills;  // room for every spill
    Vector<uint32_t> unsortedSpills;  // room for one more per share list a link may spill
    Vector<uint32_t> dirtySpills;  // room for every spill; a spill is listed once
    Vector<uint8_t> staleSlots;  // by link slot: deleted, still named by a long list
    Vector<uint32_t> staleList;  // the stale slots; room for every slot
    Vector<uint32_t> heldSlots;  // stale slots whose link is freed; room for every slot
    Vector<uint64_t> sortKeys;  // sortSpill's keys; room for the longest list

    // Room for at least n in v, growing geometrically.
    template <typename V>
    static void makeRoom(V &v, size_t n)
    {
        if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
    }

    template <typename KeyOf>
    static bool before(uint32_t x, uint32_t y, const KeyOf &keyOf)
    {
        const uint32_t kx = keyOf(x), ky = keyOf(y);
        return kx != ky ? kx < ky : (x & ShareEntry::secondEnd) < (y & ShareEntry::secondEnd);
    }
    // Sorts by before(): each entry's key is asked once, beside the entry (key, then the
    // entry with its secondEnd bit on top), since keyOf reads the link's record, which a
    // comparison would read again and again. Room was made by reserveEntries.
    template <typename KeyOf>
    void sortSpill(Spill &spill, const KeyOf &keyOf)
    {
        const size_t n = spill.entries.size();
        sortKeys.resize(n);
        for (size_t k = 0; k < n; ++k) sortKeys[k] = uint64_t(keyOf(spill.entries[k])) << 32 | spill.entries[k];
        std::sort(sortKeys.begin(), sortKeys.end());
        for (size_t k = 0; k < n; ++k) spill.entries[k] = uint32_t(sortKeys[k]);
        spill.sorted = true;
    }

    uint32_t spillOf(uint32_t mass) const
    {
        return std::lower_bound(spilled_.begin(), spilled_.end(), Spilled{mass, 0})->spill;
    }
    uint32_t newSpill(uint32_t mass)
    {
        const uint32_t s = freeSpills.back();
        freeSpills.pop_back();
        spills[s].owner = mass;
        spilled_.insert(std::lower_bound(spilled_.begin(), spilled_.end(), Spilled{mass, 0}), Spilled{mass, s});
        return s;
    }
    // Frees its memory; a spill listed as dirty stays listed, and is passed over if unused.
    void dropSpill(uint32_t s)
    {
        Spill &spill = spills[s];
        if (spill.owner != Spill::noOwner) {
            spilled_.erase(std::lower_bound(spilled_.begin(), spilled_.end(), Spilled{spill.owner, 0}));
            setCounts(spill.owner, uint8_t(counts[spill.owner] & steppedBit));
        }
        std::vector<uint32_t>().swap(spill.entries);
        spill.sorted = true;
        spill.owner = Spill::noOwner;
        freeSpills.push_back(s);
    }
};

}  // namespace velk

#endif
