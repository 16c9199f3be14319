// Tests of the host harness itself, with Pd's own objects and the test
// library only.

#include "pd_harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace velk::pdtest;
using Lines = std::vector<std::string>;

// ---- what goes in comes out, exactly --------------------------------------

struct AtomCase {
    // Text of the box under test, arguments included, as it would be typed in a patch.
    const char *object;
    const char *message;
    // Printed lines in the order they must arrive. Each begins with the label of the outlet it
    // left by, so out1 marks the second outlet.
    Lines expected;
    // Number of outlets to watch. One is enough except for the [route mass] case, whose unmatched
    // message leaves by the second outlet.
    int outlets = 1;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show a failing
// parameter as readable text instead of raw bytes.
void PrintTo(const AtomCase &c, std::ostream *os) { *os << "[" << c.object << "] <- " << c.message; }

class AtomRoundTrip : public ::testing::TestWithParam<AtomCase> {};

TEST_P(AtomRoundTrip, ProbePrintsWhatArrives)
{
    const AtomCase &c = GetParam();
    RunResult r = run_object(c.object, {c.message}, {}, c.outlets);
    EXPECT_PD_LINES(r, c.expected);
}

// 16777217 is 2^24 + 1, which a 32-bit float cannot hold, so it comes back as 16777216. A word
// such as @inf stands for a float the message text cannot spell, a doubled @@inf yields the plain
// symbol @inf, and an unknown word such as @other passes through unchanged. A lone number arrives
// as a float, while several numbers, or an explicit "list 5", arrive as a list.
INSTANTIATE_TEST_SUITE_P(
    Harness, AtomRoundTrip,
    ::testing::Values(
        // %.9g: a 32-bit float prints so that it reads back the same
        AtomCase{"list prepend hello", "0.1", {"out0: list hello 0.100000001"}},
        AtomCase{"t a", "0.1", {"out0: float 0.100000001"}}, AtomCase{"t a", "16777217", {"out0: float 16777216"}},
        AtomCase{"t a", "-0", {"out0: float -0"}}, AtomCase{"t a", "1 2.5 -3", {"out0: list 1 2.5 -3"}},
        AtomCase{"t a", "list 5", {"out0: list 5"}}, AtomCase{"t a", "bang", {"out0: bang"}},
        AtomCase{"t a", "symbol foo", {"out0: symbol foo"}},
        // values the text parser cannot write
        AtomCase{"list prepend hello", "@inf", {"out0: list hello inf"}}, AtomCase{"t a", "@inf", {"out0: float inf"}},
        AtomCase{"t a", "@-inf 1", {"out0: list -inf 1"}}, AtomCase{"t a", "@nan", {"out0: float nan"}},
        AtomCase{"t a", "mass a @inf @-inf @nan 2", {"out0: mass a inf -inf nan 2"}},
        AtomCase{"t a",
                 "@big @-huge @max @min @-0",
                 {"out0: list 3.00000001e+38 -1e+10 3.40282347e+38 "
                  "1.17549435e-38 -0"}},
        AtomCase{"t a", "@denorm", {"out0: float 1.40129846e-45"}},
        // Pd's parser (running with FTZ) flushes a subnormal to zero
        AtomCase{"t a", "1e-45", {"out0: float 0"}}, AtomCase{"t a", "@@inf @@nan @other", {"out0: @inf @nan @other"}},
        // message-box syntax: a comma sends again to the same receiver
        AtomCase{"route mass", "mass 1 2, other 3", {"out0: list 1 2", "out1: other 3"}, 2}));

// ---- order and volume -------------------------------------------------------

TEST(Harness, KeepsOrderAcrossObjectsAndReceivers)
{
    Patch p;
    // Labels go to the outlets from left to right, so "rest" names the last outlet of [route],
    // where messages matching neither a nor b come out.
    p.wired("route a b", "in1", {"ra", "rb", "rest"});
    p.wired("list prepend x", "in2", {"px"});
    Lines expected;
    // Cycling through four message kinds makes neighbouring lines come from different outlets,
    // receivers and objects, so any reordering between them shows up as a mismatch.
    for (int i = 0; i < 300; ++i) {
        std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
            p.send("in1", "a " + n);
            expected.push_back("ra: list " + n);  // [route] makes it a list
            break;
        case 1:
            // A message that starts with a number is an implicit list. For i = 1 this sends "1 1",
            // and the prepended x makes it "list x 1 1".
            p.send("in2", n + " " + n);
            expected.push_back("px: list x " + n + " " + n);
            break;
        case 2:
            p.send("in1", "b " + n + " z");
            expected.push_back("rb: list " + n + " z");
            break;
        default:
            // No argument of [route] matches c, so the message leaves by the last outlet with its
            // selector intact instead of becoming a list.
            p.send("in1", "c " + n);
            expected.push_back("rest: c " + n);
            break;
        }
    }
    RunResult r = p.run();
    EXPECT_PD_LINES(r, expected);
    // i % 4 == 1 holds for 75 of the 300 values, the first being i = 1, and from() gives those
    // lines without their label.
    EXPECT_EQ(r.from("px").size(), 75u);
    EXPECT_EQ(r.from("px").front(), "list x 1 1");
    EXPECT_TRUE(r.console().empty());
}

