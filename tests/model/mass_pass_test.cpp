// velk model tests - the mass pass at every width (masses side by side in lanes, or one at a
// time) gives the bits of adding each share as its link pushes it and then
// MassState::integrate, over states, shares and bounds chosen to be awkward: zeros of both
// signs, not-a-numbers, infinities, subnormals, values on and past the bounds; 0 to 20 shares
// (inline lists, padded to the longest of a block, and spilled ones), masses that are not
// stepped among those that are, with and without flush-to-zero.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/model_support.h"

#include "model/registry.h"
#include "model/step.h"

namespace {

using velk::Bounds;
using velk::LinkShare;
using velk::MassState;
using velk::ShareEntry;
using velk::StepWidth;
using velk_test::bitsOf;

constexpr float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

const float awkward[] = {0.0f,      -0.0f, 1.0f,   -1.0f, 0.5f, -2.5f, 1e-40f, -1e-40f, 1.2e-38f,
                         -1.2e-38f, 3e38f, -3e38f, inf,   -inf, nan,   1e-3f,  -7.25f,  100.0f};
constexpr size_t awkwardCount = sizeof awkward / sizeof awkward[0];

using velk_test::same;

template <int N>
std::string firstDifference(const MassState<N> &a, const MassState<N> &b)
{
    for (int i = 0; i < N; ++i) {
        const std::string axis = "[" + std::to_string(i) + "]";
        if (!same(a.pos[i], b.pos[i])) return "pos" + axis;
        if (!same(a.pos2[i], b.pos2[i])) return "pos2" + axis;
        if (!same(a.speed[i], b.speed[i])) return "speed" + axis;
        if (!same(a.force[i], b.force[i])) return "force" + axis;
        if (!same(a.lastForce[i], b.lastForce[i])) return "lastForce" + axis;
    }
    if (!same(a.invM, b.invM)) return "invM";
    return "";
}

using velk_test::FloatMode;

template <typename T>
class MassPass : public ::testing::Test {};
TYPED_TEST_SUITE(MassPass, velk_test::Dims, velk_test::DimName);

TYPED_TEST(MassPass, GivesTheBitsOfEachShareAddedAsItsLinkPushesIt)
{
    constexpr int N = TypeParam::value;
    std::mt19937 random(1234u + N);
    auto pick = [&](size_t below) { return size_t(random() % below); };
    // mostly ordinary values, so that sums end anywhere, from zero to not-a-number
    auto value = [&]() { return pick(3) == 0 ? awkward[pick(awkwardCount)] : float(int(pick(41)) - 20) * 0.25f; };
    const Bounds boundChoices[] = {{-inf, inf}, {-1.0f, 1.0f}, {0.0f, 0.0f},  {-1e-40f, 1e-40f},
                                   {nan, nan},  {2.0f, -2.0f}, {-0.0f, 0.0f}, {-inf, 0.5f}};
    const size_t boundCount = sizeof boundChoices / sizeof boundChoices[0];

    const size_t masses = 64, shares = 64;  // slots, whole blocks
    int zeros = 0, clamped = 0, spilled = 0;
    for (bool flush : {false, true}) {
        FloatMode mode(flush);
        for (int trial = 0; trial < 600; ++trial) {
            velk::LinkColumns<N> links;
            links.reserve(shares, 0);
            for (size_t b = 0; b < shares; b += velk::slotBlock) links.zeroBlock(b);
            for (uint32_t k = 0; k < shares; ++k) {
                LinkShare<N> s;
                if (pick(4) != 0) {  // else did not act: a zero share
                    s.active = 1;
                    s.D2 = pick(2) ? 0.0f : value();
                    for (int i = 0; i < N; ++i) s.h[i] = value();
                }
                links.setShare(k, s);
            }
            // each mass's list, in an order of its own (keys hashed from the trial)
            const uint32_t salt = uint32_t(trial) * 0x9e3779b9u;
            auto keyOf = [salt](uint32_t e) { return velk::reverseBits(ShareEntry::shareOf(e) ^ salt); };
            velk::ShareLists lists;
            lists.reserveMasses(masses / velk::slotBlock, 0);
            for (size_t b = 0; b < masses / velk::slotBlock; ++b) lists.zeroMassBlock(b);
            lists.reserveLinks(shares);
            velk::MassColumns<N> before;
            before.reserve(masses, 0);
            for (size_t b = 0; b < masses; b += velk::slotBlock) before.zeroBlock(b);
            for (uint32_t m = 0; m < masses; ++m) {
                lists.setStepped(m, pick(8) != 0);
                const uint32_t count = uint32_t(pick(4) == 0 ? pick(21) : pick(9));
                for (uint32_t k = 0; k < count; ++k) {
                    lists.reserveEntries(m, 1, 0);
                    lists.insert(m, ShareEntry::of(uint32_t(pick(shares)), pick(2) != 0), keyOf);
                }
                spilled += lists.spilled(m);
                MassState<N> s;
                s.invM = pick(4) == 0 ? 0.0f : value();
                for (int i = 0; i < N; ++i) {
                    s.pos[i] = value();
                    s.pos2[i] = pick(2) ? s.pos[i] : value();
                    s.speed[i] = value();
                    s.force[i] = value();
                    s.lastForce[i] = value();
                }
                before.set(m, s);
            }
            lists.compact(keyOf, [](uint32_t) {});  // the long lists sorted, as before a step
            Bounds limits[N];
            for (int i = 0; i < N; ++i) limits[i] = boundChoices[pick(boundCount)];

            // the literal step's pushes, in each list's order
            std::vector<MassState<N>> expected(masses);
            for (uint32_t m = 0; m < masses; ++m) {
                MassState<N> &s = expected[m];
                s = before.get(m);
                if (!lists.stepped(m)) continue;
                lists.forEachEntry(m, [&](uint32_t e) {
                    const LinkShare<N> share = links.share(ShareEntry::linkSlotOf(e));
                    if (!share.active) return;
                    if (e & ShareEntry::secondEnd)
                        share.pushSecond(s.force, s.speed);
                    else
                        share.pushFirst(s.force, s.speed);
                });
                for (int i = 0; i < N; ++i) zeros += s.force[i] == 0 || std::isnan(s.force[i]);
                s.integrate(limits);
                for (int i = 0; i < N; ++i) clamped += s.pos[i] == limits[i].min || s.pos[i] == limits[i].max;
            }

            for (StepWidth w : velk_test::allStepWidths) {
                velk_test::Width width(w);
                if (!width.ok()) continue;
                velk::MassColumns<N> got;
                got.reserve(masses, 0);
                for (uint32_t m = 0; m < masses; ++m) got.set(m, before.get(m));
                velk::stepMasses(got, links, lists, limits, 0, masses, w);
                for (uint32_t m = 0; m < masses; ++m)
                    ASSERT_EQ(firstDifference(got.get(m), expected[m]), "")
                        << velk::stepWidthName(w) << (flush ? ", flushing" : ", not flushing") << ", trial " << trial
                        << ", mass " << m << " of " << lists.count(m) << " shares"
                        << (lists.stepped(m) ? "" : ", not stepped");
            }
        }
    }
    EXPECT_GT(zeros, 1000) << "few sums ended zero or not-a-number";
    EXPECT_GT(clamped, 1000) << "few positions met the bounds";
    EXPECT_GT(spilled, 1000) << "few long lists";
}

}  // namespace
