// "get": positions, speeds, forces, link ends and lengths by item, and their means and
// standard deviations, in velk, velk2D and velk3D.
#include "pd_harness.h"
#include "velk_test_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

std::vector<std::string> out0(const std::vector<std::string> &replies)
{
    std::vector<std::string> lines;
    for (const std::string &r : replies) lines.push_back("out0: " + r);
    return lines;
}

class Get : public EachClass {};

// Three masses (one fixed) and three links of two kinds, before and after one step. The
// links are at their rest lengths, so the step moves the masses by the set forces alone.
TEST_P(Get, AllItemsOfEveryKeyBeforeAndAfterAStep)
{
    const int N = n();
    const Vec p0{1, 2, 3}, p1{4, 6, 15}, p2{-7, 8, 27};
    const Vec f0{5, -1, 2}, f1{3, 0.5f, -6}, f2{-8, 4, 1};
    // distances 0-1, 1-2 along X, 2-0
    const float len[3][3] = {{3, 11, 8}, {5, 11, 10}, {13, 11, 26}};
    const float *L = len[N - 1];
    const Vec zero{0, 0, 0};
    const Vec xAxis{1, 0, 0};

    std::vector<std::string> msgs = {massMsg(N, "a", 0, 2, p0),
                                     massMsg(N, "b", 1, 1, p1),
                                     massMsg(N, "a", 1, 4, p2),
                                     "link k 0 1 1 0",
                                     "tLink t 1 2 1 0 " + comps(N, xAxis),
                                     "link k 2 0 1 0",
                                     "get massesPos",
                                     "get massesSpeeds",
                                     "get massesForces",
                                     "get linksPos",
                                     "get linksLenghts"};
    append(msgs, forceMsgs(N, 0, f0));
    append(msgs, forceMsgs(N, 1, f1));
    append(msgs, forceMsgs(N, 2, f2));
    append(msgs, {"bang", "get massesPos", "get massesSpeeds", "get massesForces", "get linksPos", "get linksLenghts"});
    RunResult r = run(msgs);

    // after the step: the fixed mass 0 stays, mass 1 (M 1) and mass 2 (M 4) move by F/M
    const Vec q0 = p0, q1{7, 6.5f, 9}, q2{-9, 9, 27.25f};
    const Vec s1{3, 0.5f, -6}, s2{-2, 1, 0.25f};
    auto c = [&](const Vec &v) { return comps(N, v); };
    // masses and links 0, 1, 2 are visited as 0, 2, 1
    std::vector<std::string> expected = {
        "massesPos 0 " + c(p0),
        "massesPos 2 " + c(p2),
        "massesPos 1 " + c(p1),
        "massesSpeeds 0 " + c(zero),
        "massesSpeeds 2 " + c(zero),
        "massesSpeeds 1 " + c(zero),
        "massesForces 0 " + c(zero),
        "massesForces 2 " + c(zero),
        "massesForces 1 " + c(zero),
        "linksPos 0 " + c(p0) + " " + c(p1),
        "linksPos 2 " + c(p2) + " " + c(p0),
        "linksPos 1 " + c(p1) + " " + c(p2),
        "linksLenghts 0 " + num(L[0]),
        "linksLenghts 2 " + num(L[2]),
        "linksLenghts 1 " + num(L[1]),
        "massesPos 0 " + c(q0),
        "massesPos 2 " + c(q2),
        "massesPos 1 " + c(q1),
        "massesSpeeds 0 " + c(zero),
        "massesSpeeds 2 " + c(s2),
        "massesSpeeds 1 " + c(s1),
        "massesForces 0 " + c(f0),
        "massesForces 2 " + c(f2),
        "massesForces 1 " + c(f1),
        "linksPos 0 " + c(q0) + " " + c(q1),
        "linksPos 2 " + c(q2) + " " + c(q0),
        "linksPos 1 " + c(q1) + " " + c(q2),
        // the step measured the links before the masses moved
        "linksLenghts 0 " + num(L[0]),
        "linksLenghts 2 " + num(L[2]),
        "linksLenghts 1 " + num(L[1]),
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(out0(expected), withoutEchoes(r)));
}

