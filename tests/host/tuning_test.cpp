// Tuning links: stiffness, the two dampings, rest length and Id of existing links.
//
// The new values show in "infosL" (K and D1) and in the next steps: the forces a step
// applied ("get massesForces"), the positions it left, the speeds and the length it measured
// ("get linksLenghts"). The expected values are worked out by hand in 32-bit floats, one
// operation at a time in the documented order (link forces, then the masses: x' = 2x + F/m - x_prev);
// the geometries are chosen so that most of that arithmetic is exact.
#include "pd_harness.h"
#include "script.h"
#include "velk_test_support.h"

#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

// ---- messages and the lines they must produce

class Script : public ScriptBase<Script> {
public:
    explicit Script(int n) : ScriptBase(n) {}

    std::string v(const Vec &values) const { return comps(n(), values); }

    // A mass; masses are numbered in the order they are made.
    Script &mass(const std::string &id, bool mobile, float m, const Vec &pos)
    {
        const std::string tail = id + " " + (mobile ? "1 " : "0 ") + num(m) + " " + v(pos);
        send("mass " + tail);
        return out1("Mass " + str(masses_++) + " " + tail);
    }

    // A plain link between two masses given by number.
    Script &link(const std::string &id, int a, int b, float k, float d1)
    {
        const std::string tail = id + " " + str(a) + " " + str(b) + " " + num(k) + " " + num(d1);
        send("link " + tail);
        return out1("Link " + str(links_++) + " " + tail);
    }

    // A tangential link along +X: between masses that differ in X only it measures and
    // pulls exactly as a plain link does.
    Script &tLinkAlongX(const std::string &id, int a, int b, float k, float d1)
    {
        const std::string dir = v({1, 0, 0});
        const std::string head = id + " " + str(a) + " " + str(b) + " " + num(k) + " " + num(d1);
        send("tLink " + head + " " + dir);
        return out1("tLink " + str(links_++) + " " + head + " " + dir);
    }

    Script &bang() { return send("bang"); }

    // "get" of one item by number, with the given values
    Script &pos(int nr, const Vec &values) { return query("massesPos", nr, v(values)); }
    Script &force(int nr, const Vec &values) { return query("massesForces", nr, v(values)); }
    Script &speed(int nr, const Vec &values) { return query("massesSpeeds", nr, v(values)); }
    Script &length(int nr, float value) { return query("linksLenghts", nr, num(value)); }

    // Position, force and speed of one mass.
    Script &state(int nr, const Vec &p, const Vec &f, const Vec &sp) { return pos(nr, p).force(nr, f).speed(nr, sp); }

private:
    int masses_ = 0;
    int links_ = 0;
};

class Tuning : public EachClass {};

// ---- rest length -----------------------------------------------------------------------

TEST_P(Tuning, ShorterRestLengthPushesTheMassesTogether)
{
    // masses at X = 0 and X = 3 (the same Y and Z), K 1, D1 0, rest length set to 2:
    // F = 1/3, so +1 on the first mass and -1 on the second, which end at X = 1 and X = 2
    Script s(n());
    s.mass("a", true, 1, {0, 4, -2}).mass("a", true, 1, {3, 4, -2});
    s.link("l", 0, 1, 1, 0);
    s.send("setL 0 2").send("bang");
    s.force(0, {1, 0, 0}).force(1, {-1, 0, 0}).pos(0, {1, 4, -2}).pos(1, {2, 4, -2});
    s.length(0, 3);  // the length that step measured
    EXPECT_SCRIPT(s);
}

// The state of both masses of one link after one step; the link has no D2, so the second
// mass is pushed by exactly the opposite force.
struct AfterStep {
    float length;
    Vec pos0, force0, speed0, pos1, speed1;
};

struct Geometry {
    const char *name;
    int minN, maxN;
    Vec second;  // the first mass sits at the origin
    AfterStep steps[3];
};

// (0 - v, so that a zero component stays 0 as the probe prints it)
Vec negated(const Vec &v) { return {0 - v[0], 0 - v[1], 0 - v[2]}; }

