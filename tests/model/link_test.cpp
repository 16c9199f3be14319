// velk model tests - a link: construction weights, the zero-direction check and the force law
// (LinkState::measure pushed into both ends as the literal step does, on links of a model).
//
// Reference values that are not plain literals are computed here in the order the model
// documents (32-bit floats, square roots and pow in double), independently of the code under
// test: sums of squares from X on (the tangential norm from Y on), u = 1/root, and
// F = (s * P + D1 * (l - prevLength)) / l with the sum and the quotient in double.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/literal_step.h"
#include "tests/support/model_support.h"

namespace {

using velk::Link;
using velk::LinkState;
using velk::Mass;
using velk::MassState;
using velk::normalLink;
using velk::plainLink;
using velk::tangentialLink;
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

// Two masses of a model, at pa and pb cut to N axes, and links between them made with the
// defaults of the creators (pow 1, window [0, 1e10]) unless told otherwise.
template <int N>
struct Ends {
    velk::Model<N> model;
    const Mass<N> *a, *b;

    Ends(Vec3 pa, Vec3 pb, bool mobileA = true, bool mobileB = true) : a(mass(pa, mobileA)), b(mass(pb, mobileB)) {}
    const Mass<N> *mass(Vec3 p, bool mobile)
    {
        velk::MassDef<N> def;
        def.mobile = mobile;
        for (int i = 0; i < N; ++i) def.pos[i] = p[size_t(i)];
        return model.addMass(def);
    }
    // A link of the kind along the direction, weighted as the one normalisation of a
    // direction weighs it whether valid or not, or by the stored weights (dir1, then dir2).
    const Link<N> &link(int kind, Vec3 dir, float K = 1, float D1 = 0, float pow = 1, float Lmin = 0,
                        float Lmax = 1e10f, const float *stored = nullptr, velk::Id id = nullptr)
    {
        velk::LinkDef<N> def;
        def.id = id;
        def.kind = kind;
        def.K = K;
        def.D1 = D1;
        def.pow = pow;
        def.Lmin = Lmin;
        def.Lmax = Lmax;
        def.weights = velk::DirectedWeights<N>::of(kind, dir[0], dir[1], dir[2]).weights;
        if (stored)
            for (int i = 0; i < 3; ++i) {
                def.weights.dir1[i] = stored[i];
                def.weights.dir2[i] = stored[3 + i];
            }
        return *model.addLink(def, *a, *b);
    }
    LinkState<N> state(const Link<N> &l) const { return model.state(l); }
    MassState<N> first() const { return model.state(*a); }
    MassState<N> second() const { return model.state(*b); }
    const float *dir1(const Link<N> &l) { return (weights = model.weights(l)).dir1; }
    const float *dir2(const Link<N> &l) { return (weights = model.weights(l)).dir2; }
    // f(state) of a link, a mass
    template <typename F>
    void set(const Link<N> &l, F &&f)
    {
        LinkState<N> s = model.state(l);
        f(s);
        model.setState(l, s);
    }
    template <typename F>
    void set(const Mass<N> *m, F &&f)
    {
        MassState<N> s = model.state(*m);
        f(s);
        model.setState(*m, s);
    }
    // The link alone: measured, then pushed into mass1 and mass2.
    void compute(const Link<N> &l) { velk_bench::computeLink(model, l); }

private:
    velk::LinkWeights weights;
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
        const Link<N> &l = e.link(kind, {kind ? 1.0f : 0.0f, 0, 0}, 0.25f, 0.125f, 1.5f, 0.5f, 20, nullptr, id);
        EXPECT_EQ(l.nr, 0);
        EXPECT_EQ(e.model.idOf(l), id);
        EXPECT_EQ(&e.model.mass1(l), e.a);
        EXPECT_EQ(&e.model.mass2(l), e.b);
        EXPECT_EQ(e.state(l).K, 0.25f);
        EXPECT_EQ(e.state(l).D1, 0.125f);
        EXPECT_EQ(e.state(l).D2, 0);
        EXPECT_EQ(e.state(l).pow, 1.5f);
        EXPECT_EQ(e.state(l).Lmin, 0.5f);
        EXPECT_EQ(e.state(l).Lmax, 20.0f);
        EXPECT_EQ(e.state(l).kind, kind);
        const float length = kind == plainLink ? plainLength[N - 1] : alongX[N - 1];
        EXPECT_EQ(e.state(l).L, length);
        EXPECT_EQ(e.state(l).prevLength, length);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e.dir1(l)[i], kind == tangentialLink && i == 0 ? 1.0f : 0.0f) << i;
            EXPECT_EQ(e.dir2(l)[i], 0) << i;
        }
        // attached to both of its masses
        EXPECT_EQ(e.model.linksAttachedTo(*e.a), std::vector<const Link<N> *>{&l});
        EXPECT_EQ(e.model.linksAttachedTo(*e.b), std::vector<const Link<N> *>{&l});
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
        const Link<N> &l = e.link(c.kind, {1, 1, 1}, 1, 0, 1, 0, 1e10f, c.stored);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(velk_test::bitsOf(e.dir1(l)[i]), velk_test::bitsOf(c.stored[i])) << i;
            EXPECT_EQ(velk_test::bitsOf(e.dir2(l)[i]), velk_test::bitsOf(c.stored[3 + i])) << i;
        }
        for (int i = 0; i < N; ++i) EXPECT_EQ(e.state(l).w[i], c.weights[i]) << i;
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
        const Link<N> &l = e.link(tangentialLink, {c.dir[0], c.dir[1], c.dir[2]}, 1, 0, 1, 0, 1e10f);
        const Vec3 ref = refTangential(c.dir[0], c.dir[1], c.dir[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e.dir1(l)[i], ref[size_t(i)]) << "axis " << i;
            if (c.exact) {
                EXPECT_EQ(e.dir1(l)[i], c.expected[size_t(i)]) << "axis " << i;
            }
            EXPECT_EQ(e.dir2(l)[i], 0);
        }
        float d[N];
        for (int i = 0; i < N; ++i) d[i] = e.first().pos[i] - e.second().pos[i];
        const float length = refLength<N>(d, ref.data());
        EXPECT_EQ(e.state(l).L, length);
        EXPECT_EQ(e.state(l).prevLength, length);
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
        const Link<2> &l = e.link(normalLink, {c.x, c.y, 0}, 1, 0, 1, 0, 1e10f);
        const Vec3 ref = refNormalDir1(c.x, c.y);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e.dir1(l)[i], ref[size_t(i)]) << "axis " << i;
            if (c.exact) {
                EXPECT_EQ(e.dir1(l)[i], c.expected[size_t(i)]) << "axis " << i;
            }
            EXPECT_EQ(e.dir2(l)[i], 0);
        }
        const float d[2] = {-3, -4};
        EXPECT_EQ(e.state(l).L, refLength<2>(d, ref.data()));
        EXPECT_EQ(e.state(l).prevLength, e.state(l).L);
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
        const Link<3> &l = e.link(normalLink, {c.n[0], c.n[1], c.n[2]}, 1, 0, 1, 0, 1e10f);
        Vec3 w;
        if (c.exact) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(e.dir1(l)[i], c.dir1[size_t(i)]) << "axis " << i;
                EXPECT_EQ(e.dir2(l)[i], c.dir2[size_t(i)]) << "axis " << i;
            }
            w = c.weights;
        }
        else {
            const Vec3 d1 = refNormalDir1(c.n[0], c.n[1]);
            const Vec3 d2 = refNormalDir2(c.n[0], c.n[1], c.n[2]);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(e.dir1(l)[i], d1[size_t(i)]) << "axis " << i;
                EXPECT_EQ(e.dir2(l)[i], d2[size_t(i)]) << "axis " << i;
                w[size_t(i)] = d1[size_t(i)] + d2[size_t(i)];
            }
        }
        const float d[3] = {-3, -4, -12};
        EXPECT_EQ(e.state(l).L, refLength<3>(d, w.data()));
        EXPECT_EQ(e.state(l).prevLength, e.state(l).L);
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
    using D = velk::Direction;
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
        EXPECT_EQ(int(velk::DirectedWeights<N>::of(c.kind, c.dir[0], c.dir[1], c.dir[2]).status), int(expected));
        Ends<N> e({0, 0, 0}, {1, 2, 3});
        const Link<N> &l = e.link(c.kind, {c.dir[0], c.dir[1], c.dir[2]}, 1, 0, 1, 0, 1e10f);
        const bool finite = allFinite(e.dir1(l), 3) && allFinite(e.dir2(l), 3);
        if (expected == ok) {
            EXPECT_TRUE(finite);
            // and a saved link with these weights is restored
            EXPECT_EQ(int(velk::checkStoredWeights<N>(c.kind, e.model.weights(l))), int(ok));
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
    using D = velk::Direction;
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
        velk::LinkWeights w;
        std::copy(c.weights, c.weights + 3, w.dir1);
        std::copy(c.weights + 3, c.weights + 6, w.dir2);
        EXPECT_EQ(int(velk::checkStoredWeights<N>(c.kind, w)), int(c.expected[N - 1]));
    }
}

