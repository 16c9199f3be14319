// velk model tests - the link pass at every width gives LinkState::measure's bits.
//
// A table of awkward links (every kind, windows they are in, out of and on the edge of,
// exponents other than 1 mixed among links of exponent 1, fixed ends, coincident, infinite and
// not-a-number positions, released slots) is measured at each width the processor has, in runs
// of every length up to a few blocks and starting at every offset, and compared bit for bit
// with each link measured on its own.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/model_support.h"
#include "tests/support/scenes.h"

#include "model/bits.h"
#include "model/link_pass.h"

namespace {

using velk::bitsOf;
using velk::LinkPassWidth;
using velk::LinkShare;
using velk::LinkState;
using velk::MassState;

using velk_test::same;

const auto &widths = velk_test::allLinkPassWidths;

uint32_t hash(uint32_t x) { return velk_bench::mix(x); }

// Sets the width for the life of the object, and the one before it again after.
class Width {
public:
    explicit Width(LinkPassWidth w) : saved_(velk::linkPassWidth()), ok_(velk::setLinkPassWidth(w)) {}
    ~Width() { velk::setLinkPassWidth(saved_); }
    Width(const Width &) = delete;
    Width &operator=(const Width &) = delete;
    bool ok() const { return ok_; }

private:
    LinkPassWidth saved_;
    bool ok_;
};

// The masses the links of the table join.
template <int N>
std::vector<MassState<N>> awkwardMasses()
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f,  -0.0f,  1.0f,  -1.0f,  0.5f, 0.25f, 3.0f, 1e-40f, -1e-40f, 1.2e-38f,
                            1e20f, -1e20f, 3e38f, -3e38f, inf,  -inf,  nan,  0.1f,   0.7f,    -2.5f};
    const size_t count = sizeof values / sizeof values[0];
    std::vector<MassState<N>> masses(64);
    for (size_t k = 0; k < masses.size(); ++k) {
        MassState<N> &m = masses[k];
        // -0 is fixed too, and so is a subnormal where the processor takes subnormals for 0
        m.invM = k % 3 == 0 ? 0.0f : k % 7 == 1 ? -0.0f : k % 11 == 2 ? 1e-40f : 1.0f;
        for (int i = 0; i < N; ++i) {
            // mostly ordinary positions, some of every awkward value
            const uint32_t h = hash(uint32_t(k * 3 + size_t(i)));
            m.pos[i] = h % 4 == 0 ? values[h / 4 % count] : 0.3f * float(h % 17) - 2.0f;
            m.speed[i] = m.pos2[i] = m.force[i] = m.lastForce[i] = 0.1f * float(i + 1);
        }
    }
    masses[1].pos[0] = masses[2].pos[0];  // coincident on one axis
    for (int i = 0; i < N; ++i) masses[4].pos[i] = masses[5].pos[i];  // on every axis
    return masses;
}

