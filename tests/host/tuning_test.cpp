// Tuning links: stiffness, the two dampings, rest length and Id of existing links.
//
// The new values show in "infosL" (K and D1) and in the next steps: the forces a step
// applied ("get massesForces"), the positions it left and the length it measured ("get
// linksLenghts"). Where the arithmetic is not exact by hand, the expected values come from a
// small reference network below that does the force law and the integration step in 32-bit
// floats (double where the law says so), in the documented order.
#include "pd_harness.h"
#include "script.h"
#include "velk_test_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

// ---- reference network: plain links (pow 1, no length window) and masses without bounds

struct Body {
    float invM;
    Vec pos, pos2, speed{}, force{}, lastForce{};
};

struct Spring {
    int m1, m2;
    float K, D1, D2, L, prevLength;
};

class Reference {
public:
    explicit Reference(int n) : n_(n) {}

    std::vector<Body> masses;
    std::vector<Spring> links;

    void mass(bool mobile, float m, const Vec &pos)
    {
        Body b;
        b.invM = !mobile ? 0.0f : m == 0 ? 1.0f : 1.0f / m;
        b.pos = b.pos2 = pos;
        masses.push_back(b);
    }

    void link(int a, int b, float k, float d1)
    {
        const float l = length(masses[a], masses[b]);
        links.push_back({a, b, k, d1, 0, l, l});
    }

    float length(const Body &a, const Body &b) const
    {
        if (n_ == 1) return std::fabs(a.pos[0] - b.pos[0]);
        float sum = 0;
        for (int i = 0; i < n_; ++i) {
            const float d = a.pos[i] - b.pos[i];
            sum = sum + d * d;
        }
        return float(std::sqrt(double(sum)));
    }

    void step()
    {
        for (int nr : loopOrder(int(links.size()))) linkStep(links[nr]);
        for (int nr : loopOrder(int(masses.size()))) massStep(masses[nr]);
    }

private:
    void linkStep(Spring &l)
    {
        Body &a = masses[l.m1];
        Body &b = masses[l.m2];
        if (a.invM == 0 && b.invM == 0) return;
        const float len = length(a, b);
        if (len != 0) {
            const float e = len - l.L;
            const float base = e > 0 ? e : l.L - len;
            const float s = e > 0 ? l.K : -l.K;
            const double P = std::pow(double(base), 1.0);
            const float damping = l.D1 * (len - l.prevLength);
            const float F = float((double(s) * P + double(damping)) / double(len));
            for (int i = 0; i < n_; ++i) {
                const float h = F * (a.pos[i] - b.pos[i]);
                a.force[i] = a.force[i] - (l.D2 * a.speed[i] + h);
                b.force[i] = b.force[i] + (h - l.D2 * b.speed[i]);
            }
        }
        l.prevLength = len;
    }

    void massStep(Body &m) const
    {
        for (int i = 0; i < n_; ++i) {
            float x = m.pos[i] + m.pos[i];
            const float push = m.force[i] * m.invM;
            x = push + x;
            x = x - m.pos2[i];
            m.speed[i] = x - m.pos[i];
            m.pos2[i] = m.pos[i];
            m.pos[i] = x;
            m.lastForce[i] = m.force[i];
            m.force[i] = 0;
        }
    }

    int n_;
};

// ---- messages and the lines they must produce

class Script : public ScriptBase<Script> {
public:
    explicit Script(int n) : ScriptBase(n), ref_(n) {}
    Reference &ref() { return ref_; }

    std::string v(const Vec &values) const
    {
        std::string text;
        for (int i = 0; i < n(); ++i) text += (i ? " " : "") + num(values[i]);
        return text;
    }

    // A mass, in the object and in the reference.
    Script &mass(const std::string &id, bool mobile, float m, const Vec &pos)
    {
        const std::string tail = id + " " + (mobile ? "1 " : "0 ") + num(m) + " " + v(pos);
        send("mass " + tail);
        ref_.mass(mobile, m, pos);
        return out1("Mass " + str(int(ref_.masses.size()) - 1) + " " + tail);
    }

    // A plain link between two masses given by number.
    Script &link(const std::string &id, int a, int b, float k, float d1)
    {
        const std::string tail = id + " " + str(a) + " " + str(b) + " " + num(k) + " " + num(d1);
        send("link " + tail);
        ref_.link(a, b, k, d1);
        return out1("Link " + str(int(ref_.links.size()) - 1) + " " + tail);
    }

    // A tangential link along +X: between masses that differ in X only it measures and
    // pulls exactly as a plain link does, so the reference treats it as one.
    Script &tLinkAlongX(const std::string &id, int a, int b, float k, float d1)
    {
        const std::string dir = v({1, 0, 0});
        const std::string head = id + " " + str(a) + " " + str(b) + " " + num(k) + " " + num(d1);
        send("tLink " + head + " " + dir);
        ref_.link(a, b, k, d1);
        return out1("tLink " + str(int(ref_.links.size()) - 1) + " " + head + " " + dir);
    }

