// velk model tests - the link pass at every width gives LinkState::measure's bits.
//
// A table of awkward links (every kind, windows they are in, out of and on the edge of,
// exponents other than 1 mixed among links of exponent 1, fixed ends, coincident, infinite and
// not-a-number positions, slots that no link holds, blocks whose masses follow one another
// and blocks whose masses lie anywhere) is measured in columns at each width the processor
// has, in runs of whole blocks, and compared bit for bit with each link measured on its own.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/model_support.h"
#include "tests/support/scenes.h"

#include "model/bits.h"
#include "model/step.h"

namespace {

using velk::bitsOf;
using velk::LinkShare;
using velk::LinkState;
using velk::MassState;
using velk::StepWidth;

using velk_test::same;

const auto &widths = velk_test::allStepWidths;
using velk_test::Width;

uint32_t hash(uint32_t x) { return velk_bench::mix(x); }

// The masses the links of the table join, in columns; slot 0 is fixed at the origin, as a
// model keeps it for the link slots that no link holds.
template <int N>
void awkwardMasses(velk::MassColumns<N> &masses, size_t count)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f,  -0.0f,  1.0f,  -1.0f,  0.5f, 0.25f, 3.0f, 1e-40f, -1e-40f, 1.2e-38f,
                            1e20f, -1e20f, 3e38f, -3e38f, inf,  -inf,  nan,  0.1f,   0.7f,    -2.5f};
    const size_t n = sizeof values / sizeof values[0];
    masses.reserve(count, 0);
    for (size_t b = 0; b < count; b += velk::slotBlock) masses.zeroBlock(b);
    for (size_t k = 1; k < count; ++k) {
        MassState<N> m;
        // -0 is fixed too, and so is a subnormal where the processor takes subnormals for 0
        m.invM = k % 3 == 0 ? 0.0f : k % 7 == 1 ? -0.0f : k % 11 == 2 ? 1e-40f : 1.0f;
        for (int i = 0; i < N; ++i) {
            // mostly ordinary positions, some of every awkward value
            const uint32_t h = hash(uint32_t(k * 3 + size_t(i)));
            m.pos[i] = h % 4 == 0 ? values[h / 4 % n] : 0.3f * float(h % 17) - 2.0f;
            m.speed[i] = m.pos2[i] = m.force[i] = m.lastForce[i] = 0.1f * float(i + 1);
        }
        masses.set(uint32_t(k), m);
    }
    MassState<N> m1 = masses.get(1), m2 = masses.get(2), m4 = masses.get(4), m5 = masses.get(5);
    m1.pos[0] = m2.pos[0];  // coincident on one axis
    for (int i = 0; i < N; ++i) m4.pos[i] = m5.pos[i];  // on every axis
    masses.set(1, m1);
    masses.set(4, m4);
}

