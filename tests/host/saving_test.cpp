// "save" and the restore messages, in velk, velk2D and velk3D: a model sent out by "save" and
// fed into an empty object of the same class comes back exactly, so that every later step,
// every answer of "get", every list output, "infosL" and the deletion notices equal the
// original's bit for bit; through a patch file too, where Pd writes every float with "%g";
// and restore messages that would break the model are refused and change nothing.
#include "../../object/text_numbers.h"
#include "pd_harness.h"
#include "velk_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace velk::pdtest;
namespace fs = std::filesystem;

namespace {

const char *const kRestoreSelectors[] = {"restoreLimits", "restoreMass", "restoreLink", "restoreNumbers"};

bool isRestoreLine(const std::string &l) { return l.rfind("restore", 0) == 0; }

// The lines after the last restoreNumbers line (all lines when there is none).
Lines afterSave(const Lines &lines)
{
    size_t from = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("restoreNumbers", 0) == 0) from = i + 1;
    return Lines(lines.begin() + std::ptrdiff_t(from), lines.end());
}

Lines restoreLines(const Lines &lines)
{
    Lines out;
    for (const std::string &l : lines)
        if (isRestoreLine(l)) out.push_back(l);
    return out;
}

// A random model built by message, as a patch would build and play it: masses, links of every
// kind the class has with and without their optional arguments, steps, pushes, placements,
// tuning, renaming, bounds, deleted links and (in half of the models) deleted masses, new
// masses after them, and forces set but not yet applied. Besides, masses and links restored
// into it under numbers of their own (up to the highest), holding values that no text keeps
// as plain numbers (subnormals of both signs, -0, infinities, not-a-numbers), given in either
// exact form; and, in a fifth of the models, counters at the end of the numbers.
class RandomModel {
public:
    RandomModel(int n, unsigned seed) : N(n), rng(seed), deletesMasses(seed % 2 == 1), endsNumbers(seed % 5 == 2)
    {
        build();
    }

    std::vector<std::string> build_;  // to the original
    std::vector<std::string> play;  // to both, after the save

private:
    int N;
    std::mt19937 rng;
    bool deletesMasses;
    bool endsNumbers;
    std::vector<int> masses;  // live, by number
    std::map<int, std::pair<int, int>> links;  // live, with their masses
    int nextMass = 0, nextLink = 0;

