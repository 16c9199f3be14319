// "deleteLink" and "deleteMass": the notices on the control outlet, what is left behind, and
// the numbers and Ids of deleted items, in velk, velk2D and velk3D.
#include "pd_harness.h"
#include "velk_test_support.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

class Deletion : public EachClass {
protected:
    std::string mass(const std::string &id, int mobile, float m, const Vec &p) const
    {
        return massMsg(n(), id, mobile, m, p);
    }

    // Runs the setup messages, each of which creates one item and echoes it once, then the
    // actions; returns the run and, in `after`, every line after the setup echoes.
    RunResult run(const std::vector<std::string> &setup, const std::vector<std::string> &actions,
                  std::vector<std::string> &after) const
    {
        std::vector<std::string> msgs = setup;
        append(msgs, actions);
        RunResult r = run_object(cls(), msgs);
        after.clear();
        if (r.lines.size() < setup.size()) {
            ADD_FAILURE() << "fewer lines than setup echoes\n" << r.describe();
            return r;
        }
        for (size_t i = 0; i < setup.size(); ++i)
            EXPECT_EQ(r.lines[i].rfind("out1: ", 0), 0u) << "setup echo " << i << ": " << r.lines[i];
        after.assign(r.lines.begin() + long(setup.size()), r.lines.end());
        return r;
    }
};

// Mass 0 is the second end of link 0, the first of link 1 and the second of the tangential
// link 2; link 3 does not touch it. The three are stretched far from their rest lengths, so
// a step with any of them left would move the other masses.
TEST_P(Deletion, MassWithThreeLinks)
{
    const int N = n();
    const Vec p0{1, 2, 3}, p1{4, 6, 15}, p2{-7, 8, 27}, p3{10, 2, 3};
    const Vec x{1, 0, 0};
    std::vector<std::string> after;
    RunResult r =
        run({mass("c", 0, 2, p0), mass("p", 1, 1, p1), mass("p", 1, 1, p2), mass("p", 1, 1, p3), "link a 1 0 1 0.5 2",
             "link b 0 2 1 0.5 1 0 100", "tLink c 3 0 1 0 " + comps(N, {2, 0, 0}), "link d 1 2 1 0"},
            {"setK a 7", "setL a 50", "setL b 50", "setL c 50", "deleteMass 0",
             // by number, by Id, by any handler
             "setK 0 1", "setK 1 1", "setK 2 1", "deleteLink 1", "setK a 1", "setL b 1", "setD c 1",
             "get linksLenghts a b c 0 1 2", "bang", "get massesPos", "get linksLenghts", "infosL"},
            after);
    // link 3 from (4, 6, 15) to (-7, 8, 27)
    const float d = N == 1 ? 11.0f : float(std::sqrt(double(N == 2 ? 125.0f : 269.0f)));
    const std::vector<std::string> want = {
        "out1: Link deleted 0 a 1 0 7 0.5 2",
        "out1: Link deleted 1 b 0 2 1 0.5 1 0 100",
        "out1: Link deleted 2 c 3 0 1 0 " + comps(N, x),
        "out1: Mass deleted " + massInfo(0, "c", 0, 2, p0),
        notFound("setK"),
        notFound("setK"),
        notFound("setK"),
        notFound("deleteLink"),
        // masses 1, 2, 3 are visited as 2, 1, 3; none has moved
        "out0: massesPos 2 " + comps(N, p2),
        "out0: massesPos 1 " + comps(N, p1),
        "out0: massesPos 3 " + comps(N, p3),
        "out0: linksLenghts 3 " + num(d),
        "out1: Mass " + massInfo(2, "p", 1, 1, p2),
        "out1: Mass " + massInfo(1, "p", 1, 1, p1),
        "out1: Mass " + massInfo(3, "p", 1, 1, p3),
        "out1: Link 3 d 1 2 1 0",
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, after));
}

// The mass at the other end stays where it is and no longer holds the link: deleting it
// later announces the mass alone.
TEST_P(Deletion, TheOtherEndStaysWithoutTheLink)
{
    const Vec p0{1, 2, 3}, p1{4, 5, 6};
    std::vector<std::string> after;
    RunResult r = run({mass("m", 1, 1, p0), mass("n", 1, 3, p1), "link l 0 1 1 0"},
                      {"setL 0 0.5", "deleteMass 1", "bang", "infosL", "deleteMass 0", "infosL", "bang"}, after);
    const std::vector<std::string> want = {
        "out1: Link deleted 0 l 0 1 1 0",
        "out1: Mass deleted " + massInfo(1, "n", 1, 3, p1),
        "out1: Mass " + massInfo(0, "m", 1, 1, p0),
        "out1: Mass deleted " + massInfo(0, "m", 1, 1, p0),
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, after));
}

