// velk model tests - a mass: construction, and the integration step and its bounds, on the
// state itself (MassState::integrate, the definition every way of stepping is held to).
#include <cmath>
#include <limits>

#include "tests/support/model_support.h"

namespace {

using velk::Bounds;
using velk::Mass;
using velk::MassState;
using velk_test::bitsOf;
using velk_test::openLimits;

// The state of a new mass at (x, y, z) cut to N axes.
template <int N>
MassState<N> stateAt(float x, float y = 0, float z = 0, float m = 1, bool mobile = true)
{
    velk::MassDef<N> def;
    def.mobile = mobile;
    def.M = m;
    const auto p = velk_test::point<N>(x, y, z);
    for (int i = 0; i < N; ++i) def.pos[i] = p[size_t(i)];
    return MassState<N>::of(def);
}

template <typename T>
class MassTest : public ::testing::Test {};
TYPED_TEST_SUITE(MassTest, velk_test::Dims, velk_test::DimName);

TYPED_TEST(MassTest, ConstructionKeepsMAndDerivesTheInverseMass)
{
    constexpr int N = TypeParam::value;
    struct Case {
        bool mobile;
        float M;
        float invM;
    };
    const Case cases[] = {
        {true, 2, 0.5f},    {true, 3, 1.0f / 3.0f},
        {true, 0, 1},  // a mobile mass of value 0 integrates as if it weighed 1, but keeps M 0
        {true, -4, -0.25f}, {false, 2, 0},
        {false, 0, 0},
    };
    const float position[3] = {1.5f, -2, 7};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mobile " << c.mobile << " M " << c.M);
        velk::Model<N> model;
        velk_test::Symbols sym;
        velk::MassDef<N> def;
        def.id = sym("m");
        def.mobile = c.mobile;
        def.M = c.M;
        for (int i = 0; i < N; ++i) def.pos[i] = position[i];
        velk::SavedMass<N> saved;
        saved.nr = 17;
        saved.def = def;
        saved.state = MassState<N>::of(def);
        ASSERT_EQ(model.restoreMass(saved), velk::Refusal::none);
        const Mass<N> &m = *model.findMass(17);
        const MassState<N> s = model.state(m);
        EXPECT_EQ(m.nr, 17);
        EXPECT_EQ(model.idOf(m), sym("m"));
        EXPECT_EQ(m.M, c.M);
        EXPECT_EQ(s.invM, c.invM);
        EXPECT_EQ(model.mobile(m), c.mobile);
        const MassState<N> made = model.state(*model.addMass(def));
        for (const MassState<N> &x : {s, made})
            for (int i = 0; i < N; ++i) {
                EXPECT_EQ(x.pos[i], position[i]);
                EXPECT_EQ(x.pos2[i], position[i]);
                EXPECT_EQ(x.speed[i], 0);
                EXPECT_EQ(x.force[i], 0);
                EXPECT_EQ(x.lastForce[i], 0);
            }
        EXPECT_EQ(made.invM, c.invM);
        EXPECT_TRUE(model.linksAttachedTo(m).empty());
    }
}

TYPED_TEST(MassTest, MassAtRestWithoutForceStaysPut)
{
    constexpr int N = TypeParam::value;
    const auto limits = openLimits<N>();
    auto m = stateAt<N>(0.3f, -4.1f, 2.7f);
    const auto start = velk_test::point<N>(0.3f, -4.1f, 2.7f);
    for (int step = 0; step < 3; ++step) {
        m.integrate(limits.data());
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(m.pos[i], start[size_t(i)]);
            EXPECT_EQ(m.pos2[i], start[size_t(i)]);
            EXPECT_EQ(m.speed[i], 0);
            EXPECT_EQ(m.lastForce[i], 0);
        }
    }
}

// M = 2, a force of 1 on X before the first step, starting at rest.
TYPED_TEST(MassTest, UnitForceOnMassTwoMovesHalfAUnitAndKeepsGoing)
{
    constexpr int N = TypeParam::value;
    const auto limits = openLimits<N>();
    auto m = stateAt<N>(1, -2, 3, 2);
    m.force[0] = 1;

    m.integrate(limits.data());
    EXPECT_EQ(m.pos[0], 1.5f);
    EXPECT_EQ(m.pos2[0], 1.0f);
    EXPECT_EQ(m.speed[0], 0.5f);
    EXPECT_EQ(m.lastForce[0], 1.0f);
    for (int i = 0; i < N; ++i) EXPECT_EQ(m.force[i], 0) << "axis " << i;
    for (int i = 1; i < N; ++i) {
        EXPECT_EQ(m.pos[i], i == 1 ? -2.0f : 3.0f);
        EXPECT_EQ(m.speed[i], 0);
        EXPECT_EQ(m.lastForce[i], 0);
    }

    // No force now: the displacement of the last step carries on, and lastForce hands back to 0.
    m.integrate(limits.data());
    EXPECT_EQ(m.pos[0], 2.0f);
    EXPECT_EQ(m.pos2[0], 1.5f);
    EXPECT_EQ(m.speed[0], 0.5f);
    EXPECT_EQ(m.lastForce[0], 0);
}