TEST(Harness, LongLinesAndManyLinesArriveWhole)
{
    // Far more than a pipe holds, so pd blocks unless the harness reads as
    // it goes.
    std::string big = "list";
    std::string big_out = "out0: list";
    // Halves are exact in binary and the largest value, 19999.5, has six digits, so %.9g prints
    // every number just as it was written and the expected text can be built from the same
    // strings.
    for (int i = 0; i < 20000; ++i) {
        big += " " + std::to_string(i) + ".5";
        big_out += " " + std::to_string(i) + ".5";
    }
    std::vector<std::string> messages{big};
    Lines expected{big_out};
    for (int i = 0; i < 3000; ++i) {
        messages.push_back("item " + std::to_string(i));
        expected.push_back("out0: item " + std::to_string(i));
    }
    RunResult r = run_object("t a", messages, {}, 1);
    ASSERT_PD_OK(r);
    // The sizes must agree before front() is called below, because front() on an empty vector is
    // undefined.
    ASSERT_EQ(r.lines.size(), expected.size());
    EXPECT_EQ(r.lines.front().size(), big_out.size());
    // Comparing to a plain bool keeps a failure from dumping both vectors in full; the diff shows
    // just the places that differ.
    EXPECT_TRUE(r.lines == expected) << diff_lines(expected, r.lines);
}

TEST(Harness, FeedbackThroughOtherObjects)
{
    // [route again] whose outlet 0 goes back into its own inlet through
    // [t a a] (probe first, then the recursion) and [list trim].
    Patch p;
    // The empty label leaves outlet 0 without a line of its own in the output; that outlet feeds
    // the loop instead.
    int route = p.wired("route again", "in", {"", "rest"});
    int t = p.obj("t a a");
    int trim = p.obj("list trim");
    p.connect(route, 0, t, 0);
    // [t a a] fires its outlets from right to left, so the probe on outlet 1 prints before outlet
    // 0 recurses. With the two swapped, the innermost pass would print first and "rest: done 1"
    // would head the output.
    p.probe(t, 1, "loop");
    p.connect(t, 0, trim, 0);
    p.connect(trim, 0, route, 0);
    // Each pass strips one leading "again". After the third, "done 1" is printed by the loop
    // probe, comes round once more, matches nothing and leaves by the rest outlet.
    p.send("in", "again again again done 1");
    RunResult r = p.run();
    EXPECT_PD_LINES(r, {"loop: again again done 1", "loop: again done 1", "loop: done 1", "rest: done 1"});
}

