// velk cross-host tests: running a script through the Pd build in a real, headless Pd (tests/host's
// harness) and through the Windows build, loaded into the stand-in for Max's C API by
// velk_max_host.exe under Wine (tests/max/max_host.cpp says what a script may hold).
//
// Both hosts print "outN: SEL ATOMS" (or "NAME.outN: ..." for an object named by #object) for
// what leaves outlet N and "error: TEXT" for a report. Where Max and Pd differ by nature, the
// Max line is mapped onto Pd's before comparing, by the rules of kMaxToPd, each with its reason;
// nothing else is forgiven.
#ifndef VELK_TESTS_MAX_CROSS_HOST_H
#define VELK_TESTS_MAX_CROSS_HOST_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "pd_harness.h"
#include "velk_test_support.h"

namespace velk::pdtest {

using Lines = std::vector<std::string>;

// What a patch sends to one object of class cls: messages, and "#on OUTLET SEL MSG" rules that
// send MSG back into the object whenever it sends SEL out of OUTLET (in Pd: [route SEL] into a
// message box into the object; in the host: from inside the outlet call, as Max's patch cords
// do). Rules are cords of the patch: they hold for the whole script, wherever they stand.
// Without a class, the script names its objects itself (#object) and has no rules of #on.
struct Script {
    const char *name;
    const char *cls;
    Lines lines;
};
inline void PrintTo(const Script &s, std::ostream *os) { *os << s.name; }

// Max line -> Pd line, where the hosts differ by nature.
struct Mapping {
    const char *pattern;
    const char *replacement;
    const char *why;
};
inline const Mapping kMaxToPd[] = {
    {"(message unhandled - inlet:\\d+ args:1 symbol:)int$", "$1float",
     "a whole number alone is an int message in Max (Max has integer atoms), a float in Pd"},
    {"^(error: \\S+ - )int( : )", "$1float$2", "the same, in a report that names the selector"},
};

inline std::string envOr(const char *name, const char *fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Directives of the host's two threads that Pd, with its one thread, has no use for.
inline bool onlyForMax(const std::string &line)
{
    for (const char *d : {"#denormals", "#mode", "#hold", "#wait-held", "#wait-inside", "#free", "#regions"})
        if (startsWith(line, d)) return true;
    return false;
}

// Pd: [r in] -> [velkatoms] -> the object -> [velkprobe outN], and a [route] and a message box
// for every rule; an object of #object NAME gets [r in_NAME] and [velkprobe NAME.outN].
// "#scheduler" .. "#go" .. "#join": Pd has one thread, so it runs the main thread's lines
// (after #go) and then the scheduler thread's, between the marks "mark: go", "mark: sched"
// and "mark: joined" (sections() compares them with the host's).
inline RunResult runInPd(const Script &s)
{
    Patch p;
    std::map<std::string, int> objects;
    if (*s.cls) objects[""] = p.wired(s.cls, "in", {"out0", "out1"});
    const int mark = p.obj("velkprobe mark");
    p.feed(mark, 0, "mark");
    auto receiver = [](const std::string &name) { return name.empty() ? std::string("in") : "in_" + name; };
    auto cord = [&](const std::string &from, int outlet, const std::string &sel, const std::string &to,
                    const std::string &msg) {
        int route = p.obj("route " + sel), box = p.msg(msg);
        p.connect(objects.at(from), outlet, route, 0);
        p.connect(route, 0, box, 0);
        p.connect(box, 0, objects.at(to), 0);
    };
    Lines scheduler;
    bool collecting = false;
    auto message = [&](const std::string &line) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos && line.find(' ') == colon + 1)
            p.send(receiver(line.substr(0, colon)), line.substr(colon + 2));
        else
            p.send("in", line);
    };
    for (const std::string &line : s.lines) {
        std::istringstream in(line);
        std::string d;
        in >> d;
        if (collecting && d != "#go") {
            scheduler.push_back(line);
        }
        else if (onlyForMax(line)) {
            continue;
        }
        else if (d == "#object") {
            std::string name, rest;
            in >> name;
            std::getline(in, rest);
            objects[name] = p.wired(rest.substr(1), receiver(name), {name + ".out0", name + ".out1"});
        }
        else if (d == "#on" || d == "#cord") {
            std::string from, to, sel, rest;
            int outlet;
            if (d == "#cord") in >> from;
            in >> outlet >> sel;
            if (d == "#cord") in >> to;
            std::getline(in, rest);
            cord(from, outlet, sel, to, rest.substr(1));
        }
        else if (d == "#scheduler") {
            collecting = true;
        }
        else if (d == "#go") {
            collecting = false;
            p.send("mark", "go");
        }
        else if (d == "#join") {
            p.send("mark", "sched");
            for (const std::string &l : scheduler)
                if (!onlyForMax(l)) message(l);
            p.send("mark", "joined");
        }
        else {
            message(line);
        }
    }
    return p.run();
}