TEST_P(Tuning, NewRestLengthAddsOneDampingImpulse)
{
    // masses of 4 (1/m = 0.25), K 0.75, D1 0.25; the rest length becomes 1, so the first step
    // sees the link as having grown from 1 to its present length l, and the D1 term adds to
    // the spring: F = (0.75 (l - 1) + 0.25 (l - 1)) / l. From the second step on, the length
    // measured by the step before is followed again.
    const Geometry table[] = {
        // l = 2: F = 1 / 2, forces +-1, the masses move by 0.25;
        // step 2: l = 1.5, F = (0.375 - 0.125) / 1.5 = 1/6 (float), times -1.5 rounds to
        // -0.25; step 3: l = 0.875, compressed: F = (-0.09375 - 0.15625) / 0.875 = -2/7,
        // times -0.875 rounds to 0.25
        {"along X",
         1,
         3,
         {2, 0, 0},
         {{2, {0.25f}, {1}, {0.25f}, {1.75f}, {-0.25f}},
          {1.5f, {0.5625f}, {0.25f}, {0.3125f}, {1.4375f}, {-0.3125f}},
          {0.875f, {0.8125f}, {-0.25f}, {0.25f}, {1.1875f}, {-0.25f}}}},
        // l = 2.5 (6.25 under the root): F = 1.5 / 2.5 = 0.6 in float (0.600000024), forces
        // 0.6 (1.5, 2) exactly as floats; then every product and sum rounds to float, the
        // measured lengths through the root of the float sum of squares
        {"diagonal 3-4-5",
         2,
         3,
         {1.5f, 2, 0},
         {{2.5f,
           {0.225000009f, 0.300000012f},
           {0.900000036f, 1.20000005f},
           {0.225000009f, 0.300000012f},
           {1.2750001f, 1.70000005f},
           {-0.224999905f, -0.299999952f}},
          {1.75000012f,
           {0.506250024f, 0.675000072f},
           {0.225000069f, 0.300000072f},
           {0.28125f, 0.37500006f},
           {0.993750095f, 1.32500005f},
           {-0.28125f, -0.375f}},
          {0.8125f,
           {0.731249988f, 0.975000083f},
           {-0.225000054f, -0.300000012f},
           {0.224999964f, 0.300000012f},
           {0.768750191f, 1.0250001f},
           {-0.224999905f, -0.299999952f}}}},
        // l = 3 (1 + 4 + 4 under the root): F = 2 / 3 in float, forces 2/3 (1, 2, 2) rounded
        {"diagonal 1-2-2",
         3,
         3,
         {1, 2, 2},
         {{3,
           {0.166666672f, 0.333333343f, 0.333333343f},
           {0.666666687f, 1.33333337f, 1.33333337f},
           {0.166666672f, 0.333333343f, 0.333333343f},
           {0.833333373f, 1.66666675f, 1.66666675f},
           {-0.166666627f, -0.333333254f, -0.333333254f}},
          {2,
           {0.375f, 0.75f, 0.75f},
           {0.166666672f, 0.333333343f, 0.333333343f},
           {0.208333328f, 0.416666657f, 0.416666657f},
           {0.625000119f, 1.25000024f, 1.25000024f},
           {-0.208333254f, -0.416666508f, -0.416666508f}},
          {0.750000358f,
           {0.541666687f, 1.08333337f, 1.08333337f},
           {-0.166666538f, -0.333333075f, -0.333333075f},
           {0.166666687f, 0.333333373f, 0.333333373f},
           {0.458333492f, 0.916666985f, 0.916666985f},
           {-0.166666627f, -0.333333254f, -0.333333254f}}}},
    };
    for (const Geometry &g : table) {
        if (n() < g.minN || n() > g.maxN) continue;
        SCOPED_TRACE(g.name);
        Script s(n());
        s.mass("a", true, 4, {}).mass("a", true, 4, g.second);
        s.link("l", 0, 1, 0.75f, 0.25f);
        s.send("setL 0 1.0");
        for (const AfterStep &a : g.steps) {
            s.bang().state(0, a.pos0, a.force0, a.speed0).state(1, a.pos1, negated(a.force0), a.speed1);
            s.length(0, a.length);
        }
        EXPECT_SCRIPT(s);
    }
}