// One step from rest under a unit force on every axis: the displacement is invM.
TYPED_TEST(MassTest, FirstStepDisplacementFollowsTheInverseMass)
{
    constexpr int N = TypeParam::value;
    struct Case {
        bool mobile;
        float M;
        float displacement;
    };
    const Case cases[] = {
        {true, 1, 1},     {true, 0, 1},  // M = 0 moves exactly as M = 1
        {true, 4, 0.25f}, {true, -2, -0.5f},  // a negative mass accelerates against the force
        {false, 1, 0},    {false, 0, 0},
    };
    const auto limits = openLimits<N>();
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mobile " << c.mobile << " M " << c.M);
        auto m = stateAt<N>(1, 2, 3, c.M, c.mobile);
        for (int i = 0; i < N; ++i) m.force[i] = 1;
        m.integrate(limits.data());
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(m.speed[i], c.displacement);
            EXPECT_EQ(m.pos[i], float(i + 1) + c.displacement);
            EXPECT_EQ(m.lastForce[i], 1.0f);  // forces on fixed masses still show here
            EXPECT_EQ(m.force[i], 0);
        }
    }
}

// The new position is ((pos + pos) + force * invM) - pos2, each operation rounded to float.
// Each row is chosen so that every other grouping of these terms, e.g.
// force*invM + (2 pos - pos2), (pos + force*invM) + pos - pos2 or (pos - pos2) + pos + force*invM,
// rounds to a different float. force * invM is exact in every row (invM 1).
TYPED_TEST(MassTest, StepCombinesTheTermsInAFixedOrder)
{
    constexpr int N = TypeParam::value;
    struct Case {
        float pos, pos2, force, expected;
    };
    const Case cases[] = {
        {1, 2, 1.5e-7f, 0x1p-22f},
        {1, 1, 3e-7f, 0x1.000004p+0f},
        {0.75f, 2, 1.5e-7f, -0x1.fffff8p-2f},
        {-1, -1, 1.5e-7f, -0x1.fffffcp-1f},
    };
    const auto limits = openLimits<N>();
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "pos " << c.pos << " pos2 " << c.pos2);
        auto m = stateAt<N>(0);
        for (int i = 0; i < N; ++i) {
            m.pos[i] = c.pos;
            m.pos2[i] = c.pos2;
            m.force[i] = c.force;
        }
        m.integrate(limits.data());
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(m.pos[i], c.expected);
            EXPECT_EQ(m.pos2[i], c.pos);
            EXPECT_EQ(m.speed[i], c.expected - c.pos);
        }
    }
}

// There is no mobility test in the step: a fixed mass ignores forces but keeps the
// displacement it had (pos - pos2), until a bound stops it.
TYPED_TEST(MassTest, FixedMassIgnoresForceButKeepsItsDrift)
{
    constexpr int N = TypeParam::value;
    auto limits = openLimits<N>();
    limits[0].max = 2.2f;
    auto standing = stateAt<N>(1, 1, 1, 1, false);
    auto drifting = stateAt<N>(1, 1, 1, 1, false);
    drifting.pos2[0] = 0.5f;  // made fixed while moving by +0.5 per step on X

    const float expectedX[] = {1.5f, 2.0f, 2.2f, 2.2f};
    const float expectedSpeed[] = {0.5f, 0.5f, 2.2f - 2.0f, 0.0f};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        for (int i = 0; i < N; ++i) {
            standing.force[i] = 100;
            drifting.force[i] = -100;
        }
        standing.integrate(limits.data());
        drifting.integrate(limits.data());
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(standing.pos[i], 1.0f);
            EXPECT_EQ(standing.speed[i], 0);
            EXPECT_EQ(standing.lastForce[i], 100.0f);
            EXPECT_EQ(drifting.lastForce[i], -100.0f);
        }
        EXPECT_EQ(drifting.pos[0], expectedX[step]);
        EXPECT_EQ(drifting.speed[0], expectedSpeed[step]);
        for (int i = 1; i < N; ++i) EXPECT_EQ(drifting.pos[i], 1.0f);
    }
}