    int uni(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    template <typename T>
    T pick(const std::vector<T> &v)
    {
        return v[size_t(uni(0, int(v.size()) - 1))];
    }
    // Items that a message can name by a float atom (a number below 2^24); those restored
    // under larger numbers only restoreLink names, in an exact form.
    static bool nameable(int nr) { return nr < (1 << 24); }
    std::vector<int> nameableMasses() const
    {
        std::vector<int> v;
        for (int m : masses)
            if (nameable(m)) v.push_back(m);
        return v;
    }
    int liveMass() { return pick(nameableMasses()); }
    bool hasLink() const { return !links.empty() && nameable(links.begin()->first); }
    int liveLink()
    {
        std::vector<int> v;
        for (const auto &l : links)
            if (nameable(l.first)) v.push_back(l.first);
        return pick(v);
    }
    std::string vec(float lo, float hi)
    {
        std::string s;
        for (int i = 0; i < N; ++i) s += (i ? " " : "") + num(real(lo, hi));
        return s;
    }
    std::string massId() { return pick(std::vector<std::string>{"a", "b", "c"}); }
    std::string linkId() { return pick(std::vector<std::string>{"l", "t", "n", "k"}); }

    void addMass()
    {
        const int mobile = chance(0.8) ? 1 : 0;
        const float M = chance(0.1) ? 0.0f : real(0.5f, 3);
        build_.push_back("mass " + massId() + " " + str(mobile) + " " + num(M) + " " + vec(-2, 2));
        masses.push_back(nextMass++);
    }
    void addLink()
    {
        const int m1 = liveMass(), m2 = chance(0.05) ? m1 : liveMass();
        const int kind = N == 1 ? uni(0, 1) : uni(0, 2);
        std::string msg = std::string(kind == 0   ? "link "
                                      : kind == 1 ? "tLink "
                                                  : "nLink ") +
                          linkId() + " " + str(m1) + " " + str(m2) + " " + num(real(0.01f, 0.4f)) + " " +
                          num(real(0, 0.1f));
        if (kind != 0) {  // a direction far from null
            msg += " " + num(real(0.2f, 1));
            for (int i = 1; i < N; ++i) msg += " " + num(real(-1, 1));
        }
        const int tail = chance(0.5) ? 0 : uni(1, 3);
        const float optional[3] = {chance(0.5) ? 1.0f : real(1, 2.5f), chance(0.5) ? 0.0f : real(0, 0.5f),
                                   chance(0.5) ? 1e10f : real(2, 6)};
        for (int i = 0; i < tail; ++i) msg += " " + num(optional[i]);
        build_.push_back(msg);
        links[nextLink++] = {m1, m2};
    }
    // A 32-bit value in one of the two exact forms a restore message reads.
    std::string exact(uint32_t bits)
    {
        char b[32];
        if (chance(0.5))
            std::snprintf(b, sizeof b, "x %u %u", unsigned(bits >> 16), unsigned(bits & 0xffff));
        else
            std::snprintf(b, sizeof b, "x%08x", unsigned(bits));
        return b;
    }
    // A value for a restored field: mostly an ordinary number, sometimes one that the text
    // keeps only in an exact form.
    std::string value(float lo, float hi)
    {
        static const uint32_t special[] = {0x00000001, 0x007fffff, 0x80000001, 0x807fffff, 0x00400000,
                                           0x80000000, 0x7f800000, 0xff800000, 0x7fc00000, 0xffc00001};
        const int r = uni(0, 99);
        if (r < 12) return exact(special[uni(0, 5)]);  // subnormals and -0
        if (r < 14) return exact(special[uni(6, 9)]);  // infinities, not-a-numbers
        float f = real(lo, hi);
        if (r < 40) return exact(velk::bitsOf(f));
        return num(f);
    }
    std::string values(int n, float lo, float hi)
    {
        std::string s;
        for (int i = 0; i < n; ++i) s += " " + value(lo, hi);
        return s;
    }
    // A number no item carries yet: the next one, or one beyond, up to near the highest, so
    // that the messages that make items go on numbering them (endsNumbers takes the numbers
    // to their end).
    int freshNumber(int next, const std::function<bool(int)> &taken)
    {
        const int far = 2147483646 - 10000, near = std::min(next, far);
        for (;;) {
            const int nr = chance(0.5) ? next : chance(0.5) ? uni(near, near + 5000) : uni(far - 100000, far);
            if (!taken(nr)) return nr;
        }
    }
    std::string whole(int nr) { return nr < 1000000 && chance(0.7) ? str(nr) : exact(uint32_t(nr)); }
    void restoreMass()
    {
        const int nr = freshNumber(nextMass, [&](int k) { return std::count(masses.begin(), masses.end(), k) > 0; });
        build_.push_back("restoreMass " + whole(nr) + " " + massId() + " " + str(chance(0.8) ? 1 : 0) + " " +
                         num(real(0.5f, 3)) + values(N, -2, 2) + values(N, -2, 2) + values(3 * N, -0.1f, 0.1f));
        masses.push_back(nr);
        nextMass = std::max(nextMass, nr + 1);
    }
    void restoreLink()
    {
        const int nr = freshNumber(nextLink, [&](int k) { return links.count(k) > 0; });
        const int m1 = pick(masses), m2 = pick(masses);
        const int kind = N == 1 ? uni(0, 1) : uni(0, 2);
        // weights as tLink and nLink make them: a unit direction, and for a normal link in
        // 3-D a second one across it
        std::string weights;
        if (kind == 0)
            weights = " 0 0 0 0 0 0";
        else {
            float w[6] = {0, 0, 0, 0, 0, 0};
            w[0] = real(0.3f, 1);
            for (int i = 1; i < N; ++i) w[i] = real(-1, 1);
            if (kind == 2 && N == 3) w[3 + 2] = real(0.3f, 1);
            for (float x : w) weights += " " + (chance(0.5) ? num(x) : exact(velk::bitsOf(x)));
        }
        build_.push_back("restoreLink " + whole(nr) + " " + linkId() + " " + str(kind) + " " + whole(m1) + " " +
                         whole(m2) + " " + num(real(0.01f, 0.4f)) + values(4, 0, 0.1f) + " " +
                         num(chance(0.5) ? 1.0f : real(1, 2.5f)) + " 0 1e+10" + weights);
        links[nr] = {m1, m2};
        nextLink = std::max(nextLink, nr + 1);
    }

    void deleteMass()
    {
        const int m = liveMass();
        build_.push_back("deleteMass " + str(m));
        masses.erase(std::find(masses.begin(), masses.end(), m));
        for (auto it = links.begin(); it != links.end();)
            it = it->second.first == m || it->second.second == m ? links.erase(it) : std::next(it);
    }

    void build()
    {
        for (int k = uni(3, 14); k > 0; --k) addMass();
        for (int ops = uni(15, 45); ops > 0; --ops) {
            const int r = uni(0, 99);
            if (r < 10)
                addMass();
            else if (r < 40)
                addLink();
            else if (r < 50)
                build_.push_back("bang");
            else if (r < 60)
                build_.push_back("forceN " + str(uni(1, N)) + " " + str(liveMass()) + " " + num(real(-0.5f, 0.5f)));
            else if (r < 63)
                build_.push_back("posN " + str(uni(1, N)) + " " + str(liveMass()) + " " + num(real(-1, 1)));
            else if (r < 70 && hasLink())
                build_.push_back(pick(std::vector<std::string>{"setK ", "setD ", "setL "}) + str(liveLink()) + " " +
                                 num(real(0.01f, 1)));
            else if (r < 74)
                build_.push_back("setD2 " + linkId() + " " + num(real(0, 0.05f)));
            else if (r < 78)
                build_.push_back(std::string(chance(0.5) ? "setFixed " : "setMobile ") + str(liveMass()));
            else if (r < 81)
                build_.push_back("setMassId " + str(liveMass()) + " " + massId());
            else if (r < 84 && hasLink())
                build_.push_back("setLinkId " + str(liveLink()) + " " + linkId());
            else if (r < 87)
                build_.push_back(chance(0.5) ? "Nmin " + str(uni(1, N)) + " " + num(real(-4, -1.5f))
                                             : "Nmax " + str(uni(1, N)) + " " + num(real(1.5f, 4)));
            else if (r < 93 && hasLink()) {
                const int l = liveLink();
                build_.push_back("deleteLink " + str(l));
                links.erase(l);
            }
            else if (r < 97 && deletesMasses && nameableMasses().size() > 2)
                deleteMass();
            else if (r < 98)
                restoreMass();
            else if (r < 99)
                restoreLink();
        }
        if (endsNumbers) {
            // the counters at the end: a new mass gets the highest number, or none is left
            int massNext = 2147483646, linkNext = uni(2147483645, 2147483647);
            for (int m : masses) massNext = std::max(massNext, m + 1);
            for (const auto &l : links) linkNext = std::max(linkNext, l.first + 1);
            build_.push_back("restoreNumbers " + exact(uint32_t(massNext)) + " " + exact(uint32_t(linkNext)) + " 1");
            nextMass = massNext;
            nextLink = linkNext;
        }
        // pushes that the next step applies: they are part of the state
        for (int k = uni(0, 3); k > 0; --k)
            build_.push_back("forceN " + str(uni(1, N)) + " " + str(liveMass()) + " " + num(real(-0.3f, 0.3f)));

        std::vector<std::string> ask = {"get massesPos",
                                        "get massesSpeeds",
                                        "get massesForces",
                                        "get linksPos",
                                        "get linksLenghts",
                                        "get massesPosMean",
                                        "get massesPosStd",
                                        "get massesSpeedsMean",
                                        "get massesSpeedsStd",
                                        "get massesForcesMean",
                                        "get massesForcesStd",
                                        "get linksLenghtsMean",
                                        "get linksLenghtsStd",
                                        "get massesPos a b c",
                                        "get linksLenghts l t n k",
                                        "get linksPos k n",
                                        "get massesForces 0 1 2 3",
                                        "massesPosL",
                                        "massesPosXL",
                                        "massesForcesL",
                                        "massesSpeedsL",
                                        "linksPosL",
                                        "linksLenghtsL"};
        if (N >= 2) ask.push_back("massesPosYL");
        if (N >= 3) ask.push_back("massesPosZL");
        append(play, ask);
        for (int step = 0; step < kSteps; ++step) {
            for (int k = uni(0, 2); k > 0; --k)
                play.push_back("forceN " + str(uni(1, N)) + " " + str(liveMass()) + " " + num(real(-0.5f, 0.5f)));
            play.push_back("bang");
            append(play, ask);
        }
        play.push_back("infosL");
        // a mass deleted now announces its links in the order they were attached to it
        const int m = liveMass();
        play.push_back("deleteMass " + str(m));
        // new items take the numbers that come next
        play.push_back("mass a 1 1 " + vec(-1, 1));
        play.push_back("link l " + str(nextMass) + " " + str(nextMass) + " 0.1 0.01");
        append(play, {"bang", "bang", "get massesPos", "get linksLenghts", "infosL"});
    }

public:
    static constexpr int kSteps = 12;
};

// Three objects of the class: A, fed from inA, sends what "save" makes into B, fed from inB,
// and into a [text define store], which "storecmd write FILE" and "storecmd read FILE" take
// through a text file (written with "%g", as a patch file is) and "replay bang" sends, line
// by line, into C, fed from inC.
Patch tripletPatch(const std::string &cls)
{
    Patch p;
    const int a = p.wired(cls, "inA", {"a0", "a1"});
    const int b = p.wired(cls, "inB", {"b0", "b1"});
    const int c = p.wired(cls, "inC", {"c0", "c1"});
    const int route = p.obj("route restoreLimits restoreMass restoreLink restoreNumbers");
    const int store = p.obj("text define store");
    const int cmd = p.obj("r storecmd");
    const int insert = p.obj("text insert store 1e+09");
    p.connect(cmd, 0, store, 0);
    p.connect(a, 1, route, 0);
    for (int k = 0; k < 4; ++k) {
        const int prepend = p.obj(std::string("list prepend ") + kRestoreSelectors[k]);
        const int trim = p.obj("list trim");
        p.connect(route, k, prepend, 0);
        p.connect(prepend, 0, trim, 0);
        p.connect(prepend, 0, insert, 0);
        p.connect(trim, 0, b, 0);
    }
    const int replay = p.obj("r replay"), size = p.obj("text size store"), until = p.obj("until");
    const int counter = p.obj("f"), plus = p.obj("+ 1"), get = p.obj("text get store"), trim = p.obj("list trim");
    p.connect(replay, 0, size, 0);
    p.connect(size, 0, until, 0);
    p.connect(until, 0, counter, 0);
    p.connect(counter, 0, plus, 0);
    p.connect(plus, 0, counter, 1);
    p.connect(counter, 0, get, 0);
    p.connect(get, 0, trim, 0);
    p.connect(trim, 0, c, 0);
    return p;
}

// Reports come in groups after the save, each message having gone to every object in turn.
::testing::AssertionResult ReportsInGroups(const Lines &console, size_t group)
{
    if (console.size() % group) return ::testing::AssertionFailure() << "reports not in groups of " << group;
    for (size_t i = 0; i < console.size(); i += group)
        for (size_t k = 1; k < group; ++k)
            if (console[i] != console[i + k])
                return ::testing::AssertionFailure() << "A: " << console[i] << "\nother: " << console[i + k];
    return ::testing::AssertionSuccess();
}

class Saving : public EachClass {};

// Many random models per class, each saved from A into B inside one Pd, and into C through a
// text file, then played on all three alike: 150 models per class, bit for bit but for the
// sign of a not-a-number, which the lines print as "nan".
TEST_P(Saving, RandomModelsComeBackExactly)
{
    const int models = 150;
    int exactForms = 0, gaps = 0, lines = 0, highest = 0;
    const fs::path textFile = fs::temp_directory_path() / ("velk-save-" + std::to_string(getpid()) + ".txt");
    for (int seed = 1; seed <= models; ++seed) {
        SCOPED_TRACE("seed " + str(seed));
        const RandomModel model(n(), unsigned(seed * 7919 + n()));
        Patch p = tripletPatch(cls());
        p.send_all("inA", model.build_);
        p.send("inA", "save").send("inB", "save");
        p.send("storecmd", "write " + textFile.string()).send("storecmd", "clear");
        p.send("storecmd", "read " + textFile.string()).send("replay", "bang").send("inC", "save");
        for (const std::string &m : model.play) p.send("inA", m).send("inB", m).send("inC", m);
        const RunResult r = p.run();
        ASSERT_PD_OK(r);
        const Lines a1 = r.from("a1");
        const Lines saved = restoreLines(a1);
        ASSERT_GE(saved.size(), 2u);
        for (const char *other : {"b", "c"}) {
            SCOPED_TRACE(other);
            const Lines o1 = r.from(std::string(other) + "1"), oPlay = afterSave(o1);
            // restored without a word, it saves what A saved
            EXPECT_TRUE(SameLines(saved, Lines(o1.begin(), o1.end() - std::ptrdiff_t(oPlay.size()))));
            // and then answers like A, every line of it
            EXPECT_TRUE(SameLines(r.from("a0"), r.from(std::string(other) + "0")));
            EXPECT_TRUE(SameLines(afterSave(a1), oPlay));
        }
        EXPECT_TRUE(ReportsInGroups(r.console(), 3));
        EXPECT_GT(r.from("a0").size(), size_t(RandomModel::kSteps));
        for (const std::string &l : saved)
            for (const std::string &w : words(l)) exactForms += w == "x";
        gaps += saved.back().back() == '1';
        highest += saved.back().find("restoreNumbers x 32767") == 0;
        lines += int(r.from("a0").size() + afterSave(a1).size());
    }
    std::error_code ec;
    fs::remove(textFile, ec);
    std::printf("%s: %d random models, %d steps each after the save, %d lines compared per copy, %d numbers saved "
                "in the exact form, %d models with massDeleted, %d with counters at the end of the numbers\n",
                cls().c_str(), models, RandomModel::kSteps + 2, lines, exactForms, gaps, highest);
}

// A small model whose state holds numbers that "%g" cannot write, through a patch file: A
// saves into a [text define -k] that the patch is saved with; the file is opened again in a
// new Pd, which restores B from the text on load, and B then answers exactly as A did.
TEST_P(Saving, ThroughAPatchFileWrittenWithPercentG)
{
    const int N = n();
    const std::string C = cls();
    char dirTemplate[] = "/tmp/velk-save-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const fs::path dir = dirTemplate;
    const fs::path file = dir / "kept.pd";
    {
        std::ofstream out(file);
        out << "#N canvas 0 0 600 400 12;\n"
               "#X obj 10 10 text define -k store;\n"  // 0
               "#X obj 10 40 r inA;\n"  // 1
               "#X obj 10 70 velkatoms;\n"  // 2
               "#X obj 10 100 "
            << C << ";\n"  // 3: A
            << "#X obj 10 130 velkprobe a0;\n"  // 4
               "#X obj 100 130 velkprobe a1;\n"  // 5
               "#X obj 10 160 route restoreLimits restoreMass restoreLink restoreNumbers;\n"  // 6
               "#X obj 10 190 list prepend restoreLimits;\n"  // 7
               "#X obj 10 220 list prepend restoreMass;\n"  // 8
               "#X obj 10 250 list prepend restoreLink;\n"  // 9
               "#X obj 10 280 list prepend restoreNumbers;\n"  // 10
               "#X obj 10 310 text insert store 1e+09;\n"  // 11
               "#X obj 300 10 loadbang;\n"  // 12
               "#X obj 300 40 text size store;\n"  // 13
               "#X obj 300 70 until;\n"  // 14
               "#X obj 300 100 f;\n"  // 15
               "#X obj 340 100 + 1;\n"  // 16
               "#X obj 300 130 text get store;\n"  // 17
               "#X obj 300 160 list trim;\n"  // 18
               "#X obj 300 190 "
            << C << ";\n"  // 19: B
            << "#X obj 300 220 velkprobe b0;\n"  // 20
               "#X obj 400 220 velkprobe b1;\n"  // 21
               "#X obj 300 250 r inB;\n"  // 22
               "#X obj 300 280 velkatoms;\n"  // 23
               "#X connect 1 0 2 0;\n#X connect 2 0 3 0;\n#X connect 3 0 4 0;\n#X connect 3 1 5 0;\n"
               "#X connect 3 1 6 0;\n#X connect 6 0 7 0;\n#X connect 6 1 8 0;\n#X connect 6 2 9 0;\n"
               "#X connect 6 3 10 0;\n#X connect 7 0 11 0;\n#X connect 8 0 11 0;\n#X connect 9 0 11 0;\n"
               "#X connect 10 0 11 0;\n#X connect 12 0 13 0;\n#X connect 13 0 14 0;\n#X connect 14 0 15 0;\n"
               "#X connect 15 0 16 0;\n#X connect 16 0 15 1;\n#X connect 15 0 17 0;\n#X connect 17 0 18 0;\n"
               "#X connect 18 0 19 0;\n#X connect 19 0 20 0;\n#X connect 19 1 21 0;\n#X connect 22 0 23 0;\n"
               "#X connect 23 0 19 0;\n";
    }
    // 1.00000012 and 16777215 have more digits than "%g" writes; -0 and the smallest normal
    // float are written as 0 and 1.17549e-38, a weight of a tangential link (1, 2, 2)/3 has
    // nine digits, and a mass pushed to infinity holds inf and, after a step, nan
    const std::string lo = first(N, {"1.00000012", "-0.333333343", "0.1"});
    std::vector<std::string> build = {
        "Xmin -16777215",
        "mass a 1 3 " + lo,
        "mass b 1 1.5 " + first(N, {"16777215", "2.5", "-1"}),
        "mass a 0 0 " + first(N, {"0.1", "0.2", "0.3"}),
        "mass c 1 1 " + first(N, {"7", "7", "7"}),
        "link l 0 1 0.1 0.01 1.5 0 1e+09",
        "tLink t 0 2 0.2 0.02 " + first(N, {"1", "2", "2"}),
        "link k 1 2 0.05 0",
        "setD2 l 0.001",
        "bang",
        "forceN 1 0 0.123456791",
        "forceN 1 3 @inf",
        "bang",
        "posN 1 2 @-0",
        "deleteLink 2",
        "forceN 1 1 @min",
        "setK 0 1.00000012",
    };
    if (N >= 2) build.push_back("nLink n 0 2 0.3 0.03 " + first(N, {"1", "3", "0.5"}));
    std::vector<std::string> play = {
        "get massesPos", "get massesSpeeds", "get massesForces", "get linksLenghts", "massesPosL", "linksPosL",
        "infosL"};
    for (int k = 0; k < 3; ++k) append(play, {"bang", "get massesPos", "get massesSpeeds", "get linksLenghts"});

    RunOptions runOne;
    for (const std::string &m : build) runOne.send.push_back("inA " + m);
    runOne.send.push_back("inA save");
    for (const std::string &m : play) runOne.send.push_back("inA " + m);
    runOne.send.push_back("pd-kept.pd menusave");
    runOne.send.push_back("pd quit");
    const RunResult one = run_pd(file.string(), runOne);
    ASSERT_PD_OK(one);

    // the text as the file keeps it
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string saved = text.str();
    EXPECT_NE(saved.find("#A set restoreLimits"), std::string::npos) << saved;
    EXPECT_NE(saved.find(" x 16256 1 "), std::string::npos) << "1.00000012 as the halves of its bits\n" << saved;
    EXPECT_NE(saved.find(" x 32768 0 "), std::string::npos) << "-0 as the halves of its bits\n" << saved;
    EXPECT_NE(saved.find(" x 32640 0 "), std::string::npos) << "inf as the halves of its bits\n" << saved;
    EXPECT_NE(saved.find(" 1.5 "), std::string::npos) << "numbers that survive are written plainly\n" << saved;
    EXPECT_FALSE(std::regex_search(saved, std::regex(" x[0-9a-f]{8}[ \\\\]"))) << "no symbol made per value\n" << saved;

    RunOptions runTwo;
    runTwo.send.push_back("inB save");
    for (const std::string &m : play) runTwo.send.push_back("inB " + m);
    runTwo.send.push_back("pd quit");
    const RunResult two = run_pd(file.string(), runTwo);
    ASSERT_PD_OK(two);
    EXPECT_TRUE(SameLines(restoreLines(one.from("a1")), restoreLines(two.from("b1"))));
    EXPECT_TRUE(SameLines(one.from("a0"), two.from("b0")));
    EXPECT_TRUE(SameLines(afterSave(one.from("a1")), afterSave(two.from("b1"))));
    EXPECT_EQ(two.errors(), one.errors());
    EXPECT_GE(one.from("a0").size(), 20u);
    fs::remove_all(dir);
}

// What the saved messages hold, literally, for a small model: the field layout, plain numbers
// where they survive "%g" and the halves of their bits where they do not (1.00000012 is
// x3f800001, "x 16256 1"; a length of 2^-23, x34000000, "x 13312 0").
TEST_P(Saving, SavedMessagesLiterally)
{
    const int N = n();
    const RunResult r =
        run({"Xmax 5", "mass a 1 2 " + first(N, {"1", "2", "3"}), "mass b 0 0 " + first(N, {"1.00000012", "0", "0"}),
             "forceX 0 0.5", "tLink t 0 1 0.1 0.2 " + first(N, {"3", "0", "4"}), "save"});
    ASSERT_PD_OK(r);
    std::string limits = "restoreLimits -1e+10 5";
    for (int i = 1; i < N; ++i) limits += " -1e+10 1e+10";
    const std::string z = first(N, {"0", "0", "0"});
    const std::string one = first(N, {"x 16256 1", "0", "0"});
    const std::string lengths = N < 3 ? "x 13312 0 x 13312 0" : "2.4000001 2.4000001";
    const std::string weights = N < 3 ? "1 0 0" : "0.600000024 0 0.800000012";
    EXPECT_TRUE(
        SameLines({limits,
                   "restoreMass 0 a 1 2 " + first(N, {"1", "2", "3"}) + " " + first(N, {"1", "2", "3"}) + " " + z +
                       " " + first(N, {"0.5", "0", "0"}) + " " + z,
                   "restoreMass 1 b 0 0 " + one + " " + one + " " + z + " " + z + " " + z,
                   "restoreLink 0 t 1 0 1 0.100000001 0.200000003 0 " + lengths + " 1 0 1e+10 " + weights + " 0 0 0",
                   "restoreNumbers 2 1 0"},
                  restoreLines(r.from("out1"))));
}

// Values that Pd's text keeps only in the exact form, in every kind of field: subnormals of
// both signs (which Pd, computing with them as 0, would otherwise write as 0), -0, the
// extremes of the floats. Saved from A into B, and into C through a text file, every one
// comes back bit for bit, and the saves are the same lines.
TEST_P(Saving, SubnormalsOfBothSignsComeBackThroughText)
{
    const int N = n();
    const std::string tiny = "x 0 1", minusTiny = "x 32768 1", widest = "x 127 65535", minusWidest = "x 32895 65535";
    const std::vector<std::string> values = {tiny, minusTiny, widest, minusWidest, "x 32768 0", "x 32639 65535"};
    auto vec = [&](int from) {
        std::string v;
        for (int i = 0; i < N; ++i) v += " " + values[size_t(from + i) % values.size()];
        return v;
    };
    std::string limits = "restoreLimits";
    for (int i = 0; i < N; ++i) limits += " " + minusTiny + " " + tiny;
    const std::vector<std::string> lines = {
        limits, "restoreMass 0 a 1 " + minusWidest + vec(0) + vec(1) + vec(2) + vec(3) + vec(4),
        "restoreMass 1 b 0 " + tiny + vec(5) + vec(4) + vec(3) + vec(2) + vec(1),
        "restoreLink 0 l 1 0 1 " + tiny + " " + minusTiny + " " + widest + " " + minusWidest + " " + tiny + " 1 " +
            minusTiny + " 1e+10 1 0 0 0 0 0",
        "restoreNumbers 2 1 0"};
    Patch p = tripletPatch(cls());
    const fs::path textFile = fs::temp_directory_path() / ("velk-subnormal-" + std::to_string(getpid()) + ".txt");
    p.send_all("inA", lines).send("inA", "save");
    p.send("storecmd", "write " + textFile.string()).send("storecmd", "clear");
    p.send("storecmd", "read " + textFile.string()).send("replay", "bang").send("inB", "save").send("inC", "save");
    const RunResult r = p.run();
    std::error_code ec;
    fs::remove(textFile, ec);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(lines, r.from("a1")));
    EXPECT_TRUE(SameLines(lines, r.from("b1")));
    EXPECT_TRUE(SameLines(lines, r.from("c1")));
    EXPECT_TRUE(SameLines({}, r.console()));
}

