/*
 * Checks how the game picks an action for the platform it runs on, and how its rewarded-video
 * entry ends in a reward or a failure. The first half feeds a table of static settings to
 * RunFun_EachPlatform and compares which callback ran. The second half boots a game, records the
 * tips shown through a replaced hook, and calls ShowVideoAd with ads off, with a simulated video
 * and through the SDK. Each path is judged by its callbacks, its tips and the listener volume left
 * behind. The simulated paths need frames stepped before they finish; the others finish inside the
 * call.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "foundation/ScreenHooks.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellUtils.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

// One row of the table: the settings to apply, then the word the chosen action should leave.
struct PlatformCase {
    const char* name;
    RuntimePlatform platform;
    bool packIos;
    MyLanguage language;
    RunningPlatform testPlatform;
    const char* ran;  // "" for none
};

// The settings are static and outlive a test, so they are reset on both sides: before, against
// whatever ran earlier, and after, so that a row's platform does not leak into later tests.
class EachPlatform : public ::testing::TestWithParam<PlatformCase> {
protected:
    void SetUp() override {
        MyGameManager::ResetToBuildDefaults();
        Application::ResetToDefaults();
    }
    void TearDown() override {
        MyGameManager::ResetToBuildDefaults();
        Application::ResetToDefaults();
    }
};

TEST_P(EachPlatform, RunsTheOneActionThatApplies) {
    const PlatformCase& c = GetParam();
    Application::platform(c.platform);
    MyGameManager::isPackIos = c.packIos;
    MyGameManager::language = c.language;
    MyGameManager::testPlatform = c.testPlatform;
    // Each action appends its own word, so a wrong choice and a second action both show: running
    // two would give something like "homeoverseas".
    std::string ran;
    MyGameManager::RunFun_EachPlatform([&] { ran += "home"; }, [&] { ran += "overseas"; }, [&] { ran += "wechat"; },
                                       [&] { ran += "oppo"; }, [&] { ran += "pc"; });
    EXPECT_EQ(ran, c.ran);
}

using RP = RuntimePlatform;
using L = MyLanguage;
using TP = RunningPlatform;
// Rows differ by what decides. On Android the language chooses and testPlatform is ignored: Pc is
// set there, yet "pc" does not run. In the editor testPlatform chooses and the language is
// ignored: EditorHome is English and still runs "home". On the Linux player packIos makes the
// difference: "overseas" with it, nothing without.
INSTANTIATE_TEST_SUITE_P(
    Table, EachPlatform,
    ::testing::Values(PlatformCase{"AndroidChinese", RP::Android, false, L::Chinese, TP::Pc, "home"},
                      PlatformCase{"AndroidEnglish", RP::Android, false, L::English, TP::Pc, "overseas"},
                      PlatformCase{"AndroidEmpty", RP::Android, false, L::empty, TP::Pc, ""},
                      PlatformCase{"PackIos", RP::LinuxPlayer, true, L::English, TP::Pc, "overseas"},
                      PlatformCase{"EditorWeChat", RP::WindowsEditor, false, L::English, TP::WeChatMiniGame, "wechat"},
                      PlatformCase{"EditorOppo", RP::OSXEditor, false, L::English, TP::OppoMiniGame, "oppo"},
                      PlatformCase{"EditorPc", RP::WindowsEditor, false, L::Chinese, TP::Pc, "pc"},
                      PlatformCase{"EditorHome", RP::WindowsEditor, false, L::English, TP::Android_Home, "home"},
                      PlatformCase{"EditorIos", RP::WindowsEditor, false, L::English, TP::Ios, ""},
                      PlatformCase{"OtherPlayer", RP::LinuxPlayer, false, L::Chinese, TP::Pc, ""}),
    [](const ::testing::TestParamInfo<PlatformCase>& info) { return std::string(info.param.name); });

// Runs once, outside the table, so GetParam must not be called here.
TEST_F(EachPlatform, AMissingActionIsSkipped) {
    Application::platform(RuntimePlatform::Android);
    MyGameManager::language = MyLanguage::English;
    int others = 0;
    // The overseas action applies and is missing: none of the others runs in its place.
    MyGameManager::RunFun_EachPlatform([&] { ++others; }, nullptr, [&] { ++others; }, [&] { ++others; },
                                       [&] { ++others; });
    EXPECT_EQ(others, 0);
}

// The rewarded-video entry over a started game (the sound switch lives in the saved state).
class VideoAd : public GameWorld {
protected:
    // Tips in the order shown, each with its good or bad flag; recording starts after the boot, so
    // the counts start from zero.
    std::vector<std::pair<bool, std::string>> tips;
    void SetUp() override {
        GameWorld::SetUp();
        Boot();
        World::Step(0.02f);
        ScreenHooks::showCommonTip = [this](bool good, const std::string& text) { tips.emplace_back(good, text); };
    }
};

TEST_F(VideoAd, WithAdsOffTheRewardComesAtOnce) {
    VellUtils::openAd = false;
    // A volume that neither muting (0) nor restoring (1) would leave, so finding it unchanged
    // shows the listener was not touched.
    AudioListener::volume = 0.7f;
    bool granted = false;
    MyGameManager::ShowVideoAd([&] { granted = true; }, "视频奖励成功", "Video reward success", nullptr, false);
    EXPECT_TRUE(granted);
    EXPECT_EQ(AudioListener::volume, 0.7f);
    EXPECT_TRUE(tips.empty());
}

TEST_F(VideoAd, ASimulatedVideoMutesThenGrantsAfterThreeSeconds) {
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    LogCapture capture;
    bool granted = false;
    MyGameManager::ShowVideoAd([&] { granted = true; }, "视频奖励成功", "Video reward success", nullptr, false);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], std::make_pair(true, std::string("广告加载中...")));
    // 140 frames of 0.02 s make 2.8 s, just short of the three seconds; the next 20 bring it to
    // 3.2 s, just past them.
    World::RunFrames(140, 0.02f);
    EXPECT_FALSE(granted);
    World::RunFrames(20, 0.02f);
    EXPECT_TRUE(granted);
    EXPECT_TRUE(capture.Contains("执行成功回调"));
    EXPECT_EQ(AudioListener::volume, 1.0f);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[1], std::make_pair(true, std::string("Video reward success")));
}

TEST_F(VideoAd, NoTipForAnEmptyMessageOrTheLanguageEmpty) {
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    MyGameManager::ShowVideoAd([] {}, "复活成功", "", nullptr, false);
    World::RunFrames(160, 0.02f);
    EXPECT_EQ(tips.size(), 1u);  // the loading tip only
    MyGameManager::language = MyLanguage::empty;
    MyGameManager::ShowVideoAd([] {}, "复活成功", "revive success", nullptr, false);
    World::RunFrames(160, 0.02f);
    // The second video adds its loading tip only, 1 + 1 = 2: with the language empty even a filled
    // message is not shown.
    EXPECT_EQ(tips.size(), 2u);
}

TEST_F(VideoAd, WithTheSoundOffTheListenerStaysSilent) {
    // Must be set before the video: the switch decides whether the volume returns to 1 or stays at
    // 0 once the video ends.
    ProjectStart::Instance->saveManager->IsOpenSound(false);
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    MyGameManager::ShowVideoAd([] {}, "", "", nullptr, false);
    World::RunFrames(160, 0.02f);
    EXPECT_EQ(AudioListener::volume, 0.0f);
}

TEST_F(VideoAd, ASimulatedFailureShowsTheBadTipThenRunsOnFail) {
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    MyGameManager::isTest_watchVedioFail = true;
    LogCapture capture;
    bool granted = false, failed = false;
    MyGameManager::ShowVideoAd([&] { granted = true; }, "获取成功", "get success", [&] { failed = true; }, false);
    World::RunFrames(160, 0.02f);
    EXPECT_FALSE(granted);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(capture.Contains("执行失败回调"));
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[1], std::make_pair(false, std::string("激励视频加载失败")));
    EXPECT_EQ(AudioListener::volume, 1.0f);
    // A missing failure action is skipped.
    MyGameManager::ShowVideoAd([] {}, "", "", nullptr, false);
    World::RunFrames(160, 0.02f);
    // The failure flag is still set, so this run adds a loading tip and a bad tip: 2 + 2 = 4.
    EXPECT_EQ(tips.size(), 4u);
}

TEST_F(VideoAd, TheSdksSimulatedVideoGrantsTheReward) {
    // Off the phone the SDK simulates its videos and grants them at once.
    bool granted = false;
    MyGameManager::ShowVideoAd([&] { granted = true; }, "过关成功", "skipLevel success", nullptr, true);
    EXPECT_TRUE(granted);
    // No frame is stepped here, and the success tip is the only one: this path shows no loading
    // tip.
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], std::make_pair(true, std::string("skipLevel success")));
    EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(VideoAd, TheSdksFailureShowsItsMessage) {
    VellUtils::commonIsInit = false;  // not ready: the SDK refuses the video
    bool granted = false, failed = false;
    MyGameManager::ShowVideoAd([&] { granted = true; }, "获取成功", "get success", [&] { failed = true; }, false);
    EXPECT_FALSE(granted);
    EXPECT_TRUE(failed);
    ASSERT_EQ(tips.size(), 1u);
    // This text ends in a full-width exclamation mark, which the simulated failure's text lacks,
    // so the two failure paths can be told apart.
    EXPECT_EQ(tips[0], std::make_pair(false, std::string("激励视频加载失败！")));
    EXPECT_EQ(AudioListener::volume, 1.0f);
}

}  // namespace
