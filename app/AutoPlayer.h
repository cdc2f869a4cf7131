#pragma once
// The autoplayer of `runway play`: it plays the game through the same input a person gives, frame by frame. It
// presses the buttons of the screens at their screen points (Play, the tutorial's tap, the result and later
// screens', the simulated interstitial's close), takes the video offers, holds the finger to run and steers with
// the pointer toward the gate of each row that fits the level, taking a seeded share of wrong ones.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "app/HomeVisit.h"
#include "app/MiniGamePlayer.h"
#include "engine/input/Input.h"

// What one level came to.
struct LevelReport {
    int32_t counter = 0;  // the saved counter when it started
    int32_t shown = 0;
    int32_t layout = 0;
    int32_t local = 0;
    int32_t levelType = 0;
    int32_t gatesRight = 0;
    int32_t gatesTaken = 0;
    int32_t score = 0;
    int32_t rivalScore = 0;
    bool hasRival = false;
    bool reachedFinish = false;
    bool ended = false;  // the result screen opened
    bool won = false;
    int32_t coins = 0;
    int32_t keys = 0;
    float seconds = 0;  // game time from the start of the level to its result
    // The video offers the autoplayer took and declined during the level.
    int32_t videosTaken = 0;
    int32_t videosDeclined = 0;
    // How the level came to its end where it matters, a few words each in the order they happened ("won on the
    // video retry", "revived", "gave up", "garaged car 7"); the level line ends with them.
    std::vector<std::string> how;
};

// The line `runway play` prints for a level.
std::string LevelLine(int index, const LevelReport& r);

struct PlayOptions;
class RunOutput;
struct PlayOutcome {
    int played = 0;
    // Played as asked: every level to its result, as far as this build's finishes go, or up to --max-frames.
    bool complete = false;
};
// Plays the levels asked for from the start screen on, one line each; frame counts the frames run so far. Stops
// with a failure line when a level cannot be loaded or nothing moves on for two minutes, and with a plain line when
// a level reaches its finish but no result screen follows (a finish sequence this build lacks).
PlayOutcome PlayLevels(const PlayOptions& o, RunOutput& out, int& frame);

class AutoPlayer {
public:
    AutoPlayer(uint64_t seed, float mistakes);
    // The input source it drives (installed by the caller).
    const std::shared_ptr<engine::ScriptedInput>& input() const { return input_; }
    // Looks at the game after a frame and queues the next actions. Answers a level once it is over: its result
    // was left, or its finish was reached and no result came.
    std::optional<LevelReport> Tick();
    // The level under way, if any (for the last line of a run that stops).
    const std::optional<LevelReport>& current() const { return level_; }
    // Seconds of game time since anything moved on (a new screen, a new row, a new level).
    float idleSeconds() const;
    // The home visits before the levels (`--home`).
    autoplay::HomeVisit& homeVisit() { return homeVisit_; }

private:
    struct Row {
        float z;
        float rightX;
        float wrongX;
        bool choice;
    };
    void PressButton(engine::GameObject* button);
    void Tap(engine::Vector2 screenPoint);
    bool PressScreens();
    void Run();
    // Marks the level's finish reached once the girl is at its platform.
    void CheckFinish();
    void Release();
    void StartLevel();
    void ReadRows();
    void Progress();

    std::shared_ptr<engine::ScriptedInput> input_;
    autoplay::MiniGamePlayer miniGames_;
    autoplay::HomeVisit homeVisit_;
    std::mt19937_64 rng_;
    float mistakes_;
    bool held_ = false;
    engine::Vector2 pointer_;
    float nextPressTime_ = 0;
    float lastProgress_ = 0;
    engine::Ref<engine::GameObject> levelObj_;
    std::optional<LevelReport> level_;
    std::vector<Row> rows_;
    size_t nextRow_ = 0;
    std::vector<float> targets_;
    float levelStart_ = 0;
    float finishTime_ = -1;
    // An end-of-level screen came up after the finish.
    bool finishLeadsOn_ = false;
    bool resultSeen_ = false;
    // The reward boxes' video for more keys is taken once a level: one that failed is not pressed again.
    bool boxVideoTaken_ = false;
};
