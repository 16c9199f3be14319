// How single masses and links are described on the control outlet, and "infosL".
#include "pd_harness.h"
#include "velk_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

// The first n of three atoms, or of three floats as the probe prints them.
using velk::pdtest::first;
std::string first(int n, const float (&v)[3]) { return first(n, {num(v[0]), num(v[1]), num(v[2])}); }

// Direction weights as links derive them, in 32-bit floats in the documented order.
struct Weights {
    float d1[3] = {0, 0, 0};
    float d2[3] = {0, 0, 0};
};

float root(float sum) { return float(std::sqrt(double(sum))); }

Weights tangential(float x, float y, float z)
{
    Weights w;
    float sum = y * y;
    sum = sum + x * x;
    sum = sum + z * z;
    const float u = 1.0f / root(sum);
    w.d1[0] = x * u;
    w.d1[1] = y * u;
    w.d1[2] = z * u;
    return w;
}

Weights normal(int n, float x, float y, float z)
{
    Weights w;
    if (n == 3 && x == 0 && y == 0 && z != 0) {
        w.d1[0] = 1;
        w.d2[1] = 1;
        return w;
    }
    const float u = 1.0f / root(x * x + y * y);
    w.d1[0] = y * u;
    w.d1[1] = x * u;
    if (n == 3) {
        const float a = z * x + x * y;
        const float b = z * y + x * y;
        const float c = x * x + y * y;
        float sum = b * b;
        sum = sum + a * a;
        sum = sum + c * c;
        const float v = 1.0f / root(sum);
        w.d2[0] = a * v;
        w.d2[1] = b * v;
        w.d2[2] = c * v;
    }
    return w;
}

// The direction atoms of a description: dir1 for a tangential link or a 2-D normal link,
// dir1 then dir2 for a 3-D normal link.
std::string tangentialAtoms(int n, const Weights &w) { return first(n, w.d1); }
std::string normalAtoms(int n, const Weights &w)
{
    return n == 3 ? first(3, w.d1) + " " + first(3, w.d2) : first(n, w.d1);
}

class Descriptions : public ::testing::TestWithParam<int> {
protected:
    int n() const { return GetParam(); }
    std::string c() const { return className(n()); }
    std::string at(const std::string &x, const std::string &y = "0", const std::string &z = "0") const
    {
        return first(n(), {x, y, z});
    }
};

} // namespace

// nr (integer), Id (symbol), mobile (0 or 1), M, then the N coordinates: the stored values,
// M as given (0 stays 0), mobile as invM != 0.
TEST_P(Descriptions, MassLayout)
{
    RunResult r = run_object(c(), {
                                      "mass p 1 1 " + at("0"),
                                      "mass p 1 1 " + at("0"),
                                      "mass p 1 1 " + at("0"),
                                      "mass p 1 1 " + at("0"),
                                      "mass a 0 2 " + at("1", "2", "3"),
                                      "mass b 1 0 " + at("-1", "-2", "-3"),
                                      "mass c 0 0 " + at("0.1", "-0", "1e-3"),
                                      "mass d 1 -0.5 " + at("@big", "@-huge", "16777217"),
                                  });
    EXPECT_PD_LINES(r, {
                           "out1: Mass 0 p 1 1 " + at("0"),
                           "out1: Mass 1 p 1 1 " + at("0"),
                           "out1: Mass 2 p 1 1 " + at("0"),
                           "out1: Mass 3 p 1 1 " + at("0"),
                           "out1: Mass 4 a 0 2 " + at("1", "2", "3"),
                           "out1: Mass 5 b 1 0 " + at("-1", "-2", "-3"),
                           "out1: Mass 6 c 0 0 " + at(num(0.1f), "-0", num(1e-3f)),
                           "out1: Mass 7 d 1 -0.5 " + at("3.00000001e+38", "-1e+10", "16777216"),
                       });
}

