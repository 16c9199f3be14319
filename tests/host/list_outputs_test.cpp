// The list outputs: one flat list of the positions or forces of every mass, in mass number
// order, refused once a mass has been deleted, in velk, velk2D and velk3D.
#include "pd_harness.h"
#include "velk_test_support.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

// A selector and its atoms, printed as the probe prints them (no atoms: the selector alone).
std::string reply(const std::string &sel, const std::string &atoms)
{
    return "out0: " + sel + (atoms.empty() ? "" : " " + atoms);
}

class ListOutputs : public EachClass {
protected:
    // The selectors the object answers, in a fixed order.
    std::vector<std::string> selectors() const
    {
        std::vector<std::string> s = {"massesPosL", "massesPosXL"};
        if (n() >= 2) s.push_back("massesPosYL");
        if (n() >= 3) s.push_back("massesPosZL");
        s.push_back("massesForcesL");
        s.push_back("massesSpeedsL");
        s.push_back("linksPosL");
        s.push_back("linksLenghtsL");
        return s;
    }
    std::vector<std::string> missing() const
    {
        std::vector<std::string> s;
        if (n() < 2) s.push_back("massesPosYL");
        if (n() < 3) s.push_back("massesPosZL");
        return s;
    }
    // The lists of every selector with all masses at the given positions, at rest, with zero
    // forces and no links.
    std::vector<std::string> lists(const std::vector<Vec> &pos) const
    {
        std::vector<std::string> out;
        for (const std::string &sel : selectors()) {
            std::string atoms;
            for (const Vec &p : pos) {
                std::string part = sel == "massesPosL"                            ? comps(n(), p)
                                   : sel == "massesPosXL"                         ? num(p[0])
                                   : sel == "massesPosYL"                         ? num(p[1])
                                   : sel == "massesPosZL"                         ? num(p[2])
                                   : sel == "linksPosL" || sel == "linksLenghtsL" ? ""
                                                                                  : comps(n(), {0, 0, 0});
                if (!part.empty()) atoms += (atoms.empty() ? "" : " ") + part;
            }
            out.push_back(reply(sel, atoms));
        }
        return out;
    }
};

TEST_P(ListOutputs, EmptyModelSendsTheSelectorAlone)
{
    std::vector<std::string> msgs = selectors();  // a new object
    append(msgs, {massMsg(n(), "m", 1, 1, {1, 2, 3}), "reset"});
    append(msgs, selectors());
    RunResult r = run(msgs);
    std::vector<std::string> want;
    for (const std::string &sel : selectors()) want.push_back(reply(sel, ""));
    want.push_back("out1: Mass 0 m 1 1 " + comps(n(), {1, 2, 3}));
    want.push_back("out1: Reset");
    for (const std::string &sel : selectors()) want.push_back(reply(sel, ""));
    EXPECT_PD_LINES(r, want);
}

TEST_P(ListOutputs, ThreeMasses)
{
    const std::vector<Vec> pos = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
    std::vector<std::string> msgs;
    for (const Vec &p : pos) msgs.push_back(massMsg(n(), "m", 1, 1, p));
    append(msgs, selectors());
    append(msgs, missing());
    RunResult r = run(msgs);
    std::vector<std::string> want = lists(pos);
    for (const std::string &sel : missing()) want.push_back(unknownMessage(n(), sel));
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, withoutEchoes(r)));
    if (n() == 3) {
        // the literal lists
        EXPECT_EQ(r.from("out0")[0], "massesPosL 0 0 0 1 2 3 4 5 6");
        EXPECT_EQ(r.from("out0")[2], "massesPosYL 0 2 5");
        EXPECT_EQ(r.from("out0")[3], "massesPosZL 0 3 6");
    }
}

// The registry visits ten masses as 0, 8, 4, 2, 6, 1, 9, 5, 3, 7; the lists hold them by number.
TEST_P(ListOutputs, TenMassesInNumberOrder)
{
    std::vector<Vec> pos;
    std::vector<std::string> msgs;
    for (int k = 0; k < 10; ++k) {
        pos.push_back({k + 0.5f, -1.5f * k, 100.0f - k});
        msgs.push_back(massMsg(n(), k % 2 ? "odd" : "even", 1, 1, pos.back()));
    }
    append(msgs, selectors());
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(lists(pos), withoutEchoes(r)));
}

