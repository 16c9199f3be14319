// velk~, velk2D~ and velk3D~: their inlets and outlets, the messages only they answer ("tap",
// "untap", "drive", "undrive", "stepsPerSample", "bindingsL"), wrong ones reported and
// harmless, and bindings that follow deletion, "reset" and re-creation, also while the DSP
// runs; any block size, several objects in one patch, and no stepping while the DSP is off.
#include "signal_patch.h"

#include <cmath>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

class Signal : public EachClass {
protected:
    Signal() : EachClass("~") {}

    // [CLASS~ args] fed from "in", its message outlets (after `outlets` signal outlets) printed
    // as out0 and out1; no DSP.
    RunResult run(const std::string &args, int outlets, const std::vector<std::string> &messages) const
    {
        Patch p;
        std::vector<std::string> tags(size_t(outlets), "");
        tags.push_back("out0");
        tags.push_back("out1");
        p.wired(cls() + (args.empty() ? "" : " " + args), "in", tags);
        p.send_all("in", messages);
        return p.run();
    }

    // Three masses, 0 fixed, 1 and 2 of Id a, and two links of Id l.
    std::vector<std::string> model() const
    {
        return {"mass w 0 1 " + at(0), "mass a 1 1 " + at(1), "mass a 1 2 " + at(2, 0.5f), "link l 0 1 0.1 0.01",
                "link l 1 2 0.2 0"};
    }
    std::vector<std::string> modelEchoes() const
    {
        return {"out1: Mass 0 w 0 1 " + at(0), "out1: Mass 1 a 1 1 " + at(1), "out1: Mass 2 a 1 2 " + at(2, 0.5f),
                "out1: Link 0 l 0 1 " + num(0.1f) + " " + num(0.01f), "out1: Link 1 l 1 2 " + num(0.2f) + " 0"};
    }
};

// The counts of signal inlets and outlets: whole numbers, 1 to 64 inlets and 0 to 64 outlets,
// 1 and 1 by default; what is out of range or not a number is reported and taken as the
// nearest count or the default. The message outlets follow the signal outlets: "reset"
// answers on the second of them; the last inlet and outlet can be bound, the next cannot.
TEST_P(Signal, CreationArgumentsCountTheSignalInletsAndOutlets)
{
    struct Case {
        std::string args;
        int inlets, outlets;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"", 1, 1, false},        {"3", 3, 1, false},       {"2 4", 2, 4, false},  {"1 0", 1, 0, false},
        {"2.7 1.9", 2, 1, false}, {"64 64", 64, 64, false}, {"0 2", 1, 2, true},   {"65 65", 64, 64, true},
        {"-3 -1", 1, 0, true},    {"foo", 1, 1, true},      {"2 bar", 2, 1, true}, {"1 1 1", 1, 1, true},
    };
    for (const Case &c : cases) {
        const std::string last = " massesPos 0";
        Lines expected;
        if (c.reported)
            expected.push_back("error: " + cls() +
                               " : (Ninlets (Noutlets)), signal inlets 1 to 64 and outlets 0 to 64");
        expected.push_back("out1: Mass 0 a 1 1 " + at(0));
        expected.push_back(report("drive", "Inlet out of range"));
        if (c.outlets == 0) expected.push_back(report("tap", "Outlet out of range"));
        expected.push_back(report("tap", "Outlet out of range"));
        expected.push_back("out1: Reset");
        std::vector<std::string> msgs = {"mass a 1 1 " + at(0), "drive " + str(c.inlets) + last,
                                         "drive " + str(c.inlets + 1) + last};
        if (c.outlets > 0)
            msgs.push_back("tap " + str(c.outlets) + last);
        else
            msgs.push_back("tap 1" + last);
        msgs.push_back("tap " + str(c.outlets + 1) + last);
        msgs.push_back("reset");
        EXPECT_PD_LINES(run(c.args, c.outlets, msgs), expected) << "[" << cls() << " " << c.args << "]";
    }
}

