// Reading Pd patch files in tests: the canvases of a .pd file with their boxes (as Pd counts
// them for "#X connect"), where each box is drawn at font size 12 and what of that overlaps or
// leaves its window, a scratch folder for the patches a test writes, and run options for runs
// that close a patch under LeakSanitizer.
#pragma once

#include "pd_harness.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velk::pdtest {

inline std::string slurp(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

inline bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// One record of a .pd file ("#X obj 10 20 metro 50"), split into atoms as Pd reads them:
// white space separates, a backslash keeps the next character in the atom, and an unescaped
// comma is an atom of its own.
inline std::vector<std::string> atomsOf(const std::string &record)
{
    std::vector<std::string> atoms;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) atoms.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < record.size(); ++i) {
        const char ch = record[i];
        if (ch == '\\' && i + 1 < record.size()) {
            cur += record.substr(i, 2);
            ++i;
        } else if (ch == ',') {
            flush();
            atoms.emplace_back(",");
        } else if (std::isspace(static_cast<unsigned char>(ch))) {
            flush();
        } else {
            cur += ch;
        }
    }
    flush();
    return atoms;
}

inline std::vector<std::vector<std::string>> recordsOf(const std::string &text)
{
    std::vector<std::vector<std::string>> records;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            cur += text.substr(i, 2);
            ++i;
        } else if (text[i] == ';') {
            std::vector<std::string> atoms = atomsOf(cur);
            if (!atoms.empty()) records.push_back(atoms);
            cur.clear();
        } else {
            cur += text[i];
        }
    }
    return records;
}

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline bool overlap(const Rect &a, const Rect &b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

struct PatchBox {
    std::string kind;                // obj, msg, text, floatatom, restore, scalar, ...
    int x = 0, y = 0;
    std::vector<std::string> atoms;  // after the position, without ", f N"
    int width = 0;                   // the N of ", f N", 0 when absent
    std::vector<Rect> rects;         // where it is drawn (estimated): the box, then its label
    int child = -1;                  // for "restore": the index of its canvas

    std::string cls() const { return atoms.empty() ? "" : atoms[0]; }
};

struct PatchCanvas {
    std::vector<std::string> header;         // #N canvas x y w h [name vis] font
    std::vector<PatchBox> boxes;             // in Pd's order, so box i is connect index i
    std::vector<std::vector<int>> connects;  // from outlet to inlet
    int graphW = 0, graphH = 0;              // from "#X coords" (graph on parent)
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // the graph's coordinates, from "#X coords"
    bool isGraph = false;
    bool topLevel = false;

    std::string name() const
    {
        return topLevel || header.size() < 7 ? std::string("top level") : header[6];
    }
    int width() const { return std::atoi(header[4].c_str()); }
    int height() const { return std::atoi(header[5].c_str()); }
};

// The text Pd shows for the atoms of a box: escapes removed, no blank before a comma or a
// semicolon, a line break after each semicolon.
inline std::string shownText(const std::vector<std::string> &atoms)
{
    std::string s;
    for (const std::string &a : atoms) {
        std::string t;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == '\\' && i + 1 < a.size()) {
                t += a[i + 1];
                ++i;
            } else {
                t += a[i];
            }
        }
        const bool punct = t == "," || t == ";";
        if (!s.empty() && !punct && s.back() != '\n') s += ' ';
        s += t;
        if (t == ";") s += '\n';
    }
    return s;
}

