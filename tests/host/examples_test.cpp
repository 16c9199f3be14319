// The patches in examples/, opened in a headless Pd with the built objects and nothing from
// Pd's "extra" folders: each opens and closes without a word from Pd and is laid out without
// collisions of boxes and wires; each example's main path runs a few hundred steps as a user
// plays it, driven by its own [metro], with what the user would click or drag sent as
// messages; and the demo records a sound that is neither silent nor NaN.
#include "patch_file.h"
#include "pd_harness.h"
#include "velk_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

using namespace velk::pdtest;
namespace fs = std::filesystem;

namespace {

fs::path examplesDir() { return fs::weakly_canonical(fs::path(__FILE__).parent_path() / ".." / ".." / "examples"); }

// The patches a user opens, and the abstraction one of them uses ([clone net-voice 16]).
const char *const kExamples[] = {"pluck.pd", "mesh.pd",    "net.pd",       "saved.pd",
                                 "demo.pd",  "string~.pd", "membrane~.pd", "demo~.pd"};
const char *const kAbstractions[] = {"net-voice.pd"};

std::vector<std::string> allPatchFiles()
{
    std::vector<std::string> files(std::begin(kExamples), std::end(kExamples));
    files.insert(files.end(), std::begin(kAbstractions), std::end(kAbstractions));
    return files;
}

std::vector<double> numbers(const std::string &line, size_t skip)
{
    std::vector<double> v;
    const std::vector<std::string> w = words(line);
    for (size_t i = skip; i < w.size(); ++i) v.push_back(std::strtod(w[i].c_str(), nullptr));
    return v;
}

bool allFinite(const std::vector<double> &v)
{
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

double maxAbs(const std::vector<double> &v)
{
    double m = 0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

// ---- every patch of the folder ----------------------------------------------------------

TEST(ExamplesFolder, HoldsTheTestedPatchesAndNoOthers)
{
    std::set<std::string> found;
    for (const fs::directory_entry &e : fs::directory_iterator(examplesDir()))
        if (e.path().extension() == ".pd") found.insert(e.path().filename().string());
    const std::vector<std::string> all = allPatchFiles();
    EXPECT_EQ(found, std::set<std::string>(all.begin(), all.end()))
        << "a patch in examples/ that no test opens, or a tested one that is gone";
}

class ExampleFile : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        path = examplesDir() / GetParam();
        ASSERT_TRUE(fs::exists(path)) << path;
        canvases = parsePatchFile(slurp(path));
        ASSERT_FALSE(canvases.empty()) << path;
    }
    fs::path path;
    std::vector<PatchCanvas> canvases;
};

// Opened as a user opens it (its loadbangs build and start the model), then closed, so that
// every object is freed before Pd quits: Pd prints nothing at all, neither an error nor a box
// that did not create (which is also what an object from outside vanilla Pd and velk would
// give here) nor a connection that failed.
TEST_P(ExampleFile, OpensAndClosesWithoutAWordFromPd)
{
    ScratchDir scratch;
    ASSERT_FALSE(scratch.dir.empty());
    RunOptions o = closingRunOptions(scratch);
    o.send = {"pd-" + GetParam() + " menuclose 1", "pd quit"};
    const RunResult r = run_pd(path.string(), o);
    ASSERT_PD_OK(r);
    EXPECT_EQ(r.lines, std::vector<std::string>{}) << r.describe();
}

// Every window, the main one and each subpatch, fits a laptop's screen (1000 x 700 with Pd's
// menu bar); in it no two boxes overlap or touch, every box lies inside the window as it opens,
// and no wire runs through a box it does not join (sizes in the patch's font).
TEST_P(ExampleFile, BoxesAndWiresDoNotCollideAndFitALaptop)
{
    EXPECT_EQ(layoutFaults(canvases, kLaptopW, kLaptopH), std::vector<std::string>{}) << path;
}

INSTANTIATE_TEST_SUITE_P(Patches, ExampleFile, ::testing::ValuesIn(allPatchFiles()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string name;
                             for (char ch : info.param.substr(0, info.param.size() - 3))
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                                 else if (ch == '~')
                                     name += "_tilde";
                             return name;
                         });

// ---- playing an example ------------------------------------------------------------------

// An example copied into a scratch folder under its own name, with boxes added at the end of
// its top level (probes on the outlets of its boxes), and a driver patch: messages sent at
// given times of Pd's logical time, which in -batch mode passes as fast as Pd can compute.
// The example is closed before Pd quits, so that its objects are freed under the sanitizers.
class Played {
public:
    explicit Played(std::string file)
        : file_(std::move(file)), text_(slurp(examplesDir() / file_)), canvases_(parsePatchFile(text_))
    {
        if (!text_.empty() && text_.back() != '\n') text_ += "\n";
        next_ = canvases_.empty() ? 0 : int(canvases_.front().boxes.size());
        loadbang_ = driver_.obj("loadbang");
    }

    const PatchCanvas &top() const { return canvases_.front(); }
    const std::vector<PatchCanvas> &canvases() const { return canvases_; }

    // The top-level object boxes of a class, in file order.
    std::vector<int> objects(const std::string &cls) const
    {
        std::vector<int> found;
        for (size_t i = 0; i < top().boxes.size(); ++i)
            if (top().boxes[i].kind == "obj" && top().boxes[i].cls() == cls) found.push_back(int(i));
        return found;
    }

    // [velkprobe TAG] on an outlet of box `from`.
    void probe(int from, int outlet, const std::string &tag)
    {
        const int p = add("#X obj 0 0 velkprobe " + tag + ";");
        extra_ << "#X connect " << from << " " << outlet << " " << p << " 0;\n";
    }

    // The level of a signal outlet of box `from`: [env~ 4096] into [velkprobe TAG] (in dB, 100
    // for a full-scale RMS, 0 for silence).
    void level(int from, int outlet, const std::string &tag)
    {
        const int env = add("#X obj 0 0 env~ 4096;");
        extra_ << "#X connect " << from << " " << outlet << " " << env << " 0;\n";
        probe(env, 0, tag);
    }

    // Messages ("receiver message; receiver message") sent `ms` after loading.
    void at(double ms, const std::string &messages)
    {
        const int d = driver_.obj("delay " + num(float(ms)));
        const int m = driver_.msg("; " + messages);
        driver_.connect(loadbang_, 0, d, 0);
        driver_.connect(d, 0, m, 0);
    }

    // The driver patch, for boxes of its own (made with Patch::obj and the like).
    Patch &driver() { return driver_; }

