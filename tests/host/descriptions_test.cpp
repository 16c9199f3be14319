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

class Descriptions : public EachClass {};

}  // namespace

// nr (integer), Id (symbol), mobile (0 or 1), M, then the N coordinates: the stored values,
// M as given (0 stays 0), mobile as invM != 0.
TEST_P(Descriptions, MassLayout)
{
    RunResult r = run({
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
        const char *args;  // optional arguments of the creating message
        const char *expected;  // the tail of the description
    };
    const Tail tails[] = {
        {"", ""},  // 6 atoms after the selector for a plain link
        {"2", "2"},  // 7
        {"1 0.5", "1 0.5"},  // 8
        {"1 0 10", "1 0 10"},  // 9
        {"2 0.5 10", "2 0.5 10"},
        {"2 0 10", "2 0 10"},
        {"1 0.5 10", "1 0.5 10"},
        {"1 0 1e10", ""},  // given, but all defaults
        {"1 0 @huge", ""},
        {"2 0 1e10", "2"},
        {"1 0.5 1e10", "1 0.5"},
        {"2.0", "2"},
        {"0", "0"},  // pow 0 is not the default
        {"1 -0", ""},  // -0 equals 0
        {"1 -0.25", "1 -0.25"},
        {"1 0 @inf", "1 0 inf"},
        {"1 0 9999999999", ""},  // the same float as 1e10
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
            const std::string atoms =
                std::to_string(nr++) + " " + id + " 0 1 10 0.5" + k.direction + (*t.expected ? " " : "") + t.expected;
            echoes.push_back("out1: " + k.echo + " " + atoms);
            listed.push_back("out1: Link " + atoms);
        }
    msgs.push_back("infosL");
    const Lines masses = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1", "2", "2")};
    Lines expected = masses;
    expected.insert(expected.end(), echoes.begin(), echoes.end());
    expected.insert(expected.end(), masses.begin(), masses.end());
    for (int i : loopOrder(nr)) expected.push_back(listed[size_t(i)]);
    EXPECT_PD_LINES(run(msgs), expected);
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
        {2, "nLink n 0 1 1 0 1 0", "nLink 2 n 0 1 1 0 0 1"},  // acts along Y
        {2, "nLink n 0 1 1 0 0 3", "nLink 3 n 0 1 1 0 1 0"},  // acts along X
        {2, "nLink n 0 1 1 0 -1 0", "nLink 4 n 0 1 1 0 0 -1"},
        {3, "tLink t 0 1 1 0 0 2 0", "tLink 0 t 0 1 1 0 0 1 0"},
        {3, "tLink t 0 1 1 0 0 0 -4", "tLink 1 t 0 1 1 0 0 0 -1"},
        {3, "nLink n 0 1 1 0 0 0 5", "nLink 2 n 0 1 1 0 1 0 0 0 1 0"},  // along X and Y
        {3, "nLink n 0 1 1 0 0 0 -2", "nLink 3 n 0 1 1 0 1 0 0 0 1 0"},
        {3, "nLink n 0 1 1 0 1 0 0", "nLink 4 n 0 1 1 0 0 1 0 0 0 1"},  // along Y and Z
        {3, "nLink n 0 1 1 0 0 1 0", "nLink 5 n 0 1 1 0 1 0 0 0 0 1"},  // along X and Z
        {3, "nLink n 0 1 1 0 -1 0 0", "nLink 6 n 0 1 1 0 0 -1 0 -0 0 1"},  // weights (0, -1, 1)
    };
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1", "2", "3")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1", "2", "3")};
    for (const Case &k : cases)
        if (k.n == n()) {
            msgs.push_back(k.msg);
            expected.push_back(std::string("out1: ") + k.expected);
        }
    EXPECT_PD_LINES(run(msgs), expected);
}

