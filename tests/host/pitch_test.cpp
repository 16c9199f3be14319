// The pitch of velk~, velk2D~ and velk3D~, measured from their output signals: a mass on a
// spring to a fixed point, and the first modes of a chain fixed at both ends, each against
// the frequency that the step's own dispersion relation gives, within one part in a thousand.
//
// One step of position Verlet, x' = 2x - x_prev + F/M with F = -K x, rings at w radians per
// step where cos(w) = 1 - K/(2M). A chain of n masses M between two fixed ends, every link
// K, has modes k = 1..n of shape sin(j k pi / (n + 1)) along it, each of which rings alone at
// cos(w_k) = 1 - (2K/M) sin^2(k pi / (2 (n + 1))). Placed in the shape of one mode, at rest,
// the chain rings at that mode's frequency only, which the tap of its first mass shows.
#include "signal_patch.h"

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

const double pi = std::acos(-1.0);

// Radians per sample of a signal oscillating about `centre`: from the first to the last
// upward crossing of the centre, each placed between its two samples by linear interpolation.
double measuredFrequency(const std::vector<float> &x, double centre)
{
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        const double a = x[i - 1] - centre, b = x[i] - centre;
        if (a < 0 && b >= 0) {
            const double at = double(i - 1) + a / (a - b);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return 2 * pi * (crossings - 1) / (last - first);
}

// A point on the X axis, with N coordinates.
std::string onX(int n, float x)
{
    std::string s = num(x);
    for (int i = 1; i < n; ++i) s += " 0";
    return s;
}

struct Oscillator {
    int n;
    float K, M;
};

class MassOnASpring : public ::testing::TestWithParam<Oscillator> {};

TEST_P(MassOnASpring, RingsAtTheStepsOwnFrequency)
{
    const Oscillator o = GetParam();
    SignalPatch p;
    p.record = 4096;
    p.add({className(o.n) + "~ 1 1", 1, "in", "", {}});
    p.before("in", {"mass f 0 1 " + onX(o.n, 0), "mass m 1 " + num(o.M) + " " + onX(o.n, 1),
                    "link l 0 1 " + num(o.K) + " 0", "posX 1 1.25", "tap 1 massesPos 1"});
    const RunResult r = p.run();
    ASSERT_PD_OK(r);
    EXPECT_EQ(r.errors(), Lines{});
    const std::vector<float> x = samples(r, "tap1");
    ASSERT_EQ(x.size(), 4096u);
    const double expected = std::acos(1 - double(o.K) / (2 * double(o.M)));
    const double measured = measuredFrequency(x, 1.0);
    EXPECT_NEAR(measured / expected, 1.0, 1e-3) << "K " << o.K << " M " << o.M;
    std::cout << "[ pitch    ] " << className(o.n) << "~ K " << o.K << " M " << o.M << ": " << measured
              << " rad/sample, formula " << expected << " (" << (measured / expected - 1) * 1e6 << " ppm)" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Objects, MassOnASpring,
                         ::testing::Values(Oscillator{1, 0.1f, 1}, Oscillator{1, 2, 1}, Oscillator{2, 0.01f, 0.5f},
                                           Oscillator{3, 1, 2}),
                         [](const ::testing::TestParamInfo<Oscillator> &i) {
                             return className(i.param.n) + "_" + std::to_string(i.index);
                         });

struct ChainMode {
    int n;
    int k;  // the mode
};

class Chain : public ::testing::TestWithParam<ChainMode> {};

TEST_P(Chain, ItsFirstModesRingAtTheirFrequencies)
{
    const int n = GetParam().n, k = GetParam().k;
    const int masses = 8;
    const float K = 0.05f, M = 1;
    std::vector<std::string> build;
    for (int j = 0; j <= masses + 1; ++j)
        build.push_back("mass c " + std::string(j == 0 || j == masses + 1 ? "0" : "1") + " 1 " + onX(n, float(j)));
    for (int j = 0; j <= masses; ++j) build.push_back("link l " + str(j) + " " + str(j + 1) + " " + num(K) + " 0");
    // the shape of mode k, at rest
    for (int j = 1; j <= masses; ++j)
        build.push_back("posX " + str(j) + " " + num(float(j + 0.1 * std::sin(j * k * pi / (masses + 1)))));
    build.push_back("tap 1 massesPos 1");
    SignalPatch p;
    p.record = 8192;
    p.add({className(n) + "~ 1 1", 1, "in", "", {}});
    p.before("in", build);
    const RunResult r = p.run();
    ASSERT_PD_OK(r);
    EXPECT_EQ(r.errors(), Lines{});
    const std::vector<float> x = samples(r, "tap1");
    ASSERT_EQ(x.size(), 8192u);
    const double s = std::sin(k * pi / (2 * (masses + 1)));
    const double expected = std::acos(1 - 2 * double(K) / double(M) * s * s);
    const double measured = measuredFrequency(x, 1.0);
    EXPECT_NEAR(measured / expected, 1.0, 1e-3) << "mode " << k;
    std::cout << "[ pitch    ] " << className(n) << "~ chain of " << masses << ", K " << K << ", mode " << k << ": "
              << measured << " rad/sample, formula " << expected << " (" << (measured / expected - 1) * 1e6 << " ppm)"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Objects, Chain,
                         ::testing::Values(ChainMode{1, 1}, ChainMode{1, 2}, ChainMode{1, 3}, ChainMode{2, 1},
                                           ChainMode{3, 2}),
                         [](const ::testing::TestParamInfo<ChainMode> &i) {
                             return className(i.param.n) + "_mode" + std::to_string(i.param.k);
                         });

}  // namespace
