// Objects created, filled and freed, many times over in one Pd: nothing may stay allocated.
//
// The sanitized run of this file is the leak check: LeakSanitizer looks at the heap when Pd
// exits, after the harness has cleared the patch, so a mass, link, Id group or list that an
// object leaves behind when it is freed shows up as a report and fails the run; freeing
// something twice, or touching it after, is reported by AddressSanitizer at once.  The plain
// run checks that every object was really created and filled: the echoes and notices it
// sends are counted.
#include "pd_harness.h"
#include "velk_test_support.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

// x, then 0 for every further axis
std::string co(int n, const std::string &x)
{
    std::string s = x;
    for (int i = 1; i < n; ++i) s += " 0";
    return s;
}

// The selector of a description line "c: SEL ...", "Mass deleted" and "Link deleted" whole.
std::string selectorOf(const std::string &line)
{
    const std::string body = line.substr(3);
    for (const char *two : {"Mass deleted", "Link deleted"})
        if (body.rfind(two, 0) == 0) return two;
    return body.substr(0, body.find(' '));
}

// Builds a model with groups, links of every kind, deleted masses and links, renamed Ids and
// steps, and says which descriptions it makes the object send.
struct Fill {
    Lines messages;
    std::map<std::string, int> descriptions;
    int errors = 0;
};

Fill fill(int n)
{
    Fill f;
    Lines &m = f.messages;
    // masses 0-5 in a, 6-11 in b
    for (int i = 0; i < 12; ++i)
        m.push_back("mass " + std::string(i < 6 ? "a" : "b") + " 1 1 " + co(n, std::to_string(i < 6 ? i : i + 10)));
    m.push_back("link l a b 1 0.1");  // links 0-35
    m.push_back("tLink t 0 1 1 0.1 " + co(n, "1"));  // 36
    m.push_back("link p 4 5 1 0.1 2 0.5 100");  // 37
    m.push_back(std::string("nLink n 2 3 1 0.1 ") + (n == 1 ? "1" : n == 2 ? "0 1" : "0 0 1"));  // 38, not in 1-D
    m.push_back("deleteMass 0");  // its 6 group links and link 36
    m.push_back("deleteLink 37");
    m.push_back("setMassId a c");
    m.push_back("setLinkId l k");
    m.push_back("forceX c 1");
    for (int i = 0; i < 3; ++i) m.push_back("bang");
    m.push_back("mass d 1 1 " + co(n, "30"));  // 12
    m.push_back("link q c d 1 0.1");  // 5 more
    m.push_back("deleteMass 7");  // its 5 group links that are left
    m.push_back("bang");
    f.descriptions = {{"Mass", 13}, {"iLink", 36 + 5},    {"tLink", 1},
                      {"Link", 1},  {"Link deleted", 13}, {"Mass deleted", 2}};
    if (n >= 2)
        f.descriptions["nLink"] = 1;
    else
        f.errors = 1;  // no normal links in 1-D
    return f;
}

