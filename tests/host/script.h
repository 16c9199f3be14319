// velk host tests - a script: the messages for one object and, in order, every line they
// must make it print. A test's own script derives from ScriptBase<itself> and adds the
// messages of its subject; every call returns the script, so calls chain.
#pragma once

#include <string>
#include <vector>

#include "pd_harness.h"
#include "velk_test_support.h"

namespace velk::pdtest {

template <typename Self>
class ScriptBase {
public:
    explicit ScriptBase(int n) : n_(n) {}

    int n() const { return n_; }
    std::string cls() const { return className(n_); }

    Self &send(const std::string &message)
    {
        msgs_.push_back(message);
        return self();
    }
    Self &expect(const std::string &line)
    {
        lines_.push_back(line);
        return self();
    }
    Self &out0(const std::string &line) { return expect("out0: " + line); }
    Self &out1(const std::string &line) { return expect("out1: " + line); }
    // "<class> - <selector><tail>"
    Self &report(const std::string &sel, const std::string &tail)
    {
        return expect("error: " + cls() + " - " + sel + tail);
    }
    Self &notFound(const std::string &sel) { return report(sel, " : Index not found"); }

    RunResult run() const { return run_object(cls(), msgs_); }
    const std::vector<std::string> &expected() const { return lines_; }

protected:
    // "get" of one item by number, and its reply with the given values
    Self &query(const std::string &key, int nr, const std::string &values)
    {
        send("get " + key + " " + str(nr));
        return out0(key + "No " + str(nr) + " " + values);
    }

private:
    Self &self() { return static_cast<Self &>(*this); }

    int n_;
    std::vector<std::string> msgs_;
    std::vector<std::string> lines_;
};

#define EXPECT_SCRIPT(script)                                                                                          \
    do {                                                                                                               \
        const RunResult r_ = (script).run();                                                                           \
        EXPECT_PD_LINES(r_, (script).expected());                                                                      \
    } while (0)

}  // namespace velk::pdtest