TEST_P(Get, TenItemsComeInBitReversedOrder)
{
    const int N = n();
    std::vector<std::string> msgs;
    for (int k = 0; k < 10; ++k) msgs.push_back(massMsg(N, "m", 1, 1, {k + 0.5f, -float(k), 2.0f * k}));
    for (int k = 0; k < 10; ++k) msgs.push_back("link l 0 1 1 0");
    for (int k = 0; k < 10; ++k) msgs.push_back("setL " + std::to_string(k) + " " + num(1.25f * k));
    msgs.push_back("get massesPos");
    msgs.push_back("get linksLenghts");
    RunResult r = run(msgs);

    std::vector<std::string> expected;
    const int order[] = {0, 8, 4, 2, 6, 1, 9, 5, 3, 7};
    for (int k : order)
        expected.push_back("massesPos " + std::to_string(k) + " " + comps(N, {k + 0.5f, -float(k), 2.0f * k}));
    for (int k : order) expected.push_back("linksLenghts " + std::to_string(k) + " " + num(1.25f * k));
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(out0(expected), withoutEchoes(r)));
}

// A number argument is read as an integer, truncated toward zero; one that names no mass
// is passed over without a report, however it came about.
TEST_P(Get, NumberArgumentsTruncateAndMissingOnesAreSilent)
{
    const int N = n();
    std::vector<std::string> msgs;
    for (int k = 0; k < 5; ++k) msgs.push_back(massMsg(N, "m", 1, 1, {float(k), 10.0f + k, 20.0f + k}));
    msgs.push_back("link l 0 1 1 0");
    msgs.push_back("link l 1 2 1 0");
    msgs.push_back("setL 0 1");
    msgs.push_back("setL 1 2.5");
    struct Case {
        const char *arg;
        int mass;  // -1: no reply
    };
    const Case cases[] = {
        {"2", 2},      {"2.7", 2},    {"0.999", 0},   {"-0.5", 0},  {"-1", -1},   {"-2.5", -1},
        {"5", -1},     {"@huge", -1}, {"@-huge", -1}, {"@big", -1}, {"@max", -1}, {"@inf", -1},
        {"@-inf", -1}, {"@nan", -1},  {"@-0", 0},     {"4", 4},
    };
    std::vector<std::string> expected;
    for (const Case &c : cases) {
        msgs.push_back(std::string("get massesPos ") + c.arg);
        if (c.mass >= 0)
            expected.push_back("massesPosNo " + std::to_string(c.mass) + " " +
                               comps(N, {float(c.mass), 10.0f + c.mass, 20.0f + c.mass}));
    }
    // the same rule for links
    msgs.push_back("get linksLenghts 1.9 -1 2 @inf @nan @-0");
    expected.push_back("linksLenghtsNo 1 2.5");
    expected.push_back("linksLenghtsNo 0 1");
    // one atom after another, the same number twice answered twice
    msgs.push_back("get massesSpeeds 3 3");
    expected.push_back("massesSpeedsNo 3 " + comps(N, {0, 0, 0}));
    expected.push_back("massesSpeedsNo 3 " + comps(N, {0, 0, 0}));
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(out0(expected), withoutEchoes(r)));
}

// Numbers and Ids mixed in one request. The group order (by mass number) shows in the
// creation echoes of links made from the group too.
TEST_P(Get, NumbersAndIdsMixed)
{
    const int N = n();
    auto pos = [](int k) { return Vec{k + 0.25f, 2.0f * k - 1, -3.0f * k}; };
    std::vector<std::string> msgs;
    for (int k = 0; k < 5; ++k) msgs.push_back(massMsg(N, k == 1 || k == 4 ? "foo" : "bar", 1, 1, pos(k)));
    msgs.push_back("link s 0 1 1 0");
    msgs.push_back("link t 1 2 1 0");
    msgs.push_back("link s 3 4 1 0");
    msgs.push_back("setL 0 1.5");
    msgs.push_back("setL 1 2.5");
    msgs.push_back("setL 2 3.5");
    msgs.push_back("link order foo 0 1 0");  // links 3 and 4, one per member of foo, in group order
    append(msgs, {"get massesPos 3 foo 99", "get massesForces foo 0", "get massesSpeeds nosuch 1", "get massesPos t",
                  "get linksLenghts t 1.9 99 -1", "get linksPos foo", "get linksPos 2 nosuch", "get massesPos nosuch"});
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);

    std::vector<int> group;
    for (const std::string &line : r.from("out1")) {
        const std::vector<std::string> w = words(line);
        if (w.size() >= 4 && w[0] == "iLink" && w[2] == "order") group.push_back(std::stoi(w[3]));
    }
    ASSERT_EQ(group.size(), 2u) << r.describe();
    ASSERT_EQ(group, (std::vector<int>{1, 4})) << r.describe();

    const std::string zeros = comps(N, {0, 0, 0});
    std::vector<std::string> expected = {
        "massesPosNo 3 " + comps(N, pos(3)),
        "massesPosId foo " + comps(N, pos(group[0])),
        "massesPosId foo " + comps(N, pos(group[1])),
        "massesForcesId foo " + zeros,
        "massesForcesId foo " + zeros,
        "massesForcesNo 0 " + zeros,
        "massesSpeedsNo 1 " + zeros,
        "linksLenghtsId t 2.5",
        "linksLenghtsNo 1 2.5",
        "linksPosNo 2 " + comps(N, pos(3)) + " " + comps(N, pos(4)),
    };
    EXPECT_TRUE(SameLines(out0(expected), withoutEchoes(r)));
}