// The numbers of masses and links end at 2147483646 (2^31 - 2) in every message that makes
// them: beyond, "mass", "link" and its kinds and the restore messages are refused with
// "Index out of range" and make nothing; a message that would make more links than numbers
// are left makes none. What the highest numbers save restores into an empty object, counters
// and all, and the copy is refused what the original is.
TEST_P(Saving, NumbersEndAt2147483646)
{
    const int N = n();
    const std::string C = cls(), at = first(N, {"0", "1", "2"}), zeros = " " + first(N, {"0", "0", "0"});
    const std::string restState = zeros + zeros + zeros + zeros + zeros;
    std::vector<std::string> build = {
        "restoreMass x 32767 65532 a 1 1" + restState,  // 2147483644
        "restoreMass x 32767 65533 a 1 1" + restState,
        "mass b 1 1 " + at,  // 2147483646
        "mass c 1 1 " + at,
        "restoreMass x 32767 65535 c 1 1" + restState,
        "restoreNumbers x 32767 65535 x 32767 65533 1",  // two link numbers left
        "link l a a 1 0",
        "iLink l a b 1 0",
        "link l b a 1 0",
        "tLink t a a 1 0 " + first(N, {"1", "1", "1"}),
        "restoreLink x 32767 65535 l 0 0 0 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 0 0",
    };
    if (N >= 2) build.push_back("nLink n a a 1 0 " + first(N, {"1", "1", "1"}));
    const std::vector<std::string> play = {"mass d 1 1 " + at, "iLink i a b 1 0", "infosL"};
    Patch p = tripletPatch(C);
    const fs::path textFile = fs::temp_directory_path() / ("velk-numbers-" + std::to_string(getpid()) + ".txt");
    p.send_all("inA", build).send("inA", "save");
    p.send("storecmd", "write " + textFile.string()).send("storecmd", "clear");
    p.send("storecmd", "read " + textFile.string()).send("replay", "bang").send("inB", "save").send("inC", "save");
    for (const std::string &m : play) p.send("inA", m).send("inB", m).send("inC", m);
    const RunResult r = p.run();
    std::error_code ec;
    fs::remove(textFile, ec);
    ASSERT_PD_OK(r);
    const std::string big = "2.14748365e+09";  // Pd's float of every number near 2^31
    const std::string m = first(N, {"0", "1", "2"});
    Lines want = {report("mass", "Index out of range"),  report("restoreMass", "Index out of range"),
                  report("link", "Index out of range"),  report("link", "Index out of range"),
                  report("tLink", "Index out of range"), report("restoreLink", "Index out of range")};
    if (N >= 2) want.push_back(report("nLink", "Index out of range"));
    for (const char *sel : {"mass", "iLink"})
        for (int k = 0; k < 3; ++k) want.push_back(report(sel, "Index out of range"));
    EXPECT_TRUE(SameLines(want, r.console()));
    const Lines saved = restoreLines(r.from("a1"));
    ASSERT_EQ(saved.size(), 7u) << r.describe();
    EXPECT_EQ(first(4, words(saved[1])), "restoreMass x 32767 65532") << saved[1];
    EXPECT_EQ(first(4, words(saved[3])), "restoreMass x 32767 65534") << saved[3];
    EXPECT_EQ(first(12, words(saved[4])), "restoreLink x 32767 65533 l 0 x 32767 65532 x 32767 65534") << saved[4];
    EXPECT_EQ(first(12, words(saved[5])), "restoreLink x 32767 65534 l 0 x 32767 65533 x 32767 65534") << saved[5];
    EXPECT_EQ(saved[6], "restoreNumbers x 32767 65535 x 32767 65535 1");
    for (const char *copy : {"b1", "c1"}) EXPECT_TRUE(SameLines(saved, restoreLines(r.from(copy)))) << copy;
    const Lines infos = afterSave(r.from("a1"));
    const std::string restored = " a 1 1" + zeros, link = " l " + big + " " + big + " 1 0";
    // in the order of every loop: 2147483644, 2147483646, 2147483645
    EXPECT_TRUE(SameLines({"Mass " + big + restored, "Mass " + big + " b 1 1 " + m, "Mass " + big + restored,
                           "Link " + big + link, "Link " + big + link},
                          infos));
    EXPECT_EQ(afterSave(r.from("b1")), infos);
    EXPECT_EQ(afterSave(r.from("c1")), infos);
}

