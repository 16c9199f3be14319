// Messages that a patch sends back to the object while one of its handlers is still emitting.
//
// Outlets call into the patch synchronously, so a reply can reach the object's inlet in the
// middle of "deleteMass", "infosL", "get", a group "link" or "reset".  Each case below wires
// one kind of reply straight back: the object's outlet goes to a probe first and then through
// [route SELECTOR] and a gate that lets one message pass (opened by the driver right before
// the message under test) to a message box whose output goes back into the inlet.  What the
// patch sees, in order, is compared exactly, and then "infosL", "get massesPos",
// "get linksPos" and "massesPosL" show that the registries agree afterwards: every listed
// link joins listed masses, numbers are unique, the list output matches.  The sanitized run
// of this file is what shows that nothing freed is touched.
//
// Several cases share one Pd run: each gets its own object, its own receivers and a marker
// line on [velkprobe mark] before its output, and is compared on its own.
#include "pd_harness.h"
#include "velk_test_support.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

const std::string LD = "Link deleted", MD = "Mass deleted";

// A mass or a link as the final listing should show it. Every mass of these cases is mobile
// with mass value 1 and lies on the X axis; every link has K 2 and D1 0.5.
struct FinalMass {
    int nr;
    std::string id;
    std::string x;
};
struct FinalLink {
    int nr;
    std::string id;
    int m1, m2;
    std::string extra = {};  // direction atoms, if any
};

// How a row is wired: the patch, the object, the [t a a] after each outlet (whose left outlet
// is free for the feedback) and the name of the row's gate receiver.
using Wiring = std::function<void(Patch &, int obj, const int tee[2], const std::string &gate)>;
using Expect = std::function<Lines(const Lines &actual)>;

class Reentrancy : public EachClass {
protected:
    std::string mass(const std::string &id, const std::string &x) const { return "mass " + id + " 1 1 " + at(x); }
    std::string massDesc(const std::string &sel, int nr, const std::string &id, const std::string &x) const
    {
        return "out1: " + sel + " " + std::to_string(nr) + " " + id + " 1 1 " + at(x);
    }
    static std::string linkDesc(const std::string &sel, int nr, const std::string &id, int m1, int m2,
                                const std::string &extra = "")
    {
        return "out1: " + sel + " " + std::to_string(nr) + " " + id + " " + std::to_string(m1) + " " +
               std::to_string(m2) + " 2 0.5" + (extra.empty() ? "" : " " + extra);
    }

    // What "infosL", "get massesPos", "get linksPos" and "massesPosL" give for a model (masses
    // and links in any order; the object lists them in the order of their bit-reversed numbers).
    Lines state(std::vector<FinalMass> masses, std::vector<FinalLink> links, bool massDeleted) const
    {
        auto byKey = [](int a, int b) { return reverseBits(uint32_t(a)) < reverseBits(uint32_t(b)); };
        std::sort(masses.begin(), masses.end(),
                  [&](const FinalMass &a, const FinalMass &b) { return byKey(a.nr, b.nr); });
        std::sort(links.begin(), links.end(),
                  [&](const FinalLink &a, const FinalLink &b) { return byKey(a.nr, b.nr); });
        auto xOf = [&](int nr) {
            for (const FinalMass &m : masses)
                if (m.nr == nr) return m.x;
            ADD_FAILURE() << "the expected model has a link to a missing mass " << nr;
            return std::string("?");
        };
        Lines out;
        for (const FinalMass &m : masses) out.push_back(massDesc("Mass", m.nr, m.id, m.x));
        for (const FinalLink &l : links) out.push_back(linkDesc("Link", l.nr, l.id, l.m1, l.m2, l.extra));
        for (const FinalMass &m : masses) out.push_back("out0: massesPos " + std::to_string(m.nr) + " " + at(m.x));
        for (const FinalLink &l : links)
            out.push_back("out0: linksPos " + std::to_string(l.nr) + " " + at(xOf(l.m1)) + " " + at(xOf(l.m2)));
        if (massDeleted)
            out.push_back(forbidden("massesPosL"));
        else {
            std::string list = "out0: massesPosL";
            std::vector<FinalMass> byNr = masses;
            std::sort(byNr.begin(), byNr.end(), [](const FinalMass &a, const FinalMass &b) { return a.nr < b.nr; });
            for (size_t i = 0; i < byNr.size(); ++i) {
                EXPECT_EQ(byNr[i].nr, int(i)) << "the expected model is not numbered 0 to count-1";
                list += " " + at(byNr[i].x);
            }
            out.push_back(list);
        }
        return out;
    }
    static const Lines &stateQueries()
    {
        static const Lines q = {"infosL", "get massesPos", "get linksPos", "massesPosL"};
        return q;
    }