// Links with fields from tables of ordinary and awkward values, each choice hashed from the
// link's slot; every few links one of exponent 1, so that blocks mix them. Some blocks join
// masses that follow one another as the links do, as a string or a row of a mesh does.
template <int N>
void awkwardLinks(const velk::MassColumns<N> &masses, size_t massCount, velk::LinkColumns<N> &links, size_t count)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float stiffness[] = {0.1f, -0.2f, 0.0f, 1e30f, nan, inf, 0.05f};
    const float dampings[] = {0.0f, 0.01f, -0.3f, inf, nan, 0.2f};
    const float exponents[] = {1.0f, 2.0f, 1.5f, 0.5f, 0.0f, -1.0f, 3.0f, nan, inf, 1.0f};
    const float mins[] = {0.0f, 0.0f, 0.5f, -1.0f, 2.0f, nan, 1.0f};
    const float maxs[] = {1e10f, 1e10f, 1.0f, 0.5f, inf, nan, 2.0f};
    const float lengths[] = {0.0f, 1.0f, 0.5f, 2.0f, nan, inf, -1.0f, 3e38f};
    const float weights[] = {1.0f, 0.0f, 0.6f, -0.8f, 0.70710677f, 1e-30f, 1e30f, nan};
    const int32_t kinds[] = {velk::plainLink, velk::plainLink, velk::tangentialLink, velk::normalLink, 7, 200};
    auto pick = [](const auto &table, uint32_t h) { return table[h % (sizeof table / sizeof table[0])]; };

    links.reserve(count, 0);
    for (size_t b = 0; b < count; b += velk::slotBlock) links.zeroBlock(b);
    for (size_t k = 0; k < count; ++k) {
        LinkState<N> l;
        const uint32_t h = hash(uint32_t(k) + 0x9e3779b9u);
        uint32_t a = 1 + hash(h) % uint32_t(massCount - 1), b = 1 + hash(h + 1) % uint32_t(massCount - 1);
        const size_t block = k / velk::slotBlock, lane = k % velk::slotBlock;
        if (block % 3 == 1) {  // in rows
            a = uint32_t(1 + (block * 5) % (massCount - 16) + lane);
            b = a + 1 + uint32_t(block % 4);
        }
        if (k % 13 == 5) b = a;  // a mass linked to itself
        if (k % 29 == 11) a = b = 0;  // a slot no link holds
        links.a[k] = a;
        links.b[k] = b;
        l.kind = pick(kinds, hash(h + 2));
        if (block % 3 == 1 && hash(h + 20) % 2) l.kind = velk::plainLink;  // plain rows, so 1-D skips the root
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
        float pa[N], pb[N];
        masses.position(a, pa);
        masses.position(b, pb);
        const float present = l.length(pa, pb);
        l.L = hash(h + 14) % 4 == 0 ? pick(lengths, hash(h + 15)) : present * (0.8f + 0.1f * float(h % 4));
        l.prevLength = hash(h + 16) % 5 == 0 ? pick(lengths, hash(h + 17)) : present * 1.01f;
        if (k % 17 == 3) l.Lmin = l.Lmax = present;  // on both edges of its window
        if (k % 19 == 7) l.L = present;  // at rest: e = 0
        links.set(uint32_t(k), l);
    }
}

// Every link of [first, first + count) measured on its own, as the literal step does.
template <int N>
void measureAlone(const velk::MassColumns<N> &masses, velk::LinkColumns<N> &links, size_t first, size_t count)
{
    for (size_t k = first; k < first + count; ++k) {
        LinkState<N> l = links.get(uint32_t(k));
        float pa[N], pb[N];
        masses.position(links.a[k], pa);
        masses.position(links.b[k], pb);
        LinkShare<N> share;
        l.measure(pa, masses.invM[links.a[k]], pb, masses.invM[links.b[k]], share);
        links.set(uint32_t(k), l);
        links.setShare(uint32_t(k), share);
    }
}

// Where two runs differ first, as text; empty when every bit agrees.
template <int N>
std::string compare(const velk::LinkColumns<N> &want, const velk::LinkColumns<N> &got, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        const std::string at = "link " + std::to_string(k);
        const LinkShare<N> w = want.share(uint32_t(k)), g = got.share(uint32_t(k));
        if (!same(want.prevLength[k], got.prevLength[k]))
            return at + " prevLength " + std::to_string(want.prevLength[k]) + " vs " +
                   std::to_string(got.prevLength[k]);
        for (int i = 0; i < N; ++i)
            if (!same(w.h[i], g.h[i]))
                return at + " h[" + std::to_string(i) + "] " + std::to_string(w.h[i]) + " vs " + std::to_string(g.h[i]);
        if (!same(w.D2, g.D2)) return at + " D2";
        if (w.active != g.active) return at + " active";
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
    const size_t massCount = 64, count = 1504;
    velk::MassColumns<N> masses;
    awkwardMasses(masses, massCount);
    velk::LinkColumns<N> table;
    awkwardLinks(masses, massCount, table, count);
    auto copy = [&](velk::LinkColumns<N> &to) { awkwardLinks(masses, massCount, to, count); };

    // each link on its own, twice, so that prevLength has moved once
    velk::LinkColumns<N> want;
    copy(want);
    for (int pass = 0; pass < 2; ++pass) measureAlone(masses, want, 0, count);

    // what the table exercises, so that a change to it cannot hollow this out
    size_t acting = 0, powered = 0, idle = 0, notANumber = 0;
    for (size_t k = 0; k < count; ++k) {
        const LinkShare<N> sh = want.share(uint32_t(k));
        acting += sh.active;
        powered += sh.active && table.pow[k] != 1.0f;
        idle += !sh.active;
        notANumber += std::isnan(want.prevLength[k]) || (sh.active && std::isnan(sh.h[0]));
    }
    EXPECT_GT(acting, 300u);
    EXPECT_GT(powered, 100u);
    EXPECT_GT(idle, 300u);
    EXPECT_GT(notANumber, 30u);

    for (StepWidth w : widths) {
        Width width(w);
        if (!width.ok()) continue;  // the processor cannot: AnUnavailableWidthChangesNothing
        for (bool flush : {false, true}) {
            FloatMode mode(flush);
            velk::LinkColumns<N> alone, got;
            copy(alone);
            copy(got);
            for (int pass = 0; pass < 2; ++pass) {
                measureAlone(masses, alone, 0, count);
                velk::measureLinks(masses, got, 0, count, w);
            }
            EXPECT_EQ(compare(alone, got, count), "")
                << velk::stepWidthName(w) << (flush ? ", flushing subnormals" : "");
        }
    }
}

