// Long random message sequences, valid and invalid, against velk, velk2D and velk3D.
//
// Every sequence runs on a fresh object and mixes every selector of the class with some it
// lacks, wrong atom counts, wrong atom types, numbers and Ids that name nothing, and huge,
// infinite and not-a-number values (the [velkatoms] tokens @inf @-inf @nan @big @huge
// @max @min @-0).  Three kinds of sequences:
//
//   Plain     no "bang": a reference model kept here predicts the whole output of every
//             message (echoes, notices, replies, reports), positions included.
//   Stepped   with "bang": the same, except that positions, speeds, forces and lengths
//             that a step has changed are not predicted.
//   Feedback  the object's replies are wired back into its inlet through one-shot gates
//             that the driver opens at random before each message, so every answer fires at
//             most once per message and a run always ends.  Nothing is predicted; the run
//             must be clean and the final listings must agree with each other.
//
// Every sequence ends with the same listings ("infosL", "get massesPos", "get linksPos",
// "get linksLenghts", "massesPosL", "get ... <Ids>"), which must agree with each other
// (same items, links between listed masses, the same positions everywhere, Id groups that
// hold exactly the items carrying the Id), and with a new mass and a new link whose numbers
// show the counters.
//
// The reference model tracks which masses and links exist, their numbers, Ids, ends,
// mobility, M, K, D1, kinds and optional parameters, the counters, massDeleted, the limits
// and the grab, and positions until a step moves them.  Where the object's order depends on
// item identity (members of an Id group), it accepts any order and learns the one the
// object used; the direction weights of tangential and normal links are read from their
// creation echo and must then stay the same.
//
// Reproducing and longer runs (environment variables, read by every test):
//   VELK_RANDOM_SEQUENCES=N   sequences per class and kind (default 64)
//   VELK_RANDOM_SEED=S        base seed (default 20240611); the seed of each sequence is
//                             derived from it and printed with every failure
//   VELK_RANDOM_LENGTH=L      longest sequence, in messages (default 120)
//   VELK_RANDOM_REPLAY=Q      run only the sequence whose own seed is Q (with the filter of
//                             the test that printed it: the seed makes another sequence for
//                             another class or kind)
// e.g.  VELK_RANDOM_SEQUENCES=2000 VELK_RANDOM_SEED=$RANDOM ctest --test-dir build -R Random -j8
// Each test prints one summary line: sequences, messages, seed and sanitizer lines seen.
#include "pd_harness.h"
#include "velk_test_support.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

std::string join(const std::vector<std::string>& w, size_t from = 0, size_t to = std::string::npos)
{
    std::string s;
    for (size_t i = from; i < w.size() && i < to; ++i) s += (s.empty() ? "" : " ") + w[i];
    return s;
}

// As [velkprobe] prints a float.
std::string fmt(float f)
{
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(f));
    return buf;
}

// Pd runs with flush-to-zero: a subnormal result of an operation is 0.
float ftz(float f) { return std::fpclassify(f) == FP_SUBNORMAL ? std::copysign(0.0f, f) : f; }

unsigned long envNumber(const char* name, unsigned long fallback)
{
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strtoul(v, nullptr, 10);
}

// ---- messages -----------------------------------------------------------------------------

// One atom as the object receives it: a symbol, or a float.
struct Atom {
    bool sym = false;
    std::string text;  // as typed in the message
    float value = 0;
};

Atom symbol(const std::string& s) { return Atom{true, s, 0}; }

Atom number(const std::string& token)
{
    static const std::map<std::string, float> special = {
        {"@inf", INFINITY},     {"@-inf", -INFINITY},  {"@nan", NAN},         {"@big", 3.0e38f},
        {"@-big", -3.0e38f},    {"@huge", 1e10f},      {"@-huge", -1e10f},    {"@max", FLT_MAX},
        {"@-max", -FLT_MAX},    {"@min", FLT_MIN},     {"@-0", -0.0f},
    };
    auto it = special.find(token);
    if (it != special.end()) return Atom{false, token, it->second};
    return Atom{false, token, float(std::strtod(token.c_str(), nullptr))};
}

Atom number(long n) { return number(std::to_string(n)); }

struct Msg {
    std::string sel;  // "float": a bare number (the only atom)
    std::vector<Atom> args;
    std::string text() const
    {
        std::string s = sel == "float" ? "" : sel;
        for (const Atom& a : args) s += (s.empty() ? "" : " ") + a.text;
        return s;
    }
};

float readNumber(const Atom& a) { return a.sym ? 0.0f : a.value; }

// Truncated toward zero; not-a-number reads as 0 and numbers beyond the 32-bit range name no
// item (they saturate).
int32_t readInteger(const Atom& a)
{
    if (a.sym) return 0;
    const float f = a.value;
    if (f != f) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return int32_t(f);
}

// A number that names an item: as an integer, but not-a-number names none.
int32_t readItemNumber(const Atom& a)
{
    if (!a.sym && a.value != a.value) return -1;
    return readInteger(a);
}

// ---- what a run must show -----------------------------------------------------------------

// Expected lines; a word "*" stands for any one word. Lines in an unordered range may come
// in any order among themselves (the members of one Id group).
struct Expect {
    Lines lines;
    std::vector<std::pair<size_t, size_t>> unordered;
    void add(const std::string& l) { lines.push_back(l); }
};

bool matches(const std::string& pattern, const std::string& actual)
{
    if (pattern.find('*') == std::string::npos) return pattern == actual;
    const std::vector<std::string> p = words(pattern), a = words(actual);
    if (p.size() != a.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i] != "*" && p[i] != a[i]) return false;
    return true;
}