TEST(Harness, SettleLetsLogicalTimePass)
{
    // Two bangs into [delay 500] at time 0: the second restarts it, so one
    // bang comes out, 500 ms of logical time later.
    struct Case {
        double settle;
        Lines expected;
    };
    // 499 and 501 bracket the 500 ms delay, so the bang must appear at its due time and not merely
    // at some point before pd quits.
    for (const Case &c : {Case{0, {}}, Case{499, {}}, Case{501, {"out0: bang"}}, Case{5000, {"out0: bang"}}}) {
        SCOPED_TRACE("settle " + std::to_string(c.settle));
        Patch p;
        p.wired("delay 500", "in", {"out0"});
        p.send_all("in", {"bang", "bang"}).settle_ms(c.settle);
        RunResult r = p.run();
        EXPECT_PD_LINES(r, c.expected);
        // Even with settle at 5000 the run has to finish in less real time than that, which shows
        // that the harness advances Pd's clock without waiting for it.
        EXPECT_LT(r.elapsed.count(), 5000);  // logical, not real, time
    }
}

// ---- what Pd reports ---------------------------------------------------------

struct ReportCase {
    const char *name;
    const char *object;  // fed from "in"; outlet 0 (if any) to "out0"
    // An empty message means that nothing is sent, for cases where creating the object is what
    // produces the report.
    const char *message;
    Lines expected;
};

void PrintTo(const ReportCase &c, std::ostream *os) { *os << c.name; }

class PdReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(PdReports, AreCapturedVerbatim)
{
    const ReportCase &c = GetParam();
    Patch p;
    // velkfault is wired without outlet labels, while the other objects in the table have outlet 0
    // probed.
    bool has_outlet = std::string(c.object) != "velkfault";
    p.wired(c.object, "in", has_outlet ? Lines{"out0"} : Lines{});
    if (*c.message) p.send("in", c.message);
    RunResult r = p.run();
    EXPECT_PD_LINES(r, c.expected);
}

// Errors name the class by its full name, so a box typed as [f] reports as float. The velkfault
// cases end with "velkfault: freed" because a patch is freed before pd quits unless told
// otherwise. In LogPost the comma sends two log messages, and the one at level 4 must not appear.
INSTANTIATE_TEST_SUITE_P(
    Harness, PdReports,
    ::testing::Values(
        ReportCase{"UnknownClass",
                   "velkNoSuchClass 1 2",
                   "",
                   {"verbose(0): velkNoSuchClass 1 2", "verbose(1): ... couldn't create"}},
        ReportCase{"NoMethod", "f", "blah 1 2", {"error: float: no method for 'blah'"}},
        ReportCase{"PdError", "velkfault", "error bad thing 1.5", {"error: bad thing 1.5", "velkfault: freed"}},
        ReportCase{"Post", "velkfault", "post hello world", {"hello world", "velkfault: freed"}},
        ReportCase{"LogPost", "velkfault", "log 1 careful, log 4 hidden", {"verbose(1): careful", "velkfault: freed"}},
        ReportCase{"InterleavedWithOutput",
                   "f",
                   "1, blah, 2",
                   {"out0: float 1", "error: float: no method for 'blah'", "out0: float 2"}}),
    [](const ::testing::TestParamInfo<ReportCase> &info) { return std::string(info.param.name); });

TEST(Harness, ReportsFromTheDriverAndFromWiring)
{
    Patch p;
    int f = p.wired("f", "in", {"out0"});
    int probe = p.obj("velkprobe bad");
    // Pd reports a failed connection as source box, outlet, target box, inlet: here box 0, outlet
    // 3, box 4, inlet 0. The probe is box 4 because wired() adds boxes of its own before it.
    p.connect(f, 3, probe, 0);  // [f] has one outlet
    // The bang makes [f] repeat its stored 7, so the same line is expected twice. The message to
    // the missing receiver must not stop the ones after it.
    p.send("nobody", "1").send("in", "7").send("in", "bang");
    RunResult r = p.run();
    EXPECT_PD_LINES(r, {"velk_sut 0 3 4 0 (float->velkprobe) connection failed", "error: nobody: no such object",
                        "out0: float 7", "out0: float 7"});
    // The failed connection is printed without an "error:" prefix, so it shows in the full output
    // but not among the errors.
    EXPECT_EQ(r.errors(), Lines{"error: nobody: no such object"});
    EXPECT_EQ(r.probe_lines(), (Lines{"out0: float 7", "out0: float 7"}));
}