// Bound, listed as they would be sent again (taps in outlet order, then drives), rebound and
// unbound; "reset" keeps them, for the items made again under the same numbers.
TEST_P(Signal, BindingsAreListedAsTheyWouldBeSent)
{
    std::vector<std::string> msgs = model();
    const std::string lastAxis = str(n());
    append(msgs,
           {"tap 3 linksLenghts 1", "tap 1 massesPos 2 " + lastAxis, "tap 2 massesSpeeds a", "tap 4 massesForces 1",
            "drive 2 massesPos 0", "drive 1 massesForces a " + lastAxis, "bindingsL", "tap 1 massesSpeeds l", "untap 2",
            "untap 2", "undrive 1", "tap 4 linksLenghts l", "bindingsL", "reset", "bindingsL"});
    Lines expected = modelEchoes();
    const Lines first = {"out1: tap 1 massesPos 2 " + lastAxis,
                         "out1: tap 2 massesSpeeds a 1",
                         "out1: tap 3 linksLenghts 1",
                         "out1: tap 4 massesForces 1 1",
                         "out1: drive 1 massesForces a " + lastAxis,
                         "out1: drive 2 massesPos 0 1"};
    const Lines second = {"out1: tap 1 massesSpeeds l 1", "out1: tap 3 linksLenghts 1", "out1: tap 4 linksLenghts l",
                          "out1: drive 2 massesPos 0 1"};
    append(expected, first);
    append(expected, second);
    expected.push_back("out1: Reset");
    append(expected, second);
    EXPECT_PD_LINES(run("2 4", 4, msgs), expected);
}

// Every wrong binding is reported and binds nothing: the bindings stay as they were.
TEST_P(Signal, WrongBindingsAreReportedAndChangeNothing)
{
    const std::string tapSyntax = "tap Syntax : Noutlet massesPos/massesSpeeds/massesForces/linksLenghts Id/No (axis)";
    const std::string driveSyntax = "drive Syntax : Ninlet massesPos/massesForces Id/Nomass (axis)";
    struct Case {
        std::string msg, report;
    };
    const std::vector<Case> cases = {
        {"tap", tapSyntax},
        {"tap 1 massesPos", tapSyntax},
        {"tap 1 massesPos 1 1 1", tapSyntax},
        {"tap a massesPos 1", tapSyntax},
        {"tap 1 2 1", tapSyntax},
        {"tap 1 massesPos 1 x", tapSyntax},
        {"tap 1 linksPos 0", tapSyntax},
        {"tap 1 massesPosX 1", tapSyntax},
        {"tap 1 linksLenghts 0 1", tapSyntax},
        {"tap 0 massesPos 1", "tap : Outlet out of range"},
        {"tap 3 massesPos 1", "tap : Outlet out of range"},
        {"tap @nan massesPos 1", "tap : Outlet out of range"},
        {"tap 1 massesPos 1 0", "tap : Axis out of range"},
        {"tap 1 massesPos 1 " + str(n() + 1), "tap : Axis out of range"},
        {"tap 1 massesPos 7", "tap : Index not found"},
        {"tap 1 massesPos -1", "tap : Index not found"},
        {"tap 1 massesPos @nan", "tap : Index not found"},
        {"tap 1 linksLenghts 2", "tap : Index not found"},
        {"drive", driveSyntax},
        {"drive 1 linksLenghts 0", driveSyntax},
        {"drive 1 massesSpeeds 0", driveSyntax},
        {"drive 1 massesPos 0 1 1", driveSyntax},
        {"drive 3 massesPos 1", "drive : Inlet out of range"},
        {"drive 0 massesForces a", "drive : Inlet out of range"},
        {"drive 1 massesPos 1 " + str(n() + 1), "drive : Axis out of range"},
        {"drive 1 massesPos 3", "drive : Index not found"},
        {"untap", "untap Syntax : Noutlet"},
        {"untap a", "untap Syntax : Noutlet"},
        {"untap 3", "untap : Outlet out of range"},
        {"untap 0", "untap : Outlet out of range"},
        {"undrive 1 2", "undrive Syntax : Ninlet"},
        {"undrive 3", "undrive : Inlet out of range"},
        {"stepsPerSample", "stepsPerSample Syntax : Nsteps"},
        {"stepsPerSample 0", "stepsPerSample Syntax : Nsteps"},
        {"stepsPerSample 0.5", "stepsPerSample Syntax : Nsteps"},
        {"stepsPerSample -2", "stepsPerSample Syntax : Nsteps"},
        {"stepsPerSample @nan", "stepsPerSample Syntax : Nsteps"},
        {"stepsPerSample x", "stepsPerSample Syntax : Nsteps"},
        {"bindingsL 1", "bindingsL : Takes no arguments"},
    };
    std::vector<std::string> msgs = model();
    append(msgs, {"tap 1 massesPos 1", "tap 2 linksLenghts l", "drive 1 massesForces a", "drive 2 massesPos 0"});
    Lines expected = modelEchoes();
    for (const Case &c : cases) {
        msgs.push_back(c.msg);
        expected.push_back("error: " + cls() + " - " + c.report);
    }
    msgs.push_back("bindingsL");
    append(expected, {"out1: tap 1 massesPos 1 1", "out1: tap 2 linksLenghts l", "out1: drive 1 massesForces a 1",
                      "out1: drive 2 massesPos 0 1"});
    EXPECT_PD_LINES(run("2 2", 2, msgs), expected);
}