// Pd's word wrap: at `width` characters, breaking at blanks, and inside a word only when it
// is longer than a line.
inline std::vector<std::string> wrapped(const std::string &text, int width)
{
    std::vector<std::string> lines;
    std::istringstream paras(text);
    for (std::string para; std::getline(paras, para, '\n');) {
        std::istringstream words(para);
        std::string cur;
        for (std::string w; words >> w;) {
            while (int(w.size()) > width) {
                if (!cur.empty()) lines.push_back(cur), cur.clear();
                lines.push_back(w.substr(0, size_t(width)));
                w = w.substr(size_t(width));
            }
            if (cur.empty())
                cur = w;
            else if (int(cur.size() + 1 + w.size()) <= width)
                cur += " " + w;
            else
                lines.push_back(cur), cur = w;
        }
        if (!cur.empty()) lines.push_back(cur);
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// Where a box is drawn at font size 12: 7 x 16 pixels a character, text boxes 60 characters
// wide unless set, number boxes as wide as their digits (their label is left out), a [cnv] as
// its painted area and, when it has one, its label (font 13 there: about 8 pixels a character).
inline std::vector<Rect> boxRects(const PatchBox &b, const PatchCanvas *child)
{
    constexpr int kCharW = 7, kLineH = 16;
    const std::vector<std::string> &a = b.atoms;
    if (b.kind == "restore" && child && child->isGraph)
        return {{b.x, b.y, b.x + child->graphW, b.y + child->graphH}};
    if (b.kind == "obj" && a.size() > 1 && (a[0] == "tgl" || a[0] == "bng")) {
        const int s = std::atoi(a[1].c_str());
        return {{b.x, b.y, b.x + s, b.y + s}};
    }
    if (b.kind == "obj" && a.size() > 8 && a[0] == "cnv") {
        std::vector<Rect> rects = {{b.x, b.y, b.x + std::atoi(a[2].c_str()), b.y + std::atoi(a[3].c_str())}};
        const std::string &label = a[6];
        if (label != "empty") {
            const int lx = b.x + std::atoi(a[7].c_str()), ly = b.y + std::atoi(a[8].c_str());
            rects.push_back({lx, ly - 8, lx + int(label.size()) * 8, ly + 8});
        }
        return rects;
    }
    if (b.kind == "floatatom" && !a.empty())
        return {{b.x, b.y, b.x + std::atoi(a[0].c_str()) * kCharW + 4, b.y + kLineH + 5}};
    const std::vector<std::string> lines = wrapped(shownText(a), b.width ? b.width : 60);
    size_t longest = 0;
    for (const std::string &l : lines) longest = std::max(longest, l.size());
    const int w = int(b.width ? size_t(b.width) : longest) * kCharW + 4 + (b.kind == "msg" ? 5 : 0);
    return {{b.x, b.y, b.x + w, b.y + int(lines.size()) * kLineH + 5}};
}

// Every canvas of a patch file; [0] is the top level, subpatches follow in file order.
inline std::vector<PatchCanvas> parsePatchFile(const std::string &text)
{
    std::vector<PatchCanvas> all;
    std::vector<size_t> open;
    for (const std::vector<std::string> &r : recordsOf(text)) {
        if (r.size() >= 2 && r[0] == "#N" && r[1] == "canvas") {
            all.emplace_back();
            all.back().header = r;
            all.back().topLevel = open.empty();
            open.push_back(all.size() - 1);
            continue;
        }
        if (r[0] != "#X" || r.size() < 2 || open.empty()) continue;
        PatchCanvas &c = all[open.back()];
        const std::string &kind = r[1];
        if (kind == "connect") {
            std::vector<int> e;
            for (size_t i = 2; i < 6 && i < r.size(); ++i) e.push_back(std::atoi(r[i].c_str()));
            c.connects.push_back(e);
            continue;
        }
        if (kind == "coords") {
            if (r.size() > 8) {
                c.x1 = std::atof(r[2].c_str());
                c.y1 = std::atof(r[3].c_str());
                c.x2 = std::atof(r[4].c_str());
                c.y2 = std::atof(r[5].c_str());
                c.graphW = std::atoi(r[6].c_str());
                c.graphH = std::atoi(r[7].c_str());
                c.isGraph = std::atoi(r[8].c_str()) != 0;
            }
            continue;
        }
        if (kind != "obj" && kind != "msg" && kind != "text" && kind != "floatatom" &&
            kind != "symbolatom" && kind != "listbox" && kind != "restore" && kind != "scalar")
            continue;  // "#X array", "#X f" and the like add no box of their own
        int child = -1;
        size_t into = open.back();
        if (kind == "restore") {
            child = int(open.back());
            open.pop_back();
            if (open.empty()) continue;
            into = open.back();
        }
        PatchBox b;
        b.kind = kind;
        b.child = child;
        b.x = r.size() > 2 ? std::atoi(r[2].c_str()) : 0;
        b.y = r.size() > 3 ? std::atoi(r[3].c_str()) : 0;
        b.atoms.assign(r.begin() + std::min<size_t>(kind == "scalar" ? 2 : 4, r.size()), r.end());
        const size_t n = b.atoms.size();
        if (n >= 3 && b.atoms[n - 3] == "," && b.atoms[n - 2] == "f") {
            b.width = std::atoi(b.atoms[n - 1].c_str());
            b.atoms.resize(n - 3);
        }
        b.rects = boxRects(b, child >= 0 ? &all[size_t(child)] : nullptr);
        all[into].boxes.push_back(b);
    }
    return all;
}

inline std::string describeBox(const PatchBox &b)
{
    return "#X " + b.kind + " " + std::to_string(b.x) + " " + std::to_string(b.y) + " " +
           shownText(b.atoms).substr(0, 60);
}

// What is wrong with the layout of a patch: in every canvas, each box (or label) that does not
// lie inside the window as it opens, and each pair of boxes that overlap. An array's graph,
// a canvas with no boxes, is passed over.
inline std::vector<std::string> layoutFaults(const std::vector<PatchCanvas> &canvases)
{
    std::vector<std::string> faults;
    for (const PatchCanvas &c : canvases) {
        if (c.isGraph && c.boxes.empty()) continue;
        const std::vector<PatchBox> &bs = c.boxes;
        const std::string where = "[" + c.name() + "] ";
        for (size_t i = 0; i < bs.size(); ++i)
            for (const Rect &r : bs[i].rects) {
                if (!(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= c.width() && r.y1 <= c.height()))
                    faults.push_back(where + describeBox(bs[i]) + " is outside " + std::to_string(c.width()) +
                                     "x" + std::to_string(c.height()));
                for (size_t j = i + 1; j < bs.size(); ++j)
                    for (const Rect &q : bs[j].rects)
                        if (overlap(r, q))
                            faults.push_back(where + describeBox(bs[i]) + "  overlaps  " + describeBox(bs[j]));
            }
    }
    return faults;
}

// A folder of its own for the patches a test writes, removed afterwards.
struct ScratchDir {
    std::filesystem::path dir;
    ScratchDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velk-patch-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) dir = buf.data();
    }
    ~ScratchDir()
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    std::filesystem::path write(const std::string &name, const std::string &content) const
    {
        std::ofstream(dir / name, std::ios::binary) << content;
        return dir / name;
    }
};