    Script &bang()
    {
        ref_.step();
        return send("bang");
    }

    // "get" of one item by number, with the given values
    Script &pos(int nr, const Vec &values) { return query("massesPos", nr, v(values)); }
    Script &force(int nr, const Vec &values) { return query("massesForces", nr, v(values)); }
    Script &length(int nr, float value) { return query("linksLenghts", nr, num(value)); }

    // "get" of one mass or link by number, with the values of the reference
    Script &state(int nr)
    {
        const Body &b = ref_.masses.at(nr);
        return pos(nr, b.pos).force(nr, b.lastForce).query("massesSpeeds", nr, v(b.speed));
    }
    Script &states()
    {
        for (int nr = 0; nr < int(ref_.masses.size()); ++nr) state(nr);
        return *this;
    }
    Script &length(int nr) { return length(nr, ref_.links.at(nr).prevLength); }

private:
    Reference ref_;
};

class Tuning : public ::testing::TestWithParam<int> {
protected:
    int n() const { return GetParam(); }
};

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

struct Geometry {
    const char *name;
    int minN;
    Vec second;  // the first mass sits at the origin
};

TEST_P(Tuning, NewRestLengthAddsOneDampingImpulse)
{
    // the rest length becomes 1, so the first step sees the link as having grown from 1 to
    // its present length, and the D1 term adds to the spring; 2 apart along X with K 0.7 and
    // D1 0.3 that is F = (0.7 + 0.3) / 2, exactly +-1 on the masses (0.7 without D1)
    const Geometry table[] = {{"along X", 1, {2, 0, 0}},
                              {"along X, 2.3 apart", 1, {2.3f, 0, 0}},
                              {"diagonal", 2, {1.2f, 1.6f, 0}},
                              {"diagonal", 3, {1.2f, 0.96f, 1.28f}},
                              {"off axis", 2, {0.3f, -1.7f, 0.9f}}};
    for (const Geometry &g : table) {
        if (g.minN > n() || (g.minN == 2 && n() == 3 && g.second[2] == 0)) continue;
        SCOPED_TRACE(g.name);
        Script s(n());
        s.mass("a", true, 4, {}).mass("a", true, 4, g.second);
        s.link("l", 0, 1, 0.7f, 0.3f);
        s.send("setL 0 1.0");
        Spring &l = s.ref().links[0];
        l.L = l.prevLength = 1.0f;
        s.bang().states().length(0);
        if (g.second[0] == 2 && g.second[1] == 0) s.force(0, {1, 0, 0}).force(1, {-1, 0, 0});
        // from the second step on, the measured length is followed again
        s.bang().states().length(0);
        s.bang().states().length(0);
        EXPECT_SCRIPT(s);
    }
}

TEST_P(Tuning, PresentLengthAsRestLengthGivesNoImpulse)
{
    // mass 1 is moved away after the link was made, so rest length and last measured
    // length are both stale; "setL" to the present length leaves nothing to act
    const Geometry table[] = {{"along X", 1, {2, 0, 0}}, {"diagonal", 2, {0.7f, 1.3f, -0.4f}}};
    for (const Geometry &g : table) {
        if (g.minN > n()) continue;
        SCOPED_TRACE(g.name);
        Script s(n());
        s.mass("a", true, 1, {}).mass("a", true, 1, g.second);
        s.link("l", 0, 1, 1.5f, 0.5f);
        s.send("posX 1 5");
        Body &b = s.ref().masses[1];
        b.pos[0] = b.pos2[0] = 5;
        const float present = s.ref().length(s.ref().masses[0], b);
        s.send("setL 0 " + num(present));
        s.ref().links[0].L = s.ref().links[0].prevLength = present;
        s.bang();
        Vec second = g.second;
        second[0] = 5;
        s.force(0, {}).force(1, {}).pos(0, {}).pos(1, second).length(0, present);
        s.bang().pos(0, {}).pos(1, second);
        EXPECT_SCRIPT(s);
    }
}

// ---- selecting links -------------------------------------------------------------------