    // Runs for `ms` after loading, then closes the example and quits.
    RunResult run(double ms)
    {
        ScratchDir scratch;
        if (scratch.dir.empty()) return {};
        const fs::path copy = scratch.write(file_, text_ + extra_.str());
        at(ms, "pd-" + file_ + " menuclose 1");
        driver_.settle_ms(ms + 1);
        RunOptions o = closingRunOptions(scratch);
        o.extra_paths = {examplesDir().string()};
        o.extra_args = {"-open", copy.string()};
        return driver_.run(o);
    }

private:
    int add(const std::string &record)
    {
        extra_ << record << "\n";
        return next_++;
    }

    std::string file_;
    std::string text_;
    std::vector<PatchCanvas> canvases_;
    std::ostringstream extra_;
    int next_ = 0;
    Patch driver_;
    int loadbang_ = 0;
};

// The probe lines of a run, split at each "mark: NAME" line into segments by NAME; lines
// before the first mark go to "".
std::map<std::string, std::vector<std::string>> segments(const RunResult &r)
{
    std::map<std::string, std::vector<std::string>> segs;
    std::string at;
    for (const std::string &l : r.lines) {
        if (startsWith(l, "mark: ")) {
            const std::vector<std::string> w = words(l);
            at = w.back();
            continue;
        }
        segs[at].push_back(l);
    }
    return segs;
}

// What came with a tag, in a list of probe lines.
std::vector<std::string> tagged(const std::vector<std::string> &lines, const std::string &tag)
{
    std::vector<std::string> out;
    for (const std::string &l : lines)
        if (startsWith(l, tag + ": ")) out.push_back(l.substr(tag.size() + 2));
    return out;
}

// Lines that no probe printed.
std::vector<std::string> stray(const RunResult &r, const std::set<std::string> &tags)
{
    std::vector<std::string> out;
    for (const std::string &l : r.lines) {
        const size_t colon = l.find(": ");
        if (colon == std::string::npos || !tags.count(l.substr(0, colon))) out.push_back(l);
    }
    return out;
}

// The values of the lists that start with `selector`.
std::vector<std::vector<double>> lists(const std::vector<std::string> &lines, const std::string &selector)
{
    std::vector<std::vector<double>> out;
    for (const std::string &l : lines)
        if (startsWith(l, selector + " ")) out.push_back(numbers(l, 1));
    return out;
}

// env~ levels in dB, from "float x" lines.
std::vector<double> levels(const std::vector<std::string> &lines)
{
    std::vector<double> out;
    for (const std::string &l : lines)
        if (startsWith(l, "float ")) out.push_back(std::strtod(l.c_str() + 6, nullptr));
    return out;
}

// The string of examples/pluck.pd: 33 masses, plucked (by the message the pluck button sends)
// at 0.25 of its length, 0.4 high; 3 seconds of the 10 ms metro make 300 steps.
TEST(PluckExample, APluckSoundsAndSwingsAndFadesForThreeHundredSteps)
{
    Played p("pluck.pd");
    ASSERT_EQ(p.objects("velk2D").size(), 1u);
    ASSERT_EQ(p.objects("clip~").size(), 1u);
    p.probe(p.objects("velk2D")[0], 0, "model");
    p.level(p.objects("clip~")[0], 0, "level");
    const int mark = p.driver().obj("r drv-mark");
    p.driver().probe(mark, 0, "mark");
    p.at(50, "drv-mark still; pd dsp 1");
    p.at(505, "drv-mark plucked; pluck-pluck bang");
    const RunResult r = p.run(3505);
    ASSERT_PD_OK(r);
    EXPECT_EQ(stray(r, {"model", "level", "mark"}), std::vector<std::string>{}) << r.describe();

    auto segs = segments(r);
    // before the pluck the string lies flat and the sound is silent
    const auto still = lists(tagged(segs["still"], "model"), "massesPosYL");
    ASSERT_GE(still.size(), 40u);
    for (const auto &ys : still) EXPECT_EQ(maxAbs(ys), 0.0);
    for (double db : levels(tagged(segs["still"], "level"))) EXPECT_EQ(db, 0.0);

    const auto frames = lists(tagged(segs["plucked"], "model"), "massesPosYL");
    ASSERT_GE(frames.size(), 295u) << joined(tagged(segs["plucked"], "model"));
    EXPECT_LE(frames.size(), 302u);
    // one step after the pluck the string is still the triangle it was pulled into: mass i of
    // 0 .. 32 at 0.4 i / 8 up to mass 8, at 0.4 (32 - i) / 24 after it
    ASSERT_EQ(frames.front().size(), 33u);
    for (int i = 0; i <= 32; ++i) {
        const double shape = 0.4 * std::min(i / 8.0, (32 - i) / 24.0);
        EXPECT_NEAR(frames.front()[size_t(i)], shape, 0.02) << "mass " << i;
    }
    double first = 0, last = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        const std::vector<double> &ys = frames[f];
        ASSERT_EQ(ys.size(), 33u);
        ASSERT_TRUE(allFinite(ys)) << "step " << f;
        EXPECT_EQ(ys.front(), 0.0);
        EXPECT_EQ(ys.back(), 0.0);
        EXPECT_LT(maxAbs(ys), 0.5) << "step " << f;
        if (f < 50) first = std::max(first, maxAbs(ys));
        if (f + 50 >= frames.size()) last = std::max(last, maxAbs(ys));
    }
    EXPECT_LT(last, 0.8 * first) << "the string does not fade";
    EXPECT_GT(last, 0.02) << "the string stopped";
    // it moves: the shape of the last step is not the first one
    double moved = 0;
    for (size_t i = 0; i < 33; ++i) moved = std::max(moved, std::fabs(frames.back()[i] - frames.front()[i]));
    EXPECT_GT(moved, 0.05);

    // and it sounds, from the first blocks after the pluck on, but never above the clip
    const std::vector<double> db = levels(tagged(segs["plucked"], "level"));
    ASSERT_GE(db.size(), 30u);
    EXPECT_TRUE(allFinite(db));
    EXPECT_GT(*std::max_element(db.begin(), db.end()), 60.0);
    EXPECT_GT(*std::min_element(db.begin() + 2, db.end()), 40.0) << "a silent stretch";
    EXPECT_LT(*std::max_element(db.begin(), db.end()), 95.0);
}

