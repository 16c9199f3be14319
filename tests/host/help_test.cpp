// The help patches help/velk-help.pd, help/velk2D-help.pd and help/velk3D-help.pd, opened in
// a headless Pd with the built objects: they load without a word from Pd, every object box
// creates, the live example is built on load and swings at the first click of the toggle,
// every message box of it works when clicked (and so does the metro), those of its wrong
// messages print exactly the report their comments show and no other box a report at all,
// and every window fits a laptop without boxes or wires colliding. Their [pd reference] names
// every message of the class, and their [pd META] carries Pd's fields, with the project's
// license and version.
#include "patch_file.h"
#include "pd_harness.h"
#include "velk_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace velk::pdtest;
namespace fs = std::filesystem;

namespace {

struct HelpCase {
    const char *cls;
    int dims;
};

// so that the tests are named after the class
void PrintTo(const HelpCase &c, std::ostream *os) { *os << c.cls; }

const HelpCase kCases[] = {{"velk", 1}, {"velk2D", 2}, {"velk3D", 3}};

fs::path helpDir() { return fs::weakly_canonical(fs::path(__FILE__).parent_path() / ".." / ".." / "help"); }

fs::path helpFile(const HelpCase &c) { return helpDir() / (std::string(c.cls) + "-help.pd"); }

fs::path sourceDir() { return helpDir().parent_path(); }

// The selectors of the class with `dims` axes, and of its signal class with signal.
std::set<std::string> selectorsOf(int dims, bool signal = false)
{
    std::set<std::string> sels;
    for (const MessageEntry &e : kMessageTable)
        if (e.minN <= dims) sels.insert(e.sel);
    if (signal)
        for (const MessageEntry &e : velk::messages::signalRows) sels.insert(e.sel);
    return sels;
}

// The words of a text: runs of letters, digits and underscores.
std::set<std::string> wordsOf(const std::string &text)
{
    std::set<std::string> words;
    const std::regex word("[A-Za-z0-9_]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        words.insert(it->str());
    return words;
}

class Help : public ::testing::TestWithParam<HelpCase> {
protected:
    void SetUp() override
    {
        path = helpFile(GetParam());
        ASSERT_TRUE(fs::exists(path)) << path;
        text = slurp(path);
        canvases = parsePatchFile(text);
        ASSERT_FALSE(canvases.empty()) << path;
    }

    const PatchCanvas &top() const { return canvases.front(); }

    // The subpatch [pd NAME], or null.
    const PatchCanvas *subpatch(const std::string &name) const
    {
        for (const PatchCanvas &cv : canvases)
            if (cv.name() == name) return &cv;
        return nullptr;
    }

    // The text of every box of the canvas, a line each.
    static std::string shownIn(const PatchCanvas &c)
    {
        std::string shown;
        for (const PatchBox &b : c.boxes) shown += shownText(b.atoms) + "\n";
        return shown;
    }

    // The object of the live example: the box of the class with something wired into it.
    int exampleObject() const
    {
        for (size_t i = 0; i < top().boxes.size(); ++i) {
            const PatchBox &b = top().boxes[i];
            if (b.kind != "obj" || b.cls() != GetParam().cls) continue;
            for (const std::vector<int> &e : top().connects)
                if (e.size() == 4 && e[2] == int(i)) return int(i);
        }
        return -1;
    }

    // The fields of [pd META], in the form of Pd's reference patches: one comment a field, the
    // field's name first.
    void readMeta(std::map<std::string, std::string> &fields) const
    {
        const PatchCanvas *meta = subpatch("META");
        ASSERT_NE(meta, nullptr) << "no [pd META]";
        for (const PatchBox &b : meta->boxes) {
            ASSERT_EQ(b.kind, "text") << describeBox(b);
            ASSERT_GE(b.atoms.size(), 2u) << describeBox(b);
            const std::vector<std::string> value(b.atoms.begin() + 1, b.atoms.end());
            EXPECT_TRUE(fields.emplace(b.atoms[0], shownText(value)).second) << b.atoms[0] << " twice";
        }
    }

    // Opened as a user opens it, then closed, so that every object is freed before Pd quits: Pd
    // prints the `count` lines of what the [print] on the live example's right outlet shows,
    // and nothing else: neither an error nor a box that did not create nor a connection that
    // failed.
    void opensAndClosesPrinting(size_t count, const std::string &what) const
    {
        ScratchDir scratch;
        ASSERT_FALSE(scratch.dir.empty());
        RunOptions o = closingRunOptions(scratch, kPdLeaksOnClosing);
        o.send = {"pd-" + path.filename().string() + " menuclose 1", "pd quit"};
        const RunResult r = run_pd(path.string(), o);
        ASSERT_PD_OK(r);
        EXPECT_EQ(complaints(r), std::vector<std::string>{}) << r.describe();
        std::vector<std::string> other;
        for (const std::string &l : r.lines)
            if (!startsWith(l, std::string(GetParam().cls) + "-right: ")) other.push_back(l);
        EXPECT_EQ(other, std::vector<std::string>{}) << r.describe();
        EXPECT_EQ(r.lines.size(), count) << what << "\n" << r.describe();
    }

    // Every "#X obj" box of the file, at any depth, created on its own in an empty patch: none
    // is left uncreated, and the file holds the object of its own class and the needed ones.
    void everyObjectBoxCreates(const std::vector<std::string> &needed) const
    {
        std::vector<const PatchBox *> objs;
        for (const PatchCanvas &c : canvases)
            for (const PatchBox &b : c.boxes)
                if (b.kind == "obj") objs.push_back(&b);
        ASSERT_GE(objs.size(), 10u) << "too few object boxes found in " << path;

        std::set<std::string> classes;
        for (const PatchBox *b : objs) classes.insert(b->cls());
        EXPECT_TRUE(classes.count(GetParam().cls)) << path;
        for (const std::string &cls : needed) EXPECT_TRUE(classes.count(cls)) << cls << " missing from " << path;

        // Pd names a box that does not create on the line before its "couldn't create".
        std::ostringstream patch;
        patch << "#N canvas 0 0 400 400 12;\n";
        int boxes = 0;
        for (const PatchBox *b : objs) {
            std::string atoms;
            for (const std::string &a : b->atoms) atoms += " " + a;
            patch << "#X obj 10 " << 10 + 30 * boxes << atoms << ";\n";
            ++boxes;
        }
        ScratchDir scratch;
        ASSERT_FALSE(scratch.dir.empty());
        const fs::path file = scratch.write("objects.pd", patch.str());
        RunOptions o = closingRunOptions(scratch, kPdLeaksOnClosing);
        o.send = {"pd-objects.pd menuclose 1", "pd quit"};
        const RunResult r = run_pd(file.string(), o);
        ASSERT_PD_OK(r);
        std::vector<std::string> failed;
        for (size_t i = 0; i < r.lines.size(); ++i)
            if (r.lines[i].find("couldn't create") != std::string::npos)
                failed.push_back(i ? r.lines[i - 1] : r.lines[i]);
        EXPECT_EQ(failed, std::vector<std::string>{}) << r.describe();
        EXPECT_EQ(complaints(r), std::vector<std::string>{}) << r.describe();
    }

    fs::path path;
    std::string text;
    std::vector<PatchCanvas> canvases;
};

// ---- the tests ----------------------------------------------------------------------------

// Opened as a user opens it (nothing clicked), then closed, so that every object is freed
// before Pd quits: Pd prints nothing but what the live example's [print]s show of the string
// it builds (on the right outlet), neither an error nor a box that did not create nor a
// connection that failed; the model kept in [pd saving] comes back without a word.
TEST_P(Help, OpensAndClosesWithoutAWordFromPd) { opensAndClosesPrinting(10, "Reset, five masses and four links"); }

TEST_P(Help, EveryObjectBoxCreates) { everyObjectBoxCreates({"metro", "route", "print", "tgl"}); }

// The title, the live example, the reference and the details show the object's own class,
// and the reference names the inlet and the outlets as the object does.
TEST_P(Help, ShowsItsOwnClassAndNamesItsInletAndOutlets)
{
    const HelpCase &c = GetParam();
    ASSERT_FALSE(top().boxes.empty());
    EXPECT_EQ(top().boxes.front().kind, "obj");
    EXPECT_EQ(top().boxes.front().cls(), c.cls) << "the title box";
    const int example = exampleObject();
    ASSERT_GE(example, 0) << "no [" << c.cls << "] with anything wired into it";

    // both outlets are used
    std::set<int> outlets;
    for (const std::vector<int> &e : top().connects)
        if (e.size() == 4 && e[0] == example) outlets.insert(e[1]);
    EXPECT_EQ(outlets, (std::set<int>{0, 1}));

    const PatchCanvas *reference = subpatch("reference");
    ASSERT_NE(reference, nullptr) << "no [pd reference]";
    const std::string shown = shownIn(*reference);
    ASSERT_FALSE(reference->boxes.empty());
    EXPECT_EQ(reference->boxes.front().cls(), c.cls);
    for (const char *words : {"INLET:", "OUTLETS:", "ARGUMENTS:", "bang, reset, etc.", "infos on masses", "control"})
        EXPECT_NE(shown.find(words), std::string::npos) << words;
    // every group of messages, as the README orders them
    size_t at = 0;
    for (const char *group :
         {"building:", "driving masses:", "tuning links:", "queries:", "list outputs:", "deleting:", "whole model:"}) {
        const size_t found = shown.find(group, at);
        EXPECT_NE(found, std::string::npos) << group << " (in order)";
        if (found != std::string::npos) at = found;
    }
    // the messages that depend on the number of dimensions
    const std::string axes = std::string("XYZ").substr(0, c.dims);
    for (char a : std::string("XYZ")) {
        const bool has = axes.find(a) != std::string::npos;
        for (const std::string &sel :
             {std::string("force") + a, std::string("pos") + a, std::string("massesPos") + a + "L"})
            EXPECT_EQ(shown.find(sel) != std::string::npos, has) << sel;
    }
    EXPECT_EQ(shown.find("grabMass") != std::string::npos, c.dims > 1);
}

// The reference names every selector the class answers, and no selector of a class with more
// axes; and every key of "get".
TEST_P(Help, ReferenceNamesEveryMessageOfItsClass)
{
    const HelpCase &c = GetParam();
    const PatchCanvas *reference = subpatch("reference");
    ASSERT_NE(reference, nullptr) << "no [pd reference]";
    const std::string shown = shownIn(*reference);
    const std::set<std::string> words = wordsOf(shown);
    const std::set<std::string> own = selectorsOf(c.dims);
    for (const std::string &sel : selectorsOf(3))
        EXPECT_EQ(words.count(sel), own.count(sel)) << sel << (own.count(sel) ? " is missing" : " is not in the class");
    for (const char *key :
         {"massesPos", "massesSpeeds", "massesForces", "linksPos", "linksLenghts", "massesPosMean", "massesPosStd"})
        EXPECT_TRUE(words.count(key)) << "get " << key << " is missing";
}

// [pd saving] on the top level keeps a model of the class in a [text define -k]: its lines
// are what save sends, a restoreLimits with a pair per axis first and a restoreNumbers last,
// and the subpatch has a [save( box and the object of the class. (Opening the patch restores
// it without a word: see OpensAndClosesWithoutAWordFromPd.)
TEST_P(Help, SavingKeepsAModelOfItsClassInThePatch)
{
    const HelpCase &c = GetParam();
    const PatchCanvas *saving = subpatch("saving");
    ASSERT_NE(saving, nullptr) << "no [pd saving]";
    bool kept = false, object = false, saveBox = false;
    for (const PatchBox &b : saving->boxes) {
        const std::string shown = shownText(b.atoms);
        kept |= b.kind == "obj" && startsWith(shown, "text define -k ");
        object |= b.kind == "obj" && b.cls() == c.cls;
        saveBox |= b.kind == "msg" && shown == "save";
    }
    EXPECT_TRUE(kept && object && saveBox) << "[text define -k], [" << c.cls << "] and [save(";
    std::vector<std::vector<std::string>> lines;
    for (const std::vector<std::string> &r : recordsOf(text)) {
        if (r.size() < 2 || r[0] != "#A" || r[1] != "set") continue;
        lines.emplace_back();
        for (size_t i = 2; i < r.size(); ++i) {
            if (r[i] == "\\;")
                lines.emplace_back();
            else
                lines.back().push_back(r[i]);
        }
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    ASSERT_GE(lines.size(), 3u) << "no model kept";
    EXPECT_EQ(lines.front().front(), "restoreLimits");
    EXPECT_EQ(lines.front().size(), size_t(1 + 2 * c.dims));
    EXPECT_EQ(lines.back().front(), "restoreNumbers");
    for (const std::vector<std::string> &l : lines)
        if (l.front() == "restoreMass") {
            // a number in its exact form is three atoms, x and the two halves of its bits
            const size_t exact = size_t(std::count(l.begin(), l.end(), "x"));
            EXPECT_EQ(l.size() - 2 * exact, size_t(5 + 5 * c.dims)) << "restoreMass nr Id mobile M and 5 N values";
        }
}

// [pd META] on the top level, in the form of Pd's reference patches: one comment a field,
// the field's name first. It gives the project's license (the GPL, version 2 or later, whose
// text is LICENSE) and version (project() in CMakeLists.txt), the title's description, and
// names one inlet taking exactly the class's selectors, and two outlets.
TEST_P(Help, MetaSubpatchCarriesPdsFields)
{
    const HelpCase &c = GetParam();
    bool onTop = false;
    for (const PatchBox &b : top().boxes)
        if (b.kind == "restore" && b.atoms.size() == 2 && b.atoms[0] == "pd" && b.atoms[1] == "META") onTop = true;
    EXPECT_TRUE(onTop) << "no [pd META] on the top level";
    std::map<std::string, std::string> fields;
    ASSERT_NO_FATAL_FAILURE(readMeta(fields));
    for (const char *key :
         {"KEYWORDS", "LICENSE", "DESCRIPTION", "INLET_0", "OUTLET_0", "OUTLET_1", "AUTHOR", "LIBRARY", "VERSION"})
        EXPECT_TRUE(fields.count(key)) << key << " is missing";
    EXPECT_FALSE(fields.count("INLET_1")) << "the object has one inlet";
    EXPECT_FALSE(fields.count("OUTLET_2")) << "the object has two outlets";

    EXPECT_EQ(fields["LICENSE"], "GPL-2.0-or-later");
    const std::string license = slurp(sourceDir() / "LICENSE");
    EXPECT_NE(license.find("GNU GENERAL PUBLIC LICENSE"), std::string::npos);
    EXPECT_NE(license.find("Version 2, June 1991"), std::string::npos);

    std::smatch m;
    const std::string cmake = slurp(sourceDir() / "CMakeLists.txt");
    ASSERT_TRUE(std::regex_search(cmake, m, std::regex(R"(project\(velk\s+VERSION\s+([0-9.]+))")))
        << "no project(velk VERSION ...) in CMakeLists.txt";
    EXPECT_EQ(fields["VERSION"], m[1].str());
    EXPECT_EQ(fields["LIBRARY"], "velk");

    // the title: [CLASS] followed by "- DESCRIPTION"
    ASSERT_GE(top().boxes.size(), 2u);
    const std::string title = shownText(top().boxes[1].atoms);
    EXPECT_EQ(title, "- " + fields["DESCRIPTION"]);

    EXPECT_EQ(wordsOf(fields["INLET_0"]), selectorsOf(c.dims));
    EXPECT_TRUE(startsWith(fields["OUTLET_0"], "anything: infos on masses")) << fields["OUTLET_0"];
    EXPECT_TRUE(startsWith(fields["OUTLET_1"], "anything: control")) << fields["OUTLET_1"];
}

// Every window, the main one and each subpatch, fits a laptop's screen: 1000 x 700 pixels with
// the 32 pixels of Pd's menu bar, so a canvas of at most 1000 x 668. In it no two boxes overlap
// or touch, every box lies inside the window as it opens, and no wire runs through a box it
// does not join. Sizes are Pd's in the patch's font (7 x 16 pixels a character at size 12).
TEST_P(Help, WindowsFitALaptopAndBoxesAndWiresDoNotCollide)
{
    EXPECT_EQ(layoutFaults(canvases, kLaptopW, kLaptopH), std::vector<std::string>{}) << path;
}

// What one "click" of a message box led to: the lines of the probes on the two outlets, and
// every other line Pd printed (the patch's own [print]s left out).
struct Segment {
    std::string mark;
    std::vector<std::string> out0, out1, reports;
};

// The boxes of the group "wrong messages" of each help patch, and the lines Pd prints for
// each, as it prints them on stderr: a pd_error() line starts with "error: ".
struct WrongMessage {
    const char *cls;
    const char *box;
    std::vector<std::string> report;
};

// The second line of every "Syntax error" of get, after the class.
const std::string kKeys =
    " - get : Keys massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd "
    "massesForcesMean massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean linksLenghtsStd";

const WrongMessage kWrongMessages[] = {
    {"velk", "mass a 1 1", {"error: mass : Id mobile mass X"}},
    {"velk", "setK 99 0.5", {"error: velk - setK : Index not found"}},
    {"velk", "get linksLengths", {"error: velk - get : Syntax error", "error: velk" + kKeys}},
    {"velk", "forceY 2 0.2", {"error: velk - forceY : Unknown message"}},
    {"velk", "reset 1", {"error: velk - reset : Takes no arguments"}},
    {"velk2D", "mass a 1 1", {"error: mass : Id mobile mass X Y"}},
    {"velk2D", "setK 99 0.5", {"error: velk2D - setK : Index not found"}},
    {"velk2D", "get linksLengths", {"error: velk2D - get : Syntax error", "error: velk2D" + kKeys}},
    {"velk2D", "forceZ 2 0.1", {"error: velk2D - forceZ : Unknown message"}},
    {"velk2D", "reset 1", {"error: velk2D - reset : Takes no arguments"}},
    {"velk3D", "mass a 1 1", {"error: mass : Id mobile mass X Y Z"}},
    {"velk3D", "setK 99 0.5", {"error: velk3D - setK : Index not found"}},
    {"velk3D", "get linksLengths", {"error: velk3D - get : Syntax error", "error: velk3D" + kKeys}},
    {"velk3D", "foo 1", {"error: velk3D - foo : Unknown message"}},
    {"velk3D", "reset 1", {"error: velk3D - reset : Takes no arguments"}},
};

// The report as Pd's window shows it: a pd_error() line in red, without the "error: ".
std::string shownInPdWindow(const std::vector<std::string> &report)
{
    std::string s;
    for (const std::string &l : report) {
        if (!s.empty()) s += " ";
        s += startsWith(l, "error: ") ? l.substr(7) : l;
    }
    return s;
}

std::vector<double> numbersAfter(const std::string &line, size_t skip)
{
    std::istringstream in(line);
    std::vector<double> v;
    std::string w;
    for (size_t i = 0; in >> w; ++i)
        if (i >= skip) v.push_back(std::strtod(w.c_str(), nullptr));
    return v;
}

// The help patch as it is, with a receiver added in front of every message box of its top
// level (a bang to a message box is a click), probes on the two outlets of the example
// object, and a receiver for the toggle.  Each box is clicked once, right after the build
// box, and followed by one step and the list of positions; then the string is built again,
// plucked and left to the metro for one second.  A second patch closes the help patch and
// quits Pd once that second has passed.  A box of the wrong messages makes Pd print exactly
// its report, which the comment under the box shows, and changes nothing; no other box makes
// Pd print anything.
TEST_P(Help, ClickingEveryMessageBoxWorks)
{
    const HelpCase &c = GetParam();
    const PatchCanvas &t = top();
    const int example = exampleObject();
    ASSERT_GE(example, 0);

    int build = -1, trig = -1, toggle = -1, step = -1, list = -1, pluck = -1;
    std::vector<int> messages;
    for (size_t i = 0; i < t.boxes.size(); ++i) {
        const PatchBox &b = t.boxes[i];
        if (b.kind == "msg") {
            messages.push_back(int(i));
            if (!b.atoms.empty() && b.atoms[0] == "\\;") build = int(i);
            if (pluck < 0 && startsWith(b.cls(), "force")) pluck = int(i);
        }
        if (b.kind == "obj" && b.cls() == "tgl") toggle = int(i);
        if (b.kind == "obj" && b.cls() == "t") trig = int(i);
    }
    for (const std::vector<int> &e : t.connects)
        if (e.size() == 4 && e[0] == trig) (e[1] == 0 ? list : step) = e[2];
    // the wrong messages, by box, and the comment under each
    std::map<int, std::vector<std::string>> wrong;
    for (const WrongMessage &w : kWrongMessages) {
        if (std::string(w.cls) != c.cls) continue;
        int found = -1;
        for (int m : messages)
            if (shownText(t.boxes[m].atoms) == w.box) found = m;
        ASSERT_GE(found, 0) << "no [" << w.box << "( in " << path;
        wrong[found] = w.report;
        const PatchBox &b = t.boxes[found];
        std::string comment = "(none)";
        for (const PatchBox &u : t.boxes)
            if (u.kind == "text" && u.y > b.y && u.y - b.y <= 40 && u.x >= b.x && u.x - b.x <= 20)
                comment = shownText(u.atoms);
        EXPECT_EQ(comment, shownInPdWindow(w.report)) << "the comment under [" << w.box << "(";
    }
    ASSERT_GE(build, 0) << "no build box (a message box of ; lines)";
    ASSERT_GE(pluck, 0);
    ASSERT_GE(toggle, 0);
    ASSERT_GE(step, 0) << "no [bang( under the [t b b]";
    ASSERT_GE(list, 0) << "no list box under the [t b b]";
    const std::string listSel = t.boxes[list].cls();
    EXPECT_EQ(listSel, std::string("massesPos") + (c.dims > 1 ? "Y" : "X") + "L");

    // the wrapped patch: the file, and more boxes at the end of its top level
    std::ostringstream extra;
    int next = int(t.boxes.size());
    auto add = [&](const std::string &record) {
        extra << record << "\n";
        return next++;
    };
    for (int m : messages) {
        const int r = add("#X obj 0 0 r velkhelp-click-" + std::to_string(m) + ";");
        extra << "#X connect " << r << " 0 " << m << " 0;\n";
    }
    const int p0 = add("#X obj 0 0 velkprobe out0;");
    const int p1 = add("#X obj 0 0 velkprobe out1;");
    extra << "#X connect " << example << " 0 " << p0 << " 0;\n";
    extra << "#X connect " << example << " 1 " << p1 << " 0;\n";
    const int rm = add("#X obj 0 0 r velkhelp-mark;");
    const int pm = add("#X obj 0 0 velkprobe mark;");
    extra << "#X connect " << rm << " 0 " << pm << " 0;\n";
    const int rt = add("#X obj 0 0 r velkhelp-toggle;");
    extra << "#X connect " << rt << " 0 " << toggle << " 0;\n";

    ScratchDir scratch;
    ASSERT_FALSE(scratch.dir.empty());
    std::string patchText = text;
    if (!patchText.empty() && patchText.back() != '\n') patchText += "\n";
    const fs::path file = scratch.write("clicked.pd", patchText + extra.str());
    const fs::path quitter =
        scratch.write("quitter.pd", "#N canvas 0 0 300 200 12;\n#X obj 10 10 loadbang;\n#X obj 10 40 delay 1000;\n"
                                    "#X msg 10 70 \\; pd-clicked.pd menuclose 1 \\; pd quit;\n"
                                    "#X connect 0 0 1 0;\n#X connect 1 0 2 0;\n");

    auto click = [](int box) { return "velkhelp-click-" + std::to_string(box) + " bang"; };
    RunOptions o = closingRunOptions(scratch, kPdLeaksOnClosing);
    o.extra_args = {"-open", quitter.string()};
    for (int m : messages) {
        if (m == build) continue;
        o.send.push_back("velkhelp-mark box" + std::to_string(m));
        o.send.push_back(click(build));
        o.send.push_back(click(m));
        o.send.push_back(click(step));
        o.send.push_back(click(list));
    }
    o.send.push_back("velkhelp-mark run");
    o.send.push_back(click(build));
    o.send.push_back(click(pluck));
    o.send.push_back("velkhelp-toggle 1");
    const RunResult r = run_pd(file.string(), o);
    ASSERT_PD_OK(r);

    // split by marks; before the first comes what the patch does when it opens: it builds the
    // string
    std::vector<Segment> segs = {{"load", {}, {}, {}}};
    const std::string left = std::string(c.cls) + "-left: ", right = std::string(c.cls) + "-right: ";
    for (const std::string &l : r.lines) {
        if (startsWith(l, "mark: ")) {
            segs.push_back({l.substr(6), {}, {}, {}});
        }
        else if (startsWith(l, "out0: ")) {
            segs.back().out0.push_back(l.substr(6));
        }
        else if (startsWith(l, "out1: ")) {
            segs.back().out1.push_back(l.substr(6));
        }
        else if (!startsWith(l, left) && !startsWith(l, right)) {
            segs.back().reports.push_back(l);
        }
    }
    ASSERT_EQ(segs.size(), messages.size() + 1) << r.describe();  // the load, one per box, the run
    // the build box ends by asking for the positions, for the graph: what it gives on the left
    // outlet is what the load gave, and comes first in every segment
    const std::vector<std::string> fromBuild = segs.front().out0;
    ASSERT_FALSE(fromBuild.empty()) << "the build box asks for no list";
    for (Segment &s : segs) {
        if (s.mark == "load") continue;
        ASSERT_GE(s.out0.size(), fromBuild.size()) << s.mark;
        EXPECT_TRUE(std::equal(fromBuild.begin(), fromBuild.end(), s.out0.begin())) << s.mark;
        s.out0.erase(s.out0.begin(), s.out0.begin() + long(fromBuild.size()));
    }

    // the positions after the build box and one step, as the list box's own click gives them
    const std::string listMark = "box" + std::to_string(list);
    // (the list box is clicked twice there, before and after the step: the second half)
    std::vector<std::string> oneStep;
    for (const Segment &s : segs)
        if (s.mark == listMark) oneStep.assign(s.out0.begin() + long(s.out0.size() / 2), s.out0.end());
    ASSERT_FALSE(oneStep.empty()) << r.describe();
    ASSERT_TRUE(startsWith(oneStep.front(), listSel + " ")) << r.describe();

    // what the build box echoes: the reset, then five masses and four links, with as many
    // coordinates as the object has dimensions
    std::vector<std::string> echo = {"Reset"};
    for (int i = 0; i < 5; ++i) {
        const bool end = i == 0 || i == 4;
        std::string m = "Mass " + std::to_string(i) + (end ? " end 0 1 " : " string 1 1 ") + std::to_string(i);
        for (int d = 1; d < c.dims; ++d) m += " 0";
        echo.push_back(m);
    }
    for (int i = 0; i < 4; ++i)
        echo.push_back("Link " + std::to_string(i) + " spring " + std::to_string(i) + " " + std::to_string(i + 1) +
                       " 0.2 0.01");
    const Tolerance tol{1e-6, 1e-6};

    for (const Segment &s : segs) {
        SCOPED_TRACE("after " + s.mark);
        ASSERT_GE(s.out1.size(), echo.size());
        EXPECT_TRUE(SameLines(echo, std::vector<std::string>(s.out1.begin(), s.out1.begin() + echo.size()), tol));
        if (s.mark == "run" || s.mark == "load") {
            EXPECT_EQ(s.reports, std::vector<std::string>{});
            if (s.mark == "load") {
                EXPECT_EQ(s.out1.size(), echo.size()) << joined(s.out1);
            }
            continue;
        }
        const int box = std::atoi(s.mark.c_str() + 3);
        const PatchBox &b = t.boxes[box];
        const auto bad = wrong.find(box);
        EXPECT_EQ(s.reports, bad == wrong.end() ? std::vector<std::string>{} : bad->second) << describeBox(b);
        if (bad != wrong.end()) {
            // refused, and nothing changed: no answer, no echo, and the string moves as if
            // the box had not been clicked
            EXPECT_EQ(s.out1.size(), echo.size()) << describeBox(b) << "\n" << joined(s.out1);
            EXPECT_EQ(s.out0, oneStep) << describeBox(b);
            continue;
        }
        // the list of positions asked for after the step: five finite values
        std::vector<std::string> lists;
        for (const std::string &l : s.out0)
            if (startsWith(l, listSel + " ")) lists.push_back(l);
        ASSERT_FALSE(lists.empty()) << describeBox(b);
        const std::vector<double> v = numbersAfter(lists.back(), 1);
        EXPECT_EQ(v.size(), 5u) << lists.back();
        for (double x : v) EXPECT_TRUE(std::isfinite(x)) << lists.back();
        // a query box gets its answer: "get key" answers under key, "get key 2" under keyNo
        // and "get key foo" under keyId; a list output under its own name
        const std::string sel = b.cls();
        std::set<std::string> answers;
        if (sel == "get" && b.atoms.size() > 1) {
            const std::string &key = b.atoms[1];
            answers = {key, key + "No", key + "Id"};
        }
        else if (sel != "infosL" && sel.size() > 1 && sel.back() == 'L') {
            answers = {sel};
        }
        if (!answers.empty()) {
            std::set<std::string> got;
            for (const std::string &l : s.out0) got.insert(l.substr(0, l.find(' ')));
            if (sel != listSel) got.erase(listSel);  // the list asked for after the step
            std::vector<std::string> both;
            std::set_intersection(answers.begin(), answers.end(), got.begin(), got.end(), std::back_inserter(both));
            EXPECT_FALSE(both.empty()) << describeBox(b) << " got no answer\n" << joined(s.out0);
        }
        if (sel == "infosL") {
            EXPECT_GE(s.out1.size(), echo.size() + 9) << "infosL describes 5 masses, 4 links";
        }
    }

    // the metro ran for a second: a list every 50 ms, the ends at rest, the middle moving
    const Segment &run = segs.back();
    ASSERT_EQ(run.mark, "run");
    std::vector<std::vector<double>> frames;
    for (const std::string &l : run.out0)
        if (startsWith(l, listSel + " ")) frames.push_back(numbersAfter(l, 1));
    EXPECT_GE(frames.size(), 15u) << joined(run.out0);
    EXPECT_LE(frames.size(), 22u) << joined(run.out0);
    double swing = 0;
    for (const std::vector<double> &f : frames) {
        ASSERT_EQ(f.size(), 5u);
        const double rest2 = c.dims > 1 ? 0 : 2;
        EXPECT_NEAR(f[0], 0, 1e-6);
        EXPECT_NEAR(f[4], c.dims > 1 ? 0 : 4, 1e-6);
        swing = std::max(swing, std::fabs(f[2] - rest2));
        for (double x : f) EXPECT_TRUE(std::isfinite(x));
    }
    EXPECT_GT(swing, 0.05) << "mass 2 did not move after the pluck";
    EXPECT_LT(swing, 1.0) << "the string left the graph";
}

// Opened and left alone but for one click on the toggle: the string, built and pulled aside
// when the patch opened, swings from the first step on, and the graph gets its lists.
TEST_P(Help, TheStringBuiltOnLoadSwingsAtTheFirstClickOfTheToggle)
{
    const HelpCase &c = GetParam();
    const PatchCanvas &t = top();
    const int example = exampleObject();
    ASSERT_GE(example, 0);
    int toggle = -1;
    for (size_t i = 0; i < t.boxes.size(); ++i)
        if (t.boxes[i].kind == "obj" && t.boxes[i].cls() == "tgl") toggle = int(i);
    ASSERT_GE(toggle, 0);
    const int n = int(t.boxes.size());
    std::ostringstream extra;
    extra << "#X obj 0 0 velkprobe out0;\n#X obj 0 0 r velkhelp-toggle;\n";
    extra << "#X connect " << example << " 0 " << n << " 0;\n";
    extra << "#X connect " << n + 1 << " 0 " << toggle << " 0;\n";
    ScratchDir scratch;
    ASSERT_FALSE(scratch.dir.empty());
    std::string patchText = text;
    if (!patchText.empty() && patchText.back() != '\n') patchText += "\n";
    const fs::path file = scratch.write("loaded.pd", patchText + extra.str());
    const fs::path quitter =
        scratch.write("quitter.pd", "#N canvas 0 0 300 200 12;\n#X obj 10 10 loadbang;\n#X obj 10 40 delay 1000;\n"
                                    "#X msg 10 70 \\; pd-loaded.pd menuclose 1 \\; pd quit;\n"
                                    "#X connect 0 0 1 0;\n#X connect 1 0 2 0;\n");
    RunOptions o = closingRunOptions(scratch, kPdLeaksOnClosing);
    o.extra_args = {"-open", quitter.string()};
    o.send = {"velkhelp-toggle 1"};
    const RunResult r = run_pd(file.string(), o);
    ASSERT_PD_OK(r);
    const std::string listSel = std::string("massesPos") + (c.dims > 1 ? "Y" : "X") + "L";
    std::vector<std::vector<double>> frames;
    for (const std::string &l : r.from("out0"))
        if (startsWith(l, listSel + " ")) frames.push_back(numbersAfter(l, 1));
    ASSERT_GE(frames.size(), 15u) << r.describe();
    double lo = 1e9, hi = -1e9;
    for (const std::vector<double> &f : frames) {
        ASSERT_EQ(f.size(), 5u);
        lo = std::min(lo, f[2]);
        hi = std::max(hi, f[2]);
    }
    EXPECT_GT(hi - lo, 0.1) << "mass 2 does not swing";
    if (c.dims == 3) {
        size_t zs = 0;
        for (const std::string &l : r.from("out0")) zs += startsWith(l, "massesPosZL ");
        EXPECT_EQ(zs, frames.size()) << "the XZ view gets no list";
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, Help, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HelpCase> &info) { return std::string(info.param.cls); });

// ---- the help patches of the signal classes -----------------------------------------------
//
// help/velk~-help.pd, help/velk2D~-help.pd and help/velk3D~-help.pd: they load without a word
// but the echoes of the string they build, every object box creates, the reference names every
// message of the class and the signal inlets, outlets and arguments, [pd META] carries Pd's
// fields, every window fits a laptop, each wrong message prints the report its comment shows
// and no other box a report at all, and the string, struck once the sound is on, rings at the
// pitch of its first mode that the help states.

const HelpCase kSignalCases[] = {{"velk~", 1}, {"velk2D~", 2}, {"velk3D~", 3}};

class SignalHelp : public Help {
protected:
    std::string cls() const { return GetParam().cls; }
    std::string control() const { return cls().substr(0, cls().size() - 1); }
    // The top level's message boxes, and the build box: the one the [loadbang] sends to.
    std::vector<int> messageBoxes() const
    {
        std::vector<int> m;
        for (size_t i = 0; i < top().boxes.size(); ++i)
            if (top().boxes[i].kind == "msg") m.push_back(int(i));
        return m;
    }
    int buildBox() const
    {
        for (size_t i = 0; i < top().boxes.size(); ++i)
            if (top().boxes[i].cls() == "loadbang")
                for (const std::vector<int> &e : top().connects)
                    if (e.size() == 4 && e[0] == int(i)) return e[2];
        return -1;
    }
    // The patch with more boxes at the end of its top level, written into the scratch folder.
    fs::path wrapped(const ScratchDir &scratch, const std::string &name, const std::string &extra) const
    {
        std::string patchText = text;
        if (!patchText.empty() && patchText.back() != '\n') patchText += "\n";
        return scratch.write(name, patchText + extra);
    }
    // A patch that, a second after it opens, sends `last` and then closes `name` and quits Pd.
    static fs::path quitter(const ScratchDir &scratch, const std::string &name, const std::string &last = "")
    {
        return scratch.write("quitter.pd",
                             "#N canvas 0 0 300 200 12;\n#X obj 10 10 loadbang;\n#X obj 10 40 delay 1000;\n"
                             "#X msg 10 70 " +
                                 last + "\\; pd-" + name +
                                 " menuclose 1 \\; pd quit;\n"
                                 "#X connect 0 0 1 0;\n#X connect 1 0 2 0;\n");
    }
};

// Opened as a user opens it (nothing clicked), then closed: Pd prints nothing but what the
// right outlet's [print] shows of the string built on load: Reset, 8 masses and 7 links.
TEST_P(SignalHelp, OpensAndClosesWithoutAWordFromPd) { opensAndClosesPrinting(16, "Reset, 8 masses and 7 links"); }

TEST_P(SignalHelp, EveryObjectBoxCreates) { everyObjectBoxCreates({"vline~", "clip~", "dac~", "print"}); }

// The reference names every selector the class answers, its own and those of its control
// sibling, and no selector of a class with more axes; every key of "tap" and "drive"; and
// the signal inlets, outlets and arguments.
TEST_P(SignalHelp, ReferenceNamesEveryMessageOfItsClass)
{
    const PatchCanvas *reference = subpatch("reference");
    ASSERT_NE(reference, nullptr) << "no [pd reference]";
    const std::string shown = shownIn(*reference);
    ASSERT_FALSE(reference->boxes.empty());
    EXPECT_EQ(reference->boxes.front().cls(), cls());
    const std::set<std::string> words = wordsOf(shown);
    const std::set<std::string> own = selectorsOf(GetParam().dims, true);
    for (const std::string &sel : selectorsOf(3, true))
        EXPECT_EQ(words.count(sel), own.count(sel)) << sel << (own.count(sel) ? " is missing" : " is not in the class");
    for (const char *key : {"massesPos", "massesSpeeds", "massesForces", "linksPos", "linksLenghts"})
        EXPECT_TRUE(words.count(key)) << key << " is missing";
    for (const char *words :
         {"INLETS:", "OUTLETS:", "ARGUMENTS:", "signal", "infos on masses", "control", "Ninlets Noutlets"})
        EXPECT_NE(shown.find(words), std::string::npos) << words;
}

// [pd META] as in the control classes' help, with the signal inlets and outlets: INLET_0 takes
// signal and every selector of the class.
TEST_P(SignalHelp, MetaSubpatchCarriesPdsFields)
{
    std::map<std::string, std::string> fields;
    ASSERT_NO_FATAL_FAILURE(readMeta(fields));
    for (const char *key : {"KEYWORDS", "LICENSE", "DESCRIPTION", "INLET_0", "INLET_N", "OUTLET_N", "OUTLET_0",
                            "OUTLET_1", "AUTHOR", "LIBRARY", "VERSION"})
        EXPECT_TRUE(fields.count(key)) << key << " is missing";
    EXPECT_EQ(fields["LICENSE"], "GPL-2.0-or-later");
    EXPECT_EQ(fields["LIBRARY"], "velk");
    std::smatch m;
    const std::string cmake = slurp(sourceDir() / "CMakeLists.txt");
    ASSERT_TRUE(std::regex_search(cmake, m, std::regex(R"(project\(velk\s+VERSION\s+([0-9.]+))")));
    EXPECT_EQ(fields["VERSION"], m[1].str());
    ASSERT_GE(top().boxes.size(), 2u);
    EXPECT_EQ(top().boxes.front().cls(), cls()) << "the title box";
    EXPECT_EQ(shownText(top().boxes[1].atoms), "- " + fields["DESCRIPTION"]);
    std::set<std::string> inlet = selectorsOf(GetParam().dims, true);
    inlet.insert("signal");
    EXPECT_EQ(wordsOf(fields["INLET_0"]), inlet);
    EXPECT_TRUE(startsWith(fields["OUTLET_0"], "anything: infos on masses")) << fields["OUTLET_0"];
    EXPECT_TRUE(startsWith(fields["OUTLET_1"], "anything: control")) << fields["OUTLET_1"];
}

TEST_P(SignalHelp, WindowsFitALaptopAndBoxesAndWiresDoNotCollide)
{
    EXPECT_EQ(layoutFaults(canvases, 1000, 668), std::vector<std::string>{}) << path;
}

// Every message box of the top level clicked once, in order, after the string was built on
// load: the wrong messages print exactly the report the comment under each shows, and no other
// box prints anything.
TEST_P(SignalHelp, WrongMessagesPrintTheReportsTheirCommentsShow)
{
    const std::vector<int> messages = messageBoxes();
    const int build = buildBox();
    ASSERT_GE(build, 0) << "no build box under the [loadbang]";
    std::ostringstream extra;
    int next = int(top().boxes.size());
    for (int m : messages) {
        extra << "#X obj 0 0 r velkhelp-click-" << m << ";\n#X connect " << next++ << " 0 " << m << " 0;\n";
    }
    extra << "#X obj 0 0 r velkhelp-mark;\n#X obj 0 0 velkprobe mark;\n#X connect " << next << " 0 " << next + 1
          << " 0;\n";
    ScratchDir scratch;
    ASSERT_FALSE(scratch.dir.empty());
    const fs::path file = wrapped(scratch, "clicked.pd", extra.str());
    RunOptions o = closingRunOptions(scratch, kPdLeaksOnClosing);
    o.extra_args = {"-open", quitter(scratch, "clicked.pd").string()};
    for (int m : messages) {
        if (m == build) continue;
        o.send.push_back("velkhelp-mark box" + std::to_string(m));
        o.send.push_back("velkhelp-click-" + std::to_string(m) + " bang");
    }
    const RunResult r = run_pd(file.string(), o);
    ASSERT_PD_OK(r);
    std::map<std::string, std::vector<std::string>> reports;
    std::string mark = "load";
    for (const std::string &l : r.lines) {
        if (startsWith(l, "mark: "))
            mark = l.substr(6);
        else if (!startsWith(l, cls() + "-right: ") && !startsWith(l, cls() + "-left: "))
            reports[mark].push_back(l);
    }
    int wrong = 0;
    for (int m : messages) {
        if (m == build) continue;
        const PatchBox &b = top().boxes[size_t(m)];
        std::string comment;
        for (const PatchBox &u : top().boxes)
            if (u.kind == "text" && u.y > b.y && u.y - b.y <= 40 && u.x >= b.x && u.x - b.x <= 20)
                comment = shownText(u.atoms);
        const std::vector<std::string> &got = reports["box" + std::to_string(m)];
        if (startsWith(comment, cls() + " - ")) {
            ++wrong;
            EXPECT_EQ(shownInPdWindow(got), comment) << describeBox(b);
        }
        else {
            EXPECT_EQ(got, std::vector<std::string>{}) << describeBox(b);
        }
    }
    EXPECT_GE(wrong, 5);
    EXPECT_EQ(reports["load"], std::vector<std::string>{});
}

// The magnitude of the signal's spectrum at f Hz (a Hann window over all of it).
double magnitudeAt(const std::vector<double> &x, double f, double sr)
{
    const double pi = std::acos(-1.0);
    double re = 0, im = 0;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * pi * double(i) / double(n - 1));
        re += w * x[i] * std::cos(2 * pi * f * double(i) / sr);
        im -= w * x[i] * std::sin(2 * pi * f * double(i) / sr);
    }
    return std::hypot(re, im);
}

// The sound on, the string struck: the left tap's signal has its strongest peak near the
// first mode at the frequency the string's masses and links give by the step's dispersion
// relation, cos(w) = 1 - (2K/M) sin^2(pi / (2(n + 1))), within one part in a thousand, and the
// help states that frequency.
TEST_P(SignalHelp, TheStruckStringRingsAtThePitchItsHelpStates)
{
    const int build = buildBox(), example = exampleObject();
    ASSERT_GE(build, 0);
    ASSERT_GE(example, 0);
    int strike = -1;
    for (const std::vector<int> &e : top().connects)
        if (e.size() == 4 && top().boxes[size_t(e[2])].cls() == "vline~") strike = e[0];
    ASSERT_GE(strike, 0) << "no message box into the [vline~]";
    // the string's masses, their M and the links' K, from the build box
    const std::vector<std::string> a = top().boxes[size_t(build)].atoms;
    int masses = 0;
    double K = 0, M = 0;
    for (size_t i = 0; i + 5 < a.size(); ++i) {
        if (a[i] == "mass" && a[i + 1] == "string") ++masses, M = std::atof(a[i + 3].c_str());  // Id mobile M
        if (a[i] == "link" && a[i + 1] == "spring") K = std::atof(a[i + 4].c_str());
    }
    ASSERT_GT(masses, 0);
    ASSERT_GT(K, 0);
    const double pi = std::acos(-1.0), sr = 44100;
    const double s = std::sin(pi / (2 * (masses + 1)));
    const double f1 = std::acos(1 - 2 * K / M * s * s) * sr / (2 * pi);
    bool stated = false;
    for (const PatchBox &b : top().boxes)
        stated |=
            b.kind == "text" && shownText(b.atoms).find(std::to_string(std::lround(f1)) + " Hz") != std::string::npos;
    EXPECT_TRUE(stated) << "the help does not state " << std::lround(f1) << " Hz";

    const int n = int(top().boxes.size());
    std::ostringstream extra;
    extra << "#X obj 0 0 table velkhelp-sound 32768;\n#X obj 0 0 tabwrite~ velkhelp-sound;\n"
          << "#X obj 0 0 r velkhelp-record;\n#X obj 0 0 r velkhelp-strike;\n"
          << "#X obj 0 0 r velkhelp-print;\n#X obj 0 0 array get velkhelp-sound;\n#X obj 0 0 velkprobe sound;\n"
          << "#X connect " << example << " 0 " << n + 1 << " 0;\n#X connect " << n + 2 << " 0 " << n + 1 << " 0;\n"
          << "#X connect " << n + 3 << " 0 " << strike << " 0;\n#X connect " << n + 4 << " 0 " << n + 5 << " 0;\n"
          << "#X connect " << n + 5 << " 0 " << n + 6 << " 0;\n";
    ScratchDir scratch;
    ASSERT_FALSE(scratch.dir.empty());
    const fs::path file = wrapped(scratch, "struck.pd", extra.str());
    RunOptions o = closingRunOptions(scratch, kPdLeaksOnClosing);
    o.extra_args = {"-r", "44100", "-open", quitter(scratch, "struck.pd", "\\; velkhelp-print bang ").string()};
    o.send = {"pd dsp 1", "velkhelp-strike bang", "velkhelp-record bang"};
    const RunResult r = run_pd(file.string(), o);
    ASSERT_PD_OK(r);
    const std::vector<std::string> printed = r.from("sound");
    ASSERT_EQ(printed.size(), 1u) << r.describe();
    std::vector<double> x = numbersAfter(printed[0], 1);
    ASSERT_EQ(x.size(), 32768u);
    double peak = 0, at = 0;
    for (double f = 0.9 * f1; f <= 1.1 * f1; f += 0.02) {
        const double m = magnitudeAt(x, f, sr);
        if (m > peak) peak = m, at = f;
    }
    EXPECT_NEAR(at / f1, 1.0, 1e-3) << "the peak at " << at << " Hz, the first mode at " << f1 << " Hz";
    EXPECT_GT(peak, 10 * magnitudeAt(x, 0.9 * f1, sr)) << "no peak near " << f1 << " Hz";
    double loudest = 0;
    for (double v : x) loudest = std::max(loudest, std::fabs(v) * 100);
    EXPECT_GT(loudest, 0.01) << "too quiet";
    EXPECT_LT(loudest, 0.5) << "louder than the help's [clip~]";
}

INSTANTIATE_TEST_SUITE_P(SignalObjects, SignalHelp, ::testing::ValuesIn(kSignalCases),
                         [](const ::testing::TestParamInfo<HelpCase> &info) {
                             std::string name = info.param.cls;
                             return name.substr(0, name.size() - 1) + "_tilde";
                         });

}  // namespace