// Deleting an item unbinds what names it by number, each binding reported once, after the
// notices; an Id keeps its binding. A mass deleted with its links unbinds the taps of those
// links too.
TEST_P(Signal, DeletionUnbindsWhatNamesTheItem)
{
    std::vector<std::string> msgs = model();
    append(msgs, {"tap 1 massesPos 1", "tap 2 linksLenghts 0", "tap 3 massesPos a", "tap 4 linksLenghts 1",
                  "drive 1 massesForces 1", "drive 2 massesPos 2", "deleteLink 1", "deleteMass 1", "bindingsL",
                  "deleteMass 2", "bindingsL"});
    Lines expected = modelEchoes();
    append(expected,
           {"out1: Link deleted 1 l 1 2 " + num(0.2f) + " 0", report("deleteLink", "Signal outlet 4 unbound"),
            "out1: Link deleted 0 l 0 1 " + num(0.1f) + " " + num(0.01f), "out1: Mass deleted 1 a 1 1 " + at(1),
            report("deleteMass", "Signal outlet 1 unbound"), report("deleteMass", "Signal outlet 2 unbound"),
            report("deleteMass", "Signal inlet 1 unbound"), "out1: tap 3 massesPos a 1", "out1: drive 2 massesPos 2 1",
            "out1: Mass deleted 2 a 1 2 " + at(2, 0.5f), report("deleteMass", "Signal inlet 2 unbound"),
            "out1: tap 3 massesPos a 1"});
    EXPECT_PD_LINES(run("2 4", 4, msgs), expected);
}

// The signal classes answer a number alone at the left inlet as Pd's signal objects do: it is
// signal 1 where no signal is connected; flext's "enable" is no message of theirs.
TEST_P(Signal, ANumberAtTheLeftInletIsItsSignal)
{
    SignalPatch p;
    p.record = 64;
    p.add({cls() + " 1 1", 1, "in", "", {}});
    p.before("in", {"mass a 1 1 " + at(0), "drive 1 massesForces 0", "tap 1 massesSpeeds 0", "0.5", "enable 0"});
    const RunResult r = p.run();
    ASSERT_PD_OK(r);
    EXPECT_EQ(r.errors(), Lines{report("enable", "Unknown message")});
    const std::vector<float> v = samples(r, "tap1");
    ASSERT_EQ(v.size(), 64u);
    for (size_t s = 0; s < v.size(); ++s) EXPECT_EQ(v[s], 0.5f * float(s + 1)) << s;
}