// A link from a mass to itself is in the mass's list once and is deleted once.
TEST_P(Deletion, SelfLinksAreDeletedOnce)
{
    const Vec p0{1, 2, 3}, p1{4, 5, 6};
    std::vector<std::string> after;
    RunResult r = run({mass("m", 1, 1, p0), mass("m", 1, 1, p1), "link l 0 0 1 0", "link s 0 1 1 0", "link l 0 0 2 0",
                       "link z 1 1 1 0"},
                      {"deleteLink 3", "deleteMass 0", "infosL", "deleteMass 1"}, after);
    const std::vector<std::string> want = {
        "out1: Link deleted 3 z 1 1 1 0",
        "out1: Link deleted 0 l 0 0 1 0",
        "out1: Link deleted 1 s 0 1 1 0",
        "out1: Link deleted 2 l 0 0 2 0",
        "out1: Mass deleted " + massInfo(0, "m", 1, 1, p0),
        "out1: Mass " + massInfo(1, "m", 1, 1, p1),
        "out1: Mass deleted " + massInfo(1, "m", 1, 1, p1),
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, after));
}

// The argument is a number only: floats truncate toward zero and saturate, and a number that
// no item carries (any more), not-a-number included, is reported. A symbol (an Id, say) is
// refused with the syntax report and deletes nothing, item 0 above all.
TEST_P(Deletion, ArgumentsAreNumbers)
{
    auto pos = [](int k) { return Vec{float(k), k + 0.5f, -float(k)}; };
    std::vector<std::string> setup;
    for (int k = 0; k < 5; ++k) setup.push_back(mass("m", 1, 1, pos(k)));
    for (int k = 0; k < 4; ++k) setup.push_back("link l " + std::to_string(k) + " " + std::to_string(k + 1) + " 1 0");
    const std::string ntLink = syntaxReport("deleteLink", "NtLink"), nomass = syntaxReport("deleteMass", "Nomass");
    struct Case {
        std::string msg;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"deleteLink 2", {"out1: Link deleted 2 l 2 3 1 0"}},
        {"deleteLink 2", {notFound("deleteLink")}},
        {"deleteLink 1.9", {"out1: Link deleted 1 l 1 2 1 0"}},
        {"deleteLink s", {ntLink}},
        {"deleteLink l", {ntLink}},  // the links' Id
        {"deleteLink -1", {notFound("deleteLink")}},
        {"deleteLink @nan", {notFound("deleteLink")}},
        {"deleteLink @inf", {notFound("deleteLink")}},
        {"deleteLink @-inf", {notFound("deleteLink")}},
        {"deleteLink 4294967296", {notFound("deleteLink")}},
        {"deleteMass 2.9", {"out1: Mass deleted " + massInfo(2, "m", 1, 1, pos(2))}},
        {"deleteMass s", {nomass}},
        {"deleteMass m", {nomass}},  // the masses' Id
        {"deleteMass @nan", {notFound("deleteMass")}},
        {"deleteMass @-huge", {notFound("deleteMass")}},
        {"deleteMass @huge", {notFound("deleteMass")}},
        {"deleteMass -0.5", {"out1: Link deleted 0 l 0 1 1 0", "out1: Mass deleted " + massInfo(0, "m", 1, 1, pos(0))}},
        {"deleteMass 3", {"out1: Link deleted 3 l 3 4 1 0", "out1: Mass deleted " + massInfo(3, "m", 1, 1, pos(3))}},
        // masses 1 and 4 are visited as 4, 1
        {"infosL", {"out1: Mass " + massInfo(4, "m", 1, 1, pos(4)), "out1: Mass " + massInfo(1, "m", 1, 1, pos(1))}},
    };
    std::vector<std::string> actions, want;
    for (const Case &c : cases) {
        actions.push_back(c.msg);
        append(want, c.lines);
    }
    std::vector<std::string> after;
    RunResult r = run(setup, actions, after);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, after));
}

// Anything but one atom is refused and deletes nothing; the list outputs still answer.
TEST_P(Deletion, SyntaxReports)
{
    const Vec p0{1, 2, 3}, p1{4, 5, 6};
    std::vector<std::string> after;
    RunResult r = run({mass("m", 1, 1, p0), mass("m", 1, 1, p1), "link l 0 1 1 0"},
                      {"deleteLink", "deleteLink 0 1", "deleteLink a b c", "deleteMass", "deleteMass 0 1",
                       "deleteMass m m", "infosL", "massesPosXL"},
                      after);
    const std::string ntLink = syntaxReport("deleteLink", "NtLink");
    const std::string nomass = syntaxReport("deleteMass", "Nomass");
    const std::vector<std::string> want = {
        ntLink,
        ntLink,
        ntLink,
        nomass,
        nomass,
        nomass,
        "out1: Mass " + massInfo(0, "m", 1, 1, p0),
        "out1: Mass " + massInfo(1, "m", 1, 1, p1),
        "out1: Link 0 l 0 1 1 0",
        "out0: massesPosXL 1 4",
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, after));
}

