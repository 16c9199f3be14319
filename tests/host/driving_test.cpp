// Driving masses: force and position messages, axis bounds, pinning and freeing, renaming
// groups of masses, and dragging the nearest mass with a pointer.
//
// Every test builds a small network with "mass", drives it, then reads it back with "get"
// (massesPos, massesSpeeds, massesForces - the last is the force the last step applied) or
// "infosL", and compares everything the object printed, in order, with what it must print.
#include "pd_harness.h"
#include "script.h"
#include "velk_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

const char kAxis[] = "XYZ";

std::string axisSel(const char *what, int axis) { return what + std::string(1, kAxis[axis]); }

std::string limitSel(int axis, const char *bound) { return std::string(1, kAxis[axis]) + bound; }

// Messages for one object and, in order, every line they must produce.
class Script : public ScriptBase<Script> {
public:
    explicit Script(int n) : ScriptBase(n) {}

    // The first N of the values, missing ones 0.
    std::string v(const std::vector<float> &values) const
    {
        std::string text;
        for (int i = 0; i < n(); ++i) {
            if (i) text += ' ';
            text += num(i < int(values.size()) ? values[i] : 0.0f);
        }
        return text;
    }

    // The same value on every axis.
    std::string all(float value) const { return v({value, value, value}); }

    std::string massDescription(int nr) const { return masses_.at(nr); }

    Script &mass(const std::string &id, bool mobile, float m, const std::vector<float> &pos)
    {
        const std::string tail = id + " " + (mobile ? "1 " : "0 ") + num(m) + " " + v(pos);
        send("mass " + tail);
        masses_.push_back(tail);
        return out1("Mass " + str(int(masses_.size()) - 1) + " " + tail);
    }

    // "reset": numbering starts again from 0
    Script &reset()
    {
        masses_.clear();
        send("reset");
        return out1("Reset");
    }

    // "get" of one mass by number, and its reply.
    Script &pos(int nr, const std::vector<float> &values) { return query("massesPos", nr, v(values)); }
    Script &speed(int nr, const std::vector<float> &values) { return query("massesSpeeds", nr, v(values)); }
    Script &force(int nr, const std::vector<float> &values) { return query("massesForces", nr, v(values)); }
    // the same value on every axis
    Script &posAll(int nr, float each) { return pos(nr, {each, each, each}); }
    Script &speedAll(int nr, float each) { return speed(nr, {each, each, each}); }
    Script &forceAll(int nr, float each) { return force(nr, {each, each, each}); }

private:
    std::vector<std::string> masses_;  // "Id mobile M coordinates" at creation
};

class Driving : public EachClass {};

// ---- forces ----------------------------------------------------------------------------

TEST_P(Driving, ForceOverwritesOneComponentAndActsForOneStep)
{
    Script s(n());
    for (int i = 0; i < 4; ++i) s.mass("a", true, 2, {});
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " 3 1.0");
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " 3 " + str(2 + a));  // 2, 3, 4
    // a value that is a symbol reads as 0, and overwrites like any other
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " 1 5").send(axisSel("force", a) + " 1 foo");
    s.send("bang");
    s.force(3, {2, 3, 4}).pos(3, {1, 1.5, 2}).speed(3, {1, 1.5, 2});
    s.forceAll(1, 0).posAll(1, 0);
    s.forceAll(0, 0).posAll(0, 0).forceAll(2, 0);
    // consumed by the step: the next one applies nothing and the mass coasts on
    s.send("bang").forceAll(3, 0).pos(3, {2, 3, 4}).speed(3, {1, 1.5, 2});
    EXPECT_SCRIPT(s);
}

TEST_P(Driving, ForceByIdAlsoWritesFixedMassesWithoutMovingThem)
{
    Script s(n());
    s.mass("a", true, 1, {}).mass("b", true, 1, {}).mass("a", false, 1, {1, 1, 1});
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " a " + str(a + 1));
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " nobody 9");
    s.send("bang");
    s.force(0, {1, 2, 3}).pos(0, {1, 2, 3});
    s.forceAll(1, 0).posAll(1, 0);
    s.force(2, {1, 2, 3}).posAll(2, 1).speedAll(2, 0);
    s.send("bang").forceAll(2, 0).posAll(2, 1);
    EXPECT_SCRIPT(s);
}