// Forces set before a step are not yet the applied ones; after it the list holds what the
// step applied, the link's force on the fixed mass included.
TEST_P(ListOutputs, ForcesBeforeAndAfterAStep)
{
    const int N = n();
    // mass 0 fixed at 0, mass 1 at X 3 joined to it by a link pulled to rest length 2:
    // the link pushes mass 0 by +1 and mass 1 by -1 on X
    std::vector<std::string> msgs = {massMsg(N, "m", 0, 1, {0, 0, 0}), massMsg(N, "m", 1, 2, {3, 0, 0}),
                                     massMsg(N, "m", 1, 1, {5, 0, 0}), "link l 0 1 1 0", "setL 0 2"};
    append(msgs, forceMsgs(N, 1, {0.5f, 0, 0}));
    append(msgs, forceMsgs(N, 2, {7, -2, 0.25f}));
    append(msgs, {"massesForcesL", "bang", "massesForcesL", "massesPosL", "bang", "massesForcesL"});
    RunResult r = run(msgs);
    // second step: the link, stretched to 2.75, pulls with (K * 0.75 + D1 * (2.75 - 3)) / 2.75 per
    // unit of separation; nothing is set by message any more
    const float F = float((1.0 * std::pow(0.75, 1.0) + double(0.0f * (2.75f - 3.0f))) / 2.75);
    const float h = F * (0.0f - 2.75f);
    const std::string zero = comps(N, {0, 0, 0});
    std::vector<std::string> want = {
        reply("massesForcesL", zero + " " + zero + " " + zero),
        reply("massesForcesL", comps(N, {1, 0, 0}) + " " + comps(N, {-0.5f, 0, 0}) + " " + comps(N, {7, -2, 0.25f})),
        // mass 1 (M 2) moves by -0.25, mass 2 (M 1) by its force, the fixed mass not at all
        reply("massesPosL", comps(N, {0, 0, 0}) + " " + comps(N, {2.75f, 0, 0}) + " " + comps(N, {12, -2, 0.25f})),
        reply("massesForcesL", comps(N, {0.0f - h, 0, 0}) + " " + comps(N, {h, 0, 0}) + " " + zero),
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, withoutEchoes(r)));
}

// From the first deletion of a mass until "reset", whatever happens in between.
TEST_P(ListOutputs, RefusedAfterAMassDeletionUntilReset)
{
    std::vector<std::string> msgs = {massMsg(n(), "m", 1, 1, {1, 2, 3}), massMsg(n(), "m", 1, 1, {4, 5, 6}),
                                     "deleteMass 0"};
    append(msgs, selectors());
    msgs.push_back(massMsg(n(), "m", 1, 1, {7, 8, 9}));  // new mass 2: masses 1 and 2 now
    append(msgs, selectors());
    append(msgs, {"deleteMass 1", "deleteMass 2"});  // none left
    append(msgs, selectors());
    msgs.push_back("reset");
    append(msgs, selectors());
    msgs.push_back(massMsg(n(), "m", 1, 1, {7, 8, 9}));
    append(msgs, selectors());
    RunResult r = run(msgs);

    std::vector<std::string> want = {"out1: Mass deleted 0 m 1 1 " + comps(n(), {1, 2, 3})};
    for (const std::string &sel : selectors()) want.push_back(forbidden(sel));
    for (const std::string &sel : selectors()) want.push_back(forbidden(sel));
    want.push_back("out1: Mass deleted 1 m 1 1 " + comps(n(), {4, 5, 6}));
    want.push_back("out1: Mass deleted 2 m 1 1 " + comps(n(), {7, 8, 9}));
    for (const std::string &sel : selectors()) want.push_back(forbidden(sel));
    want.push_back("out1: Reset");
    append(want, lists({}));
    append(want, lists({{7, 8, 9}}));
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, withoutEchoes(r)));
}

// Deleting links, and deletions that fail, do not block the lists.
TEST_P(ListOutputs, LinkDeletionAndFailedMassDeletionLeaveThemWorking)
{
    const std::vector<Vec> pos = {{1, 2, 3}, {4, 5, 6}};
    std::vector<std::string> msgs = {massMsg(n(), "m", 1, 1, pos[0]),
                                     massMsg(n(), "m", 1, 1, pos[1]),
                                     "link l 0 1 1 0",
                                     "deleteLink 0",
                                     "deleteMass 7",
                                     "deleteMass -1",
                                     "deleteMass",
                                     "deleteMass 0 1",
                                     "deleteLink 0"};
    append(msgs, selectors());
    RunResult r = run(msgs);
    std::vector<std::string> want = {
        "out1: Link deleted 0 l 0 1 1 0",
        notFound("deleteMass"),
        notFound("deleteMass"),
        syntaxReport("deleteMass", "Nomass"),
        syntaxReport("deleteMass", "Nomass"),
        notFound("deleteLink"),
    };
    append(want, lists(pos));
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, withoutEchoes(r)));
}

