#pragma once
// What a run tells its user: the game's log on stderr, the run's events on stdout, and, with a trace file,
// both in one file, each line with its frame number.
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

class RunOutput {
public:
    // quiet: stdout gets only the lines marked `always` and stderr only errors.
    explicit RunOutput(bool quiet);
    ~RunOutput();
    RunOutput(const RunOutput&) = delete;
    RunOutput& operator=(const RunOutput&) = delete;

    // Opens the trace file (emptied) and routes the game's log through this output. False when it cannot be
    // written.
    bool OpenTrace(const std::string& path);
    // One event of the run ("start screen up ...", a level's start and end, the final state): stdout and the
    // trace. `always`: printed in quiet mode too.
    void Event(const std::string& line, bool always = false);
    // A write of the saved state the store has committed: the trace only, written through at once, so a run
    // killed at any moment has traced every write it made durable but the one in flight. Texts show as their
    // length.
    void Saved(std::string_view key, const engine::PrefsValue& value);
    // A measurement of the run (its memory): stdout, in quiet mode too, never the trace, which stays the same
    // from run to run.
    void Measure(const std::string& line);
    // A failure of the run: stderr, prefixed "runway: ", and the trace.
    void Fail(const std::string& line);

private:
    void Trace(char tag, const std::string& line);
    bool quiet_;
    std::unique_ptr<std::ofstream> trace_;
};