// A link group of two: its replies are the two links' values, in an order the lines
// cannot tell apart by number, so they are compared as a set.
TEST_P(Get, LinkIdSelectsEveryMember)
{
    const int N = n();
    std::vector<std::string> msgs = {massMsg(N, "m", 1, 1, {0, 0, 0}),
                                     massMsg(N, "m", 1, 1, {1, 2, 3}),
                                     massMsg(N, "m", 1, 1, {4, 5, 6}),
                                     "link s 0 1 1 0",
                                     "link x 1 2 1 0",
                                     "link s 2 0 1 0",
                                     "setL 0 1.5",
                                     "setL 2 3.5",
                                     "get linksLenghts s",
                                     "get linksPos s"};
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    std::vector<std::string> got = r.from("out0");
    ASSERT_EQ(got.size(), 4u) << r.describe();
    std::vector<std::string> lengths(got.begin(), got.begin() + 2), ends(got.begin() + 2, got.end());
    std::sort(lengths.begin(), lengths.end());
    std::sort(ends.begin(), ends.end());
    std::vector<std::string> wantEnds = {"linksPosId s " + comps(N, {0, 0, 0}) + " " + comps(N, {1, 2, 3}),
                                         "linksPosId s " + comps(N, {4, 5, 6}) + " " + comps(N, {0, 0, 0})};
    std::sort(wantEnds.begin(), wantEnds.end());
    EXPECT_EQ(lengths, (std::vector<std::string>{"linksLenghtsId s 1.5", "linksLenghtsId s 3.5"}));
    EXPECT_EQ(ends, wantEnds);
    EXPECT_TRUE(r.console().empty()) << r.describe();
}

// Three masses at x = 1, 2, 3; then four masses whose speeds, forces and positions after
// one step are known exactly, one of them fixed.
TEST_P(Get, MassStatisticsPerAxis)
{
    const int N = n();
    {
        RunResult r = run({massMsg(N, "m", 1, 1, {1, 0, 0}), massMsg(N, "m", 1, 1, {2, 0, 0}),
                           massMsg(N, "m", 1, 1, {3, 0, 0}), "get massesPosMean", "get massesPosStd"});
        // Q/c = 14/3 rounds to 4.66666651, so the variance is 0.666666508 rather than 2/3, and
        // its root 0.816496491 rather than 0.816496581
        ASSERT_PD_OK(r);
        EXPECT_TRUE(
            SameLines(out0({"massesPosMean " + comps(N, {2, 0, 0}), "massesPosStd " + comps(N, {0.816496491f, 0, 0})}),
                      withoutEchoes(r)));
    }
    {
        // at the origin, M 1, 2, 4 and one fixed: after the step speed = pos = F/M, 0 for the fixed one
        const Vec f[4] = {{1, -2, 0.5f}, {3, 5, -1.5f}, {-6, 0.25f, 7}, {10, 10, -10}};
        // so the speeds are (1 -2 0.5), (1.5 2.5 -0.75), (-1.5 0.0625 1.75) and (0 0 0), summed in
        // the order of the loop over masses: 0, 2, 1, 3
        std::vector<std::string> msgs = {massMsg(N, "m", 1, 1, {0, 0, 0}), massMsg(N, "m", 1, 2, {0, 0, 0}),
                                         massMsg(N, "m", 1, 4, {0, 0, 0}), massMsg(N, "m", 0, 1, {0, 0, 0})};
        for (int k = 0; k < 4; ++k) append(msgs, forceMsgs(N, k, f[k]));
        append(msgs, {"bang", "get massesPosMean", "get massesPosStd", "get massesSpeedsMean", "get massesSpeedsStd",
                      "get massesForcesMean", "get massesForcesStd"});
        RunResult r = run(msgs);
        // Per axis, by hand: the mean is exact; the deviation is the root of Q/c - mean^2 with
        // each sum rounded to float (the exact deviations differ in the last digits: 1.14564392,
        // 1.59489848, 0.910013736; 5.70087713, 4.61443049, 6.0724789).
        const Vec speedMean = {0.25f, 0.140625f, 0.375f}, speedStd = {1.14564395f, 1.59489846f, 0.910013735f};
        const Vec forceMean = {2, 3.3125f, -1}, forceStd = {5.70087719f, 4.61443043f, 6.07247877f};
        ASSERT_PD_OK(r);
        EXPECT_TRUE(
            SameLines(out0({"massesPosMean " + comps(N, speedMean), "massesPosStd " + comps(N, speedStd),
                            "massesSpeedsMean " + comps(N, speedMean), "massesSpeedsStd " + comps(N, speedStd),
                            "massesForcesMean " + comps(N, forceMean), "massesForcesStd " + comps(N, forceStd)}),
                      withoutEchoes(r)));
    }
}

