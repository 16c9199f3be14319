// velk model tests - a link: construction weights, the zero-direction check and the force law.
//
// Reference values that are not plain literals are computed here in the order the model
// documents (32-bit floats, square roots and pow in double), independently of the code under
// test: sums of squares from X on (the tangential norm from Y on), u = 1/root, and
// F = (s * P + D1 * (l - prevLength)) / l with the sum and the quotient in double.
#include <array>
#include <cmath>
#include <limits>

#include "tests/support/model_support.h"

namespace {

using velk::Link;
using velk::Mass;
using velk::normalLink;
using velk::plainLink;
using velk::tangentialLink;
using velk_test::massAt;
using velk_test::openLimits;
using Vec3 = std::array<float, 3>;

const float inf = std::numeric_limits<float>::infinity();

// --- reference computations ------------------------------------------------------------------

float refRoot(float sum) { return float(std::sqrt(double(sum))); }

Vec3 refTangential(float x, float y, float z)
{
    float sum = y * y;
    sum = sum + x * x;
    sum = sum + z * z;
    const float u = 1.0f / refRoot(sum);
    return {x * u, y * u, z * u};
}

Vec3 refNormalDir1(float x, float y)
{
    const float u = 1.0f / refRoot(x * x + y * y);
    return {y * u, x * u, 0};
}

Vec3 refNormalDir2(float x, float y, float z)
{
    const float a = z * x + x * y;
    const float b = z * y + x * y;
    const float c = x * x + y * y;
    float sum = b * b;
    sum = sum + a * a;
    sum = sum + c * c;
    const float v = 1.0f / refRoot(sum);
    return {a * v, b * v, c * v};
}

// dir1 + dir2 of a normal link; a 3-D normal along Z alone weighs X and Y.
template <int N>
Vec3 refNormalWeights(float x, float y, float z)
{
    if (N == 3 && x == 0 && y == 0 && z != 0) return {1, 1, 0};
    const Vec3 d1 = refNormalDir1(x, y);
    if (N == 2) return d1;
    const Vec3 d2 = refNormalDir2(x, y, z);
    return {d1[0] + d2[0], d1[1] + d2[1], d1[2] + d2[2]};
}

// Euclidean length of d (absolute value in 1-D), or weighted by w when w is given.
template <int N>
float refLength(const float *d, const float *w = nullptr)
{
    if (!w && N == 1) return std::fabs(d[0]);
    float sum = 0;
    for (int i = 0; i < N; ++i) {
        const float e = w ? d[i] * w[i] : d[i];
        sum = sum + e * e;
    }
    return refRoot(sum);
}

float refF(float l, float L, float K, float pw, float D1, float prevLength)
{
    float base, s;
    const float e = l - L;
    if (e > 0) {
        base = e;
        s = K;
    }
    else {
        base = L - l;
        s = -K;
    }
    const double P = std::pow(double(base), double(pw));
    const float damping = D1 * (l - prevLength);
    return float((double(s) * P + double(damping)) / double(l));
}

// A link with the defaults of the creators: pow 1, window [0, 1e10].
template <int N>
struct Ends {
    velk_test::LoneStates<N> states;
    Mass<N> a, b;
    Ends(Vec3 pa, Vec3 pb) : a(massAt<N>(states, pa[0], pa[1], pa[2])), b(massAt<N>(states, pb[0], pb[1], pb[2])) {}
};

bool allFinite(const float *v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

template <typename T>
class LinkTest : public ::testing::Test {};
TYPED_TEST_SUITE(LinkTest, velk_test::Dims, velk_test::DimName);

// --- construction ----------------------------------------------------------------------------

TYPED_TEST(LinkTest, ConstructionStoresParametersAndStartsAtRestLength)
{
    constexpr int N = TypeParam::value;
    velk_test::Symbols sym;
    // Far ends at distance 4 (1-D), 5 (2-D: 3-4-5) and 3 (3-D: 1-2-2); X separations 4, 3, 1.
    const Vec3 far = N == 1 ? Vec3{4, 0, 0} : N == 2 ? Vec3{3, 4, 0} : Vec3{1, 2, 2};
    const float plainLength[] = {4, 5, 3};
    const float alongX[] = {4, 3, 1};
    for (int kind : {int(plainLink), int(tangentialLink)}) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        Ends<N> e({0, 0, 0}, far);
        const velk::Id id = sym("springs");
        const Link<N> l(9, id, &e.a, &e.b, 0.25f, 0.125f, kind, kind ? 1.0f : 0.0f, 0, 0, 1.5f, 0.5f, 20,
                        e.states.link());
        EXPECT_EQ(l.nr, 9);
        EXPECT_EQ(l.Id, id);
        EXPECT_EQ(l.mass1, &e.a);
        EXPECT_EQ(l.mass2, &e.b);
        EXPECT_EQ(l.state().K, 0.25f);
        EXPECT_EQ(l.state().D1, 0.125f);
        EXPECT_EQ(l.state().D2, 0);
        EXPECT_EQ(l.state().pow, 1.5f);
        EXPECT_EQ(l.state().Lmin, 0.5f);
        EXPECT_EQ(l.state().Lmax, 20.0f);
        EXPECT_EQ(l.state().kind, kind);
        const float length = kind == plainLink ? plainLength[N - 1] : alongX[N - 1];
        EXPECT_EQ(l.state().L, length);
        EXPECT_EQ(l.state().prevLength, length);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(l.dir1()[i], kind == tangentialLink && i == 0 ? 1.0f : 0.0f) << i;
            EXPECT_EQ(l.dir2()[i], 0) << i;
        }
        // made on its own: in no list of its masses (a model attaches what it files)
        EXPECT_TRUE(e.a.links.empty());
        EXPECT_TRUE(e.b.links.empty());
        EXPECT_FALSE(e.a.links.contains(&l));
    }
}

