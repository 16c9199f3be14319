// velk model tests - where links go (LinkSlots): the links of each direction of a mesh built
// mass by mass side by side in blocks of their own, links that continue nothing packed, slots
// given back handed out again.
#include <cstdint>
#include <set>
#include <vector>

#include "tests/support/model_support.h"

namespace {

using velk::LinkSlots;
using velk::slotBlock;

// Hands out a slot for a link between a and b, as a model does.
uint32_t take(LinkSlots &slots, uint32_t a, uint32_t b)
{
    slots.reserve(slots.used() + slotBlock);
    const LinkSlots::Place p = slots.place(a, b);
    slots.take(p, a, b);
    return p.slot;
}

// Within a block, the slot after a link's holds the link after it.
bool sideBySide(const std::vector<uint32_t> &run)
{
    for (size_t k = 1; k < run.size(); ++k)
        if (run[k] % slotBlock != 0 && run[k] != run[k - 1] + 1) return false;
    return true;
}

// A 40 x 40 mesh's masses (slots from 8 on), each linked to its right, lower, lower-right and
// lower-left neighbours in turn.
TEST(LinkSlots, EachDirectionOfAMeshLiesSideBySide)
{
    LinkSlots slots;
    const int side = 40;
    std::vector<uint32_t> runs[4];
    std::set<uint32_t> taken;
    size_t links = 0;
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 1; x + 1 < side; ++x) {
            const uint32_t m = uint32_t(8 + y * side + x);
            const uint32_t to[4] = {m + 1, m + side, m + side + 1, m + side - 1};
            for (int d = 0; d < 4; ++d) {
                const uint32_t s = take(slots, m, to[d]);
                EXPECT_TRUE(taken.insert(s).second) << "slot " << s << " twice";
                runs[d].push_back(s);
                ++links;
            }
        }
    // a run is broken only about where a row ends: it starts again, and moves to a block
    for (auto &run : runs) {
        size_t broken = 0;
        for (size_t k = 1; k < run.size(); ++k) broken += run[k] % slotBlock != 0 && run[k] != run[k - 1] + 1;
        EXPECT_LE(broken, size_t(3 * side)) << "a direction's links are not side by side";
    }
    // blocks left part-used at the row ends are few
    EXPECT_LE(slots.used(), links + size_t(side) * 4 * slotBlock);
}

TEST(LinkSlots, AStringAndLinksThatContinueNothingArePacked)
{
    LinkSlots slots;
    std::vector<uint32_t> string;
    for (uint32_t k = 0; k < 1000; ++k) string.push_back(take(slots, 8 + k, 9 + k));
    EXPECT_TRUE(sideBySide(string));
    EXPECT_EQ(slots.used(), 1000u);
    // every pair of two groups, as "iLink" makes them: no two continue each other
    LinkSlots pairs;
    size_t made = 0;
    for (uint32_t a = 0; a < 30; ++a)
        for (uint32_t b = 0; b < 30; ++b, ++made) take(pairs, 8 + a, 100 + 3 * b);
    EXPECT_LE(pairs.used(), made + 8 * slotBlock);
}

// Slots given back go to links that continue nothing, before any new block; a run left behind
// gives back what its block has left.
TEST(LinkSlots, SlotsGivenBackAreHandedOutAgain)
{
    LinkSlots slots;
    for (uint32_t k = 0; k < 20; ++k) take(slots, 8 + k, 9 + k);
    const size_t used = slots.used();
    slots.release(3);
    slots.release(11);
    EXPECT_EQ(take(slots, 500, 700), 11u);
    EXPECT_EQ(take(slots, 900, 100), 3u);
    EXPECT_EQ(slots.used(), used);

    LinkSlots runs;
    // runs are followed once the blocks hold runsFrom slots: links that continue nothing first
    for (uint32_t k = 0; k < LinkSlots::runsFrom; ++k) take(runs, 10000 + 3 * k, 20000 + 7 * k);
    const size_t before = runs.used();
    // two links of one run: the second moves the run to a block of its own
    take(runs, 8, 9);
    take(runs, 1000, 2000);  // between them, a link that continues nothing
    const uint32_t moved = take(runs, 9, 10);
    EXPECT_EQ(moved % slotBlock, 0u);
    // many short runs: the one left behind longest gives its block back
    std::set<uint32_t> seen;
    for (uint32_t r = 0; r < 40; ++r) seen.insert(take(runs, 3000 + 10 * r, 5000));
    EXPECT_LE(runs.used() - before, size_t(8 * slotBlock));
}

// Until the blocks hold runsFrom slots, every link is packed, runs or not: a 4 x 4 mesh's 42
// links take 6 blocks.
TEST(LinkSlots, ASmallModelsLinksArePacked)
{
    LinkSlots slots;
    const uint32_t side = 4;
    size_t links = 0;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            const uint32_t m = 8 + y * side + x;
            if (x + 1 < side) take(slots, m, m + 1), ++links;
            if (y + 1 < side) take(slots, m, m + side), ++links;
            if (x + 1 < side && y + 1 < side) take(slots, m, m + side + 1), ++links;
            if (x > 0 && y + 1 < side) take(slots, m, m + side - 1), ++links;
        }
    EXPECT_EQ(links, 42u);
    EXPECT_EQ(slots.used(), 6 * slotBlock);
    EXPECT_EQ(slots.reach(), 42u);
}

}  // namespace
