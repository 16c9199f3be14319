// Building the network by message: "mass", "link", "iLink", "tLink", "nLink".
#include "pd_harness.h"
#include "velk_test_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

class Creation : public EachClass {
protected:
    std::string massSyntax() const
    {
        return std::string("error: mass : Id mobile mass X") + (n() >= 2 ? " Y" : "") + (n() >= 3 ? " Z" : "");
    }
    // " ya za" as far as the class has axes
    std::string dirNames() const { return std::string(n() >= 2 ? " ya" : "") + (n() >= 3 ? " za" : ""); }
};

}  // namespace

// "mass" takes exactly Id, mobile, mass value and N coordinates. The mobile flag is read as
// an integer (truncated toward zero; a symbol is 0), the others as numbers (a symbol is 0),
// and values are stored unchanged. Anything else is refused with the syntax message and
// creates nothing: the numbers stay consecutive.
TEST_P(Creation, MassForms)
{
    struct Case {
        std::string args;
        std::string described;  // nr Id ... as described, or empty for the syntax report
    };
    const std::string o = at("0");
    std::vector<Case> cases = {
        {"a 1 1 " + o, "a 1 1 " + o},
        {"a 1 1 " + first(n() - 1, {"0", "0", "0"}), ""},
        {"a 1 1 " + o + " 0", ""},
        {"", ""},
        {"a", ""},
        {"a 1 1", ""},
        {"1 1 1 " + o, ""},  // the Id is not a symbol
        {"@nan 1 1 " + o, ""},
        {"a 0.7 2 " + at("1", "2", "3"), "a 0 2 " + at("1", "2", "3")},  // truncated to 0: fixed
        {"a yes 2 " + o, "a 0 2 " + o},  // a symbol reads as 0: fixed
        {"a -1 2 " + o, "a 1 2 " + o},
        {"a 1.5 2 " + o, "a 1 2 " + o},
        {"a -0.5 2 " + o, "a 0 2 " + o},
        {"a 0.999 2 " + o, "a 0 2 " + o},
        {"a 2.9 2 " + o, "a 1 2 " + o},
        {"a @nan 2 " + o, "a 0 2 " + o},  // not a number reads as 0
        {"a @inf 2 " + o, "a 1 2 " + o},  // far from 0
        {"a 1e30 2 " + o, "a 1 2 " + o},
        {"a 1 foo " + at("x", "y", "z"), "a 1 0 " + o},
        {"b 0 -3 " + at("@big", "@-inf", "@nan"), "b 0 -3 " + at("3.00000001e+38", "-inf", "nan")},
        {"b 1 0.1 " + at("-0", "1e-3", "-7.25"), "b 1 0.100000001 " + at("-0", num(1e-3f), "-7.25")},
        {"b 1 @-big " + at("1", "2", "3") + " 4 5", ""},
    };
    std::vector<std::string> msgs;
    Lines expected, listed;
    int nr = 0;
    for (const Case &k : cases) {
        msgs.push_back("mass" + (k.args.empty() ? "" : " " + k.args));
        if (k.described.empty()) {
            expected.push_back(massSyntax());
        }
        else {
            listed.push_back("out1: Mass " + std::to_string(nr++) + " " + k.described);
            expected.push_back(listed.back());
        }
    }
    msgs.push_back("infosL");
    for (int i : loopOrder(nr)) expected.push_back(listed[size_t(i)]);
    EXPECT_PD_LINES(run(msgs), expected);
}

