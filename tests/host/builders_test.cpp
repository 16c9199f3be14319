// The builders velk-string, velk-grid and velk-ring (abstractions/), run in a real Pd with the
// objects they feed: the model each builds (its echoes, the rest lengths and D2 that save
// shows), their settings as arguments and as messages, what they say when something is wrong,
// and their help patches and their own windows, which open without a word and fit a laptop.
#include "patch_file.h"
#include "pd_harness.h"
#include "velk_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace velk::pdtest;
namespace fs = std::filesystem;

namespace {

fs::path sourceDir() { return fs::weakly_canonical(fs::path(__FILE__).parent_path() / ".." / ".."); }

// ---- what a builder should build ------------------------------------------------------------

struct Settings {
    float M = 1, K = 0.5f, D1 = 0.01f, D2 = 0.003f, spacing = 1, tension = 0.5f;
    bool diagonals = false;
    std::string massId, fixedId, linkId = "spring", diagonalId = "shear";
};

struct ExpectedMass {
    std::string id;
    bool mobile;
    Vec pos;
};

struct ExpectedLink {
    std::string id;
    int a, b;
    float L;  // the rest length save shows
};

struct Expected {
    int dims = 1;
    Settings s;
    std::vector<ExpectedMass> masses;
    std::vector<ExpectedLink> links;
};

// The defaults of each builder; in velk (one axis) the masses are stacked.
Settings defaults(int dims, float K, const char *massId, const char *fixedId, float tension)
{
    Settings s;
    s.K = K;
    s.massId = massId;
    s.fixedId = fixedId;
    s.tension = tension;
    s.spacing = dims == 1 ? 0.0f : 1.0f;
    return s;
}
Settings stringDefaults(int dims) { return defaults(dims, 0.5f, "string", "end", 0.5f); }
Settings gridDefaults(int dims) { return defaults(dims, 0.2f, "sheet", "border", 0.5f); }
Settings ringDefaults(int dims) { return defaults(dims, 0.5f, "ring", "", 0); }

float distance(int dims, const Vec &p, const Vec &q)
{
    float sum = 0;
    for (int i = 0; i < dims; ++i) sum += (p[size_t(i)] - q[size_t(i)]) * (p[size_t(i)] - q[size_t(i)]);
    return float(std::sqrt(double(sum)));
}

// The rest length of a link from a to b built `length` apart: what tension leaves of it, or the
// distance at creation.
void link(Expected &e, const std::string &id, int a, int b, float length)
{
    const float built = distance(e.dims, e.masses[size_t(a)].pos, e.masses[size_t(b)].pos);
    e.links.push_back({id, a, b, e.s.tension != 0 ? length * (1 - e.s.tension) : built});
}

// n masses along X, the first and the last fixed, each linked to the next.
Expected stringOf(int dims, int n, Settings s)
{
    Expected e{dims, s, {}, {}};
    for (int k = 0; k < n; ++k) {
        const bool end = k == 0 || k == n - 1;
        e.masses.push_back({end ? s.fixedId : s.massId, !end, {float(k) * s.spacing, 0, 0}});
    }
    for (int k = 0; k + 1 < n; ++k) link(e, s.linkId, k, k + 1, s.spacing);
    return e;
}

// w x h masses, mass k in column k % w and row k / w, the border fixed; from each mass, in this
// order: the diagonals up to the left and to the right (when asked), the link up, the link right.
Expected gridOf(int dims, int w, int h, Settings s)
{
    Expected e{dims, s, {}, {}};
    for (int k = 0; k < w * h; ++k) {
        const int col = k % w, row = k / w;
        const bool inner = col > 0 && col < w - 1 && row > 0 && row < h - 1;
        e.masses.push_back({inner ? s.massId : s.fixedId, inner, {float(col) * s.spacing, float(row) * s.spacing, 0}});
    }
    const float diagonal = s.spacing * 1.41421356f;
    for (int k = 0; k < w * h; ++k) {
        const int col = k % w, row = k / w;
        if (s.diagonals && col > 0 && row < h - 1) link(e, s.diagonalId, k, k + w - 1, diagonal);
        if (s.diagonals && col < w - 1 && row < h - 1) link(e, s.diagonalId, k, k + w + 1, diagonal);
        if (row < h - 1) link(e, s.linkId, k, k + w, s.spacing);
        if (col < w - 1) link(e, s.linkId, k, k + 1, s.spacing);
    }
    return e;
}

// n mobile masses on a circle around the origin, spacing from the next, each linked to the
// next and the last to the first.
Expected ringOf(int dims, int n, Settings s)
{
    Expected e{dims, s, {}, {}};
    const double pi = 3.14159265358979, r = s.spacing / 2 / std::sin(pi / n);
    for (int k = 0; k < n; ++k)
        e.masses.push_back({s.massId, true, {float(r * std::cos(2 * pi * k / n)), float(r * std::sin(2 * pi * k / n)), 0}});
    for (int k = 0; k < n; ++k) link(e, s.linkId, k, (k + 1) % n, s.spacing);
    return e;
}

// What the object and the builder print while it builds: the reset, every mass and link as the
// control outlet announces it, then the builder's bang.
Lines builtLines(const Expected &e)
{
    Lines lines = {"out1: Reset"};
    for (size_t k = 0; k < e.masses.size(); ++k) {
        const ExpectedMass &m = e.masses[k];
        lines.push_back("out1: Mass " + str(int(k)) + " " + m.id + " " + (m.mobile ? "1 " : "0 ") + num(e.s.M) + " " +
                        comps(e.dims, m.pos));
    }
    for (size_t k = 0; k < e.links.size(); ++k) {
        const ExpectedLink &l = e.links[k];
        lines.push_back("out1: Link " + str(int(k)) + " " + l.id + " " + str(l.a) + " " + str(l.b) + " " + num(e.s.K) +
                        " " + num(e.s.D1));
    }
    lines.push_back("built: bang");
    return lines;
}

// The restoreLink lines of save, for link k: "restoreLink nr Id kind mass1 mass2 K D1 D2 L ...":
// D2 and L are what the builder tuned.
Lines tunedLinks(const Expected &e)
{
    Lines lines;
    for (size_t k = 0; k < e.links.size(); ++k) {
        const ExpectedLink &l = e.links[k];
        lines.push_back(str(int(k)) + " " + l.id + " " + str(l.a) + " " + str(l.b) + " " + num(e.s.D2) + " " + num(l.L));
    }
    return lines;
}

Lines tunedLinksOf(const RunResult &r)
{
    Lines lines;
    for (const std::string &line : r.from("out1")) {
        const std::vector<std::string> w = fieldsOf(words(line));
        if (w.size() > 9 && w[0] == "restoreLink")
            lines.push_back(w[1] + " " + w[2] + " " + w[4] + " " + w[5] + " " + num(fieldValue(w[8])) + " " +
                            num(fieldValue(w[9])));
    }
    return lines;
}

// The builder wired into the object, as a patch does: messages to the builder on "in", to the
// object on "obj"; the object's outlets and the builder's right one probed.
Patch builderPatch(const std::string &builder, int dims)
{
    Patch p;
    const int b = p.obj(builder);
    p.feed(b, 0, "in");
    const int o = p.wired(className(dims), "obj", {"out0", "out1"});
    p.connect(b, 0, o, 0);
    p.probe(b, 1, "built");
    return p;
}

const Tolerance kClose{1e-6, 1e-6};

// A run with the suppressions of Pd's own leaks: the builders' [expr]s give one (getoken).
RunResult run(const Patch &p)
{
    ScratchDir scratch;
    return p.run(closingRunOptions(scratch));
}

// ---- building ---------------------------------------------------------------------------------

struct BuildCase {
    const char *name;
    std::string builder;
    Expected expected;
};

void PrintTo(const BuildCase &c, std::ostream *os) { *os << c.name; }

Settings with(Settings s, void (*change)(Settings &))
{
    change(s);
    return s;
}

const BuildCase kBuilds[] = {
    {"StringIn2DAlongX", "velk-string 2 5", stringOf(2, 5, stringDefaults(2))},
    {"StringIn1DIsStacked", "velk-string 1 4", stringOf(1, 4, stringDefaults(1))},
    {"StringIn3DWithSettings", "velk-string 3 4 M 2 K 0.25 D1 0 D2 0 spacing 0.5 tension 0.2 massId s fixedId f linkId l",
     stringOf(3, 4, with(stringDefaults(3), [](Settings &s) {
                  s.M = 2, s.K = 0.25f, s.D1 = 0, s.D2 = 0, s.spacing = 0.5f, s.tension = 0.2f;
                  s.massId = "s", s.fixedId = "f", s.linkId = "l";
              }))},
    {"StringOfOneMass", "velk-string 2 1", stringOf(2, 1, stringDefaults(2))},
    {"GridIn3D", "velk-grid 3 4 3", gridOf(3, 4, 3, gridDefaults(3))},
    {"GridWithDiagonals", "velk-grid 2 3 3 diagonals 1 spacing 2",
     gridOf(2, 3, 3, with(gridDefaults(2), [](Settings &s) { s.diagonals = true, s.spacing = 2; }))},
    {"GridIn1DIsStacked", "velk-grid 1 3 2 diagonalId d diagonals 1",
     gridOf(1, 3, 2, with(gridDefaults(1), [](Settings &s) { s.diagonals = true, s.diagonalId = "d"; }))},
    {"RingIn2D", "velk-ring 2 6", ringOf(2, 6, ringDefaults(2))},
    {"RingUnderTension", "velk-ring 3 5 tension 0.1 spacing 2 linkId rim",
     ringOf(3, 5, with(ringDefaults(3), [](Settings &s) { s.tension = 0.1f, s.spacing = 2, s.linkId = "rim"; }))},
};

class Builder : public ::testing::TestWithParam<BuildCase> {};

// Built when the patch loads: the echoes of the reset, the masses and the links, then the bang of
// its right outlet; save shows the rest lengths and the D2 it tuned.
TEST_P(Builder, BuildsItsModelWhenItLoads)
{
    const BuildCase &c = GetParam();
    Patch p = builderPatch(c.builder, c.expected.dims);
    p.send("obj", "save");
    const RunResult r = run(p);
    ASSERT_PD_OK(r);
    Lines built;
    for (const std::string &l : r.lines)
        if (!startsWith(l, "out1: restore")) built.push_back(l);
    EXPECT_TRUE(SameLines(builtLines(c.expected), built, kClose)) << r.describe();
    EXPECT_TRUE(SameLines(tunedLinks(c.expected), tunedLinksOf(r), kClose));
}

INSTANTIATE_TEST_SUITE_P(Cases, Builder, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<BuildCase> &info) { return std::string(info.param.name); });

