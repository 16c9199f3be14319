// Host test harness: runs the real externals inside a real, headless Pd and
// hands back what came out.
//
// Every run starts a fresh child process (fork/exec, no shell)
//
//   pd -nogui -batch -noprefs -nosound -nomidi -nrt -stderr -nostdpath
//      -path <externals> -path <testlib> [-path ...]
//      -lib <testlib>/velk_testlib [-lib ...] [extra args]
//      -open <patch> [-send MSG ...]
//
// with stdout and stderr on one pipe, so lines come back in the order Pd and
// the objects wrote them.  -nrt keeps Pd from taking real-time priority (as
// root it would, and would fork a watchdog); -nostdpath keeps whatever is
// installed in Pd's standard "extra" folders out of the tests.  -lib is given
// a full path because Pd looks for a bare library name in the current
// directory before the search path.  The child gets SIGKILL if the test
// process dies, so no pd is left spinning.
//
// How Pd 0.53.1 prints in this mode (each report is one line on stderr):
//
//   pd_error(x, "bad thing %g", 1.5)      error: bad thing 1.5
//   post("hello")                         hello
//   logpost(x, N, "text"), N = 0..3       verbose(N): text
//   logpost(x, 4, ...)                    nothing (needs -verbose)
//   message with no method, to a C class  error: float: no method for 'blah'
//        (class name, then selector; a list sent to a class with neither a
//        list nor an anything method is spread over its inlets, so the
//        complaint names 'float' or 'symbol' instead)
//   message to a name nobody binds        error: nobody: no such object
//        (Pd adds a trailing space; every line here has trailing white
//        space trimmed)
//   object box of an unknown class        verbose(0): velkNoSuchClass 1 2
//                                         verbose(1): ... couldn't create
//   connection to a missing outlet/inlet  velk_sut 0 3 4 0 (float->velkprobe) connection failed
//   -lib that is not found                velk_testlibx: can't load library
//   -open file that is not found          error: nonexist.pd: can't open
//   abort() / failed assert()             Pd: signal 6   (then exit status 1)
//
// pd_error() and post() cut their text at about 1000 characters (MAXPDSTRING);
// [velkprobe] lines have no limit.
//
// flext 0.6.2 (Debian's shared libflext-pd) reports a message that matches
// no method with a plain post(), so the line has no "error:" in it:
//
//   velk3D: message unhandled - inlet:0 args:2 symbol:foo
//   velk3D: message unhandled - inlet:0 args:1 symbol:float
//   velk3D: message unhandled - inlet:0 args:0 symbol:bang
//
// (a method that exists but is sent the wrong argument types is "unhandled"
// the same way).  The velk objects take over that hook and report such a
// message themselves, through pd_error:
//
//   error: velk3D - foo : Unknown message
//   error: velk3D - reset : Takes no arguments  Creation arguments that match no constructor give
//
//   error: velk3D: Too many creation arguments      (or "Not enough")
//   verbose(0): velk3D 1 2
//   verbose(1): ... couldn't create
//
// flext's own error() is post("error: " + text), so it looks exactly like a
// pd_error() line.  It hands the formatted text to post() as a format string
// once more: a '%' in it is eaten (and "%s" would read garbage).
//
// Pd sets the SSE flush-to-zero and denormals-are-zero bits for the whole
// process, so inside Pd every subnormal float takes part in arithmetic as 0.
// The text parser flushes them too ("1e-45" in a message box arrives as 0);
// [velkatoms] can still send one ("@denorm") and [velkprobe] prints its value.
//
// Pd in -batch mode does not stop on its own: with nothing left to do it
// spins at full CPU forever.  A patch built with Patch ends in "; pd quit"
// (Pd exits at once, status 0, running nothing after it); for a patch file,
// pass {"pd quit"} in RunOptions::send.  A run that outlives
// RunOptions::timeout is killed and reported as failed.
//
// Sanitizers: if VELK_PD_PRELOAD is set (or RunOptions::preload), its value
// becomes LD_PRELOAD of the pd child only, e.g.
//   VELK_PD_PRELOAD=$(gcc -print-file-name=libasan.so)
// when the externals are built with -fsanitize=address (pd itself is not, and
// without the preload a sanitized external does not load at all).
// ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS reach the child unchanged with
// the rest of the environment.  A run counts as failed (RunResult::ok(),
// PdRanCleanly(), PdOutputIs()) unless pd exited by itself with status 0 and
// no line looks like a sanitizer report.  Under ASan a crash is reported by
// ASan's handler (exit status 1) instead of ending pd by SIGSEGV.
//
// Where things are: compile definitions VELK_PD_BINARY, VELK_EXTERNALS_DIR and
// VELK_TESTLIB_DIR, each overridden by an environment variable of the same
// name.  VELK_PD_BINARY may be a script that runs another platform's Pd
// under an emulator (scripts/target-pd.sh); Pd for Windows under Wine ends
// its lines with CR LF (trimmed here) and a crash there is an exit status,
// not a signal.  VELK_PD_TIMEOUT_MS changes the default timeout (60000);
// VELK_KEEP_PATCHES=1 leaves the generated .pd files on disk.
//
// Usage:
//
//   using namespace velk::pdtest;
//   RunResult r = run_object("velk3D", {"mass a 1 1 0 0 0", "bang"});
//   EXPECT_PD_LINES(r, {"out0: ...", "out1: ..."});
//   EXPECT_PD_LINES(r, {"out0: pos 0.1 0 0"}, Tolerance{1e-6, 0});
//
//   Patch p;                          // two objects, one fed back into itself
//   int a = p.wired("velk3D", "in1", {"a0", "a1"});
//   int b = p.wired("velk2D 2 foo", "in2", {"b0", "b1"});
//   int route = p.obj("route Mass"), trim = p.obj("list trim");
//   p.connect(a, 0, route, 0);
//   p.connect(route, 0, trim, 0);
//   p.connect(trim, 0, a, 0);
//   p.send("in1", "mass m 1 0 0 0").send("in2", "bang").settle_ms(100);
//   RunResult r2 = p.run();
//   EXPECT_PD_OK(r2);
//   EXPECT_EQ(r2.from("b0"), (std::vector<std::string>{"list 1 2"}));

