// What the random message test predicts: the messages it sends as atoms, the lines a run
// must show, and the reference model of an object that says, for every message, what the
// object answers. Included by random_test.cpp alone, hence the unnamed namespace.
#pragma once

#include "pd_harness.h"
#include "velk_test_support.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace velk::pdtest;

namespace {

// Joins the words of w from index from up to, not including, to; a to past the end stops at the
// last word. The space depends on the text built so far, so an empty word at the start adds no
// separator.
std::string join(const std::vector<std::string> &w, size_t from = 0, size_t to = std::string::npos)
{
    std::string s;
    for (size_t i = from; i < w.size() && i < to; ++i) s += (s.empty() ? "" : " ") + w[i];
    return s;
}

// Pd runs with flush-to-zero: a subnormal result of an operation is 0.
float ftz(float f) { return std::fpclassify(f) == FP_SUBNORMAL ? std::copysign(0.0f, f) : f; }

// ---- messages -----------------------------------------------------------------------------

// One atom as the object receives it: a symbol, or a float.
struct Atom {
    // Tells which of the other two fields counts: a symbol is compared by text, a float is read
    // from value. The text is kept for floats too, because Msg::text rebuilds the typed message
    // from it.
    bool sym = false;
    std::string text;  // as typed in the message
    float value = 0;
};

// Leaves value at 0, the same number readNumber reports for a symbol.
Atom symbol(const std::string &s) { return Atom{true, s, 0}; }

// Turns a typed token into a float atom. The @ names cover values that plain digits would not
// reach reliably, such as infinities, not-a-number, negative zero and the ends of the float range.
// The token itself stays as the text, so the message still carries "@inf" while the model computes
// with the infinity.
Atom number(const std::string &token)
{
    static const std::map<std::string, float> special = {
        {"@inf", INFINITY},  {"@-inf", -INFINITY}, {"@nan", NAN},      {"@big", 3.0e38f},
        {"@-big", -3.0e38f}, {"@huge", 1e10f},     {"@-huge", -1e10f}, {"@max", FLT_MAX},
        {"@-max", -FLT_MAX}, {"@min", FLT_MIN},    {"@-0", -0.0f},
    };
    auto it = special.find(token);
    if (it != special.end()) return Atom{false, token, it->second};
    // Parsed as double and then narrowed, so "0.1" becomes the float nearest to the parsed double.
    // A token that strtod cannot read gives 0.
    return Atom{false, token, float(std::strtod(token.c_str(), nullptr))};
}

// Goes through the decimal text so that text and value come from the same digits. Above 2^24 the
// float can round: 16777217 keeps its text but has the value 16777216.
Atom number(long n) { return number(std::to_string(n)); }

// One message to send. The same args feed both the typed text and the model, so the two cannot
// drift apart.
struct Msg {
    std::string sel;  // "float": a bare number (the only atom)
    std::vector<Atom> args;
    std::string text() const
    {
        // Pd reads a bare number as a float message, so the selector "float" is left out of the
        // typed text.
        std::string s = sel == "float" ? "" : sel;
        for (const Atom &a : args) s += (s.empty() ? "" : " ") + a.text;
        return s;
    }
};

// A symbol where a number is expected reads as 0 and raises no error here; messages that refuse
// symbols must test sym themselves.
float readNumber(const Atom &a) { return a.sym ? 0.0f : a.value; }

// Truncated toward zero; not-a-number reads as 0 and numbers beyond the 32-bit range name no
// item (they saturate).
int32_t readInteger(const Atom &a)
{
    if (a.sym) return 0;
    const float f = a.value;
    // Tested first, since not-a-number fails both range tests below and would reach the cast,
    // which is undefined for it.
    if (f != f) return 0;
    // 2^31 is exact as a float while INT32_MAX is not, so the limit is written as the first value
    // out of range. Saturating before the cast avoids an undefined conversion: 1e10 gives
    // INT32_MAX, 2.7 gives 2, and -0.5 gives 0.
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return int32_t(f);
}

// A number that names an item: as an integer, but not-a-number names none.
int32_t readItemNumber(const Atom &a)
{
    // The lookups refuse negative numbers, so -1 means no item. Without this, not-a-number would
    // read as 0 and select item 0. Callers handle symbols before they get here, because a symbol
    // would read as 0 as well.
    if (!a.sym && a.value != a.value) return -1;
    return readInteger(a);
}

// ---- what a run must show -----------------------------------------------------------------

// Expected lines; a word "*" stands for any one word. Lines in an unordered range may come
// in any order among themselves (the members of one Id group).
struct Expect {
    // One entry per line the run must print, in order. The pairs in unordered are half-open index
    // ranges into this list, so they remain right as long as lines are only appended.
    Lines lines;
    std::vector<std::pair<size_t, size_t>> unordered;
    void add(const std::string &l) { lines.push_back(l); }
};

// Compares whole lines when the pattern holds no star, and word by word otherwise. "out0:
// massesPos 2 * 5" fits "out0: massesPos 2 7.5 5" but not a line with one word more or less. A
// star that is part of a longer word is compared literally.
bool matches(const std::string &pattern, const std::string &actual)
{
    if (pattern.find('*') == std::string::npos) return pattern == actual;
    const std::vector<std::string> p = words(pattern), a = words(actual);
    if (p.size() != a.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i] != "*" && p[i] != a[i]) return false;
    return true;
}