// Stored weights (as a saved link gives them back) replace what the direction gives, kept
// bit for bit whatever the kind, and weigh the axes as a made link's would: a plain link
// keeps weights it never uses, a directed one may be given none at all.
TYPED_TEST(LinkTest, StoredWeightsReplaceTheDirection)
{
    constexpr int N = TypeParam::value;
    struct Case {
        int kind;
        float stored[6];
        float weights[3];  // what the link then weighs each axis by
    };
    const Case cases[] = {
        {plainLink, {0.25f, -0.0f, 3e-39f, 0, 0, -7}, {1, 1, 1}},
        {tangentialLink, {0.6f, 0.8f, 0, 0, 0, 0}, {0.6f, 0.8f, 0}},
        {tangentialLink, {0, 0, 0, 0, 0, 0}, {0, 0, 0}},
        {normalLink, {0, 0.5f, 0, 0.25f, 0, 1}, {0.25f, 0.5f, 1}},
        {normalLink, {-0.0f, 0, 0, 0, -0.0f, 0}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        if (N == 1 && c.kind == normalLink) continue;
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", dir1[0] " << c.stored[0]);
        Ends<N> e({0, 0, 0}, {3, 4, 12});
        const Link<N> l(0, nullptr, &e.a, &e.b, 1, 0, c.kind, 1, 1, 1, 1, 0, 1e10f, e.states.link(), c.stored);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(velk_test::bitsOf(l.dir1()[i]), velk_test::bitsOf(c.stored[i])) << i;
            EXPECT_EQ(velk_test::bitsOf(l.dir2()[i]), velk_test::bitsOf(c.stored[3 + i])) << i;
        }
        for (int i = 0; i < N; ++i) EXPECT_EQ(l.state().w[i], c.weights[i]) << i;
    }
}

// dir1 = (x, y, z) / |(x, y, z)|, the norm's sum formed y^2 + x^2 + z^2 and the root in double.
// In 1-D this is the general formula with y = z = 0: +1 or -1 for most x, but x * (1/|x|)
// rounds to 0.99999994 for x = 41.
TYPED_TEST(LinkTest, TangentialWeightsAreTheNormalisedDirection)
{
    constexpr int N = TypeParam::value;
    struct Case {
        int minN;
        Vec3 dir;
        bool exact;  // expected holds literal weights
        Vec3 expected;
    };
    const Case cases[] = {
        {1, {1, 0, 0}, true, {1, 0, 0}},
        {1, {-1, 0, 0}, true, {-1, 0, 0}},
        {1, {2, 0, 0}, true, {1, 0, 0}},
        {1, {-5, 0, 0}, true, {-1, 0, 0}},
        {1, {41, 0, 0}, true, {0.99999994f, 0, 0}},
        {1, {-41, 0, 0}, true, {-0.99999994f, 0, 0}},
        {1, {0.001f, 0, 0}, false, {}},
        {2, {3, 4, 0}, true, {0.6f, 0.8f, 0}},
        {2, {0, -2, 0}, true, {0, -1, 0}},
        {2, {-1.5f, 0.7f, 0}, false, {}},
        {3, {0, 2, 0}, true, {0, 1, 0}},
        {3, {0, 0, -7}, true, {0, 0, -1}},
        {3, {1, 2, 3}, false, {}},
        {3, {0.1f, 0.1f, 2}, false, {}},  // another grouping of the three squares gives other weights
    };
    const Vec3 pa{0.5f, -1, 2}, pb{2.75f, 1.25f, -0.75f};
    for (const Case &c : cases) {
        if (c.minN > N) continue;
        SCOPED_TRACE(::testing::Message() << "direction " << c.dir[0] << " " << c.dir[1] << " " << c.dir[2]);
        Ends<N> e(pa, pb);
        const Link<N> l(0, nullptr, &e.a, &e.b, 1, 0, tangentialLink, c.dir[0], c.dir[1], c.dir[2], 1, 0, 1e10f,
                        e.states.link());
        const Vec3 ref = refTangential(c.dir[0], c.dir[1], c.dir[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(l.dir1()[i], ref[size_t(i)]) << "axis " << i;
            if (c.exact) {
                EXPECT_EQ(l.dir1()[i], c.expected[size_t(i)]) << "axis " << i;
            }
            EXPECT_EQ(l.dir2()[i], 0);
        }
        float d[N];
        for (int i = 0; i < N; ++i) d[i] = e.a.state().pos[i] - e.b.state().pos[i];
        const float length = refLength<N>(d, ref.data());
        EXPECT_EQ(l.state().L, length);
        EXPECT_EQ(l.state().prevLength, length);
    }
}

// 2-D normal (x, y): dir1 = (y, x) / |(x, y)|, dir2 stays 0. Along X it acts along Y only.
TEST(NormalLink2D, WeightsSwapTheNormalsComponents)
{
    struct Case {
        float x, y;
        bool exact;
        Vec3 expected;
    };
    const Case cases[] = {
        {1, 0, true, {0, 1, 0}},       {0, 1, true, {1, 0, 0}}, {-1, 0, true, {0, -1, 0}}, {0, -3, true, {-1, 0, 0}},
        {3, 4, true, {0.8f, 0.6f, 0}}, {1, 2, false, {}},       {-0.3f, 1.7f, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "normal " << c.x << " " << c.y);
        Ends<2> e({0, 0, 0}, {3, 4, 0});
        const Link<2> l(0, nullptr, &e.a, &e.b, 1, 0, normalLink, c.x, c.y, 0, 1, 0, 1e10f, e.states.link());
        const Vec3 ref = refNormalDir1(c.x, c.y);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(l.dir1()[i], ref[size_t(i)]) << "axis " << i;
            if (c.exact) {
                EXPECT_EQ(l.dir1()[i], c.expected[size_t(i)]) << "axis " << i;
            }
            EXPECT_EQ(l.dir2()[i], 0);
        }
        const float d[2] = {-3, -4};
        EXPECT_EQ(l.state().L, refLength<2>(d, ref.data()));
        EXPECT_EQ(l.state().prevLength, l.state().L);
    }
}