// A restore message that would break the model is reported, and nothing changes: the model
// saves as it was before them.
TEST_P(Saving, RefusedRestoreMessages)
{
    const int N = n();
    const std::string C = cls();
    auto vec = [&](const std::string &v) { return first(N, {v, v, v}); };
    const std::string massTail = " 1 1 " + vec("0") + " " + vec("0") + " " + vec("0") + " " + vec("0") + " " + vec("0");
    const std::string linkTail = " 0.1 0 0 1 1 1 0 1e+10 0 0 0 0 0 0";  // K .. dir2
    const std::vector<std::string> base = {"restoreLimits " + vec("-9 9").substr(0), "restoreMass 0 a" + massTail,
                                           "restoreMass 1 a" + massTail, "restoreLink 0 l 0 0 1" + linkTail,
                                           "restoreNumbers 2 1 0"};
    std::string limitsSyntax = "Xmin Xmax";
    if (N >= 2) limitsSyntax += " Ymin Ymax";
    if (N >= 3) limitsSyntax += " Zmin Zmax";
    const std::string massSyntax = "nr Id mobile M pos(" + str(N) + ") pos2(" + str(N) + ") speed(" + str(N) +
                                   ") force(" + str(N) + ") lastForce(" + str(N) + ")";
    const std::string linkSyntax = "nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1(3) dir2(3)";
    struct Row {
        std::string msg, report;
    };
    std::string limits2N;
    for (int i = 0; i < 2 * N; ++i) limits2N += (i ? " " : "") + std::string("1");
    const std::string massFields =
        " a 1 1 " + vec("0") + " " + vec("0") + " " + vec("0") + " " + vec("0") + " " + vec("0");
    const std::vector<Row> rows = {
        {"restoreLimits", "Syntax : " + limitsSyntax},
        {"restoreLimits " + limits2N + " 1", "Syntax : " + limitsSyntax},
        {"restoreLimits foo" + limits2N.substr(1), "Syntax : " + limitsSyntax},
        {"restoreLimits x3f80000" + limits2N.substr(1), "Syntax : " + limitsSyntax},
        {"restoreLimits x3F800000" + limits2N.substr(1), "Syntax : " + limitsSyntax},
        {"restoreLimits x3f8000000" + limits2N.substr(1), "Syntax : " + limitsSyntax},
        {"restoreMass 2" + massFields.substr(0, massFields.rfind(' ')), "Syntax : " + massSyntax},
        {"restoreMass 2" + massFields + " 0", "Syntax : " + massSyntax},
        {"restoreMass 2 7" + massFields.substr(2), "Syntax : " + massSyntax},
        {"restoreMass 2.5" + massFields, "Syntax : " + massSyntax},
        {"restoreMass -1" + massFields, "Syntax : " + massSyntax},
        {"restoreMass x" + massFields, "Syntax : " + massSyntax},
        {"restoreMass 2 a 2" + massFields.substr(4), "Syntax : " + massSyntax},
        {"restoreMass 2 a 1 foo" + massFields.substr(6), "Syntax : " + massSyntax},
        {"restoreMass x 0" + massFields, "Syntax : " + massSyntax},
        {"restoreMass x 0 65536" + massFields, "Syntax : " + massSyntax},
        {"restoreMass x 0 1.5" + massFields, "Syntax : " + massSyntax},
        {"restoreMass x -1 0" + massFields, "Syntax : " + massSyntax},
        {"restoreMass x x 0 0" + massFields, "Syntax : " + massSyntax},
        {"restoreMass 0" + massFields, ": Index already used"},
        {"restoreMass x 0 0" + massFields, ": Index already used"},
        {"restoreMass x7fffffff" + massFields, ": Index out of range"},
        {"restoreMass x 32767 65535" + massFields, ": Index out of range"},
        {"restoreMass xffffffff" + massFields, ": Index out of range"},
        {"restoreMass 4294967296" + massFields, ": Index out of range"},
        {"restoreMass 1e+20" + massFields, ": Index out of range"},
        {"restoreLink 1 l 0 0 1" + linkTail.substr(0, linkTail.rfind(' ')), "Syntax : " + linkSyntax},
        {"restoreLink 1 l 0 0 1" + linkTail + " 0", "Syntax : " + linkSyntax},
        {"restoreLink 1 5 0 0 1" + linkTail, "Syntax : " + linkSyntax},
        {"restoreLink 1 l -1 0 1" + linkTail, "Syntax : " + linkSyntax},
        {"restoreLink 1 l 3 0 1" + linkTail, ": No such link kind"},
        {"restoreLink 1 l x00000003 0 1" + linkTail, ": No such link kind"},
        {"restoreLink 1 l 4294967296 0 1" + linkTail, ": No such link kind"},
        {"restoreLink 1 l 1 0 1 0.1 0 0 1 1 1 0 1e+10 x7fc00000 0 0 0 0 0", ": Invalid direction"},
        {"restoreLink 1 l 1 0 1 0.1 0 0 1 1 1 0 1e+10 1 0 0 0 0 x 32640 0", ": Invalid direction"},
        {"restoreLink 1 l 0 0 1 0.1 0 0 1 1 1 0 1e+10 1 0 x 65408 0 0 0 0", ": Invalid direction"},
        // a tangential link that would never act, or act with infinite lengths
        {"restoreLink 1 l 1 0 1" + linkTail, ": Null direction"},
        {"restoreLink 1 l 1 0 1 0.1 0 0 1 1 1 0 1e+10 x 0 1 0 0 0 0 0", ": Null direction"},
        {"restoreLink 1 l 1 0 1 0.1 0 0 1 1 1 0 1e+10 1e+30 0 0 0 0 0", ": Invalid direction"},
        {"restoreLink 0 l 0 0 1" + linkTail, ": Index already used"},
        {"restoreLink 1 l 0 0 2" + linkTail, ": Index not found"},
        {"restoreLink 1 l 0 x80000000 1" + linkTail, ": Index not found"},
        {"restoreLink 1 l 0 xffffffff 1" + linkTail, ": Index not found"},
        {"restoreLink 1 l 0 0 4294967040" + linkTail, ": Index not found"},
        {"restoreLink 1 l 0 0 1e+20" + linkTail, ": Index not found"},
        {"restoreLink x7fffffff l 0 0 1" + linkTail, ": Index out of range"},
        {"restoreNumbers 2 1", "Syntax : nextMassNr nextLinkNr massDeleted"},
        {"restoreNumbers 2 1 2", "Syntax : nextMassNr nextLinkNr massDeleted"},
        {"restoreNumbers 2 1 0 0", "Syntax : nextMassNr nextLinkNr massDeleted"},
        {"restoreNumbers 2 foo 0", "Syntax : nextMassNr nextLinkNr massDeleted"},
        {"restoreNumbers 1 5 1", ": Number of a live item"},
        {"restoreNumbers 2 0 1", ": Number of a live item"},
        {"restoreNumbers 5 1 0", ": Masses not numbered 0 to count-1"},
        {"restoreNumbers 2 1 x", "Syntax : nextMassNr nextLinkNr massDeleted"},
        {"restoreNumbers 2 1 x 0 2", "Syntax : nextMassNr nextLinkNr massDeleted"},
        {"restoreNumbers x80000000 1 1", ": Index out of range"},
        {"restoreNumbers 2 x 32768 0 1", ": Index out of range"},
        {"restoreNumbers 4294967296 1 1", ": Index out of range"},
    };
    std::vector<std::string> msgs = base;
    msgs.push_back("save");
    Lines want;
    for (const Row &row : rows) {
        msgs.push_back(row.msg);
        const std::string sel = words(row.msg)[0];
        want.push_back("error: " + C + " - " + sel + " " + row.report);
    }
    // a normal link in 1-D is no kind of that class; elsewhere kind 2 is one, acting across
    // the weights dir1 + dir2, which must not cancel
    if (N >= 2) {
        msgs.push_back("restoreLink 1 l 2 0 1 0.1 0 0 1 1 1 0 1e+10 1 0 0 -1 0 0");
        want.push_back(report("restoreLink", "Null direction"));
    }
    msgs.push_back("restoreLink 1 l 2 0 1 0.1 0 0 1 1 1 0 1e+10 0 1 0 0 0 0");
    if (N == 1) want.push_back("error: velk - restoreLink : No normal Link in 1D");
    msgs.push_back("save");
    const RunResult r = run_object(C, msgs);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines(want, r.console()));
    // the two saves hold the same model, but for the normal link restored as number 1
    const Lines saves = r.from("out1");
    ASSERT_EQ(saves.size(), N == 1 ? 10u : 11u) << r.describe();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(saves[i], saves[5 + i]);
    EXPECT_EQ(saves[4], "restoreNumbers 2 1 0");
    if (N == 1)
        EXPECT_EQ(saves[9], saves[4]);
    else {
        EXPECT_EQ(first(6, words(saves[9])), "restoreLink 1 l 2 0 1");
        EXPECT_EQ(saves[10], "restoreNumbers 2 2 0");
    }
    EXPECT_EQ(r.from("out0"), Lines{});
}

