// The steps every ending shares check the screens they use in one place: delays that outlive a screen, and the
// revive and dance-party screens, reach them in any state.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "runner/LevelCharacter.h"
#include "screens/EndLevel.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "sdk/VellUtils.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;

namespace {

// One part of the booted game to take away. The text also becomes the test's name, so it may hold
// only letters and spaces.
struct MissingCase {
    const char* what;
    // A plain function pointer, so a case's lambda can capture nothing and must reach what it
    // clears through the root or the static Instance.
    void (*remove)(ProjectStart& root);
};

class EndLevelWithout : public screenstest::LevelFlowWorld, public ::testing::WithParamInterface<MissingCase> {};

// Runs three endings in turn on one boot: the shared steps themselves, a lost level, and the
// party's Continue. Each must open the result exactly when both the global root and its result
// screen are there.
TEST_P(EndLevelWithout, NothingThrowsAndTheResultOpensWhenItsScreenIsThere) {
    BootAt(3);
    // These pointers are taken before the removal. Afterwards the root may no longer lead to a
    // screen whose state still has to be checked.
    KO_ResultUI* result = root->levelResultUI.get();
    KO_MatchUI* match = root->matchUI.get();
    KO_HuDongUI* party = root->huDongUI.get();
    LevelCharacter* player = mainUI->levelPlayer.get();
    ASSERT_TRUE(result && match && party && player);
    GetParam().remove(*root);
    // Clearing Instance leaves the fixture's own root pointer usable with its screens still set,
    // so the root and the result screen have to be tested separately.
    const bool rooted = ProjectStart::Instance.get() != nullptr;
    const bool opens = rooted && root->levelResultUI;
    // A marker no ending here passes: 42 later shows that the score was handed on, -1 that it was
    // left alone.
    match->playerSumScore = -1;

    EXPECT_NO_THROW(endlevel::HideLevelScreens());
    EXPECT_NO_THROW(endlevel::OpenResult(42, true));
    EXPECT_EQ(result->gameObject()->activeSelf(), opens);
    // The condition groups as (opens && matchUI) ? 42 : -1. Without the catwalk screen the result
    // still opens, but the score stays -1.
    EXPECT_EQ(match->playerSumScore, opens && root->matchUI ? 42 : -1);
    // Closed again so that the next ending has to open the result itself and cannot pass on this
    // one's.
    result->gameObject()->SetActive(false);

    EXPECT_NO_THROW(player->EndLevelAsLost("the test ends the level"));
    EXPECT_EQ(result->gameObject()->activeSelf(), opens);
    // The win flag counts only where the result opened. Elsewhere it may keep any earlier value.
    EXPECT_FALSE(result->isWin && opens);
    result->gameObject()->SetActive(false);

    // The dance party's Continue, as its button calls it.
    EXPECT_NO_THROW(party->Continue());
    EXPECT_FALSE(party->gameObject()->activeSelf());
    EXPECT_EQ(result->gameObject()->activeSelf(), opens);
}

// The end-of-level screens' own ways to the result (their buttons, the catwalk winner's exit), with the parts
// they use missing: each logs what it lacks, and the level reaches its result (or the dance party before it)
// whenever the screens that step needs are there.
struct EndingStep {
    const char* what;
    // Every step gets all the screens, so that steps of different screens fit one function type.
    // Each lambda names only the ones it uses.
    void (*run)(ProjectStart& root, KO_MatchUI& match, KO_ReviveUI& revive, KO_BoxUI& boxes);
    bool needsStartScreen;  // for the runner it moves
    // The win flag expected on the result screen. It is not compared when the step leads to the
    // dance party instead.
    bool won;
};

const EndingStep kEndingSteps[] = {
    {"the catwalk's no thanks", [](ProjectStart&, KO_MatchUI& m, KO_ReviveUI&, KO_BoxUI&) { m.Btn_NoThanks(); }, false,
     false},
    {"the catwalk's winner's exit", [](ProjectStart&, KO_MatchUI& m, KO_ReviveUI&, KO_BoxUI&) { m.EnterResultUI(); },
     true, true},
    {"the winner's exit of a level without judging",
     [](ProjectStart&, KO_MatchUI&, KO_ReviveUI&, KO_BoxUI&) { endlevel::WinnersExit(100); }, true, true},
    {"the revive's no thanks", [](ProjectStart&, KO_MatchUI&, KO_ReviveUI& r, KO_BoxUI&) { r.Btn_NoThanks(); }, false,
     false},
    {"the revive's skip", [](ProjectStart&, KO_MatchUI&, KO_ReviveUI& r, KO_BoxUI&) { r.Btn_Vedio_SkipLevel(); }, false,
     true},
};

// All steps run one after another in the same boot, so each iteration has to leave the screens
// closed for the next.
TEST_P(EndLevelWithout, TheEndingScreensStepsLogWhatIsMissingAndReachTheResultWhenTheyCan) {
    BootAt(3);
    KO_ResultUI* result = root->levelResultUI.get();
    KO_HuDongUI* party = root->huDongUI.get();
    KO_MatchUI* match = root->matchUI.get();
    KO_ReviveUI* revive = root->reviveUI.get();
    KO_BoxUI* boxes = root->boxUI.get();
    ASSERT_TRUE(result && party && match && revive && boxes);
    VellUtils::openAd = false;  // videos answer at once
    GetParam().remove(*root);
    const bool rooted = ProjectStart::Instance.get() != nullptr;
    for (const EndingStep& step : kEndingSteps) {
        SCOPED_TRACE(step.what);
        LogCapture log;
        EXPECT_NO_THROW(step.run(*root, *match, *revive, *boxes));
        // Time for a step that reaches its screen only after a delay. Checking right after the
        // call could miss it.
        Seconds(3);
        const bool reached = result->gameObject()->activeSelf() || party->gameObject()->activeSelf();
        // Without the start screen, the two winner's exits must reach nothing while the other
        // three steps still must. Without the result screen no step may reach anything, not even
        // the dance party.
        const bool can = rooted && root->levelResultUI && (!step.needsStartScreen || root->mainUI);
        EXPECT_EQ(reached, can);
        if (result->gameObject()->activeSelf()) {
            EXPECT_EQ(result->isWin, step.won);
        }
        // What a step lacks is named, not thrown.
        EXPECT_FALSE(log.Contains("NullReference"));
        // An error is demanded only when the step cannot get through. A step that succeeds with
        // some other part gone may log or stay silent.
        if (!can) {
            EXPECT_GT(log.Count(LogType::Error), 0);
        }
        // The screens have different types, so the list needs its element type spelled out.
        // Closing them keeps this step's screen from counting as reached by the next one.
        for (Component* screen : std::initializer_list<Component*>{result, party, match, revive})
            screen->gameObject()->SetActive(false);
    }
    // The boxes' way back opens the start screen again.
    if (root->mainUI) root->mainUI->gameObject()->SetActive(false);
    boxes->gameObject()->SetActive(true);
    EXPECT_NO_THROW(boxes->Btn_Back());
    EXPECT_FALSE(boxes->gameObject()->activeSelf());
    // Without the HUD the start screen's state is left open, but closing the boxes without a throw
    // is required in every case.
    if (rooted && root->mainUI && root->gameUI && root->saveManager) {
        EXPECT_TRUE(root->mainUI->gameObject()->activeSelf());
    }
}

// The first case removes nothing and is the control: there every step must reach its screen. Each
// case runs both tests above, on a fresh boot each time.
INSTANTIATE_TEST_SUITE_P(
    Table, EndLevelWithout,
    ::testing::Values(MissingCase{"nothing", [](ProjectStart&) {}},
                      MissingCase{"the result screen", [](ProjectStart& r) { r.levelResultUI = {}; }},
                      MissingCase{"the catwalk screen", [](ProjectStart& r) { r.matchUI = {}; }},
                      MissingCase{"the HUD and the target panel",
                                  [](ProjectStart& r) {
                                      r.gameUI = {};
                                      r.main_Game_UI = {};
                                  }},
                      MissingCase{"the start screen", [](ProjectStart& r) { r.mainUI = {}; }},
                      MissingCase{"the dance party", [](ProjectStart& r) { r.huDongUI = {}; }},
                      MissingCase{"the sound manager", [](ProjectStart& r) { r.audioManager = {}; }},
                      MissingCase{"the global root", [](ProjectStart&) { ProjectStart::Instance = {}; }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) {
        // Test names may hold only letters, digits and underscores, so spaces are replaced: "the
        // start screen" becomes the_start_screen. Any other punctuation in a case's text would
        // make its name invalid.
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += *c == ' ' ? '_' : *c;
        return name;
    });

}  // namespace