// While the DSP runs: a tapped mass deleted makes its outlet carry 0 from the next block on;
// an Id's sum loses the member; "reset" keeps the bindings, which carry 0 until items of
// their numbers and Ids are made again, and then carry those.
TEST_P(Signal, BindingsFollowDeletionResetAndRecreationWhileTheDspRuns)
{
    SignalPatch p;
    p.record = 5 * 64;
    p.ticks = 6;
    p.add({cls() + " 1 3", 3, "in", "", {"sig~ 0.001"}});
    const std::vector<std::string> build = {"mass a 1 1 " + at(1), "mass a 1 1 " + at(2), "mass a 1 1 " + at(4)};
    std::vector<std::string> before = build;
    append(before, {"drive 1 massesForces a", "tap 1 massesPos 1", "tap 2 massesPos a", "tap 3 massesSpeeds 2"});
    p.before("in", before);
    p.at(1, "in", {"deleteMass 1"});
    p.at(2, "in", {"reset"});
    p.at(3, "in", build);
    const RunResult r = p.run();
    ASSERT_PD_OK(r);
    EXPECT_EQ(r.errors(), Lines{report("deleteMass", "Signal outlet 1 unbound")});
    const std::vector<float> one = samples(r, "tap1"), sum = samples(r, "tap2"), speed = samples(r, "tap3");
    ASSERT_EQ(one.size(), 320u);
    ASSERT_EQ(sum.size(), 320u);
    ASSERT_EQ(speed.size(), 320u);
    // a mass pushed from rest by 0.001 each step is at x + 0.001 k (k + 1) / 2 after step k (the steps round:
    // what is tapped is told apart far more widely)
    auto moved = [](float from, int k) { return from + 0.001f * float(k) * float(k + 1) / 2; };
    auto near = [](float v, float expected) { return std::fabs(v - expected) <= 1e-3f * std::fabs(expected) + 1e-5f; };
    for (int s = 0; s < 320; ++s) {
        const int block = s / 64;
        const int k = s + 1;  // steps since the start
        if (block == 0) {
            EXPECT_TRUE(near(one[size_t(s)], moved(2, k))) << s << ": " << one[size_t(s)];
            EXPECT_TRUE(near(sum[size_t(s)], moved(1, k) + moved(2, k) + moved(4, k))) << s << ": " << sum[size_t(s)];
        }
        else if (block == 1) {
            EXPECT_EQ(one[size_t(s)], 0) << s;  // unbound
            EXPECT_TRUE(near(sum[size_t(s)], moved(1, k) + moved(4, k))) << s << ": " << sum[size_t(s)];
        }
        else if (block == 2) {
            EXPECT_EQ(one[size_t(s)], 0) << s;
            EXPECT_EQ(sum[size_t(s)], 0) << s;  // no members
            EXPECT_EQ(speed[size_t(s)], 0) << s;  // no mass 2
        }
        else {
            const int since = s - 3 * 64 + 1;  // steps since the masses were made again
            EXPECT_EQ(one[size_t(s)], 0) << s;
            EXPECT_TRUE(near(sum[size_t(s)], moved(1, since) + moved(2, since) + moved(4, since))) << s;
            EXPECT_TRUE(near(speed[size_t(s)], 0.001f * float(since))) << s << ": " << speed[size_t(s)];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, Signal, ::testing::Values(1, 2, 3), signalClassNamed);

// The same run with the objects in a canvas of 1, 64 and 1024 samples a block gives the same
// signals: the steps do not depend on the block size. Two objects in one patch step apart:
// the second gives what it gives alone. In a canvas at twice the patch's rate the object steps
// twice as often, and its samples are the same ([noise~] gives the same ones at any rate).
TEST(SignalBlocks, AnyBlockSizeGivesTheSameSignals)
{
    const SignalObject two = {"velk2D~ 2 1", 1, "in", "", {"osc~ 441", "osc~ 100"}};
    const SignalObject one = {"velk~ 1 1", 1, "in1", "one", {"noise~"}};
    auto run = [&](int block, bool both, int upsample = 1) {
        SignalPatch p;
        p.record = 2048;
        p.block = block;
        p.upsample = upsample;
        p.ticks = 2048 / 64 + 2 * (block / 64) + 2;
        if (both) p.add(two);
        p.add(one);
        if (both)
            p.before("in",
                     {"mass f 0 1 0 0", "mass m 1 1 1 0", "mass m 1 1 1 1", "link l 0 1 0.05 0.001",
                      "link l 1 2 0.02 0", "drive 1 massesForces 1 2", "drive 2 massesPos 2", "tap 1 massesPos m 2"});
        p.before("in1", {"mass f 0 1 0", "mass m 1 1 1", "link l 0 1 0.3 0.01", "drive 1 massesForces 1",
                         "tap 1 massesPos 1"});
        const RunResult r = p.run();
        EXPECT_PD_OK(r);
        EXPECT_EQ(r.errors(), Lines{});
        std::vector<std::vector<float>> taps = {samples(r, "onetap1")};
        if (both) taps.push_back(samples(r, "tap1"));
        for (const std::vector<float> &t : taps) EXPECT_EQ(t.size(), 2048u) << "block " << block;
        return taps;
    };
    const auto alone = run(64, false);
    const auto at64 = run(64, true);
    ASSERT_EQ(at64.size(), 2u);
    EXPECT_NE(at64[1][100], at64[1][200]) << "the model does not move";
    EXPECT_NE(at64[0][100], at64[0][200]) << "the model does not move";
    EXPECT_EQ(at64[0], alone[0]);
    EXPECT_EQ(run(1, true), at64) << "block 1";
    EXPECT_EQ(run(1024, true), at64) << "block 1024";
    EXPECT_EQ(run(64, false, 2)[0], alone[0]) << "twice the rate";
}

}  // namespace