// A mass moving towards a bound is clamped onto it; one step later it has speed 0 and rests there.
TYPED_TEST(MassTest, ClampedMassComesToRestOnTheBound)
{
    constexpr int N = TypeParam::value;
    const float bound = 2;
    for (int axis = 0; axis < N; ++axis) {
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(::testing::Message() << "axis " << axis << (side ? " min" : " max"));
            const float s = side ? -1.0f : 1.0f;  // direction of travel
            auto limits = openLimits<N>();
            if (side)
                limits[size_t(axis)].min = -bound;
            else
                limits[size_t(axis)].max = bound;
            auto m = stateAt<N>(0);
            m.pos[axis] = s * 1.5f;
            m.pos2[axis] = s * 0.75f;

            m.integrate(limits.data());
            EXPECT_EQ(m.pos[axis], s * bound);
            EXPECT_EQ(m.speed[axis], s * 0.5f);
            m.integrate(limits.data());  // 2*2 - 1.5 = 2.5 overshoots again and is clamped
            EXPECT_EQ(m.pos[axis], s * bound);
            EXPECT_EQ(m.speed[axis], 0);
            m.integrate(limits.data());
            EXPECT_EQ(m.pos[axis], s * bound);
            EXPECT_EQ(m.pos2[axis], s * bound);
            EXPECT_EQ(m.speed[axis], 0);
        }
    }
}

// Each axis is clamped by its own pair: the lower bound is tested first (new < min), then the
// upper one as (new - max >= 0). A not-a-number position passes both tests unchanged.
TYPED_TEST(MassTest, BoundsClampEachAxis)
{
    constexpr int N = TypeParam::value;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char *what;
        float min, max;
        float pos, pos2, force;  // one step of an invM 1 mass
        float expected;
    };
    const Case cases[] = {
        {"inside", -1, 1, 0.25f, 0.25f, 0.5f, 0.75f},
        {"below min, also at creation", -1, 1, -5, -5, 0, -1},
        {"above max", -1, 1, 0.5f, 0, 0.75f, 1},
        {"exactly min", -1, 1, -1, -1, 0, -1},
        {"exactly max", -1, 1, 1, 1, 0, 1},
        // -0 - 0 = -0 is >= 0, so a -0 meeting an upper bound +0 becomes +0 ...
        {"-0 at max +0", -1, 0, -0.0f, 0.0f, -0.0f, 0.0f},
        // ... but -0 is not below a lower bound +0, so it stays -0.
        {"-0 at min +0", 0, 1, -0.0f, 0.0f, -0.0f, -0.0f},
        // min > max: below min ends at min, everything else at max.
        {"crossed, below max", 2, 1, 0, 0, 0, 2},
        {"crossed, between max and min", 2, 1, 1.5f, 1.5f, 0, 2},
        {"crossed, at min", 2, 1, 2, 2, 0, 1},
        {"crossed, above min", 2, 1, 5, 5, 0, 1},
        {"NaN position", -1, 1, nan, nan, 0, nan},
        {"NaN force", -1, 1, 0, 0, nan, nan},
        {"NaN, crossed bounds", 2, 1, nan, nan, 0, nan},
    };
    for (const Case &c : cases) {
        for (int axis = 0; axis < N; ++axis) {
            SCOPED_TRACE(::testing::Message() << c.what << ", axis " << axis);
            auto limits = openLimits<N>();
            limits[size_t(axis)] = {c.min, c.max};
            auto m = stateAt<N>(0);
            for (int i = 0; i < N; ++i) m.pos[i] = m.pos2[i] = 3;  // inside open limits
            m.pos[axis] = c.pos;
            m.pos2[axis] = c.pos2;
            m.force[axis] = c.force;
            m.integrate(limits.data());
            if (std::isnan(c.expected)) {
                EXPECT_TRUE(std::isnan(m.pos[axis])) << m.pos[axis];
            }
            else {
                EXPECT_EQ(bitsOf(m.pos[axis]), bitsOf(c.expected)) << m.pos[axis];
            }
            for (int i = 0; i < N; ++i) {
                if (i != axis) {
                    EXPECT_EQ(m.pos[i], 3.0f) << "axis " << i;
                }
            }
        }
    }
}

}  // namespace
