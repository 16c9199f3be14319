// The helpers of the host tests, each written once: class names and the message table, floats
// as the probe prints them, coordinates for N axes and the messages built from them, the
// reports of unmatched messages, prefixes, filters of a run's lines (the complaints among
// them), the order of every loop, and the fixture of the tests that run for the class of each
// dimension with the names of their tests.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../../object/messages.h"
#include "pd_harness.h"

namespace velk::pdtest {

using Lines = std::vector<std::string>;
using Vec = std::array<float, 3>;

// The class with n axes.
inline std::string className(int n) { return n == 1 ? "velk" : n == 2 ? "velk2D" : "velk3D"; }

// The objects' message table (object/messages.h), in registration order.
using MessageEntry = messages::Row;
inline const auto &kMessageTable = messages::rows;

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
            head +
                "Keys massesPos massesForces massesSpeeds linksPos linksLenghts massesPosMean massesPosStd "
                "massesForcesMean massesForcesStd massesSpeedsMean massesSpeedsStd linksLenghtsMean linksLenghtsStd"};
}

// The fields of a restore message: "x" and the two halves of a number's bits are one field.
inline std::vector<std::string> fieldsOf(const std::vector<std::string> &atoms)
{
    std::vector<std::string> fields;
    for (size_t i = 0; i < atoms.size(); ++i)
        if (atoms[i] == "x" && i + 2 < atoms.size()) {
            fields.push_back("x " + atoms[i + 1] + " " + atoms[i + 2]);
            i += 2;
        }
        else {
            fields.push_back(atoms[i]);
        }
    return fields;
}

// A field of a restore message as the float it stands for: "x" and two halves are its bits,
// anything else a number.
inline float fieldValue(const std::string &field)
{
    if (field.rfind("x ", 0) == 0) {
        unsigned high = 0, low = 0;
        std::sscanf(field.c_str(), "x %u %u", &high, &low);
        const uint32_t u = (uint32_t(high) << 16) | uint32_t(low);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    return std::strtof(field.c_str(), nullptr);
}

// A float as the probe prints it (every NaN as "nan"), and as a message box reads it back
// exactly.
inline std::string num(float f)
{
    if (std::isnan(f)) return "nan";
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

// Floats as the probe prints them, separated by blanks.
inline std::string nums(const std::vector<float> &v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + num(v[i]);
    return s;
}

inline bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Lines, each indented on a line of its own, for a failure message.
inline std::string joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines) s += "  " + l + "\n";
    return s;
}

// The console lines where Pd or an object complains while a patch loads or runs: errors,
// warnings, boxes that do not create, connections that fail, libraries that do not load and
// messages nothing handles.
inline Lines complaints(const RunResult &r)
{
    Lines bad;
    for (const std::string &l : r.lines)
        if (startsWith(l, "error: ") || startsWith(l, "warning: ") || l.find("couldn't create") != std::string::npos ||
            l.find("connection failed") != std::string::npos || l.find("can't load") != std::string::npos ||
            l.find("unhandled") != std::string::npos)
            bad.push_back(l);
    return bad;
}

// Every line of a run but the creation echoes on the control outlet (deletion notices stay).
inline Lines withoutEchoes(const RunResult &r)
{
    Lines kept;
    for (const std::string &l : r.lines) {
        const std::vector<std::string> w = words(l);
        const bool echo = w.size() > 2 && w[0] == "out1:" &&
                          (w[1] == "Mass" || w[1] == "Link" || w[1] == "iLink" || w[1] == "tLink" || w[1] == "nLink") &&
                          w[2] != "deleted";
        if (!echo) kept.push_back(l);
    }
    return kept;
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

// The fixture of the tests that run once for the class of each dimension, whose parameter is
// its count of axes (1, 2 or 3): the class, positions on its axes, a mass as the object
// describes it, its reports, and a run of messages sent to it. A signal class's fixture is
// made with the suffix "~".
class EachClass : public ::testing::TestWithParam<int> {
public:
    explicit EachClass(std::string suffix = "") : suffix_(std::move(suffix)) {}

    int n() const { return GetParam(); }
    std::string cls() const { return className(n()) + suffix_; }

    // The first n() of the coordinates x, y, z, as written; or of floats, as the probe prints them.
    std::string at(const std::string &x, const std::string &y = "0", const std::string &z = "0") const
    {
        return first(n(), {x, y, z});
    }
    std::string at(float x, float y = 0, float z = 0) const { return comps(n(), {x, y, z}); }

    // "nr Id mobile M position": a mass as the object describes it.
    std::string massInfo(int nr, const std::string &id, int mobile, float m, const Vec &p) const
    {
        return std::to_string(nr) + " " + id + " " + std::to_string(mobile) + " " + num(m) + " " + comps(n(), p);
    }

    // A report of the class about a message: "error: <class> - <sel> : <text>", and the report
    // of its syntax, "error: <class> - <sel> Syntax : <usage>".
    std::string report(const std::string &sel, const std::string &text) const
    {
        return "error: " + cls() + " - " + sel + " : " + text;
    }
    std::string syntaxReport(const std::string &sel, const std::string &usage) const
    {
        return "error: " + cls() + " - " + sel + " Syntax : " + usage;
    }
    std::string notFound(const std::string &sel) const { return report(sel, "Index not found"); }
    std::string forbidden(const std::string &sel) const
    {
        return report(sel, "Message Forbidden when deletion is used");
    }

    // The messages sent to one object of the class, its outlets printed as out0 and out1.
    RunResult run(const std::vector<std::string> &msgs) const { return run_object(cls(), msgs); }

private:
    std::string suffix_;
};

// The name of a test of the class with info.param axes, its class's: INSTANTIATE_TEST_SUITE_P's
// last argument. A signal class's test is named "velk2D_tilde", as a test name takes no "~".
inline std::string classNamed(const ::testing::TestParamInfo<int> &info) { return className(info.param); }
inline std::string signalClassNamed(const ::testing::TestParamInfo<int> &info)
{
    return className(info.param) + "_tilde";
}

}  // namespace velk::pdtest
