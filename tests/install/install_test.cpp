// Installing: `cmake --install` of this build into a temporary prefix, then a fresh headless
// Pd that knows of nothing but the installed folder velk/ loads the objects from there, opens
// their help patches (also by "Help" on an object box, which looks next to the object) and
// the examples; the uninstall script removes exactly what was installed.
//
// Every install here uses the component "velk", so that cmake writes its list of installed
// files to install_manifest_velk.txt and never touches the install_manifest.txt of a real
// install from the same build; a lock keeps test processes running side by side from
// writing that list at the same time.
#include "install_support.h"
#include "patch_file.h"
#include "pd_harness.h"
#include "readme.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace velk::pdtest;
namespace fs = std::filesystem;

namespace {

const fs::path kSourceDir = VELK_SOURCE_DIR;
const fs::path kBuildDir = VELK_BUILD_DIR;
const std::string kConfiguredDir = VELK_CONFIGURED_INSTALL_DIR;  // VELK_INSTALL_DIR, may be empty
// An absolute VELK_INSTALL_DIR would put the files outside any temporary prefix: then no test
// here installs anything.
const bool kInstallsOutsidePrefix = fs::path(kConfiguredDir).is_absolute();
#define SKIP_IF_INSTALLS_OUTSIDE_PREFIX()                                                      \
    if (kInstallsOutsidePrefix) GTEST_SKIP() << "VELK_INSTALL_DIR is absolute: " << kConfiguredDir

// One `cmake --install` of the build, and what it says it installed.
struct Install {
    Command command;
    std::vector<std::string> installed;  // "-- Installing:" and "-- Up-to-date:" lines
    std::vector<std::string> manifest;   // its install manifest, copied right after
};

Install install(const fs::path &prefix, const std::vector<std::pair<std::string, std::string>> &env = {})
{
    Install in;
    const fs::path lockFile = kBuildDir / "velk-install-test.lock";
    const int lock = open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
    if (lock >= 0) flock(lock, LOCK_EX);
    in.command = run({VELK_CMAKE_COMMAND, "--install", kBuildDir.string(), "--prefix", prefix.string(),
                      "--component", "velk"},
                     env);
    in.manifest = splitLines(slurp(kBuildDir / "install_manifest_velk.txt"));
    if (lock >= 0) close(lock);
    for (const std::string &l : splitLines(in.command.output))
        for (const char *mark : {"-- Installing: ", "-- Up-to-date: "})
            if (startsWith(l, mark)) in.installed.push_back(l.substr(std::strlen(mark)));
    return in;
}

// The installed velk/ folder under a prefix, where a build without VELK_INSTALL_DIR puts it
// for any prefix but /usr/local.
fs::path packageDir(const fs::path &prefix)
{
    if (kConfiguredDir.empty()) return prefix / "lib/pd/extra/velk";
    const fs::path d = kConfiguredDir;
    return (d.is_absolute() ? d : prefix / d) / "velk";
}

// Relative paths of the files below dir.
std::set<std::string> filesBelow(const fs::path &dir)
{
    std::set<std::string> files;
    if (!fs::is_directory(dir)) return files;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory()) files.insert(fs::relative(e.path(), dir).string());
    return files;
}

// The pictures README.md shows ("![text](doc/NAME.png)"), as paths relative to it.
std::set<std::string> readmePictures()
{
    const std::string text = slurp(kSourceDir / "README.md");
    std::set<std::string> pictures;
    for (size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
        const size_t open = text.rfind("![", at), end = text.find(')', at);
        if (open == std::string::npos || end == std::string::npos || text.find('\n', open) < at) continue;
        pictures.insert(text.substr(at + 2, end - at - 2));
    }
    return pictures;
}