TEST_P(Tuning, SetKSetDSetLByNumberAndById)
{
    Script s(n());
    for (int k = 0; k < 4; ++k) s.mass("a", true, 1, {}).mass("a", true, 1, {1, 0, 0});
    s.link("s", 0, 1, 1, 0).link("s", 2, 3, 1, 0).link("t", 4, 5, 1, 0).tLinkAlongX("s", 6, 7, 1, 0);
    std::vector<Spring> &l = s.ref().links;
    s.send("setK s 2.5").send("setD s 0.5");
    l[0].K = l[1].K = l[3].K = 2.5f;
    l[0].D1 = l[1].D1 = l[3].D1 = 0.5f;
    s.send("setK 2.9 4").send("setD 2 0.125");  // 2.9 is link 2
    l[2].K = 4;
    l[2].D1 = 0.125f;
    s.send("setD 1 foo");  // a symbol as value reads as 0
    l[1].D1 = 0;
    s.send("setL -0.5 3");  // -0.5 is link 0
    l[0].L = l[0].prevLength = 3;
    s.send("setL t 0.5").send("setL 3 2").send("setK 3 4");
    l[2].L = l[2].prevLength = 0.5f;
    l[3].L = l[3].prevLength = 2;
    l[3].K = 4;
    for (const char *sel : {"setK", "setD", "setL"}) {
        s.send(std::string(sel) + " nobody 9");  // nothing, and no report
        s.send(std::string(sel) + " 99 9").notFound(sel);
        s.send(std::string(sel) + " -1 9").notFound(sel);
    }
    s.send("infosL");
    for (int nr : loopOrder(8)) s.out1("Mass " + str(nr) + " a 1 1 " + s.v({float(nr % 2), 0, 0}));
    const char *described[4] = {"0 s 0 1 2.5 0.5", "1 s 2 3 2.5 0", "2 t 4 5 4 0.125", "3 s 6 7 4 0.5 "};
    for (int nr : loopOrder(4)) s.out1("Link " + std::string(described[nr]) + (nr == 3 ? s.v({1, 0, 0}) : ""));
    s.bang().states();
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
        s.ref().masses[0].force[a] = v0[a];
        s.ref().masses[1].force[a] = v1[a];
    }
    s.bang();
    s.send("setD2 0 0.5").send("setD2 3 0.1").send("setD2 nobody 0.5");  // no number, no report
    s.bang().force(0, {}).force(1, {});
    s.send("setD2 s 0.5");
    s.ref().links[0].D2 = 0.5f;
    s.bang().force(0, {-0.5, -1, -1.5}).force(1, {0.5, -0.25, -0.5}).states();
    s.send("setD2 u 0.25");
    s.ref().links[1].D2 = 0.25f;
    // the last step halved the speeds: -(0.5 + 0.25) * v / 2
    s.bang().force(0, {-0.375, -0.75, -1.125}).force(1, {0.375, -0.1875, -0.375}).states();
    EXPECT_SCRIPT(s);
}

// ---- fixed ends ------------------------------------------------------------------------

TEST_P(Tuning, LinkBetweenFixedMassesKeepsItsValuesUntilAnEndIsFreed)
{
    Script s(n());
    s.mass("a", false, 1, {0, 1, 2}).mass("a", false, 1, {3, 1, 2});
    s.link("l", 0, 1, 1, 0);
    s.send("setK 0 0.5").send("setD 0 0.25").send("setL 0 2").send("setD2 l 0.1");
    std::vector<Spring> &l = s.ref().links;
    l[0].K = 0.5f;
    l[0].D1 = 0.25f;
    l[0].L = l[0].prevLength = 2;
    l[0].D2 = 0.1f;
    s.bang().force(0, {}).force(1, {}).pos(1, {3, 1, 2}).length(0, 2);
    s.send("infosL").out1("Mass 0 a 0 1 " + s.v({0, 1, 2})).out1("Mass 1 a 0 1 " + s.v({3, 1, 2}));
    s.out1("Link 0 l 0 1 0.5 0.25");
    // F = (0.5 * (3 - 2) + 0.25 * (3 - 2)) / 3 = 0.25: the fixed end only shows the force
    s.send("setMobile 1");
    s.ref().masses[1].invM = 1;
    s.bang().force(0, {0.75}).force(1, {-0.75}).pos(0, {0, 1, 2}).pos(1, {2.25, 1, 2}).length(0, 3);
    s.bang().states().length(0);  // now D2 acts on the moving end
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
    s.mass("a", true, 1, {}).mass("a", true, 1, {2, 1, 0});
    s.link("s", 0, 1, 1, 0.5);
    // moving masses, so that a D2 written by mistake would show
    s.send("forceX 0 -0.25").send("forceX 1 0.5");
    s.ref().masses[0].force[0] = -0.25f;
    s.ref().masses[1].force[0] = 0.5f;
    s.bang();
    for (const char *sel : {"setK", "setD", "setL"})
        for (const char *args : {"", " 0", " 0 7 8", " s 7 8"})
            s.send(sel + std::string(args)).report(sel, " Syntax : Id/NoLink Value");
    for (const char *args : {"", " s", " s 7 8"})
        s.send("setD2" + std::string(args)).report("setD2", " Syntax : IdLink Value");
    for (const char *args : {"", " 0", " 0 v w", " s v w"})
        s.send("setLinkId" + std::string(args)).report("setLinkId", " Syntax : OldId/NoLink NewId");
    s.send("infosL").out1("Mass 0 a 1 1 " + s.v(s.ref().masses[0].pos));
    s.out1("Mass 1 a 1 1 " + s.v(s.ref().masses[1].pos)).out1("Link 0 s 0 1 1 0.5");
    s.bang().states().length(0);
    EXPECT_SCRIPT(s);
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, Tuning, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int> &info) { return className(info.param); });

}  // namespace
