// Long random message sequences, valid and invalid, against velk, velk2D and velk3D, and
// the same sequences against velk~, velk2D~ and velk3D~, which must answer them alike.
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

#include "random_reference.h"

namespace {

unsigned long envNumber(const char *name, unsigned long fallback)
{
    const char *v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strtoul(v, nullptr, 10);
}

// ---- random messages ----------------------------------------------------------------------

enum class Kind { plain, stepped, feedback };

class Generator {
public:
    Generator(std::mt19937 &rng, int n, Kind kind) : rng(rng), N(n), kind(kind)
    {
        // how the sequence leans: busy builds a model, sparse mostly acts on an empty or tiny
        // one, garbage breaks most messages
        const int p = uni(0, 9);
        profile = p < 6 ? 0 : p < 8 ? 1 : 2;
        invalid = profile == 2 ? 0.5 : 0.12;
    }

    Msg next(const Reference &sim)
    {
        const std::vector<int> ms = sim.massNumbers(), ls = sim.linkNumbers();
        const int create = profile == 1 ? 1 : ms.size() > 60 ? 2 : profile == 0 ? 24 : 12;
        const std::vector<std::pair<std::string, int>> weights = {
            {"mass", create},
            {"link", create / 2 + 1},
            {"iLink", 2},
            {"tLink", 2},
            {"nLink", 2},
            {"deleteMass", 4},
            {"deleteLink", 4},
            {"forceX", 2},
            {"forceY", 1},
            {"forceZ", 1},
            {"forceN", 2},
            {"posX", 2},
            {"posY", 2},
            {"posZ", 1},
            {"posN", 2},
            {"Xmin", 1},
            {"Xmax", 1},
            {"Ymin", 1},
            {"Ymax", 1},
            {"Zmin", 1},
            {"Zmax", 1},
            {"Nmin", 1},
            {"Nmax", 1},
            {"setMobile", 2},
            {"setFixed", 2},
            {"setMassId", 2},
            {"setLinkId", 2},
            {"setK", 2},
            {"setD", 1},
            {"setL", 2},
            {"setD2", 1},
            {"grabMass", 3},
            {"get", 8},
            {"infosL", 3},
            {"massesPosL", 2},
            {"massesPosXL", 1},
            {"massesPosYL", 1},
            {"massesPosZL", 1},
            {"massesForcesL", 1},
            {"reset", 1},
            {"bang", kind == Kind::plain ? 0 : 5},
            {"other", 3},
        };
        int total = 0;
        for (const auto &w : weights) total += w.second;
        int r = uni(0, total - 1);
        std::string sel;
        for (const auto &w : weights) {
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
    std::mt19937 &rng;
    const int N;
    const Kind kind;
    int profile = 0;
    double invalid = 0.1;

    int uni(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    template <typename T>
    const T &pick(const std::vector<T> &v)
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
        static const std::vector<std::string> v = {"1",  "1",    "2",    "0.5",  "0",     "@-0",
                                                   "-1", "@inf", "@nan", "@big", "@huge", "@max"};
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
    Atom select(const std::vector<int> &existing, long next, bool ids = true)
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

    Msg build(const std::string &sel, const std::vector<int> &ms, const std::vector<int> &ls, const Reference &sim)
    {
        const long nm = long(sim.nextMass()), nl = long(sim.nextLink());
        Msg m{sel, {}};
        auto add = [&](const Atom &a) { m.args.push_back(a); };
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
            static const std::vector<std::string> stats = {"massesPosMean",    "massesPosStd",     "massesForcesMean",
                                                           "massesForcesStd",  "massesSpeedsMean", "massesSpeedsStd",
                                                           "linksLenghtsMean", "linksLenghtsStd"};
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
            static const std::vector<std::string> lacking = {"forceY",      "posY",     "Ymax",       "Ymin",
                                                             "massesPosYL", "grabMass", "forceZ",     "posZ",
                                                             "Zmax",        "Zmin",     "massesPosZL"};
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
    void breakUp(Msg &m)
    {
        const int r = uni(0, 2);
        if (r == 0 && !m.args.empty())
            m.args.pop_back();
        else if (r == 1)
            m.args.push_back(anything());
        else if (!m.args.empty()) {
            Atom &a = m.args[size_t(uni(0, int(m.args.size()) - 1))];
            a = a.sym ? value() : id();
        }
        if (chance(0.2)) m.args.clear();
    }
};

// ---- the listings every sequence ends with ------------------------------------------------

const Lines &finalListings()
{
    static const Lines l = {"infosL",
                            "get massesPos",
                            "get linksPos",
                            "get linksLenghts",
                            "massesPosL",
                            "get massesPos a b c fb zz",
                            "get linksLenghts a b c fb zz"};
    return l;
}

// The final listings agree with each other; returns the largest mass and link numbers.
void crossCheck(int N, const std::string &C, const std::vector<Lines> &chunk, const std::string &context,
                int &largestMass, int &largestLink)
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
    for (const std::string &line : chunk[0]) {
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
    for (const L &l : links)
        EXPECT_TRUE(posOf.count(l.m1) && posOf.count(l.m2))
            << "link " << l.nr << " joins " << l.m1 << " and " << l.m2 << ", not both listed";

    Lines want;
    for (const M &m : masses) want.push_back("out0: massesPos " + std::to_string(m.nr) + " " + m.pos);
    EXPECT_TRUE(SameLines(want, chunk[1])) << "get massesPos against infosL";
    want.clear();
    for (const L &l : links)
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
        std::sort(byNr.begin(), byNr.end(), [](const M &a, const M &b) { return a.nr < b.nr; });
        std::string list = "out0: massesPosL";
        for (size_t i = 0; i < byNr.size(); ++i) {
            EXPECT_EQ(byNr[i].nr, int(i)) << "massesPosL answers while the masses are not numbered 0 to count-1";
            list += " " + byNr[i].pos;
        }
        EXPECT_EQ(chunk[4][0], list);
    }
    // Id groups hold exactly the items that carry the Id
    const std::vector<std::string> ids = {"a", "b", "c", "fb", "zz"};
    auto groups = [&](const Lines &got, const std::string &sel, const std::function<Lines(const std::string &)> &of) {
        size_t at = 0;
        for (const std::string &id : ids) {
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
    groups(chunk[5], "get massesPos", [&](const std::string &id) {
        Lines v;
        for (const M &m : masses)
            if (m.id == id) v.push_back("out0: massesPosId " + id + " " + m.pos);
        return v;
    });
    groups(chunk[6], "get linksLenghts", [&](const std::string &id) {
        Lines v;
        for (const L &l : links)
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
    auto coords = [&](const std::string &x) {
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

class RandomMessages : public EachClass {
protected:
    Totals totals;
    unsigned long baseSeed = envNumber("VELK_RANDOM_SEED", 20240611);

    ~RandomMessages() override
    {
        std::cout << "[ random   ] " << cls() << ": " << totals.sequences << " sequences, " << totals.messages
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
        Generator gen(rng, n(), kind);
        Reference sim(n());
        Sequence s{seed, {}, 0, {}};
        const unsigned long longest = envNumber("VELK_RANDOM_LENGTH", 120);
        // now and then an empty sequence: the listings of a new object
        const size_t length =
            std::uniform_int_distribution<int>(0, 19)(rng) == 0
                ? 0
                : size_t(std::uniform_int_distribution<unsigned long>(1, std::max(1ul, longest))(rng));
        const size_t nAnswers = answers(n()).size();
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
        for (const std::string &text : finalListings()) {
            std::vector<std::string> w = words(text);
            Msg m{w[0], {}};
            for (size_t i = 1; i < w.size(); ++i) m.args.push_back(symbol(w[i]));
            s.msgs.push_back(m);
        }
        Msg probe{"mass", {symbol("zz"), number(1), number(1)}};
        for (int i = 0; i < n(); ++i) probe.args.push_back(number(0));
        s.msgs.push_back(probe);
        // by number where the counter is known, by Id where feedback may have made masses
        const Atom end = kind == Kind::feedback ? symbol("zz") : number(long(sim.nextMass()));
        s.msgs.push_back(Msg{"link", {symbol("zz"), end, end, number(1), number("0.5")}});
        s.open.resize(s.msgs.size());
        return s;
    }

    static std::string replay(const Sequence &s, size_t upTo)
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
            const unsigned long seed = (baseSeed * 1000003ul + (unsigned long)(n()) * 7919ul +
                                        (unsigned long)(int(kind)) * 104729ul + j * 15485863ul) %
                                       4294967291ul;
            if (only == 0 || seed == only) seeds.push_back(seed);
        }
        if (only != 0 && seeds.empty()) seeds.push_back(only);
        for (size_t first = 0; first < seeds.size(); first += perRun) {
            std::vector<Sequence> batch;
            for (size_t j = first; j < seeds.size() && j < first + perRun; ++j)
                batch.push_back(generate(seeds[j], kind));
            runBatch(batch, kind);
        }
    }

    void runBatch(const std::vector<Sequence> &batch, Kind kind)
    {
        Patch p;
        int mark = p.obj("r mark");
        p.probe(mark, 0, "mark");
        const std::vector<Answer> paths = answers(n());
        for (size_t k = 0; k < batch.size(); ++k) {
            const std::string in = "in" + std::to_string(k);
            int o = p.wired(cls(), in, {"", ""});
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
            const Sequence &s = batch[k];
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
        for (const Sequence &s : batch) seeds += " " + std::to_string(s.seed);
        EXPECT_PD_OK(r) << "sequence seeds of this run:" << seeds << " (VELK_RANDOM_REPLAY=seed runs one)";

        // the output, one chunk per message
        std::vector<Lines> chunks;
        for (const std::string &line : r.lines) {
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
        for (const Sequence &s : batch) {
            ++totals.sequences;
            totals.messages += long(s.msgs.size());
            const std::string context = cls() + ", sequence seed " + std::to_string(s.seed);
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
            crossCheck(n(), cls(), listings, context + ", final listings", largestMass, largestLink);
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

    void checkAgainstReference(const Sequence &s, const std::vector<Lines> &out, const std::string &context)
    {
        Reference ref(n());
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

    // The same sequences sent to the signal class, its DSP off, and to the control class give
    // the same lines, reports included (but for the class's name in them), except that a
    // number alone is signal 1 of the signal class: no message, nothing reported.
    void runOnTheSignalClass()
    {
        const unsigned long count = envNumber("VELK_RANDOM_SEQUENCES", 64);
        const size_t perRun = 10;
        for (unsigned long first = 0; first < count; first += perRun) {
            std::vector<Sequence> batch;
            for (unsigned long j = first; j < count && j < first + perRun; ++j)
                batch.push_back(
                    generate((baseSeed * 7919ul + (unsigned long)(n()) * 104729ul + j * 1000003ul) % 4294967291ul,
                             Kind::stepped));
            Lines control = linesOf(batch, cls(), 0), signal = linesOf(batch, cls() + "~", 1);
            for (const std::string &line : control) {
                totals.descriptions += startsWith(line, "out1: ");
                totals.replies += startsWith(line, "out0: ");
                totals.reports += startsWith(line, "error: ");
            }
            const std::string floatReport = unknownMessage(n(), "float");
            control.erase(std::remove(control.begin(), control.end(), floatReport), control.end());
            const std::string fromSignal = "error: " + cls() + "~ - ", fromControl = "error: " + cls() + " - ";
            for (std::string &line : signal)
                if (startsWith(line, fromSignal)) line = fromControl + line.substr(fromSignal.size());
            std::string seeds;
            for (const Sequence &q : batch) seeds += " " + std::to_string(q.seed);
            EXPECT_TRUE(SameLines(control, signal)) << "sequence seeds of this run:" << seeds;
            for (const Sequence &q : batch) {
                ++totals.sequences;
                totals.messages += long(q.msgs.size());
            }
        }
    }

    // Every line of a run of the sequences, one object each of the class after another.
    Lines linesOf(const std::vector<Sequence> &batch, const std::string &cls, int signalOutlets)
    {
        Patch p;
        for (size_t k = 0; k < batch.size(); ++k) {
            const std::string in = "in" + std::to_string(k);
            std::vector<std::string> tags(size_t(signalOutlets), "");
            tags.push_back("out0");
            tags.push_back("out1");
            p.wired(cls, in, tags);
            for (const Msg &m : batch[k].msgs) p.send(in, m.text());
        }
        const RunResult r = p.run();
        ++totals.runs;
        totals.sanitizerLines += long(r.sanitizer_lines().size());
        EXPECT_PD_OK(r);
        return r.lines;
    }
};

TEST_P(RandomMessages, Plain) { runKind(Kind::plain); }
TEST_P(RandomMessages, Stepped) { runKind(Kind::stepped); }
TEST_P(RandomMessages, Feedback) { runKind(Kind::feedback); }
TEST_P(RandomMessages, OnTheSignalClass) { runOnTheSignalClass(); }

INSTANTIATE_TEST_SUITE_P(AllDimensions, RandomMessages, ::testing::Values(1, 2, 3), classNamed);

}  // namespace
