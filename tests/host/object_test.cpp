// The three objects in one Pd: loading, creation, the message table, "bang" and "reset".
#include "pd_harness.h"
#include "velk_test_support.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

// The reports of messages that reached no handler (and flext's own, should one slip through).
Lines unhandledLines(const RunResult &r)
{
    Lines out;
    for (const std::string &l : r.lines)
        if (l.find("message unhandled") != std::string::npos || l.find(" : Unknown message") != std::string::npos ||
            l.find(" : Takes no arguments") != std::string::npos)
            out.push_back(l);
    return out;
}

}  // namespace

TEST(Object, AllThreeLoadTogether)
{
    Patch p;
    p.wired("velk", "in1", {"a0", "a1"});
    p.wired("velk2D", "in2", {"b0", "b1"});
    p.wired("velk3D", "in3", {"c0", "c1"});
    p.send("in1", "mass a 1 1 5").send("in2", "mass a 1 1 5 6").send("in3", "mass a 1 1 5 6 7").send("in3", "bang");
    p.send("in1", "reset").send("in2", "reset").send("in3", "reset");
    RunResult r = p.run();
    EXPECT_PD_LINES(r, {"a1: Mass 0 a 1 1 5", "b1: Mass 0 a 1 1 5 6", "c1: Mass 0 a 1 1 5 6 7", "a1: Reset",
                        "b1: Reset", "c1: Reset"});
}

// Two objects of one class and one of each other class share nothing: not the masses, not the
// counters, not the limits, not a "reset".
TEST(Object, InstancesShareNoState)
{
    Patch p;
    p.wired("velk3D", "in1", {"a0", "a1"});
    p.wired("velk3D", "in2", {"b0", "b1"});
    p.wired("velk", "in3", {"c0", "c1"});
    p.wired("velk2D", "in4", {"d0", "d1"});
    p.send_all("in1", {"mass a 1 1 0 0 0", "mass a 1 1 1 0 0", "link l 0 1 1 0", "Xmax 0.5"});
    p.send_all("in2", {"infosL", "mass b 1 1 0 0 0", "forceX 0 3", "bang", "get massesPos"});
    p.send_all("in3", {"infosL", "mass c 0 1 2"});
    p.send_all("in4", {"infosL", "link l 0 1 1 0", "mass d 1 1 3 4"});
    p.send_all("in1", {"reset"});
    p.send_all("in2", {"infosL"});
    p.send_all("in3", {"infosL"});
    p.send_all("in1", {"infosL", "mass e 1 1 0 0 0"});
    RunResult r = p.run();
    EXPECT_PD_LINES(r, {
                           "a1: Mass 0 a 1 1 0 0 0",
                           "a1: Mass 1 a 1 1 1 0 0",
                           "a1: Link 0 l 0 1 1 0",
                           "b1: Mass 0 b 1 1 0 0 0",
                           "b0: massesPos 0 3 0 0",  // not held by the other object's Xmax
                           "c1: Mass 0 c 0 1 2",
                           "error: velk2D - link : Index not found",
                           "d1: Mass 0 d 1 1 3 4",
                           "a1: Reset",
                           "b1: Mass 0 b 1 1 3 0 0",
                           "c1: Mass 0 c 0 1 2",
                           "a1: Mass 0 e 1 1 0 0 0",
                       });
}

class ObjectN : public EachClass {
protected:
    std::string massAt(const std::string &id, const std::string &mobile, const std::string &x) const
    {
        return "mass " + id + " " + mobile + " 1 " + at(x);
    }
};

// Creation arguments of any number and kind are accepted and ignored: every object starts
// empty, numbers its first mass and link 0, and nothing is reported.
TEST_P(ObjectN, CreationArgumentsAreAcceptedAndIgnored)
{
    const std::vector<std::string> args = {
        "", "1", "1 2 3 4 5 6 7 8 9 10", "foo", "foo 1 bar -2.5", "mass a 1 1 0 0 0", "reset", "-0 1e+30 velk3D"};
    Patch p;
    Lines expected;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string in = "in" + std::to_string(i), tag = "o" + std::to_string(i);
        p.wired(cls() + (args[i].empty() ? "" : " " + args[i]), in, {tag + "a", tag + "b"});
        p.send_all(
            in, {"infosL", "bang", "get massesPos", "massesPosL", massAt("a", "1", "2"), "link l 0 0 1 0", "infosL"});
        expected.push_back(tag + "a: massesPosL");
        expected.push_back(tag + "b: Mass 0 a 1 1 " + at("2"));
        expected.push_back(tag + "b: Link 0 l 0 0 1 0");
        expected.push_back(tag + "b: Mass 0 a 1 1 " + at("2"));
        expected.push_back(tag + "b: Link 0 l 0 0 1 0");
    }
    EXPECT_PD_LINES(p.run(), expected);
}

