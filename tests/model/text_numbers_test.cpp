// Numbers in the text of a saved model (object/text_numbers.h), held to what Pd itself does:
// it writes a float atom with printf's "%g" and reads it back with strtod, rounded to a float.
#include "object/text_numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "../support/model_support.h"

namespace {

using velk::bitsOf;
using velk::floatOf;
using velk::text::survivesText;
using velk::text::wholeSurvivesText;
using velk_test::FloatMode;

// Whether Pd's own text form gives back the bits: printf and strtod, in this process.
bool pdKeeps(uint32_t bits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(floatOf(bits)));
    return bitsOf(float(std::strtod(text, nullptr))) == bits;
}

// +0 and every normal float survive exactly where printf and strtod give them back, whatever
// the float mode; -0, subnormals (which Pd, flushing them, writes as 0), infinities and
// not-a-numbers never do. The cases: floats of every exponent with random digits, short
// decimals and their neighbours, the ends of the range, and what lies at a power of ten.
TEST(TextNumbers, FloatsSurviveWherePdsTextKeepsThem)
{
    std::mt19937 rng(23);
    std::vector<uint32_t> cases = {0x00000000, 0x80000000, 0x00000001, 0x007fffff, 0x80400000, 0x00800000,
                                   0x00800001, 0x7f7fffff, 0xff7fffff, 0x7f800000, 0xff800000, 0x7fc00000,
                                   0xffc00001, 0x3f800000, 0x3f800001, 0x4b7fffff, 0x4b800000, 0x4b800001};
    for (int k = 0; k < 1000000; ++k) cases.push_back(uint32_t(rng()));
    for (int k = -200000; k <= 200000; ++k) {
        const uint32_t b = bitsOf(float(k / 1000.0));
        cases.insert(cases.end(), {b - 1, b, b + 1});
    }
    for (int e = -38; e <= 38; ++e)
        for (double m : {1.0, 1.5, 9.99999, 9.999995, 1.000005, 1.23456, 1.234565}) {
            const uint32_t b = bitsOf(float(m * std::pow(10.0, e)));
            cases.insert(cases.end(), {b - 1, b, b + 1});
        }
    std::vector<bool> want;
    for (uint32_t b : cases) {
        const uint32_t exponent = (b >> 23) & 0xff;
        want.push_back(b == 0 || (exponent != 0 && exponent != 0xff && pdKeeps(b)));
    }
    for (bool flush : {false, true}) {
        SCOPED_TRACE(flush ? "subnormals flushed" : "subnormals kept");
        const FloatMode mode(flush);
        size_t wrong = 0, kept = 0;
        for (size_t k = 0; k < cases.size(); ++k) {
            const bool got = survivesText(cases[k]);
            kept += got;
            if (got != want[k] && ++wrong <= 10) ADD_FAILURE() << std::hex << "bits 0x" << cases[k] << ": " << got;
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_GT(kept, cases.size() / 10) << "too few cases survive to show anything";
    }
}

// A whole number goes out plainly where its float survives: below a million always, up to 2^24
// where "%g" writes it exactly, beyond never.
TEST(TextNumbers, WholeNumbersSurviveUpToAMillionAndSomeBeyond)
{
    std::mt19937 rng(5);
    std::vector<uint32_t> cases = {0,        999999,   1000000,  1000001,    1230000,    16777215,
                                   16777216, 16777217, 20000000, 2147483646, 2147483647, 4294967295u};
    for (uint32_t v = 0; v < 2000000; v += 7) cases.push_back(v);
    for (int k = 0; k < 200000; ++k) cases.push_back(uint32_t(rng()) >> (rng() % 16));
    for (uint32_t v : cases) {
        const bool want = v <= (1u << 24) && pdKeeps(bitsOf(float(v)));
        EXPECT_EQ(wholeSurvivesText(v), want) << v;
        if (wholeSurvivesText(v) != want) break;
    }
}

}  // namespace