// 3-D normal (x, y, z): dir1 = (y, x, 0) / |(x, y)| and dir2 = (a, b, c) / |(a, b, c)| with
// a = zx + xy, b = zy + xy, c = x^2 + y^2 (sum b^2 + a^2 + c^2); a normal along Z alone gets
// dir1 = X and dir2 = Y. The link weighs each axis by dir1 + dir2.
TEST(NormalLink3D, WeightsFollowTheNormal)
{
    struct Case {
        Vec3 n;
        bool exact;
        Vec3 dir1, dir2, weights;
    };
    const Case cases[] = {
        {{1, 0, 0}, true, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}},
        {{2, 0, 0}, true, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}},
        {{0, 1, 0}, true, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}},
        {{0, 0, 5}, true, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {{0, 0, -2}, true, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {{-1, 0, 0}, true, {0, -1, 0}, {0, 0, 1}, {0, -1, 1}},  // a negative weight
        {{1, 2, 3}, false, {}, {}, {}},
        {{0.25f, 0.5f, 1.1f}, false, {}, {}, {}},  // another grouping of a^2, b^2, c^2 differs
        {{-2, 0.5f, -1}, false, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "normal " << c.n[0] << " " << c.n[1] << " " << c.n[2]);
        Ends<3> e({0, 0, 0}, {3, 4, 12});
        const Link<3> l(0, nullptr, &e.a, &e.b, 1, 0, normalLink, c.n[0], c.n[1], c.n[2], 1, 0, 1e10f, e.states.link());
        Vec3 w;
        if (c.exact) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(l.dir1()[i], c.dir1[size_t(i)]) << "axis " << i;
                EXPECT_EQ(l.dir2()[i], c.dir2[size_t(i)]) << "axis " << i;
            }
            w = c.weights;
        }
        else {
            const Vec3 d1 = refNormalDir1(c.n[0], c.n[1]);
            const Vec3 d2 = refNormalDir2(c.n[0], c.n[1], c.n[2]);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(l.dir1()[i], d1[size_t(i)]) << "axis " << i;
                EXPECT_EQ(l.dir2()[i], d2[size_t(i)]) << "axis " << i;
                w[size_t(i)] = d1[size_t(i)] + d2[size_t(i)];
            }
        }
        const float d[3] = {-3, -4, -12};
        EXPECT_EQ(l.state().L, refLength<3>(d, w.data()));
        EXPECT_EQ(l.state().prevLength, l.state().L);
    }
}