// The net of examples/net.pd strikes itself every 1.5 s: 6 seconds of its 20 ms metro make
// 300 steps, with the sound on.
TEST(NetExample, TheNetRingsItsSixteenPartialsForThreeHundredSteps)
{
    Played p("net.pd");
    ASSERT_EQ(p.objects("velk3D").size(), 1u);
    const std::vector<int> clips = p.objects("clip~");
    ASSERT_EQ(clips.size(), 2u);
    p.probe(p.objects("velk3D")[0], 0, "model");
    p.level(clips[0], 0, "left");
    p.level(clips[1], 0, "right");
    p.at(10, "pd dsp 1");
    const RunResult r = p.run(6010);
    ASSERT_PD_OK(r);
    EXPECT_EQ(stray(r, {"model", "left", "right"}), std::vector<std::string>{}) << r.describe();

    const auto frames = lists(r.from("model"), "massesPosZL");
    ASSERT_GE(frames.size(), 300u);
    EXPECT_LE(frames.size(), 302u);
    double peak = 0, lastSecond = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        const std::vector<double> &zs = frames[f];
        ASSERT_EQ(zs.size(), 36u);
        ASSERT_TRUE(allFinite(zs)) << "step " << f;
        for (int n = 0; n < 36; ++n) {
            const int col = n % 6, row = n / 6;
            if (col == 0 || col == 5 || row == 0 || row == 5) {
                EXPECT_EQ(zs[size_t(n)], 0.0) << "rim mass " << n;
            }
        }
        peak = std::max(peak, maxAbs(zs));
        if (f + 50 >= frames.size()) lastSecond = std::max(lastSecond, maxAbs(zs));
    }
    EXPECT_GT(peak, 0.05) << "the net was not struck";
    EXPECT_LT(peak, 2.0);
    EXPECT_GT(lastSecond, 0.02) << "the net stopped ringing: no strikes after the first";

    for (const char *side : {"left", "right"}) {
        const std::vector<double> db = levels(r.from(side));
        ASSERT_GE(db.size(), 50u) << side;
        EXPECT_TRUE(allFinite(db)) << side;
        EXPECT_GT(*std::max_element(db.begin(), db.end()), 50.0) << side;
        EXPECT_LT(*std::max_element(db.begin(), db.end()), 95.0) << side;
    }
}

// A strike on one inner mass is heard first on the side of its column: the net is stilled
// (the strikes by itself off, the push of the first one, made when the patch opened, taken
// back before it acts, the inner masses placed at rest on the plane), then one mass of the first
// inner column is pushed, and the levels of the first 0.15 s compared. The columns sit at 0, 30,
// 60 and 90 degrees from left to right; the push spreads to the other columns on its way.
struct SideCase {
    const char *name;
    int mass;  // in row 2 of the net
    bool left;  // heard louder on the left
    double by;  // by at least that many dB
};

void PrintTo(const SideCase &c, std::ostream *os) { *os << c.name; }

const SideCase kSides[] = {
    {"FirstColumnLeft", 13, true, 20},
    {"SecondColumnLeftOfCentre", 14, true, 2},
    {"ThirdColumnRightOfCentre", 15, false, 2},
    {"LastColumnRight", 16, false, 20},
};

class NetSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(NetSide, AStrikeIsHeardFirstOnTheSideOfItsColumn)
{
    const SideCase &c = GetParam();
    Played p("net.pd");
    const std::vector<int> clips = p.objects("clip~");
    ASSERT_EQ(clips.size(), 2u);
    p.level(clips[0], 0, "left");
    p.level(clips[1], 0, "right");
    p.driver().probe(p.driver().obj("r drv-mark"), 0, "mark");
    p.at(10, "net-auto 0; net-model forceZ net 0; net-model posZ net 0; pd dsp 1");
    p.at(500, "drv-mark struck; net-model forceZ " + str(c.mass) + " 0.5");
    const RunResult r = p.run(700);
    ASSERT_PD_OK(r);
    auto segs = segments(r);
    const std::vector<double> left = levels(tagged(segs["struck"], "left"));
    const std::vector<double> right = levels(tagged(segs["struck"], "right"));
    ASSERT_GE(left.size(), 3u);
    ASSERT_GE(right.size(), 3u);
    // silent before the strike, and then louder on the side of the mass
    for (const char *side : {"left", "right"}) {
        const std::vector<double> before = levels(tagged(segs[""], side));
        ASSERT_FALSE(before.empty()) << side;
        EXPECT_LT(before.back(), 1.0) << side;
    }
    double l = 0, rr = 0;
    for (size_t i = 0; i < 3; ++i) l += left[i] / 3, rr += right[i] / 3;
    EXPECT_GT(c.left ? l - rr : rr - l, c.by) << "left " << l << " dB, right " << rr << " dB";
}

INSTANTIATE_TEST_SUITE_P(Net, NetSide, ::testing::ValuesIn(kSides),
                         [](const ::testing::TestParamInfo<SideCase> &info) { return std::string(info.param.name); });

// ---- the mesh and the mouse ----------------------------------------------------------

struct Point {
    double x, y;
};

// Where the hand starts, the mass nearest to it and whether that mass is mobile.
struct DragCase {
    const char *name;
    Point start;
    int nearest;
    bool mobile;
};

void PrintTo(const DragCase &c, std::ostream *os) { *os << c.name; }

// Masses sit at (50 column, 50 row), number 6 row + column; the border is fixed.
const DragCase kDrags[] = {
    {"InnerMassSpringsBack", {110, 110}, 14, true},
    {"FrameMassStaysWhereLeft", {-5, 2}, 0, false},
};

Point restOf(int n) { return {50.0 * (n % 6), 50.0 * (n / 6)}; }

double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

class MeshDrag : public ::testing::TestWithParam<DragCase> {};

