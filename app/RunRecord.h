#pragma once
// What a run met, gathered as it plays: each screen shown and each trigger a runner handled (heard through the
// engine's watchers, which change nothing), the cars garaged and the result screens' coin rewards (read from the
// saved state's writes), the levels won and lost and the videos taken and declined (from the level reports). The trace gets one event per
// screen and trigger; the level lines and the final summary are drawn from the same record.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.h"

class RunOutput;
struct LevelReport;

class RunRecord {
public:
    explicit RunRecord(RunOutput& out);
    ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // Starts listening to the screens and the runners (before the game boots, so its first screens count).
    void Listen();
    // The start screen is up: takes the coins, keys and garage the run starts with; the saved state's writes count
    // from here on.
    void Begin();
    // A write of the saved state the store has committed.
    void Saved(std::string_view key, const engine::PrefsValue& value);
    // A write of the saved state the store could not make.
    void WriteFailed() { ++failedWrites_; }
    // A level is over: adds to its report what the record saw during it (the reward won) and counts it.
    void LevelOver(LevelReport& report);

    int won() const { return won_; }
    int lost() const { return lost_; }
    int failedWrites() const { return failedWrites_; }
    // The final summary's lines, before the last one (the saved state). A long list (the triggers) is given in
    // full and, for a terminal, as its count only.
    struct Line {
        std::string full, brief;
    };
    std::vector<Line> Summary(int32_t coins, int32_t keys) const;

private:
    void ScreenShown(const std::string& name);
    void TriggerHandled(const std::string& name, bool player);

    RunOutput& out_;
    bool listening_ = false, begun_ = false;
    // Screens by name, in the order first shown, with the times each was shown.
    std::vector<std::string> screenOrder_;
    std::map<std::string, int> screens_;
    std::set<std::string> triggers_;
    std::set<int32_t> garage_;
    std::vector<int32_t> garagedInRun_;
    int32_t coins_ = 0, startCoins_ = 0, startKeys_ = 0, reward_ = 0;
    int won_ = 0, lost_ = 0, videosTaken_ = 0, videosDeclined_ = 0, failedWrites_ = 0;
    // The object and frame of the last screen heard, so a screen's several behaviours count it once.
    const void* lastScreen_ = nullptr;
    int lastScreenFrame_ = -1;
};