// A mass number that leaves a gap sets massDeleted, and the list outputs refuse; restoreNumbers
// says otherwise once the masses are 0 to count-1 again, and numbering goes on from its
// counters.
TEST_P(Saving, GapsInTheNumbersUntilRestoreNumbers)
{
    const int N = n();
    const std::string C = cls();
    const std::string z = first(N, {"0", "0", "0"});
    auto mass = [&](int nr, const std::string &x) {
        return "restoreMass " + str(nr) + " a 1 1 " + first(N, {x, "0", "0"}) + " " + first(N, {x, "0", "0"}) + " " +
               z + " " + z + " " + z;
    };
    const RunResult r =
        run_object(C, {mass(0, "1"), "massesPosXL", mass(2, "3"), "massesPosXL", "restoreNumbers 3 0 1", "massesPosXL",
                       mass(1, "2"), "massesPosXL", "restoreNumbers 3 0 0", "massesPosXL",
                       "mass a 1 1 " + first(N, {"4", "0", "0"}), "link l 3 0 1 0", "restoreNumbers 7 9 0",
                       "restoreNumbers 4 9 0", "link l 3 1 1 0", "massesPosXL"});
    ASSERT_PD_OK(r);
    const std::string refused = forbidden("massesPosXL");
    EXPECT_TRUE(SameLines({"out0: massesPosXL 1", refused, refused, refused, "out0: massesPosXL 1 2 3",
                           "out1: Mass 3 a 1 1 " + first(N, {"4", "0", "0"}), "out1: Link 0 l 3 0 1 0",
                           report("restoreNumbers", "Masses not numbered 0 to count-1"), "out1: Link 9 l 3 1 1 0",
                           "out0: massesPosXL 1 2 3 4"},
                          r.lines));
}

