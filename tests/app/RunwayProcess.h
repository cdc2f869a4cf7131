#pragma once
// The runway executable run as a child process, as its user runs it: its exit status, output and trace.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace runwaytest {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder, removed with everything in it.
struct TempDir {
    fs::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

std::string ReadFile(const fs::path& file);
// A text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);
bool Has(const std::string& text, const std::string& part);

// The values a save's store holds before a run starts, set in FOLDER/prefs.sqlite.
using SavedValues = std::vector<std::pair<std::string, engine::PrefsValue>>;
void SeedSave(const fs::path& folder, const SavedValues& values);

struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    int killedBy = 0;  // the signal that ended it, 0 when it exited
    std::string out, err;
};

// Starts runway (or another copy of it, `exe`) with the arguments, stdout and stderr to files in scratch; `env`
// entries ("NAME=value") are added to this process's environment.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& scratch, const std::vector<std::string>& env = {},
          const fs::path& exe = RUNWAY_EXE);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t pid() const { return pid_; }
    // Whether it has ended, without waiting.
    bool Ended();
    // Waits for the end and reads the output.
    Outcome Wait();
    void Kill(int signal);

private:
    pid_t pid_ = -1;
    int status_ = -1;  // waitpid's status once it has ended
    fs::path outFile_, errFile_;
};

// Waits until `done` holds (true), or the run has ended or a minute has passed (false).
bool Until(Child& run, const std::function<bool()>& done);

// runway on a terminal, as a person runs it there: stdin and stderr on a pseudo-terminal that is its controlling
// terminal (so a typed Ctrl-C reaches it as SIGINT), stdout to a file in scratch.
class TerminalChild {
public:
    TerminalChild(const std::vector<std::string>& args, const fs::path& scratch);
    ~TerminalChild();
    TerminalChild(const TerminalChild&) = delete;
    TerminalChild& operator=(const TerminalChild&) = delete;
    pid_t pid() const { return pid_; }
    // Reads the terminal until `done` holds (true), or the child ends or a minute passes (false).
    bool ReadUntil(const std::function<bool()>& done);
    // Bytes as typed at the keyboard ("\x03" is Ctrl-C).
    void Type(const std::string& bytes);
    // Reads the terminal to the end and waits: err holds what the terminal received.
    Outcome Wait();

private:
    // Reads what the terminal has within `ms`; false once the child has closed its side.
    bool Read(int ms);
    pid_t pid_ = -1;
    int master_ = -1;
    fs::path outFile_;
    std::string terminal_;
};

// Runs runway to its end on a terminal.
Outcome OnATerminal(const std::vector<std::string>& args, const fs::path& scratch);

// Runs runway to its end.
Outcome Runway(const std::vector<std::string>& args, const fs::path& scratch, const std::vector<std::string>& env = {});

// The frame number of the trace's last line.
int LastFrame(const std::string& trace);

}  // namespace runwaytest