TEST(Harness, DestructorsRunOnlyWhenFreedBeforeQuit)
{
    // The same patch runs both ways. "before" shows that the object existed and worked in each
    // run, so the missing "freed" line in the second means the destructor did not run.
    for (bool free : {true, false}) {
        SCOPED_TRACE(free ? "freed" : "kept");
        Patch p;
        p.wired("velkfault", "in", {});
        p.send("in", "post before").free_before_quit(free);
        RunResult r = p.run();
        EXPECT_PD_LINES(r, free ? Lines{"before", "velkfault: freed"} : Lines{"before"});
    }
}

// ---- failures are failures --------------------------------------------------

struct FailureCase {
    const char *name;
    const char *message;  // to [velkfault]; empty: no "; pd quit"
    // Whether the harness has to end the run itself because the time limit passed.
    bool timed_out;
    int exit_code;  // -1: killed by a signal
    // Signal that ended pd, or 0 when it exited by itself.
    int signal;
    // Whether the output must contain lines recognised as a sanitizer report, whatever the exit
    // status was.
    bool sanitizer;
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

// Matches any preload path containing "san", such as libasan or libubsan. An unset variable counts
// as no.
bool sanitizer_runtime_preloaded()
{
    const char *p = getenv("VELK_PD_PRELOAD");
    return p && strstr(p, "san");
}

class RunFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RunFailures, AreReported)
{
    // A copy, since the expectations may be adjusted below to suit the environment.
    FailureCase c = GetParam();
    if (c.signal == SIGSEGV && sanitizer_runtime_preloaded()) {
        // The sanitizer's own SEGV handler reports and exits instead.
        c.exit_code = 1;
        c.signal = 0;
        c.sanitizer = true;
    }
    Patch p;
    p.wired("velkfault", "in", {});
    // With no message to send, the quit at the end of the patch is left out, so pd idles until the
    // timeout.
    if (*c.message)
        p.send("in", c.message);
    else
        p.quit(false);
    RunOptions o;
    // Short, because two of the cases run into this limit and wait it out in full.
    o.timeout = std::chrono::milliseconds(1500);
    RunResult r = p.run(o);

    EXPECT_TRUE(r.started) << r.start_error;
    // A zero exit status is not enough for ok(): the two "raw" cases exit with 0 and still have to
    // count as failed.
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.timed_out, c.timed_out);
    // exit_code and signal exclude each other. A run that was killed has exit_code -1 and no exit
    // status to compare.
    EXPECT_EQ(r.exited, c.exit_code >= 0);
    if (c.exit_code >= 0) {
        EXPECT_EQ(r.exit_code, c.exit_code);
    }
    EXPECT_EQ(r.signal, c.signal);
    EXPECT_EQ(!r.sanitizer_lines().empty(), c.sanitizer);
    if (c.timed_out) {
        // The lower bound proves that the run was not cut short; the upper one, generous for slow
        // machines, that the kill took effect.
        EXPECT_GE(r.elapsed.count(), 1500);
        EXPECT_LT(r.elapsed.count(), 20000);
    }

    ::testing::AssertionResult verdict = PdRanCleanly(r);
    // The failure message has to be enough to reproduce the run by hand, so it must hold both the
    // patch text and the command line.
    EXPECT_FALSE(verdict);
    std::string why = verdict.message();
    EXPECT_NE(why.find("#X obj"), std::string::npos) << why;  // the patch
    EXPECT_NE(why.find("-open"), std::string::npos) << why;  // the command
}