TEST_P(Tuning, PresentLengthAsRestLengthGivesNoImpulse)
{
    // mass 1 is moved away after the link was made, so rest length and last measured
    // length are both stale; "setL" to the present length leaves nothing to act
    struct Moved {
        const char *name;
        int minN, maxN;
        Vec second, moved;  // "posX 1 <moved X>"
        float present;
    };
    const Moved table[] = {{"along X", 1, 3, {2, 0, 0}, {5, 0, 0}, 5},
                           {"diagonal 3-4-5", 2, 3, {0.5f, 3, 0}, {4, 3, 0}, 5},
                           {"diagonal 4-4-2", 3, 3, {1, 4, 2}, {4, 4, 2}, 6}};
    for (const Moved &g : table) {
        if (n() < g.minN || n() > g.maxN) continue;
        SCOPED_TRACE(g.name);
        Script s(n());
        s.mass("a", true, 1, {}).mass("a", true, 1, g.second);
        s.link("l", 0, 1, 1.5f, 0.5f);
        s.send("posX 1 " + num(g.moved[0]));
        s.send("setL 0 " + num(g.present));
        s.bang();
        s.force(0, {}).force(1, {}).pos(0, {}).pos(1, g.moved).length(0, g.present);
        s.bang().pos(0, {}).pos(1, g.moved);
        EXPECT_SCRIPT(s);
    }
}

// ---- selecting links -------------------------------------------------------------------

TEST_P(Tuning, SetKSetDSetLByNumberAndById)
{
    Script s(n());
    for (int k = 0; k < 4; ++k) s.mass("a", true, 1, {}).mass("a", true, 1, {1, 0, 0});
    s.link("s", 0, 1, 1, 0).link("s", 2, 3, 1, 0).link("t", 4, 5, 1, 0).tLinkAlongX("s", 6, 7, 1, 0);
    s.send("setK s 2.5").send("setD s 0.5");
    s.send("setK 2.9 4").send("setD 2 0.125");  // 2.9 is link 2
    s.send("setD 1 foo");  // a symbol as value reads as 0
    s.send("setL -0.5 3");  // -0.5 is link 0
    s.send("setL t 0.5").send("setL 3 2").send("setK 3 4");
    for (const char *sel : {"setK", "setD", "setL"}) {
        s.send(std::string(sel) + " nobody 9");  // nothing, and no report
        s.send(std::string(sel) + " 99 9").notFound(sel);
        s.send(std::string(sel) + " -1 9").notFound(sel);
    }
    s.send("infosL");
    for (int nr : loopOrder(8)) s.out1("Mass " + str(nr) + " a 1 1 " + s.v({float(nr % 2), 0, 0}));
    const char *described[4] = {"0 s 0 1 2.5 0.5", "1 s 2 3 2.5 0", "2 t 4 5 4 0.125", "3 s 6 7 4 0.5 "};
    for (int nr : loopOrder(4)) s.out1("Link " + std::string(described[nr]) + (nr == 3 ? s.v({1, 0, 0}) : ""));
    // every link is 1 long with its first end at 0 (masses of 1), and its last measured
    // length is its new rest length, so F = (-K (L - 1) + D1 (1 - L)) / 1 = (K + D1) (1 - L):
    //   link 0: (2.5 + 0.5) (1 - 3) = -6, the ends are pushed apart by 6
    //   link 1: L 1, nothing
    //   link 2: (4 + 0.125) (1 - 0.5) = 2.0625, the ends are pulled together
    //   link 3: (4 + 0.5) (1 - 2) = -4.5
    s.bang();
    const float pushed[4] = {-6, 0, 2.0625f, -4.5f};
    for (int k = 0; k < 4; ++k) {
        const float f = pushed[k];
        s.state(2 * k, {f}, {f}, {f}).state(2 * k + 1, {1 - f}, {0 - f}, {0 - f});
    }
    EXPECT_SCRIPT(s);
}

// ---- second damping --------------------------------------------------------------------

