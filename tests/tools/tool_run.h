// Runs brickcalc-report (BRICKCALC_REPORT_TOOL) as a child process: the
// arguments given, standard input from a text, standard output and error
// into temporary files (so neither stream can fill a pipe while the other is
// read), or standard output on /dev/full to see a write fail. `Joined` is
// the text the tool prints for report lines.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace brickcalc::test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

inline std::string ReadAll(int fd) {
    std::string s;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
        s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
}

inline int TempFile() {
    char name[] = "/tmp/brickcalc-report-test-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
        unlink(name);
    }
    return fd;
}

inline bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return lseek(fd, 0, SEEK_SET) == 0;
}

// The words that start the tool: in a cross build the emulator's program and
// arguments come first, as for every test program, since no kernel here
// starts the target's executables by itself.
inline std::vector<std::string> ToolCommand() {
    std::vector<std::string> words;
    std::istringstream launcher(BRICKCALC_REPORT_TOOL_LAUNCHER);
    for (std::string word; launcher >> word;) {
        words.push_back(word);
    }
    words.push_back(BRICKCALC_REPORT_TOOL);
    return words;
}

// Starts the tool with the arguments and the descriptors given as its
// standard streams (err -1: the test's own), closing `closeInChild` in the
// child; -1 (and a failure) if it cannot be started.
inline pid_t StartTool(const std::vector<std::string>& args, int in, int out, int err = -1,
                       std::initializer_list<int> closeInChild = {}) {
    std::vector<std::string> words = ToolCommand();
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    if (err >= 0) {
        posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    }
    for (int fd : closeInChild) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, words.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << words.front();
        return -1;
    }
    return pid;
}

enum class Output { Captured, DevFull };

inline ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = {},
                       Output output = Output::Captured) {
    ToolRun r;
    const int in = TempFile();
    const int out = output == Output::DevFull ? open("/dev/full", O_WRONLY) : TempFile();
    const int err = TempFile();
    if (in < 0 || out < 0 || err < 0 || !WriteAll(in, input)) {
        ADD_FAILURE() << "no temporary file";
        return r;
    }
    const pid_t pid = StartTool(args, in, out, err);
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (output == Output::Captured) {
        r.out = ReadAll(out);
    }
    r.err = ReadAll(err);
    close(in);
    close(out);
    close(err);
    return r;
}

// A file of the source tree (BRICKCALC_SOURCE_DIR), for the checks that the
// documents list what the tool offers.
inline std::string SourceFile(const char* path) {
    std::ifstream in(std::string(BRICKCALC_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace brickcalc::test