    static Lines cat(Lines a, const Lines &b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static Expect exactly(Lines lines)
    {
        return [lines](const Lines &) { return lines; };
    }

    // outlet -> [route ROUTE] -> a gate that passes one message each time it is opened ->
    // [ANSWER( -> inlet
    static Wiring oneShot(int outlet, const std::string &route, const std::string &answer)
    {
        return [=](Patch &p, int obj, const int tee[2], const std::string &gate) {
            int r = p.obj("route " + route);
            p.connect(tee[outlet], 0, r, 0);
            int g = p.obj("spigot");
            p.connect(r, 0, g, 0);
            int open = p.obj("r " + gate);
            p.connect(open, 0, g, 1);
            int t = p.obj("t a b");
            p.connect(g, 0, t, 0);
            int shut = p.msg("0");
            p.connect(t, 1, shut, 0);
            p.connect(shut, 0, g, 1);
            int a = p.msg(answer);
            p.connect(t, 0, a, 0);
            p.connect(a, 0, obj, 0);
        };
    }

    struct Row {
        std::string name;
        Lines setup;  // output not compared
        Lines action;  // sent with the gate open
        Lines after;  // sent with the gate shut
        Expect expect;  // the output of action and after, from the marker on
        Wiring wiring;
    };
    std::vector<Row> rows;

    void row(const std::string &name, const Lines &setup, const Lines &action, const Wiring &wiring,
             const Expect &expect, const Lines &after = stateQueries())
    {
        rows.push_back(Row{name, setup, action, after, expect, wiring});
    }

    // One Pd run for all rows, then each row's output on its own.
    void runRows()
    {
        Patch p;
        int mark = p.obj("r mark");
        p.probe(mark, 0, "mark");
        for (size_t k = 0; k < rows.size(); ++k) {
            const std::string in = "in" + std::to_string(k), gate = "gate" + std::to_string(k);
            int o = p.wired(cls(), in, {"", ""});
            int tee[2];
            for (int i = 0; i < 2; ++i) {
                // the probe first (right outlet of [t a a]), then the feedback
                tee[i] = p.obj("t a a");
                p.connect(o, i, tee[i], 0);
                p.probe(tee[i], 1, "out" + std::to_string(i));
            }
            rows[k].wiring(p, o, tee, gate);
            p.send("mark", "setup" + std::to_string(k));
            p.send_all(in, rows[k].setup);
            p.send("mark", "go" + std::to_string(k));
            p.send(gate, "1");
            p.send_all(in, rows[k].action);
            p.send(gate, "0");
            p.send_all(in, rows[k].after);
        }
        p.send("mark", "end");
        RunResult r = p.run();
        EXPECT_PD_OK(r);
        for (size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(cls() + ", " + rows[k].name);
            const std::string go = "mark: go" + std::to_string(k);
            auto it = std::find(r.lines.begin(), r.lines.end(), go);
            if (it == r.lines.end()) {
                ADD_FAILURE() << "no output from here on\n" << r.describe();
                return;
            }
            Lines seg;
            for (++it; it != r.lines.end() && it->rfind("mark: ", 0) != 0; ++it) seg.push_back(*it);
            EXPECT_TRUE(SameLines(rows[k].expect(seg), seg));
        }
    }

    // Masses 0 (Id a, x 0), 1 and 2 (Id b, x 1 and 2); links 0: 0-1, 1: 0-2, 2: 1-2.
    Lines triangle() const
    {
        return {mass("a", "0"),     mass("b", "1"),     mass("b", "2"),
                "link l 0 1 2 0.5", "link l 0 2 2 0.5", "link l 1 2 2 0.5"};
    }
};

// ---- "deleteMass" answered while it announces the links of the mass -----------------------

TEST_P(Reentrancy, DeleteMassAnsweredWhileItsLinksAreAnnounced)
{
    auto onFirstLinkDeleted = [&](const std::string &answer) { return oneShot(1, "Link\\ deleted", answer); };
    const FinalMass m1{1, "b", "1"}, m2{2, "b", "2"};

    // The other end goes too: its links are announced (but the one already being announced
    // outside, which goes without a second notice), then it; then the outer deletion goes on.
    row("other end", triangle(), {"deleteMass 0"}, onFirstLinkDeleted("deleteMass $4"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), linkDesc(LD, 2, "l", 1, 2), massDesc(MD, 1, "b", "1"),
                     linkDesc(LD, 1, "l", 0, 2), massDesc(MD, 0, "a", "0")},
                    state({m2}, {}, true))));

    // The next link of the mass goes first; the outer loop does not see it again.
    row("next link", triangle(), {"deleteMass 0"}, onFirstLinkDeleted("deleteLink 1"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), linkDesc(LD, 1, "l", 0, 2), massDesc(MD, 0, "a", "0")},
                    state({m1, m2}, {{2, "l", 1, 2}}, true))));

    // The link being announced, deleted from inside: announced once, deleted once.
    row("same link", triangle(), {"deleteMass 0"}, onFirstLinkDeleted("deleteLink $1"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), linkDesc(LD, 1, "l", 0, 2), massDesc(MD, 0, "a", "0")},
                    state({m1, m2}, {{2, "l", 1, 2}}, true))));

    // "reset" empties the model; the deletion announces its mass last, and the model stays
    // empty and numbered from 0, so the list outputs work.
    row("reset", triangle(), {"deleteMass 0"}, onFirstLinkDeleted("reset"),
        exactly(cat(cat({linkDesc(LD, 0, "l", 0, 1), "out1: Reset", massDesc(MD, 0, "a", "0")}, state({}, {}, false)),
                    {massDesc("Mass", 0, "n", "5")})),
        cat(stateQueries(), {mass("n", "5")}));

    // A mass created right after that "reset" gets number 0, so the late notice names the
    // number the new mass now carries; the new mass stays.
    row("reset and a new mass", triangle(), {"deleteMass 0"}, onFirstLinkDeleted("reset, " + mass("n", "5")),
        exactly(
            cat({linkDesc(LD, 0, "l", 0, 1), "out1: Reset", massDesc("Mass", 0, "n", "5"), massDesc(MD, 0, "a", "0")},
                state({{0, "n", "5"}}, {}, false))));

    // Linking to the dying mass: by number it is not found, by Id it is in no group any more.
    row("links to the dying mass", triangle(), {"deleteMass 0"},
        onFirstLinkDeleted("link x $3 $4 2 0.5, link x $4 $3 2 0.5, link x a b 2 0.5, iLink x b a 2 0.5, "
                           "tLink x 0 b 2 0.5 " +
                           at("1") + ", link x 1 2 2 0.5"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), notFound("link"), notFound("link"), notFound("tLink"),
                     linkDesc("Link", 3, "x", 1, 2), linkDesc(LD, 1, "l", 0, 2), massDesc(MD, 0, "a", "0")},
                    state({m1, m2}, {{2, "l", 1, 2}, {3, "x", 1, 2}}, true))));

    // The list outputs are refused from the moment the deletion starts; "get" no longer
    // names the dying mass.
    row("list outputs and get", triangle(), {"deleteMass 0"},
        onFirstLinkDeleted("massesPosL, massesPosXL, massesForcesL, get massesPos, get massesPos 0 1"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), forbidden("massesPosL"), forbidden("massesPosXL"),
                     forbidden("massesForcesL"), "out0: massesPos 2 " + at("2"), "out0: massesPos 1 " + at("1"),
                     "out0: massesPosNo 1 " + at("1"), linkDesc(LD, 1, "l", 0, 2), massDesc(MD, 0, "a", "0")},
                    state({m1, m2}, {{2, "l", 1, 2}}, true))));

    // What a patch sees while the links of a mass are being announced: the mass itself is
    // no longer listed, but its links that are still to go are, with their ends.
    row("listing", triangle(), {"deleteMass 0"}, onFirstLinkDeleted("infosL, get linksPos"),
        exactly(
            cat({linkDesc(LD, 0, "l", 0, 1), massDesc("Mass", 2, "b", "2"), massDesc("Mass", 1, "b", "1"),
                 linkDesc("Link", 0, "l", 0, 1), linkDesc("Link", 2, "l", 1, 2), linkDesc("Link", 1, "l", 0, 2),
                 "out0: linksPos 0 " + at("0") + " " + at("1"), "out0: linksPos 2 " + at("1") + " " + at("2"),
                 "out0: linksPos 1 " + at("0") + " " + at("2"), linkDesc(LD, 1, "l", 0, 2), massDesc(MD, 0, "a", "0")},
                state({m1, m2}, {{2, "l", 1, 2}}, true))));

    // A second deletion of the same mass from inside finds nothing.
    row("same mass", triangle(), {"deleteMass 0"}, onFirstLinkDeleted("deleteMass 0, deleteMass $3"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), notFound("deleteMass"), notFound("deleteMass"),
                     linkDesc(LD, 1, "l", 0, 2), massDesc(MD, 0, "a", "0")},
                    state({m1, m2}, {{2, "l", 1, 2}}, true))));
    runRows();
}