// The hand is put at the start and the mouse pressed on it, moved in ten steps of (5, -3)
// pixels (50 units right and 30 up) and let go, as Pd's window sends it; then the mesh runs on.
// 8 seconds of its 25 ms metro make 320 steps.
TEST_P(MeshDrag, TheHandDragsTheNearestMassAndLetsItGo)
{
    const DragCase &c = GetParam();
    Played p("mesh.pd");
    ASSERT_EQ(p.objects("velk2D").size(), 1u);
    p.probe(p.objects("velk2D")[0], 0, "model");

    // the view: a graph on the top level, its units the model's
    const PatchBox *view = nullptr;
    for (const PatchBox &b : p.top().boxes)
        if (b.kind == "restore" && b.child >= 0 && p.canvases()[size_t(b.child)].name() == "mesh-view") view = &b;
    ASSERT_NE(view, nullptr) << "no graph mesh-view";
    const PatchCanvas &g = p.canvases()[size_t(view->child)];
    ASSERT_TRUE(g.isGraph);
    auto pixel = [&](Point u) {
        return Point{view->x + (u.x - g.x1) / (g.x2 - g.x1) * g.graphW,
                     view->y + (u.y - g.y1) / (g.y2 - g.y1) * g.graphH};
    };

    // driver boxes: put the hand somewhere, and read the hand and the squares back
    Patch &d = p.driver();
    {
        const int r = d.obj("r drv-hand-to"), t = d.obj("t l b"), tb = d.obj("t b b");
        const int trav = d.msg("traverse pd-mesh-view"), until = d.obj("until"), next = d.msg("next");
        const int ptr = d.obj("pointer mesh-hand"), tp = d.obj("t b p"), set = d.obj("set mesh-hand hx hy");
        d.connect(r, 0, t, 0);
        d.connect(t, 1, tb, 0);
        d.connect(tb, 1, trav, 0);
        d.connect(trav, 0, ptr, 0);
        d.connect(tb, 0, until, 0);
        d.connect(until, 0, next, 0);
        d.connect(next, 0, ptr, 0);
        d.connect(ptr, 0, tp, 0);
        d.connect(tp, 1, set, 2);
        d.connect(tp, 0, until, 1);
        d.connect(ptr, 2, until, 1);
        d.connect(t, 0, set, 0);
    }
    {
        const int r = d.obj("r drv-read"), tb = d.obj("t b b");
        const int trav = d.msg("traverse pd-mesh-view"), until = d.obj("until"), next = d.msg("next");
        const int ptr = d.obj("pointer mesh-hand mesh-dot");
        const int gh = d.obj("get mesh-hand hx hy"), ph = d.obj("pack f f");
        const int gd = d.obj("get mesh-dot x y"), pdot = d.obj("pack f f");
        d.connect(r, 0, tb, 0);
        d.connect(tb, 1, trav, 0);
        d.connect(trav, 0, ptr, 0);
        d.connect(tb, 0, until, 0);
        d.connect(until, 0, next, 0);
        d.connect(next, 0, ptr, 0);
        d.connect(ptr, 3, until, 1);
        d.connect(ptr, 0, gh, 0);
        d.connect(gh, 1, ph, 1);
        d.connect(gh, 0, ph, 0);
        d.probe(ph, 0, "hand");
        d.connect(ptr, 1, gd, 0);
        d.connect(gd, 1, pdot, 1);
        d.connect(gd, 0, pdot, 0);
        d.probe(pdot, 0, "dot");
    }
    d.probe(d.obj("r drv-mark"), 0, "mark");

    const std::string canvas = "pd-mesh.pd ";
    // pressed 4 pixels off the centre of the hand, inside its square
    const Point from = [&] {
        Point q = pixel(c.start);
        return Point{q.x + 4, q.y - 3};
    }();
    const Point held{c.start.x + 50, c.start.y + 30};
    auto at = [](Point q) { return num(float(q.x)) + " " + num(float(q.y)); };
    p.at(100, canvas + "vis 1");
    p.at(200, "drv-hand-to " + at(c.start));
    p.at(300, "drv-mark pressed; " + canvas + "mouse " + at(from) + " 1 0");
    for (int k = 1; k <= 10; ++k) p.at(300 + 25 * k, canvas + "motion " + at({from.x + 5 * k, from.y - 3 * k}) + " 0");
    p.at(600, canvas + "mouseup " + at({from.x + 50, from.y - 30}) + " 1");
    p.at(650, "drv-mark held; mesh-model get massesPos; drv-read bang");
    p.at(2500, "drv-mark free; mesh-model get massesPos; drv-read bang");
    p.at(7990, "drv-mark end");
    const RunResult r = p.run(8000);
    ASSERT_PD_OK(r);
    EXPECT_EQ(stray(r, {"model", "hand", "dot", "mark"}), std::vector<std::string>{}) << r.describe();

    auto segs = segments(r);
    // the positions after each step, from the lists the metro asks for
    auto ticks = [&](const std::string &seg) {
        std::vector<std::vector<Point>> out;
        const std::vector<std::string> model = tagged(segs[seg], "model");
        const auto xs = lists(model, "massesPosXL"), ys = lists(model, "massesPosYL");
        EXPECT_EQ(xs.size(), ys.size());
        for (size_t t = 0; t < std::min(xs.size(), ys.size()); ++t) {
            EXPECT_EQ(xs[t].size(), 36u);
            EXPECT_EQ(ys[t].size(), 36u);
            std::vector<Point> ms;
            for (size_t n = 0; n < 36 && n < xs[t].size() && n < ys[t].size(); ++n) ms.push_back({xs[t][n], ys[t][n]});
            out.push_back(ms);
        }
        return out;
    };
    std::size_t steps = 0;
    for (const char *seg : {"", "pressed", "held", "free", "end"}) {
        for (const std::vector<Point> &ms : ticks(seg)) {
            ++steps;
            for (size_t n = 0; n < ms.size(); ++n)
                ASSERT_TRUE(std::isfinite(ms[n].x) && std::isfinite(ms[n].y) && ms[n].x > -50 && ms[n].x < 300 &&
                            ms[n].y > -50 && ms[n].y < 300)
                    << "mass " << n << " at (" << ms[n].x << ", " << ms[n].y << ") in " << seg;
        }
    }
    EXPECT_GE(steps, 315u);

    // what "get massesPos", and the hand and the squares read from mesh-view, gave
    struct Seen {
        std::map<int, Point> masses;
        std::vector<Point> hand, dots;
    };
    auto seen = [&](const std::string &seg) {
        Seen s;
        for (const std::string &l : tagged(segs[seg], "model")) {
            const std::vector<double> v = numbers(l, 1);
            if (startsWith(l, "massesPos ") && v.size() == 3) s.masses[int(v[0])] = {v[1], v[2]};
        }
        for (const std::string &l : tagged(segs[seg], "hand")) {
            const std::vector<double> v = numbers(l, 1);
            if (v.size() == 2) s.hand.push_back({v[0], v[1]});
        }
        for (const std::string &l : tagged(segs[seg], "dot")) {
            const std::vector<double> v = numbers(l, 1);
            if (v.size() == 2) s.dots.push_back({v[0], v[1]});
        }
        return s;
    };
    for (const char *seg : {"held", "free"}) {
        SCOPED_TRACE(seg);
        const Seen h = seen(seg);
        ASSERT_EQ(h.masses.size(), 36u) << joined(segs[seg]);
        ASSERT_EQ(h.hand.size(), 1u);
        ASSERT_EQ(h.dots.size(), 36u);
        // the hand went where the mouse went, without a jump
        EXPECT_NEAR(h.hand[0].x, held.x, 1e-3);
        EXPECT_NEAR(h.hand[0].y, held.y, 1e-3);
        // the squares are drawn where the masses are
        for (int n = 0; n < 36; ++n) {
            EXPECT_NEAR(h.dots[size_t(n)].x, h.masses.at(n).x, 1e-3) << "square " << n;
            EXPECT_NEAR(h.dots[size_t(n)].y, h.masses.at(n).y, 1e-3) << "square " << n;
        }
    }
    // while the mouse moved and for 0.4 s after, the nearest mass sat under the hand after
    // every step; then it was let go
    const Seen h = seen("held");
    EXPECT_NEAR(h.masses.at(c.nearest).x, held.x, 1e-3);
    EXPECT_NEAR(h.masses.at(c.nearest).y, held.y, 1e-3);
    const std::vector<std::vector<Point>> whileHeld = ticks("held"), after = ticks("free");
    ASSERT_GE(whileHeld.size(), 60u);
    ASSERT_GE(after.size(), 200u);
    for (size_t t = 0; t < 8; ++t) {
        EXPECT_NEAR(whileHeld[t][size_t(c.nearest)].x, held.x, 1e-3) << "step " << t;
        EXPECT_NEAR(whileHeld[t][size_t(c.nearest)].y, held.y, 1e-3) << "step " << t;
    }
    double lastSecond = 0;
    for (size_t t = after.size() - 40; t < after.size(); ++t)
        lastSecond = std::max(lastSecond, dist(after[t][size_t(c.nearest)], restOf(c.nearest)));
    if (c.mobile) {
        // a mobile one swings back to its place and comes to rest there
        EXPECT_GT(dist(whileHeld.back()[size_t(c.nearest)], held), 10) << "still held";
        EXPECT_LT(lastSecond, 0.3 * dist(held, restOf(c.nearest)));
    }
    else {
        // the frame stays where it was left
        for (const std::vector<Point> &ms : after) {
            EXPECT_NEAR(ms[size_t(c.nearest)].x, held.x, 1e-3);
            EXPECT_NEAR(ms[size_t(c.nearest)].y, held.y, 1e-3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mesh, MeshDrag, ::testing::ValuesIn(kDrags),
                         [](const ::testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

// ---- the model kept in the patch ---------------------------------------------------------

// The lines of the first "#A set" of a patch file (a [text define -k]'s contents), each split
// into atoms.
std::vector<std::vector<std::string>> keptLines(const std::string &text)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::vector<std::string> &r : recordsOf(text)) {
        if (r.size() < 2 || r[0] != "#A" || r[1] != "set") continue;
        std::vector<std::string> cur;
        for (size_t i = 2; i < r.size(); ++i) {
            if (r[i] == "\\;") {
                if (!cur.empty()) lines.push_back(cur);
                cur.clear();
            }
            else {
                cur.push_back(r[i]);
            }
        }
        if (!cur.empty()) lines.push_back(cur);
        break;
    }
    return lines;
}

// The atom as it compares: a symbol as itself, a number by its float's bits.
std::string canonical(const std::string &a)
{
    char *end = nullptr;
    const float f = std::strtof(a.c_str(), &end);
    if (a.empty() || *end) return a;
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return "#" + std::to_string(u);
}

// examples/saved.pd keeps a swinging string in a [text define -k] and restores it when it
// opens, showing it in its graph at once: saved again, the object sends out exactly the kept lines (Pd wrote them into the
// patch file and read them back without losing a bit), its positions and speeds are the kept
// ones (the string is moving), and one step later it is where a copy restored from the kept
// lines is after its step.
TEST(SavedExample, OpensWithTheModelItKeepsBitForBit)
{
    const std::vector<std::vector<std::string>> kept = keptLines(slurp(examplesDir() / "saved.pd"));
    ASSERT_GE(kept.size(), 3u) << "no model kept in saved.pd";
    Played p("saved.pd");
    ASSERT_EQ(p.objects("velk2D").size(), 1u);
    p.probe(p.objects("velk2D")[0], 0, "model");
    p.probe(p.objects("velk2D")[0], 1, "control");
    const int mark = p.driver().obj("r drv-mark");
    p.driver().probe(mark, 0, "mark");
    p.at(10, "drv-mark opened; saved-model save; saved-model massesPosL; saved-model massesSpeedsL");
    p.at(20, "drv-mark stepped; saved-model bang; saved-model massesPosL");
    // a copy in the driver patch, restored from the kept lines as the file holds them
    const int copyIn = p.driver().obj("r drv-copy"), copyObj = p.driver().obj("velk2D");
    p.driver().connect(copyIn, 0, copyObj, 0);
    p.driver().probe(copyObj, 0, "copy");
    std::string restore;
    for (const std::vector<std::string> &l : kept) {
        restore += "drv-copy";
        for (const std::string &w : l) restore += " " + w;
        restore += "; ";
    }
    p.at(25, restore + "drv-copy bang; drv-copy massesPosL");
    const RunResult r = p.run(30);
    ASSERT_PD_OK(r);
    EXPECT_EQ(stray(r, {"model", "control", "mark", "copy"}), std::vector<std::string>{}) << r.describe();
    auto segs = segments(r);
    // what the load did: the reset before the restore, and nothing else
    EXPECT_EQ(tagged(segs[""], "control"), std::vector<std::string>{"Reset"});

    std::vector<std::vector<std::string>> saved;
    for (const std::string &l : tagged(segs["opened"], "control")) saved.push_back(words(l));
    ASSERT_EQ(saved.size(), kept.size()) << r.describe();
    for (size_t i = 0; i < kept.size(); ++i) {
        std::vector<std::string> a, b;
        for (const std::string &w : kept[i]) a.push_back(canonical(w));
        for (const std::string &w : saved[i]) b.push_back(canonical(w));
        EXPECT_EQ(b, a) << "line " << i;
    }

    // positions and speeds: fields 5, 6 and 9, 10 of each restoreMass (nr Id mobile M pos pos2
    // speed ...)
    std::vector<float> pos, speed;
    for (const std::vector<std::string> &atoms : kept) {
        const std::vector<std::string> l = fieldsOf(atoms);
        if (l[0] != "restoreMass") continue;
        ASSERT_EQ(l.size(), 15u);
        pos.insert(pos.end(), {fieldValue(l[5]), fieldValue(l[6])});
        speed.insert(speed.end(), {fieldValue(l[9]), fieldValue(l[10])});
    }
    const auto model = tagged(segs["opened"], "model");
    const auto posL = lists(model, "massesPosL"), speedL = lists(model, "massesSpeedsL");
    ASSERT_EQ(posL.size(), 1u);
    ASSERT_EQ(speedL.size(), 1u);
    ASSERT_EQ(posL[0].size(), pos.size());
    ASSERT_EQ(speedL[0].size(), speed.size());
    double moving = 0;
    for (size_t i = 0; i < pos.size(); ++i) {
        EXPECT_EQ(float(posL[0][i]), pos[i]) << "value " << i << " of massesPosL";
        EXPECT_EQ(float(speedL[0][i]), speed[i]) << "value " << i << " of massesSpeedsL";
        moving = std::max(moving, std::fabs(double(speed[i])));
    }
    EXPECT_GT(moving, 1e-3) << "the kept string is at rest: nothing shows that speeds come back";
    // the graph shows the restored string at once: one list of the kept heights on load
    const auto loaded = lists(tagged(segs[""], "model"), "massesPosYL");
    ASSERT_EQ(loaded.size(), 1u) << joined(segs[""]);
    ASSERT_EQ(loaded[0].size() * 2, pos.size());
    for (size_t i = 0; i < loaded[0].size(); ++i) EXPECT_EQ(float(loaded[0][i]), pos[2 * i + 1]) << "mass " << i;
    // one step on, the string has moved, exactly as a copy restored from the kept lines moves
    const auto after = lists(tagged(segs["stepped"], "model"), "massesPosL");
    const auto copy = lists(r.from("copy"), "massesPosL");
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(after[0], copy[0]);
    ASSERT_EQ(after[0].size(), pos.size());
    double moved = 0;
    for (size_t i = 0; i < pos.size(); ++i) moved = std::max(moved, std::fabs(after[0][i] - pos[i]));
    EXPECT_GT(moved, 1e-3);
}

// ---- the demo ---------------------------------------------------------------------------

// A WAV file as Pd's [soundfiler] writes it: 16-bit integers, or 32-bit floats (in the
// extensible format).
struct Wav {
    int channels = 0;
    int rate = 0;
    int format = 0;  // 1 integers, 3 floats
    int bits = 0;
    std::vector<float> samples;  // interleaved
    std::string error;
};

uint32_t le32(const std::string &s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}

uint16_t le16(const std::string &s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

Wav readWav(const fs::path &file)
{
    Wav w;
    const std::string s = slurp(file);
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        w.error = "not a RIFF WAVE file";
        return w;
    }
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const size_t size = le32(s, at + 4), body = at + 8;
        if (body + size > s.size()) {
            w.error = "chunk " + id + " runs past the end";
            return w;
        }
        if (id == "fmt " && size >= 16) {
            w.format = le16(s, body);
            w.channels = le16(s, body + 2);
            w.rate = int(le32(s, body + 4));
            w.bits = le16(s, body + 14);
            // WAVE_FORMAT_EXTENSIBLE: the format is the first two bytes of the sub-format
            if (w.format == 0xFFFE && size >= 40) w.format = le16(s, body + 24);
        }
        else if (id == "data") {
            if (w.format == 3 && w.bits == 32) {
                for (size_t i = 0; i + 4 <= size; i += 4) {
                    const uint32_t u = le32(s, body + i);
                    float f;
                    std::memcpy(&f, &u, 4);
                    w.samples.push_back(f);
                }
            }
            else if (w.format == 1 && w.bits == 16) {
                for (size_t i = 0; i + 2 <= size; i += 2)
                    w.samples.push_back(float(int16_t(le16(s, body + i))) / 32768.0f);
            }
            else {
                w.error = "format " + std::to_string(w.format) + ", " + std::to_string(w.bits) + " bits";
            }
        }
        at = body + size + (size & 1);
    }
    if (w.error.empty() && !w.channels) w.error = "no fmt chunk";
    return w;
}

constexpr double kPi = 3.14159265358979323846;

// The power of a frequency in a stretch of sound, by the Goertzel recurrence.
double powerAt(const std::vector<float> &x, size_t from, size_t n, double hz, double rate)
{
    const double c = 2 * std::cos(2 * kPi * hz / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + n; ++i) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / double(n * n);
}

double rms(const std::vector<float> &x, size_t from, size_t n)
{
    double sum = 0;
    for (size_t i = from; i < from + n; ++i) sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(n));
}

// A demo patch as scripts/demo.sh runs it: told to record 4 seconds into a file, it quits Pd
// by itself once the file is written, a WAV file of 32-bit floats, one channel at 44.1 kHz.
void recordDemo(const std::string &patch, Wav &w)
{
    ScratchDir scratch;
    ASSERT_FALSE(scratch.dir.empty());
    const fs::path wav = scratch.dir / "take.wav";
    RunOptions o = closingRunOptions(scratch);
    o.extra_args = {"-r", "44100"};
    o.send = {"demo-render " + wav.string() + " 4"};
    const RunResult r = run_pd((examplesDir() / patch).string(), o);
    ASSERT_PD_OK(r);
    ASSERT_EQ(r.lines.size(), 2u) << r.describe();
    EXPECT_TRUE(startsWith(r.lines[0], wav.string() + ": biggest amplitude = ")) << r.lines[0];
    EXPECT_EQ(r.lines[1], "demo: frames written: 176400");
    w = readWav(wav);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.format, 3);
    EXPECT_EQ(w.bits, 32);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100);
    ASSERT_EQ(w.samples.size(), 4u * 44100u);
}