// checkDirection tells the creators when a direction cannot be normalised: null when a sum
// of squares that normalises it is 0 in floats, so that the weights would divide by zero
// (construction then gives non-finite weights); invalid when a component is infinite or not
// a number, or a sum overflows (the weights would be not-a-number, or 0 so that the link
// never acts). Every direction it accepts gives finite weights.
TYPED_TEST(LinkTest, CheckDirectionAgreesWithTheWeights)
{
    constexpr int N = TypeParam::value;
    using D = typename Link<N>::Direction;
    const D ok = D::valid, null = D::null, bad = D::invalid;
    struct Case {
        int minN;
        int kind;
        Vec3 dir;
        D expected[3];  // for N = 1, 2, 3
    };
    const float inf = INFINITY, nan = NAN;
    const Case cases[] = {
        {1, plainLink, {0, 0, 0}, {ok, ok, ok}},
        {1, plainLink, {nan, inf, 0}, {ok, ok, ok}},  // a plain link has no direction
        {1, tangentialLink, {0, 0, 0}, {null, null, null}},
        {1, tangentialLink, {1, 0, 0}, {ok, ok, ok}},
        {1, tangentialLink, {-3, 0, 0}, {ok, ok, ok}},
        {1, tangentialLink, {1e-30f, 0, 0}, {null, null, null}},  // its float square is 0
        {1, tangentialLink, {-1e-30f, 0, 0}, {null, null, null}},
        {1, tangentialLink, {1e-15f, 0, 0}, {ok, ok, ok}},
        {1, tangentialLink, {inf, 0, 0}, {bad, bad, bad}},
        {1, tangentialLink, {-inf, 0, 0}, {bad, bad, bad}},
        {1, tangentialLink, {nan, 0, 0}, {bad, bad, bad}},
        {1, tangentialLink, {1e20f, 0, 0}, {bad, bad, bad}},  // the square overflows
        {1, tangentialLink, {-1.8e19f, 0, 0}, {ok, ok, ok}},  // the largest squares still fit
        {2, tangentialLink, {0, 1e-30f, 0}, {null, null, null}},
        {2, tangentialLink, {0, nan, 0}, {bad, bad, bad}},
        {2, tangentialLink, {1, inf, 0}, {bad, bad, bad}},
        {2, tangentialLink, {1.2e19f, 1.2e19f, 0}, {ok, ok, ok}},
        {3, tangentialLink, {1.2e19f, 1.2e19f, 1.2e19f}, {bad, bad, bad}},  // the sum overflows
        {3, tangentialLink, {1e-30f, 1e-30f, 1e-30f}, {null, null, null}},
        {3, tangentialLink, {0, 0, 3}, {ok, ok, ok}},
        {3, tangentialLink, {0, 0, -inf}, {bad, bad, bad}},
        {2, normalLink, {0, 0, 0}, {null, null, null}},
        {2, normalLink, {1, 0, 0}, {ok, ok, ok}},
        {2, normalLink, {0, -1, 0}, {ok, ok, ok}},
        {2, normalLink, {1e-30f, 0, 0}, {null, null, null}},
        // x^2 is representable, but in 3-D c^2 = x^4 underflows and so does the sum for dir2.
        {2, normalLink, {1e-15f, 0, 0}, {ok, ok, null}},
        {2, normalLink, {inf, 0, 0}, {bad, bad, bad}},
        {2, normalLink, {0, nan, 0}, {bad, bad, bad}},
        {2, normalLink, {1e20f, 1, 0}, {bad, bad, bad}},
        // in 3-D, dir2 squares x^2 + y^2 once more
        {2, normalLink, {1e19f, 0, 0}, {ok, ok, bad}},
        {2, normalLink, {1e9f, 0, 1e30f}, {ok, ok, bad}},
        {3, normalLink, {0, 0, 5}, {ok, ok, ok}},  // along Z: X and Y, no division
        {3, normalLink, {0, 0, 1e-30f}, {ok, ok, ok}},
        {3, normalLink, {0, 0, 1e30f}, {ok, ok, ok}},
        {3, normalLink, {0, 0, inf}, {bad, bad, bad}},
        {3, normalLink, {0, 0, nan}, {bad, bad, bad}},
        {3, normalLink, {1, 2, nan}, {bad, bad, bad}},
        {3, normalLink, {1e-30f, 0, 5}, {null, null, null}},
    };
    for (const Case &c : cases) {
        if (c.minN > N) continue;
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " direction " << c.dir[0] << " " << c.dir[1] << " " << c.dir[2]);
        const D expected = c.expected[N - 1];
        EXPECT_EQ(int(Link<N>::checkDirection(c.kind, c.dir[0], c.dir[1], c.dir[2])), int(expected));
        Ends<N> e({0, 0, 0}, {1, 2, 3});
        const Link<N> l(0, nullptr, &e.a, &e.b, 1, 0, c.kind, c.dir[0], c.dir[1], c.dir[2], 1, 0, 1e10f,
                        e.states.link());
        const bool finite = allFinite(l.dir1(), 3) && allFinite(l.dir2(), 3);
        if (expected == ok) {
            EXPECT_TRUE(finite);
            // and a saved link with these weights is restored
            EXPECT_EQ(int(Link<N>::checkWeights(c.kind, l.dir1(), l.dir2())), int(ok));
        }
        if (expected == null) {
            EXPECT_FALSE(finite);
        }
    }
}

