#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/LevelTables.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

class EveryLayout : public GameWorld, public ::testing::WithParamInterface<int32_t> {};

// Every layout loads as the start screen loads it and is dressed by its own number; the autoplayer starts it
// through the start screen and the HUD and runs it to its finish, through one gate of every row with a choice.
TEST_P(EveryLayout, LoadsAndTheAutoplayerRunsItToItsFinish) {
    const int32_t local = GetParam();
    LogCapture capture;
    Boot();
    ProjectStart* root = ProjectStart::Instance.get();
    root->saveManager->HasWatchLevel_1_Guide(1);
    const int32_t counter = local <= 120 ? local : 3;
    root->saveManager->CuurrLevel(counter);
    if (local > 120) {
        GameObject* copy = Instantiate(Resources::Load<GameObject>("Levels/Level_" + std::to_string(local)),
                                       Find("testScene/makeLevels")->transform(), false);
        copy->name = "Level_" + std::to_string(counter);
        MyGameManager::test_directLoadUseSceneLevel = counter;
    }
    Steps(48);  // the start screen has loaded its level
    KO_MainUI* main = root->mainUI.get();
    ASSERT_TRUE(main && main->levelObj);
    EXPECT_EQ(main->currLocalLevelNum, local);
    const LevelType kind = *leveltables::LevelTypeOf(local);
    EXPECT_EQ(root->gameUI->levelType, kind);
    ASSERT_TRUE(main->levelPlayer);
    const bool rival = kind == LevelType::matchClother_normal || kind == LevelType::randomSelectClother_playerAi;
    EXPECT_EQ(static_cast<bool>(main->levelAI), rival);
    ASSERT_TRUE(main->endLeiTai_1);
    EXPECT_EQ(static_cast<bool>(main->endLeiTai_2), leveltables::FinishPlatformsOf(local).after != nullptr);
    for (const char* point : {"winStatePoint", "camLastStatePoint", "playerPoint", "aiPoint"})
        EXPECT_NE(main->endLeiTai_1->transform()->Find(point), nullptr) << point;
    // Clothes races end on the catwalk's stage, on either platform of a level that changes scene.
    const bool catwalk = kind == LevelType::matchClother_normal || kind == LevelType::randomSelectClother_alone ||
                         kind == LevelType::randomSelectClother_playerAi;
    for (GameObject* platform : {main->endLeiTai_1.get(), main->endLeiTai_2.get()}) {
        if (!platform) continue;
        EXPECT_EQ(platform->transform()->Find("topState/Stage/muBu/bu") != nullptr, catwalk);
    }
    EXPECT_EQ(main->levelObj->transform()->Find("GuideScene") != nullptr, local == 1 || local == 501);

    AutoPlayer player(7, 0.2f);
    Input::SetSource(player.input());
    const float limit = 180;  // seconds of game time
    while (Time::time < limit) {
        World::Step(0.02f);
        player.Tick();
        if (player.current() && player.current()->reachedFinish) break;
    }
    ASSERT_TRUE(player.current()) << "the level never started";
    const LevelReport& r = *player.current();
    EXPECT_TRUE(r.reachedFinish) << "at " << root->mainUI->levelPlayer->playerSum->transform()->position().z;
    EXPECT_EQ(r.local, local);
    EXPECT_GT(r.gatesTaken, 0);
    EXPECT_LE(r.gatesRight, r.gatesTaken);
    EXPECT_EQ(GameErrors(capture), 0);
}

#ifdef RUNWAY_SANITIZED
// One layout of each kind, and the tutorial's second one.
INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout, ::testing::Values(1, 2, 4, 6, 7, 8, 18, 501));
#else
INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout, ::testing::ValuesIn(leveltables::AllLocalLevels()));
#endif

}  // namespace