// Links with fields from tables of ordinary and awkward values, each choice hashed from the
// link's index; every few links one of exponent 1, so that blocks mix them.
template <int N>
std::vector<LinkState<N>> awkwardLinks(std::vector<MassState<N>> &masses, MassState<N> &nowhere, size_t count)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float stiffness[] = {0.1f, -0.2f, 0.0f, 1e30f, nan, inf, 0.05f};
    const float dampings[] = {0.0f, 0.01f, -0.3f, inf, nan, 0.2f};
    const float exponents[] = {1.0f, 2.0f, 1.5f, 0.5f, 0.0f, -1.0f, 3.0f, nan, inf, 1.0f};
    const float mins[] = {0.0f, 0.0f, 0.5f, -1.0f, 2.0f, nan, 1.0f};
    const float maxs[] = {1e10f, 1e10f, 1.0f, 0.5f, inf, nan, 2.0f};
    const float lengths[] = {0.0f, 1.0f, 0.5f, 2.0f, nan, inf, -1.0f, 3e38f};
    const float weights[] = {1.0f, 0.0f, 0.6f, -0.8f, 0.70710677f, 1e-30f, 1e30f, nan};
    const int32_t kinds[] = {velk::plainLink, velk::plainLink, velk::tangentialLink, velk::normalLink, 7, -1};
    auto pick = [](const auto &table, uint32_t h) { return table[h % (sizeof table / sizeof table[0])]; };

    std::vector<LinkState<N>> links(count);
    for (size_t k = 0; k < count; ++k) {
        LinkState<N> &l = links[k];
        const uint32_t h = hash(uint32_t(k) + 0x9e3779b9u);
        l.a = &masses[hash(h) % masses.size()];
        l.b = &masses[hash(h + 1) % masses.size()];
        if (k % 13 == 5) l.b = l.a;  // a mass linked to itself
        if (k % 29 == 11) l.a = l.b = &nowhere;  // a released slot
        l.kind = pick(kinds, hash(h + 2));
        for (int i = 0; i < N; ++i)
            l.w[i] = l.kind == velk::plainLink  ? 1.0f
                     : l.kind < 0 || l.kind > 2 ? 0.0f
                                                : pick(weights, hash(h + 3 + i));
        // ordinary values mostly, awkward ones now and then
        const bool awkward = hash(h + 7) % 3 == 0;
        l.K = awkward ? pick(stiffness, hash(h + 8)) : 0.05f + 0.01f * float(h % 5);
        l.D1 = awkward ? pick(dampings, hash(h + 9)) : 0.01f;
        l.D2 = awkward ? pick(dampings, hash(h + 10)) : 0.0f;
        l.pow = k % 4 == 0 ? 1.0f : pick(exponents, hash(h + 11));
        l.Lmin = awkward ? pick(mins, hash(h + 12)) : 0.0f;
        l.Lmax = awkward ? pick(maxs, hash(h + 13)) : 1e10f;
        const float present = l.length();
        l.L = hash(h + 14) % 4 == 0 ? pick(lengths, hash(h + 15)) : present * (0.8f + 0.1f * float(h % 4));
        l.prevLength = hash(h + 16) % 5 == 0 ? pick(lengths, hash(h + 17)) : present * 1.01f;
        if (k % 17 == 3) l.Lmin = l.Lmax = present;  // on both edges of its window
        if (k % 19 == 7) l.L = present;  // at rest: e = 0
    }
    return links;
}

// Where two runs differ first, as text; empty when every bit agrees.
template <int N>
std::string compare(const std::vector<LinkState<N>> &want, const std::vector<LinkShare<N>> &wantShares,
                    const std::vector<LinkState<N>> &got, const std::vector<LinkShare<N>> &gotShares)
{
    for (size_t k = 0; k < want.size(); ++k) {
        const std::string at = "link " + std::to_string(k);
        if (!same(want[k].prevLength, got[k].prevLength))
            return at + " prevLength " + std::to_string(want[k].prevLength) + " vs " +
                   std::to_string(got[k].prevLength);
        for (int i = 0; i < N; ++i)
            if (!same(wantShares[k].h[i], gotShares[k].h[i]))
                return at + " h[" + std::to_string(i) + "] " + std::to_string(wantShares[k].h[i]) + " vs " +
                       std::to_string(gotShares[k].h[i]);
        if (!same(wantShares[k].D2, gotShares[k].D2)) return at + " D2";
        if (wantShares[k].active != gotShares[k].active) return at + " active";
    }
    return "";
}

using velk_test::FloatMode;

template <typename T>
class LinkPass : public ::testing::Test {};
TYPED_TEST_SUITE(LinkPass, velk_test::Dims, velk_test::DimName);