// What the package holds: the objects, their help patches, the builders and theirs, README,
// the pictures it shows, LICENSE and the examples folder as it is in the source tree, but for
// the Max examples.
std::set<std::string> expectedPackage()
{
    std::set<std::string> files = {"velk-string.pd",      "velk-grid.pd",      "velk-ring.pd",
                                   "velk-string-help.pd", "velk-grid-help.pd", "velk-ring-help.pd",
                                   "README.md",           "LICENSE"};
    for (const char *cls : {"velk", "velk2D", "velk3D", "velk~", "velk2D~", "velk3D~"}) {
        files.insert(std::string(cls) + ".pd_linux");
        files.insert(std::string(cls) + "-help.pd");
    }
    for (const std::string &p : readmePictures()) files.insert(p);
    for (const std::string &f : filesBelow(kSourceDir / "examples")) {
        const std::string name = fs::path(f).filename().string();
        if (name.empty() || name[0] == '.' || name.back() == '~' || startsWith(f, "max/")) continue;
        files.insert("examples/" + f);
    }
    return files;
}

// Where each installed file came from.
fs::path sourceOf(const std::string &file)
{
    if (file.size() > 9 && file.compare(file.size() - 9, 9, ".pd_linux") == 0)
        return kBuildDir / "externals" / file;
    if (startsWith(file, "examples/") || startsWith(file, "doc/") || file == "README.md" || file == "LICENSE")
        return kSourceDir / file;
    if (fs::exists(kSourceDir / "abstractions" / file)) return kSourceDir / "abstractions" / file;
    return kSourceDir / "help" / file;
}

fs::path writePatch(const fs::path &dir, const std::string &name, const std::string &text)
{
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
}

// One install into a temporary prefix for every test of the suite.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tmp = new TempDir;
        home = new fs::path(tmp->dir / "home");
        prefix = new fs::path(*home / ".local");
        empty = new fs::path(tmp->dir / "empty");
        fs::create_directories(*empty);
        result = new Install(kInstallsOutsidePrefix ? Install{} : install(*prefix));
        pkg = new fs::path(packageDir(*prefix));
    }
    static void TearDownTestSuite()
    {
        delete pkg;
        delete result;
        delete empty;
        delete prefix;
        delete home;
        delete tmp;
    }
    void SetUp() override
    {
        SKIP_IF_INSTALLS_OUTSIDE_PREFIX();
        ASSERT_FALSE(tmp->dir.empty());
        ASSERT_EQ(result->command.status, 0) << describe(result->command);
    }

    static TempDir *tmp;
    // Pd searching its standard folders, in the suite's HOME, where the package is in
    // ~/.local/lib/pd/extra; nothing else on the path.
    static RunOptions standardPath()
    {
        RunOptions o = onlyThese({}, *empty);
        o.std_path = true;
        o.env = {{"HOME", home->string()}};
        return o;
    }

    static fs::path *home, *prefix, *empty, *pkg;

    // The three objects were loaded from the package, and each answered "mass a 1 1 ..." sent
    // to inlets in1 to in3 on the outlets a1, b1 and c1.
    static void expectAllThreeFromThePackage(const RunResult &r)
    {
        const std::vector<std::string> files = opened(r);
        for (const char *cls : {"velk", "velk2D", "velk3D"})
            EXPECT_TRUE(contains(files, (*pkg / (std::string(cls) + ".pd_linux")).string())) << cls << "\n"
                                                                                            << r.describe();
        EXPECT_EQ(r.from("a1"), std::vector<std::string>{"Mass 0 a 1 1 1"});
        EXPECT_EQ(r.from("b1"), std::vector<std::string>{"Mass 0 a 1 1 1 2"});
        EXPECT_EQ(r.from("c1"), std::vector<std::string>{"Mass 0 a 1 1 1 2 3"});
    }
    static Install *result;
};
TempDir *Installed::tmp = nullptr;
fs::path *Installed::home = nullptr;
fs::path *Installed::prefix = nullptr;
fs::path *Installed::empty = nullptr;
fs::path *Installed::pkg = nullptr;
Install *Installed::result = nullptr;

// Exactly the package, in one folder velk/, each file as it is in the source or build tree;
// no test library, no sanitized object. The manifest lists what cmake said it installed.
TEST_F(Installed, PutsExactlyThePackageIntoOneFolder)
{
    EXPECT_EQ(filesBelow(*prefix).size(), filesBelow(*pkg).size())
        << "files outside " << *pkg << " under " << *prefix;
    const std::set<std::string> files = filesBelow(*pkg);
    EXPECT_EQ(files, expectedPackage());
    for (const std::string &f : files)
        EXPECT_EQ(slurp(*pkg / f), slurp(sourceOf(f))) << f << " differs from " << sourceOf(f);

    std::set<std::string> listed, said;
    for (const std::string &f : result->manifest) listed.insert(fs::relative(f, *pkg).string());
    for (const std::string &f : result->installed)
        if (!fs::is_directory(f)) said.insert(fs::relative(f, *pkg).string());
    EXPECT_EQ(listed, files);
    EXPECT_EQ(said, files);
}

