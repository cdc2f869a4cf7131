#include "tests/app/RunwayProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace runwaytest {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "runway-app-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

Child::Child(const std::vector<std::string>& args, const fs::path& scratch, const std::vector<std::string>& env)
    : outFile_(scratch / "stdout.txt"), errFile_(scratch / "stderr.txt") {
    pid_ = fork();
    if (pid_ == 0) {
        int out = open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(RUNWAY_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RUNWAY_EXE, argv.data());
        _exit(127);
    }
}

Child::~Child() {
    if (pid_ > 0 && status_ < 0) {
        Kill(SIGKILL);
        Wait();
    }
}

bool Child::Ended() {
    if (status_ >= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

Outcome Child::Wait() {
    if (status_ < 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return Outcome{status_, ReadFile(outFile_), ReadFile(errFile_)};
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
    int last = -1;
    while (std::getline(in, line))
        if (!line.empty()) last = std::stoi(line);
    return last;
}

}  // namespace runwaytest
