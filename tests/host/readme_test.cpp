// The README against the objects: its message reference names every selector of the message
// table, the signal objects' rows among them (in the first column of one of its tables), and
// nothing else; every example of what the objects answer, sent to the real objects, gives
// exactly the lines it shows; and the test command it gives first is the one CI runs.
#include "readme.h"
#include "velk_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace velk::pdtest;

namespace {

const std::string kReadme = VELK_SOURCE_DIR "/README.md";

// Selectors the reference describes in its prose rather than in a table's first column.
const std::set<std::string> kInProse = {"get"};

// The lines of the README's section "## Message reference", up to the next "## " heading.
std::vector<std::string> referenceSection()
{
    std::ifstream in(kReadme);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0)
            inside = line == "## Message reference";
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

// The words in backticks of a table's first cell, over every row of every table but the
// header and the separator rows.
std::set<std::string> firstColumnNames(const std::vector<std::string> &lines)
{
    std::set<std::string> names;
    bool header = true;  // the first row of a table names its columns
    for (const std::string &line : lines) {
        if (line.rfind("|", 0) != 0) {
            header = true;
            continue;
        }
        if (header || line.rfind("|---", 0) == 0) {
            header = false;
            continue;
        }
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            names.insert(cell.substr(open + 1, close - open - 1));
            open = close;
        }
    }
    return names;
}

TEST(Readme, MessageReferenceNamesEverySelectorAndNoOther)
{
    const std::vector<std::string> section = referenceSection();
    ASSERT_FALSE(section.empty()) << kReadme << " has no section \"## Message reference\"";
    const std::set<std::string> named = firstColumnNames(section);
    std::set<std::string> table;
    for (const MessageEntry &e : kMessageTable) table.insert(e.sel);
    for (const MessageEntry &e : velk::messages::signalRows) table.insert(e.sel);

    for (const std::string &sel : table) {
        if (kInProse.count(sel)) continue;
        EXPECT_TRUE(named.count(sel)) << "the message reference has no row for " << sel;
    }
    for (const std::string &name : named) EXPECT_TRUE(table.count(name)) << name << " is no selector of the objects";
    // the selectors of the prose are at least mentioned, in backticks, at the start of a code span
    std::string text;
    for (const std::string &line : section) text += line + "\n";
    for (const std::string &sel : kInProse) {
        EXPECT_TRUE(table.count(sel)) << sel << " is no selector of the objects";
        EXPECT_NE(text.find("`" + sel + " "), std::string::npos) << "the message reference does not describe " << sel;
    }
}

// Each example, in a new object with a [print left] and a [print right] on its outlets, as the
// README says: every click prints exactly the lines under it, reports as the Pd window shows them.
TEST(Readme, EveryExampleIsWhatTheObjectsSay)
{
    const std::vector<Example> examples = readmeExamples();
    EXPECT_GE(examples.size(), 7u) << "the examples of the reference are gone";
    for (const Example &e : examples) {
        SCOPED_TRACE("README.md line " + std::to_string(e.line) + ": [" + e.object + "]");
        Patch p;
        const int o = p.obj(e.object);
        p.connect(p.obj("r in"), 0, o, 0);
        p.connect(o, 0, p.obj("print left"), 0);
        p.connect(o, 1, p.obj("print right"), 0);
        const int mark = p.obj("r mark");
        p.connect(mark, 0, p.obj("print click"), 0);
        Lines expected;
        for (size_t i = 0; i < e.clicks.size(); ++i) {
            p.send("mark", str(int(i)));
            expected.push_back("click: " + str(int(i)));
            p.send_all("in", e.clicks[i].first);
            append(expected, e.clicks[i].second);
        }
        const RunResult r = p.run();
        ASSERT_PD_OK(r);
        Lines shown;
        for (const std::string &l : r.lines) shown.push_back(startsWith(l, "error: ") ? l.substr(7) : l);
        EXPECT_TRUE(SameLines(expected, shown)) << r.describe();
    }
}

// The README opens with two commands; the second, the tests, is what .ci/run runs.
TEST(Readme, ItsTestCommandIsWhatCiRuns)
{
    const std::vector<CodeBlock> blocks = codeBlocks(readmeSection("Try it"));
    ASSERT_FALSE(blocks.empty()) << "no commands under \"## Try it\"";
    std::vector<std::string> commands;
    for (std::string l : blocks.front().lines) {
        l = l.substr(0, l.find('#'));
        while (!l.empty() && l.back() == ' ') l.pop_back();
        commands.push_back(l);
    }
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], "bash scripts/demo.sh");
    EXPECT_EQ(commands[1], "bash scripts/test.sh");
    std::vector<std::string> ci;
    std::istringstream in(slurp(std::string(VELK_SOURCE_DIR) + "/.ci/run"));
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#' && !startsWith(l, "set ") && !startsWith(l, "cd ")) ci.push_back(l);
    EXPECT_EQ(ci, std::vector<std::string>{commands[1]});
}

}  // namespace
