#include <gtest/gtest.h>

#include <ostream>

#include "engine/json/Json.h"
#include "engine/render/Render.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MaskTipUI.h"
#include "sdk/VellUtils.h"
#include "tests/autoplayer/OneLayout.h"

using namespace engine;

namespace {

struct MakeupRoad {
    int32_t layout;
    bool show;
};

void PrintTo(const MakeupRoad& r, std::ostream* os) { *os << "layout " << r.layout << (r.show ? ", switch on" : ", switch off"); }

// Texels painted (one in sixteen looked at).
int Painted(RenderTexture* rt) {
    int n = 0;
    for (int y = 0; y < rt->height(); y += 4)
        for (int x = 0; x < rt->width(); x += 4)
            if (rt->GetPixel(x, y).r > 0.5f) ++n;
    return n;
}

class MakeupLevel : public autoplayertest::OneLayout, public ::testing::WithParamInterface<MakeupRoad> {};

// With the remote switch letting the make-up show, a make-up level's table stays on the track: the autoplayer
// sits the girl down, paints the eye shadow and the lipstick through the screen's pointer paths to the end (its
// strokes paint the surface before the last check point fills it whole), the make-up pays once and the level runs
// on to its result. With the switch off the table is a money gate and the screen never opens. The layouts with a
// table: a race against the rival's chosen outfit (11), a clothes race (17) and the last make-up level (119).
TEST_P(MakeupLevel, TheAutoplayerPaintsTheMakeupWhenTheSwitchLetsItShow) {
    const MakeupRoad& road = GetParam();
    LogCapture capture;
    bool opened = false, finished = false, brushed = false;
    int frame = 0;
    std::optional<LevelReport> done = Play(
        road.layout, [&] { VellUtils::configJsonData.Set("showMakeup", JsonValue(road.show ? "true" : "false")); },
        [&](GameObject*) {
            KO_HuaZhuangUI* makeup = ProjectStart::Instance->huaZhuangUI.get();
            if (makeup->gameObject()->activeInHierarchy()) opened = true;
            if (makeup->isFinishiShowAll) finished = true;
            if (opened && !finished && ++frame % 10 == 0)
                for (const Ref<RenderTexture>& rt : makeup->renderTextures)
                    if (rt && Painted(rt.get()) > 0) brushed = true;
        });
    ASSERT_TRUE(done) << "the level never ended";
    EXPECT_TRUE(done->ended);
    EXPECT_EQ(opened, road.show);
    EXPECT_EQ(finished, road.show);
    EXPECT_EQ(brushed, road.show);
    EXPECT_EQ(GameErrors(capture), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MakeupLevel,
                         ::testing::Values(MakeupRoad{11, true}, MakeupRoad{11, false}, MakeupRoad{17, true},
                                           MakeupRoad{17, false}, MakeupRoad{119, true}, MakeupRoad{119, false}));

// The make-up's colour, as a person picks it from the seed (the seeds are picked so that each is drawn).
struct ColourPick {
    uint64_t seed;
    float declines;
    const char* colour;  // as the level's line tells it
    bool bought, watched;  // the coin colour paid for, the video colour's video watched
    int videosTaken, videosDeclined;
};

void PrintTo(const ColourPick& c, std::ostream* os) { *os << "seed " << c.seed << ", declines " << c.declines; }

class MakeupColour : public autoplayertest::OneLayout, public ::testing::WithParamInterface<ColourPick> {};

// The free colour (selected as the screen opens, pressed again), the coin one, or the video one, whose video she
// may decline and keep the free one: the screen records what was bought or watched, and the level's line tells
// the colour and counts the video colour's offer among the level's videos (beside the result's coin video).
TEST_P(MakeupColour, IsTheSeedsAndTheLevelsLineTellsIt) {
    const ColourPick& pick = GetParam();
    LogCapture capture;
    std::optional<std::pair<bool, bool>> atFinish;
    std::optional<LevelReport> done = Play(
        11, [] { VellUtils::configJsonData.Set("showMakeup", JsonValue("true")); },
        [&](GameObject*) {
            KO_HuaZhuangUI* makeup = ProjectStart::Instance->huaZhuangUI.get();
            if (!atFinish && makeup->isFinishi) atFinish = {makeup->hasBuy, makeup->hasVedioWatch};
        },
        {0, pick.declines, 0, 0}, pick.seed);
    ASSERT_TRUE(done) << "the level never ended";
    ASSERT_TRUE(atFinish) << "the make-up never finished";
    EXPECT_EQ(atFinish->first, pick.bought);
    EXPECT_EQ(atFinish->second, pick.watched);
    const std::string line = LevelLine(1, *done);
    EXPECT_NE(line.find(std::string("did the make-up with the ") + pick.colour + " colour"), std::string::npos) << line;
    EXPECT_EQ(done->videosTaken, pick.videosTaken) << line;
    EXPECT_EQ(done->videosDeclined, pick.videosDeclined) << line;
    EXPECT_EQ(GameErrors(capture), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MakeupColour,
                         ::testing::Values(ColourPick{1, 0, "free", false, false, 1, 0},
                                           ColourPick{4, 0, "coin", true, false, 1, 0},
                                           ColourPick{10, 0, "video", false, true, 2, 0},
                                           ColourPick{3, 1, "free", false, false, 0, 2}));

class Spotlight : public autoplayertest::OneLayout, public ::testing::WithParamInterface<bool> {};

// The run's own value of "showGirlTip" (as `--config showGirlTip=true` gives it) lets the spotlight follow layout
// 71's road-change gate ahead once the girl passes its tip trigger; off, it never opens. The level plays on to its
// result.
TEST_P(Spotlight, FollowsTheRoadChangeGateWhenTheRunSwitchesItOn) {
    const bool on = GetParam();
    LogCapture capture;
    bool opened = false;
    std::optional<LevelReport> done = Play(
        71,
        [&] {
            VellSettings settings;
            settings.configValues["showGirlTip"] = on ? "true" : "false";
            VellUtils::ApplySettings(settings);
        },
        [&](GameObject*) {
            if (ProjectStart::Instance->maskTipUI->gameObject()->activeInHierarchy()) opened = true;
        });
    ASSERT_TRUE(done) << "the level never ended";
    EXPECT_TRUE(done->ended);
    EXPECT_EQ(opened, on);
    EXPECT_EQ(GameErrors(capture), 0);
}

INSTANTIATE_TEST_SUITE_P(Switch, Spotlight, ::testing::Bool());

}  // namespace
