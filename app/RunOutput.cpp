/*
 * Splits what a run says between the trace, stdout and stderr, and keeps the redrawn status line
 * from mixing with printed lines. Traced text goes through Trace, which holds it in memory after
 * CheckTrace until OpenTrace gives it a file; printed text goes through Write, which clears the
 * status line first and draws it again after. The game's log arrives through the sink that the
 * constructor installs, which points at this object until the destructor removes it. OpenTrace
 * opens only a path that CheckTrace accepted, and Progress draws only after StartProgress.
 */
#include "app/RunOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// The log lines of the SDK and of the saved state's store carry these prefixes: a server or a store that fails is
// reported for what it is, not as an error of the game.
bool OwnedElsewhere(const std::string& line) {
    // Searching backwards from position 0 can match only at the very start, so a line that merely
    // mentions "PlayerPrefs: " further in still counts as the game's.
    return line.rfind("[VellCommon]", 0) == 0 || line.rfind("PlayerPrefs: ", 0) == 0;
}

}  // namespace

RunOutput::RunOutput(Verbosity verbosity) : verbosity_(verbosity) {
    stdoutIsTerminal_ = isatty(STDOUT_FILENO) == 1;
    Debug::SetSink([this](LogType type, const std::string& line) { Log(static_cast<int>(type), line); });
}

RunOutput::~RunOutput() {
    // Clears the status line while it can still be drawn, so the next text on the terminal starts
    // on an empty line.
    EndProgress();
    // The sink captured this object; left in place, the next log line would call into a destroyed
    // one.
    Debug::SetSink(nullptr);
}

bool RunOutput::CheckTrace(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls do not throw: a path that cannot be examined reads
    // as absent and has to pass the directory test below.
    std::error_code ec;
    const fs::path file(path);
    if (fs::exists(file, ec)) {
        if (fs::is_directory(file, ec)) return false;
        // Opened for appending and closed again: the check writes nothing.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) return false;
        ::close(fd);
    } else {
        // A new file needs a directory that can be written and searched. A bare name such as
        // "run.txt" has an empty parent, which stands for the current directory.
        fs::path parent = file.parent_path();
        if (parent.empty()) parent = ".";
        if (!fs::is_directory(parent, ec) || ::access(parent.c_str(), W_OK | X_OK) != 0) return false;
    }
    // Stored only once the checks have passed, so after a failed one OpenTrace finds no new path.
    tracePath_ = path;
    holding_ = true;
    return true;
}

bool RunOutput::OpenTrace() {
    if (tracePath_.empty()) return true;
    auto file = std::make_unique<std::ofstream>(tracePath_, std::ios::trunc);
    // The stream becomes the trace only after it has opened; on failure the held lines stay and
    // Trace goes on holding.
    if (!*file) return false;
    trace_ = std::move(file);
    holding_ = false;
    for (const std::string& line : held_) *trace_ << line;
    held_.clear();
    trace_->flush();
    return true;
}

// The line is traced and heard whatever the verbosity, which decides only about stderr. There is
// no flush here: log lines reach the file when its buffer fills or with the next Event, Saved or
// Fail.
void RunOutput::Log(int type, const std::string& line) {
    const auto t = static_cast<LogType>(type);
    const bool error = t == LogType::Error, warning = t == LogType::Warning;
    Trace(error ? 'E' : (warning ? 'W' : 'I'), line);
    if (gameLineHeard_) gameLineHeard_(line);
    if (error && countingErrors_ && !OwnedElsewhere(line)) {
        if (gameErrors_++ == 0) firstGameError_ = line;
    }
    // Errors show in every mode, warnings in all but quiet mode, plain lines in verbose mode only.
    const bool shown = error || (warning && verbosity_ != Verbosity::Quiet) || verbosity_ == Verbosity::Verbose;
    if (!shown) return;
    Write(stderr, std::string(error ? "[error] " : (warning ? "[warning] " : "")) + line);
}

void RunOutput::Event(const std::string& line, Show show) {
    Trace('R', line);
    if (trace_) trace_->flush();
    Print(line, show);
}

