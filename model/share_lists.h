// velk - the per-mass share lists: which link shares a mass adds into its force, in order.
#ifndef VELK_MODEL_SHARE_LISTS_H
#define VELK_MODEL_SHARE_LISTS_H

#include <cstdint>
#include <vector>

#include "mass.h"

namespace velk {

// One entry of a mass's share list: the slot of the link, with the top bit set where the
// mass is the link's mass2.
struct ShareEntry {
    static constexpr uint32_t secondEnd = 0x80000000u;
    static uint32_t slotOf(uint32_t entry) { return entry & ~secondEnd; }
};

// What the step keeps of a mass: its state, and the entries of the links whose shares it
// adds up, in the order of the link registry (ascending bit-reversed link numbers). Short
// lists stay inline; the list of a mass with more links spills into the model's spill
// table, and the cell keeps the index of its spill in place of the entries.
template <int N>
struct MassCell {
    static constexpr uint32_t inlineShares = 8;

    MassState<N> state;

private:
    uint32_t count_ : 31;  // of shares
    uint32_t stepped_ : 1;  // live and filed: the step moves it

public:
    uint32_t lastLink = 0;  // one past the highest link slot among the shares
    union {
        uint32_t inlined[inlineShares] = {};  // the entries, where they fit
        uint32_t spill;  // the index of the spill, where spilled()
    };

    MassCell() : count_(0), stepped_(0) {}

    uint32_t count() const { return count_; }
    void setCount(uint32_t n) { count_ = n & 0x7fffffffu; }
    bool stepped() const { return stepped_ != 0; }
    void setStepped(bool on) { stepped_ = on ? 1u : 0u; }
    bool spilled() const { return count() > inlineShares; }
};

// The list of a mass with more shares than fit in its cell.
struct Spill {
    static constexpr uint32_t noOwner = UINT32_MAX;
    std::vector<uint32_t> shares;
    uint32_t owner = noOwner;  // the mass slot whose list it is
    bool sorted = true;
    bool dirty = false;  // listed in the model's dirty spills: may hold stale shares
};

}  // namespace velk

#endif