// Every selector of the class's table reaches a handler: sent without atoms and, for the
// selectors of kind list, with many atoms, none comes back unhandled.
TEST_P(ObjectN, AnswersEverySelectorOfItsTable)
{
    std::vector<std::string> msgs;
    int count = 0;
    for (const MessageEntry &e : kMessageTable) {
        if (e.minN > n()) continue;
        ++count;
        msgs.push_back(e.sel);
        if (e.kind == velk::messages::Kind::list)
            msgs.push_back(std::string(e.sel) + " zz 1 2 3 4 5 6 7 8 9 10 11 12 13");
    }
    EXPECT_EQ(count, (n() == 1 ? 30 : n() == 2 ? 36 : 41) + 9);
    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines({}, unhandledLines(r)));
}

// A selector of kind none followed by atoms does not match its entry: it is reported as
// taking no arguments, and does nothing.
TEST_P(ObjectN, NoneSelectorsWithAtomsAreUnhandled)
{
    std::vector<std::string> msgs = {massAt("a", "1", "2"), "mass a 1 1 " + at("3"), "link l 0 1 1 0", "deleteMass 1"};
    Lines expected;
    for (const MessageEntry &e : kMessageTable) {
        if (e.minN > n() || e.kind == velk::messages::Kind::list) continue;
        msgs.push_back(std::string(e.sel) + " 1");
        msgs.push_back(std::string(e.sel) + " x 2");
        expected.push_back(takesNoArguments(n(), e.sel));
        expected.push_back(takesNoArguments(n(), e.sel));
    }
    // the model is untouched: not reset, no output sent
    msgs.push_back("infosL");
    msgs.push_back(massAt("b", "0", "4"));
    RunResult r = run(msgs);
    Lines all = {
        "out1: Mass 0 a 1 1 " + at("2"),  "out1: Mass 1 a 1 1 " + at("3"),         "out1: Link 0 l 0 1 1 0",
        "out1: Link deleted 0 l 0 1 1 0", "out1: Mass deleted 1 a 1 1 " + at("3"),
    };
    all.insert(all.end(), expected.begin(), expected.end());
    all.push_back("out1: Mass 0 a 1 1 " + at("2"));
    all.push_back("out1: Mass 2 b 0 1 " + at("4"));
    EXPECT_PD_LINES(r, all);
}

// Messages with atoms beyond what they take, each with its atoms into the object (from a
// [list trim], as a message box would drop them). Pd hands "bang" to every object without its
// atoms, so "bang 1" is a step, like "bang", in the Max build too; "reset 1" is reported and
// resets nothing. A float message is unknown to the objects, with or without more atoms (Pd
// passes on the first); one whose first atom is no number Pd refuses itself, with a report of
// its own attached to the object, before any object could see it. Only the bangs change the
// model.
TEST_P(ObjectN, MessagesWithExtraAtoms)
{
    Patch p;
    const int o = p.wired(cls(), "in", {"out0", "out1"});
    const char *messages[] = {"bang 1", "bang x 2 3", "reset 1", "float 1 2", "float a b"};
    p.send_all("in", {massAt("a", "1", "0"), "forceX 0 1"});
    for (size_t k = 0; k < std::size(messages); ++k) {
        const std::string receiver = "box" + std::to_string(k);
        const int r = p.obj("r " + receiver), box = p.msg(std::string("list ") + messages[k]),
                  trim = p.obj("list trim");
        p.connect(r, 0, box, 0);
        p.connect(box, 0, trim, 0);
        p.connect(trim, 0, o, 0);
        p.send(receiver, "bang").send("in", "get massesPos");
    }
    EXPECT_PD_LINES(
        p.run(), {"out1: Mass 0 a 1 1 " + at("0"), "out0: massesPos 0 " + at("1"), "out0: massesPos 0 " + at("2"),
                  takesNoArguments(n(), "reset"), "out0: massesPos 0 " + at("2"), unknownMessage(n(), "float"),
                  "out0: massesPos 0 " + at("2"), "error: bad arguments for message 'float' to object '" + cls() + "'",
                  "out0: massesPos 0 " + at("2")});
}