#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velk::pdtest {

struct PdPaths {
    std::string pd_binary;
    std::string externals_dir;
    std::string testlib_dir;

    // Compile-time defaults, each replaced by the environment variable of
    // the same name when that is set and not empty.
    static PdPaths defaults();
};

// 60 s, or $VELK_PD_TIMEOUT_MS.
std::chrono::milliseconds default_timeout();

// The platform whose Pd runs the tests: empty for this machine's own, else $VELK_PD_PLATFORM,
// the name of a cross build's platform ("arm64", "armhf", "windows"; tests/platforms.cmake),
// whose Pd runs under an emulator (qemu-user, Wine).
std::string pd_platform();

struct RunOptions {
    std::chrono::milliseconds timeout = default_timeout();
    PdPaths paths = PdPaths::defaults();
    std::vector<std::string> extra_paths;  // more -path folders
    std::vector<std::string> libs;  // more -lib, a name or full path
    std::vector<std::string> extra_args;  // put before -open
    std::vector<std::string> send;  // -send messages, after loading
    bool std_path = false;  // true: drop -nostdpath
    // LD_PRELOAD for the pd child; unset means $VELK_PD_PRELOAD.
    std::optional<std::string> preload;
    // Extra environment for the pd child (NAME, VALUE), set last.
    std::vector<std::pair<std::string, std::string>> env;
    // ECMAScript regular expressions; lines matching one (anywhere) are
    // left out of RunResult::lines, in addition to the built-in noise list.
    std::vector<std::string> ignore;
};

struct RunResult {
    bool started = false;  // the pd binary was executed
    std::string start_error;  // why not, if it was not
    bool exited = false;  // ended by exit() rather than by a signal
    int exit_code = -1;
    int signal = 0;  // the signal that ended it, if any
    bool timed_out = false;  // killed by the harness
    std::chrono::milliseconds elapsed{0};

    // Everything pd wrote, line by line, trailing whitespace removed.
    std::vector<std::string> output;
    // output without empty lines and without Pd's start-up and system
    // noise (and RunOptions::ignore).
    std::vector<std::string> lines;

    std::vector<std::string> argv;  // the command that ran
    std::string patch_text;  // the patch, if the harness wrote it
    std::vector<std::string> probe_tags;  // the [velkprobe] tags it holds

    // pd started, exited by itself with status 0, no timeout.
    bool clean_exit() const;
    // Lines that look like a sanitizer report.
    std::vector<std::string> sanitizer_lines() const;
    // clean_exit() and no sanitizer line.
    bool ok() const;

    // What [velkprobe TAG] printed, "TAG: " removed.
    std::vector<std::string> from(const std::string &tag) const;
    // Lines of any of probe_tags, in order, as printed.
    std::vector<std::string> probe_lines() const;
    // lines that are not from a probe of probe_tags: Pd's and the objects'
    // own reports.
    std::vector<std::string> console() const;
    // lines that start with "error: ".
    std::vector<std::string> errors() const;

    // Command, status, patch text and full output, for failure messages.
    std::string describe() const;
};

// Runs pd on an existing patch file.
RunResult run_pd(const std::string &patch_file, const RunOptions &options = {});

// Writes the text to a temporary patch file and runs it.
RunResult run_patch_text(const std::string &patch_text, const RunOptions &options = {},
                         const std::vector<std::string> &probe_tags = {});

// Pd text as typed into a box, escaped for a .pd file: ';' ',' '$' get a
// backslash, runs of white space become one space.
std::string escape_box_text(const std::string &typed);