// Whether the patterns of [b, end) can each take a different line of the same range.
bool matchRange(const Lines &patterns, const Lines &actual, size_t b, size_t end)
{
    // Positions inside the range are counted from 0, and b is added on access. The caller must
    // have checked that both lists have the same length, or actual could be read past its end.
    const size_t n = end - b;
    std::vector<int> owner(n, -1);  // actual line -> pattern
    // Finds a line for pattern i, moving earlier patterns to other lines if needed. First fit
    // alone would fail: with patterns "*" and "1" against lines "1" and "2", the star takes "1"
    // first. When the pattern "1" comes, the star is moved on to "2" and both are placed.
    std::function<bool(size_t, std::vector<bool> &)> place = [&](size_t i, std::vector<bool> &tried) {
        for (size_t j = 0; j < n; ++j) {
            if (tried[j] || !matches(patterns[b + i], actual[b + j])) continue;
            // Marked before recursing, so one search visits a line at most once and the recursion
            // ends.
            tried[j] = true;
            if (owner[j] < 0 || place(size_t(owner[j]), tried)) {
                owner[j] = int(i);
                return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < n; ++i) {
        // Fresh for each pattern: a line that led nowhere in an earlier search may be reachable
        // now that owners have changed.
        std::vector<bool> tried(n, false);
        if (!place(i, tried)) return false;
    }
    return true;
}

// Decides whether a run's output fits the prediction: ranges are matched as sets, the other lines
// position by position.
bool satisfied(const Expect &e, const Lines &actual)
{
    // Equal length is checked first because the ranges and the loop below use the same indexes for
    // both lists.
    if (e.lines.size() != actual.size()) return false;
    std::vector<bool> inRange(e.lines.size(), false);
    for (auto [b, end] : e.unordered) {
        // An empty range, as left by an Id without members, succeeds at once.
        if (!matchRange(e.lines, actual, b, end)) return false;
        for (size_t i = b; i < end; ++i) inRange[i] = true;
    }
    for (size_t i = 0; i < actual.size(); ++i)
        if (!inRange[i] && !matches(e.lines[i], actual[i])) return false;
    return true;
}

// ---- the reference model ------------------------------------------------------------------

struct RMass {
    // The number given at creation. The reversed form of it is the key in Reference::masses.
    int nr = 0;
    std::string id;
    // invM decides whether the mass counts as mobile: 0 is fixed. M keeps the value as given, so
    // setFixed followed by setMobile can work the inverse out again.
    float M = 0, invM = 0;
    float pos[3] = {0, 0, 0};
    bool known[3] = {true, true, true};  // position component not moved by a step since
    bool motionKnown = true;  // speed and lastForce still 0 (not stepped)
    std::vector<int> links;  // attached links, in order of attachment
};

// A link as the model files it. The ends are mass numbers, not pointers, and both masses must
// exist for as long as the link does; deleteMass keeps this by removing the attached links first.
struct RLink {
    int nr = 0;
    std::string id;
    int m1 = 0, m2 = 0;
    float K = 0, D1 = 0;
    // 0 for link and iLink, 1 for tLink, 2 for nLink. It sets how many direction words linkDesc
    // prints.
    int kind = 0;
    // These defaults also decide how much linkDesc prints: trailing values equal to them are left
    // out.
    float pow = 1, Lmin = 0, Lmax = 1e10f;
    std::vector<std::string> dir;  // as the creation echo printed them
    // Meaningful while lenKnown is true: set from the distance at creation of a kind 0 link or by
    // setL, and lost at the next step.
    float len = 0;
    bool lenKnown = false;
};

// The factor that marks a mass as mobile or fixed. A mobile mass of 0 gets 1 instead of a division
// by zero. A very large one can end up as fixed: for FLT_MAX the inverse is about 2.9e-39, which
// is subnormal, so ftz makes it 0 and massDesc prints "0" for mobile.
float inverseMass(bool mobile, float m)
{
    if (!mobile) return 0;
    return m == 0 ? 1.0f : ftz(1.0f / m);
}

// Predicts an object's answers without simulating its physics. A message enters through apply,
// dispatch checks it and picks a handler, and the handler updates masses and links and adds the
// expected lines to out. What a step changes is marked unknown and printed as "*" until a later
// message sets it again. One instance must see each message of a run in order, because numbers,
// limits, deletions and drags carry over from one message to the next.
class Reference {
public:
    explicit Reference(int n) : N(n), C(className(n))
    {
        // Three axes are filled whatever N is. With these defaults 1e10 itself still passes, since
        // the tests against the limits are strict.
        for (int i = 0; i < 3; ++i) {
            lim[i][0] = -1e10f;
            lim[i][1] = 1e10f;
        }
    }

    const int N;
    const std::string C;

    // Numbers of the living masses in the map's order, not ascending: masses 0 to 3 come out as 0,
    // 2, 1, 3.
    std::vector<int> massNumbers() const
    {
        std::vector<int> v;
        for (const auto &[k, m] : masses) v.push_back(m.nr);
        return v;
    }
    std::vector<int> linkNumbers() const
    {
        std::vector<int> v;
        for (const auto &[k, l] : links) v.push_back(l.nr);
        return v;
    }
    // The number the next created mass will get. Deletion does not give numbers back; a reset
    // starts again at 0.
    uint32_t nextMass() const { return nextMassNr; }
    uint32_t nextLink() const { return nextLinkNr; }

    // Applies one message and says what it must emit. Given the object's output for it, the
    // reference learns what it leaves open (group order, direction weights); without it, it
    // takes groups in number order.
    Expect apply(const Msg &m, const Lines *actual)
    {
        Expect e;
        // Handlers write through out and may peek at seen, so both are valid during this call
        // alone. The lines in actual must be the output of this one message, since createLinks
        // looks its echoes up by position from 0.
        out = &e;
        seen = actual;
        dispatch(m);
        // Cleared because e leaves with the return and actual belongs to the caller.
        out = nullptr;
        seen = nullptr;
        return e;
    }

private:
    std::map<uint32_t, RMass> masses;  // by bit-reversed number: the object's order
    // Keyed like masses, by the reversed link number.
    std::map<uint32_t, RLink> links;
    uint32_t nextMassNr = 0, nextLinkNr = 0;
    // Set by deleteMass and cleared by reset. While it is set the list outputs are refused.
    // Deleting a link alone does not set it.
    bool massDeleted = false;
    // Per axis, [0] is the minimum and [1] the maximum. They bound the pos messages and grabMass,
    // not the positions given to "mass".
    float lim[3][2];
    // True from a click that took hold of a mass until the release, so that later grabMass
    // messages move the same mass instead of choosing again.
    bool grabbing = false;
    bool grabKnown = true;  // which mass the drag holds is known
    // Kept as a number and not as a pointer, so that a held mass that has been deleted shows up as
    // a failed lookup.
    int grabbedNr = 0;

    Expect *out = nullptr;
    const Lines *seen = nullptr;

    // Reversing the bits maps different numbers to different keys, so the map stays unique while
    // its order becomes the reversed one: 1 gives 0x80000000 and 2 gives 0x40000000, so 2 comes
    // before 1.
    static uint32_t key(int nr) { return reverseBits(uint32_t(nr)); }
    RMass *findMass(int32_t nr)
    {
        // Refused before the conversion to unsigned, where -1 would turn into the largest number.
        // The pointer returned stays valid until that mass is erased, as map nodes do not move.
        if (nr < 0) return nullptr;
        auto it = masses.find(key(nr));
        return it == masses.end() ? nullptr : &it->second;
    }
    RLink *findLink(int32_t nr)
    {
        if (nr < 0) return nullptr;
        auto it = links.find(key(nr));
        return it == links.end() ? nullptr : &it->second;
    }
    // For numbers known to exist, such as the ends of a living link; at throws if the mass is
    // gone.
    RMass &massOf(int nr) { return masses.at(key(nr)); }

    void add(const std::string &l) { out->add(l); }
    // The common form of an error line, which names the class and the selector. The usage errors
    // of "mass" and "grabMass" do not have this form and are added directly.
    void err(const std::string &sel, const std::string &text) { add("error: " + C + " - " + sel + " : " + text); }
    void syntax(const std::string &sel, const std::string &text)
    {
        add("error: " + C + " - " + sel + " Syntax : " + text);
    }
    void unknown(const std::string &sel) { err(sel, "Unknown message"); }

    // A component moved by a step or by an uncertain drag is printed as a wildcard, so the
    // comparison accepts any one word there.
    std::string posText(const RMass &m, int i) const { return m.known[i] ? num(m.pos[i]) : "*"; }
    std::string posText(const RMass &m) const
    {
        std::string s;
        for (int i = 0; i < N; ++i) s += (i ? " " : "") + posText(m, i);
        return s;
    }
    // Serves speeds and forces alike. Both are 0 until the first step the mass goes through, even
    // if a force has been set, and not predicted after it.
    std::string motionText(const RMass &m) const
    {
        std::string s;
        for (int i = 0; i < N; ++i) s += (i ? " " : "") + std::string(m.motionKnown ? "0" : "*");
        return s;
    }
    std::string massDesc(const std::string &sel, const RMass &m) const
    {
        // The mobile flag is derived from invM, not from the atom given at creation, so it follows
        // setMobile and setFixed.
        return "out1: " + sel + " " + std::to_string(m.nr) + " " + m.id + " " + (m.invM != 0 ? "1" : "0") + " " +
               num(m.M) + " " + posText(m);
    }
    // Number of direction words in a link's echo. It differs from the atoms taken at creation: an
    // nLink in 3D is given three components and prints six words.
    int directionAtoms(int kind) const
    {
        if (kind == 1) return N;
        if (kind == 2) return N == 3 ? 6 : N;
        return 0;
    }
    // Words 0 to 7 are the outlet, sel, number, Id, both ends, K and D1, and the direction starts
    // at word 8. learnOrder and createLinks rely on these positions when they read an echo back.
    std::string linkDesc(const std::string &sel, const RLink &l) const
    {
        std::string s = "out1: " + sel + " " + std::to_string(l.nr) + " " + l.id + " " + std::to_string(l.m1) + " " +
                        std::to_string(l.m2) + " " + num(l.K) + " " + num(l.D1);
        // A weight that was not learned from an echo is printed as a wildcard.
        for (int i = 0; i < directionAtoms(l.kind); ++i)
            s += " " + (size_t(i) < l.dir.size() ? l.dir[size_t(i)] : std::string("*"));
        // The optional values are positional, so a later one that differs from its default forces
        // out the ones before it: pow 1, Lmin 2 and the default Lmax print "1 2", while pow 3
        // alone prints "3".
        int tail = 0;
        if (l.Lmax != 1e10f)
            tail = 3;
        else if (l.Lmin != 0)
            tail = 2;
        else if (l.pow != 1)
            tail = 1;
        const float optional[3] = {l.pow, l.Lmin, l.Lmax};
        for (int i = 0; i < tail; ++i) s += " " + num(optional[i]);
        return s;
    }

    // Whether an object of dimension N knows the selector. posY is unknown to the 1D object, while
    // posN exists in all three and checks its axis when it is handled.
    bool hasAxes(const std::string &sel) const
    {
        // the message table by dimension
        static const std::set<std::string> all = {
            "reset", "forceX",     "posX",        "Xmax",      "Xmin",         "forceN",    "posN",      "Nmax",
            "Nmin",  "massesPosL", "massesPosXL", "setMobile", "setFixed",     "setMassId", "setLinkId", "setK",
            "setD",  "setL",       "setD2",       "mass",      "link",         "iLink",     "tLink",     "nLink",
            "get",   "deleteLink", "deleteMass",  "infosL",    "massesForcesL"};
        static const std::set<std::string> two = {"forceY", "posY", "Ymax", "Ymin", "massesPosYL", "grabMass"};
        static const std::set<std::string> three = {"forceZ", "posZ", "Zmax", "Zmin", "massesPosZL"};
        return all.count(sel) || (N >= 2 && two.count(sel)) || (N >= 3 && three.count(sel));
    }
    // Selectors that refuse any argument; dispatch tests this after hasAxes.
    static bool withoutArguments(const std::string &sel)
    {
        static const std::set<std::string> none = {"reset",       "massesPosL",    "massesPosXL", "massesPosYL",
                                                   "massesPosZL", "massesForcesL", "infosL"};
        return none.count(sel) > 0;
    }

    void dispatch(const Msg &m)
    {
        const std::string &s = m.sel;
        const std::vector<Atom> &a = m.args;
        const int argc = int(a.size());
        // Taken before the other checks, so extra atoms after bang raise no error.
        if (s == "bang") {  // Pd hands "bang" to the bang method whatever follows it
            step();
            return;
        }
        // Comes before the argument check: in 1D "massesPosYL 1" is an unknown message, not one
        // with too many arguments.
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
            // Masses first and then links, each in the map's order.
            for (const auto &[k, ms] : masses) add(massDesc("Mass", ms));
            for (const auto &[k, l] : links) add(linkDesc("Link", l));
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
            // Axes count from 1 and are truncated, so 1.9 means axis 1. A symbol reads as 0 and is
            // out of range. The axis is checked before the item is looked up, so its error comes
            // first.
            const int32_t axis = readInteger(a[0]);
            if (axis < 1 || axis > N) {
                err(s, "Axis out of range");
                return;
            }
            // Drops the axis, which leaves the same two atoms that forceX or posX take. The
            // selector is passed on so that errors still name forceN or posN.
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
            // The first letter gives the axis, X, Y and Z being 0, 1 and 2. Existing positions are
            // not moved into the new limits; those are consulted at the next pos or grabMass.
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
            // Worked out afresh from M, so a mass of 4 gets 0.25 when made mobile and 0 when
            // fixed, however often it is switched.
            forMasses(s, a[0], [&](RMass &ms) { ms.invM = inverseMass(mobile, ms.M); });
        }
        else if (s == "setMassId") {
            if (argc != 2 || !a[1].sym) {
                syntax(s, "OldId/NoMass NewId");
                return;
            }
            // Renaming while forMasses walks the map is fine here, because the map is ordered by
            // number and not by Id.
            forMasses(s, a[0], [&](RMass &ms) { ms.id = a[1].text; });
        }
        else if (s == "grabMass")
            grab(a);
        else if (s == "setLinkId") {
            if (argc != 2 || !a[1].sym) {
                syntax(s, "OldId/NoLink NewId");
                return;
            }
            forLinks(s, a[0], [&](RLink &l) { l.id = a[1].text; });
        }
        else if (s == "setK" || s == "setD" || s == "setL") {
            if (argc != 2) {
                syntax(s, "Id/NoLink Value");
                return;
            }
            const float v = readNumber(a[1]);
            forLinks(s, a[0], [&](RLink &l) {
                if (s == "setK") l.K = v;
                if (s == "setD") l.D1 = v;
                if (s == "setL") {
                    // Makes the length predictable again, also for tLink and nLink, until the next
                    // step.
                    l.len = v;
                    l.lenKnown = true;
                }
            });
        }
        else if (s == "setD2") {
            // With two arguments no line is expected, whatever item they name.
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
            RLink *l = findLink(readItemNumber(a[0]));
            if (!l) {
                err(s, "Index not found");
                return;
            }
            // Described before it is removed, since removeLink destroys what l points to.
            add(linkDesc("Link deleted", *l));
            removeLink(l->nr);
        }
        else if (s == "deleteMass") {
            if (argc != 1 || a[0].sym) {
                syntax(s, "Nomass");
                return;
            }
            RMass *ms = findMass(readItemNumber(a[0]));
            if (!ms) {
                err(s, "Index not found");
                return;
            }
            // A copy, because removeLink takes each number out of ms->links while the loop runs.
            const std::vector<int> attached = ms->links;
            // The attached links go first, in order of attachment, each with its own line.
            // removeLink needs both end masses, so the mass itself must be erased after them.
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

    // Forgets the items, restarts both numberings and lets the list outputs work again. The limits
    // in lim are not touched and still apply after a reset.
    void clear()
    {
        masses.clear();
        links.clear();
        nextMassNr = nextLinkNr = 0;
        massDeleted = false;
        grabbing = false;
        grabKnown = true;
    }

    // Computes no motion. Every position, speed, force and length becomes unknown, those of fixed
    // masses included. A pos message brings a position component back and setL a length; speeds
    // and forces stay unknown for the masses that exist now.
    void step()
    {
        for (auto &[k, ms] : masses) {
            for (bool &kn : ms.known) kn = false;
            ms.motionKnown = false;
        }
        for (auto &[k, l] : links) l.lenKnown = false;
    }

    void removeLink(int nr)
    {
        RLink &l = links.at(key(nr));
        // For a link from a mass to itself the second pass finds nothing left to erase.
        for (int end : {l.m1, l.m2}) {
            std::vector<int> &v = massOf(end).links;
            v.erase(std::remove(v.begin(), v.end(), nr), v.end());
        }
        links.erase(key(nr));
    }

    // Applies f to the masses an atom selects: all with that Id, or the one with that number. An
    // Id without members is silent, while a number without a mass is an error. f may change a mass
    // but must not add or erase one during the walk.
    template <typename F>
    void forMasses(const std::string &sel, const Atom &a, F &&f)
    {
        if (a.sym) {
            for (auto &[k, ms] : masses)
                if (ms.id == a.text) f(ms);
            return;
        }
        RMass *ms = findMass(readItemNumber(a));
        if (!ms)
            err(sel, "Index not found");
        else
            f(*ms);
    }
    // The same selection rule as forMasses, for links.
    template <typename F>
    void forLinks(const std::string &sel, const Atom &a, F &&f)
    {
        if (a.sym) {
            // refiling while iterating: collect first
            std::vector<RLink *> group;
            for (auto &[k, l] : links)
                if (l.id == a.text) group.push_back(&l);
            for (RLink *l : group) f(*l);
            return;
        }
        RLink *l = findLink(readItemNumber(a));
        if (!l)
            err(sel, "Index not found");
        else
            f(*l);
    }

    void listOut(const std::string &sel)
    {
        // Holds for every list output from the first deleted mass until a reset.
        if (massDeleted) {
            err(sel, "Message Forbidden when deletion is used");
            return;
        }
        std::vector<const RMass *> byNr;
        for (const auto &[k, ms] : masses) byNr.push_back(&ms);
        // Lists go by ascending number, unlike "infosL" and "get", which follow the map: 0, 1, 2,
        // 3 here against 0, 2, 1, 3 there.
        std::sort(byNr.begin(), byNr.end(), [](const RMass *x, const RMass *y) { return x->nr < y->nr; });
        // Without masses the line consists of the selector alone.
        std::string line = "out0: " + sel;
        for (const RMass *ms : byNr) {
            if (sel == "massesPosL")
                line += " " + posText(*ms);
            else if (sel == "massesForcesL")
                line += " " + motionText(*ms);
            else
                line += " " + posText(*ms, sel == "massesPosXL" ? 0 : sel == "massesPosYL" ? 1 : 2);
        }
        add(line);
    }

    void force(const std::vector<Atom> &a, int, const std::string &sel)
    {
        if (a.size() != 2) {
            syntax(sel, "Id/Nomass value");
            return;
        }
        // The empty action still lets forMasses report a number that names no mass.
        forMasses(sel, a[0], [](RMass &) {});  // shows only after a step
    }

    void place(const std::vector<Atom> &a, int axis, const std::string &sel)
    {
        if (a.size() != 2) {
            syntax(sel, "Id/Nomass value");
            return;
        }
        const float v = readNumber(a[1]);
        // Tested before the item is looked up, so a value outside the limits is dropped silently
        // even if the mass does not exist: with the default limits "posX 99 @big" expects no line,
        // while "posX 99 1" expects an error. Not-a-number fails both comparisons and passes.
        if (v > lim[axis][1] || v < lim[axis][0]) return;
        forMasses(sel, a[0], [&](RMass &ms) {
            ms.pos[axis] = v;
            // This component is predictable again after a step; the others keep their state.
            ms.known[axis] = true;
        });
    }

    void grab(const std::vector<Atom> &a)
    {
        if (a.size() != 3) {
            add("error: grabMass : X Y click");
            return;
        }
        const float x = readNumber(a[0]), y = readNumber(a[1]);
        const int32_t click = readInteger(a[2]);
        // Any click other than 1 releases the mass, and so does a message that finds no mass at
        // all. Nothing is moved in either case.
        if (click != 1 || masses.empty()) {
            grabbing = false;
            grabKnown = true;
            return;
        }
        if (!grabbing) {
            // The nearest mass can be told only if x and y of every mass are known. One unknown
            // component makes the whole choice uncertain until the release.
            bool known = true;
            for (const auto &[k, ms] : masses) known = known && ms.known[0] && ms.known[1];
            grabKnown = known;
            if (known) {
                const RMass *nearest = nullptr;
                float best = 0;
                for (const auto &[k, ms] : masses) {
                    const float dx = ms.pos[0] - x;
                    const float dy = ms.pos[1] - y;
                    const float d = dx * dx + dy * dy;
                    // The strict comparison leaves a tie with the first mass in the map's order:
                    // of masses 1 and 2 at equal distance, 2 is held.
                    if (!nearest || d < best) {
                        nearest = &ms;
                        best = d;
                    }
                }
                grabbedNr = nearest->nr;
            }
        }
        // Each axis is tested on its own, so a drag beyond the X limits still moves Y. Written as
        // a negation so that not-a-number passes, as it does in place.
        const bool xIn = !(x > lim[0][1] || x < lim[0][0]);
        const bool yIn = !(y > lim[1][1] || y < lim[1][0]);
        if (!grabKnown) {  // some mass, perhaps none any more, is moved: no position is known
            for (auto &[k, ms] : masses) {
                if (xIn) ms.known[0] = false;
                if (yIn) ms.known[1] = false;
            }
            grabbing = true;
            return;
        }
        // The held mass may have been deleted since the last message. The drag then ends without
        // moving anything, and the next click of 1 chooses again.
        RMass *held = findMass(grabbedNr);
        if (!held) {
            grabbing = false;
            return;
        }
        if (xIn) held->pos[0] = x, held->known[0] = true;
        if (yIn) held->pos[1] = y, held->known[1] = true;
        grabbing = true;
    }

    void createMass(const std::vector<Atom> &a)
    {
        // The count must be exact: Id, mobile, mass and N coordinates. An error uses up no number,
        // because nextMassNr advances after this check.
        if (int(a.size()) != N + 3 || !a[0].sym) {
            add(std::string("error: mass : Id mobile mass X") + (N >= 2 ? " Y" : "") + (N >= 3 ? " Z" : ""));
            return;
        }
        RMass ms;
        ms.nr = int(nextMassNr++);
        ms.id = a[0].text;
        ms.M = readNumber(a[2]);
        // The mobile flag is truncated to an integer first, so 0.5 counts as fixed and -1 as
        // mobile.
        ms.invM = inverseMass(readInteger(a[1]) != 0, ms.M);
        for (int i = 0; i < N; ++i) ms.pos[i] = readNumber(a[size_t(3 + i)]);
        add(massDesc("Mass", ms));
        masses[key(ms.nr)] = ms;
    }

    // Why a direction is refused, or "": a zero sum of the squares that normalise it, or a
    // component or sum that is not finite.
    std::string directionFault(int kind, float x, float y, float z) const
    {
        // Components beyond N arrive as 0. Infinities and not-a-number are refused here, before
        // any sum is formed.
        const float given[3] = {x, y, z};
        for (int i = 0; i < N; ++i)
            if (!std::isfinite(given[i])) return "Invalid direction";
        std::vector<float> sums;
        if (kind == 1) {
            // Finite components can still fail through their squares: 3e38 overflows to infinity
            // and is invalid, while 1e-30 underflows to 0 and counts as a null direction.
            float sum = y * y;
            sum = sum + x * x;
            sum = sum + z * z;
            sums.push_back(sum);
        }
        else if (!(N == 3 && x == 0 && y == 0 && z != 0)) {
            const float r = x * x + y * y;
            sums.push_back(r);
            if (N == 3) {
                // The second sum can fail where the first does not: for (1e10, 0, 0), r is 1e20
                // and finite, but r*r overflows and the direction is invalid in 3D. In 2D the same
                // x and y are accepted. For (0, 2, 3) r is 4, aa is 0, bb is 6 and the sum is 52.
                const float aa = z * x + x * y;
                const float bb = z * y + x * y;
                float sum = bb * bb;
                sum = sum + aa * aa;
                sum = sum + r * r;
                sums.push_back(sum);
            }
        }
        // The first sum that fails decides which of the two texts is reported.
        for (float sum : sums) {
            if (sum == 0) return "Null direction";
            if (!std::isfinite(sum)) return "Invalid direction";
        }
        return "";
    }

    float distance(const RMass &p, const RMass &q) const
    {
        // In 1D there is no squaring, which would round and could overflow for masses far apart.
        if (N == 1) return std::fabs(p.pos[0] - q.pos[0]);
        float sum = 0;
        for (int i = 0; i < N; ++i) {
            const float d = p.pos[i] - q.pos[i];
            // Summed in float in axis order, with the root taken in double and narrowed at the
            // end; another order or precision could change the last digit printed.
            sum = sum + d * d;
        }
        return float(std::sqrt(double(sum)));
    }

    // The masses one end of a new link stands for. missing is for a number that names no mass; an
    // Id without members is just an empty list.
    struct Ends {
        std::vector<int> masses;  // by number
        bool byId = false;
        bool missing = false;
    };
    Ends selectEnd(const Atom &a, bool byIdOnly)
    {
        Ends e;
        if (a.sym) {
            e.byId = true;
            for (const auto &[k, ms] : masses)
                if (ms.id == a.text) e.masses.push_back(ms.nr);
            // learnOrder compares sorted copies with these lists, so they must be in ascending
            // order.
            std::sort(e.masses.begin(), e.masses.end());
        }
        else if (!byIdOnly) {
            if (RMass *ms = findMass(readItemNumber(a)))
                e.masses.push_back(ms->nr);
            else
                e.missing = true;
        }
        return e;
    }

    // The order in which the object paired the masses, if its echoes show a valid one:
    // every member of the first end, each with every member of the second, in one order
    // per group (the same order when both ends are the same Id).
    bool learnOrder(std::vector<int> &first, std::vector<int> &second, bool sameGroup) const
    {
        const size_t n1 = first.size(), n2 = second.size();
        // Needs exactly one echo per pair. An empty group leaves nothing to learn, and the guard
        // also protects the indexing below.
        if (!seen || seen->size() != n1 * n2 || n1 * n2 == 0) return false;
        std::vector<std::pair<int, int>> pairs;
        for (const std::string &line : *seen) {
            const std::vector<std::string> w = words(line);
            if (w.size() < 6) return false;
            pairs.emplace_back(std::atoi(w[4].c_str()), std::atoi(w[5].c_str()));
        }
        std::vector<int> p1, p2;
        // The pairs form rows of n2, one row per first mass. For the groups {1, 4} and {0, 2}, the
        // echoes 4-0, 4-2, 1-0, 1-2 give p1 = 4, 1 and p2 = 0, 2.
        for (size_t i = 0; i < n1; ++i) p1.push_back(pairs[i * n2].first);
        for (size_t j = 0; j < n2; ++j) p2.push_back(pairs[j].second);
        for (size_t i = 0; i < n1 * n2; ++i)
            if (pairs[i] != std::make_pair(p1[i / n2], p2[i % n2])) return false;
        std::vector<int> s1 = p1, s2 = p2;
        std::sort(s1.begin(), s1.end());
        std::sort(s2.begin(), s2.end());
        // The learned orders must be permutations of the groups. On any failure the lists stay in
        // number order, so a wrong pairing is not taken over and differs from the prediction.
        if (s1 != first || s2 != second) return false;
        if (sameGroup && p1 != p2) return false;
        first = p1;
        second = p2;
        return true;
    }

    void createLinks(const std::string &sel, const std::vector<Atom> &a)
    {
        const int argc = int(a.size());
        const int kind = sel == "tLink" ? 1 : sel == "nLink" ? 2 : 0;
        // The least number of atoms: Id, two ends, K, D1 and, for tLink and nLink, N direction
        // components. Up to three optional values may follow.
        const int lo = kind ? 5 + N : 5;
        const std::string dims = std::string(N >= 2 ? " ya" : "") + (N >= 3 ? " za" : "");
        // An nLink in 1D may have a number as its Id, so that with a valid count it reaches the
        // error of its own below.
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
        // Index of the next unread atom: in 2D a tLink has its direction at 5 and 6 and pow, if
        // given, at 7.
        int next = 5;
        if (kind)
            for (int i = 0; i < N; ++i) dir[i] = readNumber(a[size_t(next++)]);
        if (argc > next) proto.pow = readNumber(a[size_t(next)]);
        if (argc > next + 1) proto.Lmin = readNumber(a[size_t(next + 1)]);
        if (argc > next + 2) proto.Lmax = readNumber(a[size_t(next + 2)]);
        if (kind) {
            // Comes before the ends are looked up, so a bad direction is reported even when a mass
            // is missing too.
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
        // The echo depends on how the ends were given and not on the selector alone: a link or
        // tLink with an Id at either end is echoed as "iLink", an nLink keeps its name, and a link
        // between two numbers becomes "Link".
        const std::string echo = sel == "nLink" ? "nLink" : !byNumbers ? "iLink" : sel == "link" ? "Link" : sel;
        // The result is not needed, since both lists stay usable when nothing could be learned.
        learnOrder(e1.masses, e2.masses, a[1].sym && a[2].sym && a[1].text == a[2].text);
        // Every mass of the first end with every mass of the second. If both ends name the same
        // group, this includes each mass with itself and each pair in both directions.
        for (int m1 : e1.masses)
            for (int m2 : e2.masses) {
                RLink l = proto;
                l.nr = int(nextLinkNr++);
                l.m1 = m1;
                l.m2 = m2;
                RMass &p = massOf(m1), &q = massOf(m2);
                // The length is predicted for kind 0 when all coordinates of both ends are known.
                // A tLink or nLink starts with an unknown length.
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
                // A link from a mass to itself is filed once, so deleting that mass reports it
                // once.
                if (m2 != m1) q.links.push_back(l.nr);
                links[key(l.nr)] = l;
                add(linkDesc(echo, l));
            }
    }

    std::string values(const std::string &item, const RMass &ms) const
    {
        return item == "massesPos" ? posText(ms) : motionText(ms);
    }
    std::string values(const std::string &item, const RLink &l)
    {
        // The stored length, not the distance between the current ends: moving a mass with a pos
        // message does not change it.
        if (item == "linksLenghts") return l.lenKnown ? num(l.len) : "*";
        return posText(massOf(l.m1)) + " " + posText(massOf(l.m2));
    }

    // running sums in the object's order; the deviation is the population one
    std::string statistic(const std::vector<std::vector<float>> &items, int width, bool deviation) const
    {
        std::string s;
        for (int j = 0; j < width; ++j) {
            // Kept in float and added in the order given, because rounding depends on both. For 1,
            // 3, 2 the sums are S = 6 and Q = 14, the mean is 2 and the variance 14/3 - 4, about
            // 0.667, so the deviation is about 0.816.
            float S = 0, Q = 0;
            for (const auto &v : items) {
                S = S + v[size_t(j)];
                Q = Q + v[size_t(j)] * v[size_t(j)];
            }
            // Stays 0 when there are no items, which avoids dividing by zero.
            float r = 0;
            if (!items.empty()) {
                const float c = float(items.size());
                const float mean = S / c;
                if (!deviation)
                    r = mean;
                else {
                    const float variance = Q / c - mean * mean;
                    // Rounding can push the variance of equal values slightly below 0; without the
                    // test the root would be not-a-number.
                    r = variance < 0 ? 0.0f : float(std::sqrt(double(variance)));
                }
            }
            s += " " + num(r);
        }
        return s;
    }

    void get(const std::vector<Atom> &a)
    {
        if (a.empty()) return;
        static const std::set<std::string> items = {"massesPos", "massesForces", "massesSpeeds", "linksPos",
                                                    "linksLenghts"};
        static const std::set<std::string> stats = {"massesPosMean",    "massesPosStd",     "massesForcesMean",
                                                    "massesForcesStd",  "massesSpeedsMean", "massesSpeedsStd",
                                                    "linksLenghtsMean", "linksLenghtsStd"};
        // A number in the place of the key matches neither set and ends in the syntax error.
        const std::string k = a[0].sym ? a[0].text : "";
        const bool item = items.count(k) > 0, stat = stats.count(k) > 0;
        // Statistics take no further atoms, while item keys may be followed by numbers and Ids.
        if (!item && !(stat && a.size() == 1)) {
            err("get", "Syntax error");
            err("get", "Keys massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd "
                       "massesForcesMean massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean "
                       "linksLenghtsStd");
            return;
        }
        if (stat) {
            const bool deviation = k.size() > 3 && k.substr(k.size() - 3) == "Std";
            // Cuts "Mean" or "Std" off, so "massesPosStd" leaves "massesPos" to choose the values.
            const std::string base = k.substr(0, k.size() - (deviation ? 3 : 4));
            std::vector<std::vector<float>> v;
            // One unknown value spoils the whole statistic, which then expects a wildcard per
            // column. With no items it stays true and zeros are expected.
            bool known = true;
            if (base == "linksLenghts") {
                for (const auto &[key_, l] : links) {
                    known = known && l.lenKnown;
                    v.push_back({l.len});
                }
            }
            else
                for (const auto &[key_, ms] : masses) {
                    if (base == "massesPos") {
                        known = known && std::all_of(ms.known, ms.known + N, [](bool b) { return b; });
                        v.push_back(std::vector<float>(ms.pos, ms.pos + N));
                    }
                    else {
                        known = known && ms.motionKnown;
                        // Speeds and forces are 0 until a step, and after one the line is a
                        // wildcard, so zeros are enough here.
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
        // The key alone lists every item in the map's order, each reply carrying the item's
        // number.
        if (a.size() == 1) {
            if (ofLinks)
                for (const auto &[key_, l] : links) add("out0: " + k + " " + std::to_string(l.nr) + " " + values(k, l));
            else
                for (const auto &[key_, ms] : masses)
                    add("out0: " + k + " " + std::to_string(ms.nr) + " " + values(k, ms));
            return;
        }
        // Atoms are answered one after another, and a repeated one is answered again. Numbers and
        // Ids that match nothing add no line.
        for (size_t i = 1; i < a.size(); ++i) {
            if (a[i].sym) {
                // The replies of a group carry the Id and no number, so their order is left open:
                // the range from here to the last line added is matched as a set.
                const size_t begin = out->lines.size();
                if (ofLinks) {
                    for (const auto &[key_, l] : links)
                        if (l.id == a[i].text) add("out0: " + k + "Id " + l.id + " " + values(k, l));
                }
                else
                    for (const auto &[key_, ms] : masses)
                        if (ms.id == a[i].text) add("out0: " + k + "Id " + ms.id + " " + values(k, ms));
                out->unordered.emplace_back(begin, out->lines.size());
            }
            else if (ofLinks) {
                if (RLink *l = findLink(readItemNumber(a[i])))
                    add("out0: " + k + "No " + std::to_string(l->nr) + " " + values(k, *l));
            }
            else if (RMass *ms = findMass(readItemNumber(a[i])))
                add("out0: " + k + "No " + std::to_string(ms->nr) + " " + values(k, *ms));
        }
    }
};

}  // namespace