TEST_P(Driving, LinkForcesAddToAWrittenForce)
{
    // a stretched link gives +1 / -1 along X in this step (length 3, rest length 2)
    Script s(n());
    s.mass("a", true, 1, {0}).mass("a", true, 1, {3});
    s.send("link l 0 1 1 0").out1("Link 0 l 0 1 1 0");
    s.send("setL 0 2").send("forceX 0 0.5").send("forceX 1 0.25");
    if (n() >= 2) s.send("forceY 1 -2");
    s.send("bang");
    s.force(0, {1.5}).force(1, {-0.75, -2}).pos(0, {1.5}).pos(1, {2.25, -2});
    EXPECT_SCRIPT(s);
}

// ---- axis numbers ----------------------------------------------------------------------

struct AxisAtom {
    const char *atom;
    int axis;  // 0-based axis it names
};

TEST_P(Driving, ForceNAndPosNActOnTheNumberedAxis)
{
    const std::vector<AxisAtom> table = {{"1", 0}, {"2", 1}, {"3", 2}, {"1.0", 0}, {"1.9", 0}, {"2.5", 1}, {"3.99", 2}};
    Script s(n());
    std::vector<AxisAtom> rows;
    for (const AxisAtom &row : table)
        if (row.axis < n()) rows.push_back(row);
    for (size_t i = 0; i < rows.size(); ++i) s.mass("m", true, 1, {}).mass("m", true, 1, {});
    s.mass("g", true, 1, {}).mass("g", true, 1, {});
    const int g0 = int(2 * rows.size()), g1 = g0 + 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        s.send("forceN " + std::string(rows[i].atom) + " " + str(int(2 * i)) + " 5");
        s.send("posN " + std::string(rows[i].atom) + " " + str(int(2 * i + 1)) + " 0.5");
    }
    s.send("posN " + str(n()) + " g 0.5");
    // reports name the selector received
    s.send("forceN 1 99 1").notFound("forceN");
    s.send("posN 1 99 1").notFound("posN");
    s.send("posN 1 99 @big");  // outside the bounds: refused before the lookup, silently
    s.send("bang");
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<float> unit(3, 0.0f);
        unit[rows[i].axis] = 5;
        s.force(int(2 * i), unit).pos(int(2 * i), unit);
        std::vector<float> placed(3, 0.0f);
        placed[rows[i].axis] = 0.5;
        s.pos(int(2 * i + 1), placed).speedAll(int(2 * i + 1), 0);
    }
    std::vector<float> last(3, 0.0f);
    last[n() - 1] = 0.5;
    s.pos(g0, last).pos(g1, last);
    EXPECT_SCRIPT(s);
}

TEST_P(Driving, AxisNumberOutsideTheDimensionsIsReportedAndChangesNothing)
{
    // in 1-D "2.5" (truncated to 2) is one of them; "foo" reads as 0
    std::vector<std::string> bad = {"0", "-1", "-0.5", "foo", str(n() + 1), str(n() + 1) + ".5", "100"};
    Script s(n());
    s.mass("a", true, 1, {1, 1, 1});
    for (const std::string &axis : bad) {
        s.send("forceN " + axis + " 0 9").report("forceN", " : Axis out of range");
        s.send("posN " + axis + " 0 7").report("posN", " : Axis out of range");
        s.send("Nmin " + axis + " 5").report("Nmin", " : Axis out of range");
        s.send("Nmax " + axis + " -5").report("Nmax", " : Axis out of range");
    }
    // neither a force, nor a position, nor a bound was written anywhere
    s.send("bang").forceAll(0, 0).posAll(0, 1).speedAll(0, 0);
    for (int a = 0; a < n(); ++a) s.send(axisSel("pos", a) + " 0 @huge").send(axisSel("pos", a) + " 0 @-huge");
    s.posAll(0, -1e10f);
    EXPECT_SCRIPT(s);
}

// ---- positions and bounds --------------------------------------------------------------