// Links between masses given by number, announced as "Link": numbers are read as integers
// (2.9 is 2, -0.5 is 0; not-a-number names no mass), parameters as numbers (a symbol is 0), the optional
// pow Lmin Lmax from the left. A number that no mass carries is reported and nothing is
// created, so the next link still gets the next number.
TEST_P(Creation, LinkByNumbers)
{
    struct Case {
        std::string args;
        std::string described;  // empty: "Index not found"
    };
    const std::vector<Case> cases = {
        {"l 0 1 10 0.5", "l 0 1 10 0.5"},
        {"l 0 1 10 0.5", "l 0 1 10 0.5"},  // again: a second link between the same masses
        {"l 1 1 1 0", "l 1 1 1 0"},  // to itself
        {"l 2.9 -0.5 1 0", "l 2 0 1 0"},
        {"l @nan 2 1 0", ""},
        {"l 0 @nan 1 0", ""},
        {"l 0 1 10 0.5 2", "l 0 1 10 0.5 2"},
        {"l 0 1 10 0.5 2.0", "l 0 1 10 0.5 2"},
        {"l 0 1 k d", "l 0 1 0 0"},
        {"l 1 0 -1 -2 0.5 -1 -2", "l 1 0 -1 -2 0.5 -1 -2"},
        {"l 0 1 @inf @nan", "l 0 1 inf nan"},
        {"l 0 7 10 0.5", ""},
        {"l 7 0 10 0.5", ""},
        {"l 7 8 10 0.5", ""},
        {"l 3 0 1 0", ""},  // one past the last mass
        {"l -1 0 1 0", ""},
        {"l 0 -1 1 0", ""},
        {"l -1.5 0 1 0", ""},
        {"l 0 1e30 1 0", ""},
        {"l -1e30 0 1 0", ""},
        {"l @inf 0 1 0", ""},
        {"l 0 @-inf 1 0", ""},
        {"l 4294967296 0 1 0", ""},  // 2^32: not 0
        {"l 2147483648 0 1 0", ""},
        {"l 0 2 1 0", "l 0 2 1 0"},
    };
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1"), "mass a 1 1 " + at("3")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1"),
                      "out1: Mass 2 a 1 1 " + at("3")};
    Lines listed;
    int nr = 0;
    for (const Case &k : cases) {
        msgs.push_back("link " + k.args);
        if (k.described.empty()) {
            expected.push_back(notFound("link"));
        }
        else {
            listed.push_back(std::to_string(nr++) + " " + k.described);
            expected.push_back("out1: Link " + listed.back());
        }
    }
    msgs.push_back("infosL");
    expected.push_back("out1: Mass 0 a 1 1 " + at("0"));
    expected.push_back("out1: Mass 2 a 1 1 " + at("3"));
    expected.push_back("out1: Mass 1 a 1 1 " + at("1"));
    for (int i : loopOrder(nr)) expected.push_back("out1: Link " + listed[size_t(i)]);
    EXPECT_PD_LINES(run(msgs), expected);
}