// The weights of a saved link, checked as a direction: any that is infinite or not a number is
// refused for every kind; for a tangential or normal link, the weights its lengths use (dir1,
// or dir1 + dir2 for a normal one) must have a sum of squares that is neither 0 (the link
// would never act) nor infinite. A plain link uses none of them.
TYPED_TEST(LinkTest, CheckWeightsTakesTheWeightsAsADirection)
{
    constexpr int N = TypeParam::value;
    using D = typename Link<N>::Direction;
    const D ok = D::valid, null = D::null, bad = D::invalid;
    struct Case {
        int minN;
        int kind;
        float weights[6];
        D expected[3];  // for N = 1, 2, 3
    };
    const float inf = INFINITY, nan = NAN, tiny = 1.4e-45f;
    const Case cases[] = {
        {1, plainLink, {0, 0, 0, 0, 0, 0}, {ok, ok, ok}},
        {1, plainLink, {5, 0, 0, 0, 0, -1e30f}, {ok, ok, ok}},
        {1, plainLink, {0, 0, 0, 0, nan, 0}, {bad, bad, bad}},
        {1, tangentialLink, {0, 0, 0, 0, 0, 0}, {null, null, null}},
        {1, tangentialLink, {tiny, 0, 0, 0, 0, 0}, {null, null, null}},
        {1, tangentialLink, {-1, 0, 0, 0, 0, 0}, {ok, ok, ok}},
        {1, tangentialLink, {1e30f, 0, 0, 0, 0, 0}, {bad, bad, bad}},
        {1, tangentialLink, {1, 0, 0, 0, 0, inf}, {bad, bad, bad}},
        {1, tangentialLink, {0, 1, 0, 0, 0, 0}, {null, ok, ok}},  // 1-D uses X alone
        {1, tangentialLink, {0, 0, 1, 0, 0, 0}, {null, null, ok}},
        {2, normalLink, {0, 1, 0, 0, 0, 0}, {ok, ok, ok}},
        {2, normalLink, {1, 0, 0, -1, 0, 0}, {null, null, null}},  // the weights cancel
        {3, normalLink, {1, 0, 0, 0, 1, 0}, {ok, ok, ok}},  // a normal along Z
        {2, normalLink, {0, 0, 0, 0, 0, 1}, {null, null, ok}},
        {2, normalLink, {1e20f, 1e20f, 0, 0, 0, 0}, {bad, bad, bad}},
    };
    for (const Case &c : cases) {
        if (c.minN > N) continue;
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " weights " << c.weights[0] << " " << c.weights[1] << " " << c.weights[2]
                     << " / " << c.weights[3] << " " << c.weights[4] << " " << c.weights[5]);
        EXPECT_EQ(int(Link<N>::checkWeights(c.kind, c.weights, c.weights + 3)), int(c.expected[N - 1]));
    }
}

// A zero direction is not rejected by the link itself: its weights, length and forces are NaN.
TYPED_TEST(LinkTest, ZeroDirectionAddsNotANumber)
{
    constexpr int N = TypeParam::value;
    Ends<N> e({0, 0, 0}, {1, 2, 3});
    Link<N> l(0, nullptr, &e.a, &e.b, 1, 0, tangentialLink, 0, 0, 0, 1, 0, 1e10f, e.states.link());
    EXPECT_TRUE(std::isnan(l.state().L));
    l.compute();
    for (int i = 0; i < N; ++i) {
        EXPECT_TRUE(std::isnan(e.a.state().force[i])) << i;
        EXPECT_TRUE(std::isnan(e.b.state().force[i])) << i;
    }
}

// --- the force law ---------------------------------------------------------------------------

// Masses M = 1 at X = 0 and X = 3, a plain link K = 1, D1 = 0, D2 = 0 with L set to 2:
// F = (1 * 1) / 3, mass1 gets +1 and mass2 -1 on X, and one step leaves them at X = 1 and 2.
TYPED_TEST(LinkTest, WorkedExampleThroughOneModelStep)
{
    constexpr int N = TypeParam::value;
    const auto limits = openLimits<N>();
    velk::Model<N> model;
    const auto p1 = velk_test::point<N>(0), p2 = velk_test::point<N>(3);
    auto *m1 = model.addMass(nullptr, true, 1, p1.data());
    auto *m2 = model.addMass(nullptr, true, 1, p2.data());
    const float none[3] = {0, 0, 0};
    auto *l = model.addLink(nullptr, m1, m2, 1, 0, plainLink, none, 1, 0, 1e10f);
    ASSERT_EQ(l->state().L, 3.0f);
    l->setRestLength(2);  // as "setL" does

    model.step(limits.data());
    EXPECT_EQ(m1->state().lastForce[0], 1.0f);
    EXPECT_EQ(m2->state().lastForce[0], -1.0f);
    EXPECT_EQ(m1->state().pos[0], 1.0f);
    EXPECT_EQ(m2->state().pos[0], 2.0f);
    EXPECT_EQ(m1->state().speed[0], 1.0f);
    EXPECT_EQ(m2->state().speed[0], -1.0f);
    EXPECT_EQ(l->state().prevLength, 3.0f);
    for (int i = 1; i < N; ++i) {
        EXPECT_EQ(m1->state().lastForce[i], 0) << i;
        EXPECT_EQ(m2->state().pos[i], 0) << i;
    }
}

