// Reading Pd patch files in tests: the canvases of a .pd file with their boxes (as Pd counts
// them for "#X connect"), where each box is drawn in the patch's font and what of that overlaps,
// touches, leaves its window or lies under a wire, a scratch folder for the patches a test
// writes, and run options for runs that close a patch under LeakSanitizer.
#pragma once

#include "pd_harness.h"
#include "velk_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velk::pdtest {

inline std::string slurp(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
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
        }
        else if (ch == ',') {
            flush();
            atoms.emplace_back(",");
        }
        else if (std::isspace(static_cast<unsigned char>(ch))) {
            flush();
        }
        else {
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
        }
        else if (text[i] == ';') {
            std::vector<std::string> atoms = atomsOf(cur);
            if (!atoms.empty()) records.push_back(atoms);
            cur.clear();
        }
        else {
            cur += text[i];
        }
    }
    return records;
}

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Closer than this, two boxes touch: a gap of 3 pixels or less reads as none.
constexpr int kTouching = 4;

// What a window keeps free on its right: in edit mode (as Find Last Error turns it on) Pd draws a
// bar on the right of every comment, and one that reaches the edge of the window brings up a
// horizontal scrollbar, which hides the bottom line.
constexpr int kEditMargin = 10;

inline bool overlap(const Rect &a, const Rect &b, int margin = 0)
{
    return a.x0 < b.x1 + margin && b.x0 < a.x1 + margin && a.y0 < b.y1 + margin && b.y0 < a.y1 + margin;
}

// The size of a character of a patch's font, as Pd 0.53 lays boxes out with DejaVu Sans Mono:
// a patch's font size is taken down to the nearest of Pd's sizes (8, 10, 12, 16, 24, 36),
// whose cell is the one the GUI fits the font into (pd-gui.tcl's font_metrics; boxes measured
// under Xvfb: "metro 50" is 45 x 16 pixels at size 8, 53 x 19 at 10, 61 x 21 at 12, 85 x 25
// at 16).
struct FontCell {
    int w = 7, h = 16;
};

inline FontCell fontCell(int size)
{
    static const int kSizes[][3] = {{8, 5, 11}, {10, 6, 13}, {12, 7, 16}, {16, 10, 19}, {24, 14, 29}, {36, 22, 44}};
    FontCell c{5, 11};
    for (const auto &s : kSizes)
        if (size >= s[0]) c = {s[1], s[2]};
    return c;
}

struct PatchBox {
    std::string kind;  // obj, msg, text, floatatom, restore, scalar, ...
    int x = 0, y = 0;
    std::vector<std::string> atoms;  // after the position, without ", f N"
    int width = 0;  // the N of ", f N", 0 when absent
    std::vector<Rect> rects;  // where it is drawn (estimated): the box, then its label
    int child = -1;  // for "restore": the index of its canvas

    std::string cls() const { return atoms.empty() ? "" : atoms[0]; }
};

struct PatchCanvas {
    std::vector<std::string> header;  // #N canvas x y w h [name vis] font
    std::vector<PatchBox> boxes;  // in Pd's order, so box i is connect index i
    std::vector<std::vector<int>> connects;  // from outlet to inlet
    int graphW = 0, graphH = 0;  // from "#X coords" (graph on parent)
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the graph's coordinates, from "#X coords"
    bool isGraph = false;
    bool topLevel = false;
    std::vector<std::string> shownArrays;  // the arrays whose name the graph shows above it
    int font = 12;  // the top level's font size, for every canvas