// Settings sent as messages hold for the next build, which a bang starts: the object is reset
// and built anew, as often as asked.
TEST(BuilderSettings, AsMessagesTheyHoldForTheNextBuild)
{
    Patch p = builderPatch("velk-string 2 3", 2);
    p.send_all("in", {"K 0.3 n 4", "massId m", "bang", "bang"});
    const RunResult r = run(p);
    ASSERT_PD_OK(r);
    const Lines first = builtLines(stringOf(2, 3, stringDefaults(2)));
    const Lines again = builtLines(stringOf(2, 4, with(stringDefaults(2), [](Settings &s) { s.K = 0.3f, s.massId = "m"; })));
    Lines expected = first;
    append(expected, again);
    append(expected, again);
    EXPECT_TRUE(SameLines(expected, r.lines, kClose)) << r.describe();
}

// A name it does not know is printed and changes nothing; a dim that is not 1, 2 or 3 builds
// nothing (the object is not even reset); without its first arguments it builds nothing on load
// and says nothing until a bang asks it to.
TEST(BuilderSettings, WhatIsWrongIsPrintedAndBuildsNothing)
{
    const std::string dim = "velk-grid: dim must be 1 or 2 or 3: the axes of the object it builds in";
    struct Case {
        std::string builder;
        std::vector<std::string> messages;
        Lines expected;
    } cases[] = {
        {"velk-string 2 2", {"stiffness 0.3", "bang"}, {}},
        {"velk-grid 4 2 2", {}, {dim}},
        {"velk-grid", {}, {}},
        {"velk-grid", {"bang"}, {dim}},
        {"velk-ring 1", {"bang"}, {"velk-ring: dim must be 1 or 2 or 3: the axes of the object it builds in"}},
    };
    cases[0].expected = builtLines(stringOf(2, 2, stringDefaults(2)));
    cases[0].expected.push_back("velk-string: no setting stiffness");
    append(cases[0].expected, builtLines(stringOf(2, 2, stringDefaults(2))));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.builder);
        Patch p = builderPatch(c.builder, 2);
        p.send_all("in", c.messages);
        const RunResult r = run(p);
        ASSERT_PD_OK(r);
        EXPECT_TRUE(SameLines(c.expected, r.lines, kClose)) << r.describe();
    }
}