TEST_P(Driving, PositionIsAcceptedOnTheBoundAndRefusedSilentlyBeyond)
{
    Script s(n());
    s.mass("a", true, 1, {}).mass("a", true, 1, {}).mass("a", true, 1, {}).mass("a", false, 1, {});
    // the bounds at creation are -1e10 and 1e10, both included
    for (int a = 0; a < n(); ++a) {
        const std::string sel = axisSel("pos", a);
        s.send(sel + " 2 @huge").send(sel + " 2 @big").send(sel + " 99 @-big");
    }
    s.posAll(2, 1e10f);

    const float hi = 5, lo = -2;
    const std::string above = num(std::nextafter(hi, INFINITY)), below = num(std::nextafter(lo, -INFINITY));
    for (int a = 0; a < n(); ++a) {
        const std::string sel = axisSel("pos", a);
        s.send(limitSel(a, "max") + " 5").send(limitSel(a, "min") + " -2");
        s.send(sel + " 0 5").send(sel + " 1 -2");
        s.send(sel + " 0 " + above).send(sel + " 1 " + below);
        s.send(sel + " 99 " + above).send(sel + " 99 " + below);  // no mass 99, and no report either
        s.send(sel + " 99 5").notFound(sel);
        s.send(sel + " 3 1");  // a fixed mass is placed too
    }
    s.posAll(0, hi).posAll(1, lo).posAll(3, 1);
    s.send("bang").posAll(0, hi).speedAll(0, 0).posAll(1, lo).speedAll(1, 0).posAll(3, 1).speedAll(3, 0);
    EXPECT_SCRIPT(s);
}

TEST_P(Driving, InvertedBoundsRefuseEveryPosition)
{
    Script s(n());
    s.mass("a", true, 1, {}).mass("a", true, 1, {15, 15, 15});
    for (int a = 0; a < n(); ++a) s.send(limitSel(a, "min") + " 10").send(limitSel(a, "max") + " 0");
    for (int a = 0; a < n(); ++a)
        for (const char *value : {"-5", "0", "5", "10", "15"})
            s.send(axisSel("pos", a) + " 0 " + value).send(axisSel("pos", a) + " 99 " + value);
    s.posAll(0, 0).posAll(1, 15);
    // the next step: below the lower bound ends on it, anything else on the upper one
    s.send("bang").posAll(0, 10).posAll(1, 0);
    EXPECT_SCRIPT(s);
}

TEST_P(Driving, PlacingStopsTheMotionAlongThatAxisOnly)
{
    // masses 0 .. N-1 move diagonally, each by (1, 2, 3) per step; mass k is placed on
    // axis k at its present coordinate; mass N is placed elsewhere on X
    Script s(n());
    for (int k = 0; k <= n(); ++k) s.mass("a", true, 1, {});
    for (int k = 0; k <= n(); ++k)
        for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " " + str(k) + " " + str(a + 1));
    s.send("bang");
    for (int k = 0; k < n(); ++k) s.send(axisSel("pos", k) + " " + str(k) + " " + str(k + 1));
    s.send("posX " + str(n()) + " 10");
    for (int step = 2; step <= 3; ++step) {
        s.send("bang");
        for (int k = 0; k < n(); ++k) {
            std::vector<float> p, v;
            for (int a = 0; a < 3; ++a) {
                p.push_back(a == k ? float(a + 1) : float(step * (a + 1)));
                v.push_back(a == k ? 0.0f : float(a + 1));
            }
            s.pos(k, p).speed(k, v);
        }
        s.pos(n(), {10, float(2 * step), float(3 * step)}).speed(n(), {0, 2, 3});
    }
    EXPECT_SCRIPT(s);
}

TEST_P(Driving, BoundsClampAtTheNextStep)
{
    Script s(n());
    s.mass("a", true, 1, {}).mass("a", true, 1, {}).mass("a", true, 1, {4, 4, 4});
    for (int a = 0; a < n(); ++a) s.send(limitSel(a, "max") + " 2.5").send(limitSel(a, "min") + " -1.5");
    s.posAll(2, 4);  // a bound does not move a mass by itself
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " 0 1").send(axisSel("force", a) + " 1 -1");
    s.send("bang").posAll(0, 1).posAll(1, -1).posAll(2, 2.5).speedAll(2, -1.5);
    s.send("bang").posAll(0, 2).posAll(1, -1.5).speedAll(1, -0.5).posAll(2, 1).speedAll(2, -1.5);
    s.send("bang").posAll(0, 2.5).speedAll(0, 0.5).posAll(1, -1.5).speedAll(1, 0);
    // resting on the bound from now on
    s.send("bang").posAll(0, 2.5).speedAll(0, 0).posAll(1, -1.5).speedAll(1, 0);
    s.send("bang").posAll(0, 2.5).speedAll(0, 0);
    EXPECT_SCRIPT(s);
}

