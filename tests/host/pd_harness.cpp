// Host test harness: see pd_harness.h.

#include "pd_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>

// Turns a Pd patch built in memory into a child Pd process, and what that process printed into a
// test verdict. A builder gathers boxes, wires and driver messages and writes them out as patch
// text; that goes to a temporary file, Pd is started on it with a time limit, and both its output
// streams come back through one pipe. The result holds the raw output and a copy with noise
// filtered out, from which the views by tag are worked out on request. Comparison works on the
// filtered lines, sanitizer checks on the raw ones.
extern char **environ;

#ifndef VELK_PD_BINARY
#define VELK_PD_BINARY "pd"
#endif
#ifndef VELK_EXTERNALS_DIR
#define VELK_EXTERNALS_DIR "."
#endif
#ifndef VELK_TESTLIB_DIR
#define VELK_TESTLIB_DIR "."
#endif

namespace velk::pdtest {

namespace {

// A variable that is set but empty counts as unset, so the fallback applies to it too.
std::string env_or(const char *name, const char *fallback)
{
    const char *v = getenv(name);
    return (v && *v) ? std::string(v) : std::string(fallback);
}

// Empty and "0" mean off; other values, even "no", mean on.
bool env_flag(const char *name)
{
    const char *v = getenv(name);
    return v && *v && strcmp(v, "0") != 0;
}

std::string rtrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

// compare() clamps the count to the length of s, so a line shorter than the prefix compares
// unequal and needs no length check of its own.
bool starts_with(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Lines Pd (or the system under it) may print that say nothing about the
// patch.  Kept short on purpose: anything unknown stays visible.
const std::vector<std::regex> &builtin_noise()
{
    // Compiled once, on the first call. The patterns are anchored at the start because they are
    // applied with regex_search, which would otherwise also drop a line that merely quotes such a
    // message further on.
    static const std::vector<std::regex> noise = {
        std::regex("^watchdog: "),
        std::regex("^priority [0-9-]+ scheduling"),
        std::regex("^ALSA lib "),
        std::regex("^Cannot connect to server (socket|request channel)"),
        std::regex("^jack server is not running"),
        std::regex("^Pd compiled without realtime priority-support, ignoring '-nrt' flag$"),  // Windows
    };
    return noise;
}

// Looked for anywhere in a line, since sanitizers put a process number or a source position in
// front of these words.
const char *const kSanitizerMarks[] = {
    "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",     "ERROR: MemorySanitizer",
    "ERROR: ThreadSanitizer",  "WARNING: ThreadSanitizer", "ERROR: UndefinedBehaviorSanitizer",
    "Sanitizer:DEADLYSIGNAL",  "runtime error:",           "SUMMARY: UndefinedBehaviorSanitizer",
};

// Outside a running test gtest has no current test, and the name is "velk". The slashes in the
// names of parameterized tests become underscores, so that the result is a single file name:
// "Suite/Case.Name/0" gives "Suite_Case.Name_0".
std::string current_test_name()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("velk");
    for (char &c : name)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    return name;
}

// Owns one folder with one patch file in it for as long as the object lives. A non-empty error
// means that there is no usable file, and must be checked before the path is used.
struct TempPatch {
    std::string dir;
    std::string file;
    std::string error;

    explicit TempPatch(const std::string &text)
    {
        std::string base = env_or("TMPDIR", "/tmp");
        std::string templ = base + "/velk-pd-XXXXXX";
        // mkdtemp() replaces the X's in place, so it needs a writable, null-terminated copy of the
        // template.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            error = "mkdtemp(" + templ + "): " + strerror(errno);
            return;
        }
        dir = buf.data();
        file = dir + "/" + current_test_name() + ".pd";
        std::ofstream out(file, std::ios::binary);
        out << text;
        // Closing flushes the stream, so a write that fails at that point still shows in the check
        // below.
        out.close();
        if (!out) error = "cannot write " + file;
    }