// The model is the object's own once built: tuned by its link Id, driven by its mass Ids, it
// moves. (The end is pulled by K (length - L) and, at this first step, by D1 as if the link had
// grown from L, which setL also makes its previous length.)
TEST(BuilderSettings, TheModelItBuiltIsTheObjectsToDriveAndTune)
{
    Patch p = builderPatch("velk-string 2 3 D2 0", 2);
    p.send_all("obj", {"setK spring 0.1", "forceY string 1", "bang", "get massesPos string", "get massesForces 0"});
    const RunResult r = run(p);
    ASSERT_PD_OK(r);
    Lines expected = builtLines(stringOf(2, 3, with(stringDefaults(2), [](Settings &s) { s.D2 = 0; })));
    append(expected, {"out0: massesPosId string 1 1", "out0: massesForcesNo 0 0.055 0"});
    EXPECT_TRUE(SameLines(expected, r.lines, kClose)) << r.describe();
}

// ---- their patches ---------------------------------------------------------------------------

struct PatchCase {
    const char *name;
    const char *file;  // under the source folder
};

void PrintTo(const PatchCase &c, std::ostream *os) { *os << c.name; }

const PatchCase kPatches[] = {
    {"StringHelp", "help/velk-string-help.pd"}, {"GridHelp", "help/velk-grid-help.pd"},
    {"RingHelp", "help/velk-ring-help.pd"},     {"String", "abstractions/velk-string.pd"},
    {"Grid", "abstractions/velk-grid.pd"},      {"Ring", "abstractions/velk-ring.pd"},
};