// What a class lacks it does not answer: the Y and grab selectors in 1-D, the Z selectors in
// 1-D and 2-D. Each is reported as an unknown message under the selector Pd gives it, and
// moves nothing. Selectors of no class at all (the output selectors among them) are unknown
// everywhere.
TEST_P(ObjectN, DoesNotAnswerSelectorsItLacks)
{
    struct Probe {
        std::string msg;
        const char *sel;
        int args;
        int absentBelow;  // the class lacks it when N < absentBelow
    };
    const std::vector<Probe> probes = {
        {"forceY 0 5", "forceY", 2, 2},
        {"posY 0 5", "posY", 2, 2},
        {"Ymax -1", "Ymax", 1, 2},
        {"Ymin 1", "Ymin", 1, 2},
        {"massesPosYL", "massesPosYL", 0, 2},
        {"grabMass 0 0 1", "grabMass", 3, 2},
        {"forceZ 0 5", "forceZ", 2, 3},
        {"posZ 0 5", "posZ", 2, 3},
        {"Zmax -1", "Zmax", 1, 3},
        {"Zmin 1", "Zmin", 1, 3},
        {"massesPosZL", "massesPosZL", 0, 3},
        {"Mass a 1 1 0 0 0", "Mass", 6, 99},
        {"Link l 0 0 1 0", "Link", 5, 99},
        {"Reset", "Reset", 0, 99},
        {"massesPosNo 0", "massesPosNo", 1, 99},
        {"Bang", "Bang", 0, 99},
        {"masses", "masses", 0, 99},
        {"1", "float", 1, 99},
        {"1 2", "list", 2, 99},
        {"symbol x", "symbol", 1, 99},
    };
    std::vector<std::string> msgs = {massAt("a", "1", "0")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0")};
    for (const Probe &p : probes) {
        if (n() >= p.absentBelow) continue;
        msgs.push_back(p.msg);
        expected.push_back(unknownMessage(n(), p.sel));
    }
    msgs.push_back("bang");
    msgs.push_back("get massesPos");
    msgs.push_back("infosL");
    expected.push_back("out0: massesPos 0 " + at("0"));
    expected.push_back("out1: Mass 0 a 1 1 " + at("0"));
    EXPECT_PD_LINES(run(msgs), expected);
}

TEST_P(ObjectN, ResetOnAnEmptyObjectEmitsReset)
{
    EXPECT_PD_LINES(run({"reset", "infosL", "reset"}), {"out1: Reset", "out1: Reset"});
}

// "reset" empties every registry: nothing is listed, old numbers and old Ids select nothing,
// and numbering starts again at 0 for masses and links.
TEST_P(ObjectN, ResetEmptiesTheModelAndRestartsNumbering)
{
    const std::string at1 = at("1"), at2 = at("2");
    RunResult r = run({
        massAt("a", "1", "1"),
        massAt("a", "0", "2"),
        massAt("b", "1", "1"),
        "link l 0 1 1 0",
        "link l 1 2 1 0",
        "reset",
        "infosL",
        "get massesPos",
        "get linksLenghts",
        "link l a a 1 0",  // the group a is gone
        "link l 0 0 1 0",  // and so is mass 0
        "setK l 5",
        "setK 0 5",
        massAt("c", "1", "2"),
        massAt("c", "1", "1"),
        "link m 1 0 1 0",
        "infosL",
    });
    const std::string m = " 1 1 ";
    EXPECT_PD_LINES(r, {
                           "out1: Mass 0 a" + m + at1,
                           "out1: Mass 1 a 0 1 " + at2,
                           "out1: Mass 2 b" + m + at1,
                           "out1: Link 0 l 0 1 1 0",
                           "out1: Link 1 l 1 2 1 0",
                           "out1: Reset",
                           notFound("link"),
                           notFound("setK"),
                           "out1: Mass 0 c" + m + at2,
                           "out1: Mass 1 c" + m + at1,
                           "out1: Link 0 m 1 0 1 0",
                           "out1: Mass 0 c" + m + at2,
                           "out1: Mass 1 c" + m + at1,
                           "out1: Link 0 m 1 0 1 0",
                       });
}

// Limits set before "reset" still bound positions after it, in position setting and in the step.
TEST_P(ObjectN, ResetKeepsLimits)
{
    std::vector<std::string> msgs = {"Xmax 5", "Xmin -3"};
    if (n() >= 2) msgs.push_back("Nmax " + std::to_string(n()) + " 0.5");
    const std::vector<std::string> after = {
        "reset",          massAt("a", "1", "0"),
        "posX 0 7",  // above Xmax: refused
        "posX 0 -4",  // below Xmin: refused
        "get massesPos",  "posX 0 4",
        "get massesPos",  "forceX 0 100",
        "bang",
        "get massesPos",  // clamped to Xmax
        "forceX 0 -1000", "bang",
        "get massesPos",  // clamped to Xmin
    };
    msgs.insert(msgs.end(), after.begin(), after.end());
    Lines expected = {"out1: Reset",
                      "out1: Mass 0 a 1 1 " + at("0"),
                      "out0: massesPos 0 " + at("0"),
                      "out0: massesPos 0 " + at("4"),
                      "out0: massesPos 0 " + at("5"),
                      "out0: massesPos 0 " + at("-3")};
    if (n() >= 2) {
        // the last axis keeps its maximum too
        const std::string ax = std::to_string(n());
        for (const std::string &m :
             Lines{"posN " + ax + " 0 1", "get massesPos", "forceN " + ax + " 0 10", "bang", "get massesPos"})
            msgs.push_back(m);
        const std::string y = n() == 3 ? " 0" : "";
        expected.push_back("out0: massesPos 0 -3" + y + " 0");
        expected.push_back("out0: massesPos 0 -3" + y + " 0.5");
    }
    EXPECT_PD_LINES(run(msgs), expected);
}

// The list outputs, refused once a mass has been deleted, work again after "reset".
TEST_P(ObjectN, ResetLiftsTheDeletionBanOfListOutputs)
{
    RunResult r = run({massAt("a", "1", "1"), massAt("a", "1", "2"), "deleteMass 0", "massesPosL", "reset",
                       massAt("a", "1", "3"), "massesPosL", "massesPosXL"});
    EXPECT_PD_LINES(r, {"out1: Mass 0 a 1 1 " + at("1"), "out1: Mass 1 a 1 1 " + at("2"),
                        "out1: Mass deleted 0 a 1 1 " + at("1"), forbidden("massesPosL"), "out1: Reset",
                        "out1: Mass 0 a 1 1 " + at("3"), "out0: massesPosL " + at("3"), "out0: massesPosXL 3"});
}

// A step emits nothing, on an empty model or a full one.
TEST_P(ObjectN, BangEmitsNothing)
{
    EXPECT_PD_LINES(run({"bang", "bang", "infosL", "get massesPos", "bang"}), {});
    EXPECT_PD_LINES(run_object(cls(), {massAt("a", "1", "0"), massAt("a", "1", "1"), "link l 0 1 1 0.5", "forceX 0 -1",
                                       "bang", "bang"}),
                    {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1"), "out1: Link 0 l 0 1 1 0.5"});
}

// Link 0 joins two fixed masses and would push them apart (rest length 2 at length 3); it
// adds no force to either and keeps its length as "setL" left it. Link 1, from the fixed
// mass 1 to the mobile mass 2 under the same strain, acts on both: F = 1/3, h = F * (3 - 6)
// = -1, so mass 1 gets +1 and mass 2 gets -1 and moves from 6 to 5.
TEST_P(ObjectN, LinkBetweenFixedMassesExertsNoForce)
{
    RunResult r = run({
        massAt("a", "0", "0"),
        massAt("a", "0", "3"),
        massAt("a", "1", "6"),
        "link l 0 1 1 0",
        "link l 1 2 1 0",
        "setL 0 2",
        "setL 1 2",
        "bang",
        "get massesForces",
        "get massesPos",
        "get linksLenghts",
    });
    EXPECT_PD_LINES(r, {
                           "out1: Mass 0 a 0 1 " + at("0"),
                           "out1: Mass 1 a 0 1 " + at("3"),
                           "out1: Mass 2 a 1 1 " + at("6"),
                           "out1: Link 0 l 0 1 1 0",
                           "out1: Link 1 l 1 2 1 0",
                           "out0: massesForces 0 " + at("0"),
                           "out0: massesForces 2 " + at("-1"),
                           "out0: massesForces 1 " + at("1"),
                           "out0: massesPos 0 " + at("0"),
                           "out0: massesPos 2 " + at("5"),
                           "out0: massesPos 1 " + at("3"),
                           "out0: linksLenghts 0 2",
                           "out0: linksLenghts 1 3",
                       });
}

INSTANTIATE_TEST_SUITE_P(Object, ObjectN, ::testing::Values(1, 2, 3), classNamed);
