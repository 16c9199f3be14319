// A big model steps to the same bits on every platform: a mesh of 100 x 100 masses in velk2D,
// stepped 1000 times, gives positions whose bits hash to one number, kept here, on x86-64
// Linux (the link pass in vector lanes), 64-bit and 32-bit ARM Linux (one link at a time) and
// Windows, on one thread and on several. The run on each platform is this test in that
// platform's Pd (tests/platforms.cmake).
#include "pd_harness.h"
#include "velk_test_support.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

constexpr int kSide = 100;
constexpr int kSteps = 1000;

// The mesh: its edge fixed, the rest mobile with masses that vary, joined to the right and
// downward neighbours by plain links and along one diagonal of every third cell by a stiffer
// link of power 1.5 with a least length; a force on a few masses starts it moving.
std::vector<std::string> meshModel(const std::string &threads)
{
    std::vector<std::string> m = {"threads " + threads};
    auto nr = [](int i, int j) { return std::to_string(j * kSide + i); };
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            const bool edge = i == 0 || j == 0 || i == kSide - 1 || j == kSide - 1;
            const float mass = 1.0f + float((i * 7 + j * 3) % 5) * 0.25f;
            m.push_back("mass m " + std::string(edge ? "0 " : "1 ") + num(mass) + " " + num(float(i) * 0.1f) + " " +
                        num(float(j) * 0.1f));
        }
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            if (i + 1 < kSide) m.push_back("link h " + nr(i, j) + " " + nr(i + 1, j) + " 0.3 0.01");
            if (j + 1 < kSide) m.push_back("link v " + nr(i, j) + " " + nr(i, j + 1) + " 0.3 0.01");
            if (i + 1 < kSide && j + 1 < kSide && (i + j) % 3 == 0)
                m.push_back("link d " + nr(i, j) + " " + nr(i + 1, j + 1) + " 0.7 0.02 1.5 0.05");
        }
    m.push_back("setD2 v 0.001");
    for (int k : {1234, 5050, 7777}) m.push_back("forceN 1 " + std::to_string(k) + " 0.5");
    m.push_back("forceX 4321 -0.25");
    for (int s = 0; s < kSteps; ++s) m.push_back("bang");
    m.push_back("massesPosL");
    return m;
}

// The positions the mesh starts from, as massesPosL lists them.
std::string startingPositions()
{
    std::string list = "massesPosL";
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) list += " " + num(float(i) * 0.1f) + " " + num(float(j) * 0.1f);
    return list;
}

// FNV-1a over the bits of every number of the list, in order.
uint64_t hashOfBits(const std::string &list, size_t &count)
{
    uint64_t h = 1469598103934665603ull;
    count = 0;
    for (const std::string &w : words(list)) {
        if (w == "massesPosL") continue;
        const float f = std::strtof(w.c_str(), nullptr);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int b = 0; b < 4; ++b) {
            h ^= (bits >> (8 * b)) & 0xffu;
            h *= 1099511628211ull;
        }
        ++count;
    }
    return h;
}

// The hash of the mesh's positions after 1000 steps.
constexpr uint64_t kMeshHash = 17042701578511238347ull;

// (Not in the sanitized run, whose objects take minutes over the mesh: its threads tests step
// big models under the sanitizers.)
TEST(Identity, ABigMeshStepsToTheSameBitsOnEveryPlatformAndThreadCount)
{
    if (const char *preload = std::getenv("VELK_PD_PRELOAD"); preload && *preload)
        GTEST_SKIP() << "sanitized run: the sanitized objects step the mesh too slowly";
    for (const char *threads : {"1", "2"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        const RunResult r = run_object("velk2D", meshModel(threads), {}, 1);
        ASSERT_PD_OK(r);
        EXPECT_EQ(r.errors(), std::vector<std::string>{});
        const std::vector<std::string> out = r.from("out0");
        ASSERT_EQ(out.size(), 1u);
        size_t count = 0;
        const uint64_t hash = hashOfBits(out[0], count);
        EXPECT_EQ(count, size_t(2 * kSide * kSide));
        size_t unused = 0;
        EXPECT_NE(hash, hashOfBits(startingPositions(), unused)) << "the mesh does not move";
        EXPECT_EQ(hash, kMeshHash) << "on " << (pd_platform().empty() ? "this machine" : pd_platform())
                                   << ", positions starting " << out[0].substr(0, 200);
    }
}

}  // namespace