struct ObjectCase {
    const char *cls;
    std::vector<std::string> messages, out0, out1;
    int signalOutlets = 0;  // before the message outlets
};

void PrintTo(const ObjectCase &c, std::ostream *os) { *os << c.cls; }

// Two masses and a link, one pushed for a step, and the answer to "get massesPos 0".
const ObjectCase kObjects[] = {
    {"velk",
     {"mass a 1 1 0", "mass a 0 1 1", "link l 0 1 1 0", "forceX 0 0.5", "bang", "get massesPos 0"},
     {"massesPosNo 0 0.5"},
     {"Mass 0 a 1 1 0", "Mass 1 a 0 1 1", "Link 0 l 0 1 1 0"}},
    {"velk2D",
     {"mass a 1 1 0 0", "mass a 0 1 1 0", "link l 0 1 1 0", "forceY 0 0.5", "bang", "get massesPos 0"},
     {"massesPosNo 0 0 0.5"},
     {"Mass 0 a 1 1 0 0", "Mass 1 a 0 1 1 0", "Link 0 l 0 1 1 0"}},
    {"velk3D",
     {"mass a 1 1 0 0 0", "mass a 0 1 1 0 0", "link l 0 1 1 0", "forceZ 0 0.5", "bang", "get massesPos 0"},
     {"massesPosNo 0 0 0 0.5"},
     {"Mass 0 a 1 1 0 0 0", "Mass 1 a 0 1 1 0 0", "Link 0 l 0 1 1 0"}},
    {"velk~",
     {"mass a 1 1 0", "mass a 0 1 1", "link l 0 1 1 0", "forceX 0 0.5", "bang", "get massesPos 0"},
     {"massesPosNo 0 0.5"},
     {"Mass 0 a 1 1 0", "Mass 1 a 0 1 1", "Link 0 l 0 1 1 0"},
     1},
    {"velk2D~",
     {"mass a 1 1 0 0", "mass a 0 1 1 0", "link l 0 1 1 0", "forceY 0 0.5", "bang", "get massesPos 0"},
     {"massesPosNo 0 0 0.5"},
     {"Mass 0 a 1 1 0 0", "Mass 1 a 0 1 1 0", "Link 0 l 0 1 1 0"},
     1},
    {"velk3D~",
     {"mass a 1 1 0 0 0", "mass a 0 1 1 0 0", "link l 0 1 1 0", "forceZ 0 0.5", "bang", "get massesPos 0"},
     {"massesPosNo 0 0 0 0.5"},
     {"Mass 0 a 1 1 0 0 0", "Mass 1 a 0 1 1 0 0", "Link 0 l 0 1 1 0"},
     1},
};

class InstalledObject : public Installed, public ::testing::WithParamInterface<ObjectCase> {};

// With the velk/ folder as Pd's only search path, as after adding it under Preferences >
// Path: the object is loaded from there and answers.
TEST_P(InstalledObject, LoadsFromTheFolderAndAnswers)
{
    const ObjectCase &c = GetParam();
    Patch p;
    std::vector<std::string> tags(size_t(c.signalOutlets), "");
    tags.push_back("out0");
    tags.push_back("out1");
    p.wired(c.cls, "in", tags);
    p.send_all("in", c.messages);
    const RunResult r = p.run(onlyThese({*pkg}, *empty));
    ASSERT_PD_OK(r);
    EXPECT_TRUE(contains(opened(r), (*pkg / (std::string(c.cls) + ".pd_linux")).string())) << r.describe();
    EXPECT_EQ(r.from("out0"), c.out0) << r.describe();
    EXPECT_EQ(r.from("out1"), c.out1) << r.describe();
    EXPECT_EQ(complaints(r), std::vector<std::string>{}) << r.describe();
}

