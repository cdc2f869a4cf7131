#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MainUI.h"
#include "sdk/VellUtils.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

class MakeupLevel : public GameWorld, public ::testing::WithParamInterface<int32_t> {};

// With the remote switch letting the make-up show, a make-up level's table stays on the track: the autoplayer
// sits the girl down, paints the eye shadow and the lipstick through the screen's pointer paths to the end, the
// make-up pays once and the level runs on to its result. With the switch off the table is a money gate and the
// screen never opens. The layouts with a table: a race against the rival's chosen outfit (11), a clothes race
// (17) and the last make-up level (119).
TEST_P(MakeupLevel, TheAutoplayerPaintsTheMakeupWhenTheSwitchLetsItShow) {
    const int32_t layout = GetParam();
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "switch on" : "switch off");
        LogCapture capture;
        Boot();
        ProjectStart* root = ProjectStart::Instance.get();
        root->saveManager->HasWatchLevel_1_Guide(1);
        root->saveManager->CuurrLevel(layout);
        // The switch is read when the level is built, from the configuration the SDK has just come up with.
        int frames = 0;
        for (; !VellUtils::commonIsInit && frames < 48; ++frames) Steps(1);
        VellUtils::configJsonData.Set("showMakeup", JsonValue(show ? "true" : "false"));
        Steps(48 - frames);  // the start screen has loaded the level
        ASSERT_TRUE(root->mainUI->levelObj);
        ASSERT_EQ(root->mainUI->currLocalLevelNum, layout);

        AutoPlayer player(5, 0.0f);
        Input::SetSource(player.input());
        KO_HuaZhuangUI* makeup = root->huaZhuangUI.get();
        bool opened = false, finished = false;
        std::optional<LevelReport> done;
        while (!done && Time::time < 400) {
            World::Step(0.02f);
            if (std::optional<LevelReport> r = player.Tick()) done = r;
            if (makeup->gameObject()->activeInHierarchy()) opened = true;
            if (makeup->isFinishiShowAll) finished = true;
        }
        Input::SetSource(nullptr);
        ASSERT_TRUE(done) << "the level never ended";
        EXPECT_TRUE(done->ended);
        EXPECT_EQ(opened, show);
        EXPECT_EQ(finished, show);
        EXPECT_EQ(GameErrors(capture), 0);
        World::Reset();
        foundationtest::ResetGameStatics();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MakeupLevel, ::testing::Values(11, 17, 119));

}  // namespace
