// The README's message reference against the message table: every selector of the objects is
// named there, in the first column of one of its tables, and nothing else is.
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

}  // namespace
