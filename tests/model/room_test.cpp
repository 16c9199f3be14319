// velk model tests - the arrays that grow with a model (room.h): values kept through every
// way of growing (in the heap, from the heap into pages of their own, and pages moved), mapped
// arrays that begin apart, and the vector doing what the model asks of std::vector.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "model/room.h"
#include "model/step_state.h"

namespace {

using velk::Column;
using velk::Vector;

// Sizes that grow a column of uint32_t in the heap, across into pages, and on in pages.
const size_t columnSizes[] = {10, 1000, velk::room::mappedFrom / 4 + 1, 4 * velk::room::mappedFrom};

TEST(Room, ColumnKeepsWhatItWasToKeepThroughEveryGrowth)
{
    Column<uint32_t, 3> c;
    size_t filled = 0;
    for (size_t n : columnSizes) {
        c.reserve(n, filled);
        ASSERT_GE(c.capacity(), n);
        for (size_t i = 0; i < filled; ++i) ASSERT_EQ(c[i], uint32_t(i * 2654435761u)) << "grown to " << n;
        for (size_t k = 0; k < 3; ++k) ASSERT_EQ(c[c.capacity() + k], 0u) << "the pad past " << c.capacity();
        for (size_t i = filled; i < n; ++i) c[i] = uint32_t(i * 2654435761u);
        filled = n;
    }
    c.clear();
    EXPECT_EQ(c.capacity(), 0u);
    c.reserve(5, 0);  // usable again
    c[4] = 1;
    EXPECT_EQ(c[4], 1u);
}

#if defined(__linux__)
// Mapped arrays begin a cache line apart in their pages, so that the same slot of each is not
// in the same set of the caches; their values stay where they were as they grow.
TEST(Room, MappedArraysBeginInDifferentCacheLines)
{
    const size_t bytes = velk::room::mappedFrom;
    void *a = velk::room::take(bytes), *b = velk::room::take(bytes);
    EXPECT_NE(velk::room::staggerOf(a) / 64, velk::room::staggerOf(b) / 64);
    EXPECT_EQ(velk::room::staggerOf(a) % 64, 0u);
    static_cast<char *>(a)[bytes - 1] = 7;
    const size_t before = velk::room::staggerOf(a);
    a = velk::room::grow(a, bytes, bytes, 4 * bytes);
    EXPECT_EQ(velk::room::staggerOf(a), before);
    EXPECT_EQ(static_cast<char *>(a)[bytes - 1], 7);
    static_cast<char *>(a)[4 * bytes - 1] = 8;  // the whole room is there
    velk::room::give(a, 4 * bytes);
    velk::room::give(b, bytes);
}
#endif

TEST(Room, VectorDoesWhatTheModelAsksOfStdVector)
{
    Vector<uint32_t> v;
    std::vector<uint32_t> want;
    // push_back and pop_back across the heap and the pages, checked against std::vector
    for (uint32_t i = 0; i < velk::room::mappedFrom; ++i) {
        v.push_back(i * 7);
        want.push_back(i * 7);
        if (i % 5 == 4) {
            v.pop_back();
            want.pop_back();
        }
    }
    ASSERT_EQ(std::vector<uint32_t>(v.begin(), v.end()), want);
    EXPECT_EQ(v.back(), want.back());

    // reserve makes the room asked for; what is there needs no more until then
    Vector<uint32_t> r;
    r.reserve(9);
    EXPECT_EQ(r.capacity(), 9u);
    for (uint32_t i = 0; i < 9; ++i) r.push_back(i);
    EXPECT_EQ(r.capacity(), 9u);
    r.push_back(9);  // full: doubles
    EXPECT_EQ(r.capacity(), 18u);
    r.push_back(r[0]);  // a value of its own, while it may move
    EXPECT_EQ(r.back(), 0u);

    // insert, erase, resize and clear, as std::vector does them
    struct Case {
        const char *what;
        void (*vectorOp)(Vector<uint32_t> &);
        void (*stdOp)(std::vector<uint32_t> &);
    };
    const Case cases[] = {
        {"insert at the front", [](Vector<uint32_t> &x) { x.insert(x.begin(), 5); },
         [](std::vector<uint32_t> &x) { x.insert(x.begin(), 5); }},
        {"insert in the middle", [](Vector<uint32_t> &x) { x.insert(x.begin() + 2, 6); },
         [](std::vector<uint32_t> &x) { x.insert(x.begin() + 2, 6); }},
        {"insert at the end", [](Vector<uint32_t> &x) { x.insert(x.end(), 7); },
         [](std::vector<uint32_t> &x) { x.insert(x.end(), 7); }},
        {"erase the first", [](Vector<uint32_t> &x) { x.erase(x.begin()); },
         [](std::vector<uint32_t> &x) { x.erase(x.begin()); }},
        {"erase the last", [](Vector<uint32_t> &x) { x.erase(x.end() - 1); },
         [](std::vector<uint32_t> &x) { x.erase(x.end() - 1); }},
        {"lengthen with a value", [](Vector<uint32_t> &x) { x.resize(x.size() + 40, 3); },
         [](std::vector<uint32_t> &x) { x.resize(x.size() + 40, 3); }},
        {"shorten", [](Vector<uint32_t> &x) { x.resize(2); }, [](std::vector<uint32_t> &x) { x.resize(2); }},
    };
    Vector<uint32_t> x;
    std::vector<uint32_t> y;
    for (uint32_t i = 0; i < 6; ++i) {
        x.push_back(i);
        y.push_back(i);
    }
    for (const Case &c : cases) {
        c.vectorOp(x);
        c.stdOp(y);
        ASSERT_EQ(std::vector<uint32_t>(x.begin(), x.end()), y) << c.what;
    }
    const size_t room = x.capacity();
    x.clear();
    EXPECT_TRUE(x.empty());
    EXPECT_EQ(x.capacity(), room) << "clear keeps the room";
    x.reset();
    EXPECT_EQ(x.capacity(), 0u) << "reset gives it back";
}

}  // namespace
