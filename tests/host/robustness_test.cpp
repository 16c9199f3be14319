// What a careless or hostile patch may send: directions that are not finite, numbers that
// name no item (not-a-number, beyond the integers, symbols given to the deletions), messages
// that would make more links than allowed, and running out of memory.
#include "pd_harness.h"
#include "velk_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace velk::pdtest;

namespace {

class Robustness : public EachClass {};

// A direction with a component that is infinite or not a number, or whose sums of squares
// overflow, is refused with "Invalid direction" before its ends are looked up, and makes no
// link; a zero one is still "Null direction". Other directions keep their weights, and a
// step afterwards leaves every mass where it was (no not-a-number from any link).
TEST_P(Robustness, DirectionsMustBeFinite)
{
    struct Case {
        std::string msg;
        std::string echo;  // "sel rest" without the number, or empty: the report
        std::string report;
    };
    const std::string invalidT = report("tLink", "Invalid direction"), invalidN = report("nLink", "Invalid direction");
    std::vector<Case> cases = {
        {"tLink t 0 1 1 0 " + at("@inf"), "", invalidT},
        {"tLink t 0 1 1 0 " + at("@-inf"), "", invalidT},
        {"tLink t 0 1 1 0 " + at("@nan"), "", invalidT},
        {"tLink t 0 1 1 0 " + at("1e20"), "", invalidT},  // its square overflows
        {"tLink t 0 1 1 0 " + at("@big"), "", invalidT},
        {"tLink t 0 1 1 0 " + at("@nan") + " 2 0 10", "", invalidT},
        {"tLink t a a 1 0 " + at("@nan"), "", invalidT},  // refused before the ends
        {"tLink t 0 7 1 0 " + at("@inf"), "", invalidT},
        {"tLink t 0 1 1 0 " + at("0"), "", report("tLink", "Null direction")},
        {"tLink t 0 1 1 0 " + at("1e-30"), "", report("tLink", "Null direction")},
    };
    if (n() == 1) cases.push_back({"tLink t 0 1 1 0 -1.8e19", "tLink t 0 1 1 0 -1", ""});
    if (n() >= 2) {
        const float u = 1.0f / float(std::sqrt(double(25.0f)));
        cases.insert(cases.end(),
                     {
                         {"tLink t 0 1 1 0 " + at("1", "@nan"), "", invalidT},
                         {"tLink t 0 1 1 0 " + at("@-big", "1"), "", invalidT},
                         {"tLink t 0 1 1 0 " + at("3", "4"), "tLink t 0 1 1 0 " + at(num(3 * u), num(4 * u)), ""},
                         {"nLink n 0 1 1 0 " + at("@inf"), "", invalidN},
                         {"nLink n 0 1 1 0 " + at("0", "@nan"), "", invalidN},
                         {"nLink n 0 1 1 0 " + at("1e20", "1"), "", invalidN},
                         {"nLink n a a 1 0 " + at("@-inf", "1"), "", invalidN},
                         {"nLink n 0 1 1 0 " + at("0"), "", report("nLink", "Null direction")},
                     });
    }
    if (n() == 2) cases.push_back({"nLink n 0 1 1 0 1e19 0", "nLink n 0 1 1 0 0 1", ""});
    if (n() == 3)
        cases.insert(cases.end(), {
                                      {"nLink n 0 1 1 0 1e19 0 0", "", invalidN},  // the sum for dir2 overflows
                                      {"nLink n 0 1 1 0 0 0 @inf", "", invalidN},
                                      {"nLink n 0 1 1 0 0 0 @nan", "", invalidN},
                                      {"nLink n 0 1 1 0 1 2 @nan", "", invalidN},
                                      {"nLink n 0 1 1 0 0 0 1e30", "nLink n 0 1 1 0 1 0 0 0 1 0", ""},
                                  });
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1", "2", "3")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1", "2", "3")};
    int nr = 0;
    for (const Case &k : cases) {
        msgs.push_back(k.msg);
        if (k.echo.empty()) {
            expected.push_back(k.report);
            continue;
        }
        const size_t blank = k.echo.find(' ');
        expected.push_back("out1: " + k.echo.substr(0, blank) + " " + std::to_string(nr++) + k.echo.substr(blank));
    }
    msgs.insert(msgs.end(), {"bang", "bang", "get massesPos", "link l 0 1 1 0"});
    expected.insert(expected.end(), {"out0: massesPos 0 " + at("0"), "out0: massesPos 1 " + at("1", "2", "3"),
                                     "out1: Link " + std::to_string(nr) + " l 0 1 1 0"});
    EXPECT_PD_LINES(run(msgs), expected);
}