// ---- "deleteLink" answered while it announces the link -------------------------------------

TEST_P(Reentrancy, DeleteLinkAnsweredWhileItIsAnnounced)
{
    auto onLinkDeleted = [&](const std::string &answer) { return oneShot(1, "Link\\ deleted", answer); };
    const FinalMass m0{0, "a", "0"}, m1{1, "b", "1"}, m2{2, "b", "2"};

    // Its first end goes, and with it the link (without a second notice) and the other link
    // of that mass.
    row("first end", triangle(), {"deleteLink 0"}, onLinkDeleted("deleteMass $3"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), linkDesc(LD, 1, "l", 0, 2), massDesc(MD, 0, "a", "0")},
                    state({m1, m2}, {{2, "l", 1, 2}}, true))));
    row("same link", triangle(), {"deleteLink 0"}, onLinkDeleted("deleteLink $1"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1)}, state({m0, m1, m2}, {{1, "l", 0, 2}, {2, "l", 1, 2}}, false))));
    row("reset", triangle(), {"deleteLink 0"}, onLinkDeleted("reset"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), "out1: Reset"}, state({}, {}, false))));
    // A new link between the same ends, made while the old one is announced, stays.
    row("relink", triangle(), {"deleteLink 0"}, onLinkDeleted("link y $3 $4 2 0.5"),
        exactly(cat({linkDesc(LD, 0, "l", 0, 1), linkDesc("Link", 3, "y", 0, 1)},
                    state({m0, m1, m2}, {{1, "l", 0, 2}, {2, "l", 1, 2}, {3, "y", 0, 1}}, false))));
    runRows();
}

