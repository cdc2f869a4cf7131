#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "home/HomeCharacter.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellUtils.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

bool Active(const Component* screen) { return screen && screen->gameObject()->activeInHierarchy(); }

// What the loop went through.
struct Seen {
    std::vector<LevelReport> levels;
    std::set<std::string> screens;
};

// Plays levels from the start screen on with the autoplayer until `levels` are over or the game time runs out.
Seen PlayLevels(int levels, float limit) {
    ProjectStart* root = ProjectStart::Instance.get();
    AutoPlayer player(3, {0.1f, 0, 0});  // every offer taken, every hazard passed
    Input::SetSource(player.input());
    Seen seen;
    const float end = Time::time + limit;
    while (static_cast<int>(seen.levels.size()) < levels && Time::time < end) {
        World::Step(0.02f);
        if (std::optional<LevelReport> r = player.Tick()) {
            seen.levels.push_back(*r);
            if (!r->ended) break;
        }
        const struct {
            const char* name;
            const Component* screen;
        } screens[] = {{"catwalk", root->matchUI.get()},
                       {"dance party", root->huDongUI.get()},
                       {"result", root->levelResultUI.get()},
                       {"boxes", root->boxUI.get()}};
        for (const auto& sc : screens)
            if (Active(sc.screen)) seen.screens.insert(sc.name);
    }
    Input::SetSource(nullptr);
    return seen;
}

class LevelLoop : public GameWorld {};

// From a fresh save with three keys: a clothes race ends on the catwalk, a car level through the winner's exit
// in the dance party; each result leads on (the first through the reward boxes) and the start screen loads the
// next level. A second boot on the same saved state continues from the counter the first left.
TEST_F(LevelLoop, TwoLevelsFromAFreshSaveAndASecondRunGoesOn) {
    Boot();
    ProjectStart* root = ProjectStart::Instance.get();
    root->saveManager->CurrKey(3);
    Seen seen = PlayLevels(2, 600);
    ASSERT_EQ(seen.levels.size(), 2u);
    for (const LevelReport& r : seen.levels) {
        EXPECT_TRUE(r.ended) << LevelLine(1, r);
        EXPECT_TRUE(r.won) << LevelLine(1, r);
    }
    EXPECT_EQ(seen.levels[0].layout, 1);
    EXPECT_EQ(seen.levels[0].levelType, static_cast<int32_t>(LevelType::matchClother_normal));
    EXPECT_EQ(seen.levels[1].layout, 2);
    EXPECT_EQ(seen.levels[1].levelType, static_cast<int32_t>(LevelType::carLevel));
    EXPECT_EQ(seen.screens, (std::set<std::string>{"catwalk", "dance party", "result", "boxes"}));
    // Every offer is taken, on each showing of its screen: the first result's coin video, then the boxes' key video
    // and the second result's coin video.
    EXPECT_EQ(seen.levels[0].videosTaken, 1) << LevelLine(1, seen.levels[0]);
    EXPECT_EQ(seen.levels[1].videosTaken, 2) << LevelLine(2, seen.levels[1]);
    // The keys opened boxes (and the video gave three more for three more boxes).
    EXPECT_EQ(root->saveManager->CurrKey(), 0);
    const int32_t coins = root->saveManager->CurrMoney();
    EXPECT_GT(coins, 100 + 200 + 500);
    EXPECT_EQ(root->saveManager->CuurrLevel(), 3);

    // The second run starts where the first stopped.
    World::Reset();
    foundationtest::ResetGameStatics();
    Boot();
    Steps(48);
    root = ProjectStart::Instance.get();
    EXPECT_EQ(root->saveManager->CuurrLevel(), 3);
    EXPECT_EQ(root->saveManager->CurrMoney(), coins);
    EXPECT_EQ(root->mainUI->showLevelNum, 3);
    EXPECT_EQ(root->mainUI->currLocalLevelNum, 3);
    seen = PlayLevels(1, 300);
    ASSERT_EQ(seen.levels.size(), 1u);
    EXPECT_EQ(seen.levels[0].counter, 3);
    EXPECT_TRUE(seen.levels[0].ended);
}