// The optional tail of a link description: pow, Lmin, Lmax, leaving out trailing defaults
// (pow 1, Lmin 0, Lmax 1e10) but sending a default that precedes a set value. The same
// rule for every kind, after its direction atoms.
TEST_P(Descriptions, LinkTailsForEveryKind)
{
    struct Tail {
        const char *args;      // optional arguments of the creating message
        const char *expected;  // the tail of the description
    };
    const Tail tails[] = {
        {"", ""},                           // 6 atoms after the selector for a plain link
        {"2", "2"},                         // 7
        {"1 0.5", "1 0.5"},                 // 8
        {"1 0 10", "1 0 10"},               // 9
        {"2 0.5 10", "2 0.5 10"},
        {"2 0 10", "2 0 10"},
        {"1 0.5 10", "1 0.5 10"},
        {"1 0 1e10", ""},                   // given, but all defaults
        {"1 0 @huge", ""},
        {"2 0 1e10", "2"},
        {"1 0.5 1e10", "1 0.5"},
        {"2.0", "2"},
        {"0", "0"},                         // pow 0 is not the default
        {"1 -0", ""},                       // -0 equals 0
        {"1 -0.25", "1 -0.25"},
        {"1 0 @inf", "1 0 inf"},
        {"1 0 9999999999", ""},             // the same float as 1e10
        {"1 0 1.0000001e10", "1 0 1.0000001e+10"},  // the next float above 1e10
        {"@nan", "nan"},
        {"1 @nan", "1 nan"},
        {"0.1 0.2 0.3", "0.100000001 0.200000003 0.300000012"},
    };
    struct Kind {
        std::string create;  // selector and Id, mass numbers, K, D1, direction
        std::string echo;
        std::string direction;  // direction atoms of the description, with a leading blank
    };
    std::vector<Kind> kinds = {
        {"link l 0 1 10 0.5", "Link", ""},
        {"tLink t 0 1 10 0.5 " + (n() == 1 ? std::string("-3") : at("0", "2", "0")), "tLink",
         " " + (n() == 1 ? std::string("-1") : at("0", "1", "0"))},
    };
    if (n() == 2) kinds.push_back({"nLink n 0 1 10 0.5 1 0", "nLink", " 0 1"});
    if (n() == 3) kinds.push_back({"nLink n 0 1 10 0.5 0 0 5", "nLink", " 1 0 0 0 1 0"});

    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1", "2", "2")};
    Lines echoes, listed;
    int nr = 0;
    for (const Kind &k : kinds)
        for (const Tail &t : tails) {
            msgs.push_back(k.create + (*t.args ? " " : "") + t.args);
            const std::string id = k.create.substr(k.create.find(' ') + 1, 1);
            const std::string atoms = std::to_string(nr++) + " " + id + " 0 1 10 0.5" + k.direction +
                                      (*t.expected ? " " : "") + t.expected;
            echoes.push_back("out1: " + k.echo + " " + atoms);
            listed.push_back("out1: Link " + atoms);
        }
    msgs.push_back("infosL");
    const Lines masses = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1", "2", "2")};
    Lines expected = masses;
    expected.insert(expected.end(), echoes.begin(), echoes.end());
    expected.insert(expected.end(), masses.begin(), masses.end());
    for (int i : loopOrder(nr)) expected.push_back(listed[size_t(i)]);
    EXPECT_PD_LINES(run_object(c(), msgs), expected);
}

// The direction atoms are the stored weights, not the numbers of the message.
TEST_P(Descriptions, DirectionWeightsNamedCases)
{
    struct Case {
        int n;
        const char *msg;
        const char *expected;
    };
    const Case cases[] = {
        {1, "tLink t 0 1 1 0 2", "tLink 0 t 0 1 1 0 1"},
        {1, "tLink t 0 1 1 0 -0.25", "tLink 1 t 0 1 1 0 -1"},
        {2, "tLink t 0 1 1 0 0 2", "tLink 0 t 0 1 1 0 0 1"},
        {2, "tLink t 0 1 1 0 -5 0", "tLink 1 t 0 1 1 0 -1 0"},
        {2, "nLink n 0 1 1 0 1 0", "nLink 2 n 0 1 1 0 0 1"},   // acts along Y
        {2, "nLink n 0 1 1 0 0 3", "nLink 3 n 0 1 1 0 1 0"},   // acts along X
        {2, "nLink n 0 1 1 0 -1 0", "nLink 4 n 0 1 1 0 0 -1"},
        {3, "tLink t 0 1 1 0 0 2 0", "tLink 0 t 0 1 1 0 0 1 0"},
        {3, "tLink t 0 1 1 0 0 0 -4", "tLink 1 t 0 1 1 0 0 0 -1"},
        {3, "nLink n 0 1 1 0 0 0 5", "nLink 2 n 0 1 1 0 1 0 0 0 1 0"},     // along X and Y
        {3, "nLink n 0 1 1 0 0 0 -2", "nLink 3 n 0 1 1 0 1 0 0 0 1 0"},
        {3, "nLink n 0 1 1 0 1 0 0", "nLink 4 n 0 1 1 0 0 1 0 0 0 1"},     // along Y and Z
        {3, "nLink n 0 1 1 0 0 1 0", "nLink 5 n 0 1 1 0 1 0 0 0 0 1"},     // along X and Z
        {3, "nLink n 0 1 1 0 -1 0 0", "nLink 6 n 0 1 1 0 0 -1 0 -0 0 1"},  // weights (0, -1, 1)
    };
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1", "2", "3")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1", "2", "3")};
    for (const Case &k : cases)
        if (k.n == n()) {
            msgs.push_back(k.msg);
            expected.push_back(std::string("out1: ") + k.expected);
        }
    EXPECT_PD_LINES(run_object(c(), msgs), expected);
}