struct MaxRun {
    bool ok = false;
    std::string command;
    Lines lines;
};

// Lines one after the other.
inline Lines joined(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The host on a script of these lines, as they are, once.
inline MaxRun runMaxLinesOnce(const Lines &lines)
{
    MaxRun r;
    char path[] = "/tmp/velk_max_script_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return r;
    close(fd);
    {
        std::ofstream out(path);
        for (const std::string &line : lines) out << line << "\n";
    }
    r.command = "env WINEPREFIX='" + envOr("VELK_WINEPREFIX", VELK_WINEPREFIX) +
                "' WINEDEBUG=-all DISPLAY= WAYLAND_DISPLAY= '" + envOr("VELK_WINE", VELK_WINE) + "' '" +
                envOr("VELK_MAX_HOST", VELK_MAX_HOST) + "' 'Z:" + envOr("VELK_MAX_EXTERNALS", VELK_MAX_EXTERNALS) +
                "' 'Z:" + path + "' 2>/dev/null";
    FILE *pipe = popen(r.command.c_str(), "r");
    if (pipe) {
        std::string line;
        int c;
        while ((c = std::fgetc(pipe)) != EOF) {
            if (c == '\n') {
                while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
                if (!line.empty()) r.lines.push_back(line);
                line.clear();
            }
            else {
                line += char(c);
            }
        }
        r.ok = pclose(pipe) == 0;
    }
    std::remove(path);
    return r;
}

// Under Wine on a loaded machine the host now and then never starts: it fails having printed
// nothing. That is Wine starting up, not the script, so such a run is made again, at most
// twice; a run that printed anything, or succeeded, is what it is.
inline MaxRun runMaxLines(const Lines &lines)
{
    MaxRun r = runMaxLinesOnce(lines);
    for (int again = 0; again < 2 && !r.ok && r.lines.empty(); ++again) {
        std::fprintf(stderr, "cross_host: the host failed having printed nothing: running it again\n");
        r = runMaxLinesOnce(lines);
    }
    return r;
}

// The host on a script: its object first (with `before` ahead of it), rules, the rest.
inline MaxRun runInMax(const Script &s, const std::string &before = "")
{
    Lines lines;
    if (!before.empty()) lines.push_back(before);
    // rules are patch cords: there from the start, wherever the script names them
    if (*s.cls) lines.push_back(std::string("#new ") + s.cls);
    for (const std::string &line : s.lines)
        if (startsWith(line, "#on ") || startsWith(line, "#cord ")) lines.push_back(line);
    for (const std::string &line : s.lines)
        if (!startsWith(line, "#on ") && !startsWith(line, "#cord ")) lines.push_back(line);
    return runMaxLines(lines);
}

inline Lines asInPd(const Lines &maxLines)
{
    Lines out;
    for (std::string line : maxLines) {
        for (const Mapping &m : kMaxToPd) line = std::regex_replace(line, std::regex(m.pattern), m.replacement);
        out.push_back(line);
    }
    return out;
}

// The lines of one thread of the host, and Pd's lines as that thread prints them: the main
// thread's with "=== go" and "=== joined" where it starts and joins the scheduler thread,
// the scheduler thread's with "sched: " in front.
struct Threads {
    Lines main, scheduler;
};

inline Threads threadsOfMax(const Lines &maxLines)
{
    Threads t;
    for (const std::string &line : asInPd(maxLines)) {
        if (startsWith(line, "sched: "))
            t.scheduler.push_back(line);
        else
            t.main.push_back(line);
    }
    return t;
}

inline Threads threadsOfPd(const Lines &pdLines)
{
    Threads t;
    Lines *to = &t.main;
    for (const std::string &line : pdLines) {
        if (line == "mark: go") {
            t.main.push_back("=== go");
        }
        else if (line == "mark: sched") {
            to = &t.scheduler;
        }
        else if (line == "mark: joined") {
            to = &t.main;
            t.main.push_back("=== joined");
        }
        else {
            to->push_back(to == &t.scheduler ? "sched: " + line : line);
        }
    }
    return t;
}

}  // namespace velk::pdtest

#endif