// Whether the patterns of [b, end) can each take a different line of the same range.
bool matchRange(const Lines& patterns, const Lines& actual, size_t b, size_t end)
{
    const size_t n = end - b;
    std::vector<int> owner(n, -1);  // actual line -> pattern
    std::function<bool(size_t, std::vector<bool>&)> place = [&](size_t i, std::vector<bool>& tried) {
        for (size_t j = 0; j < n; ++j) {
            if (tried[j] || !matches(patterns[b + i], actual[b + j])) continue;
            tried[j] = true;
            if (owner[j] < 0 || place(size_t(owner[j]), tried)) {
                owner[j] = int(i);
                return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < n; ++i) {
        std::vector<bool> tried(n, false);
        if (!place(i, tried)) return false;
    }
    return true;
}

bool satisfied(const Expect& e, const Lines& actual)
{
    if (e.lines.size() != actual.size()) return false;
    std::vector<bool> inRange(e.lines.size(), false);
    for (auto [b, end] : e.unordered) {
        if (!matchRange(e.lines, actual, b, end)) return false;
        for (size_t i = b; i < end; ++i) inRange[i] = true;
    }
    for (size_t i = 0; i < actual.size(); ++i)
        if (!inRange[i] && !matches(e.lines[i], actual[i])) return false;
    return true;
}

// ---- the reference model ------------------------------------------------------------------

struct RMass {
    int nr = 0;
    std::string id;
    float M = 0, invM = 0;
    float pos[3] = {0, 0, 0};
    bool known[3] = {true, true, true};  // position component not moved by a step since
    bool motionKnown = true;             // speed and lastForce still 0 (not stepped)
    std::vector<int> links;              // attached links, in order of attachment
};

struct RLink {
    int nr = 0;
    std::string id;
    int m1 = 0, m2 = 0;
    float K = 0, D1 = 0;
    int kind = 0;
    float pow = 1, Lmin = 0, Lmax = 1e10f;
    std::vector<std::string> dir;  // as the creation echo printed them
    float len = 0;
    bool lenKnown = false;
};

float inverseMass(bool mobile, float m)
{
    if (!mobile) return 0;
    return m == 0 ? 1.0f : ftz(1.0f / m);
}

class Reference {
public:
    explicit Reference(int n) : N(n), C(className(n))
    {
        for (int i = 0; i < 3; ++i) {
            lim[i][0] = -1e10f;
            lim[i][1] = 1e10f;
        }
    }

    const int N;
    const std::string C;

    std::vector<int> massNumbers() const
    {
        std::vector<int> v;
        for (const auto& [k, m] : masses) v.push_back(m.nr);
        return v;
    }
    std::vector<int> linkNumbers() const
    {
        std::vector<int> v;
        for (const auto& [k, l] : links) v.push_back(l.nr);
        return v;
    }
    uint32_t nextMass() const { return nextMassNr; }
    uint32_t nextLink() const { return nextLinkNr; }

    // Applies one message and says what it must emit. Given the object's output for it, the
    // reference learns what it leaves open (group order, direction weights); without it, it
    // takes groups in number order.
    Expect apply(const Msg& m, const Lines* actual)
    {
        Expect e;
        out = &e;
        seen = actual;
        dispatch(m);
        out = nullptr;
        seen = nullptr;
        return e;
    }

private:
    std::map<uint32_t, RMass> masses;  // by bit-reversed number: the object's order
    std::map<uint32_t, RLink> links;
    uint32_t nextMassNr = 0, nextLinkNr = 0;
    bool massDeleted = false;
    float lim[3][2];
    bool grabbing = false;
    bool grabKnown = true;  // which mass the drag holds is known
    int grabbedNr = 0;

    Expect* out = nullptr;
    const Lines* seen = nullptr;

    static uint32_t key(int nr) { return reverseBits(uint32_t(nr)); }
    RMass* findMass(int32_t nr)
    {
        if (nr < 0) return nullptr;
        auto it = masses.find(key(nr));
        return it == masses.end() ? nullptr : &it->second;
    }
    RLink* findLink(int32_t nr)
    {
        if (nr < 0) return nullptr;
        auto it = links.find(key(nr));
        return it == links.end() ? nullptr : &it->second;
    }
    RMass& massOf(int nr) { return masses.at(key(nr)); }

    void add(const std::string& l) { out->add(l); }
    void err(const std::string& sel, const std::string& text) { add("error: " + C + " - " + sel + " : " + text); }
    void syntax(const std::string& sel, const std::string& text)
    {
        add("error: " + C + " - " + sel + " Syntax : " + text);
    }
    void unknown(const std::string& sel) { err(sel, "Unknown message"); }

    std::string posText(const RMass& m, int i) const { return m.known[i] ? fmt(m.pos[i]) : "*"; }
    std::string posText(const RMass& m) const
    {
        std::string s;
        for (int i = 0; i < N; ++i) s += (i ? " " : "") + posText(m, i);
        return s;
    }
    std::string motionText(const RMass& m) const
    {
        std::string s;
        for (int i = 0; i < N; ++i) s += (i ? " " : "") + std::string(m.motionKnown ? "0" : "*");
        return s;
    }
    std::string massDesc(const std::string& sel, const RMass& m) const
    {
        return "out1: " + sel + " " + std::to_string(m.nr) + " " + m.id + " " + (m.invM != 0 ? "1" : "0") + " " +
               fmt(m.M) + " " + posText(m);
    }
    int directionAtoms(int kind) const
    {
        if (kind == 1) return N;
        if (kind == 2) return N == 3 ? 6 : N;
        return 0;
    }
    std::string linkDesc(const std::string& sel, const RLink& l) const
    {
        std::string s = "out1: " + sel + " " + std::to_string(l.nr) + " " + l.id + " " + std::to_string(l.m1) + " " +
                        std::to_string(l.m2) + " " + fmt(l.K) + " " + fmt(l.D1);
        for (int i = 0; i < directionAtoms(l.kind); ++i)
            s += " " + (size_t(i) < l.dir.size() ? l.dir[size_t(i)] : std::string("*"));
        int tail = 0;
        if (l.Lmax != 1e10f)
            tail = 3;
        else if (l.Lmin != 0)
            tail = 2;
        else if (l.pow != 1)
            tail = 1;
        const float optional[3] = {l.pow, l.Lmin, l.Lmax};
        for (int i = 0; i < tail; ++i) s += " " + fmt(optional[i]);
        return s;
    }

    bool hasAxes(const std::string& sel) const
    {
        // the message table by dimension
        static const std::set<std::string> all = {
            "reset", "forceX", "posX", "Xmax", "Xmin", "forceN", "posN", "Nmax", "Nmin", "massesPosL",
            "massesPosXL", "setMobile", "setFixed", "setMassId", "setLinkId", "setK", "setD", "setL", "setD2",
            "mass", "link", "iLink", "tLink", "nLink", "get", "deleteLink", "deleteMass", "infosL",
            "massesForcesL"};
        static const std::set<std::string> two = {"forceY", "posY", "Ymax", "Ymin", "massesPosYL", "grabMass"};
        static const std::set<std::string> three = {"forceZ", "posZ", "Zmax", "Zmin", "massesPosZL"};
        return all.count(sel) || (N >= 2 && two.count(sel)) || (N >= 3 && three.count(sel));
    }
    static bool withoutArguments(const std::string& sel)
    {
        static const std::set<std::string> none = {"reset",       "massesPosL",  "massesPosXL", "massesPosYL",
                                                   "massesPosZL", "massesForcesL", "infosL"};
        return none.count(sel) > 0;
    }

    void dispatch(const Msg& m)
    {
        const std::string& s = m.sel;
        const std::vector<Atom>& a = m.args;
        const int argc = int(a.size());
        if (s == "bang") {  // Pd hands "bang" to the bang method whatever follows it
            step();
            return;
        }
        if (!hasAxes(s)) {
            unknown(s);
            return;
        }
        if (withoutArguments(s) && argc > 0) {
            err(s, "Takes no arguments");
            return;
        }
        if (s == "reset") {
            clear();
            add("out1: Reset");
        }
        else if (s == "infosL") {
            for (const auto& [k, ms] : masses) add(massDesc("Mass", ms));
            for (const auto& [k, l] : links) add(linkDesc("Link", l));
        }
        else if (s == "massesPosL" || s == "massesPosXL" || s == "massesPosYL" || s == "massesPosZL" ||
                 s == "massesForcesL")
            listOut(s);
        else if (s == "forceX" || s == "forceY" || s == "forceZ")
            force(a, s == "forceX" ? 0 : s == "forceY" ? 1 : 2, s);
        else if (s == "posX" || s == "posY" || s == "posZ")
            place(a, s == "posX" ? 0 : s == "posY" ? 1 : 2, s);
        else if (s == "forceN" || s == "posN") {
            if (argc != 3) {
                syntax(s, "N Id/Nomass value");
                return;
            }
            const int32_t axis = readInteger(a[0]);
            if (axis < 1 || axis > N) {
                err(s, "Axis out of range");
                return;
            }
            const std::vector<Atom> rest(a.begin() + 1, a.end());
            if (s == "forceN")
                force(rest, axis - 1, s);
            else
                place(rest, axis - 1, s);
        }
        else if (s == "Xmin" || s == "Xmax" || s == "Ymin" || s == "Ymax" || s == "Zmin" || s == "Zmax") {
            if (argc != 1) {
                syntax(s, "Value");
                return;
            }
            lim[s[0] - 'X'][s.substr(1) == "max" ? 1 : 0] = readNumber(a[0]);
        }
        else if (s == "Nmin" || s == "Nmax") {
            if (argc != 2) {
                syntax(s, "N value");
                return;
            }
            const int32_t axis = readInteger(a[0]);
            if (axis < 1 || axis > N) {
                err(s, "Axis out of range");
                return;
            }
            lim[axis - 1][s == "Nmax" ? 1 : 0] = readNumber(a[1]);
        }
        else if (s == "setMobile" || s == "setFixed") {
            if (argc != 1) {
                syntax(s, "Id/Nomass");
                return;
            }
            const bool mobile = s == "setMobile";
            forMasses(s, a[0], [&](RMass& ms) { ms.invM = inverseMass(mobile, ms.M); });
        }
        else if (s == "setMassId") {
            if (argc != 2 || !a[1].sym) {
                syntax(s, "OldId/NoMass NewId");
                return;
            }
            forMasses(s, a[0], [&](RMass& ms) { ms.id = a[1].text; });
        }
        else if (s == "grabMass")
            grab(a);
        else if (s == "setLinkId") {
            if (argc != 2 || !a[1].sym) {
                syntax(s, "OldId/NoLink NewId");
                return;
            }
            forLinks(s, a[0], [&](RLink& l) { l.id = a[1].text; });
        }
        else if (s == "setK" || s == "setD" || s == "setL") {
            if (argc != 2) {
                syntax(s, "Id/NoLink Value");
                return;
            }
            const float v = readNumber(a[1]);
            forLinks(s, a[0], [&](RLink& l) {
                if (s == "setK") l.K = v;
                if (s == "setD") l.D1 = v;
                if (s == "setL") {
                    l.len = v;
                    l.lenKnown = true;
                }
            });
        }
        else if (s == "setD2") {
            if (argc != 2) syntax(s, "IdLink Value");
        }
        else if (s == "mass")
            createMass(a);
        else if (s == "link" || s == "iLink" || s == "tLink" || s == "nLink")
            createLinks(s, a);
        else if (s == "get")
            get(a);
        else if (s == "deleteLink") {
            if (argc != 1 || a[0].sym) {
                syntax(s, "NtLink");
                return;
            }
            RLink* l = findLink(readItemNumber(a[0]));
            if (!l) {
                err(s, "Index not found");
                return;
            }
            add(linkDesc("Link deleted", *l));
            removeLink(l->nr);
        }
        else if (s == "deleteMass") {
            if (argc != 1 || a[0].sym) {
                syntax(s, "Nomass");
                return;
            }
            RMass* ms = findMass(readItemNumber(a[0]));
            if (!ms) {
                err(s, "Index not found");
                return;
            }
            const std::vector<int> attached = ms->links;
            for (int nr : attached) {
                add(linkDesc("Link deleted", links.at(key(nr))));
                removeLink(nr);
            }
            add(massDesc("Mass deleted", *ms));
            masses.erase(key(ms->nr));
            massDeleted = true;
        }
        else
            ADD_FAILURE() << "the reference does not know " << s;
    }

    void clear()
    {
        masses.clear();
        links.clear();
        nextMassNr = nextLinkNr = 0;
        massDeleted = false;
        grabbing = false;
        grabKnown = true;
    }

    void step()
    {
        for (auto& [k, ms] : masses) {
            for (bool& kn : ms.known) kn = false;
            ms.motionKnown = false;
        }
        for (auto& [k, l] : links) l.lenKnown = false;
    }

    void removeLink(int nr)
    {
        RLink& l = links.at(key(nr));
        for (int end : {l.m1, l.m2}) {
            std::vector<int>& v = massOf(end).links;
            v.erase(std::remove(v.begin(), v.end(), nr), v.end());
        }
        links.erase(key(nr));
    }

    template <typename F>
    void forMasses(const std::string& sel, const Atom& a, F&& f)
    {
        if (a.sym) {
            for (auto& [k, ms] : masses)
                if (ms.id == a.text) f(ms);
            return;
        }
        RMass* ms = findMass(readItemNumber(a));
        if (!ms)
            err(sel, "Index not found");
        else
            f(*ms);
    }
    template <typename F>
    void forLinks(const std::string& sel, const Atom& a, F&& f)
    {
        if (a.sym) {
            // refiling while iterating: collect first
            std::vector<RLink*> group;
            for (auto& [k, l] : links)
                if (l.id == a.text) group.push_back(&l);
            for (RLink* l : group) f(*l);
            return;
        }
        RLink* l = findLink(readItemNumber(a));
        if (!l)
            err(sel, "Index not found");
        else
            f(*l);
    }

    void listOut(const std::string& sel)
    {
        if (massDeleted) {
            err(sel, "Message Forbidden when deletion is used");
            return;
        }
        std::vector<const RMass*> byNr;
        for (const auto& [k, ms] : masses) byNr.push_back(&ms);
        std::sort(byNr.begin(), byNr.end(), [](const RMass* x, const RMass* y) { return x->nr < y->nr; });
        std::string line = "out0: " + sel;
        for (const RMass* ms : byNr) {
            if (sel == "massesPosL")
                line += " " + posText(*ms);
            else if (sel == "massesForcesL")
                line += " " + motionText(*ms);
            else
                line += " " + posText(*ms, sel == "massesPosXL" ? 0 : sel == "massesPosYL" ? 1 : 2);
        }
        add(line);
    }

    void force(const std::vector<Atom>& a, int, const std::string& sel)
    {
        if (a.size() != 2) {
            syntax(sel, "Id/Nomass value");
            return;
        }
        forMasses(sel, a[0], [](RMass&) {});  // shows only after a step
    }

    void place(const std::vector<Atom>& a, int axis, const std::string& sel)
    {
        if (a.size() != 2) {
            syntax(sel, "Id/Nomass value");
            return;
        }
        const float v = readNumber(a[1]);
        if (v > lim[axis][1] || v < lim[axis][0]) return;
        forMasses(sel, a[0], [&](RMass& ms) {
            ms.pos[axis] = v;
            ms.known[axis] = true;
        });
    }

    void grab(const std::vector<Atom>& a)
    {
        if (a.size() != 3) {
            add("error: grabMass : X Y click");
            return;
        }
        const float x = readNumber(a[0]), y = readNumber(a[1]);
        const int32_t click = readInteger(a[2]);
        if (click != 1 || masses.empty()) {
            grabbing = false;
            grabKnown = true;
            return;
        }
        if (!grabbing) {
            bool known = true;
            for (const auto& [k, ms] : masses) known = known && ms.known[0] && ms.known[1];
            grabKnown = known;
            if (known) {
                const RMass* nearest = nullptr;
                float best = 0;
                for (const auto& [k, ms] : masses) {
                    const float dx = ms.pos[0] - x;
                    const float dy = ms.pos[1] - y;
                    const float d = dx * dx + dy * dy;
                    if (!nearest || d < best) {
                        nearest = &ms;
                        best = d;
                    }
                }
                grabbedNr = nearest->nr;
            }
        }
        const bool xIn = !(x > lim[0][1] || x < lim[0][0]);
        const bool yIn = !(y > lim[1][1] || y < lim[1][0]);
        if (!grabKnown) {  // some mass, perhaps none any more, is moved: no position is known
            for (auto& [k, ms] : masses) {
                if (xIn) ms.known[0] = false;
                if (yIn) ms.known[1] = false;
            }
            grabbing = true;
            return;
        }
        RMass* held = findMass(grabbedNr);
        if (!held) {
            grabbing = false;
            return;
        }
        if (xIn) held->pos[0] = x, held->known[0] = true;
        if (yIn) held->pos[1] = y, held->known[1] = true;
        grabbing = true;
    }

    void createMass(const std::vector<Atom>& a)
    {
        if (int(a.size()) != N + 3 || !a[0].sym) {
            add(std::string("error: mass : Id mobile mass X") + (N >= 2 ? " Y" : "") + (N >= 3 ? " Z" : ""));
            return;
        }
        RMass ms;
        ms.nr = int(nextMassNr++);
        ms.id = a[0].text;
        ms.M = readNumber(a[2]);
        ms.invM = inverseMass(readInteger(a[1]) != 0, ms.M);
        for (int i = 0; i < N; ++i) ms.pos[i] = readNumber(a[size_t(3 + i)]);
        add(massDesc("Mass", ms));
        masses[key(ms.nr)] = ms;
    }

    // Why a direction is refused, or "": a zero sum of the squares that normalise it, or a
    // component or sum that is not finite.
    std::string directionFault(int kind, float x, float y, float z) const
    {
        const float given[3] = {x, y, z};
        for (int i = 0; i < N; ++i)
            if (!std::isfinite(given[i])) return "Invalid direction";
        std::vector<float> sums;
        if (kind == 1) {
            float sum = y * y;
            sum = sum + x * x;
            sum = sum + z * z;
            sums.push_back(sum);
        }
        else if (!(N == 3 && x == 0 && y == 0 && z != 0)) {
            const float r = x * x + y * y;
            sums.push_back(r);
            if (N == 3) {
                const float aa = z * x + x * y;
                const float bb = z * y + x * y;
                float sum = bb * bb;
                sum = sum + aa * aa;
                sum = sum + r * r;
                sums.push_back(sum);
            }
        }
        for (float sum : sums) {
            if (sum == 0) return "Null direction";
            if (!std::isfinite(sum)) return "Invalid direction";
        }
        return "";
    }

    float distance(const RMass& p, const RMass& q) const
    {
        if (N == 1) return std::fabs(p.pos[0] - q.pos[0]);
        float sum = 0;
        for (int i = 0; i < N; ++i) {
            const float d = p.pos[i] - q.pos[i];
            sum = sum + d * d;
        }
        return float(std::sqrt(double(sum)));
    }

    struct Ends {
        std::vector<int> masses;  // by number
        bool byId = false;
        bool missing = false;
    };
    Ends selectEnd(const Atom& a, bool byIdOnly)
    {
        Ends e;
        if (a.sym) {
            e.byId = true;
            for (const auto& [k, ms] : masses)
                if (ms.id == a.text) e.masses.push_back(ms.nr);
            std::sort(e.masses.begin(), e.masses.end());
        }
        else if (!byIdOnly) {
            if (RMass* ms = findMass(readItemNumber(a)))
                e.masses.push_back(ms->nr);
            else
                e.missing = true;
        }
        return e;
    }

    // The order in which the object paired the masses, if its echoes show a valid one:
    // every member of the first end, each with every member of the second, in one order
    // per group (the same order when both ends are the same Id).
    bool learnOrder(std::vector<int>& first, std::vector<int>& second, bool sameGroup) const
    {
        const size_t n1 = first.size(), n2 = second.size();
        if (!seen || seen->size() != n1 * n2 || n1 * n2 == 0) return false;
        std::vector<std::pair<int, int>> pairs;
        for (const std::string& line : *seen) {
            const std::vector<std::string> w = words(line);
            if (w.size() < 6) return false;
            pairs.emplace_back(std::atoi(w[4].c_str()), std::atoi(w[5].c_str()));
        }
        std::vector<int> p1, p2;
        for (size_t i = 0; i < n1; ++i) p1.push_back(pairs[i * n2].first);
        for (size_t j = 0; j < n2; ++j) p2.push_back(pairs[j].second);
        for (size_t i = 0; i < n1 * n2; ++i)
            if (pairs[i] != std::make_pair(p1[i / n2], p2[i % n2])) return false;
        std::vector<int> s1 = p1, s2 = p2;
        std::sort(s1.begin(), s1.end());
        std::sort(s2.begin(), s2.end());
        if (s1 != first || s2 != second) return false;
        if (sameGroup && p1 != p2) return false;
        first = p1;
        second = p2;
        return true;
    }

    void createLinks(const std::string& sel, const std::vector<Atom>& a)
    {
        const int argc = int(a.size());
        const int kind = sel == "tLink" ? 1 : sel == "nLink" ? 2 : 0;
        const int lo = kind ? 5 + N : 5;
        const std::string dims = std::string(N >= 2 ? " ya" : "") + (N >= 3 ? " za" : "");
        if (argc < lo || argc > lo + 3 || (!a[0].sym && !(kind == 2 && N == 1))) {
            if (sel == "link") syntax(sel, "Id No/Idmass1 No/Idmass2 K D1 (pow Lmin Lmax)");
            if (sel == "iLink") syntax(sel, "Id Idmass1 Idmass2 K D1 (pow Lmin Lmax)");
            if (sel == "tLink") syntax(sel, "Id Nomass1 Nomass2 K D1 xa" + dims + " (pow Lmin Lmax)");
            if (sel == "nLink") syntax(sel, "Id No/Idmass1 No/Idmass2 K D1 xa" + dims + " (pow Lmin Lmax)");
            return;
        }
        if (kind == 2 && N == 1) {
            err(sel, "No normal Link in 1D");
            return;
        }
        RLink proto;
        proto.id = a[0].text;
        proto.K = readNumber(a[3]);
        proto.D1 = readNumber(a[4]);
        proto.kind = kind;
        float dir[3] = {0, 0, 0};
        int next = 5;
        if (kind)
            for (int i = 0; i < N; ++i) dir[i] = readNumber(a[size_t(next++)]);
        if (argc > next) proto.pow = readNumber(a[size_t(next)]);
        if (argc > next + 1) proto.Lmin = readNumber(a[size_t(next + 1)]);
        if (argc > next + 2) proto.Lmax = readNumber(a[size_t(next + 2)]);
        if (kind) {
            const std::string fault = directionFault(kind, dir[0], dir[1], dir[2]);
            if (!fault.empty()) {
                err(sel, fault);
                return;
            }
        }
        const bool byIdOnly = sel == "iLink";
        Ends e1 = selectEnd(a[1], byIdOnly), e2 = selectEnd(a[2], byIdOnly);
        if (e1.missing || e2.missing) {
            err(sel, "Index not found");
            return;
        }
        const bool byNumbers = !a[1].sym && !a[2].sym && !byIdOnly;
        const std::string echo = sel == "nLink" ? "nLink" : !byNumbers ? "iLink" : sel == "link" ? "Link" : sel;
        learnOrder(e1.masses, e2.masses, a[1].sym && a[2].sym && a[1].text == a[2].text);
        for (int m1 : e1.masses)
            for (int m2 : e2.masses) {
                RLink l = proto;
                l.nr = int(nextLinkNr++);
                l.m1 = m1;
                l.m2 = m2;
                RMass &p = massOf(m1), &q = massOf(m2);
                if (kind == 0 && std::all_of(p.known, p.known + N, [](bool b) { return b; }) &&
                    std::all_of(q.known, q.known + N, [](bool b) { return b; })) {
                    l.len = distance(p, q);
                    l.lenKnown = true;
                }
                // the direction weights as the echo shows them
                const size_t at = out->lines.size();
                if (kind && seen && at < seen->size()) {
                    const std::vector<std::string> w = words((*seen)[at]);
                    for (int i = 0; i < directionAtoms(kind) && size_t(8 + i) < w.size(); ++i)
                        l.dir.push_back(w[size_t(8 + i)]);
                }
                p.links.push_back(l.nr);
                if (m2 != m1) q.links.push_back(l.nr);
                links[key(l.nr)] = l;
                add(linkDesc(echo, l));
            }
    }

    std::string values(const std::string& item, const RMass& ms) const
    {
        return item == "massesPos" ? posText(ms) : motionText(ms);
    }
    std::string values(const std::string& item, const RLink& l)
    {
        if (item == "linksLenghts") return l.lenKnown ? fmt(l.len) : "*";
        return posText(massOf(l.m1)) + " " + posText(massOf(l.m2));
    }

    // running sums in the object's order; the deviation is the population one
    std::string statistic(const std::vector<std::vector<float>>& items, int width, bool deviation) const
    {
        std::string s;
        for (int j = 0; j < width; ++j) {
            float S = 0, Q = 0;
            for (const auto& v : items) {
                S = S + v[size_t(j)];
                Q = Q + v[size_t(j)] * v[size_t(j)];
            }
            float r = 0;
            if (!items.empty()) {
                const float c = float(items.size());
                const float mean = S / c;
                if (!deviation)
                    r = mean;
                else {
                    const float variance = Q / c - mean * mean;
                    r = variance < 0 ? 0.0f : float(std::sqrt(double(variance)));
                }
            }
            s += " " + fmt(r);
        }
        return s;
    }

    void get(const std::vector<Atom>& a)
    {
        if (a.empty()) return;
        static const std::set<std::string> items = {"massesPos", "massesForces", "massesSpeeds", "linksPos",
                                                    "linksLenghts"};
        static const std::set<std::string> stats = {"massesPosMean",    "massesPosStd",    "massesForcesMean",
                                                    "massesForcesStd",  "massesSpeedsMean", "massesSpeedsStd",
                                                    "linksLenghtsMean", "linksLenghtsStd"};
        const std::string k = a[0].sym ? a[0].text : "";
        const bool item = items.count(k) > 0, stat = stats.count(k) > 0;
        if (!item && !(stat && a.size() == 1)) {
            err("get", "Syntax error");
            err("get", "Keys massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd "
                       "massesForcesMean massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean "
                       "linksLenghtsStd");
            return;
        }
        if (stat) {
            const bool deviation = k.size() > 3 && k.substr(k.size() - 3) == "Std";
            const std::string base = k.substr(0, k.size() - (deviation ? 3 : 4));
            std::vector<std::vector<float>> v;
            bool known = true;
            if (base == "linksLenghts") {
                for (const auto& [key_, l] : links) {
                    known = known && l.lenKnown;
                    v.push_back({l.len});
                }
            }
            else
                for (const auto& [key_, ms] : masses) {
                    if (base == "massesPos") {
                        known = known && std::all_of(ms.known, ms.known + N, [](bool b) { return b; });
                        v.push_back(std::vector<float>(ms.pos, ms.pos + N));
                    }
                    else {
                        known = known && ms.motionKnown;
                        v.push_back(std::vector<float>(size_t(N), 0.0f));
                    }
                }
            const int width = base == "linksLenghts" ? 1 : N;
            if (known)
                add("out0: " + k + statistic(v, width, deviation));
            else {
                std::string s = "out0: " + k;
                for (int j = 0; j < width; ++j) s += " *";
                add(s);
            }
            return;
        }
        const bool ofLinks = k == "linksPos" || k == "linksLenghts";
        if (a.size() == 1) {
            if (ofLinks)
                for (const auto& [key_, l] : links) add("out0: " + k + " " + std::to_string(l.nr) + " " + values(k, l));
            else
                for (const auto& [key_, ms] : masses)
                    add("out0: " + k + " " + std::to_string(ms.nr) + " " + values(k, ms));
            return;
        }
        for (size_t i = 1; i < a.size(); ++i) {
            if (a[i].sym) {
                const size_t begin = out->lines.size();
                if (ofLinks) {
                    for (const auto& [key_, l] : links)
                        if (l.id == a[i].text) add("out0: " + k + "Id " + l.id + " " + values(k, l));
                }
                else
                    for (const auto& [key_, ms] : masses)
                        if (ms.id == a[i].text) add("out0: " + k + "Id " + ms.id + " " + values(k, ms));
                out->unordered.emplace_back(begin, out->lines.size());
            }
            else if (ofLinks) {
                if (RLink* l = findLink(readItemNumber(a[i])))
                    add("out0: " + k + "No " + std::to_string(l->nr) + " " + values(k, *l));
            }
            else if (RMass* ms = findMass(readItemNumber(a[i])))
                add("out0: " + k + "No " + std::to_string(ms->nr) + " " + values(k, *ms));
        }
    }
};

// ---- random messages ----------------------------------------------------------------------

enum class Kind { plain, stepped, feedback };

class Generator {
public:
    Generator(std::mt19937& rng, int n, Kind kind) : rng(rng), N(n), kind(kind)
    {
        // how the sequence leans: busy builds a model, sparse mostly acts on an empty or tiny
        // one, garbage breaks most messages
        const int p = uni(0, 9);
        profile = p < 6 ? 0 : p < 8 ? 1 : 2;
        invalid = profile == 2 ? 0.5 : 0.12;
    }

    Msg next(const Reference& sim)
    {
        const std::vector<int> ms = sim.massNumbers(), ls = sim.linkNumbers();
        const int create = profile == 1 ? 1 : ms.size() > 60 ? 2 : profile == 0 ? 24 : 12;
        const std::vector<std::pair<std::string, int>> weights = {
            {"mass", create},      {"link", create / 2 + 1}, {"iLink", 2},        {"tLink", 2},
            {"nLink", 2},          {"deleteMass", 4},        {"deleteLink", 4},   {"forceX", 2},
            {"forceY", 1},         {"forceZ", 1},            {"forceN", 2},       {"posX", 2},
            {"posY", 2},           {"posZ", 1},              {"posN", 2},         {"Xmin", 1},
            {"Xmax", 1},           {"Ymin", 1},              {"Ymax", 1},         {"Zmin", 1},
            {"Zmax", 1},           {"Nmin", 1},              {"Nmax", 1},         {"setMobile", 2},
            {"setFixed", 2},       {"setMassId", 2},         {"setLinkId", 2},    {"setK", 2},
            {"setD", 1},           {"setL", 2},              {"setD2", 1},        {"grabMass", 3},
            {"get", 8},            {"infosL", 3},            {"massesPosL", 2},   {"massesPosXL", 1},
            {"massesPosYL", 1},    {"massesPosZL", 1},       {"massesForcesL", 1}, {"reset", 1},
            {"bang", kind == Kind::plain ? 0 : 5},            {"other", 3},
        };
        int total = 0;
        for (const auto& w : weights) total += w.second;
        int r = uni(0, total - 1);
        std::string sel;
        for (const auto& w : weights) {
            if (r < w.second) {
                sel = w.first;
                break;
            }
            r -= w.second;
        }
        Msg m = build(sel, ms, ls, sim);
        if (sel != "other" && sel != "bang" && chance(invalid)) breakUp(m);
        return m;
    }

private:
    std::mt19937& rng;
    const int N;
    const Kind kind;
    int profile = 0;
    double invalid = 0.1;

    int uni(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v)
    {
        return v[size_t(uni(0, int(v.size()) - 1))];
    }

    Atom value()
    {
        static const std::vector<std::string> common = {"0", "1", "-1", "0.5", "2", "2.7", "-3", "10"};
        static const std::vector<std::string> odd = {"@huge", "@-huge", "@big", "@-big", "@inf", "@-inf",
                                                     "@nan",  "@-0",    "@max", "@min",  "1e10", "-0.5"};
        return number(chance(0.75) ? pick(common) : pick(odd));
    }
    Atom coord()
    {
        static const std::vector<std::string> common = {"0", "1", "-1", "0.5", "2.5", "-2", "3", "10"};
        static const std::vector<std::string> odd = {"@huge", "@-huge", "@inf", "@-inf", "@nan", "@big", "@-0"};
        return number(chance(0.85) ? pick(common) : pick(odd));
    }
    Atom massValue()
    {
        static const std::vector<std::string> v = {"1", "1", "2", "0.5", "0", "@-0", "-1", "@inf", "@nan", "@big",
                                                   "@huge", "@max"};
        return number(pick(v));
    }
    Atom mobile()
    {
        if (chance(0.1)) return symbol("a");
        static const std::vector<std::string> v = {"1", "1", "1", "0", "0", "0.7", "2", "-1", "@nan", "@inf"};
        return number(pick(v));
    }
    Atom id(bool unknownToo = true)
    {
        if (unknownToo && chance(0.1)) return symbol("zz");
        static const std::vector<std::string> v = {"a", "b", "c"};
        return symbol(pick(v));
    }
    Atom bad(long next)
    {
        static const std::vector<std::string> v = {"-1", "@nan", "@inf", "@-inf", "1e10", "-0.5", "@big", "2.9"};
        if (chance(0.3)) return number(next);
        return number(pick(v));
    }
    Atom select(const std::vector<int>& existing, long next, bool ids = true)
    {
        const int r = uni(0, 99);
        if (r < 55 && !existing.empty()) {
            const int nr = pick(existing);
            return chance(0.1) ? number(std::to_string(nr) + ".5") : number(nr);
        }
        if (ids && r < 85) return id();
        return bad(next);
    }
    Atom axis()
    {
        if (chance(0.85)) return number(uni(1, N));
        static const std::vector<std::string> v = {"0", "4", "-1", "1.9", "@nan", "@inf", "3"};
        return number(pick(v));
    }
    Atom anything()
    {
        if (chance(0.3)) return id();
        if (chance(0.1)) return symbol("massesPos");
        return value();
    }

    Msg build(const std::string& sel, const std::vector<int>& ms, const std::vector<int>& ls, const Reference& sim)
    {
        const long nm = long(sim.nextMass()), nl = long(sim.nextLink());
        Msg m{sel, {}};
        auto add = [&](const Atom& a) { m.args.push_back(a); };
        auto coords = [&] {
            for (int i = 0; i < N; ++i) add(coord());
        };
        auto optional = [&](int most) {
            const int k = uni(0, most);
            for (int i = 0; i < k; ++i) add(value());
        };
        if (sel == "mass") {
            add(id(false));
            add(mobile());
            add(massValue());
            coords();
        }
        else if (sel == "link" || sel == "iLink" || sel == "tLink" || sel == "nLink") {
            add(symbol(pick(std::vector<std::string>{"a", "b", "c"})));
            // ends: mostly numbers for link/tLink/nLink, mostly Ids for iLink
            const bool ids = sel == "iLink" || chance(0.25);
            add(ids && chance(0.9) ? id() : select(ms, nm, false));
            add(ids && chance(0.9) ? id() : select(ms, nm, false));
            add(value());
            add(value());
            if (sel == "tLink" || sel == "nLink") coords();
            if (chance(0.3)) optional(3);
        }
        else if (sel == "deleteMass")  // an Id is refused
            add(chance(0.05) ? id() : select(ms, nm, false));
        else if (sel == "deleteLink")
            add(chance(0.05) ? id() : select(ls, nl, false));
        else if (sel == "forceX" || sel == "forceY" || sel == "forceZ" || sel == "posX" || sel == "posY" ||
                 sel == "posZ") {
            add(select(ms, nm));
            add(sel[0] == 'p' ? coord() : value());
        }
        else if (sel == "forceN" || sel == "posN") {
            add(axis());
            add(select(ms, nm));
            add(sel[0] == 'p' ? coord() : value());
        }
        else if (sel.size() == 4 && (sel[0] == 'X' || sel[0] == 'Y' || sel[0] == 'Z'))
            add(chance(0.7) ? coord() : value());
        else if (sel == "Nmin" || sel == "Nmax") {
            add(axis());
            add(chance(0.7) ? coord() : value());
        }
        else if (sel == "setMobile" || sel == "setFixed")
            add(select(ms, nm));
        else if (sel == "setMassId") {
            add(select(ms, nm));
            add(chance(0.9) ? id(false) : value());
        }
        else if (sel == "setLinkId") {
            add(select(ls, nl));
            add(chance(0.9) ? id(false) : value());
        }
        else if (sel == "setK" || sel == "setD" || sel == "setL" || sel == "setD2") {
            add(select(ls, nl));
            add(value());
        }
        else if (sel == "grabMass") {
            add(coord());
            add(coord());
            add(number(pick(std::vector<std::string>{"1", "1", "1", "0", "2", "@nan"})));
        }
        else if (sel == "get") {
            static const std::vector<std::string> items = {"massesPos", "massesForces", "massesSpeeds", "linksPos",
                                                           "linksLenghts"};
            static const std::vector<std::string> stats = {
                "massesPosMean",    "massesPosStd",    "massesForcesMean", "massesForcesStd", "massesSpeedsMean",
                "massesSpeedsStd", "linksLenghtsMean", "linksLenghtsStd"};
            static const std::vector<std::string> wrong = {"massesPosNo", "linksPosId", "foo", "Mass"};
            const int r = uni(0, 9);
            if (r < 6) {
                const std::string k = pick(items);
                add(symbol(k));
                const bool ofLinks = k[0] == 'l';
                const int more = chance(0.4) ? 0 : uni(1, 4);
                for (int i = 0; i < more; ++i) add(ofLinks ? select(ls, nl) : select(ms, nm));
            }
            else if (r < 9) {
                add(symbol(pick(stats)));
                if (chance(0.1)) add(number(0));
            }
            else {
                if (chance(0.7))
                    add(symbol(pick(wrong)));
                else
                    add(value());
                if (chance(0.5)) add(number(1));
            }
        }
        else if (sel == "other") {
            static const std::vector<std::string> lacking = {"forceY", "posY", "Ymax", "Ymin", "massesPosYL",
                                                             "grabMass", "forceZ", "posZ", "Zmax", "Zmin",
                                                             "massesPosZL"};
            const int r = uni(0, 9);
            if (r < 3) {
                // a selector the class may lack, or one with arguments it does not take
                m.sel = chance(0.5) ? pick(lacking)
                                    : pick(std::vector<std::string>{"infosL", "reset", "massesPosL", "massesForcesL"});
                const int k = uni(0, 3);
                for (int i = 0; i < k; ++i) add(anything());
                if (m.sel == "reset" || m.sel == "infosL" || m.sel == "massesPosL" || m.sel == "massesForcesL")
                    if (m.args.empty()) add(value());
            }
            else if (r < 5) {
                m.sel = pick(std::vector<std::string>{"foo", "Mass", "Link deleted", "massesPosNo", "Reset", "Xmass"});
                if (m.sel == "Link deleted") m.sel = "Link";
                const int k = uni(0, 3);
                for (int i = 0; i < k; ++i) add(anything());
            }
            else if (r < 7) {
                m.sel = "list";
                const int k = uni(2, 4);
                for (int i = 0; i < k; ++i) add(anything());
            }
            else if (r < 8) {
                m.sel = "float";
                add(value());
            }
            else if (r < 9) {
                m.sel = "symbol";
                add(id());
            }
            else {
                m.sel = "bang";  // with arguments: still a bang
                if (kind == Kind::plain) m.sel = "foo";
                add(value());
            }
        }
        return m;
    }

    // wrong counts or wrong atom types
    void breakUp(Msg& m)
    {
        const int r = uni(0, 2);
        if (r == 0 && !m.args.empty())
            m.args.pop_back();
        else if (r == 1)
            m.args.push_back(anything());
        else if (!m.args.empty()) {
            Atom& a = m.args[size_t(uni(0, int(m.args.size()) - 1))];
            a = a.sym ? value() : id();
        }
        if (chance(0.2)) m.args.clear();
    }
};

// ---- the listings every sequence ends with ------------------------------------------------

const Lines& finalListings()
{
    static const Lines l = {"infosL",           "get massesPos",  "get linksPos",
                            "get linksLenghts", "massesPosL",     "get massesPos a b c fb zz",
                            "get linksLenghts a b c fb zz"};
    return l;
}

// The final listings agree with each other; returns the largest mass and link numbers.
void crossCheck(int N, const std::string& C, const std::vector<Lines>& chunk, const std::string& context,
                int& largestMass, int& largestLink)
{
    SCOPED_TRACE(context);
    struct M {
        int nr;
        std::string id, pos;
    };
    struct L {
        int nr;
        std::string id;
        int m1, m2;
    };
    std::vector<M> masses;
    std::vector<L> links;
    std::map<int, std::string> posOf;
    largestMass = largestLink = -1;
    bool linksStarted = false;
    for (const std::string& line : chunk[0]) {
        const std::vector<std::string> w = words(line);
        if (w.size() == size_t(6 + N) && w[0] == "out1:" && w[1] == "Mass" && !linksStarted) {
            masses.push_back({std::atoi(w[2].c_str()), w[3], join(w, 6)});
            posOf[masses.back().nr] = masses.back().pos;
            largestMass = std::max(largestMass, masses.back().nr);
        }
        else if (w.size() >= 8 && w[0] == "out1:" && w[1] == "Link") {
            linksStarted = true;
            links.push_back({std::atoi(w[2].c_str()), w[3], std::atoi(w[4].c_str()), std::atoi(w[5].c_str())});
            largestLink = std::max(largestLink, links.back().nr);
        }
        else
            ADD_FAILURE() << "infosL gave an unexpected line: " << line;
    }
    for (size_t i = 1; i < masses.size(); ++i)
        EXPECT_LT(reverseBits(uint32_t(masses[i - 1].nr)), reverseBits(uint32_t(masses[i].nr)))
            << "masses listed out of order or twice: " << masses[i - 1].nr << ", " << masses[i].nr;
    for (size_t i = 1; i < links.size(); ++i)
        EXPECT_LT(reverseBits(uint32_t(links[i - 1].nr)), reverseBits(uint32_t(links[i].nr)))
            << "links listed out of order or twice: " << links[i - 1].nr << ", " << links[i].nr;
    for (const L& l : links)
        EXPECT_TRUE(posOf.count(l.m1) && posOf.count(l.m2))
            << "link " << l.nr << " joins " << l.m1 << " and " << l.m2 << ", not both listed";

    Lines want;
    for (const M& m : masses) want.push_back("out0: massesPos " + std::to_string(m.nr) + " " + m.pos);
    EXPECT_TRUE(SameLines(want, chunk[1])) << "get massesPos against infosL";
    want.clear();
    for (const L& l : links)
        if (posOf.count(l.m1) && posOf.count(l.m2))
            want.push_back("out0: linksPos " + std::to_string(l.nr) + " " + posOf[l.m1] + " " + posOf[l.m2]);
    EXPECT_TRUE(SameLines(want, chunk[2])) << "get linksPos against infosL";
    std::map<int, std::string> lengthOf;
    ASSERT_EQ(chunk[3].size(), links.size()) << "get linksLenghts against infosL";
    for (size_t i = 0; i < links.size(); ++i) {
        const std::vector<std::string> w = words(chunk[3][i]);
        ASSERT_EQ(w.size(), 4u) << chunk[3][i];
        EXPECT_EQ(w[0] + " " + w[1] + " " + w[2], "out0: linksLenghts " + std::to_string(links[i].nr));
        lengthOf[links[i].nr] = w[3];
    }
    // the list output: refused, or every mass in number order, numbered 0 to count-1
    ASSERT_EQ(chunk[4].size(), 1u);
    if (chunk[4][0] != "error: " + C + " - massesPosL : Message Forbidden when deletion is used") {
        std::vector<M> byNr = masses;
        std::sort(byNr.begin(), byNr.end(), [](const M& a, const M& b) { return a.nr < b.nr; });
        std::string list = "out0: massesPosL";
        for (size_t i = 0; i < byNr.size(); ++i) {
            EXPECT_EQ(byNr[i].nr, int(i)) << "massesPosL answers while the masses are not numbered 0 to count-1";
            list += " " + byNr[i].pos;
        }
        EXPECT_EQ(chunk[4][0], list);
    }
    // Id groups hold exactly the items that carry the Id
    const std::vector<std::string> ids = {"a", "b", "c", "fb", "zz"};
    auto groups = [&](const Lines& got, const std::string& sel, const std::function<Lines(const std::string&)>& of) {
        size_t at = 0;
        for (const std::string& id : ids) {
            Lines expected = of(id);
            Lines actual(got.begin() + long(std::min(at, got.size())),
                         got.begin() + long(std::min(at + expected.size(), got.size())));
            at += expected.size();
            std::sort(expected.begin(), expected.end());
            std::sort(actual.begin(), actual.end());
            EXPECT_TRUE(SameLines(expected, actual)) << sel << " of Id " << id;
        }
        EXPECT_EQ(at, got.size()) << sel << " gave more replies than there are members";
    };
    groups(chunk[5], "get massesPos", [&](const std::string& id) {
        Lines v;
        for (const M& m : masses)
            if (m.id == id) v.push_back("out0: massesPosId " + id + " " + m.pos);
        return v;
    });
    groups(chunk[6], "get linksLenghts", [&](const std::string& id) {
        Lines v;
        for (const L& l : links)
            if (l.id == id) v.push_back("out0: linksLenghtsId " + id + " " + lengthOf[l.nr]);
        return v;
    });
}

// ---- the feedback wiring ------------------------------------------------------------------

struct Answer {
    int outlet;
    std::string route, answer;
};

std::vector<Answer> answers(int N)
{
    auto coords = [&](const std::string& x) {
        std::string s = x;
        for (int i = 1; i < N; ++i) s += " 0";
        return s;
    };
    std::string deletedAt = "$5";
    for (int i = 1; i < N; ++i) deletedAt += " $" + std::to_string(5 + i);
    return {
        {1, "Mass", "deleteMass $1"},
        {1, "Mass", "link fb $1 a 1 0.5"},
        {1, "Mass", "infosL"},
        {1, "Mass", "setMassId $1 b, setFixed $1"},
        {1, "Mass", "reset"},
        {1, "Mass", "grabMass 0 0 1"},
        {1, "Link", "deleteMass $3"},
        {1, "Link", "deleteLink $1, get linksPos"},
        {1, "iLink", "deleteMass $4"},
        {1, "iLink", "deleteLink $1"},
        {1, "iLink", "link fb a b 1 0.5"},
        {1, "tLink", "reset, mass fb 1 1 " + coords("0")},
        {1, "nLink", "deleteMass $3"},
        {1, "Link\\ deleted", "deleteMass $4"},
        {1, "Link\\ deleted", "link fb $3 $4 1 0.5"},
        {1, "Link\\ deleted", "infosL, get linksPos, massesPosL"},
        {1, "Link\\ deleted", "reset"},
        {1, "Mass\\ deleted", "mass fb 1 1 " + deletedAt},
        {1, "Mass\\ deleted", "get massesPos, get massesPos a b fb, get linksLenghts fb"},
        {1, "Reset", "mass fb 1 1 " + coords("1") + ", link fb fb fb 1 0.5"},
        {0, "massesPos", "deleteMass $1"},
        {0, "massesPosNo", "reset, mass a 1 1 " + coords("2")},
        {0, "massesPosId", "deleteMass 0, setMassId a b"},
        {0, "linksPos", "deleteLink $1, deleteMass $1"},
        {0, "linksLenghts", "setLinkId $1 fb, deleteLink $1"},
        {0, "massesPosL", "deleteMass 0, massesPosL"},
        {0, "massesPosMean", "deleteMass 1, get massesPosStd"},
    };
}

// ---- running ------------------------------------------------------------------------------

struct Totals {
    long sequences = 0, messages = 0, sanitizerLines = 0, runs = 0;
    long descriptions = 0, replies = 0, reports = 0, unhandled = 0;  // lines seen
};

class RandomMessages : public ::testing::TestWithParam<int> {
protected:
    const int N = GetParam();
    const std::string C = className(N);
    Totals totals;
    unsigned long baseSeed = envNumber("VELK_RANDOM_SEED", 20240611);

    ~RandomMessages() override
    {
        std::cout << "[ random   ] " << C << ": " << totals.sequences << " sequences, " << totals.messages
                  << " messages in " << totals.runs << " Pd runs (" << totals.descriptions << " descriptions, "
                  << totals.replies << " replies, " << totals.reports << " reports, " << totals.unhandled
                  << " unhandled), base seed " << baseSeed << ", " << totals.sanitizerLines << " sanitizer lines"
                  << std::endl;
    }

    struct Sequence {
        unsigned long seed;
        std::vector<Msg> msgs;  // the random part, then the final listings and the counters
        size_t randomCount = 0;
        std::vector<std::vector<int>> open;  // per message: the answers opened before it
    };

    Sequence generate(unsigned long seed, Kind kind)
    {
        std::mt19937 rng{static_cast<uint32_t>(seed)};
        Generator gen(rng, N, kind);
        Reference sim(N);
        Sequence s{seed, {}, 0, {}};
        const unsigned long longest = envNumber("VELK_RANDOM_LENGTH", 120);
        // now and then an empty sequence: the listings of a new object
        const size_t length =
            std::uniform_int_distribution<int>(0, 19)(rng) == 0
                ? 0
                : size_t(std::uniform_int_distribution<unsigned long>(1, std::max(1ul, longest))(rng));
        const size_t nAnswers = answers(N).size();
        for (size_t i = 0; i < length; ++i) {
            Msg m = gen.next(sim);
            sim.apply(m, nullptr);
            s.msgs.push_back(m);
            std::vector<int> open;
            if (kind == Kind::feedback)
                for (size_t j = 0; j < nAnswers; ++j)
                    if (std::uniform_int_distribution<int>(0, 99)(rng) < 12) open.push_back(int(j));
            s.open.push_back(open);
        }
        s.randomCount = s.msgs.size();
        for (const std::string& text : finalListings()) {
            std::vector<std::string> w = words(text);
            Msg m{w[0], {}};
            for (size_t i = 1; i < w.size(); ++i) m.args.push_back(symbol(w[i]));
            s.msgs.push_back(m);
        }
        Msg probe{"mass", {symbol("zz"), number(1), number(1)}};
        for (int i = 0; i < N; ++i) probe.args.push_back(number(0));
        s.msgs.push_back(probe);
        // by number where the counter is known, by Id where feedback may have made masses
        const Atom end = kind == Kind::feedback ? symbol("zz") : number(long(sim.nextMass()));
        s.msgs.push_back(Msg{"link", {symbol("zz"), end, end, number(1), number("0.5")}});
        s.open.resize(s.msgs.size());
        return s;
    }

    static std::string replay(const Sequence& s, size_t upTo)
    {
        std::string t;
        for (size_t i = 0; i < s.msgs.size() && i <= upTo; ++i) {
            t += "  " + std::to_string(i) + ": " + s.msgs[i].text();
            if (!s.open[i].empty()) {
                t += "   (answers open:";
                for (int j : s.open[i]) t += " " + std::to_string(j);
                t += ")";
            }
            t += "\n";
        }
        return t;
    }

    void runKind(Kind kind)
    {
        const unsigned long count = envNumber("VELK_RANDOM_SEQUENCES", 64);
        const unsigned long only = envNumber("VELK_RANDOM_REPLAY", 0);
        const size_t perRun = kind == Kind::feedback ? 6 : 10;
        std::vector<unsigned long> seeds;
        for (unsigned long j = 0; j < count; ++j) {
            const unsigned long seed = (baseSeed * 1000003ul + (unsigned long)(N) * 7919ul +
                                        (unsigned long)(int(kind)) * 104729ul + j * 15485863ul) %
                                       4294967291ul;
            if (only == 0 || seed == only) seeds.push_back(seed);
        }
        if (only != 0 && seeds.empty()) seeds.push_back(only);
        for (size_t first = 0; first < seeds.size(); first += perRun) {
            std::vector<Sequence> batch;
            for (size_t j = first; j < seeds.size() && j < first + perRun; ++j) batch.push_back(generate(seeds[j], kind));
            runBatch(batch, kind);
        }
    }

    void runBatch(const std::vector<Sequence>& batch, Kind kind)
    {
        Patch p;
        int mark = p.obj("r mark");
        p.probe(mark, 0, "mark");
        const std::vector<Answer> paths = answers(N);
        for (size_t k = 0; k < batch.size(); ++k) {
            const std::string in = "in" + std::to_string(k);
            int o = p.wired(C, in, {"", ""});
            int tee[2];
            for (int i = 0; i < 2; ++i) {
                tee[i] = p.obj("t a a");  // the probe first, then any feedback
                p.connect(o, i, tee[i], 0);
                p.probe(tee[i], 1, "out" + std::to_string(i));
            }
            if (kind == Kind::feedback)
                for (size_t j = 0; j < paths.size(); ++j) {
                    // outlet -> [route] -> a gate that passes one message each time it is opened
                    int r = p.obj("route " + paths[j].route);
                    p.connect(tee[paths[j].outlet], 0, r, 0);
                    int g = p.obj("spigot");
                    p.connect(r, 0, g, 0);
                    int open = p.obj("r g" + std::to_string(k) + "_" + std::to_string(j));
                    p.connect(open, 0, g, 1);
                    int t = p.obj("t a b");
                    p.connect(g, 0, t, 0);
                    int shut = p.msg("0");
                    p.connect(t, 1, shut, 0);
                    p.connect(shut, 0, g, 1);
                    int a = p.msg(paths[j].answer);
                    p.connect(t, 0, a, 0);
                    p.connect(a, 0, o, 0);
                }
            const Sequence& s = batch[k];
            for (size_t i = 0; i < s.msgs.size(); ++i) {
                for (int j : s.open[i]) p.send("g" + std::to_string(k) + "_" + std::to_string(j), "1");
                p.send("mark", "m");
                p.send(in, s.msgs[i].text());
                for (int j : s.open[i]) p.send("g" + std::to_string(k) + "_" + std::to_string(j), "0");
            }
        }
        RunResult r = p.run();
        ++totals.runs;
        totals.sanitizerLines += long(r.sanitizer_lines().size());
        std::string seeds;
        for (const Sequence& s : batch) seeds += " " + std::to_string(s.seed);
        EXPECT_PD_OK(r) << "sequence seeds of this run:" << seeds << " (VELK_RANDOM_REPLAY=seed runs one)";

        // the output, one chunk per message
        std::vector<Lines> chunks;
        for (const std::string& line : r.lines) {
            if (line == "mark: m")
                chunks.emplace_back();
            else if (chunks.empty())
                ADD_FAILURE() << "output before the first message: " << line;
            else {
                chunks.back().push_back(line);
                if (line.rfind("out1: ", 0) == 0) ++totals.descriptions;
                if (line.rfind("out0: ", 0) == 0) ++totals.replies;
                if (line.rfind("error: ", 0) == 0) ++totals.reports;
                if (line.find(" : Unknown message") != std::string::npos ||
                    line.find(" : Takes no arguments") != std::string::npos)
                    ++totals.unhandled;
            }
        }
        size_t at = 0;
        for (const Sequence& s : batch) {
            ++totals.sequences;
            totals.messages += long(s.msgs.size());
            const std::string context = C + ", sequence seed " + std::to_string(s.seed);
            if (at + s.msgs.size() > chunks.size()) {
                ADD_FAILURE() << context << ": the run ended early\n" << r.describe();
                return;
            }
            std::vector<Lines> mine(chunks.begin() + long(at), chunks.begin() + long(at + s.msgs.size()));
            at += s.msgs.size();
            if (kind != Kind::feedback) checkAgainstReference(s, mine, context);
            const size_t f = s.randomCount;
            std::vector<Lines> listings(mine.begin() + long(f), mine.begin() + long(f + finalListings().size()));
            int largestMass = -1, largestLink = -1;
            crossCheck(N, C, listings, context + ", final listings", largestMass, largestLink);
            // the counters: a new mass and a new link get numbers above every listed one
            const std::vector<std::string> m = words(mine[mine.size() - 2].empty() ? "" : mine[mine.size() - 2][0]);
            const std::vector<std::string> l = words(mine.back().empty() ? "" : mine.back()[0]);
            ASSERT_GE(m.size(), 3u) << context << ": no echo of the new mass";
            ASSERT_GE(l.size(), 3u) << context << ": no echo of the new link";
            EXPECT_GT(std::atoi(m[2].c_str()), largestMass) << context << ": a mass number given twice";
            EXPECT_GT(std::atoi(l[2].c_str()), largestLink) << context << ": a link number given twice";
        }
        EXPECT_EQ(at, chunks.size());
    }

    void checkAgainstReference(const Sequence& s, const std::vector<Lines>& out, const std::string& context)
    {
        Reference ref(N);
        for (size_t i = 0; i < s.msgs.size(); ++i) {
            const Expect e = ref.apply(s.msgs[i], &out[i]);
            if (!satisfied(e, out[i])) {
                ADD_FAILURE() << context << ", message " << i << ": " << s.msgs[i].text() << "\n"
                              << SameLines(e.lines, out[i]).message() << "\nthe sequence up to here:\n"
                              << replay(s, i);
                return;  // the model and the object part here; the rest would only repeat it
            }
        }
    }
};

TEST_P(RandomMessages, Plain) { runKind(Kind::plain); }
TEST_P(RandomMessages, Stepped) { runKind(Kind::stepped); }
TEST_P(RandomMessages, Feedback) { runKind(Kind::feedback); }

INSTANTIATE_TEST_SUITE_P(AllDimensions, RandomMessages, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return className(info.param); });

}  // namespace