// Directions of any slant: the weights follow the normalisation formulas in 32-bit floats.
TEST_P(Descriptions, DirectionWeightsComputed)
{
    const float dirs[][3] = {{3, 4, 12}, {1, 2, 2}, {-2, -3, 1}, {0.1f, 0.7f, -0.3f}, {1e-3f, 5, 0},
                             {7, 0, 1},  {1, 1, 1}, {-1, 2, -3},  {1e6f, 3, 2},          {0, 3, 4}};
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1", "2", "3")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1", "2", "3")};
    int nr = 0;
    for (const auto &d : dirs) {
        float v[3] = {0, 0, 0};
        for (int i = 0; i < n(); ++i) v[i] = d[i];
        if (v[0] == 0 && v[1] == 0 && v[2] == 0) continue;
        const std::string given = first(n(), {num(d[0]), num(d[1]), num(d[2])});
        msgs.push_back("tLink t 0 1 1 0 " + given);
        expected.push_back("out1: tLink " + std::to_string(nr++) + " t 0 1 1 0 " +
                           tangentialAtoms(n(), tangential(v[0], v[1], v[2])));
        if (n() >= 2 && (v[0] != 0 || v[1] != 0)) {
            msgs.push_back("nLink n 0 1 1 0 " + given + " 2");
            expected.push_back("out1: nLink " + std::to_string(nr++) + " n 0 1 1 0 " +
                               normalAtoms(n(), normal(n(), v[0], v[1], v[2])) + " 2");
        }
    }
    EXPECT_PD_LINES(run_object(c(), msgs), expected);
}

// "infosL" describes every mass, in the loop order of mass numbers, then every link, in the
// loop order of link numbers, all on the control outlet; links of every kind as "Link". It
// shows the present state, and works after deletions.
TEST_P(Descriptions, InfosListsMassesThenLinksInLoopOrder)
{
    std::vector<std::string> msgs;
    Lines massLines(10);
    for (int i = 0; i < 10; ++i) {
        const std::string id = i == 7 ? "a" : i == 9 ? "b" : "m";
        const std::string mobile = i % 3 ? "1" : "0";
        const std::string pos = at(num(float(i) * 0.5f), std::to_string(-i), "0.25");
        msgs.push_back("mass " + id + " " + mobile + " " + std::to_string(i + 1) + " " + pos);
        massLines[size_t(i)] = std::to_string(i) + " " + id + " " + mobile + " " + std::to_string(i + 1) + " " + pos;
    }
    const std::string dir = at("1", "0", "0");
    const std::string nl = n() == 1 ? "link n 4 5 3 0.75 2" : "nLink n 4 5 3 0.75 " + at("0", "1", "0") + " 2";
    const std::string nlAtoms = n() == 1 ? "2 n 4 5 3 0.75 2"
                                : n() == 2 ? "2 n 4 5 3 0.75 1 0 2"
                                           : "2 n 4 5 3 0.75 1 0 0 0 0 1 2";
    msgs.insert(msgs.end(), {"link l 0 1 1 0", "tLink t 2 3 2 0.5 " + dir, nl, "link g a b 4 1",
                             "link l 9 8 5 0.5 1 0.25", "link s 6 6 6 0"});
    Lines linkLines = {"0 l 0 1 1 0", "1 t 2 3 2 0.5 " + dir, nlAtoms, "3 g 7 9 4 1", "4 l 9 8 5 0.5 1 0.25",
                       "5 s 6 6 6 0"};
    msgs.push_back("infosL");
    // a different state: moved, fixed, retuned, deleted
    msgs.insert(msgs.end(), {"deleteLink 4", "deleteMass 8", "posX 3 100", "setFixed 1", "setMobile 0", "setK 0 7",
                             "setD t 9", "setL 5 3", "setD2 g 2", "setLinkId 3 h", "setMassId 5 z", "infosL"});

    Lines expected;
    for (const std::string &m : massLines) expected.push_back("out1: Mass " + m);
    expected.push_back("out1: Link " + linkLines[0]);
    expected.push_back("out1: tLink " + linkLines[1]);
    expected.push_back(std::string("out1: ") + (n() == 1 ? "Link " : "nLink ") + linkLines[2]);
    expected.push_back("out1: iLink " + linkLines[3]);
    expected.push_back("out1: Link " + linkLines[4]);
    expected.push_back("out1: Link " + linkLines[5]);
    for (int i : {0, 8, 4, 2, 6, 1, 9, 5, 3, 7}) expected.push_back("out1: Mass " + massLines[size_t(i)]);
    for (int i : {0, 4, 2, 1, 5, 3}) expected.push_back("out1: Link " + linkLines[size_t(i)]);

    expected.push_back("out1: Link deleted " + linkLines[4]);
    expected.push_back("out1: Mass deleted " + massLines[8]);
    massLines[3] = "3 m 0 4 " + at("100", "-3", "0.25");
    massLines[1] = "1 m 0 2 " + at("0.5", "-1", "0.25");
    massLines[0] = "0 m 1 1 " + at("0", "0", "0.25");
    massLines[5] = "5 z 1 6 " + at("2.5", "-5", "0.25");
    linkLines[0] = "0 l 0 1 7 0";
    linkLines[1] = "1 t 2 3 2 9 " + dir;
    linkLines[3] = "3 h 7 9 4 1";
    for (int i : {0, 4, 2, 6, 1, 9, 5, 3, 7}) expected.push_back("out1: Mass " + massLines[size_t(i)]);
    for (int i : {0, 2, 1, 5, 3}) expected.push_back("out1: Link " + linkLines[size_t(i)]);
    EXPECT_PD_LINES(run_object(c(), msgs), expected);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, Descriptions, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int> &info) { return std::string(className(info.param)); });