// demo.pd records the plucked string: the file holds its 110 Hz tone.
TEST(Demo, RecordsFourSecondsOfTheStringThatAreNeitherSilentNorNaN)
{
    Wav w;
    ASSERT_NO_FATAL_FAILURE(recordDemo("demo.pd", w));

    const std::vector<float> &x = w.samples;
    size_t bad = 0;
    double peak = 0;
    for (float v : x) {
        if (!std::isfinite(v))
            ++bad;
        else
            peak = std::max(peak, double(std::fabs(v)));
    }
    ASSERT_EQ(bad, 0u) << "samples that are NaN or infinite";
    const double all = rms(x, 0, x.size());
    RecordProperty("peak", std::to_string(peak));
    RecordProperty("rms", std::to_string(all));
    EXPECT_GT(peak, 0.02);
    EXPECT_LE(peak, 0.5) << "the output is clipped at 0.5";
    EXPECT_GT(all, 0.005);

    // the tone is at the pitch the patch sets, 110 Hz, well above what lies between partials
    const size_t second = 44100;
    const double tone = powerAt(x, 0, second, 110, 44100);
    for (double hz : {55.0, 82.5, 137.5, 165.0}) EXPECT_GT(tone, 100 * powerAt(x, 0, second, hz, 44100)) << hz << " Hz";
    // and the pluck fades: the last second is softer than the first
    EXPECT_LT(rms(x, 3 * second, second), 0.8 * rms(x, 0, second));
}

