// velk cross-host tests of Max's two threads: the host program sends messages from its main
// thread and from a second one, as Max's scheduler thread (tests/max/max_host.cpp, #scheduler),
// at the same time. Pd has one thread and runs the main thread's lines, then the scheduler
// thread's (cross_host.h); where what the threads do does not depend on their interleaving,
// each thread's lines must be Pd's. Where it does (reading a model that the other thread
// steps), every answer must be one that Pd gives after some whole number of steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cross_host.h"

namespace velk::pdtest {
namespace {

Lines times(int n, const Lines &lines)
{
    Lines all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

// A model big enough that a step splits over threads (threads 3: the calling thread and two
// helpers): 200 mobile masses of Id a, each linked to 200 fixed ones of Id b.
Lines bigModel(const std::string &name)
{
    Lines s{name + ": threads 3"};
    for (int i = 0; i < 200; ++i) {
        const std::string x = std::to_string(i % 20) + ".5", y = std::to_string(i / 20) + ".25";
        s.push_back(name + ": mass a 1 1 " + x + " " + y);
        s.push_back(name + ": mass b 0 1 " + y + " " + x);
    }
    s.push_back(name + ": iLink l a b 0.0005 0.001");
    s.push_back(name + ": setL l 2");
    s.push_back(name + ": forceX 0 0.5");
    return s;
}

// A string of three masses, moved a little.
Lines smallModel(const std::string &name, const std::string &y)
{
    return {name + ": mass e 0 1 0 0",
            name + ": mass s 1 1 1 " + y,
            name + ": mass e 0 1 2 0",
            name + ": link k 0 1 0.2 0.01",
            name + ": link k 1 2 0.2 0.01",
            name + ": setL k 0.5",
            name + ": bang",
            name + ": bang"};
}

std::vector<Script> scripts()
{
    return {
        // Two objects that answer each other: what a sends on the scheduler thread goes into b,
        // what b sends on the main thread goes into a, both at once. An object that kept its
        // region while it sends would deadlock with the other (the host gives up after 60 s).
        {"feed_each_other", "",
         joined({{"#object a velk2D", "#object b velk2D"},
                 smallModel("a", "0.5"),
                 smallModel("b", "-0.25"),
                 {"#cord a 0 massesPosNo b get massesSpeeds $1", "#cord b 0 massesPosNo a get massesSpeeds $1",
                  "#scheduler"},
                 times(300, {"a: get massesPos 1", "a: get massesPos 0"}),
                 {"#go"},
                 times(300, {"b: get massesPos 1", "b: get massesPos 2"}),
                 {"#join", "a: infosL", "b: infosL"}})},
        // Both threads step one object, the scheduler thread with the flush bits of its own
        // float mode on, the main thread with them off: steps are steps, whichever thread and
        // mode, so the model is Pd's after all of them. The model steps on three threads, and
        // its heavy mass h is pulled by so little that its every move is a subnormal float,
        // which the step flushes to zero.
        {"steps_on_both_threads", "",
         joined({{"#object a velk2D"},
                 bigModel("a"),
                 {"a: mass h 1 1e37 0 0", "a: mass g 0 1 1 0", "a: link q 400 401 0.1 0", "a: setL q 0.5", "#scheduler",
                  "#denormals flush"},
                 times(25, {"a: bang"}),
                 {"#go"},
                 times(25, {"a: bang"}),
                 {"#join", "a: massesPosL", "a: massesSpeedsL", "a: get linksLenghtsMean"}})},
        // Freed on the main thread while the scheduler thread steps it: freeing waits for the
        // step (the stand-in reports a message still inside an object that its free method
        // returned from); another object goes on answering.
        {"free_while_stepping", "",
         joined({{"#object a velk2D", "#object b velk"},
                 bigModel("a"),
                 {"#scheduler", "a: bang", "#go", "#wait-inside a", "#free a", "#join", "b: mass m 1 1 2", "b: infosL",
                  "b: massesPosL"}})},
    };
}

class TwoThreads : public ::testing::TestWithParam<Script> {};

TEST_P(TwoThreads, EachThreadAsPd)
{
    const Script &s = GetParam();
    RunResult pd = runInPd(s);
    ASSERT_PD_OK(pd);
    MaxRun max = runInMax(s);
    ASSERT_TRUE(max.ok) << max.command;
    const Threads want = threadsOfPd(pd.lines), got = threadsOfMax(max.lines);
    EXPECT_TRUE(SameLines(want.main, got.main)) << "the main thread; " << max.command;
    EXPECT_TRUE(SameLines(want.scheduler, got.scheduler)) << "the scheduler thread; " << max.command;
    std::printf("compared %zu lines of the main thread and %zu of the scheduler thread\n", want.main.size(),
                want.scheduler.size());
}

INSTANTIATE_TEST_SUITE_P(Scripts, TwoThreads, ::testing::ValuesIn(scripts()),
                         [](const ::testing::TestParamInfo<Script> &info) { return std::string(info.param.name); });

// Freed on the main thread while the scheduler thread is inside an answer of it (the host
// holds the scheduler thread in the outlet call until freeing has begun): freeing waits for
// that thread to come back, and the object sends none of the answers still to come.
TEST(TwoThreadsInMax, FreedWhileAnAnswerGoesOut)
{
    MaxRun r = runMaxLines(joined({{"#object a velk2D"},
                                   smallModel("a", "0.5"),
                                   {"#hold a 0 massesPos", "#scheduler", "a: get massesPos", "#go", "#wait-held",
                                    "#free a", "#join", "#object b velk", "b: mass m 1 1 2"}}));
    ASSERT_TRUE(r.ok) << r.command;
    Lines after;
    bool go = false;
    for (const std::string &line : r.lines) {
        if (line == "=== go") go = true;
        if (go) after.push_back(line);
    }
    EXPECT_EQ(after, (Lines{"=== go", "sched: a.out0: massesPos 0 0 0", "=== joined", "b.out1: Mass 0 m 1 1 2"}));
}

// On Max's audio thread (the scheduler thread with "Scheduler in Audio Interrupt") a step runs
// on that thread alone: it starts no helper to wait for. On the main thread the same object
// starts its two. The steps are the same either way, and Pd's.
TEST(TwoThreadsInMax, AStepOnTheAudioThreadStartsNoHelpers)
{
    const Lines answers = {"a: get massesPosMean", "a: get massesSpeedsStd", "a: get linksLenghtsMean"};
    const Script pd{"audio", "", joined({{"#object a velk2D"}, bigModel("a"), times(4, {"a: bang"}), answers})};
    RunResult ref = runInPd(pd);
    ASSERT_PD_OK(ref);
    MaxRun r = runMaxLines(joined({{"#object a velk2D"},
                                   bigModel("a"),
                                   {"#threads mark", "#scheduler audio", "a: bang", "a: bang", "a: bang", "#go",
                                    "#join", "#threads count", "a: bang", "#threads count"},
                                   answers}));
    ASSERT_TRUE(r.ok) << r.command;
    Lines threadLines, rest;
    for (const std::string &line : r.lines) (startsWith(line, "host: ") ? threadLines : rest).push_back(line);
    EXPECT_EQ(threadLines, (Lines{"host: 0 threads more", "host: 2 threads more"}));
    rest.erase(std::remove(rest.begin(), rest.end(), "=== go"), rest.end());
    rest.erase(std::remove(rest.begin(), rest.end(), "=== joined"), rest.end());
    EXPECT_TRUE(SameLines(ref.lines, rest)) << r.command;
}

// Read on the main thread while the scheduler thread steps: each answer is of a whole step,
// never of one half done, and of no earlier step than the answer before it. Pd gives the
// answers after 0, 1, ... steps; every answer of the host's main thread must be one of them.
TEST(TwoThreadsInMax, AnswersWhileTheOtherThreadStepsAreOfWholeSteps)
{
    const int steps = 12;
    const Lines reads = {"a: get massesPosMean", "a: get linksLenghtsStd", "a: massesPosXL"};
    // in Pd, "#go" prints "mark: go": here before the answers after each number of steps
    Lines reference = joined({{"#object a velk2D"}, bigModel("a")});
    for (int k = 0; k <= steps; ++k) reference = joined({reference, {"#go"}, reads, {"a: bang"}});
    RunResult ref = runInPd(Script{"reference", "", reference});
    ASSERT_PD_OK(ref);
    // state k: the answers after k steps, by selector
    std::vector<std::map<std::string, std::string>> states;
    for (const std::string &line : ref.lines) {
        if (line == "mark: go")
            states.emplace_back();
        else if (!states.empty())
            states.back()[words(line).at(1)] = line;
    }
    ASSERT_EQ(states.size(), size_t(steps + 1));

    MaxRun r = runMaxLines(joined({{"#object a velk2D"},
                                   bigModel("a"),
                                   {"#scheduler"},
                                   times(steps, {"a: bang"}),
                                   {"#go"},
                                   times(60, reads),
                                   {"#join"}}));
    ASSERT_TRUE(r.ok) << r.command;
    std::map<std::string, size_t> lastStep;
    size_t answers = 0;
    bool go = false;
    for (const std::string &line : r.lines) {
        if (line == "=== go" || line == "=== joined") {
            go = line == "=== go";
            continue;
        }
        if (!go) continue;
        const std::string sel = words(line).at(1);
        size_t k = lastStep[sel];
        while (k < states.size() && states[k][sel] != line) ++k;
        ASSERT_LT(k, states.size()) << "no whole step gives " << line.substr(0, 200);
        lastStep[sel] = k;
        ++answers;
    }
    EXPECT_EQ(answers, size_t(60 * reads.size()));
    std::printf("compared %zu answers, each with the answers after 0 to %d steps\n", answers, steps);
}

}  // namespace
}  // namespace velk::pdtest