// "Nmax k v" and "Nmin k v" are the named bound messages of axis k; "reset" keeps them.
TEST_P(Driving, BoundByAxisNumberEqualsTheNamedBound)
{
    for (int a = 0; a < n(); ++a) {
        for (bool byNumber : {false, true}) {
            SCOPED_TRACE(std::string(1, kAxis[a]) + (byNumber ? " by number" : " by name"));
            Script s(n());
            s.mass("a", true, 1, {}).mass("a", true, 1, {});
            if (byNumber)
                s.send("Nmax " + str(a + 1) + " 5").send("Nmin " + str(a + 1) + " -1");
            else
                s.send(limitSel(a, "max") + " 5").send(limitSel(a, "min") + " -1");
            const std::string sel = axisSel("pos", a);
            s.send(sel + " 0 5").send(sel + " 0 " + num(std::nextafter(5.0f, INFINITY)));
            s.send(sel + " 1 -1").send(sel + " 1 " + num(std::nextafter(-1.0f, -INFINITY)));
            std::vector<float> hi(3, 100.0f), lo(3, -100.0f);
            hi[a] = 5;
            lo[a] = -1;
            for (int b = 0; b < n(); ++b)
                if (b != a) s.send(axisSel("pos", b) + " 0 100").send(axisSel("pos", b) + " 1 -100");
            s.pos(0, hi).pos(1, lo);
            s.reset();
            s.mass("a", true, 1, {}).mass("a", true, 1, {});
            s.send(sel + " 0 6");  // still refused after "reset"
            for (int b = 0; b < n(); ++b) s.send(axisSel("force", b) + " 0 10").send(axisSel("force", b) + " 1 -10");
            std::vector<float> up(3, 10.0f), down(3, -10.0f);
            up[a] = 5;
            down[a] = -1;
            s.send("bang").pos(0, up).pos(1, down);
            EXPECT_SCRIPT(s);
        }
    }
}

// ---- mobility --------------------------------------------------------------------------

TEST_P(Driving, FixedMassGlidesUntilPlacedAndMovesAgainOnceMobile)
{
    Script s(n());
    s.mass("a", true, 2, {});
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " 0 " + str(a + 1));
    s.send("bang").pos(0, {0.5, 1, 1.5});
    s.send("setFixed 0").send("infosL").out1("Mass 0 a 0 2 " + s.v({0.5, 1, 1.5}));
    s.send("bang").pos(0, {1, 2, 3}).speed(0, {0.5, 1, 1.5});
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " 0 100");
    s.send("bang").pos(0, {1.5, 3, 4.5}).speed(0, {0.5, 1, 1.5}).forceAll(0, 100);
    s.send("bang").pos(0, {2, 4, 6});
    // its own coordinates, axis by axis, bring it to rest
    const float here[3] = {2, 4, 6};
    for (int a = 0; a < n(); ++a) s.send(axisSel("pos", a) + " 0 " + num(here[a]));
    s.send("bang").pos(0, {2, 4, 6}).speedAll(0, 0);
    s.send("bang").pos(0, {2, 4, 6}).speedAll(0, 0);
    s.send("setMobile 0").send("infosL").out1("Mass 0 a 1 2 " + s.v({2, 4, 6}));
    s.send("forceX 0 1").send("bang").pos(0, {2.5, 4, 6});
    EXPECT_SCRIPT(s);
}

TEST_P(Driving, SetMobileRebuildsTheInverseMass)
{
    Script s(n());
    s.mass("a", false, 0, {}).mass("a", false, 4, {}).mass("a", true, 1, {}).mass("a", true, 0, {});
    s.mass("f", true, 1, {}).mass("f", true, 1, {});
    s.send("setMobile 0").send("setMobile 1").send("setFixed 3").send("setMobile 3").send("setFixed f");
    s.send("setMobile nobody").send("setFixed nobody");
    s.send("setMobile 9").notFound("setMobile");
    s.send("setFixed -1").notFound("setFixed");
    s.send("infosL");
    const std::string mobile[6] = {"1 0", "1 4", "1 1", "1 0", "0 1", "0 1"};
    for (int nr : loopOrder(6)) s.out1("Mass " + str(nr) + " " + (nr < 4 ? "a " : "f ") + mobile[nr] + " " + s.all(0));
    for (int k = 0; k < 6; ++k) s.send("forceX " + str(k) + " 3");
    s.send("bang");
    // M = 0 moves as M = 1 would
    s.pos(0, {3}).pos(1, {0.75}).pos(2, {3}).pos(3, {3}).posAll(4, 0).posAll(5, 0);
    // already mobile: "setMobile" keeps its motion
    s.send("setMobile 2").send("bang").pos(2, {6});
    EXPECT_SCRIPT(s);
}