// ---- "infosL" answered while it lists ------------------------------------------------------

TEST_P(Reentrancy, InfosLAnsweredWhileItLists)
{
    // masses 0, 1 (a) and 2, 3 (b) at x = nr; links 0: 0-1, 1: 2-3, 2: 1-2.
    // Listed in the order masses 0 2 1 3, links 0 2 1.
    const Lines setup = {mass("a", "0"),     mass("a", "1"),     mass("b", "2"),    mass("b", "3"),
                         "link l 0 1 2 0.5", "link l 2 3 2 0.5", "link l 1 2 2 0.5"};
    const FinalMass m0{0, "a", "0"}, m1{1, "a", "1"}, m2{2, "b", "2"}, m3{3, "b", "3"};
    auto onFirstMass = [&](const std::string &answer) { return oneShot(1, "Mass", answer); };
    const std::string M0 = massDesc("Mass", 0, "a", "0"), M1 = massDesc("Mass", 1, "a", "1"),
                      M2 = massDesc("Mass", 2, "b", "2"), M3 = massDesc("Mass", 3, "b", "3");
    const std::string L0 = linkDesc("Link", 0, "l", 0, 1), L1 = linkDesc("Link", 1, "l", 2, 3),
                      L2 = linkDesc("Link", 2, "l", 1, 2);

    // What has been deleted meanwhile is not listed any more; nothing is listed twice.
    row("mass not yet listed", setup, {"infosL"}, onFirstMass("deleteMass 2"),
        exactly(cat({M0, linkDesc(LD, 1, "l", 2, 3), linkDesc(LD, 2, "l", 1, 2), massDesc(MD, 2, "b", "2"), M1, M3, L0},
                    state({m0, m1, m3}, {{0, "l", 0, 1}}, true))));
    row("link not yet listed", setup, {"infosL"}, onFirstMass("deleteLink 1"),
        exactly(cat({M0, linkDesc(LD, 1, "l", 2, 3), M2, M1, M3, L0, L2},
                    state({m0, m1, m2, m3}, {{0, "l", 0, 1}, {2, "l", 1, 2}}, false))));
    row("mass just listed", setup, {"infosL"}, onFirstMass("deleteMass 0"),
        exactly(cat({M0, linkDesc(LD, 0, "l", 0, 1), massDesc(MD, 0, "a", "0"), M2, M1, M3, L2, L1},
                    state({m1, m2, m3}, {{1, "l", 2, 3}, {2, "l", 1, 2}}, true))));
    // After "reset" the listing stops: nothing that was there is listed any more.
    row("reset", setup, {"infosL"}, onFirstMass("reset"), exactly(cat({M0, "out1: Reset"}, state({}, {}, false))));
    // Masses created meanwhile are not part of the listing that is running.
    row("reset and a new mass", setup, {"infosL"}, onFirstMass("reset, " + mass("n", "5")),
        exactly(cat({M0, "out1: Reset", massDesc("Mass", 0, "n", "5")}, state({{0, "n", "5"}}, {}, false))));
    row("new mass", setup, {"infosL"}, onFirstMass(mass("n", "5")),
        exactly(cat({M0, massDesc("Mass", 4, "n", "5"), M2, M1, M3, L0, L2, L1},
                    state({m0, m1, m2, m3, {4, "n", "5"}}, {{0, "l", 0, 1}, {1, "l", 2, 3}, {2, "l", 1, 2}}, false))));
    // Answered on the first link: the links of the deleted mass are not listed.
    row("while listing links", setup, {"infosL"}, oneShot(1, "Link", "deleteMass 2"),
        exactly(
            cat({M0, M2, M1, M3, L0, linkDesc(LD, 1, "l", 2, 3), linkDesc(LD, 2, "l", 1, 2), massDesc(MD, 2, "b", "2")},
                state({m0, m1, m3}, {{0, "l", 0, 1}}, true))));
    // A listing inside a listing.
    row("nested listing", setup, {"infosL"}, onFirstMass("deleteLink 0, infosL"),
        exactly(cat({M0, linkDesc(LD, 0, "l", 0, 1), M0, M2, M1, M3, L2, L1, M2, M1, M3, L2, L1},
                    state({m0, m1, m2, m3}, {{1, "l", 2, 3}, {2, "l", 1, 2}}, false))));
    runRows();
}