// Every message that names a mass or a link by number: not-a-number names none, and so does
// a number beyond the 32-bit integers (it saturates). Messages that report unknown numbers
// report these; "get" and the messages that take Ids only pass over them. deleteMass and
// deleteLink take no Id: a symbol is refused with their syntax report. Afterwards mass 0,
// mass 1 and link 0 are exactly as they were made.
TEST_P(Robustness, NumbersThatNameNoItem)
{
    struct Case {
        std::string msg;
        std::string report;  // the selector whose "Index not found" it reports, a whole line, or ""
    };
    const std::string dir = at("1", "0", "0");
    std::vector<Case> cases = {
        {"forceX @nan 5", "forceX"},
        {"forceX 4294967296 5", "forceX"},
        {"forceX -4294967297 5", "forceX"},
        {"forceX @inf 5", "forceX"},
        {"forceX @-inf 5", "forceX"},
        {"forceN 1 @nan 5", "forceN"},
        {"posX @nan 0.5", "posX"},
        {"posN 1 @nan 0.5", "posN"},
        {"setFixed @nan", "setFixed"},
        {"setMobile @nan", "setMobile"},
        {"setMassId @nan b", "setMassId"},
        {"setK @nan 3", "setK"},
        {"setD @nan 3", "setD"},
        {"setL @nan 3", "setL"},
        {"setL 1e10 3", "setL"},
        {"setLinkId @nan x", "setLinkId"},
        {"setD2 @nan 3", ""},  // by Id only
        {"link l @nan 1 1 0", "link"},
        {"link l 1 @nan 1 0", "link"},
        {"link l @nan a 1 0", "link"},
        {"link l a @nan 1 0", "link"},
        {"tLink t @nan 1 1 0 " + dir, "tLink"},
        {"tLink t 0 @huge 1 0 " + dir, "tLink"},
        {"iLink i @nan a 1 0", ""},  // ends by Id only
        {"deleteLink @nan", "deleteLink"},
        {"deleteMass @nan", "deleteMass"},
        {"deleteMass @-huge", "deleteMass"},
        {"deleteMass a", syntaxReport("deleteMass", "Nomass")},
        {"deleteMass zz", syntaxReport("deleteMass", "Nomass")},
        {"deleteLink l", syntaxReport("deleteLink", "NtLink")},
        {"get massesPos @nan", ""},
        {"get linksLenghts @nan @inf", ""},
        {"get massesSpeeds @nan 4294967296 -4294967296", ""},
    };
    if (n() >= 2)
        cases.insert(
            cases.end(),
            {{"forceY @nan 5", "forceY"}, {"posY @nan 0.5", "posY"}, {"nLink n 0 @nan 1 0 " + at("0", "1"), "nLink"}});
    if (n() == 3) cases.insert(cases.end(), {{"forceZ @nan 5", "forceZ"}, {"posZ @-inf 0.5", "posZ"}});
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1"), "link l 0 1 1 0"};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1"), "out1: Link 0 l 0 1 1 0"};
    for (const Case &k : cases) {
        msgs.push_back(k.msg);
        if (k.report.rfind("error: ", 0) == 0)
            expected.push_back(k.report);
        else if (!k.report.empty())
            expected.push_back(notFound(k.report));
    }
    msgs.insert(msgs.end(), {"get massesPos @nan 0", "bang", "infosL", "get massesPos", "get linksLenghts"});
    expected.insert(expected.end(),
                    {"out0: massesPosNo 0 " + at("0"), "out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1"),
                     "out1: Link 0 l 0 1 1 0", "out0: massesPos 0 " + at("0"), "out0: massesPos 1 " + at("1"),
                     "out0: linksLenghts 0 1"});
    EXPECT_PD_LINES(run(msgs), expected);
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, Robustness, ::testing::Values(1, 2, 3), classNamed);

// The echoes of one kind from the control outlet, as [route] leaves them.
Patch routedPatch(const std::string &object, const std::string &routed, int &o)
{
    Patch p;
    o = p.wired(object, "in", {"out0", ""});
    const int route = p.obj("route " + routed);
    p.connect(o, 1, route, 0);
    std::istringstream words(routed);
    int outlet = 0;
    for (std::string w; words >> w;) p.probe(route, outlet++, w);
    return p;
}

