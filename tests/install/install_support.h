// What the tests of installing share: running a command, temporary folders, and a Pd that
// searches only the folders it is given and says which files it opened.
#pragma once

#include "pd_harness.h"
#include "velk_test_support.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char **environ;

namespace velk::pdtest {

namespace fs = std::filesystem;

// The lines of a text that are not empty.
inline std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

struct Command {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs argv (no shell), with NAME=VALUE pairs added to the environment.
inline Command run(const std::vector<std::string> &argv,
                   const std::vector<std::pair<std::string, std::string>> &env = {})
{
    Command c;
    int fds[2];
    if (pipe(fds) != 0) return c;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);

    std::vector<std::string> envText;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto &[name, value] : env)
            if (startsWith(entry, name + "=")) replaced = true;
        if (!replaced) envText.push_back(entry);
    }
    for (const auto &[name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char *> envp, args;
    for (std::string &s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = argv;
    for (std::string &s : argText) args.push_back(s.data());
    args.push_back(nullptr);

    pid_t pid = -1;
    const int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        c.output = "posix_spawn " + argv[0] + ": " + strerror(err);
        return c;
    }
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        c.output.append(buf, size_t(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) c.status = WEXITSTATUS(status);
    return c;
}

inline std::string describe(const Command &c)
{
    return "exit status " + std::to_string(c.status) + ", output:\n" + c.output;
}

// A temporary folder, removed afterwards.
struct TempDir {
    fs::path dir;
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "velk-install-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) dir = buf.data();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// The files Pd -verbose says it opened ("tried FILE and succeeded").
inline std::vector<std::string> opened(const RunResult &r)
{
    std::vector<std::string> files;
    const std::string mark = "tried ", tail = " and succeeded";
    for (const std::string &l : r.output) {
        const size_t at = l.find(mark);
        if (at == std::string::npos || l.size() < tail.size() ||
            l.compare(l.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        files.push_back(fs::path(l.substr(at + mark.size(), l.size() - tail.size() - at - mark.size()))
                            .lexically_normal()
                            .string());
    }
    return files;
}

inline bool contains(const std::vector<std::string> &v, const std::string &s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// A Pd that searches the given folders only (the harness adds its own test library's folder,
// which holds no velk object), prints what it opens, and may run in another HOME.
inline RunOptions onlyThese(const std::vector<fs::path> &paths, const fs::path &emptyDir)
{
    RunOptions o;
    o.paths.externals_dir = emptyDir.string();
    for (const fs::path &p : paths) o.extra_paths.push_back(p.string());
    o.extra_args = {"-verbose"};
    o.timeout = std::chrono::seconds(30);
    return o;
}

}  // namespace velk::pdtest