TYPED_TEST(LinkPass, EveryWidthMeasuresAsEachLinkAlone)
{
    constexpr int N = TypeParam::value;
    std::vector<MassState<N>> masses = awkwardMasses<N>();
    MassState<N> nowhere;
    const std::vector<LinkState<N>> table = awkwardLinks<N>(masses, nowhere, 1500);

    // each link on its own, twice, so that prevLength has moved once
    std::vector<LinkState<N>> want = table;
    std::vector<LinkShare<N>> wantShares(table.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 0; k < want.size(); ++k) want[k].measure(wantShares[k]);

    // what the table exercises, so that a change to it cannot hollow this out
    size_t acting = 0, powered = 0, idle = 0, notANumber = 0;
    for (size_t k = 0; k < want.size(); ++k) {
        acting += wantShares[k].active;
        powered += wantShares[k].active && table[k].pow != 1.0f;
        idle += !wantShares[k].active;
        notANumber += std::isnan(want[k].prevLength) || (wantShares[k].active && std::isnan(wantShares[k].h[0]));
    }
    EXPECT_GT(acting, 300u);
    EXPECT_GT(powered, 100u);
    EXPECT_GT(idle, 300u);
    EXPECT_GT(notANumber, 30u);

    for (LinkPassWidth w : widths) {
        Width width(w);
        if (!width.ok()) continue;  // the processor cannot: AnUnavailableWidthChangesNothing
        for (bool flush : {false, true}) {
            FloatMode mode(flush);
            std::vector<LinkState<N>> alone = table, got = table;
            std::vector<LinkShare<N>> aloneShares(table.size()), gotShares(table.size(), LinkShare<N>());
            for (int pass = 0; pass < 2; ++pass) {
                for (size_t k = 0; k < alone.size(); ++k) alone[k].measure(aloneShares[k]);
                velk::measureLinks(got.data(), gotShares.data(), got.size());
            }
            EXPECT_EQ(compare(alone, aloneShares, got, gotShares), "")
                << velk::linkPassWidthName(w) << (flush ? ", flushing subnormals" : "");
        }
    }
}

// Runs of every length from 0 to a few blocks, at every start within a block of the widest
// width: whole blocks and the links after them.
TYPED_TEST(LinkPass, RunsOfEveryLengthAndStart)
{
    constexpr int N = TypeParam::value;
    std::vector<MassState<N>> masses = awkwardMasses<N>();
    MassState<N> nowhere;
    const std::vector<LinkState<N>> table = awkwardLinks<N>(masses, nowhere, 64);
    for (LinkPassWidth w : widths) {
        Width width(w);
        if (!width.ok()) continue;
        for (size_t start = 0; start < 8; ++start)
            for (size_t count = 0; start + count <= 40; ++count) {
                std::vector<LinkState<N>> alone = table, got = table;
                std::vector<LinkShare<N>> aloneShares(table.size()), gotShares(table.size());
                for (size_t k = start; k < start + count; ++k) alone[k].measure(aloneShares[k]);
                velk::measureLinks(got.data() + start, gotShares.data() + start, count);
                ASSERT_EQ(compare(alone, aloneShares, got, gotShares), "")
                    << velk::linkPassWidthName(w) << ", links " << start << " to " << start + count;
            }
    }
}

// The default is the widest the processor has (every test here sets the width back).
TEST(LinkPassWidth, TheDefaultIsTheWidestAndScalarIsAlwaysThere)
{
    LinkPassWidth widest = LinkPassWidth::scalar;
#if defined(__x86_64__) && defined(__GNUC__) && !defined(VELK_SCALAR_LINK_PASS)
    widest = __builtin_cpu_supports("avx2") ? LinkPassWidth::avx2 : LinkPassWidth::sse2;
#endif
    EXPECT_EQ(velk::linkPassWidth(), widest) << velk::linkPassWidthName(velk::linkPassWidth());
    Width scalar(LinkPassWidth::scalar);
    EXPECT_TRUE(scalar.ok());
    EXPECT_EQ(velk::linkPassWidth(), LinkPassWidth::scalar);
}

TEST(LinkPassWidth, AnUnavailableWidthChangesNothing)
{
    const LinkPassWidth before = velk::linkPassWidth();
    for (LinkPassWidth w : widths) {
        Width width(w);
        if (width.ok()) {
            EXPECT_EQ(velk::linkPassWidth(), w);
        }
        else {
            EXPECT_EQ(velk::linkPassWidth(), before) << velk::linkPassWidthName(w);
        }
    }
    EXPECT_FALSE(velk::setLinkPassWidth(LinkPassWidth(99)));
    EXPECT_EQ(velk::linkPassWidth(), before);
    EXPECT_EQ(std::string(velk::linkPassWidthName(LinkPassWidth::scalar)), "scalar");
    EXPECT_EQ(std::string(velk::linkPassWidthName(LinkPassWidth::sse2)), "sse2");
    EXPECT_EQ(std::string(velk::linkPassWidthName(LinkPassWidth::avx2)), "avx2");
}

}  // namespace
