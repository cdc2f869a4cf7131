#pragma once
// What a run met, gathered as it plays: each screen shown and each trigger a runner handled (heard through the
// engine's watchers, which change nothing), the cars garaged and the coins the result screens and the reward boxes
// paid (read from the saved state's writes), the levels won and lost, the videos taken, failed and declined, the
// hazards run into and the make-ups done (from the level reports). The trace gets one event per screen and
// trigger; the level lines and the final summary are drawn from the same record.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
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
    // Told of every trigger contact the player's runner handles, after the record has counted it (the autoplayer
    // counts the hazards she runs into from these).
    std::function<void(engine::Component* other)> onPlayerTrigger;
    // The start screen is up: takes the coins, keys and garage the run starts with; the saved state's writes count
    // from here on.
    void Begin();
    // A write of the saved state the store has committed.
    void Saved(std::string_view key, const engine::PrefsValue& value);
    // A write of the saved state the store could not make.
    void WriteFailed() { ++failedWrites_; }
    // A key whose stored entry could not be read as what it holds (the game got its default).
    void ReadFailed(std::string_view key);
    // A level is over, or the run stopped in it: adds to its report what the record saw since the line before (the
    // coins gained, the reward boxes' coins, the result's reward) and counts it.
    void LevelOver(LevelReport& report);

    int won() const { return won_; }
    int lost() const { return lost_; }
    int failedWrites() const { return failedWrites_; }
    // The keys that could not be read, each once, in the order met.
    const std::vector<std::string>& unreadableKeys() const { return unreadable_; }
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
    std::vector<std::string> unreadable_;
    std::set<int32_t> garage_;
    std::vector<int32_t> garagedInRun_;
    // The coins held now, at the start, and at the last level line; what the result screen and the reward boxes
    // paid since that line, and in the whole run.
    int32_t coins_ = 0, startCoins_ = 0, startKeys_ = 0, lineCoins_ = 0, reward_ = 0, boxes_ = 0;
    int32_t rewards_ = 0, allBoxes_ = 0;
    int won_ = 0, lost_ = 0, videosTaken_ = 0, videosFailed_ = 0, videosDeclined_ = 0, failedWrites_ = 0;
    int hazardsMet_ = 0, makeups_ = 0;
    // The object and frame of the last screen heard, so a screen's several behaviours count it once.
    const void* lastScreen_ = nullptr;
    int lastScreenFrame_ = -1;
};
