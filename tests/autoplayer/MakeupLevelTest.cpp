#include <gtest/gtest.h>

#include <ostream>

#include "engine/json/Json.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_HuaZhuangUI.h"
#include "sdk/VellUtils.h"
#include "tests/autoplayer/OneLayout.h"

using namespace engine;

namespace {

struct MakeupRoad {
    int32_t layout;
    bool show;
};

void PrintTo(const MakeupRoad& r, std::ostream* os) { *os << "layout " << r.layout << (r.show ? ", switch on" : ", switch off"); }

class MakeupLevel : public autoplayertest::OneLayout, public ::testing::WithParamInterface<MakeupRoad> {};

// With the remote switch letting the make-up show, a make-up level's table stays on the track: the autoplayer
// sits the girl down, paints the eye shadow and the lipstick through the screen's pointer paths to the end, the
// make-up pays once and the level runs on to its result. With the switch off the table is a money gate and the
// screen never opens. The layouts with a table: a race against the rival's chosen outfit (11), a clothes race
// (17) and the last make-up level (119).
TEST_P(MakeupLevel, TheAutoplayerPaintsTheMakeupWhenTheSwitchLetsItShow) {
    const MakeupRoad& road = GetParam();
    LogCapture capture;
    bool opened = false, finished = false;
    std::optional<LevelReport> done = Play(
        road.layout, [&] { VellUtils::configJsonData.Set("showMakeup", JsonValue(road.show ? "true" : "false")); },
        [&](GameObject*) {
            KO_HuaZhuangUI* makeup = ProjectStart::Instance->huaZhuangUI.get();
            if (makeup->gameObject()->activeInHierarchy()) opened = true;
            if (makeup->isFinishiShowAll) finished = true;
        });
    ASSERT_TRUE(done) << "the level never ended";
    EXPECT_TRUE(done->ended);
    EXPECT_EQ(opened, road.show);
    EXPECT_EQ(finished, road.show);
    EXPECT_EQ(GameErrors(capture), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MakeupLevel,
                         ::testing::Values(MakeupRoad{11, true}, MakeupRoad{11, false}, MakeupRoad{17, true},
                                           MakeupRoad{17, false}, MakeupRoad{119, true}, MakeupRoad{119, false}));

}  // namespace