// A zero direction is not rejected by the link itself: its weights, length and forces are NaN.
TYPED_TEST(LinkTest, ZeroDirectionAddsNotANumber)
{
    constexpr int N = TypeParam::value;
    Ends<N> e({0, 0, 0}, {1, 2, 3});
    const Link<N> &l = e.link(tangentialLink, {0, 0, 0}, 1, 0, 1, 0, 1e10f);
    EXPECT_TRUE(std::isnan(e.state(l).L));
    e.compute(l);
    for (int i = 0; i < N; ++i) {
        EXPECT_TRUE(std::isnan(e.first().force[i])) << i;
        EXPECT_TRUE(std::isnan(e.second().force[i])) << i;
    }
}

// --- the force law ---------------------------------------------------------------------------

// Masses M = 1 at X = 0 and X = 3, a plain link K = 1, D1 = 0, D2 = 0 with L set to 2:
// F = (1 * 1) / 3, mass1 gets +1 and mass2 -1 on X, and one step leaves them at X = 1 and 2.
TYPED_TEST(LinkTest, WorkedExampleThroughOneModelStep)
{
    constexpr int N = TypeParam::value;
    const auto limits = openLimits<N>();
    Ends<N> e({0, 0, 0}, {3, 0, 0});
    const Link<N> &l = e.link(plainLink, {0, 0, 0});
    ASSERT_EQ(e.state(l).L, 3.0f);
    e.model.setRestLength(l, 2);  // as "setL" does

    e.model.step(limits.data());
    EXPECT_EQ(e.first().lastForce[0], 1.0f);
    EXPECT_EQ(e.second().lastForce[0], -1.0f);
    EXPECT_EQ(e.first().pos[0], 1.0f);
    EXPECT_EQ(e.second().pos[0], 2.0f);
    EXPECT_EQ(e.first().speed[0], 1.0f);
    EXPECT_EQ(e.second().speed[0], -1.0f);
    EXPECT_EQ(e.state(l).prevLength, 3.0f);
    for (int i = 1; i < N; ++i) {
        EXPECT_EQ(e.first().lastForce[i], 0) << i;
        EXPECT_EQ(e.second().pos[i], 0) << i;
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
        const Link<N> &l = e.link(c.kind, {c.dirX, 0, 0}, c.K, c.D1, c.pow, 0, 1e10f);
        e.set(l, [&](LinkState<N> &s) { s.L = c.L; });
        e.set(l, [&](LinkState<N> &s) { s.prevLength = c.prevLength; });
        e.compute(l);
        EXPECT_EQ(e.first().force[0], c.force1);
        EXPECT_EQ(e.second().force[0], -c.force1);
        // An infinite F times a zero separation is not a number; other rows leave Y and Z alone.
        for (int i = 1; i < N && std::isfinite(c.force1); ++i) {
            EXPECT_EQ(e.first().force[i], 0) << i;
            EXPECT_EQ(e.second().force[i], 0) << i;
        }
        EXPECT_EQ(e.state(l).prevLength, std::fabs(c.x1 - c.x2));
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
            const Link<N> &l = e.link(k.kind, {k.dir[0], k.dir[1], k.dir[2]}, p.K, p.D1, p.pow, 0, 1e10f);
            e.set(l, [&](LinkState<N> &s) { s.L = p.L; });
            e.set(l, [&](LinkState<N> &s) { s.prevLength = p.prevLength; });
            e.compute(l);

            float d[N];
            for (int i = 0; i < N; ++i) d[i] = e.first().pos[i] - e.second().pos[i];
            const float len = k.kind == plainLink ? refLength<N>(d) : refLength<N>(d, w);
            const float F = refF(len, p.L, p.K, p.pow, p.D1, p.prevLength);
            for (int i = 0; i < N; ++i) {
                float h = F * d[i];
                if (k.kind != plainLink) h = h * w[i];
                EXPECT_EQ(e.first().force[i], 0 - (0 * e.first().speed[i] + h)) << "axis " << i;
                EXPECT_EQ(e.second().force[i], 0 + (h - 0 * e.second().speed[i])) << "axis " << i;
            }
            EXPECT_EQ(e.state(l).prevLength, len);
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
            const Link<N> &l = e.link(k.kind, {k.dir[0], k.dir[1], k.dir[2]}, 3, 0.75f, 1, 0, 1e10f);
            e.set(l, [&](LinkState<N> &s) { s.D2 = 0.5f; });
            for (int i = 0; i < N; ++i) {
                e.set(e.a, [&](MassState<N> &s) { s.speed[i] = moving ? v1[size_t(i)] : 0; });
                e.set(e.b, [&](MassState<N> &s) { s.speed[i] = moving ? v2[size_t(i)] : 0; });
                e.set(e.a, [&](MassState<N> &s) { s.force[i] = 1; });
                e.set(e.b, [&](MassState<N> &s) { s.force[i] = 1; });
            }
            e.compute(l);
            for (int i = 0; i < N; ++i) {
                EXPECT_EQ(e.first().force[i], moving ? 1 - 0.5f * v1[size_t(i)] : 1.0f) << "axis " << i;
                EXPECT_EQ(e.second().force[i], moving ? 1 - 0.5f * v2[size_t(i)] : 1.0f) << "axis " << i;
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
        const Link<N> &l = e.link(plainLink, {0, 0, 0}, 1, 0, 1, c.Lmin, c.Lmax);
        e.set(l, [&](LinkState<N> &s) { s.L = 2; });
        e.set(l, [&](LinkState<N> &s) { s.prevLength = 7; });
        e.set(l, [&](LinkState<N> &s) { s.D2 = 0.5f; });
        for (int i = 0; i < N; ++i) {
            e.set(e.a, [&](MassState<N> &s) { s.speed[i] = 0.5f; });
            e.set(e.b, [&](MassState<N> &s) { s.speed[i] = -0.5f; });
        }
        e.compute(l);
        // Inside: h = (1/3) * -3 = -1 on X; D2 adds -0.25 to mass1 and +0.25 to mass2 everywhere.
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(e.first().force[i], !c.acts ? 0.0f : i == 0 ? 0.75f : -0.25f) << "axis " << i;
            EXPECT_EQ(e.second().force[i], !c.acts ? 0.0f : i == 0 ? -0.75f : 0.25f) << "axis " << i;
        }
        EXPECT_EQ(e.state(l).prevLength, 3.0f);

        // Back inside the window at the same length: with D1 = 1 a stale prevLength of 7 would
        // add D1 * (3 - 7); the recorded one adds nothing.
        if (!c.acts) {
            e.set(l, [&](LinkState<N> &s) { s.Lmin = 0; });
            e.set(l, [&](LinkState<N> &s) { s.Lmax = 1e10f; });
            e.set(l, [&](LinkState<N> &s) { s.D1 = 1; });
            e.set(l, [&](LinkState<N> &s) { s.D2 = 0; });
            e.compute(l);
            EXPECT_EQ(e.first().force[0], 1.0f);
            EXPECT_EQ(e.second().force[0], -1.0f);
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
        Ends<N> e({0, 0, 0}, {3, 0, 0}, c.mobile1, c.mobile2);
        const Link<N> &l = e.link(plainLink, {0, 0, 0});
        e.set(l, [&](LinkState<N> &s) {
            s.L = 2;
            s.prevLength = 42;
            s.D2 = 0.5f;
        });
        for (const Mass<N> *m : {e.a, e.b})
            e.set(m, [&](MassState<N> &s) {
                for (int i = 0; i < N; ++i) s.speed[i] = 1;
            });
        e.compute(l);
        const bool acts = c.mobile1 || c.mobile2;
        EXPECT_EQ(e.state(l).prevLength, acts ? 3.0f : 42.0f);
        EXPECT_EQ(e.first().force[0], acts ? 0.5f : 0.0f);  // -(0.5 + -1)
        EXPECT_EQ(e.second().force[0], acts ? -1.5f : 0.0f);  // -1 - 0.5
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
        const Link<N> &l = e.link(c.kind, {c.dir[0], c.dir[1], c.dir[2]}, 1, 1, 1, 0, 1e10f);
        EXPECT_EQ(e.state(l).L, 0);
        e.set(l, [&](LinkState<N> &s) { s.L = 1; });
        e.set(l, [&](LinkState<N> &s) { s.prevLength = 5; });
        e.set(l, [&](LinkState<N> &s) { s.D2 = 1; });
        for (const Mass<N> *m : {e.a, e.b})
            e.set(m, [&](MassState<N> &s) {
                for (int i = 0; i < N; ++i) s.speed[i] = 1;
            });
        e.compute(l);
        EXPECT_EQ(e.state(l).prevLength, 0);
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(e.first().force[i], 0) << i;
            EXPECT_EQ(e.second().force[i], 0) << i;
        }
    }
}

