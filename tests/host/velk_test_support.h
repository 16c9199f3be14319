// Small helpers shared by the host tests: class names, floats as the probe prints them,
// coordinates for N axes and the messages built from them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace velk::pdtest {

using Lines = std::vector<std::string>;
using Vec = std::array<float, 3>;

// The class with n axes.
inline std::string className(int n) { return n == 1 ? "velk" : n == 2 ? "velk2D" : "velk3D"; }

// A selector of the objects' message table.
struct MessageEntry {
    const char *sel;
    bool list;  // argument kind list, else none
    int minN;   // lowest dimension whose class has it
};

// The message table of the objects, in registration order.
inline const MessageEntry kMessageTable[] = {
    {"bang", false, 1},          {"reset", false, 1},      {"forceX", true, 1},      {"posX", true, 1},
    {"Xmax", true, 1},           {"Xmin", true, 1},        {"forceN", true, 1},      {"posN", true, 1},
    {"Nmax", true, 1},           {"Nmin", true, 1},        {"massesPosL", false, 1}, {"massesPosXL", false, 1},
    {"forceY", true, 2},         {"posY", true, 2},        {"Ymax", true, 2},        {"Ymin", true, 2},
    {"massesPosYL", false, 2},   {"grabMass", true, 2},    {"forceZ", true, 3},      {"posZ", true, 3},
    {"Zmax", true, 3},           {"Zmin", true, 3},        {"massesPosZL", false, 3}, {"setMobile", true, 1},
    {"setFixed", true, 1},       {"setMassId", true, 1},   {"setLinkId", true, 1},   {"setK", true, 1},
    {"setD", true, 1},           {"setL", true, 1},        {"setD2", true, 1},       {"mass", true, 1},
    {"link", true, 1},           {"iLink", true, 1},       {"tLink", true, 1},       {"nLink", true, 1},
    {"get", true, 1},            {"deleteLink", true, 1},  {"deleteMass", true, 1},  {"infosL", false, 1},
    {"massesForcesL", false, 1}, {"massesSpeedsL", false, 1}, {"linksPosL", false, 1}, {"linksLenghtsL", false, 1},
    {"save", false, 1},          {"restoreLimits", true, 1}, {"restoreMass", true, 1}, {"restoreLink", true, 1},
    {"restoreNumbers", true, 1},
};

// How many selectors the class with n axes answers.
inline int tableSize(int n)
{
    int count = 0;
    for (const MessageEntry &e : kMessageTable) count += e.minN <= n;
    return count;
}

// The reports of a message that reaches no handler, as the probe harness prints them.
inline std::string unknownMessage(int n, const std::string &sel)
{
    return "error: " + className(n) + " - " + sel + " : Unknown message";
}
inline std::string takesNoArguments(int n, const std::string &sel)
{
    return "error: " + className(n) + " - " + sel + " : Takes no arguments";
}

// The two lines of every syntax error of "get".
inline std::vector<std::string> getSyntaxError(int n)
{
    const std::string head = "error: " + className(n) + " - get : ";
    return {head + "Syntax error",
            head + "Keys massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd "
                   "massesForcesMean massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean linksLenghtsStd"};
}

// A float as the probe prints it, and as a message box reads it back exactly.
inline std::string num(float f)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", double(f));
    return b;
}

inline std::string str(int i) { return std::to_string(i); }

// The first n atoms, separated by blanks.
inline std::string first(int n, const std::vector<std::string> &atoms)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + atoms[size_t(i)];
    return s;
}

// The first n components, separated by blanks.
inline std::string comps(int n, const Vec &v)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + num(v[size_t(i)]);
    return s;
}

inline std::string massMsg(int n, const std::string &id, int mobile, float m, const Vec &p)
{
    return "mass " + id + " " + std::to_string(mobile) + " " + num(m) + " " + comps(n, p);
}

// "forceN axis nr value" for every axis of the object.
inline std::vector<std::string> forceMsgs(int n, int nr, const Vec &f)
{
    std::vector<std::string> msgs;
    for (int i = 0; i < n; ++i)
        msgs.push_back("forceN " + std::to_string(i + 1) + " " + std::to_string(nr) + " " + num(f[size_t(i)]));
    return msgs;
}

inline void append(std::vector<std::string> &to, const std::vector<std::string> &more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// The blank-separated words of a line.
inline std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

inline uint32_t reverseBits(uint32_t n)
{
    uint32_t r = 0;
    for (int i = 0; i < 32; ++i) {
        r = (r << 1) | (n & 1u);
        n >>= 1;
    }
    return r;
}

// 0 .. count-1 in the order of every loop over all masses or all links.
inline std::vector<int> loopOrder(int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(i);
    std::sort(v.begin(), v.end(), [](int a, int b) { return reverseBits(uint32_t(a)) < reverseBits(uint32_t(b)); });
    return v;
}

} // namespace velk::pdtest