// Directions of any slant: the weights of each, worked out once in 32-bit floats, step by
// step as the documented normalisation takes them (the model's own tests hold the bits). A
// tangential link's weights are the direction over its length, e.g. (3 4 12) / 13; a normal
// link's first weights are (y x) over the length of (x y), its second, in 3-D,
// (zx + xy, zy + xy, x^2 + y^2) normalised. nLink is sent where x or y is not 0, with pow 2.
TEST_P(Descriptions, DirectionWeightsComputed)
{
    struct Case {
        int n;
        const char *direction, *tangential, *normal;
    };
    const Case cases[] = {
        {1, "3", "1", ""},
        {1, "1", "1", ""},
        {1, "-2", "-1", ""},
        {1, "0.100000001", "1", ""},
        {1, "0.00100000005", "1", ""},
        {1, "7", "1", ""},
        {1, "1", "1", ""},
        {1, "-1", "-1", ""},
        {1, "1000000", "1", ""},
        {2, "3 4", "0.600000024 0.800000012", "0.800000012 0.600000024"},
        {2, "1 2", "0.44721359 0.89442718", "0.89442718 0.44721359"},
        {2, "-2 -3", "-0.554700196 -0.832050323", "-0.832050323 -0.554700196"},
        {2, "0.100000001 0.699999988", "0.141421363 0.989949465", "0.989949465 0.141421363"},
        {2, "0.00100000005 5", "0.000200000009 1", "1 0.000200000009"},
        {2, "7 0", "1 0", "0 1"},
        {2, "1 1", "0.707106769 0.707106769", "0.707106769 0.707106769"},
        {2, "-1 2", "-0.44721359 0.89442718", "0.89442718 -0.44721359"},
        {2, "1000000 3", "1 3.00000011e-06", "3.00000011e-06 1"},
        {2, "0 3", "0 1", "1 0"},
        {3, "3 4 12", "0.230769247 0.307692319 0.923076987",
         "0.800000012 0.600000024 0 0.594043016 0.742553771 0.309397399"},
        {3, "1 2 2", "0.333333343 0.666666687 0.666666687",
         "0.89442718 0.44721359 0 0.455842316 0.683763504 0.56980288"},
        {3, "-2 -3 1", "-0.534522474 -0.801783681 0.267261237",
         "-0.832050323 -0.554700196 0 0.287183255 0.215387434 0.933345556"},
        {3, "0.100000001 0.699999988 -0.300000012", "0.130188927 0.911322415 -0.390566766",
         "0.989949465 0.141421363 0 0.0768095404 -0.268833429 0.960119188"},
        {3, "0.00100000005 5 0", "0.000200000009 1 0", "1 0.000200000009 0 0.000199999995 0.000199999995 0.99999994"},
        {3, "7 0 1", "0.989949524 0 0.141421363", "0 1 0 0.141421348 0 0.989949465"},
        {3, "1 1 1", "0.577350259 0.577350259 0.577350259",
         "0.707106769 0.707106769 0 0.577350259 0.577350259 0.577350259"},
        {3, "-1 2 -3", "-0.267261237 0.534522474 -0.801783681",
         "0.89442718 -0.44721359 0 0.105409257 -0.843274057 0.527046263"},
        {3, "1000000 3 2", "1 3.00000011e-06 1.99999999e-06", "3.00000011e-06 1 0 4.99999987e-06 3.00000602e-06 1"},
        {3, "0 3 4", "0 0.600000024 0.800000012", "1 0 0 0 0.800000072 0.600000024"},
    };
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1", "2", "3")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1", "2", "3")};
    int nr = 0;
    for (const Case &k : cases) {
        if (k.n != n()) continue;
        msgs.push_back(std::string("tLink t 0 1 1 0 ") + k.direction);
        expected.push_back("out1: tLink " + std::to_string(nr++) + " t 0 1 1 0 " + k.tangential);
        if (*k.normal) {
            msgs.push_back(std::string("nLink n 0 1 1 0 ") + k.direction + " 2");
            expected.push_back("out1: nLink " + std::to_string(nr++) + " n 0 1 1 0 " + k.normal + " 2");
        }
    }
    EXPECT_PD_LINES(run(msgs), expected);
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
    const std::string nlAtoms = n() == 1   ? "2 n 4 5 3 0.75 2"
                                : n() == 2 ? "2 n 4 5 3 0.75 1 0 2"
                                           : "2 n 4 5 3 0.75 1 0 0 0 0 1 2";
    msgs.insert(msgs.end(), {"link l 0 1 1 0", "tLink t 2 3 2 0.5 " + dir, nl, "link g a b 4 1",
                             "link l 9 8 5 0.5 1 0.25", "link s 6 6 6 0"});
    Lines linkLines = {"0 l 0 1 1 0", "1 t 2 3 2 0.5 " + dir, nlAtoms,
                       "3 g 7 9 4 1", "4 l 9 8 5 0.5 1 0.25", "5 s 6 6 6 0"};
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
    EXPECT_PD_LINES(run(msgs), expected);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, Descriptions, ::testing::Values(1, 2, 3), classNamed);
