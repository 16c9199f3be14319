// velk model tests - the step's mass kernel (MassStepper: the shares added branch-free, and in
// 2-D and 3-D the integration in vector lanes) gives the bits of adding each share as its link
// pushes it and then MassState::integrate, over states, shares and bounds chosen to be
// awkward: zeros of both signs, not-a-numbers, infinities, subnormals, values on and past the
// bounds; 0 to 20 shares (inline and spilled lists), with and without flush-to-zero.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/model_support.h"

#include "model/step.h"

namespace {

using velk::Bounds;
using velk::LinkShare;
using velk::MassCell;
using velk::MassState;
using velk::ShareEntry;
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
class MassStepperTest : public ::testing::Test {};
using Dims =
    ::testing::Types<std::integral_constant<int, 1>, std::integral_constant<int, 2>, std::integral_constant<int, 3>>;
TYPED_TEST_SUITE(MassStepperTest, Dims);

TYPED_TEST(MassStepperTest, GivesTheBitsOfEachShareAddedAsItsLinkPushesIt)
{
    constexpr int N = TypeParam::value;
    std::mt19937 random(1234u + N);
    auto pick = [&](size_t below) { return size_t(random() % below); };
    // mostly ordinary values, so that sums end anywhere, from zero to not-a-number
    auto value = [&]() { return pick(3) == 0 ? awkward[pick(awkwardCount)] : float(int(pick(41)) - 20) * 0.25f; };
    const Bounds boundChoices[][1] = {{{-inf, inf}}, {{-1.0f, 1.0f}}, {{0.0f, 0.0f}},  {{-1e-40f, 1e-40f}},
                                      {{nan, nan}},  {{2.0f, -2.0f}}, {{-0.0f, 0.0f}}, {{-inf, 0.5f}}};
    const size_t boundCount = sizeof boundChoices / sizeof boundChoices[0];

    std::vector<LinkShare<N>> shares(64);
    uint32_t list[20];
    int fallbacks = 0, clamped = 0;
    for (bool flush : {false, true}) {
        FloatMode mode(flush);
        for (int trial = 0; trial < 20000; ++trial) {
            for (LinkShare<N> &s : shares) {
                s = LinkShare<N>();
                if (pick(4) == 0) continue;  // did not act: a zero share
                s.active = 1;
                s.D2 = pick(2) ? 0.0f : value();
                for (int i = 0; i < N; ++i) s.h[i] = value();
            }
            const uint32_t count = uint32_t(pick(21));
            for (uint32_t k = 0; k < count; ++k)
                list[k] = uint32_t(pick(shares.size())) | (pick(2) ? ShareEntry::secondEnd : 0u);
            Bounds limits[N];
            for (int i = 0; i < N; ++i) limits[i] = boundChoices[pick(boundCount)][0];

            MassCell<N> cell;
            cell.setCount(count);  // more than fit in the cell: the list is a spill
            cell.setStepped(true);
            MassState<N> &m = cell.state;
            m.invM = pick(4) == 0 ? 0.0f : value();
            for (int i = 0; i < N; ++i) {
                m.pos[i] = value();
                m.pos2[i] = pick(2) ? m.pos[i] : value();
                m.speed[i] = value();
                m.force[i] = value();
                m.lastForce[i] = value();
            }
            MassState<N> expected = m;
            float f[N];
            for (int i = 0; i < N; ++i) f[i] = expected.force[i];
            velk::addSharesExactly(f, expected.speed, list, count, shares.data());
            for (int i = 0; i < N; ++i) expected.force[i] = f[i];
            for (int i = 0; i < N; ++i) fallbacks += f[i] == 0 || std::isnan(f[i]);
            expected.integrate(limits);
            for (int i = 0; i < N; ++i) clamped += expected.pos[i] == limits[i].min || expected.pos[i] == limits[i].max;

            const velk::MassStepper<N> stepMass(shares.data(), limits);
            stepMass(cell, list);
            ASSERT_EQ(firstDifference(cell.state, expected), "")
                << (flush ? "flushing" : "not flushing") << ", trial " << trial << ", " << count << " shares";
        }
    }
    EXPECT_GT(fallbacks, 1000) << "few sums ended zero or not-a-number";
    EXPECT_GT(clamped, 1000) << "few positions met the bounds";
}

}  // namespace