// ---- Ids -------------------------------------------------------------------------------

TEST_P(Driving, SetMassIdMovesMassesToTheNewId)
{
    Script s(n());
    s.mass("a", true, 1, {}).mass("a", true, 1, {}).mass("b", true, 1, {}).mass("c", true, 1, {});
    s.send("setMassId a c");
    s.send("setMassId 2.5 c");  // by number, 2.5 naming mass 2
    s.send("setMassId 3 c").send("setMassId c c");  // already c: nothing changes
    s.send("setMassId nobody c").send("setMassId a d");  // select nothing, silently
    s.send("setMassId 9 c").notFound("setMassId");
    s.send("infosL");
    for (int nr : loopOrder(4)) s.out1("Mass " + str(nr) + " c 1 1 " + s.all(0));
    // every mass once in c, none left in a or b
    s.send("get massesPos c");
    for (int i = 0; i < 4; ++i) s.out0("massesPosId c " + s.all(0));
    s.send("get massesPos a").send("get massesPos b").send("get massesPos d");
    s.send("forceX a 1.0").send("forceX b 1.0");  // nothing, and no report
    s.send("setMassId 2 b").send("forceX c 2").send("bang");
    s.force(0, {2}).force(1, {2}).forceAll(2, 0).force(3, {2});
    EXPECT_SCRIPT(s);
}

// ---- reports ---------------------------------------------------------------------------

TEST_P(Driving, WrongAtomCountsAreReportedAndChangeNothing)
{
    struct Row {
        std::string message, sel, report;
    };
    std::vector<Row> rows;
    auto add = [&](const std::string &sel, const std::string &report, std::vector<std::string> args) {
        for (const std::string &a : args) rows.push_back({a.empty() ? sel : sel + " " + a, sel, report});
    };
    const std::string value = " Syntax : Id/Nomass value";
    for (int a = 0; a < n(); ++a) {
        add(axisSel("force", a), value, {"", "0", "0 7 8"});
        add(axisSel("pos", a), value, {"", "0", "0 7 8"});
        add(limitSel(a, "min"), " Syntax : Value", {"", "7 8"});
        add(limitSel(a, "max"), " Syntax : Value", {"", "-7 8"});
    }
    add("forceN", " Syntax : N Id/Nomass value", {"", "1", "1 0", "1 0 7 8"});
    add("posN", " Syntax : N Id/Nomass value", {"", "1", "1 0", "1 0 7 8"});
    add("Nmin", " Syntax : N value", {"", "1", "1 7 8"});
    add("Nmax", " Syntax : N value", {"", "1", "1 -7 8"});
    add("setMobile", " Syntax : Id/Nomass", {"", "0 1"});
    add("setFixed", " Syntax : Id/Nomass", {"", "0 1"});
    // the new Id must be a symbol
    add("setMassId", " Syntax : OldId/NoMass NewId", {"", "0", "0 b c", "0 5", "a 5"});

    Script s(n());
    s.mass("a", true, 1, {1, 1, 1});
    for (const Row &row : rows) s.send(row.message).report(row.sel, row.report);
    if (n() >= 2)
        for (const char *message : {"grabMass", "grabMass 7", "grabMass 7 7", "grabMass 7 7 1 0"})
            s.send(message).expect("error: grabMass : X Y click");
    s.send("infosL").out1("Mass 0 a 1 1 " + s.all(1));
    s.send("bang").posAll(0, 1).forceAll(0, 0).speedAll(0, 0);
    EXPECT_SCRIPT(s);
}