TEST_P(Get, LinkLengthStatistics)
{
    const int N = n();
    RunResult r =
        run({massMsg(N, "m", 1, 1, {0, 0, 0}), massMsg(N, "m", 1, 1, {1, 1, 1}), "link l 0 1 1 0", "link l 0 1 1 0",
             "link l 1 0 1 0", "setL 0 1", "setL 1 2", "setL 2 4.1", "get linksLenghtsMean", "get linksLenghtsStd"});
    // 1, 4.1 and 2 summed in float: mean 2.36666656 (exactly 2.36666663), deviation 1.2918551
    // (exactly 1.29185478)
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(out0({"linksLenghtsMean 2.36666656", "linksLenghtsStd 1.2918551"}), withoutEchoes(r)));
}

// Over one item the mean is the item's value, as "get" reports it, and the deviation 0.
TEST_P(Get, StatisticsOverOneItem)
{
    const int N = n();
    std::vector<std::string> msgs = {massMsg(N, "m", 1, 3, {0.1f, -0.3f, 1.7f}),
                                     "link l 0 0 1 0",
                                     "setL 0 2.2",
                                     "get linksLenghts",
                                     "get linksLenghtsMean",
                                     "get linksLenghtsStd"};
    append(msgs, forceMsgs(N, 0, {0.7f, -1.1f, 2.9f}));
    append(msgs, {"bang", "get massesPos", "get massesPosMean", "get massesPosStd", "get massesSpeeds",
                  "get massesSpeedsMean", "get massesSpeedsStd", "get massesForces", "get massesForcesMean",
                  "get massesForcesStd"});
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    const std::vector<std::string> got = r.from("out0");
    ASSERT_EQ(got.size(), 12u) << r.describe();
    const std::string zeros = comps(N, {0, 0, 0});
    EXPECT_EQ(got[0], "linksLenghts 0 " + num(2.2f));
    EXPECT_EQ(got[1], "linksLenghtsMean " + num(2.2f));
    EXPECT_EQ(got[2], "linksLenghtsStd 0");
    const char *keys[] = {"massesPos", "massesSpeeds", "massesForces"};
    for (int k = 0; k < 3; ++k) {
        const std::string item = got[3 + 3 * k];
        const std::string prefix = std::string(keys[k]) + " 0 ";
        ASSERT_EQ(item.rfind(prefix, 0), 0u) << item;
        const std::string values = item.substr(prefix.size());
        EXPECT_NE(values, zeros) << keys[k];
        EXPECT_EQ(got[4 + 3 * k], std::string(keys[k]) + "Mean " + values);
        EXPECT_EQ(got[5 + 3 * k], std::string(keys[k]) + "Std " + zeros);
    }
}

// Nothing to divide by: every statistic still answers, with zeros.
TEST_P(Get, StatisticsOverAnEmptyRegistryAreZeros)
{
    const int N = n();
    const std::vector<std::string> keys = {"massesPosMean",    "massesPosStd",     "massesSpeedsMean",
                                           "massesSpeedsStd",  "massesForcesMean", "massesForcesStd",
                                           "linksLenghtsMean", "linksLenghtsStd"};
    std::vector<std::string> msgs, want;
    auto askAll = [&] {
        for (const std::string &k : keys) {
            msgs.push_back("get " + k);
            const bool link = k.rfind("links", 0) == 0;
            want.push_back("out0: " + k + " " + (link ? std::string("0") : comps(N, {0, 0, 0})));
        }
    };
    askAll();  // a new object
    append(msgs, {massMsg(N, "m", 1, 1, {1, 2, 3}), massMsg(N, "m", 1, 1, {2, 3, 4}), "link l 0 1 1 0", "reset"});
    want.push_back("out1: Reset");
    askAll();  // after reset
    // masses but no link: the link statistics alone are over nothing
    append(msgs,
           {massMsg(N, "m", 1, 1, {5, 6, 7}), "get linksLenghtsMean", "get linksLenghtsStd", "get massesPosMean"});
    append(want, {"out0: linksLenghtsMean 0", "out0: linksLenghtsStd 0", "out0: massesPosMean " + comps(N, {5, 6, 7})});
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, withoutEchoes(r)));
}