// ---- "get" answered while it replies -------------------------------------------------------

TEST_P(Reentrancy, GetAnsweredWhileItReplies)
{
    // masses 0 (a, x 0), 1 and 2 (b, both at x 4), 3 (a, x 8); links 0: 0-1, 1: 2-3, 2: 1-2.
    const Lines setup = {mass("a", "0"),     mass("b", "4"),     mass("b", "4"),    mass("a", "8"),
                         "link l 0 1 2 0.5", "link l 2 3 2 0.5", "link l 1 2 2 0.5"};
    const FinalMass m0{0, "a", "0"}, m1{1, "b", "4"}, m2{2, "b", "4"}, m3{3, "a", "8"};
    const Lines deleted2 = {linkDesc(LD, 1, "l", 2, 3), linkDesc(LD, 2, "l", 1, 2), massDesc(MD, 2, "b", "4")};
    const Lines without2 = state({m0, m1, m3}, {{0, "l", 0, 1}}, true);

    // All items: what goes meanwhile gets no reply.
    row("masses, delete one", setup, {"get massesPos"}, oneShot(0, "massesPos", "deleteMass 2"),
        exactly(cat(cat({"out0: massesPos 0 " + at("0")}, deleted2),
                    cat({"out0: massesPos 1 " + at("4"), "out0: massesPos 3 " + at("8")}, without2))));
    row("masses, reset", setup, {"get massesPos"}, oneShot(0, "massesPos", "reset"),
        exactly(cat({"out0: massesPos 0 " + at("0"), "out1: Reset"}, state({}, {}, false))));
    // By number: each atom is looked up when its turn comes.
    row("masses by number", setup, {"get massesPos 0 2 1 2"}, oneShot(0, "massesPosNo", "deleteMass 2"),
        exactly(
            cat(cat({"out0: massesPosNo 0 " + at("0")}, deleted2), cat({"out0: massesPosNo 1 " + at("4")}, without2))));
    // By Id (both members of b at the same place, so the group order does not show): the
    // member not yet answered is gone; the next atom is answered.
    row("masses by Id", setup, {"get massesPos b 0"}, oneShot(0, "massesPosId", "deleteMass 1, deleteMass 2"),
        exactly(cat({"out0: massesPosId b " + at("4"), linkDesc(LD, 0, "l", 0, 1), linkDesc(LD, 2, "l", 1, 2),
                     massDesc(MD, 1, "b", "4"), linkDesc(LD, 1, "l", 2, 3), massDesc(MD, 2, "b", "4"),
                     "out0: massesPosNo 0 " + at("0")},
                    state({m0, m3}, {}, true))));
    row("masses by Id, reset", setup, {"get massesPos b 0"}, oneShot(0, "massesPosId", "reset"),
        exactly(cat({"out0: massesPosId b " + at("4"), "out1: Reset"}, state({}, {}, false))));
    // Renamed meanwhile: the members the reply started with are all answered, each under
    // the Id it carries when its turn comes.
    row("masses by Id, renamed", setup, {"get massesPos b"}, oneShot(0, "massesPosId", "setMassId b c"),
        exactly(cat(
            {"out0: massesPosId b " + at("4"), "out0: massesPosId c " + at("4")},
            state({m0, {1, "c", "4"}, {2, "c", "4"}, m3}, {{0, "l", 0, 1}, {1, "l", 2, 3}, {2, "l", 1, 2}}, false))));
    // Links: a deleted mass takes its links out of the replies.
    row("links, delete a mass", setup, {"get linksPos"}, oneShot(0, "linksPos", "deleteMass 2"),
        exactly(cat(cat({"out0: linksPos 0 " + at("0") + " " + at("4")}, deleted2), without2)));
    row("lengths, delete links", setup, {"get linksLenghts"}, oneShot(0, "linksLenghts", "deleteLink 2, deleteLink 1"),
        exactly(cat({"out0: linksLenghts 0 4", linkDesc(LD, 2, "l", 1, 2), linkDesc(LD, 1, "l", 2, 3)},
                    state({m0, m1, m2, m3}, {{0, "l", 0, 1}}, false))));
    row("lengths, reset", setup, {"get linksLenghts 0 1 2"}, oneShot(0, "linksLenghtsNo", "reset"),
        exactly(cat({"out0: linksLenghtsNo 0 4", "out1: Reset"}, state({}, {}, false))));
    // A list output is complete before it is sent; the deletion it provokes blocks the next.
    row("list output", setup, {"massesPosL"}, oneShot(0, "massesPosL", "deleteMass 0, massesPosL"),
        exactly(cat({"out0: massesPosL " + at("0") + " " + at("4") + " " + at("4") + " " + at("8"),
                     linkDesc(LD, 0, "l", 0, 1), massDesc(MD, 0, "a", "0"), forbidden("massesPosL")},
                    state({m1, m2, m3}, {{1, "l", 2, 3}, {2, "l", 1, 2}}, true))));
    // A statistic is one reply; the deletion after it changes the next one.
    row("statistic", setup, {"get massesPosMean", "get massesPosMean"}, oneShot(0, "massesPosMean", "deleteMass 3"),
        exactly(cat({"out0: massesPosMean " + at("4"), linkDesc(LD, 1, "l", 2, 3), massDesc(MD, 3, "a", "8"),
                     "out0: massesPosMean " + at("2.66666675")},
                    state({m0, m1, m2}, {{0, "l", 0, 1}, {2, "l", 1, 2}}, true))));
    runRows();
}