void RunOutput::Event(const std::string& full, const std::string& brief, Show show) {
    Trace('R', full);
    if (trace_) trace_->flush();
    Print(verbosity_ == Verbosity::Verbose ? full : brief, show);
}

void RunOutput::Print(const std::string& line, Show show) {
    if (show == Show::TraceOnly || (show == Show::Normal && verbosity_ == Verbosity::Quiet)) return;
    Write(stdout, line);
}

void RunOutput::Saved(std::string_view key, const engine::PrefsValue& value) {
    if (!trace_ && !holding_) return;
    std::ostringstream s;
    s << key << ' ';
    // Texts by their length only: the saved state holds the SDK's device id, which no log shows.
    if (const auto* text = std::get_if<std::string>(&value))
        s << '(' << text->size() << " bytes)";
    else
        std::visit([&s](const auto& v) { s << v; }, value);
    Trace('S', s.str());
    if (trace_) trace_->flush();
}

void RunOutput::Fail(const std::string& line) {
    Trace('F', line);
    if (trace_) trace_->flush();
    Write(stderr, "runway: " + line);
}

// One line is the frame number, a tag and the text: in frame 12, Event("screen Shop") gives "12 R
// screen Shop". The tags are I, W and E for the game's log, R for events, S for saved values and F
// for failures.
void RunOutput::Trace(char tag, const std::string& line) {
    if (!trace_ && !holding_) return;
    std::string text = std::to_string(Time::frameCount);
    text += ' ';
    text += tag;
    text += ' ';
    text += line;
    text += '\n';
    if (trace_)
        *trace_ << text;
    else
        held_.push_back(std::move(text));
}

void RunOutput::Write(std::FILE* stream, const std::string& line) {
    // stderr needs no test of its own: the status line is shown only after StartProgress has found
    // stderr to be a terminal.
    const bool onTerminal = stream == stderr || stdoutIsTerminal_;
    const bool redraw = statusShown_ && onTerminal;
    if (redraw) ClearStatus();
    std::fprintf(stream, "%s\n", line.c_str());
    std::fflush(stream);
    if (redraw) DrawStatus();
}

void RunOutput::StartProgress(int levelsAsked) {
    const char* term = std::getenv("TERM");
    statusOn_ = levelsAsked > 1 && verbosity_ != Verbosity::Quiet && isatty(STDERR_FILENO) == 1 &&
                !(term && std::string(term) == "dumb");
    asked_ = levelsAsked;
    started_ = std::chrono::steady_clock::now();
    // No real count equals -1, so the first Progress call draws at once.
    played_ = -1;
}

void RunOutput::Progress(int played, int won, int lost) {
    if (!statusOn_) return;
    const auto now = std::chrono::steady_clock::now();
    // A changed count is drawn immediately; with the same count, only the clock moves, at most
    // every 250 ms.
    if (played == played_ && now - drawn_ < std::chrono::milliseconds(250)) return;
    played_ = played;
    won_ = won;
    lost_ = lost;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    char line[160];
    // The rate is over real time: 3 levels after 6 seconds read "0.5 levels/s". With no time
    // elapsed it is 0 instead of a division by zero.
    std::snprintf(line, sizeof line, "playing: %d of %d levels, %d won, %d lost, %.1f s, %.1f levels/s", played,
                  asked_, won, lost, seconds, seconds > 0 ? played / seconds : 0.0);
    status_ = line;
    DrawStatus();
}

void RunOutput::EndProgress() {
    if (statusShown_) ClearStatus();
    statusOn_ = false;
}

void RunOutput::ClearStatus() {
    // Back to the first column, then erase to the end of the line, so a shorter text leaves no
    // tail of a longer one.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    statusShown_ = false;
}

void RunOutput::DrawStatus() {
    if (!statusOn_ || status_.empty()) return;
    std::fprintf(stderr, "\r\033[K%s", status_.c_str());
    std::fflush(stderr);
    statusShown_ = true;
    drawn_ = std::chrono::steady_clock::now();
}