TEST_P(Driving, MassNumbersAreLookedUpAndUnknownIdsSelectNothing)
{
    std::vector<std::string> sels;
    for (int a = 0; a < n(); ++a) {
        sels.push_back(axisSel("force", a));
        sels.push_back(axisSel("pos", a));
    }
    Script s(n());
    s.mass("a", true, 1, {}).mass("a", true, 1, {}).mass("a", true, 1, {});
    for (const std::string &sel : sels)
        for (const char *nr : {"3", "-1", "99.5", "@big"}) s.send(sel + " " + nr + " 1").notFound(sel);
    for (const char *sel : {"forceN", "posN"})
        for (const char *nr : {"3", "-1"}) s.send(std::string(sel) + " 1 " + nr + " 1").notFound(sel);
    for (const char *sel : {"setMobile", "setFixed"})
        for (const char *nr : {"3", "-1"}) s.send(std::string(sel) + " " + nr).notFound(sel);
    s.send("setMassId 3 b").notFound("setMassId");
    for (const std::string &sel : sels) s.send(sel + " nobody 1");
    s.send("forceN 1 nobody 1").send("posN 1 nobody 1").send("setMobile nobody").send("setFixed nobody");
    s.send("setMassId nobody b");
    // truncated toward zero: 2.9 is mass 2, -0.5 is mass 0
    s.send("forceX 2.9 4").send("posX -0.5 3").send("setFixed 1.7");
    s.send("infosL");
    const float xs[3] = {3, 0, 0};
    for (int nr : loopOrder(3)) s.out1("Mass " + str(nr) + " a " + (nr == 1 ? "0" : "1") + " 1 " + s.v({xs[nr]}));
    s.send("bang").pos(0, {3}).posAll(1, 0).pos(2, {4});
    EXPECT_SCRIPT(s);
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, Driving, ::testing::Values(1, 2, 3), classNamed);

// ---- the pointer drag (2-D and 3-D) ----------------------------------------------------

class Grab : public Driving {};

TEST_P(Grab, HoldsTheMassChosenWhenTheDragStarts)
{
    // mass 0 at (0, 0) and mass 1 at (2, 0), both at Z = 7 in 3-D
    Script s(n());
    s.mass("a", true, 1, {0, 0, 7}).mass("a", true, 1, {2, 0, 7});
    s.send("grabMass 1.0 5.0 1").pos(0, {1, 5, 7}).pos(1, {2, 0, 7});  // equally near: mass 0
    s.send("grabMass 2.0 -1.0 1").pos(0, {2, -1, 7}).pos(1, {2, 0, 7});  // mass 1 nearer, mass 0 held
    s.send("grabMass 2.0 -1.0 0").pos(0, {2, -1, 7}).pos(1, {2, 0, 7});  // released where it is
    s.send("grabMass 2.0 0.5 1").pos(0, {2, -1, 7}).pos(1, {2, 0.5, 7});  // a new drag
    EXPECT_SCRIPT(s);
}

TEST_P(Grab, NearestMassInVisitOrderAndOnlyXAndYCount)
{
    // visit order 0, 2, 1, 3: of masses 1 and 2, equally near, mass 2 comes first;
    // Z would make mass 1 the nearer one
    Script s(n());
    s.mass("a", true, 1, {10, 10, 0}).mass("a", true, 1, {1, 0, 0}).mass("a", true, 1, {-1, 0, 100});
    s.mass("a", false, 1, {5, 5, 5});
    s.send("grabMass 0 0 1").pos(2, {0, 0, 100}).pos(1, {1, 0, 0}).send("grabMass 0 0 0");
    // a fixed mass is dragged too, and stays fixed
    s.send("grabMass 5 6 1").pos(3, {5, 6, 5}).send("grabMass 5 6 0");
    s.send("bang").pos(3, {5, 6, 5}).pos(2, {0, 0, 100});
    s.send("infosL");
    const std::vector<std::string> at = {s.v({10, 10, 0}), s.v({1, 0, 0}), s.v({0, 0, 100}), s.v({5, 6, 5})};
    for (int nr : loopOrder(4)) s.out1("Mass " + str(nr) + " a " + (nr == 3 ? "0" : "1") + " 1 " + at[nr]);
    EXPECT_SCRIPT(s);
}