// A run over the limit ends with SIGKILL, which a hung process cannot block. The "raw" cases print
// text shaped like a sanitizer report from a healthy process, so detection is tested without a
// sanitized build.
INSTANTIATE_TEST_SUITE_P(
    Harness, RunFailures,
    ::testing::Values(FailureCase{"NoQuit", "", true, -1, SIGKILL, false},
                      FailureCase{"Hang", "hang", true, -1, SIGKILL, false},
                      FailureCase{"ExitStatus", "exit 3", false, 3, 0, false},
                      FailureCase{"Crash", "signal 11", false, -1, SIGSEGV, false},
                      // Pd catches SIGABRT (a failed assert()), prints "Pd: signal 6" and
                      // exits with status 1
                      FailureCase{"Abort", "signal 6", false, 1, 0, false},
                      FailureCase{"AddressSanitizer", "raw ==123==ERROR: AddressSanitizer: heap-use-after-free", false,
                                  0, 0, true},
                      FailureCase{"UndefinedBehaviour", "raw velk.cpp:12:5: runtime error: signed integer overflow",
                                  false, 0, 0, true}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(Harness, AddressSanitizerReportFailsTheRun)
{
    // Runs the test library built with -fsanitize=address, with the runtime
    // preloaded into pd; without the preload such a library does not even load.
    RunOptions o;
#if defined(VELK_SANITIZED_TESTLIB_DIR) && defined(VELK_LIBASAN)
    // Without both macros the options stay at their defaults, and the check below decides whether
    // the test can run.
    o.paths.testlib_dir = VELK_SANITIZED_TESTLIB_DIR;
    o.preload = std::string(VELK_LIBASAN);
    // Leak checking happens at exit and could add reports that have nothing to do with the
    // overflow.
    o.env.push_back({"ASAN_OPTIONS", "detect_leaks=0"});
#endif
    // A first run asks the library whether it is instrumented. Not freeing the patch keeps the
    // "freed" line out, so the output can be compared with exactly one line.
    Patch probe;
    probe.wired("velkfault", "in", {});
    probe.send("in", "sanitized").free_before_quit(false);
    RunResult check = probe.run(o);
    if (check.lines != Lines{"velkfault: sanitized address"})
        GTEST_SKIP() << "velk_testlib is not running under AddressSanitizer";

    Patch p;
    p.wired("velkfault", "in", {});
    p.send("in", "overflow");
    RunResult r = p.run(o);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(PdRanCleanly(r));
    // Must stop here on an empty result, since the next check calls front().
    ASSERT_FALSE(r.sanitizer_lines().empty()) << r.describe();
    EXPECT_NE(r.sanitizer_lines().front().find("heap-buffer-overflow"), std::string::npos) << r.describe();
}

TEST(Harness, MissingPdBinaryIsReported)
{
    RunOptions o;
    o.paths.pd_binary = "/nonexistent/pd";
    // Failing to start is kept apart from failing while running: started stays false and
    // start_error names the path that was tried.
    RunResult r = object_patch("t a").run(o);
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.start_error.find("/nonexistent/pd"), std::string::npos) << r.start_error;
    EXPECT_FALSE(PdRanCleanly(r));
}

// ---- environment --------------------------------------------------------------

class ScopedEnv {
public:
    // Sets a variable for the lifetime of the object, or removes it when value is null.
    ScopedEnv(const char *name, const char *value) : name_(name)
    {
        // The old value is copied before the change because the pointer from getenv may not
        // survive setenv.
        if (const char *old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts the environment back even when a failed assertion leaves the test early.
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty when the variable was not set, which differs from being set to an empty string; the
    // destructor needs to tell these apart.
    std::optional<std::string> old_;
};

TEST(Harness, PreloadAndSanitizerOptionsReachOnlyPd)
{
    // Keep a sanitizer runtime that is already asked for: a sanitized test
    // library does not load without it.
    const char *outer = getenv("VELK_PD_PRELOAD");
    // With an outer value of libasan.so this gives "libasan.so:libm.so.6"; with none, just
    // "libm.so.6".
    const std::string want = (outer && *outer ? std::string(outer) + ":" : std::string()) + "libm.so.6";
    ScopedEnv preload("VELK_PD_PRELOAD", want.c_str());
    // Cleared in the test process so that the later check can show that the harness set LD_PRELOAD
    // for pd alone.
    ScopedEnv own("LD_PRELOAD", nullptr);
    ScopedEnv asan("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
    ScopedEnv ubsan("UBSAN_OPTIONS", "print_stacktrace=1");
    // Removed, to check that a variable absent here is absent in pd too and is not passed on as an
    // empty string.
    ScopedEnv lsan("LSAN_OPTIONS", nullptr);

    Patch p;
    p.wired("velkfault", "in", {});
    // Each message makes velkfault print the variable as seen from inside the pd process.
    p.send_all("in", {"env LD_PRELOAD", "env ASAN_OPTIONS", "env UBSAN_OPTIONS", "env LSAN_OPTIONS"});
    p.free_before_quit(false);
    // These lines are the same in both runs below; just the LD_PRELOAD line ahead of them changes.
    const Lines rest{"velkfault: env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                     "velkfault: env UBSAN_OPTIONS=print_stacktrace=1", "velkfault: env LSAN_OPTIONS unset"};

    RunResult r = p.run();
    Lines expected{"velkfault: env LD_PRELOAD=" + want};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_PD_LINES(r, expected);
    EXPECT_EQ(getenv("LD_PRELOAD"), nullptr);

    if (outer && *outer) return;  // without its runtime the library is gone
    RunOptions none;
    // An empty preload in the options overrides VELK_PD_PRELOAD, which is still set at this point,
    // so pd must see no LD_PRELOAD.
    none.preload = "";
    RunResult plain = p.run(none);
    expected[0] = "velkfault: env LD_PRELOAD unset";
    EXPECT_PD_LINES(plain, expected);
}

// ---- patch files and -send ------------------------------------------------------

TEST(Harness, RunsAPatchFileEndedBySend)
{
    Patch p;
    p.wired("t a", "in", {"out0"});
    // The patch carries no quit of its own, so the run ends through the "pd quit" given in the
    // options below. Without that it would last until the timeout.
    p.send("in", "hello 1").quit(false);
    std::string file = ::testing::TempDir() + "velk_harness_file.pd";
    {
        // The inner block closes the file before pd starts, so the buffered text is on disk when
        // pd reads it.
        FILE *f = fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(p.text().c_str(), f);
        fclose(f);
    }
    RunOptions o;
    o.send = {"pd quit"};
    RunResult r = run_pd(file, o);
    remove(file.c_str());
    EXPECT_PD_LINES(r, {"out0: hello 1"});
}

// ---- comparing ------------------------------------------------------------------

TEST(Harness, LinesMatch)
{
    // An empty optional compares the text itself, so "1" and "1.0" differ.
    const std::optional<Tolerance> exact;
    // A default Tolerance compares numbers by value with no slack: 1 equals 1.0 and -0 equals 0,
    // but 0.1 does not match 0.100000001.
    const Tolerance by_value{};
    struct Case {
        const char *expected;
        const char *actual;
        std::optional<Tolerance> tol;
        bool match;
    };
    // With abs 0.05, 1.04 matches 1 and 1.06 does not. With rel 1e-3, 1000 allows a difference of
    // about 1, so 1000.5 passes and 1002 fails. NaN matches NaN, and an infinity matches no finite
    // number however wide the tolerance. Labels, words and the number of atoms must agree in any
    // case, and 0x10 is treated as a word, not as 16.
    const Case cases[] = {
        {"out0: list 1 2", "out0: list 1 2", exact, true},
        {"out0: list 1", "out0: list 1.0", exact, false},
        {"out0: float -0", "out0: float 0", exact, false},
        {"out0: list 1", "out0: list 1.0", by_value, true},
        {"out0: float -0", "out0: float 0", by_value, true},
        {"out0: list 0.1", "out0: list 0.100000001", by_value, false},
        {"out0: list 0.1", "out0: list 0.100000001", Tolerance{0, 1e-6}, true},
        {"out0: pos 1 2", "out0: pos 1.04 2", Tolerance{0.05, 0}, true},
        {"out0: pos 1 2", "out0: pos 1.06 2", Tolerance{0.05, 0}, false},
        {"out0: pos 1000", "out0: pos 1000.5", Tolerance{0, 1e-3}, true},
        {"out0: pos 1000", "out0: pos 1002", Tolerance{0, 1e-3}, false},
        {"out0: x nan", "out0: x nan", by_value, true},
        {"out0: x nan", "out0: x 0", Tolerance{1e9, 0}, false},
        {"out0: x inf", "out0: x 3e38", Tolerance{1e39, 1}, false},
        {"out0: x -inf", "out0: x -inf", by_value, true},
        {"out0: x 1", "out0: y 1", Tolerance{1, 1}, false},
        {"out0: x 1", "out0: x 1 2", Tolerance{1, 1}, false},
        {"out0: x 1", "out1: x 1", by_value, false},
        {"out0: x 0x10", "out0: x 16", by_value, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lines_match(c.expected, c.actual, c.tol), c.match)
            << "'" << c.expected << "' vs '" << c.actual << "'"
            << (c.tol ? " abs " + std::to_string(c.tol->abs) + " rel " + std::to_string(c.tol->rel)
                      : std::string(" exact"));
}

TEST(Harness, DiffShowsWhatDiffers)
{
    // One line replaced in the middle and one added at the end, so the two changes lie close
    // enough for their context to meet.
    Lines expected{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    Lines actual{"a", "b", "c", "d", "e", "X", "g", "h", "i", "j", "k"};
    // Three matching lines are kept on each side of a change. Before f these are c, d and e, which
    // leaves a and b to be folded into a count. The context after X (g, h, i) runs into that
    // before k (h, i, j), so nothing is folded between them.
    EXPECT_EQ(diff_lines(expected, actual), "expected 10 lines, got 11 ('-' only expected, '+' only got):\n"
                                            "    ... 2 matching lines\n"
                                            "    c\n"
                                            "    d\n"
                                            "    e\n"
                                            "  - f\n"
                                            "  + X\n"
                                            "    g\n"
                                            "    h\n"
                                            "    i\n"
                                            "    j\n"
                                            "  + k\n");
    ::testing::AssertionResult same = SameLines(expected, actual);
    EXPECT_FALSE(same);
    EXPECT_NE(std::string(same.message()).find("  - f\n  + X\n"), std::string::npos);
    // The difference of 0.0005 lies within abs 1e-3. Without a tolerance, as in the next check,
    // the same lines are compared as text and differ.
    EXPECT_TRUE(SameLines({"p 1.0005"}, {"p 1"}, Tolerance{1e-3, 0}));
    EXPECT_FALSE(SameLines({"p 1.0005"}, {"p 1"}));
}

TEST(Harness, EscapesBoxText)
{
    // Outer blanks go and inner runs, newlines included, shrink to one space. A semicolon or comma
    // gets a backslash and stands as a word of its own, while a dollar sign is escaped in place.
    // Unescaped, Pd would read the first two as separators and $1 as an argument to fill in.
    EXPECT_EQ(escape_box_text("  a;b,  c $1\n d "), "a \\; b \\, c \\$1 d");
    EXPECT_EQ(escape_box_text("mass a 1 1 0 0 0"), "mass a 1 1 0 0 0");
}

}  // namespace