// demo~.pd records the string of examples/string~.pd, note 57: neither silent nor NaN, below
// the clip, its fundamental the note's 220 Hz, well above what lies between its partials.
TEST(Demo, RecordsFourSecondsOfTheAudioRateStringAtItsPredictedFundamental)
{
    Wav w;
    ASSERT_NO_FATAL_FAILURE(recordDemo("demo~.pd", w));
    const std::vector<float> &x = w.samples;
    double peak = 0;
    for (float v : x) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, double(std::fabs(v)));
    }
    EXPECT_GT(peak, 0.02);
    EXPECT_LE(peak, 0.5);
    EXPECT_GT(rms(x, 0, x.size()), 0.005);
    const size_t second = 44100;
    const double tone = powerAt(x, 0, second, 220, 44100);
    for (double hz : {110.0, 165.0, 275.0, 330.0})
        EXPECT_GT(tone, 100 * powerAt(x, 0, second, hz, 44100)) << hz << " Hz";
}

// The frequency of the strongest peak of a signal between lo and hi Hz (a Hann window over all
// of it, a step of 0.05 Hz), and its magnitude.
std::pair<double, double> strongestPeak(const std::vector<double> &x, double lo, double hi, double rate)
{
    std::pair<double, double> best{0, 0};
    const size_t n = x.size();
    for (double f = lo; f <= hi; f += 0.05) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(n - 1));
            re += w * x[i] * std::cos(2 * kPi * f * double(i) / rate);
            im -= w * x[i] * std::sin(2 * kPi * f * double(i) / rate);
        }
        const double m = std::hypot(re, im);
        if (m > best.second) best = {f, m};
    }
    return best;
}

