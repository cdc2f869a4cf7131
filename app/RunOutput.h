#pragma once
// What a run tells its user: the run's events on stdout, the game's log and the run's failures on stderr, a status
// line on a terminal, and, with a trace file, every one of them in one file, each line with its frame number.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.h"

class RunOutput {
public:
    enum class Verbosity {
        Quiet,    // stdout: the level lines and the final lines; stderr: errors
        Normal,   // stdout: the start line, the level lines, the home visits and the final lines; stderr: warnings
        Verbose,  // and the game's own log lines on stderr
    };
    // Where an event goes besides the trace.
    enum class Show { TraceOnly, Normal, Always };

    explicit RunOutput(Verbosity verbosity);
    ~RunOutput();
    RunOutput(const RunOutput&) = delete;
    RunOutput& operator=(const RunOutput&) = delete;

    // Checks that the trace file can be written without touching it: an existing file keeps its lines until
    // OpenTrace. From here on the trace's lines are held for it.
    bool CheckTrace(const std::string& path);
    // Empties the checked trace file and writes the lines held since CheckTrace. False when it cannot be written.
    bool OpenTrace();

    // One event of the run ("start screen up ...", a level's end, the final state): the trace, and stdout as `show`
    // says (Normal: not in quiet mode; Always: in quiet mode too).
    void Event(const std::string& line, Show show = Show::Normal);
    // The same event told in full to the trace, and on stdout as `brief` (in full with -v).
    void Event(const std::string& full, const std::string& brief, Show show);
    // A line for stdout only, never the trace: a measurement (always printed, it differs from run to run) or a
    // line that sums up events the trace holds one by one.
    void Print(const std::string& line, Show show = Show::Normal);
    // A write of the saved state the store has committed: the trace only, written through at once, so a run
    // killed at any moment has traced every write it made durable but the one in flight. Texts show as their
    // length.
    void Saved(std::string_view key, const engine::PrefsValue& value);
    // A failure of the run: stderr, prefixed "runway: ", and the trace.
    void Fail(const std::string& line);

    // The status line on a terminal: shown only when stderr is a terminal, not in quiet mode, and more than one
    // level is asked for; redrawn in place at most a few times a second; cleared around every other line written
    // to the terminal and at the end. Never written to a pipe, a file or the trace.
    void StartProgress(int levelsAsked);
    void Progress(int played, int won, int lost);
    void EndProgress();

    // From here on the game's error lines count as errors the levels met (the SDK's own lines and the saved state's
    // aside: a server or a store that fails is told apart).
    void CountGameErrors() { countingErrors_ = true; }
    int gameErrors() const { return gameErrors_; }
    // Hears every line of the game's log too (a player that learns from what the game says); it must not log.
    void OnGameLine(std::function<void(const std::string&)> heard) { gameLineHeard_ = std::move(heard); }
    const std::string& firstGameError() const { return firstGameError_; }

private:
    void Trace(char tag, const std::string& line);
    void Log(int type, const std::string& line);
    // Writes a line to stdout or stderr, the status line cleared first and drawn again after on a terminal.
    void Write(std::FILE* stream, const std::string& line);
    void ClearStatus();
    void DrawStatus();

    Verbosity verbosity_;
    std::string tracePath_;
    std::unique_ptr<std::ofstream> trace_;
    bool holding_ = false;
    std::vector<std::string> held_;

    bool statusOn_ = false;
    bool statusShown_ = false;
    bool stdoutIsTerminal_ = false;
    std::string status_;
    int asked_ = 0, played_ = -1, won_ = 0, lost_ = 0;
    std::chrono::steady_clock::time_point started_, drawn_;

    std::function<void(const std::string&)> gameLineHeard_;
    bool countingErrors_ = false;
    int gameErrors_ = 0;
    std::string firstGameError_;
};