    ~TempPatch()
    {
        // An empty dir means that mkdtemp() failed and there is nothing to remove. rmdir() takes
        // away an empty folder only, so a folder into which something else was written stays.
        if (dir.empty() || env_flag("VELK_KEEP_PATCHES")) return;
        if (!file.empty()) unlink(file.c_str());
        rmdir(dir.c_str());
    }
};

// Splits the bytes read so far into lines; keeps an unfinished tail.
void take_lines(std::string &pending, std::vector<std::string> &out, bool flush)
{
    // With "ab\ncd" pending, "ab" goes out and "cd" waits for the next read to complete it; with
    // flush set, "cd" goes out as well. Trimming also takes off the carriage return of Windows
    // line ends.
    size_t start = 0;
    for (;;) {
        size_t nl = pending.find('\n', start);
        if (nl == std::string::npos) break;
        out.push_back(rtrim(pending.substr(start, nl - start)));
        start = nl + 1;
    }
    // The finished lines are cut off in one go after the loop, rather than moving the rest of the
    // buffer for each line.
    pending.erase(0, start);
    if (flush && !pending.empty()) {
        out.push_back(rtrim(pending));
        pending.clear();
    }
}

// Starts from the environment of the test process, then puts in the preload, then the caller's
// variables. The order matters: an LD_PRELOAD in options.env replaces the value composed here.
std::vector<std::string> build_env(const RunOptions &options)
{
    std::vector<std::string> env;
    for (char **e = environ; e && *e; ++e) env.emplace_back(*e);

    auto set = [&env](const std::string &name, const std::string &value) {
        std::string prefix = name + "=";
        for (std::string &entry : env)
            if (starts_with(entry, prefix)) {
                entry = prefix + value;
                return;
            }
        env.push_back(prefix + value);
    };
    auto get = [&env](const std::string &name) -> std::optional<std::string> {
        std::string prefix = name + "=";
        for (const std::string &entry : env)
            if (starts_with(entry, prefix)) return entry.substr(prefix.size());
        return std::nullopt;
    };

    // A preload that is given but empty overrides VELK_PD_PRELOAD, and leaves LD_PRELOAD as it was
    // inherited.
    std::string preload = options.preload ? *options.preload : env_or("VELK_PD_PRELOAD", "");
    if (!preload.empty()) {
        // The sanitizer runtime must come first; keep whatever was there.
        std::optional<std::string> old = get("LD_PRELOAD");
        set("LD_PRELOAD", (old && !old->empty()) ? preload + ":" + *old : preload);
    }
    for (const auto &[name, value] : options.env) set(name, value);
    return env;
}

// execve() does not search PATH; a bare name is looked up here, before fork.
std::string resolve_binary(const std::string &name)
{
    if (name.empty() || name.find('/') != std::string::npos) return name;
    std::string path = env_or("PATH", "/usr/local/bin:/usr/bin:/bin");
    size_t start = 0;
    for (;;) {
        size_t colon = path.find(':', start);
        std::string dir = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry in PATH stands for the current directory.
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        // Not found: the bare name goes to execve(), whose error comes back to the caller as
        // start_error.
        if (colon == std::string::npos) return name;
        start = colon + 1;
    }
}

// The pointers lead into the strings of v, so v must outlive the result and stay unchanged while
// it is in use. The null at the end is what execve() needs to find the end of the list.
std::vector<char *> c_strings(std::vector<std::string> &v)
{
    std::vector<char *> out;
    out.reserve(v.size() + 1);
    for (std::string &s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Nine significant digits are enough to tell any two single-precision floats apart, and whole
// numbers stay short: 50 is written "50".
std::string format_number(double v)
{
    std::ostringstream os;
    os << std::setprecision(9) << v;
    return os.str();
}

}  // namespace

// ---- paths -----------------------------------------------------------------

std::chrono::milliseconds default_timeout()
{
    const char *v = getenv("VELK_PD_TIMEOUT_MS");
    if (v && *v) {
        char *end = nullptr;
        long long ms = strtoll(v, &end, 10);
        // The entire value has to be a positive number: "5000" is taken, while "60s", "0" and "-1"
        // fall back to the 60 seconds below.
        if (end && *end == '\0' && ms > 0) return std::chrono::milliseconds(ms);
    }
    return std::chrono::milliseconds(60000);
}

std::string pd_platform() { return env_or("VELK_PD_PLATFORM", ""); }

// For each path the environment variable wins over the value compiled in, so the same test binary
// can be pointed at another Pd or another build of the externals.
PdPaths PdPaths::defaults()
{
    PdPaths p;
    p.pd_binary = env_or("VELK_PD_BINARY", VELK_PD_BINARY);
    p.externals_dir = env_or("VELK_EXTERNALS_DIR", VELK_EXTERNALS_DIR);
    p.testlib_dir = env_or("VELK_TESTLIB_DIR", VELK_TESTLIB_DIR);
    return p;
}

// ---- results ---------------------------------------------------------------

bool RunResult::clean_exit() const { return started && exited && exit_code == 0 && !timed_out; }

// Searches the raw output rather than the filtered lines, so that an ignore pattern of a test
// cannot hide a report.
std::vector<std::string> RunResult::sanitizer_lines() const
{
    std::vector<std::string> found;
    for (const std::string &line : output)
        for (const char *mark : kSanitizerMarks)
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                // A line that holds two of the marks is still listed once.
                break;
            }
    return found;
}

bool RunResult::ok() const { return clean_exit() && sanitizer_lines().empty(); }

// For the tag "out0", the line "out0: float 5" gives "float 5". Lines lose their trailing blanks
// when they are read, so a message without text arrives as "out0:" and gives an empty string.
std::vector<std::string> RunResult::from(const std::string &tag) const
{
    std::vector<std::string> out;
    const std::string prefix = tag + ": ";
    for (const std::string &line : lines) {
        if (starts_with(line, prefix))
            out.push_back(line.substr(prefix.size()));
        else if (line == tag + ":")  // a message with an empty selector
            out.emplace_back();
    }
    return out;
}

namespace {
// The colon keeps the tag "out1" from claiming "out10: bang", and after the colon there must be a
// blank or the end of the line. The length is tested first, so the index stays inside the line.
bool is_probe_line(const std::string &line, const std::vector<std::string> &tags)
{
    for (const std::string &tag : tags)
        if (starts_with(line, tag + ":") && (line.size() == tag.size() + 1 || line[tag.size() + 1] == ' ')) return true;
    return false;
}
}  // namespace

// This and console() split the filtered lines into two complementary parts, both in printing
// order. The tags are filled in by run_patch_text(); a result taken straight from run_pd() has
// none, and there every line counts as console.
std::vector<std::string> RunResult::probe_lines() const
{
    std::vector<std::string> out;
    for (const std::string &line : lines)
        if (is_probe_line(line, probe_tags)) out.push_back(line);
    return out;
}

std::vector<std::string> RunResult::console() const
{
    std::vector<std::string> out;
    for (const std::string &line : lines)
        if (!is_probe_line(line, probe_tags)) out.push_back(line);
    return out;
}

std::vector<std::string> RunResult::errors() const
{
    std::vector<std::string> out;
    for (const std::string &line : lines)
        if (starts_with(line, "error: ")) out.push_back(line);
    return out;
}

// Shows the raw output, noise included, because that may explain a failure. The timeout is tested
// before the exit status and the signal, since a run that timed out was also killed by a signal.
std::string RunResult::describe() const
{
    std::ostringstream os;
    os << "pd run:";
    for (const std::string &a : argv) os << ' ' << a;
    os << "\n  ";
    if (!started)
        os << "did not start: " << start_error;
    else if (timed_out)
        os << "TIMED OUT after " << elapsed.count() << " ms (killed)";
    else if (exited)
        os << "exit status " << exit_code << " after " << elapsed.count() << " ms";
    else
        os << "killed by signal " << signal << " (" << strsignal(signal) << ") after " << elapsed.count() << " ms";
    os << "\n";
    if (!patch_text.empty()) os << "patch:\n" << patch_text;
    os << "output (" << output.size() << " lines):\n";
    for (const std::string &line : output) os << "  | " << line << "\n";
    return os.str();
}

// ---- running ---------------------------------------------------------------

namespace {

RunResult run_pd_once(const std::string &patch_file, const RunOptions &options)
{
    RunResult r;
    // Pd runs without GUI, audio, MIDI or saved preferences, so the settings of the machine do not
    // affect a test. With -stderr the console goes to standard error, which the child connects to
    // the output pipe.
    r.argv = {options.paths.pd_binary, "-nogui", "-batch", "-noprefs", "-nosound", "-nomidi", "-nrt", "-stderr"};
    if (!options.std_path) r.argv.push_back("-nostdpath");
    for (const std::string &dir : {options.paths.externals_dir, options.paths.testlib_dir}) {
        r.argv.push_back("-path");
        r.argv.push_back(dir);
    }
    for (const std::string &dir : options.extra_paths) {
        r.argv.push_back("-path");
        r.argv.push_back(dir);
    }
    // By full path: Pd looks for a bare name in the current directory first.
    r.argv.push_back("-lib");
    r.argv.push_back(options.paths.testlib_dir + "/velk_testlib");
    for (const std::string &lib : options.libs) {
        r.argv.push_back("-lib");
        r.argv.push_back(lib);
    }
    for (const std::string &a : options.extra_args) r.argv.push_back(a);
    r.argv.push_back("-open");
    r.argv.push_back(patch_file);
    for (const std::string &m : options.send) {
        r.argv.push_back("-send");
        r.argv.push_back(m);
    }

    std::vector<std::regex> ignore;
    // Compiled before the pipes and the child exist, so that a malformed pattern throws while
    // there is nothing yet to close or reap.
    for (const std::string &pattern : options.ignore) ignore.emplace_back(pattern, std::regex::ECMAScript);

    // Everything the child needs is made before fork(): after it, only
    // async-signal-safe calls.
    std::vector<std::string> args = r.argv;
    // Only the copy gets the resolved path; r.argv keeps the name as it was given, for the
    // messages.
    args[0] = resolve_binary(args[0]);
    std::vector<std::string> env = build_env(options);
    std::vector<char *> c_args = c_strings(args);
    std::vector<char *> c_env = c_strings(env);

    // One pipe carries Pd's output, the other the errno of a failed execve(). Close-on-exec is
    // what makes the second one work: a successful execve() closes its write end, and the parent
    // reads end of file. The copies that dup2() makes on 1 and 2 do not inherit the flag, so the
    // output stays connected.
    int out_pipe[2], status_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        r.start_error = std::string("pipe2: ") + strerror(errno);
        return r;
    }
    if (pipe2(status_pipe, O_CLOEXEC) != 0) {
        r.start_error = std::string("pipe2: ") + strerror(errno);
        close(out_pipe[0]);
        close(out_pipe[1]);
        return r;
    }
    int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    // Taken before fork(), so the time limit includes starting the process.
    const auto start = std::chrono::steady_clock::now();