TEST_P(Tuning, SetD2ByIdDampsEachEndsOwnSpeed)
{
    // two links s and u without spring or D1 between the same masses; once the masses
    // move, D2 of s alone gives each end -D2 times its own speed, on every axis
    Script s(n());
    s.mass("a", true, 1, {}).mass("a", true, 1, {3, 1, -1});
    s.link("s", 0, 1, 0, 0).link("u", 0, 1, 0, 0);
    const Vec v0 = {1, 2, 3}, v1 = {-1, 0.5f, 1};
    for (int a = 0; a < n(); ++a) {
        const std::string axis(1, "XYZ"[a]);
        s.send("force" + axis + " 0 " + num(v0[a])).send("force" + axis + " 1 " + num(v1[a]));
    }
    s.bang();
    s.send("setD2 0 0.5").send("setD2 3 0.1").send("setD2 nobody 0.5");  // no number, no report
    s.bang().force(0, {}).force(1, {});
    // after two steps: mass 0 at 2 v0 = (2, 4, 6), mass 1 at (3, 1, -1) + 2 v1 = (1, 2, 1),
    // both moving at their v
    s.send("setD2 s 0.5");
    // x' = 2x - 0.5 v - x_prev: mass 0 (4 - 0.5 - 1, 8 - 1 - 2, 12 - 1.5 - 3), speed v0 / 2;
    // mass 1 (2 + 0.5 - 2, 4 - 0.25 - 1.5, 2 - 0.5 - 0), speed v1 / 2
    s.bang().state(0, {2.5, 5, 7.5}, {-0.5, -1, -1.5}, {0.5, 1, 1.5});
    s.state(1, {0.5, 2.25, 1.5}, {0.5, -0.25, -0.5}, {-0.5, 0.25, 0.5});
    s.send("setD2 u 0.25");
    // the last step halved the speeds: -(0.5 + 0.25) * v / 2
    s.bang().state(0, {2.625, 5.25, 7.875}, {-0.375, -0.75, -1.125}, {0.125, 0.25, 0.375});
    s.state(1, {0.375, 2.3125, 1.625}, {0.375, -0.1875, -0.375}, {-0.125, 0.0625, 0.125});
    EXPECT_SCRIPT(s);
}

// ---- fixed ends ------------------------------------------------------------------------

TEST_P(Tuning, LinkBetweenFixedMassesKeepsItsValuesUntilAnEndIsFreed)
{
    Script s(n());
    s.mass("a", false, 1, {0, 1, 2}).mass("a", false, 1, {3, 1, 2});
    s.link("l", 0, 1, 1, 0);
    s.send("setK 0 0.5").send("setD 0 0.25").send("setL 0 2").send("setD2 l 0.125");
    s.bang().force(0, {}).force(1, {}).pos(1, {3, 1, 2}).length(0, 2);
    s.send("infosL").out1("Mass 0 a 0 1 " + s.v({0, 1, 2})).out1("Mass 1 a 0 1 " + s.v({3, 1, 2}));
    s.out1("Link 0 l 0 1 0.5 0.25");
    // F = (0.5 * (3 - 2) + 0.25 * (3 - 2)) / 3 = 0.25: the fixed end only shows the force
    s.send("setMobile 1");
    s.bang().force(0, {0.75}).force(1, {-0.75}).pos(0, {0, 1, 2}).pos(1, {2.25, 1, 2}).length(0, 3);
    // now D2 acts on the moving end: l = 2.25, F = (0.5 * 0.25 + 0.25 * (2.25 - 3)) / 2.25
    // = -1/36 (float), times -2.25 rounds to 0.0625; mass 1 gets 0.0625 - 0.125 * -0.75
    // = 0.15625 and lands at 4.5 + 0.15625 - 3
    s.bang().state(0, {0, 1, 2}, {-0.0625}, {}).state(1, {1.65625, 1, 2}, {0.15625}, {-0.59375}).length(0, 2.25);
    EXPECT_SCRIPT(s);
}

// ---- Ids -------------------------------------------------------------------------------