// ---- group "link" answered while it announces each new link --------------------------------

// Which masses a group link joins first depends on the group order (by item identity), so
// these rows read the ends of the first link from the output and expect the rest from them.
TEST_P(Reentrancy, GroupLinkAnsweredWhileItCreates)
{
    // masses 0, 1 (a, at x 0) and 2, 3 (b, at x 1)
    const Lines setup = {mass("a", "0"), mass("a", "0"), mass("b", "1"), mass("b", "1")};
    auto x = [](int nr) { return nr < 2 ? std::string("0") : std::string("1"); };
    auto masses = [&](std::vector<int> gone) {
        std::vector<FinalMass> out;
        for (int nr = 0; nr < 4; ++nr)
            if (std::find(gone.begin(), gone.end(), nr) == gone.end()) out.push_back({nr, nr < 2 ? "a" : "b", x(nr)});
        return out;
    };
    // the ends of the first "iLink" description, or -1
    auto firstEnds = [](const Lines &actual, int &A, int &B) {
        A = B = -1;
        if (actual.empty()) return;
        const std::vector<std::string> w = words(actual[0]);
        if (w.size() >= 6 && w[1] == "iLink") {
            A = std::stoi(w[4]);
            B = std::stoi(w[5]);
        }
    };
    const std::string dir = at("1");
    for (const char *message : {"link", "iLink", "tLink"}) {
        const std::string sel = message;
        const std::string extra = sel == "tLink" ? dir : "";
        const std::string create = sel + " l a b 2 0.5" + (extra.empty() ? "" : " " + extra);

        // The b end of the first link goes: the loop goes on without it.
        row(sel + ", second end", setup, {create}, oneShot(1, "iLink", "deleteMass $4"), [=](const Lines &actual) {
            int A, B;
            firstEnds(actual, A, B);
            const int A2 = 1 - A, B2 = 5 - B;
            return cat({linkDesc("iLink", 0, "l", A, B, extra), linkDesc(LD, 0, "l", A, B, extra),
                        massDesc(MD, B, "b", x(B)), linkDesc("iLink", 1, "l", A, B2, extra),
                        linkDesc("iLink", 2, "l", A2, B2, extra)},
                       state(masses({B}), {{1, "l", A, B2, extra}, {2, "l", A2, B2, extra}}, true));
        });
        // The a end of the first link goes: none of its further links is made.
        row(sel + ", first end", setup, {create}, oneShot(1, "iLink", "deleteMass $3"), [=](const Lines &actual) {
            int A, B;
            firstEnds(actual, A, B);
            const int A2 = 1 - A, B2 = 5 - B;
            return cat({linkDesc("iLink", 0, "l", A, B, extra), linkDesc(LD, 0, "l", A, B, extra),
                        massDesc(MD, A, "a", x(A)), linkDesc("iLink", 1, "l", A2, B, extra),
                        linkDesc("iLink", 2, "l", A2, B2, extra)},
                       state(masses({A}), {{1, "l", A2, B, extra}, {2, "l", A2, B2, extra}}, true));
        });
    }
    // Both a masses go: nothing more is made.
    row("both firsts", setup, {"link l a b 2 0.5"}, oneShot(1, "iLink", "deleteMass 0, deleteMass 1"),
        [=](const Lines &actual) {
            int A, B;
            firstEnds(actual, A, B);
            Lines out = {linkDesc("iLink", 0, "l", A, B)};
            if (A == 0)
                out = cat(out, {linkDesc(LD, 0, "l", 0, B), massDesc(MD, 0, "a", "0"), massDesc(MD, 1, "a", "0")});
            else
                out = cat(out, {massDesc(MD, 0, "a", "0"), linkDesc(LD, 0, "l", 1, B), massDesc(MD, 1, "a", "0")});
            return cat(out, state(masses({0, 1}), {}, true));
        });
    row("reset", setup, {"link l a b 2 0.5"}, oneShot(1, "iLink", "reset"), [=](const Lines &actual) {
        int A, B;
        firstEnds(actual, A, B);
        return cat({linkDesc("iLink", 0, "l", A, B), "out1: Reset"}, state({}, {}, false));
    });
    // "reset" and a new group a: the running loop works on the masses it started with, all
    // gone, and makes nothing more.
    row("reset and new masses", setup, {"link l a b 2 0.5"},
        oneShot(1, "iLink", "reset, " + mass("a", "5") + ", " + mass("b", "6")), [=](const Lines &actual) {
            int A, B;
            firstEnds(actual, A, B);
            return cat({linkDesc("iLink", 0, "l", A, B), "out1: Reset", massDesc("Mass", 0, "a", "5"),
                        massDesc("Mass", 1, "b", "6")},
                       state({{0, "a", "5"}, {1, "b", "6"}}, {}, false));
        });
    // One end by number, which goes.
    row("number and Id", setup, {"link l 0 b 2 0.5"}, oneShot(1, "iLink", "deleteMass 0"), [=](const Lines &actual) {
        int A, B;
        firstEnds(actual, A, B);
        return cat({linkDesc("iLink", 0, "l", 0, B), linkDesc(LD, 0, "l", 0, B), massDesc(MD, 0, "a", "0")},
                   state(masses({0}), {}, true));
    });
    row("Id and number", setup, {"link l a 2 2 0.5"}, oneShot(1, "iLink", "deleteMass 2"), [=](const Lines &actual) {
        int A, B;
        firstEnds(actual, A, B);
        return cat({linkDesc("iLink", 0, "l", A, 2), linkDesc(LD, 0, "l", A, 2), massDesc(MD, 2, "b", "1")},
                   state(masses({2}), {}, true));
    });
    // A link made from inside takes the next number; the loop goes on after it.
    row("link inside", setup, {"link l a 2 2 0.5"}, oneShot(1, "iLink", "link k 3 3 2 0.5"), [=](const Lines &actual) {
        int A, B;
        firstEnds(actual, A, B);
        return cat(
            {linkDesc("iLink", 0, "l", A, 2), linkDesc("Link", 1, "k", 3, 3), linkDesc("iLink", 2, "l", 1 - A, 2)},
            state(masses({}), {{0, "l", A, 2}, {1, "k", 3, 3}, {2, "l", 1 - A, 2}}, false));
    });
    runRows();
}