    pid_t pid = fork();
    if (pid < 0) {
        r.start_error = std::string("fork: ") + strerror(errno);
        for (int fd : {out_pipe[0], out_pipe[1], status_pipe[0], status_pipe[1], devnull})
            if (fd >= 0) close(fd);
        return r;
    }
    if (pid == 0) {
        // A -batch pd never ends by itself: take it down with the test.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test died between fork() and prctl(), the death signal would not come any more; a
        // changed parent shows that this has happened.
        if (getppid() != parent) _exit(127);
        if (devnull >= 0) dup2(devnull, 0);
        dup2(out_pipe[1], 1);
        // Both streams share one pipe, so their lines are kept in the order in which they were
        // written.
        dup2(out_pipe[1], 2);
        execve(c_args[0], c_args.data(), c_env.data());
        int err = errno;
        ssize_t ignored = write(status_pipe[1], &err, sizeof(err));
        (void)ignored;
        // _exit() rather than exit(): the child must not run the exit handlers of the test process
        // or flush its copied stdio buffers.
        _exit(127);
    }

    // The parent has to give up its own write ends, or neither pipe would ever report end of file
    // here.
    close(out_pipe[1]);
    close(status_pipe[1]);
    if (devnull >= 0) close(devnull);

    int exec_errno = 0;
    ssize_t got;
    // Blocks until execve() has either succeeded (end of file, 0 bytes) or failed (a whole int),
    // so a binary that cannot be run is told apart from a Pd that exits with 127.
    do {
        got = read(status_pipe[0], &exec_errno, sizeof(exec_errno));
    } while (got < 0 && errno == EINTR);
    close(status_pipe[0]);
    if (got == static_cast<ssize_t>(sizeof(exec_errno))) {
        // The failed child is reaped here, so that it does not stay behind as a zombie.
        waitpid(pid, nullptr, 0);
        close(out_pipe[0]);
        r.start_error = "execve(" + r.argv[0] + "): " + strerror(exec_errno);
        return r;
    }
    r.started = true;