// "save" sends nothing but its messages, also from an empty object, and "reset" keeps the
// limits that a restore set; a limit given in the older exact form goes out in the new one.
TEST_P(Saving, EmptyObjectAndReset)
{
    const int N = n();
    std::string limits = "restoreLimits", given = "restoreLimits", saved = "restoreLimits";
    for (int i = 0; i < N; ++i) {
        limits += " -1e+10 1e+10";
        given += " -2 x40400001";
        saved += " -2 x 16448 1";
    }
    const RunResult r = run({"save", given, "reset", "save"});
    ASSERT_PD_OK(r);
    EXPECT_TRUE(SameLines({"out1: " + limits, "out1: restoreNumbers 0 0 0", "out1: Reset", "out1: " + saved,
                           "out1: restoreNumbers 0 0 0"},
                          r.lines));
}

// "save" copies the model before its first line: a receiver may answer any line with any
// message, and the save still holds the model as it was. Each wiring answers every line of one
// kind with messages that change the model; the save is the one that a save without answers
// sends, and the answers did act (what they leave shows). Restored back into the object
// itself, after a reset on the first line, the lines rebuild the model where it was.
TEST_P(Saving, AnswersToTheLinesChangeNothingSaved)
{
    const int N = n();
    const std::vector<std::string> build = {massMsg(N, "a", 1, 1, {0, 0, 0}),
                                            massMsg(N, "a", 1, 1.5f, {1, 0.5f, 0}),
                                            massMsg(N, "b", 0, 1, {2, 1, 0.25f}),
                                            "link l 0 1 0.3 0.05",
                                            "link l 1 2 0.2 0.01 1.5",
                                            "tLink t 0 2 0.1 0.02 " + first(N, {"1", "2", "2"}),
                                            "forceX 1 0.25",
                                            "bang",
                                            "forceX 0 -0.5"};
    const std::vector<std::string> after = {"bang", "get massesPos", "get linksLenghts"};
    struct Wiring {
        const char *sel;  // the lines answered
        std::string answer;  // a message box's text
        const char *shows;  // a line that the answers leave (nullptr: another step)
    };
    const std::vector<Wiring> wirings = {
        {"restoreLimits", "reset", "out1: Reset"},
        {"restoreMass", "deleteMass $1", "out1: Mass deleted 2"},
        {"restoreMass", "bang", nullptr},
        {"restoreMass", "posN 1 2 7, setFixed 2, setMassId 2 c", nullptr},
        {"restoreLink", "deleteLink 2", "out1: Link deleted 2"},
        {"restoreLink", "setK 2 9, setL 2 0.5, setLinkId 2 k, setD2 l 1", nullptr},
        {"restoreLink", "restoreNumbers 9 9 1, reset", "out1: Reset"},
        {"restoreNumbers", "reset", "out1: Reset"},
    };
    auto run = [&](const std::function<void(Patch &, int)> &wire) {
        Patch p;
        const int a = p.wired(cls(), "in", {"out0", "out1"});
        wire(p, a);
        p.send_all("in", build).send("in", "save").send_all("in", after);
        return p.run();
    };
    const RunResult plain = run([](Patch &, int) {});
    ASSERT_PD_OK(plain);
    const Lines saved = restoreLines(plain.from("out1"));
    ASSERT_EQ(saved.size(), 1u + 3 + 3 + 1) << plain.describe();
    for (const Wiring &w : wirings) {
        SCOPED_TRACE(std::string(w.sel) + " answered with " + w.answer);
        const RunResult r = run([&](Patch &p, int a) {
            const int route = p.obj(std::string("route ") + w.sel), box = p.msg(w.answer);
            p.connect(a, 1, route, 0);
            p.connect(route, 0, box, 0);
            p.connect(box, 0, a, 0);
        });
        ASSERT_PD_OK(r);
        EXPECT_TRUE(SameLines(saved, restoreLines(r.from("out1"))));
        if (w.shows) {
            const Lines all = r.lines;
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const std::string &l) {
                return startsWith(l, w.shows);
            })) << r.describe();
        }
        else {
            EXPECT_NE(r.from("out0"), plain.from("out0")) << "the answers changed nothing";
        }
    }
    // every line back into the object itself
    const RunResult again = run([&](Patch &p, int a) {
        const int route = p.obj("route restoreLimits restoreMass restoreLink restoreNumbers");
        p.connect(a, 1, route, 0);
        for (int k = 0; k < 4; ++k) {
            const int prepend = p.obj(std::string("list prepend ") + kRestoreSelectors[k]), trim = p.obj("list trim");
            p.connect(prepend, 0, trim, 0);
            p.connect(trim, 0, a, 0);
            if (k == 0) {
                const int then = p.obj("t a b"), reset = p.msg("reset");
                p.connect(route, 0, then, 0);
                p.connect(then, 1, reset, 0);
                p.connect(reset, 0, a, 0);
                p.connect(then, 0, prepend, 0);
            }
            else {
                p.connect(route, k, prepend, 0);
            }
        }
    });
    ASSERT_PD_OK(again);
    EXPECT_TRUE(SameLines(saved, restoreLines(again.from("out1"))));
    EXPECT_TRUE(SameLines(plain.from("out0"), again.from("out0")));
    EXPECT_TRUE(SameLines(plain.errors(), again.errors()));
}

INSTANTIATE_TEST_SUITE_P(AllDimensions, Saving, ::testing::Values(1, 2, 3), classNamed);

}  // namespace
