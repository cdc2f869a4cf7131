#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_MainUI.h"
#include "screens/LevelTables.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

// The end-of-level screens, in the order a level meets them.
std::vector<std::pair<const char*, const Component*>> EndScreens(ProjectStart* root) {
    return {{"catwalk", root->matchUI.get()},  {"cannon", root->daPaoUI.get()},
            {"revive", root->reviveUI.get()},  {"dance party", root->huDongUI.get()},
            {"result", root->levelResultUI.get()}};
}

// The end-of-level screens each layout goes through when the autoplayer plays it with seed 7, a fifth of its gates
// wrong and runway's default shares of offers declined and hazards met.
struct Ending {
    int32_t local;
    const char* ending;
};
const Ending kEndings[] = {
#include "tests/autoplayer/LayoutEndings.inc"
};

class EveryLayout : public GameWorld, public ::testing::WithParamInterface<int32_t> {};

// Every layout loads as the start screen loads it and is dressed by its own number; the autoplayer starts it
// through the start screen and the HUD, runs it to its finish through one gate of every row with a choice, and
// plays its end-of-level screens to its result: none hangs, none ends at a stuck runner.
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
    EXPECT_NE(main->endLeiTai_1->transform()->Find("playerQuickLevelPoint"), nullptr);
    // The finish reads its points beside its trigger (a car level's road end below the trigger's grandparent).
    int finishes = 0;
    for (Transform* t : main->endLeiTai_1->GetComponentsInChildren<Transform>(true)) {
        const std::string& name = t->gameObject()->name;
        if (name != "carEndTrigger" && !name.starts_with("endJump_leiTai_trigger")) continue;
        ++finishes;
        for (const char* point : {"winStatePoint", "camLastStatePoint", "playerPoint", "aiPoint"})
            EXPECT_NE(t->parent()->Find(point), nullptr) << name << ": " << point;
        if (name == "carEndTrigger") {
            EXPECT_NE(t->parent()->parent()->Find("paths"), nullptr);
        }
    }
    EXPECT_EQ(finishes, 1);
    // Clothes races end on the catwalk's stage, on either platform of a level that changes scene.
    const bool catwalk = kind == LevelType::matchClother_normal || kind == LevelType::randomSelectClother_alone ||
                         kind == LevelType::randomSelectClother_playerAi;
    for (GameObject* platform : {main->endLeiTai_1.get(), main->endLeiTai_2.get()}) {
        if (!platform) continue;
        EXPECT_EQ(platform->transform()->Find("topState/Stage/muBu/bu") != nullptr, catwalk);
    }
    EXPECT_EQ(main->levelObj->transform()->Find("GuideScene") != nullptr, local == 1 || local == 501);

    autoplay::Choices choices;  // as runway plays by default, with more wrong gates
    choices.mistakes = 0.2f;
    AutoPlayer player(7, choices);
    Input::SetSource(player.input());
    // Past the finish the level goes on through its end-of-level screens to its result, however long they take.
    const float limit = 600;  // seconds of game time
    std::optional<LevelReport> ended;
    std::set<std::string> seen;
    float lastZ = 0;
    while (Time::time < limit && !ended) {
        World::Step(0.02f);
        ended = player.Tick();
        for (const auto& [name, screen] : EndScreens(root))
            if (screen && screen->gameObject()->activeInHierarchy()) seen.insert(name);
        if (LevelCharacter* p = root->mainUI->levelPlayer.get(); p && p->playerSum)
            lastZ = p->playerSum->transform()->position().z;
    }
    Input::SetSource(nullptr);
    const std::optional<LevelReport> unfinished = player.Unfinished();
    ASSERT_TRUE(ended || unfinished) << "the level never started";
    const LevelReport& r = ended ? *ended : *unfinished;
    // A knock-out ends the level at the revive screen when the girl gives up or skips the level by video.
    const bool endedAtRevive = r.ended && seen.count("revive") > 0;
    EXPECT_TRUE(r.reachedFinish || endedAtRevive) << "stuck at " << lastZ;
    EXPECT_EQ(r.local, local);
    EXPECT_GT(r.gatesTaken, 0);
    EXPECT_LE(r.gatesRight, r.gatesTaken);
    EXPECT_EQ(GameErrors(capture), 0);
    EXPECT_TRUE(r.ended) << "no result after the finish";
    // The kind of ending: the end-of-level screens it went through, in the table's order. Whether it was won
    // follows the scores, which the game's tuning moves; it is told, not held to.
    std::string ending;
    for (const auto& [name, screen] : EndScreens(root))
        if (seen.count(name)) ending += (ending.empty() ? "" : ", ") + std::string(name);
    RecordProperty("ending", ending + (r.ended ? (r.won ? " (won)" : " (lost)") : " (no result)"));
    const auto expected = std::find_if(std::begin(kEndings), std::end(kEndings),
                                       [&](const Ending& e) { return e.local == local; });
    ASSERT_NE(expected, std::end(kEndings)) << "layout " << local << " ended: " << ending;
    EXPECT_EQ(ending, expected->ending) << "layout " << local;
}

#ifdef RUNWAY_SANITIZED
// One layout of each kind, and the tutorial's second one.
INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout, ::testing::Values(1, 2, 4, 6, 7, 8, 18, 501));
#else
INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout, ::testing::ValuesIn(leveltables::AllLocalLevels()));
#endif

}  // namespace