    const auto deadline = start + options.timeout;
    std::string pending;
    char buf[65536];
    int status = 0;
    bool reaped = false, eof = false;
    std::chrono::steady_clock::time_point drain_until{};
    auto kill_child = [&] {
        // SIGKILL cannot be caught, so the waitpid() after it, which blocks, has an end. The
        // status then reports a signal, and timed_out tells this kill from a crash.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        reaped = true;
        r.timed_out = true;
    };
    // Reading and waiting have to alternate: a Pd that fills the pipe would block until someone
    // reads it, and waiting for its exit first would then last until the deadline.
    while (!eof) {
        auto now = std::chrono::steady_clock::now();
        if (!reaped) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                reaped = true;
                // Read what pd left in the pipe, up to EOF; a descendant
                // that kept the pipe open (Wine's server, for a while)
                // must not hold the run.
                drain_until = now + std::chrono::seconds(2);
            }
            else if (now >= deadline) {
                kill_child();
                drain_until = now + std::chrono::milliseconds(200);
            }
        }
        else if (now >= drain_until) {
            break;
        }
        auto limit = reaped ? drain_until : deadline;
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - now).count();
        pollfd pfd{out_pipe[0], POLLIN, 0};
        // Wakes at least every 50 ms to notice that the child has exited while the pipe is still
        // open. With 3000 ms left it waits 50, with 12 left it waits 12, and past the limit it
        // returns at once.
        int pr = poll(&pfd, 1, static_cast<int>(std::clamp(left, 0LL, 50LL)));
        if (pr < 0 && errno != EINTR) break;
        // pd is gone, and all it wrote was in the pipe when it went: a pipe
        // that stays empty now is only held open by someone else
        if (pr == 0 && reaped) break;
        if (pr <= 0) continue;
        // poll() also returns when the other end has been closed; read() then gives 0, which ends
        // the loop.
        ssize_t n = read(out_pipe[0], buf, sizeof(buf));
        if (n > 0) {
            pending.append(buf, static_cast<size_t>(n));
            take_lines(pending, r.output, false);
        }
        else if (n == 0) {
            eof = true;
        }
        else if (errno != EINTR && errno != EAGAIN) {
            break;
        }
    }
    // pd closed its output but is still running: give it until the deadline.
    while (!reaped) {
        // Polled every 5 ms, because waitpid() has no time limit of its own. The loop is skipped
        // when the child has already been reaped above.
        if (waitpid(pid, &status, WNOHANG) == pid)
            reaped = true;
        else if (std::chrono::steady_clock::now() >= deadline)
            kill_child();
        else
            usleep(5000);
    }
    close(out_pipe[0]);
    // The last line may lack its newline, so what is left over is flushed as a line.
    take_lines(pending, r.output, true);

    r.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (WIFEXITED(status)) {
        r.exited = true;
        r.exit_code = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status)) {
        r.signal = WTERMSIG(status);
    }

    // r.output stays complete; r.lines is what tests compare, without blank lines and without
    // whatever matches the built-in noise or the caller's patterns.
    for (const std::string &line : r.output) {
        if (line.empty()) continue;
        bool noise = false;
        for (const std::regex &re : builtin_noise())
            if (std::regex_search(line, re)) noise = true;
        for (const std::regex &re : ignore)
            if (std::regex_search(line, re)) noise = true;
        if (!noise) r.lines.push_back(line);
    }
    return r;
}

}  // namespace