// The installed help patch, opened with no search path at all: every box creates from the
// folder it lies in.
TEST_P(InstalledObject, HelpPatchOpensWithoutAWord)
{
    const std::string cls = GetParam().cls;
    const fs::path help = *pkg / (cls + "-help.pd");
    RunOptions o = onlyThese({}, *empty);
    o.send = {"pd-" + cls + "-help.pd menuclose 1", "pd quit"};
    const RunResult r = run_pd(help.string(), o);
    ASSERT_PD_OK(r);
    EXPECT_TRUE(contains(opened(r), (*pkg / (cls + ".pd_linux")).string())) << r.describe();
    EXPECT_EQ(complaints(r), std::vector<std::string>{}) << r.describe();
}

// "Help" on an object box (what the box's right-click menu sends) opens the help patch that
// lies next to the object. The patch is elsewhere and Pd searches its standard folders only,
// where velk/ is in ~/.local/lib/pd/extra: [velk] is found there as velk/velk.pd_linux, and
// [declare -path velk] adds the package folder for the other two.
TEST_P(InstalledObject, HelpOnTheBoxOpensThePatchNextToTheObject)
{
    if (!kConfiguredDir.empty()) GTEST_SKIP() << "VELK_INSTALL_DIR is set to " << kConfiguredDir;
    const std::string cls = GetParam().cls;
    TempDir patchDir;
    ASSERT_FALSE(patchDir.dir.empty());
    const fs::path patch = writePatch(patchDir.dir, "user.pd",
                                      "#N canvas 0 0 400 300 12;\n#X declare -path velk;\n"
                                      "#X obj 40 40 " + cls + ";\n");
    RunOptions o = standardPath();
    o.send = {"pd-user.pd done-popup 2 45 48", "pd-" + cls + "-help.pd menuclose 1", "pd quit"};
    const RunResult r = run_pd(patch.string(), o);
    ASSERT_PD_OK(r);
    const std::vector<std::string> files = opened(r);
    EXPECT_TRUE(contains(files, (*pkg / (cls + ".pd_linux")).string())) << r.describe();
    EXPECT_TRUE(contains(files, (*pkg / (cls + "-help.pd")).string())) << r.describe();
    // a help patch that did not open could not be closed: "pd-...: no such object"
    EXPECT_EQ(complaints(r), std::vector<std::string>{}) << r.describe();
}

INSTANTIATE_TEST_SUITE_P(Objects, InstalledObject, ::testing::ValuesIn(kObjects),
                         [](const ::testing::TestParamInfo<ObjectCase> &info) {
                             std::string name = info.param.cls;
                             if (name.back() == '~') name = name.substr(0, name.size() - 1) + "_tilde";
                             return name;
                         });

// [velk] with nothing but Pd's standard folders, no declare: Pd looks for NAME/NAME.pd_linux
// in each folder it searches.
TEST_F(Installed, VelkIsFoundInThePackageFolderWithoutADeclare)
{
    if (!kConfiguredDir.empty()) GTEST_SKIP() << "VELK_INSTALL_DIR is set to " << kConfiguredDir;
    Patch p = object_patch("velk");
    p.send("in", "mass a 1 1 3");
    const RunResult r = p.run(standardPath());
    ASSERT_PD_OK(r);
    EXPECT_TRUE(contains(opened(r), (*pkg / "velk.pd_linux").string())) << r.describe();
    EXPECT_EQ(r.from("out1"), std::vector<std::string>{"Mass 0 a 1 1 3"}) << r.describe();
}

// The velk classes an example holds, in any of its canvases and in the examples it holds as
// abstractions ([pluck] in demo.pd is examples/pluck.pd).
std::set<std::string> velkClassesOf(const fs::path &example)
{
    std::set<std::string> classes;
    for (const PatchCanvas &c : parsePatchFile(slurp(example)))
        for (const PatchBox &b : c.boxes) {
            if (b.kind != "obj") continue;
            const std::string cls = b.cls();
            if (cls == "velk" || cls == "velk2D" || cls == "velk3D") {
                classes.insert(cls);
            } else if (!cls.empty() && cls.find('/') == std::string::npos && cls != example.stem().string() &&
                       fs::exists(example.parent_path() / (cls + ".pd"))) {
                const std::set<std::string> inner = velkClassesOf(example.parent_path() / (cls + ".pd"));
                classes.insert(inner.begin(), inner.end());
            }
        }
    return classes;
}