TEST_P(Grab, HeldMassStartsFromRestOnXAndYAndIsNotPinned)
{
    Script s(n());
    s.mass("a", true, 1, {});
    for (int a = 0; a < n(); ++a) s.send(axisSel("force", a) + " 0 1");
    s.send("bang").posAll(0, 1);
    s.send("grabMass 3 4 1").pos(0, {3, 4, 1});
    s.send("bang").pos(0, {3, 4, 2}).speed(0, {0, 0, 1});  // Z goes on
    s.send("forceX 0 2").send("bang").pos(0, {5, 4, 3});  // forces still move it
    s.send("grabMass 3 4 1").pos(0, {3, 4, 3});
    s.send("infosL").out1("Mass 0 a 1 1 " + s.v({3, 4, 3}));
    EXPECT_SCRIPT(s);
}

TEST_P(Grab, ClickOtherThanOneReleasesAndSyntaxErrorsKeepTheDrag)
{
    struct Row {
        const char *message;
        bool holds;  // mass 0 still held afterwards
        const char *report;
    };
    const Row rows[] = {
        {"grabMass 3 0 0", false, nullptr},
        {"grabMass 3 0 2", false, nullptr},
        {"grabMass 3 0 -1", false, nullptr},
        {"grabMass 3 0 foo", false, nullptr},
        {"grabMass 3 0 0.5", false, nullptr},
        {"grabMass 3 0 1.9", true, nullptr},
        {"grabMass 3 0", true, "grabMass : X Y click"},
        {"grabMass 3 0 0 0", true, "grabMass : X Y click"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.message);
        Script s(n());
        s.mass("a", true, 1, {}).mass("a", true, 1, {4, 0, 0});
        s.send("grabMass 0 0 1").send(row.message);
        if (row.report) s.expect(std::string("error: ") + row.report);
        const bool moved = row.holds && !row.report;  // a 1.9 click holds and moves it
        s.pos(0, {moved ? 3.0f : 0.0f}).pos(1, {4});
        s.send("grabMass 3.5 0 1");
        if (row.holds)
            s.pos(0, {3.5}).pos(1, {4});
        else
            s.posAll(0, 0).pos(1, {3.5});  // the new drag takes the nearer mass
        EXPECT_SCRIPT(s);
    }
}

TEST_P(Grab, EmptyObjectAndDeletedHeldMassRelease)
{
    Script s(n());
    s.send("grabMass 1.0 1.0 1");  // nothing to hold: only releases
    s.mass("a", true, 1, {}).mass("a", true, 1, {5, 5, 5});
    s.send("grabMass 4 4 1").pos(1, {4, 4, 5}).posAll(0, 0);  // the nearest one, not mass 0
    s.send("deleteMass 1").out1("Mass deleted 1 a 1 1 " + s.v({4, 4, 5}));
    s.send("grabMass 1 1 1").posAll(0, 0);  // the held mass is gone: released
    s.send("grabMass 1 1 1").pos(0, {1, 1});  // a new drag
    s.send("deleteMass 0").out1("Mass deleted 0 a 1 1 " + s.v({1, 1}));
    s.send("grabMass 1 1 1");  // empty again: released
    s.mass("a", true, 1, {9, 9, 9});
    s.send("grabMass 8 8 1").pos(2, {8, 8, 9});
    EXPECT_SCRIPT(s);
}

TEST_P(Grab, ResetReleases)
{
    Script s(n());
    s.mass("a", true, 1, {}).mass("a", true, 1, {3});
    s.send("grabMass 0 1 1").pos(0, {0, 1});
    s.reset();
    s.mass("a", true, 1, {10, 10}).mass("a", true, 1, {});
    s.send("grabMass 1 1 1").pos(0, {10, 10}).pos(1, {1, 1});
    EXPECT_SCRIPT(s);
}

TEST_P(Grab, CoordinateOutsideTheBoundsLeavesThatAxis)
{
    Script s(n());
    s.mass("a", true, 1, {0, 0, 2});
    s.send("Xmax 3").send("Ymin -1");
    if (n() == 3) s.send("Zmax -5");  // Z plays no part in the drag
    s.send("grabMass 4 2 1").pos(0, {0, 2, 2});
    s.send("grabMass 1 -1.5 1").pos(0, {1, 2, 2});
    s.send("grabMass 3 -1 1").pos(0, {3, -1, 2});
    s.send("grabMass @big @-big 1").pos(0, {3, -1, 2});
    EXPECT_SCRIPT(s);
}

INSTANTIATE_TEST_SUITE_P(PlaneDimensions, Grab, ::testing::Values(2, 3), classNamed);

}  // namespace