// Runs of whole blocks of every length from one to a few, at every start of a block: what
// the fused step and the threads' pieces measure.
TYPED_TEST(LinkPass, RunsOfEveryLengthAndStart)
{
    constexpr int N = TypeParam::value;
    const size_t massCount = 64, count = 64;
    velk::MassColumns<N> masses;
    awkwardMasses(masses, massCount);
    for (StepWidth w : widths) {
        Width width(w);
        if (!width.ok()) continue;
        const size_t lanes = velk::lanesOf(w);
        for (size_t start = 0; start < count; start += lanes)
            for (size_t length = lanes; start + length <= count; length += lanes) {
                velk::LinkColumns<N> alone, got;
                awkwardLinks(masses, massCount, alone, count);
                awkwardLinks(masses, massCount, got, count);
                measureAlone(masses, alone, start, length);
                velk::measureLinks(masses, got, start, length, w);
                ASSERT_EQ(compare(alone, got, count), "")
                    << velk::stepWidthName(w) << ", links " << start << " to " << start + length;
            }
    }
}

// The default is the widest the processor has (every test here sets the width back).
TEST(StepWidthSetting, TheDefaultIsTheWidestAndScalarIsAlwaysThere)
{
    StepWidth widest = StepWidth::scalar;
#if defined(__x86_64__) && defined(__GNUC__) && !defined(VELK_SCALAR_STEP)
    widest = __builtin_cpu_supports("avx2") ? StepWidth::avx2 : StepWidth::sse2;
#endif
    EXPECT_EQ(velk::stepWidth(), widest) << velk::stepWidthName(velk::stepWidth());
    Width scalar(StepWidth::scalar);
    EXPECT_TRUE(scalar.ok());
    EXPECT_EQ(velk::stepWidth(), StepWidth::scalar);
}

TEST(StepWidthSetting, AnUnavailableWidthChangesNothing)
{
    const StepWidth before = velk::stepWidth();
    for (StepWidth w : widths) {
        Width width(w);
        if (width.ok()) {
            EXPECT_EQ(velk::stepWidth(), w);
        }
        else {
            EXPECT_EQ(velk::stepWidth(), before) << velk::stepWidthName(w);
        }
    }
    EXPECT_FALSE(velk::setStepWidth(StepWidth(99)));
    EXPECT_EQ(velk::stepWidth(), before);
    EXPECT_EQ(std::string(velk::stepWidthName(StepWidth::scalar)), "scalar");
    EXPECT_EQ(std::string(velk::stepWidthName(StepWidth::sse2)), "sse2");
    EXPECT_EQ(std::string(velk::stepWidthName(StepWidth::avx2)), "avx2");
}

}  // namespace