// The start screen up with its Play gone: the autoplayer looks at it every frame, presses nothing and nothing it
// shows changes, so the game time it has stood there counts as time without progress; an ad over it does not.
TEST_F(LevelLoop, AScreenThatStaysUpWithNothingToPressIsNoProgress) {
    Boot();
    Steps(48);
    ProjectStart* root = ProjectStart::Instance.get();
    root->mainUI->btn_StartObj->SetActive(false);
    AutoPlayer player(3, {0, 0, 0, 0});
    Input::SetSource(player.input());
    const float start = Time::time;
    for (int frame = 0; frame < 500; ++frame) {
        World::Step(0.02f);
        player.Tick();
    }
    EXPECT_TRUE(root->mainUI->gameObject()->activeInHierarchy());
    EXPECT_FALSE(player.Unfinished()) << "a level started";
    EXPECT_GT(player.idleSeconds(), Time::time - start - 1) << "the start screen counted as moving on";
    // A simulated interstitial that comes up over it is, on the frame it shows; the autoplayer closes it.
    ASSERT_TRUE(VellUtils::createNativeIntersitial());
    World::Step(0.02f);
    player.Tick();
    EXPECT_EQ(player.idleSeconds(), 0) << "the interstitial coming up was not progress";
    for (int frame = 0; frame < 500 && VellUtils::nativeIntersititial; ++frame) {
        World::Step(0.02f);
        player.Tick();
    }
    Input::SetSource(nullptr);
    EXPECT_FALSE(VellUtils::nativeIntersititial) << "the interstitial was not closed";
}

// In the home the girl walking is what moves on (the screen stays up): every tenth of a unit she goes across or
// along the floor is progress on the frame she gets there, so a long walk is never taken for a stuck visit.
TEST_F(LevelLoop, TheGirlWalkingInTheHomeIsProgress) {
    Boot();
    ProjectStart* root = ProjectStart::Instance.get();
    root->saveManager->HasWatchLevel_1_Guide(1);
    root->saveManager->CuurrLevel(2);
    root->saveManager->CurrMoney(3000);
    Steps(48);
    AutoPlayer player(3, {0, 0, 0, 0});
    player.homeVisit().enabled = true;
    player.homeVisit().nextLevel = 2;
    Input::SetSource(player.input());
    std::pair<int, int> at;
    bool there = false;  // she stood somewhere in the home at the last frame
    int steps = 0, unseen = 0;
    const float end = Time::time + 300;
    while (!player.Unfinished() && Time::time < end) {
        World::Step(0.02f);
        player.Tick();
        // Back from the home loads "Main" again, with a new global root.
        root = ProjectStart::Instance.get();
        const Component* home = root ? screens::AsComponent(root->homeUI) : nullptr;
        HomeCharacter* girl = home && home->gameObject()->activeInHierarchy() && root->homeScene
                                  ? root->homeScene->GetComponentInChildren<HomeCharacter>()
                                  : nullptr;
        if (!girl || !girl->player) {
            there = false;
            continue;
        }
        const Vector3 p = girl->player->transform()->position();
        const std::pair<int, int> cell(static_cast<int>(std::floor(p.x / 0.1f)),
                                       static_cast<int>(std::floor(p.z / 0.1f)));
        if (there && cell != at) {
            ++steps;
            if (player.idleSeconds() > 0) ++unseen;
        }
        at = cell;
        there = true;
    }
    Input::SetSource(nullptr);
    EXPECT_TRUE(player.Unfinished()) << "the level after the visit never started";
    EXPECT_GT(steps, 20);
    EXPECT_EQ(unseen, 0) << "of " << steps << " steps";
}

}  // namespace