// Weights select and reverse axes: a tangential link along Y ignores X and Z separations, and a
// normal (-1, 0, 0) weighs (0, -1, 1), so its Y force points the other way.
TEST(LinkWeights3D, SelectAndReverseAxesInTheForce)
{
    {
        Ends<3> e({0, 0, 0}, {3, 1, 4});
        const Link<3> &l = e.link(tangentialLink, {0, 2, 0}, 1, 0, 1, 0, 1e10f);
        EXPECT_EQ(e.state(l).L, 1.0f);
        e.model.setRestLength(l, 2);  // compressed to 1 along Y: pushed apart along Y only
        e.compute(l);
        const Vec3 f1{0, -1, 0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e.first().force[i], f1[size_t(i)]) << i;
            EXPECT_EQ(e.second().force[i], -f1[size_t(i)]) << i;
        }
    }
    {
        Ends<3> e({0, 0, 0}, {7, 3, 4});
        const Link<3> &l = e.link(normalLink, {-1, 0, 0}, 1, 0, 1, 0, 1e10f);
        EXPECT_EQ(e.state(l).L, 5.0f);  // |(-3 * -1, -4 * 1)|
        e.model.setRestLength(l, 4);  // stretched by 1: F = 1/5
        e.compute(l);
        const float F = 0.2f;
        EXPECT_EQ(e.first().force[0], 0);
        EXPECT_EQ(e.first().force[1], -((F * -3.0f) * -1.0f));
        EXPECT_EQ(e.first().force[2], -((F * -4.0f) * 1.0f));
        EXPECT_LT(e.first().force[1], 0);  // pushed away from mass2 along Y although stretched
        EXPECT_GT(e.first().force[2], 0);  // pulled towards it along Z
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.second().force[i], -e.first().force[i]) << i;
    }
}

}  // namespace