// Separation along X only, masses at rest; the force on mass1 (mass2 gets the opposite).
TYPED_TEST(LinkTest, ForceLawExactCases)
{
    constexpr int N = TypeParam::value;
    struct Case {
        const char *what;
        float x1, x2;
        int kind;
        float dirX;
        float L, K, D1, prevLength, pow;
        float force1;
    };
    const Case cases[] = {
        {"stretched pulls together", 0, 3, plainLink, 0, 2, 1, 0, 3, 1, 1},
        {"stretched, ends swapped", 3, 0, plainLink, 0, 2, 1, 0, 3, 1, -1},
        {"at rest length", 0, 1, plainLink, 0, 1, 1, 0, 1, 1, 0},
        {"compressed pushes apart", 0, 1, plainLink, 0, 2, 1, 0, 1, 1, -1},
        {"K scales", 0, 3, plainLink, 0, 2, 4, 0, 3, 1, 4},
        {"D1 on a growing length", 0, 4, plainLink, 0, 4, 1, 0.5f, 2, 1, 1},
        {"D1 on a shrinking length", 0, 4, plainLink, 0, 4, 1, 0.5f, 6, 1, -1},
        {"pow 2", 0, 3, plainLink, 0, 1, 1, 0, 3, 2, 4},
        {"pow 0 at rest length pushes with K", 0, 2, plainLink, 0, 2, 1, 0, 2, 0, -1},
        {"negative pow at rest length", 0, 2, plainLink, 0, 2, 1, 0, 2, -1, -inf},
        {"tangential along +X", 0, 2, tangentialLink, 1, 1, 1, 0, 2, 1, 1},
        {"tangential along -X reverses", 0, 2, tangentialLink, -1, 1, 1, 0, 2, 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Ends<N> e({c.x1, 0, 0}, {c.x2, 0, 0});
        Link<N> l(0, nullptr, &e.a, &e.b, c.K, c.D1, c.kind, c.dirX, 0, 0, c.pow, 0, 1e10f, e.states.link());
        l.state().L = c.L;
        l.state().prevLength = c.prevLength;
        l.compute();
        EXPECT_EQ(e.a.state().force[0], c.force1);
        EXPECT_EQ(e.b.state().force[0], -c.force1);
        // An infinite F times a zero separation is not a number; other rows leave Y and Z alone.
        for (int i = 1; i < N && std::isfinite(c.force1); ++i) {
            EXPECT_EQ(e.a.state().force[i], 0) << i;
            EXPECT_EQ(e.b.state().force[i], 0) << i;
        }
        EXPECT_EQ(l.state().prevLength, std::fabs(c.x1 - c.x2));
    }
}

// General separations, exponents, stiffness and D1 against the reference computation, for
// every kind: h = F * d[i] (times the weight for kinds 1 and 2), mass1 -= h, mass2 += h.
TYPED_TEST(LinkTest, ForceLawMatchesReference)
{
    constexpr int N = TypeParam::value;
    struct Params {
        float L, K, D1, prevLength, pow;
    };
    const Params params[] = {
        {1, 1, 0, 0, 1.5f},       {6, 1, 0, 0, 1.5f},        {2.5f, 0.37f, 0.13f, 1.1f, 1}, {1.2f, 2.5f, 0.7f, 4, 0.5f},
        {7, 0.9f, 0.3f, 2.2f, 3}, {0.3f, 1.7f, 0, 0, 2.25f}, {5, 0.05f, 1.5f, 5.5f, 0.8f},
    };
    struct Kind {
        int minN;
        int kind;
        Vec3 dir;
    };
    const Kind kinds[] = {
        {1, plainLink, {0, 0, 0}},
        {1, tangentialLink, {-0.8f, 0, 0}},
        {2, tangentialLink, {0.3f, -0.7f, 0}},
        {3, tangentialLink, {0.3f, -0.7f, 0.2f}},
        {2, normalLink, {1, 2, 0}},
        {3, normalLink, {0.25f, 0.5f, 1.1f}},
        {3, normalLink, {0, 0, 1}},
    };
    const Vec3 pa{0.5f, -1, 2}, pb{2.75f, 1.25f, -0.75f};
    for (const Kind &k : kinds) {
        if (k.minN > N) continue;
        float w[3] = {1, 1, 1};
        if (k.kind == tangentialLink) {
            const Vec3 t = refTangential(k.dir[0], k.dir[1], k.dir[2]);
            for (int i = 0; i < 3; ++i) w[i] = t[size_t(i)];
        }
        else if (k.kind == normalLink) {
            const Vec3 n = refNormalWeights<N>(k.dir[0], k.dir[1], k.dir[2]);
            for (int i = 0; i < 3; ++i) w[i] = n[size_t(i)];
        }
        for (const Params &p : params) {
            SCOPED_TRACE(::testing::Message()
                         << "kind " << k.kind << " dir " << k.dir[0] << " " << k.dir[1] << " " << k.dir[2] << "; L "
                         << p.L << " K " << p.K << " D1 " << p.D1 << " pow " << p.pow);
            Ends<N> e(pa, pb);
            Link<N> l(0, nullptr, &e.a, &e.b, p.K, p.D1, k.kind, k.dir[0], k.dir[1], k.dir[2], p.pow, 0, 1e10f,
                      e.states.link());
            l.state().L = p.L;
            l.state().prevLength = p.prevLength;
            l.compute();

            float d[N];
            for (int i = 0; i < N; ++i) d[i] = e.a.state().pos[i] - e.b.state().pos[i];
            const float len = k.kind == plainLink ? refLength<N>(d) : refLength<N>(d, w);
            const float F = refF(len, p.L, p.K, p.pow, p.D1, p.prevLength);
            for (int i = 0; i < N; ++i) {
                float h = F * d[i];
                if (k.kind != plainLink) h = h * w[i];
                EXPECT_EQ(e.a.state().force[i], 0 - (0 * e.a.state().speed[i] + h)) << "axis " << i;
                EXPECT_EQ(e.b.state().force[i], 0 + (h - 0 * e.b.state().speed[i])) << "axis " << i;
            }
            EXPECT_EQ(l.state().prevLength, len);
        }
    }
}

// D2 damps each end's own speed on every axis, whatever the kind and its weights. At rest
// length with prevLength equal to it the elastic and D1 parts are 0, so only D2 is left;
// links add into what the accumulators already hold.
TYPED_TEST(LinkTest, D2DampsEachEndsSpeedOnEveryAxisForEveryKind)
{
    constexpr int N = TypeParam::value;
    struct Kind {
        int minN;
        int kind;
        Vec3 dir;
    };
    const Kind kinds[] = {
        {1, plainLink, {0, 0, 0}},
        {1, tangentialLink, {1, 0, 0}},  // measures X only, damps every axis
        {2, normalLink, {0, 1, 0}},
        {3, normalLink, {0, 0, 1}},
    };
    const Vec3 v1{0.5f, -1.5f, 2}, v2{-0.25f, 1, 3};
    for (const Kind &k : kinds) {
        if (k.minN > N) continue;
        for (bool moving : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "kind " << k.kind << (moving ? " moving" : " at rest"));
            Ends<N> e({0, 0, 0}, {2, 1, 0.5f});
            Link<N> l(0, nullptr, &e.a, &e.b, 3, 0.75f, k.kind, k.dir[0], k.dir[1], k.dir[2], 1, 0, 1e10f,
                      e.states.link());
            l.state().D2 = 0.5f;
            for (int i = 0; i < N; ++i) {
                e.a.state().speed[i] = moving ? v1[size_t(i)] : 0;
                e.b.state().speed[i] = moving ? v2[size_t(i)] : 0;
                e.a.state().force[i] = 1;
                e.b.state().force[i] = 1;
            }
            l.compute();
            for (int i = 0; i < N; ++i) {
                EXPECT_EQ(e.a.state().force[i], moving ? 1 - 0.5f * v1[size_t(i)] : 1.0f) << "axis " << i;
                EXPECT_EQ(e.b.state().force[i], moving ? 1 - 0.5f * v2[size_t(i)] : 1.0f) << "axis " << i;
            }
        }
    }
}