// Where Pd looks when a user opens an installed example: in the velk/ folder, as after adding
// it under Preferences > Path; or in Pd's standard folders only, where velk/ lies in
// ~/.local/lib/pd/extra and nothing but the example's own [declare -path ..] names velk/.
enum class SearchPath { PackageFolder, StandardOnly };

const char *nameOf(SearchPath p) { return p == SearchPath::StandardOnly ? "StandardPathOnly" : "PackageFolderOnThePath"; }

void PrintTo(SearchPath p, std::ostream *os) { *os << nameOf(p); }

class InstalledExamples : public Installed, public ::testing::WithParamInterface<SearchPath> {};

// Every installed example opens without a complaint from Pd, every box in it creates, and
// every velk object it holds is loaded from the installed velk/ folder.
TEST_P(InstalledExamples, OpenAndEveryBoxCreates)
{
    const bool standard = GetParam() == SearchPath::StandardOnly;
    if (standard && !kConfiguredDir.empty()) GTEST_SKIP() << "VELK_INSTALL_DIR is set to " << kConfiguredDir;
    std::vector<fs::path> examples;
    for (const std::string &f : filesBelow(*pkg / "examples"))
        if (fs::path(f).extension() == ".pd") examples.push_back(*pkg / "examples" / f);
    ASSERT_FALSE(examples.empty());
    std::set<std::string> used;
    for (const fs::path &e : examples) {
        SCOPED_TRACE(e.filename().string());
        // an example drawn with Gem finds Gem on Pd's standard path only, where Debian puts it
        if (!standard && slurp(e).find("-lib Gem") != std::string::npos) continue;
        RunOptions o = standard ? standardPath() : onlyThese({*pkg}, *empty);
        o.send = {"pd quit"};
        const RunResult r = run_pd(e.string(), o);
        EXPECT_TRUE(r.clean_exit()) << r.describe();
        // Pd names a box that does not create on the line before its "couldn't create"
        std::vector<std::string> uncreated;
        for (size_t i = 1; i < r.lines.size(); ++i)
            if (r.lines[i].find("couldn't create") != std::string::npos) uncreated.push_back(r.lines[i - 1]);
        EXPECT_EQ(uncreated, std::vector<std::string>{});
        EXPECT_EQ(complaints(r), std::vector<std::string>{}) << r.describe();
        const std::vector<std::string> files = opened(r);
        for (const std::string &cls : velkClassesOf(e)) {
            used.insert(cls);
            EXPECT_TRUE(contains(files, (*pkg / (cls + ".pd_linux")).string())) << cls << "\n" << r.describe();
        }
    }
    EXPECT_FALSE(used.empty()) << "no example holds a velk object";
}

INSTANTIATE_TEST_SUITE_P(Examples, InstalledExamples,
                         ::testing::Values(SearchPath::PackageFolder, SearchPath::StandardOnly),
                         [](const ::testing::TestParamInfo<SearchPath> &info) {
                             return std::string(nameOf(info.param));
                         });

// Where velk/ goes when no VELK_INSTALL_DIR was configured: lib/pd-externals under /usr/local,
// lib/pd/extra under any other prefix, staged with DESTDIR.
TEST(InstallFolder, FollowsThePrefix)
{
    if (!kConfiguredDir.empty()) GTEST_SKIP() << "VELK_INSTALL_DIR is set to " << kConfiguredDir;
    const struct {
        const char *prefix, *folder;
    } cases[] = {
        {"/usr/local", "usr/local/lib/pd-externals/velk"},
        {"/usr/local/", "usr/local/lib/pd-externals/velk"},
        {"/usr", "usr/lib/pd/extra/velk"},
        {"/home/someone/.local", "home/someone/.local/lib/pd/extra/velk"},
        {"/opt/pd", "opt/pd/lib/pd/extra/velk"},
    };
    for (const auto &c : cases) {
        TempDir stage;
        ASSERT_FALSE(stage.dir.empty());
        const Install in = install(c.prefix, {{"DESTDIR", stage.dir.string()}});
        ASSERT_EQ(in.command.status, 0) << describe(in.command);
        EXPECT_EQ(filesBelow(stage.dir / c.folder), expectedPackage()) << c.prefix;
        EXPECT_EQ(filesBelow(stage.dir).size(), expectedPackage().size()) << c.prefix << ": files elsewhere";
    }
}