TEST_P(Tuning, SetLinkIdMovesLinksToTheNewId)
{
    Script s(n());
    for (int k = 0; k < 4; ++k) s.mass("a", true, 1, {float(k)});
    s.link("s", 0, 1, 1, 0).link("s", 1, 2, 1, 0).link("u", 2, 3, 1, 0);
    s.send("setLinkId s t");
    s.send("setK s 5");  // s is empty now: nothing, and no report
    s.send("setK t 2");
    s.send("setLinkId 2 t").send("setLinkId 0 t").send("setLinkId t t");  // the last two keep the Id
    s.send("setLinkId nobody v").send("setLinkId s v");
    s.send("setLinkId 9 v").notFound("setLinkId");
    s.send("setLinkId 0 5").report("setLinkId", " Syntax : OldId/NoLink NewId");  // not a symbol
    s.send("infosL");
    for (int nr : loopOrder(4)) s.out1("Mass " + str(nr) + " a 1 1 " + s.v({float(nr)}));
    s.out1("Link 0 t 0 1 2 0").out1("Link 2 t 2 3 1 0").out1("Link 1 t 1 2 2 0");
    // every link once in t, none left in s or u (all of length 1, so replies read alike)
    s.send("get linksLenghts t");
    for (int i = 0; i < 3; ++i) s.out0("linksLenghtsId t 1");
    s.send("get linksLenghts s").send("get linksLenghts u").send("get linksLenghts v");
    s.send("deleteLink 1").out1("Link deleted 1 t 1 2 2 0");
    s.send("get linksLenghts t").out0("linksLenghtsId t 1").out0("linksLenghtsId t 1");
    s.send("setLinkId 1 v").notFound("setLinkId");
    s.send("setK t 3").send("infosL");
    for (int nr : loopOrder(4)) s.out1("Mass " + str(nr) + " a 1 1 " + s.v({float(nr)}));
    s.out1("Link 0 t 0 1 3 0").out1("Link 2 t 2 3 3 0");
    EXPECT_SCRIPT(s);
}

// ---- reports ---------------------------------------------------------------------------

TEST_P(Tuning, WrongAtomCountsAreReportedAndChangeNothing)
{
    Script s(n());
    s.mass("a", true, 1, {}).mass("a", true, 1, {1.5, 2, 0});
    s.link("s", 0, 1, 1, 0.5);
    // moving masses, so that a D2 written by mistake would show
    s.send("forceX 0 -0.25").send("forceX 1 0.5");
    s.bang();  // the link is at rest: mass 0 moves to X -0.25, mass 1 to X 2
    for (const char *sel : {"setK", "setD", "setL"})
        for (const char *args : {"", " 0", " 0 7 8", " s 7 8"})
            s.send(sel + std::string(args)).report(sel, " Syntax : Id/NoLink Value");
    for (const char *args : {"", " s", " s 7 8"})
        s.send("setD2" + std::string(args)).report("setD2", " Syntax : IdLink Value");
    for (const char *args : {"", " 0", " 0 v w", " s v w"})
        s.send("setLinkId" + std::string(args)).report("setLinkId", " Syntax : OldId/NoLink NewId");
    s.send("infosL").out1("Mass 0 a 1 1 " + s.v({-0.25}));
    s.out1("Mass 1 a 1 1 " + s.v({2, 2, 0})).out1("Link 0 s 0 1 1 0.5");
    if (n() == 1) {
        // l = 2.25: F = (0.75 + 0.5 * 0.75) / 2.25 = 0.5, forces +-1.125
        s.bang().state(0, {0.625}, {1.125}, {0.875}).state(1, {1.375}, {-1.125}, {-0.625}).length(0, 2.25);
    }
    else {
        // l = root of 2.25^2 + 2^2 in float, F = (1 + 0.5) (l - 2.5) / l rounded, each product
        // and sum in float
        s.bang().state(0, {0.0722150207f, 0.508635581f}, {0.572215021f, 0.508635581f}, {0.322215021f, 0.508635581f});
        s.state(1, {1.92778492f, 1.49136448f}, {-0.572215021f, -0.508635581f}, {-0.0722150803f, -0.508635521f});
        s.length(0, 3.01039863f);
    }
    EXPECT_SCRIPT(s);
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, Tuning, ::testing::Values(1, 2, 3), classNamed);

}  // namespace