// Outside [Lmin, Lmax] a link exerts nothing (no elastic, D1 or D2 part), but it still records
// its length, so that coming back into the window gives no damping jolt from a stale length.
TYPED_TEST(LinkTest, LengthWindow)
{
    constexpr int N = TypeParam::value;
    struct Case {
        float Lmin, Lmax;
        bool acts;
    };
    const Case cases[] = {
        {0, 1e10f, true}, {3.5f, 1e10f, false}, {0, 2.5f, false}, {3, 1e10f, true},
        {0, 3, true},     {3, 3, true},         {4, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "window " << c.Lmin << " " << c.Lmax);
        Ends<N> e({0, 0, 0}, {3, 0, 0});  // length 3
        Link<N> l(0, nullptr, &e.a, &e.b, 1, 0, plainLink, 0, 0, 0, 1, c.Lmin, c.Lmax, e.states.link());
        l.state().L = 2;
        l.state().prevLength = 7;
        l.state().D2 = 0.5f;
        for (int i = 0; i < N; ++i) {
            e.a.state().speed[i] = 0.5f;
            e.b.state().speed[i] = -0.5f;
        }
        l.compute();
        // Inside: h = (1/3) * -3 = -1 on X; D2 adds -0.25 to mass1 and +0.25 to mass2 everywhere.
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(e.a.state().force[i], !c.acts ? 0.0f : i == 0 ? 0.75f : -0.25f) << "axis " << i;
            EXPECT_EQ(e.b.state().force[i], !c.acts ? 0.0f : i == 0 ? -0.75f : 0.25f) << "axis " << i;
        }
        EXPECT_EQ(l.state().prevLength, 3.0f);

        // Back inside the window at the same length: with D1 = 1 a stale prevLength of 7 would
        // add D1 * (3 - 7); the recorded one adds nothing.
        if (!c.acts) {
            l.state().Lmin = 0;
            l.state().Lmax = 1e10f;
            l.state().D1 = 1;
            l.state().D2 = 0;
            l.compute();
            EXPECT_EQ(e.a.state().force[0], 1.0f);
            EXPECT_EQ(e.b.state().force[0], -1.0f);
        }
    }
}