// Registered without arguments: with an atom the message matches nothing. Selectors of
// axes the object lacks match nothing either, before and after a deletion.
TEST_P(ListOutputs, OnlyTheBareSelectorsOfTheDimensionMatch)
{
    std::vector<std::string> msgs = {massMsg(n(), "m", 1, 1, {1, 2, 3})};
    std::vector<std::string> want;
    for (const std::string &sel : selectors()) {
        msgs.push_back(sel + " 1");
        want.push_back(takesNoArguments(n(), sel));
        msgs.push_back(sel + " foo 2");
        want.push_back(takesNoArguments(n(), sel));
    }
    msgs.push_back("deleteMass 0");
    want.push_back("out1: Mass deleted 0 m 1 1 " + comps(n(), {1, 2, 3}));
    for (const std::string &sel : missing()) {
        msgs.push_back(sel);
        want.push_back(unknownMessage(n(), sel));
    }
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, withoutEchoes(r)));
}

// The lists of speeds, link ends and link lengths hold exactly what "get" answers, item by
// item, ordered by number: ten masses and a dozen links of every kind after a few steps, then
// with two links deleted (the link lists close up over the gaps).
TEST_P(ListOutputs, SpeedsAndLinksInNumberOrderAsGetAnswers)
{
    const int N = n();
    std::vector<std::string> msgs;
    for (int k = 0; k < 10; ++k)
        msgs.push_back(massMsg(N, "m", k == 4 ? 0 : 1, 1 + 0.25f * k, {0.7f * k, 1.0f - 0.3f * k, 0.1f * k * k}));
    for (int k = 0; k < 10; ++k) msgs.push_back("link l " + str(k) + " " + str((k + 3) % 10) + " 0.05 0.01");
    msgs.push_back("tLink t 2 7 0.1 0.02 " + comps(N, {1, 2, 3}));
    if (N >= 2) msgs.push_back("nLink n 1 8 0.1 0.02 " + comps(N, {3, -1, 2}));
    append(msgs, forceMsgs(N, 6, {0.5f, -0.25f, 1}));
    const std::vector<std::string> ask = {"massesSpeedsL",    "linksPosL",    "linksLenghtsL",
                                          "get massesSpeeds", "get linksPos", "get linksLenghts"};
    append(msgs, {"bang", "bang", "bang"});
    append(msgs, ask);
    append(msgs, {"deleteLink 3", "deleteLink 0", "bang"});
    append(msgs, ask);
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);

    // per round: the three lists, then the "get" replies rebuilt into lists by number
    std::vector<std::vector<std::string>> lists(1), byGet(1);
    std::map<std::string, std::map<int, std::string>> items;
    auto flush = [&]() {
        for (const char *key : {"massesSpeeds", "linksPos", "linksLenghts"}) {
            std::string atoms;
            for (const auto &item : items[key]) atoms += " " + item.second;
            byGet.back().push_back(std::string(key) + "L" + atoms);
        }
        items.clear();
        lists.emplace_back();
        byGet.emplace_back();
    };
    for (const std::string &line : r.from("out0")) {
        std::vector<std::string> w = words(line);
        if (w[0].back() == 'L') {
            if (w[0] == "massesSpeedsL" && !items.empty()) flush();
            lists.back().push_back(line);
            continue;
        }
        std::string values;
        for (size_t i = 2; i < w.size(); ++i) values += (i > 2 ? " " : "") + w[i];
        items[w[0]][std::stoi(w[1])] = values;
    }
    flush();
    ASSERT_EQ(lists.size(), 3u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(SameLines(byGet[size_t(round)], lists[size_t(round)]));
        ASSERT_EQ(lists[size_t(round)].size(), 3u);
        const size_t links = (N >= 2 ? 12 : 11) - 2 * round;
        EXPECT_EQ(words(lists[size_t(round)][0]).size(), 1 + 10 * size_t(N));
        EXPECT_EQ(words(lists[size_t(round)][1]).size(), 1 + links * 2 * size_t(N));
        EXPECT_EQ(words(lists[size_t(round)][2]).size(), 1 + links);
    }
}

// The layouts, literally: two masses and two links, the second link from mass 1 to mass 0.
TEST_P(ListOutputs, LinkListsLiterally)
{
    const int N = n();
    RunResult r = run({massMsg(N, "m", 1, 1, {0, 0, 0}), massMsg(N, "m", 1, 1, {3, 4, 12}), "link l 0 1 1 0",
                       "link l 1 0 1 0", "linksPosL", "linksLenghtsL", "massesSpeedsL"});
    ASSERT_PD_OK(r);
    const std::string a = comps(N, {0, 0, 0}), b = comps(N, {3, 4, 12});
    const std::string len = N == 1 ? "3" : N == 2 ? "5" : "13";
    EXPECT_EQ(r.from("out0"),
              (std::vector<std::string>{"linksPosL " + a + " " + b + " " + b + " " + a,
                                        "linksLenghtsL " + len + " " + len, "massesSpeedsL " + a + " " + a}));
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, ListOutputs, ::testing::Values(1, 2, 3), classNamed);

}  // namespace
