/*
 * Starts runway with fork and execv and gathers how it ended and what it wrote. Child sends both
 * output streams to files in the scratch folder, while TerminalChild keeps stderr on a
 * pseudo-terminal and collects it in memory as it is read. In both, Wait reaps the process and
 * builds the Outcome, and the destructor kills and reaps a process not yet waited for. The free
 * functions prepare a save, poll a running child or pick apart its text.
 */
#include "tests/app/RunwayProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/prefs/SqlitePrefsStore.h"

namespace runwaytest {

namespace {

// The status and signal of an ended child, from waitpid's status.
void TakeStatus(int status, Outcome& r) {
    // A run killed by SIGINT (2) and one that exits with 130 both give status 130; killedBy tells
    // them apart, 2 for the first and 0 for the second.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.killedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "runway-app-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in the buffer, so pattern holds the real path
    // afterwards.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Entries can't be removed from a folder without write permission, so the owner's rights are
    // restored first. Errors go to ec, since a destructor must not throw.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

// A file that doesn't exist yet reads as an empty string, so a condition can poll a trace before
// the run has created it.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without a line end still counts: "a\nb" and "a\nb\n" both give two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

Child::Child(const std::vector<std::string>& args, const fs::path& scratch, const std::vector<std::string>& env,
             const fs::path& exe)
    : outFile_(scratch / "stdout.txt"), errFile_(scratch / "stderr.txt") {
    pid_ = fork();
    if (pid_ == 0) {
        int out = open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        // putenv keeps the pointer rather than a copy; the strings in env outlive it here because
        // execv follows in the same scope.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, and Wait then reports status 127.
        _exit(127);
    }
}

void SeedSave(const fs::path& folder, const SavedValues& values) {
    std::string error;
    auto store = engine::SqlitePrefsStore::Open((folder / "prefs.sqlite").string(), &error);
    ASSERT_TRUE(store) << error;
    for (const auto& [key, value] : values) store->Set(key, value);
}

TerminalChild::TerminalChild(const std::vector<std::string>& args, const fs::path& scratch)
    : outFile_(scratch / "stdout.txt") {
    int slave = -1;
    EXPECT_EQ(openpty(&master_, &slave, nullptr, nullptr, nullptr), 0);
    pid_ = fork();
    if (pid_ == 0) {
        close(master_);
        // A session of its own whose controlling terminal is the pseudo-terminal: Ctrl-C typed there is SIGINT.
        setsid();
        // Needs setsid first: only a session leader without a controlling terminal can take one.
        ioctl(slave, TIOCSCTTY, 0);
        const int out = open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(slave, 0);
        dup2(out, 1);
        dup2(slave, 2);
        setenv("TERM", "xterm", 1);
        std::vector<char*> argv{const_cast<char*>(RUNWAY_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RUNWAY_EXE, argv.data());
        _exit(127);
    }
    // While the parent held this end open, reading the master would never report that the child
    // had closed its side.
    close(slave);
}

TerminalChild::~TerminalChild() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

bool TerminalChild::Read(int ms) {
    pollfd p{master_, POLLIN, 0};
    // A timeout also returns true: the result means the terminal is still open, not that something
    // was read.
    if (poll(&p, 1, ms) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the child has closed its side
    terminal_.append(buffer, static_cast<size_t>(n));
    return true;
}

bool TerminalChild::ReadUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        if (!Read(20)) return false;
    }
    return false;
}

void TerminalChild::Type(const std::string& bytes) {
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

Outcome TerminalChild::Wait() {
    // Read as it comes, so the child never waits on a full terminal.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (Read(1000) && std::chrono::steady_clock::now() < until) {
    }
    Outcome r;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Keeps the destructor from signalling a reaped pid, which the system may have given to
    // another process.
    pid_ = -1;
    TakeStatus(status, r);
    r.out = ReadFile(outFile_);
    // Includes what earlier ReadUntil calls took from the terminal.
    r.err = terminal_;
    return r;
}

Outcome OnATerminal(const std::vector<std::string>& args, const fs::path& scratch) {
    return TerminalChild(args, scratch).Wait();
}

Child::~Child() {
    // A failed fork leaves pid_ at -1, and kill with -1 would signal every process it may reach.
    if (pid_ > 0 && status_ < 0) {
        Kill(SIGKILL);
        Wait();
    }
}

bool Child::Ended() {
    if (status_ >= 0) return true;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. A child can be reaped only once, so
    // the status is kept for later calls and for Wait.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = status;
    return true;
}

bool Until(Child& run, const std::function<bool()>& done) {
    for (int i = 0; i < 60000; ++i) {
        // Asked before Ended, so a condition that a finished run has already met still counts as
        // true.
        if (done()) return true;
        if (run.Ended()) return false;
        usleep(1000);
    }
    return false;
}

Outcome Child::Wait() {
    if (status_ < 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = status;
    }
    Outcome r;
    TakeStatus(status_, r);
    r.out = ReadFile(outFile_);
    r.err = ReadFile(errFile_);
    return r;
}

void Child::Kill(int signal) {
    if (status_ < 0) kill(pid_, signal);
}

Outcome Runway(const std::vector<std::string>& args, const fs::path& scratch, const std::vector<std::string>& env) {
    return Child(args, scratch, env).Wait();
}

int LastFrame(const std::string& trace) {
    std::istringstream in(trace);
    std::string line;
    // Stays -1 for a trace without lines. stoi reads just the leading number, so "120 R level 2: "
    // gives 120; a line that starts with no number makes it throw.
    int last = -1;
    while (std::getline(in, line))
        if (!line.empty()) last = std::stoi(line);
    return last;
}

}  // namespace runwaytest
