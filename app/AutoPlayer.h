#pragma once
// The autoplayer of `runway play`: it plays the game through the same input a person gives, frame by frame. It
// presses the buttons of the screens at their screen points (Play, the tutorial's tap, the result and later
// screens', the simulated interstitial's close), holds the finger to run and steers with the pointer toward the
// gate of each row that fits the level. Where a person has a choice it draws it from the run's seed (`Choices`): a
// share of wrong gates, of video offers said no to, of hazards run into and of the asides a person makes now and
// then (the tutorial's close button instead of its tap, the start screen's locked car or clothes icon, a reward box
// pressed with no key left, the HUD's restart after a wrong gate).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "app/Choices.h"
#include "app/HomeVisit.h"
#include "app/MiniGamePlayer.h"
#include "app/PanelTester.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"

class HomeCharacter;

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
    int32_t coins = 0;       // held once it was over
    int32_t coinsGained = 0;  // since the line before (the reward boxes and a home visit before it included)
    int32_t keys = 0;
    float seconds = 0;  // game time from the start of the level to its result
    // A signal stopped the run in this level.
    bool interrupted = false;
    // The video offers the autoplayer took and declined from the end of the previous level's result to the end of
    // this one's: the reward boxes, the home visit and the start screen before it, the track and its end screens.
    int32_t videosTaken = 0;
    int32_t videosDeclined = 0;
    // The videos taken that failed (gave nothing), counted apart from the taken ones.
    int32_t videosFailed = 0;
    // The hazards on her line she ran into.
    int32_t hazardsMet = 0;
    // How the level came to its end where it matters, a few words each in the order they happened ("won on the
    // video retry", "revived", "gave up", "garaged car 7"); the level line ends with them.
    std::vector<std::string> how;
};

// The line `runway play` prints for a level; `internal` adds the level type's number and name, as the game has it
// (the trace and -v).
std::string LevelLine(int index, const LevelReport& r, bool internal = false);
// The level kind in a player's words ("dress-up race").
const char* LevelKind(int32_t levelType);

struct PlayOptions;
class RunOutput;
class RunRecord;
struct PlayOutcome {
    int played = 0;
    // Played as asked: every level asked for to its result.
    bool complete = false;
};
// Plays the levels asked for from the start screen on, one line each, and tells each level's end to the record;
// frame counts the frames run so far. A run that stops before the levels asked for are over (a level that cannot
// be loaded, nothing moving on for two minutes of game time, a level whose finish leads to no result, the frame
// limit) ends with a failure line that says what stopped it.
PlayOutcome PlayLevels(const PlayOptions& o, RunOutput& out, RunRecord& record, int& frame);

class AutoPlayer {
public:
    AutoPlayer(uint64_t seed, autoplay::Choices choices);
    // The input source it drives (installed by the caller).
    const std::shared_ptr<engine::ScriptedInput>& input() const { return input_; }
    // Looks at the game after a frame and queues the next actions. Answers a level once it is over: its result
    // was left, or its finish was reached and no result came.
    std::optional<LevelReport> Tick();
    // The level under way, if any, as it stands now (for the last line of a run that stops in it).
    std::optional<LevelReport> Unfinished() const;
    // Seconds of game time since anything moved on (a screen opened or closed, a row passed, a level started or
    // ended, a bar filled, the girl walked in the home, a mini game took a step, a download is in flight). Pressing
    // a button that changes nothing, or a visit that stands still, is no progress.
    float idleSeconds() const;
    // The choices' shares, which may change between levels.
    autoplay::Choices& choices() { return choices_; }
    // Where the autoplayer stands, in a few words ("on the screen resultUI", "in the home visit"), for the line
    // of a run that stops there.
    std::string Where() const;
    // The home visits before the levels (`--home`).
    autoplay::HomeVisit& homeVisit() { return homeVisit_; }
    // The player's runner met a trigger: a collider of a row's hazard counts that hazard as run into, once, whether
    // she runs on past it or it knocks her out.
    void PlayerTrigger(engine::Component* other);

private:
    struct Row {
        float z;
        float rightX;
        float wrongX;
        bool choice;
        // A video offer on the row (its trigger) and whether it is taken; a hazard-only row that is run into.
        engine::Ref<engine::Collider> offer;
        bool takeOffer = false;
        bool meetHazard = false;
        // The row's hazard (a row without a right gate): followed where it moves across the road when she means to
        // run into it, and counted once when she does.
        engine::Ref<engine::Transform> hazard;
        bool hazardMet = false;
    };
    void PressButton(engine::GameObject* button);
    void Tap(engine::Vector2 screenPoint);
    bool PressScreens();
    // Answers the SDK's privacy panel as a person would; true when a button was pressed.
    bool PressPrivacyPanel();
    bool PressStartScreen();
    bool PressBoxes(engine::GameObject* boxes);
    bool PressGuide();
    // Presses the HUD's restart when a wrong gate drew it; true when pressed.
    bool PressRestart();
    bool PressChoiceScreens();
    // Presses the level's key aside when it is `key` (or, for `key` Alpha0, a digit key); true when pressed.
    bool PressKeyAside(engine::KeyCode key);
    void Run();
    // Marks the level's finish reached once the girl is at its platform.
    void CheckFinish();
    void Release();
    void StartLevel();
    void ReadRows();
    void Progress();
    // Counts a video offer taken or declined, in the level under way or, before it starts, for the next one.
    void CountVideo(bool taken);
    // A video counted as taken failed.
    void CountFailedVideo();
    // Whether a video offer is taken (counted either way).
    bool TakeVideo();
    void Tell(const std::string& how);
    // Whether the screen has been up for `settle` seconds; false (and forgotten) while it is not up.
    bool Settled(const std::string& key, engine::GameObject* screen, float settle);
    // Calls Progress when what the game shows has changed since the last frame.
    void WatchProgress();