// Pd's standard search path holds ~/.local/lib/pd/extra: installed with --prefix ~/.local,
// the three objects load with no -path at all, [declare -path velk] naming the package.
TEST_F(Installed, AllThreeLoadThroughPdsStandardPathWithADeclare)
{
    if (!kConfiguredDir.empty()) GTEST_SKIP() << "VELK_INSTALL_DIR is set to " << kConfiguredDir;
    Patch p;
    p.raw("#X declare -path velk;", 0);
    p.wired("velk", "in1", {"", "a1"});
    p.wired("velk2D", "in2", {"", "b1"});
    p.wired("velk3D", "in3", {"", "c1"});
    p.send("in1", "mass a 1 1 1").send("in2", "mass a 1 1 1 2").send("in3", "mass a 1 1 1 2 3");
    const RunResult r = p.run(standardPath());
    ASSERT_PD_OK(r);
    expectAllThreeFromThePackage(r);
}

// Right after the install, with Pd's standard folders only and no declare, each class creates
// under its library-qualified name: Pd finds velk/velk2D.pd_linux in ~/.local/lib/pd/extra and
// asks for the class "velk/velk2D", under which each object also registers. Each box answers
// as its class, and nothing but the installed files is loaded.
TEST_F(Installed, QualifiedNamesCreateThroughPdsStandardPath)
{
    if (!kConfiguredDir.empty()) GTEST_SKIP() << "VELK_INSTALL_DIR is set to " << kConfiguredDir;
    Patch p;
    p.wired("velk/velk2D", "in2", {"", "b1"});
    p.wired("velk/velk3D", "in3", {"", "c1"});
    p.wired("velk/velk", "in1", {"", "a1"});
    p.send("in1", "mass a 1 1 1").send("in2", "mass a 1 1 1 2").send("in3", "mass a 1 1 1 2 3");
    p.send("in2", "forceZ 0 1").send("in1", "forceY 0 1");
    const RunResult r = p.run(standardPath());
    ASSERT_PD_OK(r);
    expectAllThreeFromThePackage(r);
    // the reports name the class, whatever name the box was created by
    EXPECT_EQ(complaints(r), (std::vector<std::string>{"error: velk2D - forceZ : Unknown message",
                                                        "error: velk - forceY : Unknown message"}))
        << r.describe();
}