// ---- "reset" answered while it announces "Reset" -------------------------------------------

TEST_P(Reentrancy, ResetAnsweredWhileItAnnounces)
{
    const Lines setup = {mass("a", "1"), mass("a", "2"), "link l 0 1 2 0.5", "deleteMass 0"};
    row("new mass", setup, {"reset"}, oneShot(1, "Reset", mass("n", "5")),
        exactly(cat({"out1: Reset", massDesc("Mass", 0, "n", "5")}, state({{0, "n", "5"}}, {}, false))));
    row("new masses and a link", setup, {"reset"},
        oneShot(1, "Reset", mass("n", "5") + ", " + mass("n", "6") + ", link k 0 1 2 0.5"),
        exactly(cat({"out1: Reset", massDesc("Mass", 0, "n", "5"), massDesc("Mass", 1, "n", "6"),
                     linkDesc("Link", 0, "k", 0, 1)},
                    state({{0, "n", "5"}, {1, "n", "6"}}, {{0, "k", 0, 1}}, false))));
    row("reset again", setup, {"reset"}, oneShot(1, "Reset", "reset"),
        exactly(cat({"out1: Reset", "out1: Reset"}, state({}, {}, false))));
    runRows();
}

// ---- creation echoes answered --------------------------------------------------------------

TEST_P(Reentrancy, CreationEchoAnswered)
{
    const Lines two = {mass("a", "0"), mass("a", "1")};
    const FinalMass m0{0, "a", "0"}, m1{1, "a", "1"};

    // A new mass is filed before it is announced: the answer finds it.
    row("mass, delete it", {}, {"mass a 1 1 " + at("3")}, oneShot(1, "Mass", "deleteMass $1"),
        exactly(cat({massDesc("Mass", 0, "a", "3"), massDesc(MD, 0, "a", "3")}, state({}, {}, true))));
    row("mass, list", {}, {"mass a 1 1 " + at("3")}, oneShot(1, "Mass", "infosL, massesPosXL"),
        exactly(cat({massDesc("Mass", 0, "a", "3"), massDesc("Mass", 0, "a", "3"), "out0: massesPosXL 3"},
                    state({{0, "a", "3"}}, {}, false))));
    row("mass, another mass", {}, {"mass a 1 1 " + at("3")}, oneShot(1, "Mass", mass("b", "7")),
        exactly(cat({massDesc("Mass", 0, "a", "3"), massDesc("Mass", 1, "b", "7")},
                    state({{0, "a", "3"}, {1, "b", "7"}}, {}, false))));
    row("link, delete it", two, {"link l 0 1 2 0.5"}, oneShot(1, "Link", "deleteLink $1"),
        exactly(cat({linkDesc("Link", 0, "l", 0, 1), linkDesc(LD, 0, "l", 0, 1)}, state({m0, m1}, {}, false))));
    row("link, delete an end", two, {"link l 0 1 2 0.5"}, oneShot(1, "Link", "deleteMass $3"),
        exactly(cat({linkDesc("Link", 0, "l", 0, 1), linkDesc(LD, 0, "l", 0, 1), massDesc(MD, 0, "a", "0")},
                    state({m1}, {}, true))));
    row("link, another link", two, {"link l 0 1 2 0.5"}, oneShot(1, "Link", "link k $4 $3 2 0.5, get linksPos"),
        exactly(cat({linkDesc("Link", 0, "l", 0, 1), linkDesc("Link", 1, "k", 1, 0),
                     "out0: linksPos 0 " + at("0") + " " + at("1"), "out0: linksPos 1 " + at("1") + " " + at("0")},
                    state({m0, m1}, {{0, "l", 0, 1}, {1, "k", 1, 0}}, false))));
    row("tLink, reset", two, {"tLink l 0 1 2 0.5 " + at("1")}, oneShot(1, "tLink", "reset"),
        exactly(cat({linkDesc("tLink", 0, "l", 0, 1, at("1")), "out1: Reset"}, state({}, {}, false))));

    // Every "Mass" answered with a new mass until the echo of mass 4: the numbers follow the
    // echoes, one more each time.
    row(
        "mass answered with masses", {}, {"mass a 1 1 " + at("0")},
        [this](Patch &p, int obj, const int tee[2], const std::string &gate) {
            int g = p.obj("spigot");
            p.connect(tee[1], 0, g, 0);
            int open = p.obj("r " + gate);
            p.connect(open, 0, g, 1);
            int r = p.obj("route Mass");
            p.connect(g, 0, r, 0);
            int nr = p.obj("list split 1");
            p.connect(r, 0, nr, 0);
            int below = p.obj("moses 4");
            p.connect(nr, 0, below, 0);
            int next = p.obj("+ 1");
            p.connect(below, 0, next, 0);
            int m = p.msg("mass c 1 1 " + at("$1"));
            p.connect(next, 0, m, 0);
            p.connect(m, 0, obj, 0);
        },
        exactly(cat({massDesc("Mass", 0, "a", "0"), massDesc("Mass", 1, "c", "1"), massDesc("Mass", 2, "c", "2"),
                     massDesc("Mass", 3, "c", "3"), massDesc("Mass", 4, "c", "4")},
                    state({{0, "a", "0"}, {1, "c", "1"}, {2, "c", "2"}, {3, "c", "3"}, {4, "c", "4"}}, {}, false))));
    runRows();
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, Reentrancy, ::testing::Values(1, 2, 3), classNamed);

}  // namespace