    std::shared_ptr<engine::ScriptedInput> input_;
    autoplay::MiniGamePlayer miniGames_;
    autoplay::HomeVisit homeVisit_;
    autoplay::PanelTester panel_;
    std::mt19937_64 rng_;
    autoplay::Choices choices_;
    // Separate streams, so each share leaves the others' draws alone.
    autoplay::Chooser offers_;
    autoplay::Chooser hazards_;
    autoplay::Chooser asides_;
    // The dance party watched through, drawn on a stream of its own so that the other asides stay as they were.
    autoplay::Chooser partyAsides_;
    // The desktop's keys, on a stream of their own for the same reason.
    autoplay::Chooser keys_;
    // The key a person at the keyboard presses once in this level, where the game reads it (None: no key), and
    // the key pressed at the last frame, let go at this one.
    engine::KeyCode keyAside_ = engine::KeyCode::None;
    engine::KeyCode keyDown_ = engine::KeyCode::None;
    // The privacy panel's answer, on its own stream too.
    autoplay::Chooser privacyAsides_;
    bool held_ = false;
    engine::Vector2 pointer_;
    float nextPressTime_ = 0;
    float lastProgress_ = 0;
    // A hash of what the game showed at the last frame: a change is progress.
    uint64_t shown_ = 0;
    engine::Ref<HomeCharacter> homeGirl_;
    bool visiting_ = false;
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
    // The reward boxes' video for more keys is decided once a level: one that failed is not pressed again.
    bool boxVideoDecided_ = false;
    // The asides: decided once each (a box with no key once a box screen, the locked icon once a level counter,
    // the restart at the first wrong gate of a level counter), and what was drawn.
    bool boxWithoutKeyDecided_ = false;
    bool guideDecided_ = false;
    bool closeGuide_ = false;
    int32_t iconDecided_ = -1;
    std::set<int32_t> restartDecided_;
    bool wantRestart_ = false;
    bool partyDecided_ = false;
    bool watchParty_ = false;
    // The restart was pressed: the level that starts next goes on with this one's line.
    bool restarting_ = false;
    // Since when each screen has been up, and the button chosen on it for this showing.
    std::map<std::string, float> since_;
    std::map<std::string, std::string> chosen_;
    // The screens whose video button was pressed while they stayed up (the video failed: the way on without it).
    std::set<std::string> videoPressed_;
    // The catwalk's video retry was taken in this level.
    bool retried_ = false;
    // Offers taken or declined before the level's HUD came up (the start screen's Help).
    LevelReport early_;
    // The level counters whose level was lost (a person asks for the start screen's Help there).
    std::set<int32_t> lost_;
    int32_t helpDecided_ = -1;
    // The garage when the level started (a car garaged by its win is told).
    std::vector<int32_t> garage_;
};