// The README's install (cmake --install build --prefix ~/.local, which the suite does in a HOME
// of its own), then its first patch, box for box and wire for wire, in a Pd with its standard
// folders only: every box creates, the builder and the object come from the package, and the
// string sounds once it is plucked, and fades.
TEST_F(Installed, TheReadmesFirstPatchSoundsAfterTheReadmesInstall)
{
    if (!kConfiguredDir.empty()) GTEST_SKIP() << "VELK_INSTALL_DIR is set to " << kConfiguredDir;
    bool installs = false;
    for (const CodeBlock &b : codeBlocks(readmeSection("Install")))
        for (const std::string &l : b.lines) installs |= startsWith(l, "cmake --install build --prefix ~/.local ");
    EXPECT_TRUE(installs) << "the README installs otherwise than this test";

    const std::vector<CodeBlock> blocks = codeBlocks(readmeSection("A first patch"));
    ASSERT_FALSE(blocks.empty());
    const FirstPatch first = readFirstPatch(blocks.front().lines);
    const int build = first.find("bang", true), pitch = first.find("110", true), pluck = first.find("forceX 16 0.2", true);
    const int toggle = first.find("tgl", false), route = first.find("route massesPosXL", false);
    const int hip = first.find("hip~ 5", false);
    ASSERT_TRUE(build >= 0 && pitch >= 0 && pluck >= 0 && toggle >= 0 && route >= 0 && hip >= 0)
        << "the first patch has changed: this test clicks [bang(, [110(, [forceX 16 0.2( and the toggle";
    // clicks by receivers, and probes on the list and on the sound's level
    int n = int(first.boxes.size());
    std::string more, wires;
    auto add = [&](const std::string &box) {
        more += "#X obj 300 " + std::to_string(20 + 30 * n) + " " + box + ";\n";
        return n++;
    };
    for (const auto &[box, name] : std::vector<std::pair<int, std::string>>{
             {build, "first-build"}, {pitch, "first-pitch"}, {pluck, "first-pluck"}, {toggle, "first-toggle"}})
        wires += "#X connect " + str(add("r " + name)) + " 0 " + str(box) + " 0;\n";
    wires += "#X connect " + str(route) + " 0 " + str(add("velkprobe wave")) + " 0;\n";
    const int env = add("env~ 4096");
    wires += "#X connect " + str(hip) + " 0 " + str(env) + " 0;\n";
    wires += "#X connect " + str(env) + " 0 " + str(add("velkprobe level")) + " 0;\n";
    const fs::path patch = writePatch(tmp->dir, "first.pd", firstPatchFile(first, more, wires));
    const fs::path driver = writePatch(
        tmp->dir, "driver.pd",
        "#N canvas 0 0 300 300 12;\n#X obj 10 10 loadbang;\n#X obj 10 40 delay 100;\n"
        "#X msg 10 70 \\; first-build bang \\; first-pitch bang \\; pd dsp 1 \\; first-toggle 1;\n"
        "#X obj 10 110 delay 300;\n#X msg 10 140 \\; first-pluck bang;\n#X obj 10 180 delay 2000;\n"
        "#X msg 10 210 \\; pd-first.pd menuclose 1 \\; pd quit;\n"
        "#X connect 0 0 1 0;\n#X connect 1 0 2 0;\n#X connect 0 0 3 0;\n#X connect 3 0 4 0;\n"
        "#X connect 0 0 5 0;\n#X connect 5 0 6 0;\n");
    RunOptions o = standardPath();
    o.extra_args.push_back("-open");
    o.extra_args.push_back(driver.string());
    const RunResult r = run_pd(patch.string(), o);
    ASSERT_PD_OK(r);
    EXPECT_EQ(complaints(r), std::vector<std::string>{}) << r.describe();
    const std::vector<std::string> files = opened(r);
    EXPECT_TRUE(contains(files, (*pkg / "velk.pd_linux").string())) << r.describe();
    EXPECT_TRUE(contains(files, (*pkg / "velk-string.pd").string())) << r.describe();

    // 33 masses, all at 0 until the pluck, then moving, the ends at 0
    const std::vector<std::string> waves = r.from("wave");
    ASSERT_GE(waves.size(), 150u) << r.describe();
    double moved = 0;
    for (const std::string &l : waves) {
        const std::vector<std::string> w = words(l);
        ASSERT_EQ(w.size(), 34u) << l;
        EXPECT_EQ(w[1], "0");
        EXPECT_EQ(w[33], "0");
        for (size_t i = 1; i < w.size(); ++i) moved = std::max(moved, std::fabs(std::stod(w[i])));
    }
    EXPECT_GT(moved, 0.05) << "the pluck does not move the string";
    std::vector<double> db;
    for (const std::string &l : r.from("level")) db.push_back(std::stod(l.substr(l.find(' ') + 1)));
    ASSERT_GE(db.size(), 20u);
    EXPECT_LT(db[2], 1.0) << "sound before the pluck";
    const double loud = *std::max_element(db.begin(), db.end());
    EXPECT_GT(loud, 60.0) << "the string does not sound";
    EXPECT_LT(db.back(), loud - 1.0) << "the string does not fade";
}

