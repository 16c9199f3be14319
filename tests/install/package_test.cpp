// The deken package (scripts/deken.sh) as Pd's package manager gets it: its name says the
// platforms it holds, its checksum and object list agree with it, it unpacks into one folder
// velk/ holding this platform's objects, and every help patch in it opens in this platform's
// Pd from a fresh folder, with nothing else on Pd's path, each object loaded from the package.
// Run in this machine's Pd as "package.*" and in each other platform's (tests/platforms.cmake)
// as "arm64.package.*" and so on.
#include "install_support.h"
#include "patch_file.h"
#include "pd_harness.h"
#include "velk_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace velk::pdtest;
namespace fs = std::filesystem;

namespace {

std::string envOr(const char *name, const std::string &fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// This platform's: deken's name of it, and its objects' file extension.
const std::string kPlatform = envOr("VELK_PD_DEKEN", VELK_NATIVE_DEKEN);
const std::string kExtension = envOr("VELK_PD_EXTENSION", VELK_NATIVE_EXTENSION);

// The one .dek in the package folder.
fs::path findPackage(std::string &why)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(VELK_DEKEN_DIR, ec))
        if (e.path().extension() == ".dek") found.push_back(e.path());
    if (found.size() == 1) return found[0];
    why = std::to_string(found.size()) + " packages in " + std::string(VELK_DEKEN_DIR) +
          ", not one: make it with scripts/deken.sh";
    return {};
}

// The object list: each object's name and description.
std::vector<std::pair<std::string, std::string>> objectList(const fs::path &dek)
{
    std::vector<std::pair<std::string, std::string>> objects;
    for (const std::string &line : splitLines(slurp(dek.string() + ".txt"))) {
        const size_t tab = line.find('\t');
        objects.emplace_back(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return objects;
}

class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        why = new std::string;
        dek = new fs::path(findPackage(*why));
        tmp = new TempDir;
        fresh = new fs::path(tmp->dir / "externals");
        empty = new fs::path(tmp->dir / "empty");
        fs::create_directories(*fresh);
        fs::create_directories(*empty);
        // as deken does: the zip unpacked into a folder of Pd's path
        if (!dek->empty())
            unpacked = new Command(run({VELK_CMAKE_COMMAND, "-E", "chdir", fresh->string(), VELK_CMAKE_COMMAND,
                                        "-E", "tar", "xf", dek->string()}));
    }
    static void TearDownTestSuite()
    {
        delete unpacked;
        delete empty;
        delete fresh;
        delete tmp;
        delete dek;
        delete why;
    }
    void SetUp() override
    {
        ASSERT_FALSE(dek->empty()) << *why;
        ASSERT_EQ(unpacked->status, 0) << describe(*unpacked);
    }

    static fs::path pkg() { return *fresh / "velk"; }
    // An object of the list that is no abstraction of the package is compiled.
    static bool compiled(const std::string &object) { return !fs::exists(pkg() / (object + ".pd")); }

    static std::string *why;
    static fs::path *dek, *fresh, *empty;
    static TempDir *tmp;
    static Command *unpacked;
};
std::string *Package::why;
fs::path *Package::dek, *Package::fresh, *Package::empty;
TempDir *Package::tmp;
Command *Package::unpacked;

// deken's own pattern of a package's name: the library, [vVERSION], then (OS-CPU-FLOATSIZE)
// once for each platform. Beside the .dek, its SHA-256 and its object list, one line for each
// help patch of the package.
TEST_F(Package, NameChecksumAndObjectListAgreeWithIt)
{
    const std::string name = dek->filename().string();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, std::regex(R"(([^\[\]\(\)]+)\[v([^\[\]\(\)]+)\]((\([^\[\]\(\)]+\))+)\.dek)")))
        << name;
    EXPECT_EQ(m[1].str(), "velk");
    EXPECT_EQ(m[2].str(), VELK_VERSION);
    EXPECT_NE(m[3].str().find("(" + kPlatform + ")"), std::string::npos) << name << " lacks " << kPlatform;

    const Command sum = run({VELK_CMAKE_COMMAND, "-E", "sha256sum", dek->string()});
    ASSERT_EQ(sum.status, 0) << describe(sum);
    EXPECT_EQ(slurp(dek->string() + ".sha256"), sum.output.substr(0, 64));

    std::set<std::string> listed, helped;
    for (const auto &[object, description] : objectList(*dek)) {
        listed.insert(object);
        EXPECT_FALSE(description.empty()) << object;
        EXPECT_EQ(description.find_first_of("\\\t"), std::string::npos) << object << ": " << description;
    }
    for (const fs::directory_entry &e : fs::directory_iterator(pkg())) {
        const std::string f = e.path().filename().string();
        if (f.size() > 8 && f.compare(f.size() - 8, 8, "-help.pd") == 0) helped.insert(f.substr(0, f.size() - 8));
    }
    EXPECT_EQ(listed, helped);
    EXPECT_TRUE(listed.count("velk2D"));
}

// One folder velk/ and nothing beside it; in it, every compiled object of the list for this
// platform, and README and LICENSE.
TEST_F(Package, UnpacksIntoOneFolderWithThisPlatformsObjects)
{
    std::vector<std::string> top;
    for (const fs::directory_entry &e : fs::directory_iterator(*fresh)) top.push_back(e.path().filename().string());
    EXPECT_EQ(top, std::vector<std::string>{"velk"});
    for (const auto &[object, description] : objectList(*dek)) {
        if (compiled(object)) {
            EXPECT_TRUE(fs::exists(pkg() / (object + kExtension))) << object << kExtension;
        }
    }
    EXPECT_TRUE(fs::exists(pkg() / "README.md"));
    EXPECT_TRUE(fs::exists(pkg() / "LICENSE"));
}

// Every help patch opens without a word, its objects loaded from the package folder, and
// closes again (which frees the objects).
TEST_F(Package, EveryHelpPatchOpensWithItsObjectsFromThePackage)
{
    for (const auto &[object, description] : objectList(*dek)) {
        SCOPED_TRACE(object);
        const fs::path help = pkg() / (object + "-help.pd");
        RunOptions o = onlyThese({}, *empty);
        o.send = {"pd-" + object + "-help.pd menuclose 1", "pd quit"};
        const RunResult r = run_pd(help.string(), o);
        ASSERT_PD_OK(r);
        if (compiled(object)) {
            EXPECT_TRUE(contains(opened(r), (pkg() / (object + kExtension)).lexically_normal().string()))
                << r.describe();
        }
        EXPECT_EQ(complaints(r), Lines{}) << r.describe();
    }
}

}  // namespace