class BuilderPatch : public ::testing::TestWithParam<PatchCase> {};

// Opened on its own (a help patch as Help opens it, a builder as a patch of its own) and closed:
// Pd says nothing, every box creates; every window fits 1000 x 700 with Pd's menu bar, without
// boxes or wires colliding.
TEST_P(BuilderPatch, OpensWithoutAWordAndFitsALaptop)
{
    const fs::path file = sourceDir() / GetParam().file;
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(layoutFaults(parsePatchFile(slurp(file)), kLaptopW, kLaptopH), std::vector<std::string>{}) << file;
    ScratchDir scratch;
    ASSERT_FALSE(scratch.dir.empty());
    RunOptions o = closingRunOptions(scratch);
    o.send = {"pd-" + file.filename().string() + " menuclose 1", "pd quit"};
    const RunResult r = run_pd(file.string(), o);
    ASSERT_PD_OK(r);
    EXPECT_EQ(r.lines, std::vector<std::string>{}) << r.describe();
}

INSTANTIATE_TEST_SUITE_P(Files, BuilderPatch, ::testing::ValuesIn(kPatches),
                         [](const ::testing::TestParamInfo<PatchCase> &info) { return std::string(info.param.name); });

// The live example of each help patch: built and pulled when it opens, it swings at the first
// click of its toggle, and its graph gets a list every step.
TEST(BuilderHelp, TheExampleBuiltOnLoadMovesAtTheFirstClickOfTheToggle)
{
    struct Case {
        const char *file, *cls, *list;
        size_t size;
    } cases[] = {{"velk-string-help.pd", "velk", "massesPosXL", 33},
                 {"velk-grid-help.pd", "velk3D", "massesPosZL", 36},
                 {"velk-ring-help.pd", "velk", "massesPosXL", 32}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = slurp(sourceDir() / "help" / c.file);
        const std::vector<PatchCanvas> canvases = parsePatchFile(text);
        ASSERT_FALSE(canvases.empty());
        const PatchCanvas &top = canvases.front();
        int object = -1, toggle = -1;
        // the object of the example is the one with something wired into it
        for (const std::vector<int> &e : top.connects)
            if (e.size() == 4 && top.boxes[size_t(e[2])].kind == "obj" && top.boxes[size_t(e[2])].cls() == c.cls)
                object = e[2];
        for (size_t i = 0; i < top.boxes.size(); ++i)
            if (top.boxes[i].kind == "obj" && top.boxes[i].cls() == "tgl") toggle = int(i);
        ASSERT_GE(object, 0);
        ASSERT_GE(toggle, 0);
        const int n = int(top.boxes.size());
        std::string extra = "#X obj 0 0 velkprobe out0;\n#X obj 0 0 r help-toggle;\n";
        extra += "#X connect " + str(object) + " 0 " + str(n) + " 0;\n";
        extra += "#X connect " + str(n + 1) + " 0 " + str(toggle) + " 0;\n";
        ScratchDir scratch;
        ASSERT_FALSE(scratch.dir.empty());
        const fs::path file = scratch.write(c.file, text + extra);
        const fs::path quitter = scratch.write(
            "quitter.pd", "#N canvas 0 0 300 200 12;\n#X obj 10 10 loadbang;\n#X obj 10 40 delay 500;\n"
                          "#X msg 10 70 \\; pd-" + std::string(c.file) + " menuclose 1 \\; pd quit;\n"
                          "#X connect 0 0 1 0;\n#X connect 1 0 2 0;\n");
        RunOptions o = closingRunOptions(scratch);
        o.extra_args = {"-open", quitter.string()};
        o.send = {"help-toggle 1"};
        const RunResult r = run_pd(file.string(), o);
        ASSERT_PD_OK(r);
        std::vector<std::vector<double>> frames;
        for (const std::string &l : r.from("out0")) {
            if (!startsWith(l, std::string(c.list) + " ")) continue;
            std::vector<double> v;
            for (const std::string &w : words(l.substr(l.find(' ') + 1))) v.push_back(std::stod(w));
            frames.push_back(v);
        }
        ASSERT_GE(frames.size(), 20u) << r.describe();
        double moved = 0;
        for (const std::vector<double> &f : frames) {
            ASSERT_EQ(f.size(), c.size);
            for (size_t i = 0; i < f.size(); ++i) {
                ASSERT_TRUE(std::isfinite(f[i]));
                moved = std::max(moved, std::fabs(f[i] - frames.front()[i]));
            }
        }
        EXPECT_NE(*std::max_element(frames.front().begin(), frames.front().end()), 0.0) << "not pulled on load";
        EXPECT_GT(moved, 0.05) << "it does not move";
    }
}

}  // namespace