// Equal values whose rounded variance comes out below 0: the deviation is 0, not nan.
TEST_P(Get, EqualValuesGiveAZeroDeviation)
{
    const int N = n();
    // 1.7, the first of 0.1, 0.2, ... whose float variance over three rounds below 0: its sum
    // 5.10000038 gives the mean 1.70000017, whose square exceeds Q/c by 4.8e-7
    const float v = 1.7f;
    const Vec p{v, v, v};
    std::vector<std::string> msgs = {massMsg(N, "m", 1, 1, p), massMsg(N, "m", 1, 1, p), massMsg(N, "m", 1, 1, p),
                                     "link l 0 1 1 0",         "link l 1 2 1 0",         "link l 2 0 1 0"};
    for (int k = 0; k < 3; ++k) msgs.push_back("setL " + std::to_string(k) + " " + num(v));
    append(msgs, {"get massesPosMean", "get massesPosStd", "get linksLenghtsStd"});
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(out0({"massesPosMean " + comps(N, {1.70000017f, 1.70000017f, 1.70000017f}),
                                "massesPosStd " + comps(N, {0, 0, 0}), "linksLenghtsStd 0"}),
                          withoutEchoes(r)))
        << "value " << num(v);
}

// Bad keys are reported, with the keys there are, and answered with nothing (the usual
// spelling "linksLengths" among them); "get" alone is ignored.
TEST_P(Get, SyntaxErrors)
{
    const int N = n();
    const std::vector<std::string> bad = {
        "get massesPosMean 1",
        "get massesPosNo 1",
        "get massesPosNo",
        "get foo",
        "get foo 1",
        "get 3",
        "get massesPosId",
        "get linksLenghtsStd 0",
        "get linksPosMean",
        "get linksPosStd",
        "get massesPosL",
        "get MassesPos",
        "get 0 massesPos",
        "get @nan",
        "get massesSpeedsId foo",
        "get linksLengths",
    };
    std::vector<std::string> msgs = {massMsg(N, "foo", 1, 1, {1, 2, 3}), "get"};
    append(msgs, bad);
    msgs.push_back("get massesPos");  // still answering
    RunResult r = run(msgs);
    std::vector<std::string> want;
    for (size_t i = 0; i < bad.size(); ++i) append(want, getSyntaxError(N));
    want.push_back("out0: massesPos 0 " + comps(N, {1, 2, 3}));
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, withoutEchoes(r)));
}

// Replies name their items, so "get" goes on answering after a deletion, for the items that
// are left, while the list outputs refuse.
TEST_P(Get, AnswersAfterADeletion)
{
    const int N = n();
    auto pos = [](int k) { return Vec{float(k), 2.0f * k, 3.0f * k}; };
    std::vector<std::string> msgs;
    for (int k = 0; k < 4; ++k) msgs.push_back(massMsg(N, "m", 1, 1, pos(k)));
    append(msgs, {"link l 0 1 1 0", "link l 1 2 1 0", "link l 2 3 1 0", "setL 2 1.5", "deleteMass 1", "get massesPos",
                  "get massesPos 1 2", "get massesSpeeds m", "get linksPos", "get linksLenghts 0 1 2",
                  "get massesPosMean", "get linksLenghtsMean", "massesPosL"});
    RunResult r = run(msgs);
    const std::string zeros = comps(N, {0, 0, 0});
    std::vector<std::string> want = {
        "out1: Link deleted 0 l 0 1 1 0",
        "out1: Link deleted 1 l 1 2 1 0",
        "out1: Mass deleted 1 m 1 1 " + comps(N, pos(1)),
        "out0: massesPos 0 " + comps(N, pos(0)),
        "out0: massesPos 2 " + comps(N, pos(2)),
        "out0: massesPos 3 " + comps(N, pos(3)),
        "out0: massesPosNo 2 " + comps(N, pos(2)),
        "out0: massesSpeedsId m " + zeros,
        "out0: massesSpeedsId m " + zeros,
        "out0: massesSpeedsId m " + zeros,
        "out0: linksPos 2 " + comps(N, pos(2)) + " " + comps(N, pos(3)),
        "out0: linksLenghtsNo 2 1.5",
        "out0: massesPosMean " + comps(N, {5.0f / 3.0f, 10.0f / 3.0f, 5}),
        "out0: linksLenghtsMean 1.5",
        forbidden("massesPosL"),
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, withoutEchoes(r)));
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, Get, ::testing::Values(1, 2, 3), classNamed);

}  // namespace