// One message may make at most 2^24 links: 4097 x 4096 masses are refused, before any link
// is made, with how many it would have made.
TEST(LinkLimit, AMessageThatWouldMakeTooManyLinksMakesNone)
{
    int o = 0;
    Patch p = routedPatch("velk2D", "Link iLink", o);
    std::vector<std::string> msgs;
    for (int k = 0; k < 4097 + 4096; ++k) msgs.push_back(k < 4097 ? "mass a 1 1 0 0" : "mass b 1 1 1 0");
    msgs.insert(msgs.end(), {"link l a b 1 0", "iLink l b a 1 0", "tLink t a b 1 0 1 0", "nLink n a b 1 0 0 1",
                             "link l 0 1 1 0", "get linksLenghts"});
    p.send_all("in", msgs);
    const RunResult r = p.run();
    ASSERT_PD_OK(r);
    const std::string tail = " : Too many links (16781312, at most 16777216 in one message)";
    EXPECT_EQ(r.errors(), (Lines{"error: velk2D - link" + tail, "error: velk2D - iLink" + tail,
                                 "error: velk2D - tLink" + tail, "error: velk2D - nLink" + tail}));
    EXPECT_EQ(r.from("Link"), (Lines{"list 0 l 0 1 1 0"}));
    EXPECT_EQ(r.from("iLink"), Lines{});
    EXPECT_EQ(r.from("out0"), (Lines{"linksLenghts 0 0"}));  // both ends in a, at the origin
}

// Running out of memory in the middle of "iLink": Pd is started with its address space
// limited, and one message is to make a million links. The links made before memory ran out
// stand (a step runs over them, their lengths are right); the rest were never made nor
// announced. Then "reset", "mass", "link" and "bang" work as in a fresh object, and nothing
// else is reported.
//
// Not in the sanitized run: AddressSanitizer reserves terabytes of address space for its
// shadow memory, so Pd cannot start under such a limit, and its operator new aborts rather
// than throw when memory runs out. The model tests of running out of memory run sanitized.
// Nor on the other platforms: qemu-user and Wine need more address space than the limit
// themselves; the model tests of running out of memory run there.
TEST(OutOfMemory, ILinkStopsWholeAndTheObjectWorksOn)
{
    if (const char *preload = std::getenv("VELK_PD_PRELOAD"); preload && *preload)
        GTEST_SKIP() << "sanitized run: AddressSanitizer cannot run under a limit of the address space";
    if (!pd_platform().empty())
        GTEST_SKIP() << "the emulator that runs Pd for " << pd_platform()
                     << " needs more address space than the limit itself";
    RunOptions options;
    char dir[] = "/tmp/velk-oom-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string wrapper = std::string(dir) + "/pd-limited";
    {
        // 192 MB: Pd and the objects need about 20; the 2.25 million links would take about 230
        std::ofstream w(wrapper);
        w << "#!/bin/sh\nulimit -v 196608 || exit 97\nexec '" << options.paths.pd_binary << "' \"$@\"\n";
    }
    ASSERT_EQ(chmod(wrapper.c_str(), 0755), 0);
    options.paths.pd_binary = wrapper;

    int o = 0;
    Patch p = routedPatch("velk2D", "Reset Mass Link", o);
    std::vector<std::string> msgs;
    for (int k = 0; k < 3000; ++k) msgs.push_back(k < 1500 ? "mass a 1 1 0 0" : "mass b 1 1 1 0");
    msgs.insert(msgs.end(),
                {"iLink l a b 1 0", "bang", "get linksLenghtsMean", "get linksLenghtsStd", "reset", "mass a 1 1 0 0",
                 "mass a 1 1 1 0", "link l 0 1 1 0", "forceX 0 1", "bang", "get massesPos", "get linksLenghts"});
    p.send_all("in", msgs);
    const RunResult r = p.run(options);
    std::remove(wrapper.c_str());
    rmdir(dir);
    ASSERT_PD_OK(r);
    EXPECT_EQ(r.console(), (Lines{"error: velk2D - iLink : Out of memory"})) << r.describe();
    EXPECT_EQ(r.from("Reset"), (Lines{"list"}));
    const Lines masses = r.from("Mass");
    ASSERT_EQ(masses.size(), 3002u) << r.describe();
    EXPECT_EQ(masses[3000], "list 0 a 1 1 0 0");
    EXPECT_EQ(masses[3001], "list 1 a 1 1 1 0");
    EXPECT_EQ(r.from("Link"), (Lines{"list 0 l 0 1 1 0"}));
    EXPECT_EQ(r.from("out0"), (Lines{"linksLenghtsMean 1", "linksLenghtsStd 0", "massesPos 0 1 0", "massesPos 1 1 0",
                                     "linksLenghts 0 1"}));
}

}  // namespace