// The string of examples/string~.pd, played as a user plays it: a note number into its box.
// Half a second of its sound ([s~ string~-out]) after each note rings at the note's own
// frequency: its strongest peak near it lies within 0.2% of it (the patch sets K by the step's
// dispersion relation), loud enough and below the clip. The second note tunes the same string
// an octave up.
TEST(StringExample, ANoteRingsAtItsOwnFrequency)
{
    Played p("string~.pd");
    ASSERT_EQ(p.objects("velk~").size(), 1u);
    Patch &d = p.driver();
    const int in = d.obj("r~ string~-out"), rec = d.obj("tabwrite~ drv-sound"), start = d.obj("r drv-record");
    d.obj("table drv-sound 22050");
    const int show = d.obj("r drv-show"), get = d.obj("array get drv-sound");
    d.connect(in, 0, rec, 0);
    d.connect(start, 0, rec, 0);
    d.connect(show, 0, get, 0);
    d.probe(get, 0, "sound");
    p.at(50, "pd dsp 1; string~-note 57; drv-record bang");
    p.at(600, "drv-show bang");
    p.at(700, "string~-note 69; drv-record bang");
    p.at(1250, "drv-show bang; pd dsp 0");  // before the example closes: its [s~] goes with it
    const RunResult r = p.run(1300);
    ASSERT_PD_OK(r);
    EXPECT_EQ(stray(r, {"sound"}), std::vector<std::string>{}) << r.describe();
    const std::vector<std::string> sounds = r.from("sound");
    ASSERT_EQ(sounds.size(), 2u) << r.describe();
    const double notes[] = {57, 69};
    for (size_t k = 0; k < 2; ++k) {
        const std::vector<double> x = numbers(sounds[k], 1);
        ASSERT_EQ(x.size(), 22050u);
        ASSERT_TRUE(allFinite(x));
        const double hz = 440 * std::pow(2.0, (notes[k] - 69) / 12);
        const auto peak = strongestPeak(x, 0.8 * hz, 1.2 * hz, 44100);
        EXPECT_NEAR(peak.first / hz, 1.0, 2e-3) << "note " << notes[k] << ": " << peak.first << " Hz";
        EXPECT_GT(maxAbs(x), 0.02) << "note " << notes[k];
        EXPECT_LE(maxAbs(x), 0.5) << "note " << notes[k];
    }
}

// The skin of examples/membrane~.pd is silent until it is struck, then sounds in both channels
// (the two taps), differently, fading; struck near the rim it sounds again.
TEST(MembraneExample, AStrikeSoundsInBothChannelsAndFades)
{
    Played p("membrane~.pd");
    ASSERT_EQ(p.objects("velk3D~").size(), 1u);
    const std::vector<int> clips = p.objects("clip~");
    ASSERT_EQ(clips.size(), 2u);
    p.level(clips[0], 0, "left");
    p.level(clips[1], 0, "right");
    const int mark = p.driver().obj("r drv-mark");
    p.driver().probe(mark, 0, "mark");
    p.at(50, "drv-mark still; pd dsp 1");
    p.at(505, "drv-mark struck; membrane~-middle bang");
    p.at(2505, "drv-mark rim; membrane~-rim bang");
    const RunResult r = p.run(3000);
    ASSERT_PD_OK(r);
    EXPECT_EQ(stray(r, {"left", "right", "mark"}), std::vector<std::string>{}) << r.describe();
    auto segs = segments(r);
    for (const char *side : {"left", "right"}) {
        SCOPED_TRACE(side);
        for (double db : levels(tagged(segs["still"], side))) EXPECT_EQ(db, 0.0);
        const std::vector<double> struck = levels(tagged(segs["struck"], side));
        ASSERT_GE(struck.size(), 15u);
        EXPECT_TRUE(allFinite(struck));
        const double loudest = *std::max_element(struck.begin(), struck.end());
        EXPECT_GT(loudest, 60.0);
        EXPECT_LT(loudest, 95.0);
        EXPECT_LT(struck.back(), loudest - 3) << "the skin does not fade";
        const std::vector<double> rim = levels(tagged(segs["rim"], side));
        ASSERT_FALSE(rim.empty());
        EXPECT_GT(*std::max_element(rim.begin(), rim.end()), struck.back());
    }
    EXPECT_NE(levels(tagged(segs["struck"], "left")), levels(tagged(segs["struck"], "right")));
}

