// Reading README.md in tests: its sections, its fenced code blocks, the examples of what the
// objects answer (a block that starts with an object box alone, "[velk2D]", then lines "> ..."
// of messages clicked and the lines Pd prints), and the first patch, written as chains of boxes
// ("[a] → [b( → right inlet of [c]").
#pragma once

#include "patch_file.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velk::pdtest {

inline std::string readmeText() { return slurp(std::string(VELK_SOURCE_DIR) + "/README.md"); }

// The lines of the section "## TITLE" (the heading's text from its start), up to the next "## ".
inline std::vector<std::string> readmeSection(const std::string &title)
{
    std::istringstream in(readmeText());
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0)
            inside = line.compare(3, title.size(), title) == 0;
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

struct CodeBlock {
    int line = 0;  // of README.md, where the block's first line is
    std::vector<std::string> lines;
};

// Every fenced code block of the lines, without its fences.
inline std::vector<CodeBlock> codeBlocks(const std::vector<std::string> &lines, int firstLine = 1)
{
    std::vector<CodeBlock> blocks;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("```", 0) == 0) {
            inside = !inside;
            if (inside) blocks.push_back({firstLine + int(i) + 1, {}});
            continue;
        }
        if (inside) blocks.back().lines.push_back(lines[i]);
    }
    return blocks;
}

inline std::vector<CodeBlock> readmeCodeBlocks()
{
    std::istringstream in(readmeText());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return codeBlocks(lines);
}

// An example of the reference: the object, then each click (the messages of a message box,
// which its commas separate) with the lines Pd prints after it.
struct Example {
    int line = 0;
    std::string object;
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> clicks;
};

inline std::vector<std::string> messagesOf(const std::string &box)
{
    std::vector<std::string> messages;
    std::istringstream in(box);
    for (std::string m; std::getline(in, m, ',');) {
        const size_t a = m.find_first_not_of(' '), b = m.find_last_not_of(' ');
        if (a != std::string::npos) messages.push_back(m.substr(a, b - a + 1));
    }
    return messages;
}

// The blocks whose first line is one object box and whose second is a click.
inline std::vector<Example> readmeExamples()
{
    std::vector<Example> examples;
    for (const CodeBlock &b : readmeCodeBlocks()) {
        if (b.lines.size() < 2 || b.lines[0].size() < 3 || b.lines[0].front() != '[' || b.lines[0].back() != ']' ||
            b.lines[0].find(' ') != std::string::npos || b.lines[1].rfind("> ", 0) != 0)
            continue;
        Example e{b.line, b.lines[0].substr(1, b.lines[0].size() - 2), {}};
        for (size_t i = 1; i < b.lines.size(); ++i) {
            if (b.lines[i].rfind("> ", 0) == 0)
                e.clicks.push_back({messagesOf(b.lines[i].substr(2)), {}});
            else
                e.clicks.back().second.push_back(b.lines[i]);
        }
        examples.push_back(e);
    }
    return examples;
}

// The first patch: its boxes (object "[text]", message "[text(", the same text being the same
// box) and its connections, one chain a line: "[a] → [b]" joins a's left outlet to b's left
// inlet, "→ right inlet of [b]" to b's second inlet.
struct FirstPatch {
    struct Box {
        std::string text;
        bool message;
    };
    std::vector<Box> boxes;
    std::vector<std::vector<int>> connects;  // from, outlet, to, inlet

    int find(const std::string &text, bool message) const
    {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].text == text && boxes[i].message == message) return int(i);
        return -1;
    }
};

inline FirstPatch readFirstPatch(const std::vector<std::string> &chains)
{
    FirstPatch p;
    const std::string arrow = "→";
    for (const std::string &chain : chains) {
        int last = -1;
        size_t at = 0;
        while (at < chain.size()) {
            size_t next = chain.find(arrow, at);
            std::string part = chain.substr(at, next == std::string::npos ? std::string::npos : next - at);
            at = next == std::string::npos ? chain.size() : next + arrow.size();
            int inlet = 0;
            const size_t open = part.find('[');
            if (open == std::string::npos) continue;
            if (part.find("right inlet of") != std::string::npos) inlet = 1;
            std::string text = part.substr(open + 1);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            const bool message = !text.empty() && text.back() == '(';
            if (!text.empty()) text.pop_back();  // the "(" or "]" that closes the box
            int box = p.find(text, message);
            if (box < 0) {
                p.boxes.push_back({text, message});
                box = int(p.boxes.size()) - 1;
            }
            if (last >= 0) p.connects.push_back({last, 0, box, inlet});
            last = box;
        }
    }
    return p;
}

// The patch file of the first patch as Pd saves it, the boxes one under the other (a [declare]
// also written as the declaration Pd reads when it opens the file).
inline std::string firstPatchFile(const FirstPatch &p, const std::string &more = "", const std::string &moreConnects = "")
{
    std::string text = "#N canvas 0 0 600 900 12;\n";
    for (const FirstPatch::Box &b : p.boxes)
        if (!b.message && b.text.rfind("declare ", 0) == 0) text += "#X " + b.text + ";\n";
    for (size_t i = 0; i < p.boxes.size(); ++i) {
        std::string t;
        for (char ch : p.boxes[i].text) t += ch == ',' ? std::string(" \\,") : std::string(1, ch);
        text += std::string(p.boxes[i].message ? "#X msg 20 " : "#X obj 20 ") + std::to_string(20 + 30 * i) + " " + t +
                ";\n";
    }
    text += more;
    for (const std::vector<int> &c : p.connects)
        text += "#X connect " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + " " +
                std::to_string(c[3]) + ";\n";
    return text + moreConnects;
}

}  // namespace velk::pdtest