// Pd 0.53 itself does not give back a few bytes when a patch with iemgui boxes ([tgl], [bng],
// [cnv]) or subpatches is closed (allocated in iemgui_new and gstub_new), nor the tokens [expr]
// parses its text into (in getoken) nor the connections [clone] makes to its instances (in
// obj_connect), closed or not, nor the folders a [declare -path] adds to its canvas (in
// canvas_declare). Those leaks are Pd's, in code that no velk object runs.
inline const std::vector<std::string> kPdLeaksOnClosing = {"iemgui_new", "gstub_new"};
inline const std::vector<std::string> kPdLeaks = {"iemgui_new", "gstub_new", "getoken", "obj_connect",
                                                  "canvas_declare"};

// A run of a patch under LeakSanitizer passes Pd the suppressions of those of Pd's own leaks
// that the patch can give (all of them unless told) as well as the ones the test environment
// already gives ($LSAN_OPTIONS keeps its other options).
inline RunOptions closingRunOptions(const ScratchDir &scratch, const std::vector<std::string> &pdLeaks = kPdLeaks)
{
    std::string supp = "# Pd's own\n";
    for (const std::string &f : pdLeaks) supp += "leak:" + f + "\n";
    std::string options;
    if (const char *env = std::getenv("LSAN_OPTIONS")) {
        std::istringstream in(env);
        for (std::string opt; std::getline(in, opt, ':');) {
            if (startsWith(opt, "suppressions=")) {
                supp += slurp(opt.substr(13));
                continue;
            }
            if (!opt.empty()) options += ":" + opt;
        }
    }
    const std::filesystem::path file = scratch.write("lsan.supp", supp);
    RunOptions o;
    o.env.emplace_back("LSAN_OPTIONS", "suppressions=" + file.string() + options);
    return o;
}

}  // namespace velk::pdtest