// A link between two fixed masses does nothing at all, not even record its length; with one
// mobile end it acts on both, and the fixed one's share shows only in its accumulator.
TYPED_TEST(LinkTest, FixedEnds)
{
    constexpr int N = TypeParam::value;
    struct Case {
        bool mobile1, mobile2;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mobile " << c.mobile1 << " " << c.mobile2);
        velk_test::LoneStates<N> states;
        auto a = massAt<N>(states, 0, 0, 0, 1, c.mobile1);
        auto b = massAt<N>(states, 3, 0, 0, 1, c.mobile2);
        Link<N> l(0, nullptr, &a, &b, 1, 0, plainLink, 0, 0, 0, 1, 0, 1e10f, states.link());
        l.state().L = 2;
        l.state().prevLength = 42;
        l.state().D2 = 0.5f;
        for (int i = 0; i < N; ++i) a.state().speed[i] = b.state().speed[i] = 1;
        l.compute();
        const bool acts = c.mobile1 || c.mobile2;
        EXPECT_EQ(l.state().prevLength, acts ? 3.0f : 42.0f);
        EXPECT_EQ(a.state().force[0], acts ? 0.5f : 0.0f);  // -(0.5 + -1)
        EXPECT_EQ(b.state().force[0], acts ? -1.5f : 0.0f);  // -1 - 0.5
    }
}

// A zero (weighted) length gives no force at all and records 0; so does a kind that has no law.
TYPED_TEST(LinkTest, ZeroLengthExertsNothing)
{
    constexpr int N = TypeParam::value;
    struct Case {
        const char *what;
        int minN;
        int kind;
        Vec3 dir;
        Vec3 pa, pb;
    };
    const Case cases[] = {
        {"coincident ends", 1, plainLink, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {"coincident ends, tangential", 1, tangentialLink, {1, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {"separation across a tangential link", 2, tangentialLink, {1, 0, 0}, {1, 2, 3}, {1, -5, 7}},
        {"separation along a 3-D normal", 3, normalLink, {0, 0, 1}, {1, 2, 3}, {1, 2, -4}},
        {"kind without a law", 1, 7, {1, 0, 0}, {0, 0, 0}, {3, 4, 5}},
    };
    for (const Case &c : cases) {
        if (c.minN > N) continue;
        SCOPED_TRACE(c.what);
        Ends<N> e(c.pa, c.pb);
        Link<N> l(0, nullptr, &e.a, &e.b, 1, 1, c.kind, c.dir[0], c.dir[1], c.dir[2], 1, 0, 1e10f, e.states.link());
        EXPECT_EQ(l.state().L, 0);
        l.state().L = 1;
        l.state().prevLength = 5;
        l.state().D2 = 1;
        for (int i = 0; i < N; ++i) e.a.state().speed[i] = e.b.state().speed[i] = 1;
        l.compute();
        EXPECT_EQ(l.state().prevLength, 0);
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(e.a.state().force[i], 0) << i;
            EXPECT_EQ(e.b.state().force[i], 0) << i;
        }
    }
}

// Weights select and reverse axes: a tangential link along Y ignores X and Z separations, and a
// normal (-1, 0, 0) weighs (0, -1, 1), so its Y force points the other way.
TEST(LinkWeights3D, SelectAndReverseAxesInTheForce)
{
    {
        Ends<3> e({0, 0, 0}, {3, 1, 4});
        Link<3> l(0, nullptr, &e.a, &e.b, 1, 0, tangentialLink, 0, 2, 0, 1, 0, 1e10f, e.states.link());
        EXPECT_EQ(l.state().L, 1.0f);
        l.setRestLength(2);  // compressed to 1 along Y: pushed apart along Y only
        l.compute();
        const Vec3 f1{0, -1, 0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e.a.state().force[i], f1[size_t(i)]) << i;
            EXPECT_EQ(e.b.state().force[i], -f1[size_t(i)]) << i;
        }
    }
    {
        Ends<3> e({0, 0, 0}, {7, 3, 4});
        Link<3> l(0, nullptr, &e.a, &e.b, 1, 0, normalLink, -1, 0, 0, 1, 0, 1e10f, e.states.link());
        EXPECT_EQ(l.state().L, 5.0f);  // |(-3 * -1, -4 * 1)|
        l.setRestLength(4);  // stretched by 1: F = 1/5
        l.compute();
        const float F = 0.2f;
        EXPECT_EQ(e.a.state().force[0], 0);
        EXPECT_EQ(e.a.state().force[1], -((F * -3.0f) * -1.0f));
        EXPECT_EQ(e.a.state().force[2], -((F * -4.0f) * 1.0f));
        EXPECT_LT(e.a.state().force[1], 0);  // pushed away from mass2 along Y although stretched
        EXPECT_GT(e.a.state().force[2], 0);  // pulled towards it along Z
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.b.state().force[i], -e.a.state().force[i]) << i;
    }
}

}  // namespace