    std::string name() const { return topLevel || header.size() < 7 ? std::string("top level") : header[6]; }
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
            }
            else {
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

// Where a box is drawn, in the cell of the patch's font: a text box as wide as its longest
// line (at most 60 characters unless set) plus Pd's margins of 2 pixels a side and the outline
// (5 in all: "metro 50" is 61 pixels wide at size 12), as high as its
// lines plus 5, at least 3 characters wide for an object or message box, a message box with
// its flag (a quarter of its height, at most 10 pixels) on the right; a number
// box as wide as its digits, with its label beside, above or under it; a [tgl] or [bng] as
// its square, a [cnv] as its painted area and its label (in its own font size); a graph as
// its area and the names of its arrays above it.
inline std::vector<Rect> boxRects(const PatchBox &b, const PatchCanvas *child, int fontSize = 12)
{
    const FontCell f = fontCell(fontSize);
    const std::vector<std::string> &a = b.atoms;
    if (b.kind == "restore" && child && child->isGraph) {
        std::vector<Rect> rects = {{b.x, b.y, b.x + child->graphW, b.y + child->graphH}};
        // the names of its arrays, one line each, stacked above it
        size_t longest = 0;
        for (const std::string &name : child->shownArrays) longest = std::max(longest, name.size());
        if (longest)
            rects.push_back({b.x, b.y - int(child->shownArrays.size()) * f.h - 2, b.x + int(longest) * f.w, b.y - 1});
        return rects;
    }
    if (b.kind == "obj" && a.size() > 1 && (a[0] == "tgl" || a[0] == "bng")) {
        const int s = std::atoi(a[1].c_str());
        return {{b.x, b.y, b.x + s, b.y + s}};
    }
    if (b.kind == "obj" && a.size() > 10 && a[0] == "cnv") {
        std::vector<Rect> rects = {{b.x, b.y, b.x + std::atoi(a[2].c_str()), b.y + std::atoi(a[3].c_str())}};
        const std::string &label = a[6];
        if (label != "empty") {
            const int lx = b.x + std::atoi(a[7].c_str()), ly = b.y + std::atoi(a[8].c_str());
            const int size = std::atoi(a[10].c_str()), cw = (size * 8 + 6) / 13;
            rects.push_back({lx, ly - size / 2 - 2, lx + int(label.size()) * cw, ly + size / 2 + 2});
        }
        return rects;
    }
    if ((b.kind == "floatatom" || b.kind == "symbolatom") && !a.empty()) {
        const Rect box{b.x, b.y, b.x + std::max(1, std::atoi(a[0].c_str())) * f.w + 4, b.y + f.h + 5};
        std::vector<Rect> rects = {box};
        if (a.size() > 4 && a[4] != "-" && a[4] != "empty") {
            const int lw = int(a[4].size()) * f.w, where = std::atoi(a[3].c_str());
            if (where == 0) rects.push_back({box.x0 - lw - 3, box.y0, box.x0 - 1, box.y1});
            if (where == 1) rects.push_back({box.x1 + 1, box.y0, box.x1 + lw + 3, box.y1});
            if (where == 2) rects.push_back({box.x0, box.y0 - f.h - 2, box.x0 + lw, box.y0 - 1});
            if (where == 3) rects.push_back({box.x0, box.y1 + 1, box.x0 + lw, box.y1 + f.h + 2});
        }
        return rects;
    }
    const std::vector<std::string> lines = wrapped(shownText(a), b.width ? b.width : 60);
    size_t longest = 0;
    for (const std::string &l : lines) longest = std::max(longest, l.size());
    const int h = int(lines.size()) * f.h + 5;
    int cols = b.width ? b.width : int(longest);
    if (b.kind == "obj" || b.kind == "msg") cols = std::max(cols, 3);  // Pd's narrowest box
    const int w = cols * f.w + 5 + (b.kind == "msg" ? std::min(h / 4, 10) : 0);
    return {{b.x, b.y, b.x + w, b.y + h}};
}

// Every canvas of a patch file; [0] is the top level, subpatches follow in file order.
inline std::vector<PatchCanvas> parsePatchFile(const std::string &text)
{
    std::vector<PatchCanvas> all;
    std::vector<size_t> open;
    int font = 12;
    for (const std::vector<std::string> &r : recordsOf(text)) {
        if (r.size() >= 2 && r[0] == "#N" && r[1] == "canvas") {
            if (open.empty() && r.size() > 6) font = std::atoi(r[6].c_str());
            all.emplace_back();
            all.back().header = r;
            all.back().topLevel = open.empty();
            all.back().font = font;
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
        if (kind == "array") {
            // "#X array NAME SIZE float FLAGS": bit 3 of FLAGS hides the name
            if (r.size() > 5 && !(std::atoi(r[5].c_str()) & 8)) c.shownArrays.push_back(r[2]);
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
        if (kind != "obj" && kind != "msg" && kind != "text" && kind != "floatatom" && kind != "symbolatom" &&
            kind != "listbox" && kind != "restore" && kind != "scalar")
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
        b.rects = boxRects(b, child >= 0 ? &all[size_t(child)] : nullptr, font);
        all[into].boxes.push_back(b);
    }
    return all;
}

inline std::string describeBox(const PatchBox &b)
{
    return "#X " + b.kind + " " + std::to_string(b.x) + " " + std::to_string(b.y) + " " +
           shownText(b.atoms).substr(0, 60);
}

// How many inlets and outlets a box shows, as far as wires need it: a subpatch's from the
// [inlet]s and [outlet]s in it, the classes whose count follows their arguments from those,
// and at least as many as its wires use.
inline std::pair<int, int> ioCount(const PatchCanvas &c, size_t box, const std::vector<PatchCanvas> &all)
{
    const PatchBox &b = c.boxes[box];
    int in = 1, out = 1;
    const int args = int(b.atoms.size()) - 1;
    const std::string cls = b.cls();
    if (b.kind == "text") in = out = 0;
    if (b.kind == "restore" && b.child >= 0) {
        in = out = 0;
        for (const PatchBox &i : all[size_t(b.child)].boxes) {
            if (i.cls() == "inlet" || i.cls() == "inlet~") ++in;
            if (i.cls() == "outlet" || i.cls() == "outlet~") ++out;
        }
    }
    else if (b.kind == "obj") {
        if (cls == "t" || cls == "trigger") out = std::max(args, 1);
        if (cls == "unpack") out = args > 0 ? args : 2;
        if (cls == "pack") in = args > 0 ? args : 2;
        if (cls == "route" || cls == "select" || cls == "sel") out = std::max(args, 1) + 1, in = args > 1 ? 1 : 2;
        static const std::set<std::string> twoIn = {
            "f",       "float",     "+", "-",   "*",      "/",      "metro", "delay", "del",   "until", "min",
            "max",     "mod",       "%", "==",  "!=",     ">",      "<",     "+~",    "-~",    "*~",    "/~",
            "tabread", "tabread4~", "i", "int", "symbol", "spigot", "moses", "line",  "line~", "vline~"};
        if (twoIn.count(cls)) in = 2;
        if (cls == "expr" || cls == "expr~") {
            int n = 1;
            for (const std::string &a : b.atoms) {
                const size_t at = a.find("$f");
                if (at != std::string::npos) n = std::max(n, std::atoi(a.c_str() + at + 2));
            }
            in = n;
        }
        if (cls == "inlet" || cls == "inlet~" || cls == "r" || cls == "receive" || cls == "r~" || cls == "loadbang")
            in = 0;
        if (cls == "outlet" || cls == "outlet~" || cls == "s" || cls == "send" || cls == "s~" || cls == "dac~" ||
            cls == "print")
            out = 0;
    }
    const int self = int(box);
    for (const std::vector<int> &e : c.connects) {
        if (e.size() != 4) continue;
        if (e[0] == self) out = std::max(out, e[1] + 1);
        if (e[2] == self) in = std::max(in, e[3] + 1);
    }
    return {in, out};
}

// Where Pd draws an inlet or outlet (7 pixels wide): spread evenly over the box's width.
inline int ioX(const Rect &r, int index, int count)
{
    constexpr int kIoWidth = 7;
    const int w = r.x1 - r.x0;
    const int left = count > 1 ? r.x0 + (w - kIoWidth) * index / (count - 1) : r.x0;
    return left + kIoWidth / 2;
}

// Whether the line from (ax, ay) to (bx, by) runs through the inside of a rectangle.
inline bool crosses(double ax, double ay, double bx, double by, const Rect &r)
{
    // clip the segment to the rectangle (Liang-Barsky)
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - r.x0, r.x1 - ax, ay - r.y0, r.y1 - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 >= t1) return false;
    }
    return true;
}

// A laptop's screen, 1000 x 700 pixels, holds a Pd window of at most this canvas under Pd's menu
// bar of 32 pixels.
constexpr int kLaptopW = 1000, kLaptopH = 700 - 32;

// What is wrong with the layout of a patch: in every canvas, each box (or label) that does not
// lie inside the window as it opens (and clear of its right edge by kEditMargin), each pair of boxes that overlap or touch, and each wire
// that runs through a box (or label) other than the two it joins. The painted areas of [cnv]
// boxes lie under the others by design and are passed over for wires; an array's graph, a
// canvas with no boxes, is passed over. With maxW and maxH, a window larger than that is a
// fault too.
inline std::vector<std::string> layoutFaults(const std::vector<PatchCanvas> &canvases, int maxW = 0, int maxH = 0)
{
    std::vector<std::string> faults;
    for (const PatchCanvas &c : canvases) {
        if (c.isGraph && c.boxes.empty()) continue;
        const std::vector<PatchBox> &bs = c.boxes;
        const std::string where = "[" + c.name() + "] ";
        if (maxW && (c.width() > maxW || c.height() > maxH))
            faults.push_back(where + "window " + std::to_string(c.width()) + "x" + std::to_string(c.height()) +
                             " is larger than " + std::to_string(maxW) + "x" + std::to_string(maxH));
        for (size_t i = 0; i < bs.size(); ++i)
            for (const Rect &r : bs[i].rects) {
                const int margin = bs[i].cls() == "cnv" && &r == &bs[i].rects[0] ? 0 : kEditMargin;
                if (!(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= c.width() - margin && r.y1 <= c.height()))
                    faults.push_back(where + describeBox(bs[i]) + " is outside " + std::to_string(c.width()) + "x" +
                                     std::to_string(c.height()));
                for (size_t j = i + 1; j < bs.size(); ++j)
                    for (const Rect &q : bs[j].rects) {
                        // a [cnv] is a background: only its label may not touch what lies on it
                        const bool background = (bs[i].cls() == "cnv" && &r == &bs[i].rects[0]) ||
                                                (bs[j].cls() == "cnv" && &q == &bs[j].rects[0]);
                        if (overlap(r, q, background ? 0 : kTouching))
                            faults.push_back(where + describeBox(bs[i]) + "  overlaps  " + describeBox(bs[j]));
                    }
            }
        for (const std::vector<int> &e : c.connects) {
            if (e.size() != 4 || e[0] < 0 || e[2] < 0 || size_t(e[0]) >= bs.size() || size_t(e[2]) >= bs.size())
                continue;
            const Rect &from = bs[size_t(e[0])].rects[0], &to = bs[size_t(e[2])].rects[0];
            const double ax = ioX(from, e[1], ioCount(c, size_t(e[0]), canvases).second), ay = from.y1;
            const double bx = ioX(to, e[3], ioCount(c, size_t(e[2]), canvases).first), by = to.y0;
            for (size_t k = 0; k < bs.size(); ++k) {
                if (int(k) == e[0] || int(k) == e[2]) continue;
                for (size_t n = 0; n < bs[k].rects.size(); ++n) {
                    if (bs[k].cls() == "cnv" && n == 0) continue;
                    const Rect &r = bs[k].rects[n];
                    // a wire that merely grazes an edge is drawn beside the box
                    const Rect inner{r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1};
                    if (crosses(ax, ay, bx, by, inner))
                        faults.push_back(where + "the wire " + describeBox(bs[size_t(e[0])]) + " -> " +
                                         describeBox(bs[size_t(e[2])]) + "  runs through  " + describeBox(bs[k]));
                }
            }
        }
    }
    return faults;
}

// A folder of its own for the patches a test writes, removed afterwards. It sits one level
// inside a private folder, so that an example's [declare -path ..] finds nothing there (in the
// temporary folder itself it would load whatever objects happen to lie there).
struct ScratchDir {
    std::filesystem::path root;
    std::filesystem::path dir;
    ScratchDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velk-patch-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) return;
        root = buf.data();
        std::error_code ec;
        if (std::filesystem::create_directory(root / "patches", ec)) dir = root / "patches";
    }
    ~ScratchDir()
    {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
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