// Under Wine on a loaded machine, Pd for Windows now and then never starts: the process ends
// within milliseconds having printed nothing, not even the notice about -nrt that Pd for
// Windows prints first, while it reads its arguments, before it loads anything. That is Wine
// starting up, not the patch, so such a run is made again, at most twice; a run that printed
// anything at all is what it is.
RunResult run_pd(const std::string &patch_file, const RunOptions &options)
{
    // Whether this is Windows is read from VELK_PD_PLATFORM, not detected. A Pd that could not be
    // started or that ran into the time limit is not tried again.
    RunResult r = run_pd_once(patch_file, options);
    for (int again = 0; again < 2 && pd_platform() == "windows" && r.started && !r.timed_out && r.output.empty();
         ++again) {
        std::fprintf(stderr, "pd_harness: Pd for Windows printed nothing (status %d after %lld ms): running it again\n",
                     r.exit_code, static_cast<long long>(r.elapsed.count()));
        r = run_pd_once(patch_file, options);
    }
    return r;
}

RunResult run_patch_text(const std::string &patch_text, const RunOptions &options,
                         const std::vector<std::string> &probe_tags)
{
    // The file has to exist until Pd has ended; it goes when tmp leaves scope. The text is
    // therefore kept in the result, so that a failure can still show the patch.
    TempPatch tmp(patch_text);
    RunResult r;
    if (!tmp.error.empty()) {
        r.start_error = tmp.error;
    }
    else {
        r = run_pd(tmp.file, options);
    }
    r.patch_text = patch_text;
    r.probe_tags = probe_tags;
    return r;
}

// ---- building --------------------------------------------------------------