// Each round: a new subpatch content of six objects (two of each class), each wired from
// [r fK] and to a probe on its control outlet, filled; three of them are then reset and
// filled a little again; then the next round clears the subpatch, which frees them all.
TEST(Lifetime, ObjectsCreatedFilledAndFreedInRounds)
{
    const int rounds = 25, objects = 6;
    Patch p;
    int mark = p.obj("r mark");
    p.probe(mark, 0, "mark");
    p.raw("#N canvas 0 0 400 300 dyn 0;\n#X restore 20 300 pd dyn;", 1);

    std::map<std::string, int> perRound;
    int errorsPerRound = 0;
    for (int k = 0; k < objects; ++k) {
        const int n = 1 + k % 3;
        const Fill f = fill(n);
        for (const auto &[sel, count] : f.descriptions) perRound[sel] += count;
        errorsPerRound += f.errors;
        if (k >= 3) {
            perRound["Reset"] += 1;
            perRound["Mass"] += 2;
            perRound["iLink"] += 4;
        }
    }

    for (int r = 0; r < rounds; ++r) {
        p.send("mark", "round" + std::to_string(r));
        p.send("pd-dyn", "clear");
        for (int k = 0; k < objects; ++k) {
            const int n = 1 + k % 3, y = 10 + 90 * k;
            p.send("pd-dyn", "obj 10 " + std::to_string(y) + " r f" + std::to_string(k));
            p.send("pd-dyn", "obj 10 " + std::to_string(y + 30) + " " + className(n));
            p.send("pd-dyn", "obj 10 " + std::to_string(y + 60) + " velkprobe c");
            p.send("pd-dyn", "connect " + std::to_string(3 * k) + " 0 " + std::to_string(3 * k + 1) + " 0");
            p.send("pd-dyn", "connect " + std::to_string(3 * k + 1) + " 1 " + std::to_string(3 * k + 2) + " 0");
        }
        for (int k = 0; k < objects; ++k) {
            const int n = 1 + k % 3;
            const std::string to = "f" + std::to_string(k);
            p.send_all(to, fill(n).messages);
            if (k >= 3)
                p.send_all(to, {"reset", "mass a 1 1 " + co(n, "0"), "mass a 1 1 " + co(n, "1"), "link l a a 1 0.1"});
        }
    }
    p.send("mark", "end");
    RunResult res = p.run();
    EXPECT_PD_OK(res);

    // what each round's objects sent
    for (int r = 0; r < rounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        auto it = std::find(res.lines.begin(), res.lines.end(), "mark: round" + std::to_string(r));
        ASSERT_NE(it, res.lines.end()) << res.describe();
        std::map<std::string, int> seen;
        int errors = 0;
        for (++it; it != res.lines.end() && it->rfind("mark: ", 0) != 0; ++it) {
            if (it->rfind("c: ", 0) == 0)
                ++seen[selectorOf(*it)];
            else if (*it == "error: velk - nLink : No normal Link in 1D")
                ++errors;
            else
                ADD_FAILURE() << "unexpected: " << *it;
        }
        EXPECT_EQ(seen, perRound);
        EXPECT_EQ(errors, errorsPerRound);
    }
}

// Objects holding a large model (groups of 20, hundreds of links over groups, deleted masses
// and links, renamed Ids, empty groups, a drag) are freed with their patch, the way Pd frees
// them when a patch is closed.
TEST(Lifetime, FullModelFreedWithItsPatch)
{
    Patch p;
    for (int n = 1; n <= 3; ++n) {
        const std::string in = "in" + std::to_string(n);
        p.wired(className(n), in, {"", ""});
        Lines m;
        for (int i = 0; i < 60; ++i)
            m.push_back("mass " + std::string(1, char('a' + i % 3)) + " " + (i % 7 ? "1" : "0") + " 1 " +
                        co(n, std::to_string(i)));
        m.push_back("link l a b 1 0.1");  // 400
        m.push_back("iLink m b c 1 0.1 1 0 50");  // 400
        m.push_back("tLink t a a 1 0.1 " + co(n, "1"));  // 400, each mass of a with itself too
        if (n >= 2) m.push_back("nLink u c c 1 0.1 " + co(n, "1"));
        for (int i = 0; i < 60; i += 4) m.push_back("deleteMass " + std::to_string(i));
        for (int i = 1; i < 1200; i += 9) m.push_back("deleteLink " + std::to_string(i));
        m.push_back("setMassId a b");  // a stays, empty
        m.push_back("setLinkId l m");
        m.push_back("forceX b 1");
        for (int i = 0; i < 10; ++i) m.push_back("bang");
        if (n >= 2) m.push_back("grabMass 5 5 1");
        m.push_back("deleteMass 1");
        m.push_back("get linksLenghtsMean");
        p.send_all(in, m);
    }
    RunResult r = p.run();
    EXPECT_PD_OK(r);
    for (const std::string &e : r.errors())  // links that went with their masses
        EXPECT_NE(e.find(" - deleteLink : Index not found"), std::string::npos) << e;
}

// An object that never got a message, and one emptied again by deleting everything, are
// freed as well.
TEST(Lifetime, EmptyAndEmptiedObjectsFreed)
{
    Patch p;
    for (int n = 1; n <= 3; ++n) {
        p.wired(className(n), "", {});
        const std::string in = "in" + std::to_string(n);
        int o = p.wired(className(n), in, {"", "c" + std::to_string(n)});
        (void)o;
        p.send_all(in, {"mass a 1 1 " + co(n, "0"), "mass a 1 1 " + co(n, "1"), "link l a a 1 0.1", "deleteLink 0",
                        "deleteMass 0", "deleteMass 1", "infosL"});
    }
    RunResult r = p.run();
    EXPECT_PD_OK(r);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(r.from("c" + std::to_string(n)).size(), 2u + 4u + 1u + 3u + 2u)
            << "2 masses, 4 links, then 1 + 3 links and 2 masses deleted, and nothing left to list";
}

}  // namespace