// Every argument count outside a message's range, and a first argument that is not a symbol,
// is refused with the message's own syntax report; nothing is created.
TEST_P(Creation, SyntaxReports)
{
    const std::string pool = "l 0 1 1 0 1 1 1 1 1 1 1 1 1 1 1";
    auto argsOf = [&](int count) {
        std::string s = "";
        size_t pos = 0;
        for (int i = 0; i < count; ++i) {
            const size_t next = pool.find(' ', pos);
            s += (i ? " " : "") + pool.substr(pos, next - pos);
            pos = next + 1;
        }
        return s;
    };
    const std::string linkSyntax = syntaxReport("link", "Id No/Idmass1 No/Idmass2 K D1 (pow Lmin Lmax)");
    const std::string iLinkSyntax = syntaxReport("iLink", "Id Idmass1 Idmass2 K D1 (pow Lmin Lmax)");
    const std::string tLinkSyntax =
        syntaxReport("tLink", "Id Nomass1 Nomass2 K D1 xa" + dirNames() + " (pow Lmin Lmax)");
    const std::string nLinkSyntax =
        syntaxReport("nLink", "Id No/Idmass1 No/Idmass2 K D1 xa" + dirNames() + " (pow Lmin Lmax)");
    struct Sel {
        const char *sel;
        int least, most;
        std::string report;
    };
    const Sel sels[] = {{"link", 5, 8, linkSyntax},
                        {"iLink", 5, 8, iLinkSyntax},
                        {"tLink", 5 + n(), 8 + n(), tLinkSyntax},
                        {"nLink", 5 + n(), 8 + n(), nLinkSyntax}};
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1")};
    for (const Sel &s : sels)
        for (int count = 0; count <= 12; ++count) {
            if (count >= s.least && count <= s.most) continue;
            msgs.push_back(std::string(s.sel) + (count ? " " + argsOf(count) : ""));
            expected.push_back(s.report);
        }
    // the Id must be a symbol
    const std::string dir = at("1", "0", "0");
    for (const Sel &s : sels) {
        if (n() == 1 && std::string(s.sel) == "nLink") continue;
        const std::string extra = startsWith(s.sel, "t") || startsWith(s.sel, "n") ? " " + dir : "";
        msgs.push_back(std::string(s.sel) + " 1 0 1 1 0" + extra);
        msgs.push_back(std::string(s.sel) + " 1 a a 1 0" + extra);
        expected.push_back(s.report);
        expected.push_back(s.report);
    }
    msgs.insert(msgs.end(), {"infosL", "link l 0 1 1 0"});
    expected.insert(expected.end(),
                    {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1"), "out1: Link 0 l 0 1 1 0"});
    EXPECT_PD_LINES(run(msgs), expected);
}

// Links between the masses of Ids. Group order is the order of the mass numbers: the replies
// of "get massesPos a" show it, and every loop over the group follows it. Every link made with an Id at either end is announced as
// "iLink", except by "nLink"; numbers stay consecutive across the messages that create
// nothing.
TEST_P(Creation, LinksBetweenGroups)
{
    const std::string tdir = at("1", "0", "0");
    const std::string ndir = n() == 3 ? "0 0 5" : "0 1";
    const std::string nweights = n() == 3 ? "1 0 0 0 1 0" : "1 0";
    std::vector<std::string> msgs = {
        "mass a 1 1 " + at("1"),  // 0
        "mass b 1 1 " + at("2"),  // 1
        "mass a 1 1 " + at("3"),  // 2
        "mass a 1 1 " + at("4"),  // 3
        "mass c 1 1 " + at("5"),  // 4
        "get massesPos a",         "link l a b 10 0.5",
        "link l b a 1 0",          "link l a a 1 0",
        "link l 4 a 1 0",          "link l a 4 1 0",
        "link l c 1 1 0",          "link l 7 a 1 0",
        "link l a 7 1 0",          "link l zz a 1 0",
        "link l a zz 1 0",         "link l 0 zz 1 0",
        "link l 7 zz 1 0",         "link l zz zz 1 0",
        "iLink i a b 1 0",         "iLink i 0 1 1 0",
        "iLink i 0 b 1 0",         "iLink i a 1 1 0",
        "iLink i 7 8 1 0",         "iLink i c c 2 0 3 0.5 9",
        "link a c a 1 0 2",  // a link Id may be a mass Id as well
        "tLink t a c 1 0 " + tdir, "tLink t 1 a 1 0 " + tdir + " 2",
        "tLink t 4 4 1 0 " + tdir, "tLink t 7 a 1 0 " + tdir,
    };
    if (n() >= 2)
        msgs.insert(msgs.end(), {"nLink n c a 1 0 " + ndir, "nLink n 4 1 1 0 " + ndir, "nLink n a 8 1 0 " + ndir});
    msgs.insert(msgs.end(), {"get massesPos a", "link l 0 1 1 0"});

    RunResult r = run(msgs);
    ASSERT_PD_OK(r);
    // the group order of a, from its position replies: mass k sits at X = k + 1
    std::vector<int> order;
    const std::string replyHead = "out0: massesPosId a ";
    for (const std::string &l : r.lines)
        if (startsWith(l, replyHead)) order.push_back(std::stoi(l.substr(replyHead.size())) - 1);
    ASSERT_EQ(order.size(), 6u) << r.describe();
    const std::vector<int> A(order.begin(), order.begin() + 3);
    EXPECT_EQ(std::vector<int>(order.begin() + 3, order.end()), A);  // selecting does not reorder
    ASSERT_EQ(A, (std::vector<int>{0, 2, 3}));

    Lines expected;
    for (int k : {0, 1, 2, 3, 4}) {
        const char *id = k == 1 ? "b" : k == 4 ? "c" : "a";
        expected.push_back("out1: Mass " + std::to_string(k) + " " + id + " 1 1 " + at(std::to_string(k + 1)));
    }
    auto pos = [&](int k) { return at(std::to_string(k + 1)); };
    for (int k : A) expected.push_back("out0: massesPosId a " + pos(k));
    int nr = 0;
    auto link = [&](const std::string &sel, const std::string &id, int m1, int m2, const std::string &rest) {
        expected.push_back("out1: " + sel + " " + std::to_string(nr++) + " " + id + " " + std::to_string(m1) + " " +
                           std::to_string(m2) + " " + rest);
    };
    for (int k : A) link("iLink", "l", k, 1, "10 0.5");
    for (int k : A) link("iLink", "l", 1, k, "1 0");
    for (int k : A)
        for (int m : A) link("iLink", "l", k, m, "1 0");  // 3 x 3, each with itself among them
    for (int k : A) link("iLink", "l", 4, k, "1 0");
    for (int k : A) link("iLink", "l", k, 4, "1 0");
    link("iLink", "l", 4, 1, "1 0");  // one mass in the group is still a group
    expected.push_back(notFound("link"));
    expected.push_back(notFound("link"));
    expected.push_back(notFound("link"));  // the number is looked up although the Id is empty
    for (int k : A) link("iLink", "i", k, 1, "1 0");
    link("iLink", "i", 4, 4, "2 0 3 0.5 9");
    for (int k : A) link("iLink", "a", 4, k, "1 0 2");
    for (int k : A) link("iLink", "t", k, 4, "1 0 " + tdir);
    for (int k : A) link("iLink", "t", 1, k, "1 0 " + tdir + " 2");
    link("tLink", "t", 4, 4, "1 0 " + tdir);
    expected.push_back(notFound("tLink"));
    if (n() >= 2) {
        for (int k : A) link("nLink", "n", 4, k, "1 0 " + nweights);
        link("nLink", "n", 4, 1, "1 0 " + nweights);
        expected.push_back(notFound("nLink"));
    }
    for (int k : A) expected.push_back("out0: massesPosId a " + pos(k));
    link("Link", "l", 0, 1, "1 0");
    EXPECT_PD_LINES(r, expected);
}

// "tLink" and "nLink" between masses given by number carry their own echo selectors, with
// N direction components before the optional arguments. A zero direction is refused with
// "Null direction" (so is one whose squares vanish in 32-bit floats) and creates nothing;
// a 3-D normal along Z alone is valid.
TEST_P(Creation, DirectionalLinks)
{
    struct Case {
        std::string msg;
        std::string echo;  // "sel nr-less rest", or empty with report
        std::string report;
    };
    const std::string d = at("0", "2", "0"), w = n() == 1 ? "1" : at("0", "1", "0");
    const std::string t1 = n() == 1 ? "-3" : d;
    const std::string w1 = n() == 1 ? "-1" : w;
    std::vector<Case> cases = {
        {"tLink t 0 1 10 0.5 " + t1, "tLink t 0 1 10 0.5 " + w1, ""},
        {"tLink t 0 1 10 0.5 " + t1 + " 2", "tLink t 0 1 10 0.5 " + w1 + " 2", ""},
        {"tLink t 0 1 10 0.5 " + t1 + " 2.0 0.5", "tLink t 0 1 10 0.5 " + w1 + " 2 0.5", ""},
        {"tLink t 1 0 10 0.5 " + t1 + " 1 0 10", "tLink t 1 0 10 0.5 " + w1 + " 1 0 10", ""},
        {"tLink t 0 0 k d " + at("1", "0", "0") + " p", "tLink t 0 0 0 0 " + at("1", "0", "0") + " 0", ""},
        {"tLink t 0 1 1 0 " + at("0"), "", report("tLink", "Null direction")},
        {"tLink t 0 1 1 0 " + at("-0"), "", report("tLink", "Null direction")},
        {"tLink t 0 1 1 0 " + at("x", "y", "z"), "", report("tLink", "Null direction")},
        {"tLink t a a 1 0 " + at("0") + " 2", "", report("tLink", "Null direction")},
        {"tLink t 0 1 1 0 " + at("1e-30", "1e-25", "1e-20"), "", report("tLink", "Null direction")},
        {"tLink t 0 7 1 0 " + at("1"), "", notFound("tLink")},
        {"tLink t -1 0 1 0 " + at("1"), "", notFound("tLink")},
    };
    if (n() >= 2) {
        const std::string nd = n() == 3 ? "1 0 0" : "1 0", nw = n() == 3 ? "0 1 0 0 0 1" : "0 1";
        const std::vector<Case> normals = {
            {"nLink n 0 1 10 0.5 " + nd, "nLink n 0 1 10 0.5 " + nw, ""},
            {"nLink n 0 1 10 0.5 " + nd + " 2 0.5 10", "nLink n 0 1 10 0.5 " + nw + " 2 0.5 10", ""},
            {"nLink n 1 1 10 0.5 " + nd + " 1 0.5", "nLink n 1 1 10 0.5 " + nw + " 1 0.5", ""},
            {"nLink n 0 1 1 0 " + at("0"), "", report("nLink", "Null direction")},
            {"nLink n a a 1 0 " + at("0"), "", report("nLink", "Null direction")},
            {"nLink n 0 1 1 0 " + at("1e-30", "-1e-30", "0"), "", report("nLink", "Null direction")},
            {"nLink n 0 7 1 0 " + nd, "", notFound("nLink")},
            {"nLink n 9 1 1 0 " + nd, "", notFound("nLink")},
        };
        cases.insert(cases.end(), normals.begin(), normals.end());
    }
    if (n() == 2) cases.push_back({"nLink n 0 1 1 0 0 0 5", "", report("nLink", "Null direction")});  // 5 is pow
    if (n() == 3) {
        // a normal along Z alone acts along X and Y
        cases.push_back({"nLink n 0 1 1 0 0 0 5", "nLink n 0 1 1 0 1 0 0 0 1 0", ""});
        cases.push_back({"nLink n 0 1 1 0 0 0 -0.5 2", "nLink n 0 1 1 0 1 0 0 0 1 0 2", ""});
        cases.push_back({"nLink n 0 1 1 0 0 0 1e-30", "nLink n 0 1 1 0 1 0 0 0 1 0", ""});
    }
    std::vector<std::string> msgs = {"mass a 1 1 " + at("0"), "mass a 1 1 " + at("1", "2", "3")};
    Lines expected = {"out1: Mass 0 a 1 1 " + at("0"), "out1: Mass 1 a 1 1 " + at("1", "2", "3")};
    Lines listed;
    int nr = 0;
    for (const Case &k : cases) {
        msgs.push_back(k.msg);
        if (k.echo.empty()) {
            expected.push_back(k.report);
            continue;
        }
        const size_t blank = k.echo.find(' ');
        const std::string rest = std::to_string(nr++) + k.echo.substr(blank);
        expected.push_back("out1: " + k.echo.substr(0, blank) + " " + rest);
        listed.push_back("out1: Link " + rest);
    }
    msgs.push_back("infosL");
    expected.push_back("out1: Mass 0 a 1 1 " + at("0"));
    expected.push_back("out1: Mass 1 a 1 1 " + at("1", "2", "3"));
    for (int i : loopOrder(nr)) expected.push_back(listed[size_t(i)]);
    EXPECT_PD_LINES(run(msgs), expected);
}

// A new item is filed before it is announced, and each link of a group is announced before
// the next one is made: a receiver of an echo that asks the object finds the new item, and
// only the links made so far. A mass created by a receiver of an echo gets the next number.
TEST_P(Creation, EchoesComeAfterFiling)
{
    Patch p;
    const int o = p.wired(cls(), "in", {"out0", ""});
    const int t = p.obj("t a a");
    p.connect(o, 1, t, 0);
    p.probe(t, 1, "out1");
    const int route = p.obj("route iLink Mass");
    p.connect(t, 0, route, 0);
    // on every iLink: ask for the lengths of all links
    const int onLink = p.obj("t b");
    const int getLengths = p.msg("get linksLenghts");
    p.connect(route, 0, onLink, 0);
    p.connect(onLink, 0, getLengths, 0);
    p.connect(getLengths, 0, o, 0);
    // on a Mass of Id x: ask for all positions, then create a mass b
    const int split = p.obj("list split 1");
    const int trim = p.obj("list trim");
    const int onX = p.obj("route x");
    const int tbb = p.obj("t b b");
    const int getPos = p.msg("get massesPos");
    const int newMass = p.msg("mass b 1 1 " + at("7"));
    p.connect(route, 1, split, 0);
    p.connect(split, 1, trim, 0);
    p.connect(trim, 0, onX, 0);
    p.connect(onX, 0, tbb, 0);
    p.connect(tbb, 1, getPos, 0);
    p.connect(tbb, 0, newMass, 0);
    p.connect(getPos, 0, o, 0);
    p.connect(newMass, 0, o, 0);
    p.send_all("in", {"mass x 1 1 " + at("0"), "mass a 1 1 " + at("3"), "mass a 1 1 " + at("11"), "get massesPos a",
                      "link l b a 1 0", "link l 2 3 1 0", "get massesPos"});
    RunResult r = p.run();
    ASSERT_PD_OK(r);
    // the group order of a, from its position replies
    std::vector<int> A;
    for (const std::string &l : r.lines)
        if (startsWith(l, "out0: massesPosId a ")) A.push_back(std::stoi(l.substr(20)) == 3 ? 2 : 3);
    ASSERT_EQ(A.size(), 2u) << r.describe();
    EXPECT_PD_LINES(r, {
                           "out1: Mass 0 x 1 1 " + at("0"),
                           "out0: massesPos 0 " + at("0"),  // the echo's receiver finds the new mass
                           "out1: Mass 1 b 1 1 " + at("7"),  // and one it makes gets the next number
                           "out1: Mass 2 a 1 1 " + at("3"),
                           "out1: Mass 3 a 1 1 " + at("11"),
                           "out0: massesPosId a " + at(A[0] == 2 ? "3" : "11"),
                           "out0: massesPosId a " + at(A[1] == 2 ? "3" : "11"),
                           "out1: iLink 0 l 1 " + std::to_string(A[0]) + " 1 0",
                           "out0: linksLenghts 0 4",
                           "out1: iLink 1 l 1 " + std::to_string(A[1]) + " 1 0",
                           "out0: linksLenghts 0 4",
                           "out0: linksLenghts 1 4",
                           "out1: Link 2 l 2 3 1 0",
                           "out0: massesPos 0 " + at("0"),
                           "out0: massesPos 2 " + at("3"),
                           "out0: massesPos 1 " + at("7"),
                           "out0: massesPos 3 " + at("11"),
                       });
}

// Deletion never gives a number back: the next mass and the next link get the numbers after
// the highest ever given, a deleted number names nothing, and an Id whose members are all
// deleted selects nothing, silently.
TEST_P(Creation, NumbersAreNotReusedAfterDeletion)
{
    std::vector<std::string> msgs;
    Lines expected;
    for (int k = 0; k < 5; ++k) {
        const std::string id = k == 3 ? "d" : "a";
        msgs.push_back("mass " + id + " 1 1 " + at(std::to_string(k)));
        expected.push_back("out1: Mass " + std::to_string(k) + " " + id + " 1 1 " + at(std::to_string(k)));
    }
    msgs.insert(msgs.end(), {"link l 0 1 1 0", "link l 1 2 1 0", "deleteLink 1", "deleteMass 3",
                             "mass e 1 1 " + at("9"), "link l 0 3 1 0", "link l d 0 1 0", "link l 0 d 1 0",
                             "link l d d 1 0", "link l 0 5 1 0", "tLink t 5 4 1 0 " + at("1")});
    expected.insert(expected.end(),
                    {"out1: Link 0 l 0 1 1 0", "out1: Link 1 l 1 2 1 0", "out1: Link deleted 1 l 1 2 1 0",
                     "out1: Mass deleted 3 d 1 1 " + at("3"), "out1: Mass 5 e 1 1 " + at("9"), notFound("link"),
                     "out1: Link 2 l 0 5 1 0", "out1: tLink 3 t 5 4 1 0 " + at("1")});
    EXPECT_PD_LINES(run(msgs), expected);
}

INSTANTIATE_TEST_SUITE_P(Creation, Creation, ::testing::Values(1, 2, 3), classNamed);

// The 1-D class has no normal links: "nLink" with the right count for a normal link is
// refused with its own report, whatever its ends, and with any other count with its syntax
// message, which has nothing but one blank between xa and the parenthesis.
TEST(Creation1D, NoNormalLinks)
{
    const std::string none = "error: velk - nLink : No normal Link in 1D";
    const std::string syntax = "error: velk - nLink Syntax : Id No/Idmass1 No/Idmass2 K D1 xa (pow Lmin Lmax)";
    RunResult r = run_object("velk", {
                                         "mass a 1 1 0",
                                         "mass a 1 1 1",
                                         "nLink n 0 1 10 0.5 1",
                                         "nLink n 0 1 10 0.5 1 2",
                                         "nLink n 0 1 10 0.5 1 2 0.5",
                                         "nLink n 0 1 10 0.5 1 2 0.5 10",
                                         "nLink n a a 10 0.5 1",
                                         "nLink n 0 7 10 0.5 1",
                                         "nLink n 0 1 10 0.5 0",
                                         "nLink n 0 1",
                                         "nLink n 0 1 10 0.5",
                                         "nLink n 0 1 10 0.5 1 2 0.5 10 11",
                                         "nLink",
                                         "infosL",
                                         "link l 0 1 1 0",
                                     });
    EXPECT_PD_LINES(r,
                    {"out1: Mass 0 a 1 1 0", "out1: Mass 1 a 1 1 1", none, none, none, none, none, none, none, syntax,
                     syntax, syntax, syntax, "out1: Mass 0 a 1 1 0", "out1: Mass 1 a 1 1 1", "out1: Link 0 l 0 1 1 0"});
}