std::string escape_box_text(const std::string &typed)
{
    // Works in two passes: the first escapes and pads with blanks, the second squeezes the blanks.
    // "pack 1,$1" becomes "pack 1 \, \$1", with the comma as an atom of its own, as Pd writes it
    // in a file.
    std::string spaced;
    for (char c : typed) {
        if (c == ';' || c == ',') {
            spaced += ' ';
            spaced += '\\';
            spaced += c;
            spaced += ' ';
        }
        else if (c == '$') {
            spaced += "\\$";
        }
        else if (c == '\n' || c == '\t' || c == '\r') {
            spaced += ' ';
        }
        else {
            spaced += c;
        }
    }
    std::string out;
    bool space = false;
    for (char c : spaced) {
        if (c == ' ') {
            // A blank is remembered and written just before the next character, so blanks at the
            // start and the end disappear and runs of them shrink to one.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

int Patch::add_box(const std::string &line)
{
    // Pd numbers boxes in the order in which they stand in the file, and connections refer to
    // these numbers. The line and the counter must therefore advance together.
    sut_.push_back(line);
    return boxes_++;
}

int Patch::obj(const std::string &text)
{
    std::ostringstream os;
    // Four columns 150 pixels apart, each box 30 pixels below the one before: box 5 lands at x =
    // 20 + 150 * 1 = 170 and y = 20 + 30 * 5 = 170.
    os << "#X obj " << 20 + 150 * (boxes_ % 4) << ' ' << 20 + 30 * boxes_ << ' ' << escape_box_text(text) << ";";
    return add_box(os.str());
}

int Patch::msg(const std::string &text)
{
    std::ostringstream os;
    os << "#X msg " << 20 + 150 * (boxes_ % 4) << ' ' << 20 + 30 * boxes_ << ' ' << escape_box_text(text) << ";";
    return add_box(os.str());
}

int Patch::raw(const std::string &pd_lines, int boxes)
{
    // The caller states how many boxes the lines add. A wrong count would shift the number of
    // every box added later, and their wires would join the wrong boxes.
    int first = boxes_;
    sut_.push_back(pd_lines);
    boxes_ += boxes;
    return first;
}

void Patch::connect(int from, int outlet, int to, int inlet)
{
    // Connections are kept apart from the boxes and written after them, so a wire may be asked for
    // before further boxes are added. The indexes are not checked here.
    std::ostringstream os;
    os << "#X connect " << from << ' ' << outlet << ' ' << to << ' ' << inlet << ";";
    connects_.push_back(os.str());
}

int Patch::feed(int to, int inlet, const std::string &receiver)
{
    // Adds two boxes, the receiver and a velkatoms between it and the target, so the next box has
    // a number two higher. The index returned is that of the receiver.
    int r = obj("r " + receiver);
    int atoms = obj("velkatoms");
    connect(r, 0, atoms, 0);
    connect(atoms, 0, to, inlet);
    return r;
}

int Patch::probe(int from, int outlet, const std::string &tag)
{
    int p = obj("velkprobe " + tag);
    connect(from, outlet, p, 0);
    // Remembered so that run() can hand the tags to the result, which needs them to tell probe
    // lines from console output.
    tags_.push_back(tag);
    return p;
}

int Patch::wired(const std::string &text, const std::string &receiver, const std::vector<std::string> &tags)
{
    // Position i in tags stands for outlet i, and an empty tag leaves that outlet without a probe:
    // {"a", "", "c"} watches outlets 0 and 2. An empty receiver leaves the object without input.
    int o = obj(text);
    if (!receiver.empty()) feed(o, 0, receiver);
    for (size_t i = 0; i < tags.size(); ++i)
        if (!tags[i].empty()) probe(o, static_cast<int>(i), tags[i]);
    return o;
}

Patch &Patch::send(const std::string &receiver, const std::string &message)
{
    // The receiver is put in front of the message because text() joins these entries into one
    // message box, where a semicolon is followed by the name to send to. A semicolon inside the
    // message therefore starts a send to another receiver.
    driver_.push_back(escape_box_text(receiver + " " + message));
    return *this;
}

Patch &Patch::send_all(const std::string &receiver, const std::vector<std::string> &messages)
{
    for (const std::string &m : messages) send(receiver, m);
    return *this;
}

Patch &Patch::settle_ms(double ms)
{
    settle_ms_ = ms;
    return *this;
}

Patch &Patch::free_before_quit(bool yes)
{
    free_ = yes;
    return *this;
}

Patch &Patch::quit(bool yes)
{
    quit_ = yes;
    return *this;
}

// The boxes under test sit in a subpatch of their own, so their numbers start at 0 whatever stands
// around them. send("in", "bang") ends up in box 3 as "\; in bang", and the messages go out in the
// order in which they were added.
std::string Patch::text() const
{
    std::ostringstream os;
    os << "#N canvas 0 0 800 600 10;\n";
    // top level: 0 the subpatch, 1 loadbang, 2 t b b, 3 messages,
    // 4 delay, 5 finish
    os << "#N canvas 0 0 800 600 velk_sut 0;\n";
    for (const std::string &line : sut_) os << line << "\n";
    for (const std::string &line : connects_) os << line << "\n";
    os << "#X restore 20 20 pd velk_sut;\n";
    os << "#X obj 20 60 loadbang;\n";
    os << "#X obj 20 90 t b b;\n";
    os << "#X msg 60 120";
    for (const std::string &m : driver_) os << " \\; " << m;
    os << ";\n";
    os << "#X obj 20 150 delay " << format_number(settle_ms_) << ";\n";
    os << "#X msg 20 180";
    // Clearing the subpatch deletes its boxes while Pd is still running, so their free routines
    // run, and what they print is captured, before the quit that follows in the same message box.
    if (free_) os << " \\; pd-velk_sut clear";
    if (quit_) os << " \\; pd quit";
    os << ";\n";
    os << "#X connect 1 0 2 0;\n";
    // [t b b] fires from right to left: outlet 1 sends the driver messages first, and outlet 0
    // then starts the wait or the finish.
    os << "#X connect 2 1 3 0;\n";
    // Without a settling time the trigger goes straight to the finish. The delay box is still
    // written, unconnected, so that the numbers of the top-level boxes stay the same.
    if (settle_ms_ > 0) {
        os << "#X connect 2 0 4 0;\n";
        os << "#X connect 4 0 5 0;\n";
    }
    else {
        os << "#X connect 2 0 5 0;\n";
    }
    return os.str();
}

RunResult Patch::run(const RunOptions &options) const { return run_patch_text(text(), options, tags_); }

Patch object_patch(const std::string &object_text, int outlets)
{
    Patch p;
    std::vector<std::string> tags;
    // Outlet i gets the tag "out" and its number, the name to pass to RunResult::from()
    // afterwards.
    for (int i = 0; i < outlets; ++i) tags.push_back("out" + std::to_string(i));
    p.wired(object_text, "in", tags);
    return p;
}

RunResult run_object(const std::string &object_text, const std::vector<std::string> &messages,
                     const RunOptions &options, int outlets)
{
    Patch p = object_patch(object_text, outlets);
    p.send_all("in", messages);
    return p.run(options);
}

// ---- comparing -------------------------------------------------------------

std::vector<std::string> words(const std::string &line)
{
    std::vector<std::string> out;
    std::istringstream is(line);
    std::string w;
    while (is >> w) out.push_back(w);
    return out;
}

namespace {

// The word has to be a number to its last character, so "12ms" is none. strtod() also takes "inf"
// and "nan", which numbers_match() deals with.
bool parse_number(const std::string &w, double &v)
{
    if (w.empty()) return false;
    // Hex floats and "infinity" are not something Pd or the probe prints.
    if (w.find_first_of("xX") != std::string::npos) return false;
    char *end = nullptr;
    errno = 0;
    v = strtod(w.c_str(), &end);
    return end && *end == '\0';
}

// The wider of the two allowances counts: with abs 0.001 and rel 0.01, 100 and 100.5 match, as
// 1.005 is allowed. NaN matches NaN, and infinities need the same sign; both are settled first
// because their difference would be useless for the test below.
bool numbers_match(double a, double b, const Tolerance &tol)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b)) return a == b;
    double allowed = std::max(tol.abs, tol.rel * std::max(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= allowed;
}

}  // namespace

bool lines_match(const std::string &expected, const std::string &actual, const std::optional<Tolerance> &tol)
{
    // Without a tolerance the lines must be identical. With one they are compared word by word, so
    // the amount of white space no longer matters, but words that are not numbers must still be
    // equal.
    if (expected == actual) return true;
    if (!tol) return false;
    std::vector<std::string> e = words(expected), a = words(actual);
    if (e.size() != a.size()) return false;
    for (size_t i = 0; i < e.size(); ++i) {
        if (e[i] == a[i]) continue;
        double x, y;
        if (!parse_number(e[i], x) || !parse_number(a[i], y)) return false;
        if (!numbers_match(x, y, *tol)) return false;
    }
    return true;
}

std::string diff_lines(const std::vector<std::string> &expected, const std::vector<std::string> &actual,
                       const std::optional<Tolerance> &tol)
{
    const size_t n = expected.size(), m = actual.size();
    // (op, line): ' ' both, '-' expected only, '+' actual only
    std::vector<std::pair<char, std::string>> script;
    // The table takes time and memory in proportion to n * m; the limit corresponds to 2000 lines
    // against 2000, about 16 MB of counters.
    if (n * m <= 4000000) {
        // longest common subsequence, table from the end
        std::vector<std::vector<unsigned>> L(n + 1, std::vector<unsigned>(m + 1, 0));
        // L[i][j] is the length of the longest common part of expected from i on and actual from j
        // on. Filling from the end lets the walk below start at the first line and see which step
        // loses nothing. For a b c against a c it keeps a, finds L[2][1] = 1 above L[1][2] = 0,
        // drops b, and keeps c.
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                L[i][j] =
                    lines_match(expected[i], actual[j], tol) ? L[i + 1][j + 1] + 1 : std::max(L[i + 1][j], L[i][j + 1]);
        size_t i = 0, j = 0;
        while (i < n && j < m) {
            if (lines_match(expected[i], actual[j], tol)) {
                // Shows the line as it was received, which within the tolerance may differ from
                // the expected one.
                script.emplace_back(' ', actual[j]);
                ++i;
                ++j;
            }
            else if (L[i + 1][j] >= L[i][j + 1]) {
                // On a tie the expected line goes first, so a changed line reads as '-' followed
                // by '+'.
                script.emplace_back('-', expected[i++]);
            }
            else {
                script.emplace_back('+', actual[j++]);
            }
        }
        while (i < n) script.emplace_back('-', expected[i++]);
        while (j < m) script.emplace_back('+', actual[j++]);
    }
    else {
        // too long to align: line by line
        for (size_t k = 0; k < std::max(n, m); ++k) {
            if (k < n && k < m && lines_match(expected[k], actual[k], tol)) {
                script.emplace_back(' ', actual[k]);
                continue;
            }
            if (k < n) script.emplace_back('-', expected[k]);
            if (k < m) script.emplace_back('+', actual[k]);
        }
    }

    // Show changes with three lines of context; fold the rest.
    const size_t context = 3;
    std::vector<bool> show(script.size(), false);
    for (size_t k = 0; k < script.size(); ++k)
        if (script[k].first != ' ') {
            // A change at entry 10 shows entries 7 to 13; the bounds are clamped to the script,
            // and neighbouring changes share their context.
            size_t lo = k >= context ? k - context : 0;
            size_t hi = std::min(script.size(), k + context + 1);
            for (size_t q = lo; q < hi; ++q) show[q] = true;
        }
    std::ostringstream os;
    os << "expected " << n << " lines, got " << m << " ('-' only expected, '+' only got):\n";
    size_t folded = 0;
    for (size_t k = 0; k < script.size(); ++k) {
        if (!show[k]) {
            ++folded;
            continue;
        }
        if (folded) os << "    ... " << folded << " matching lines\n";
        folded = 0;
        os << "  " << script[k].first << ' ' << script[k].second << "\n";
    }
    if (folded) os << "    ... " << folded << " matching lines\n";
    return os.str();
}

::testing::AssertionResult SameLines(const std::vector<std::string> &expected, const std::vector<std::string> &actual,
                                     const std::optional<Tolerance> &tol)
{
    // Compares by position and stops at the first mismatch; the costly diff is made only for a
    // failure.
    bool same = expected.size() == actual.size();
    for (size_t i = 0; same && i < expected.size(); ++i) same = lines_match(expected[i], actual[i], tol);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff_lines(expected, actual, tol);
}

::testing::AssertionResult PdRanCleanly(const RunResult &r)
{
    // The branches below follow the conditions of ok() one by one. When the last one is reached,
    // the exit was clean, so sanitizer_lines() cannot be empty and front() is valid.
    if (r.ok()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (!r.started)
        failure << "pd did not start";
    else if (r.timed_out)
        failure << "pd timed out";
    else if (!r.exited)
        failure << "pd was killed by signal " << r.signal;
    else if (r.exit_code != 0)
        failure << "pd exited with status " << r.exit_code;
    else
        failure << "sanitizer report in pd's output:\n  " << r.sanitizer_lines().front();
    for (const std::string &line : r.output)
        if (line.find("runtime does not come first") != std::string::npos) {
            // AddressSanitizer prints that line when a sanitized library is loaded into a program
            // without its runtime, so the way out is given along with the failure.
            failure << "\n(the externals are sanitized but pd is not: set "
                       "VELK_PD_PRELOAD to the runtime, e.g. "
                       "$(gcc -print-file-name=libasan.so))";
            break;
        }
    return failure << "\n" << r.describe();
}

::testing::AssertionResult PdOutputIs(const RunResult &r, const std::vector<std::string> &expected,
                                      const std::optional<Tolerance> &tol)
{
    ::testing::AssertionResult clean = PdRanCleanly(r);
    // A crash or a timeout is reported as such, ahead of the missing lines that it would cause in
    // the comparison.
    if (!clean) return clean;
    ::testing::AssertionResult same = SameLines(expected, r.lines, tol);
    if (same) return same;
    return ::testing::AssertionFailure() << same.message() << "\n" << r.describe();
}

}  // namespace velk::pdtest