// Builds a patch.  The boxes added here live in a subpatch [pd velk_sut];
// box indices count from 0 inside it.  The top level holds the driver:
//
//   [loadbang] -> [t b b] -right-> [; RECEIVER MESSAGE; ...(      (in order)
//                        -left--> [delay settle] -> [; pd-velk_sut clear; pd quit(
//
// Freeing the subpatch before quitting runs every object's destructor, so a
// fault there shows up in the run too; its loadbangs fire before the driver.
class Patch {
public:
    // An object box, text as typed ("velk3D 1 2 foo", "route Mass").
    int obj(const std::string &text);
    // A message box, text as typed.
    int msg(const std::string &text);
    // Raw .pd lines, each ending in ';', placed in the subpatch as they are.
    // They must add exactly `boxes` boxes; the index of the first is returned
    // (or of the next box to come when boxes is 0).
    int raw(const std::string &pd_lines, int boxes = 0);
    void connect(int from, int outlet, int to, int inlet);
    // The tag of a [velkprobe] that raw() placed, so that RunResult tells its lines apart.
    void add_tag(const std::string &tag) { tags_.push_back(tag); }

    // [r RECEIVER] -> [velkatoms] -> to:inlet.  Returns the [r] box.
    int feed(int to, int inlet, const std::string &receiver);
    // from:outlet -> [velkprobe TAG].  Returns the probe box.
    int probe(int from, int outlet, const std::string &tag);
    // An object fed on inlet 0 from RECEIVER (none if empty) whose outlet i
    // goes to [velkprobe tags[i]] (skipped where the tag is empty).
    int wired(const std::string &text, const std::string &receiver, const std::vector<std::string> &tags);

    // Sends MESSAGE (message-box syntax, e.g. "mass a 1 1 0 0 0") to
    // RECEIVER once everything is loaded; messages go out in call order.
    Patch &send(const std::string &receiver, const std::string &message);
    Patch &send_all(const std::string &receiver, const std::vector<std::string> &messages);
    // Logical time to let pass after the last message before finishing, so
    // [delay]s and clocks can fire.  In -batch mode this costs no real time.
    Patch &settle_ms(double ms);
    // false: keep the subpatch alive until Pd quits (destructors never run).
    Patch &free_before_quit(bool yes);
    // false: leave out "; pd quit" (the run then ends by timeout).
    Patch &quit(bool yes);

    const std::vector<std::string> &probe_tags() const { return tags_; }
    std::string text() const;
    RunResult run(const RunOptions &options = {}) const;

private:
    int add_box(const std::string &line);

    std::vector<std::string> sut_;
    std::vector<std::string> connects_;
    std::vector<std::string> tags_;
    std::vector<std::string> driver_;  // escaped "receiver message" parts
    int boxes_ = 0;
    double settle_ms_ = 0;
    bool free_ = true;
    bool quit_ = true;
};

// The common case: [r in] -> [velkatoms] -> [OBJECT], outlet i ->
// [velkprobe out<i>] for i < outlets.
Patch object_patch(const std::string &object_text, int outlets = 2);

// object_patch() with `messages` sent to "in", run.
RunResult run_object(const std::string &object_text, const std::vector<std::string> &messages,
                     const RunOptions &options = {}, int outlets = 2);

// ---- comparing -----------------------------------------------------------

// The blank-separated words of a line.
std::vector<std::string> words(const std::string &line);

// Comparing lines: without a Tolerance, lines must be equal as strings
// (so "-0" differs from "0" and "1" from "1.0").  With one, they must have
// the same words, and words that both read as numbers may differ by up to
// max(abs, rel * max(|a|, |b|)); inf matches only the same inf, nan matches
// nan, and -0 matches 0.  Pass it as Tolerance{abs, rel}.
struct Tolerance {
    double abs = 0;
    double rel = 0;
};

bool lines_match(const std::string &expected, const std::string &actual,
                 const std::optional<Tolerance> &tol = std::nullopt);

// A line diff of expected against actual ("-" only expected, "+" only
// actual, "  " both), long runs of matching lines folded.
std::string diff_lines(const std::vector<std::string> &expected, const std::vector<std::string> &actual,
                       const std::optional<Tolerance> &tol = std::nullopt);

// Success when every line matches, in order; the diff otherwise.
::testing::AssertionResult SameLines(const std::vector<std::string> &expected, const std::vector<std::string> &actual,
                                     const std::optional<Tolerance> &tol = std::nullopt);

// Success when r.ok(); otherwise why, with r.describe().
::testing::AssertionResult PdRanCleanly(const RunResult &r);

// PdRanCleanly(r) and SameLines(expected, r.lines, tol), with the patch and
// output attached on failure.
::testing::AssertionResult PdOutputIs(const RunResult &r, const std::vector<std::string> &expected,
                                      const std::optional<Tolerance> &tol = std::nullopt);

}  // namespace velk::pdtest

#define EXPECT_PD_OK(r) EXPECT_TRUE(::velk::pdtest::PdRanCleanly(r))
#define ASSERT_PD_OK(r) ASSERT_TRUE(::velk::pdtest::PdRanCleanly(r))
#define EXPECT_PD_LINES(r, ...) EXPECT_TRUE(::velk::pdtest::PdOutputIs((r), __VA_ARGS__))
#define ASSERT_PD_LINES(r, ...) ASSERT_TRUE(::velk::pdtest::PdOutputIs((r), __VA_ARGS__))
