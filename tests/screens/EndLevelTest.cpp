// The steps every ending shares check the screens they use in one place: delays that outlive a screen, and the
// revive and dance-party screens, reach them in any state.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "runner/LevelCharacter.h"
#include "screens/EndLevel.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;

namespace {

struct MissingCase {
    const char* what;
    void (*remove)(ProjectStart& root);
};

class EndLevelWithout : public screenstest::LevelFlowWorld, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(EndLevelWithout, NothingThrowsAndTheResultOpensWhenItsScreenIsThere) {
    BootAt(3);
    KO_ResultUI* result = root->levelResultUI.get();
    KO_MatchUI* match = root->matchUI.get();
    KO_HuDongUI* party = root->huDongUI.get();
    LevelCharacter* player = mainUI->levelPlayer.get();
    ASSERT_TRUE(result && match && party && player);
    GetParam().remove(*root);
    const bool rooted = ProjectStart::Instance.get() != nullptr;
    const bool opens = rooted && root->levelResultUI;
    match->playerSumScore = -1;

    EXPECT_NO_THROW(endlevel::HideLevelScreens());
    EXPECT_NO_THROW(endlevel::OpenResult(42, true));
    EXPECT_EQ(result->gameObject()->activeSelf(), opens);
    EXPECT_EQ(match->playerSumScore, opens && root->matchUI ? 42 : -1);
    result->gameObject()->SetActive(false);

    EXPECT_NO_THROW(player->EndLevelAsLost("the test ends the level"));
    EXPECT_EQ(result->gameObject()->activeSelf(), opens);
    EXPECT_FALSE(result->isWin && opens);
    result->gameObject()->SetActive(false);

    // The dance party's Continue, as its button calls it.
    EXPECT_NO_THROW(party->Continue());
    EXPECT_FALSE(party->gameObject()->activeSelf());
    EXPECT_EQ(result->gameObject()->activeSelf(), opens);
}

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
                      MissingCase{"the global root", [](ProjectStart&) { ProjectStart::Instance = {}; }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += *c == ' ' ? '_' : *c;
        return name;
    });

}  // namespace