// ---- the net drawn with Gem -------------------------------------------------------------

// A virtual X display of its own (Xvfb on the first free display number), stopped when the
// test ends.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        for (int n = 90; n < 200 && name_.empty(); ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            const std::string display = ":" + std::to_string(n);
            std::vector<std::string> args = {"Xvfb", display, "-screen", "0", "640x480x24", "-nolisten", "tcp"};
            std::vector<char *> argv;
            for (std::string &a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) return;
            for (int i = 0; i < 100; ++i) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    name_ = display;
                    break;
                }
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;
    const std::string &name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// An uncompressed TIFF as Gem's [pix_write] writes it: 8-bit samples, interleaved.
struct Tiff {
    int width = 0, height = 0, samples = 0;
    std::vector<uint8_t> pixels;
    std::string error;
};

Tiff readTiff(const fs::path &file)
{
    Tiff t;
    const std::string s = slurp(file);
    if (s.size() < 8 || s.compare(0, 4, std::string("II*\0", 4)) != 0) {
        t.error = "not a little-endian TIFF";
        return t;
    }
    const size_t ifd = le32(s, 4);
    if (ifd + 2 > s.size()) {
        t.error = "no directory";
        return t;
    }
    size_t offset = 0, bytes = 0;
    int compression = 1, bits = 8;
    for (size_t i = 0, n = le16(s, ifd); i < n && ifd + 14 + 12 * i <= s.size(); ++i) {
        const size_t e = ifd + 2 + 12 * i;
        const int tag = le16(s, e), type = le16(s, e + 2);
        const uint32_t value = type == 3 ? le16(s, e + 8) : le32(s, e + 8);
        if (tag == 256) t.width = int(value);
        if (tag == 257) t.height = int(value);
        if (tag == 258) bits = le32(s, e + 4) == 1 ? int(value) : int(le16(s, le32(s, e + 8)));
        if (tag == 259) compression = int(value);
        if (tag == 273) offset = value;
        if (tag == 277) t.samples = int(value);
        if (tag == 279) bytes = value;
    }
    if (compression != 1 || bits != 8) {
        t.error = "compression " + std::to_string(compression) + ", " + std::to_string(bits) + " bits";
        return t;
    }
    if (offset + bytes > s.size() || bytes < size_t(t.width) * size_t(t.height) * size_t(t.samples)) {
        t.error = "the strip runs past the end";
        return t;
    }
    t.pixels.assign(s.begin() + long(offset), s.begin() + long(offset + bytes));
    return t;
}

// examples/gem/net-gem.pd draws velk3D's net with Gem from linksPosL. Opened in a Pd with Gem
// on a virtual display of the test's own, with its window made and a frame kept as a TIFF
// file: the frame is neither blank nor filled, and the patch is laid out like the others.
// (Gem and its OpenGL drivers are outside what the sanitizers check: the sanitized run skips,
// and so do the runs on other platforms, for which there is no Gem here.)
TEST(GemExample, DrawsTheNetIntoAFrameThatIsNotBlank)
{
    const fs::path patch = examplesDir() / "gem" / "net-gem.pd";
    ASSERT_TRUE(fs::exists(patch));
    EXPECT_EQ(layoutFaults(parsePatchFile(slurp(patch)), kLaptopW, kLaptopH), std::vector<std::string>{});
    if (const char *pre = std::getenv("VELK_PD_PRELOAD"); pre && *pre)
        GTEST_SKIP() << "Gem is not run under the sanitizers";
    if (!pd_platform().empty()) GTEST_SKIP() << "Gem is this machine's, for Pd on x86-64 Linux: not for " << pd_platform();
    ASSERT_TRUE(fs::exists("/usr/lib/pd/extra/Gem/Gem.pd_linux")) << "Gem is missing: bash scripts/install-deps.sh";
    const VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start: bash scripts/install-deps.sh";

    ScratchDir scratch;
    ASSERT_FALSE(scratch.dir.empty());
    const fs::path frame = scratch.dir / "net";
    const fs::path driver = scratch.write(
        "driver.pd", "#N canvas 0 0 300 300 12;\n#X obj 10 10 loadbang;\n#X obj 10 40 delay 100;\n"
                     "#X msg 10 70 \\; gem-win dimen 480 360 \\; gem-win create \\; gem-win 1;\n"
                     "#X obj 10 130 delay 1500;\n#X msg 10 160 \\; gem-snap symbol " +
                         frame.string() +
                         ";\n"
                         "#X obj 10 200 delay 2500;\n#X msg 10 230 \\; pd-net-gem.pd menuclose 1 \\; pd quit;\n"
                         "#X connect 0 0 1 0;\n#X connect 1 0 2 0;\n#X connect 0 0 3 0;\n#X connect 3 0 4 0;\n"
                         "#X connect 0 0 5 0;\n#X connect 5 0 6 0;\n");
    RunOptions o;
    o.preload = "";
    o.extra_paths = {"/usr/lib/pd/extra"};
    o.extra_args = {"-open", driver.string()};
    o.env.emplace_back("DISPLAY", display.name());
    const RunResult r = run_pd(patch.string(), o);
    ASSERT_PD_OK(r);
    std::vector<std::string> bad;
    for (const std::string &l : r.lines)
        if (startsWith(l, "error: ") || l.find("couldn't create") != std::string::npos) bad.push_back(l);
    EXPECT_EQ(bad, std::vector<std::string>{}) << r.describe();

    const Tiff t = readTiff(scratch.dir / "net00000.tif");
    ASSERT_EQ(t.error, "") << r.describe();
    EXPECT_EQ(t.width, 480);
    EXPECT_EQ(t.height, 360);
    ASSERT_GE(t.samples, 3);
    // the background is the colour of the first pixel; the net's lines are the pixels of
    // another colour
    size_t lit = 0;
    const size_t n = size_t(t.width) * size_t(t.height);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            if (t.pixels[i * size_t(t.samples) + size_t(c)] != t.pixels[size_t(c)]) {
                ++lit;
                break;
            }
    RecordProperty("lit_pixels", std::to_string(lit));
    EXPECT_GT(lit, n / 200) << "a blank frame";
    EXPECT_LT(lit, n / 2) << "a filled frame";
}

}  // namespace