// The build folder as Pd's search path (pd -path build/externals): each help patch lies next
// to its built object, as it is in help/, and "Help" on a box of the object opens it from there.
TEST(BuildFolder, HelpOnTheBoxOpensThePatchNextToTheBuiltObject)
{
    const fs::path built = kBuildDir / "externals";
    TempDir tmp;
    ASSERT_FALSE(tmp.dir.empty());
    const fs::path empty = tmp.dir / "empty";
    fs::create_directories(empty);
    for (const std::string cls : {"velk", "velk2D", "velk3D", "velk~", "velk2D~", "velk3D~"}) {
        SCOPED_TRACE(cls);
        const fs::path help = built / (cls + "-help.pd");
        ASSERT_TRUE(fs::exists(built / (cls + ".pd_linux")));
        ASSERT_TRUE(fs::exists(help));
        EXPECT_EQ(slurp(help), slurp(kSourceDir / "help" / (cls + "-help.pd")));
        const fs::path patch =
            writePatch(tmp.dir, "user-" + cls + ".pd", "#N canvas 0 0 400 300 12;\n#X obj 40 40 " + cls + ";\n");
        RunOptions o = onlyThese({built}, empty);
        o.env = {{"HOME", tmp.dir.string()}};
        o.send = {"pd-user-" + cls + ".pd done-popup 2 45 48", "pd-" + cls + "-help.pd menuclose 1", "pd quit"};
        const RunResult r = run_pd(patch.string(), o);
        ASSERT_PD_OK(r);
        const std::vector<std::string> files = opened(r);
        EXPECT_TRUE(contains(files, (built / (cls + ".pd_linux")).lexically_normal().string())) << r.describe();
        EXPECT_TRUE(contains(files, help.lexically_normal().string())) << r.describe();
        EXPECT_EQ(complaints(r), std::vector<std::string>{}) << r.describe();
    }
}

// The uninstall script, as the "uninstall" target runs it, with the manifest of an install:
// every installed file goes, and velk/ with the folders in it once they are empty; a file
// of someone else's beside velk/ stays, and so does a file of the user's inside velk/
// (with the folders that hold it).
TEST(Uninstall, RemovesWhatWasInstalledAndNothingElse)
{
    SKIP_IF_INSTALLS_OUTSIDE_PREFIX();
    for (const bool userFile : {false, true}) {
        SCOPED_TRACE(userFile ? "with a file of the user's in velk/" : "velk/ as installed");
        TempDir tmp;
        ASSERT_FALSE(tmp.dir.empty());
        const fs::path prefix = tmp.dir / "prefix";
        const Install in = install(prefix);
        ASSERT_EQ(in.command.status, 0) << describe(in.command);
        const fs::path pkg = packageDir(prefix);
        ASSERT_EQ(filesBelow(pkg), expectedPackage());
        std::ofstream(pkg.parent_path() / "other.pd") << "#N canvas 0 0 100 100 12;\n";
        if (userFile) std::ofstream(pkg / "examples" / "mine.pd") << "#N canvas 0 0 100 100 12;\n";

        const fs::path manifest = tmp.dir / "install_manifest.txt";
        std::ofstream out(manifest);
        for (const std::string &f : in.manifest) out << f << "\n";
        out.close();
        const Command u = run({VELK_CMAKE_COMMAND, "-DVELK_INSTALL_MANIFEST=" + manifest.string(), "-P",
                               (kSourceDir / "cmake/velk_uninstall.cmake").string()});
        ASSERT_EQ(u.status, 0) << describe(u);
        for (const std::string &f : in.manifest) EXPECT_FALSE(fs::exists(f)) << f;
        EXPECT_TRUE(fs::exists(pkg.parent_path() / "other.pd"));
        if (userFile) {
            EXPECT_EQ(filesBelow(pkg), std::set<std::string>{"examples/mine.pd"});
        } else {
            EXPECT_FALSE(fs::exists(pkg)) << pkg << " is left";
            EXPECT_EQ(filesBelow(prefix), std::set<std::string>{fs::relative(pkg.parent_path() / "other.pd", prefix).string()});
        }
    }
}

// Without a manifest there is nothing to uninstall, and the script says so and fails.
TEST(Uninstall, RefusesWithoutAManifest)
{
    TempDir tmp;
    ASSERT_FALSE(tmp.dir.empty());
    const Command u = run({VELK_CMAKE_COMMAND, "-DVELK_INSTALL_MANIFEST=" + (tmp.dir / "none.txt").string(), "-P",
                           (kSourceDir / "cmake/velk_uninstall.cmake").string()});
    EXPECT_NE(u.status, 0) << describe(u);
    EXPECT_NE(u.output.find("not found"), std::string::npos) << describe(u);
}

} // namespace