// Numbers of deleted items are not given again before "reset".
TEST_P(Deletion, NumbersAreNeverReused)
{
    auto pos = [](int k) { return Vec{float(k), 0, 0}; };
    std::vector<std::string> setup;
    for (int k = 0; k < 5; ++k) setup.push_back(mass("m", 1, 1, pos(k)));
    setup.push_back("link l 0 1 1 0");
    setup.push_back("link l 1 2 1 0");
    std::vector<std::string> after;
    RunResult r = run(setup,
                      {"deleteMass 3", mass("m", 1, 1, pos(7)), mass("m", 1, 1, pos(8)), "deleteLink 1",
                       "link l 0 2 1 0", "deleteMass 3", "deleteLink 1", "get massesPos 3", "get linksPos 1", "reset",
                       mass("m", 1, 1, pos(7)), mass("m", 1, 1, pos(8)), "link l 0 1 1 0", "massesPosXL"},
                      after);
    const std::vector<std::string> want = {
        "out1: Mass deleted " + massInfo(3, "m", 1, 1, pos(3)),
        "out1: Mass " + massInfo(5, "m", 1, 1, pos(7)),
        "out1: Mass " + massInfo(6, "m", 1, 1, pos(8)),
        "out1: Link deleted 1 l 1 2 1 0",
        "out1: Link 2 l 0 2 1 0",
        notFound("deleteMass"),
        notFound("deleteLink"),
        "out1: Reset",
        "out1: Mass " + massInfo(0, "m", 1, 1, pos(7)),
        "out1: Mass " + massInfo(1, "m", 1, 1, pos(8)),
        "out1: Link 0 l 0 1 1 0",
        "out0: massesPosXL 7 8",
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, after));
}

// Once every member of an Id is deleted the Id selects nothing, silently, for every kind of
// handler.
TEST_P(Deletion, GroupsEmptiedByDeletionSelectNothing)
{
    const Vec p0{1, 2, 3}, p1{4, 5, 6}, p2{7, 8, 9};
    std::vector<std::string> after;
    RunResult r =
        run({mass("g", 1, 1, p0), mass("g", 1, 1, p1), mass("h", 1, 1, p2), "link k 0 2 1 0", "link k 1 2 1 0"},
            {"deleteMass 0",       "deleteMass 1",   "get massesPos g", "get linksPos k",
             "get linksLenghts k", "setFixed g",     "setMobile g",     "forceX g 1",
             "posX g 1",           "setMassId g x",  "setK k 5",        "setD k 5",
             "setL k 5",           "setD2 k 5",      "setLinkId k z",   "link n g 2 1 0",
             "link n 2 g 1 0",     "link n g h 1 0", "iLink n g h 1 0", "tLink n g 2 1 0 " + comps(n(), {1, 0, 0}),
             "get massesPos",      "infosL"},
            after);
    const std::vector<std::string> want = {
        "out1: Link deleted 0 k 0 2 1 0",      "out1: Mass deleted " + massInfo(0, "g", 1, 1, p0),
        "out1: Link deleted 1 k 1 2 1 0",      "out1: Mass deleted " + massInfo(1, "g", 1, 1, p1),
        "out0: massesPos 2 " + comps(n(), p2), "out1: Mass " + massInfo(2, "h", 1, 1, p2),
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, after));
}

// Items whose Id was changed are deleted from the group of their new Id; neither group
// holds them afterwards, and new members of these Ids are found alone.
TEST_P(Deletion, ItemsWithChangedIdsLeaveBothGroups)
{
    const Vec p0{1, 2, 3}, p1{4, 5, 6}, p2{7, 8, 9};
    std::vector<std::string> after;
    RunResult r = run({mass("a", 1, 1, p0), mass("a", 1, 1, p1), "link k 0 1 1 0", "link k 1 0 1 0", "link k 1 1 1 0"},
                      {"setL 0 1.5", "setL 1 2.5", "setMassId 0 b", "setLinkId 0 j", "setLinkId 2 j2",
                       "get massesPos a b", "get linksLenghts j k", "deleteLink 2", "deleteMass 0", "get massesPos a b",
                       "get linksLenghts j k j2", mass("b", 1, 1, p2), "link j 2 1 1 0", "link j2 1 1 1 0",
                       "setL 3 3.5", "setL 4 4.5", "get massesPos b", "get linksLenghts j j2 k"},
                      after);
    const std::vector<std::string> want = {
        "out0: massesPosId a " + comps(n(), p1),
        "out0: massesPosId b " + comps(n(), p0),
        "out0: linksLenghtsId j 1.5",
        "out0: linksLenghtsId k 2.5",
        "out1: Link deleted 2 j2 1 1 1 0",
        "out1: Link deleted 0 j 0 1 1 0",
        "out1: Link deleted 1 k 1 0 1 0",
        "out1: Mass deleted " + massInfo(0, "b", 1, 1, p0),
        "out0: massesPosId a " + comps(n(), p1),
        "out1: Mass " + massInfo(2, "b", 1, 1, p2),
        "out1: Link 3 j 2 1 1 0",
        "out1: Link 4 j2 1 1 1 0",
        "out0: massesPosId b " + comps(n(), p2),
        "out0: linksLenghtsId j 3.5",
        "out0: linksLenghtsId j2 4.5",
    };
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, after));
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, Deletion, ::testing::Values(1, 2, 3), classNamed);

}  // namespace
