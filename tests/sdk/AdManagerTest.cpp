/*
 * Checks when the ad manager lets a request through to the native side and how it handles the
 * answers. Most tests launch a simulated Android player with a server configuration as JSON, call
 * the manager, move the clock or frames, and count the recorded native calls. Reward answers take
 * the opposite way, entering through VellUtils and ending the request that the manager stored. The
 * manager, configuration and switches are statics of VellUtils, so a test sets them before its
 * calls, and turns directShowLog on before it looks for logged messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellTimer.h"
#include "sdk/VellUtils.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

class AdManagerTest : public sdktest::SdkTest {
protected:
    VellAdManager& Ads() { return *VellUtils::adManager; }
    // Counts the calls recorded so far, not those since the last check, so expected numbers grow
    // through a test.
    size_t Calls(const char* method) const { return native->CallsTo(method).size(); }
    // Builds a request that writes its outcome as "a ok" or "a fail reason". The log is captured
    // by reference and has to outlive the request; the name is copied.
    RewardVideoCallBack Request(std::vector<std::string>& log, const std::string& name) {
        return RewardVideoCallBack([&log, name] { log.push_back(name + " ok"); },
                                   [&log, name](const std::string& m) { log.push_back(name + " fail " + m); });
    }
    // Plays the native side's answer to a video, as raw text, so malformed answers can be tried
    // too.
    void Report(const std::string& json) { VellUtils::instance->rewardVideoAdCallBack(json); }
};

// The grace is kept as text because it is pasted into the JSON as a bare number. The value used
// can differ from it: -5 is used as 0.
struct GraceCase {
    const char* grace;
    int secondsAfterLaunch;
    bool shown;
    const char* graceUsed;  // as the check logs it
};
// GoogleTest picks this up to describe a failing row; otherwise it would print the struct as raw
// bytes.
void PrintTo(const GraceCase& c, std::ostream* os) { *os << "grace " << c.grace << " at " << c.secondsAfterLaunch << " s"; }


class GraceTest : public AdManagerTest, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(GraceTest, AdsWaitWholeSecondsAfterLaunch) {
    const GraceCase& c = GetParam();
    LaunchAndroid(std::string(R"({"first_show_ad_time":)") + c.grace + "}");
    // In the row with 29 s the clock stands at 29.9 s, which must still count as 29 and be refused
    // by a grace of 30.
    AdvanceClock(c.secondsAfterLaunch + 0.9);  // whole seconds count: the fraction is dropped
    VellUtils::directShowLog = true;
    LogCapture log;
    Ads().showBannerAd(2);
    Ads().showIntersitialVideoAd();
    EXPECT_EQ(Calls("showBanner"), c.shown ? 1u : 0u);
    EXPECT_EQ(Calls("showFullScreenVideo"), c.shown ? 1u : 0u);
    // The banner and the full-screen video each run the check once, hence two identical lines,
    // whether the ads are shown or not.
    EXPECT_EQ(log.CountExact(std::string("[VellCommon]:验证当前广告显示时间：#showAdTime=") + c.graceUsed +
                             " #interval=" + std::to_string(c.secondsAfterLaunch)),
              2);
}

// Equality passes, as 30 s against 30 shows. Against 30.5 the clock's 30.9 s counts as 30 and is
// refused, and 31 is the first whole second that passes. A negative grace acts as none.
INSTANTIATE_TEST_SUITE_P(Table, GraceTest,
                         ::testing::Values(GraceCase{"30", 10, false, "30"}, GraceCase{"30", 29, false, "30"},
                                           GraceCase{"30", 30, true, "30"}, GraceCase{"30.5", 30, false, "30.5"},
                                           GraceCase{"30.5", 31, true, "30.5"}, GraceCase{"0", 0, true, "0"},
                                           GraceCase{"-5", 0, true, "0"}));

TEST_F(AdManagerTest, TheSpacingClockRestartsOnlyWhenTheGatePasses) {
    LaunchAndroid(R"({"interstitial_show_interval_time":30})");
    VellUtils::directShowLog = true;
    LogCapture log;
    Ads().showIntersititialAd(0);  // the first one after launch always passes
    AdvanceClock(20);
    Ads().showIntersititialAd(0);
    // The refused request at 20 s must leave the clock alone. Had it restarted the clock, only 11
    // s would have passed here and the third request would be refused as well.
    AdvanceClock(11);
    Ads().showIntersititialAd(0);  // 31 s after the first
    EXPECT_EQ(Calls("showInterstitial"), 2u);
    EXPECT_TRUE(log.Contains("[VellCommon]:验证当前插屏广告显示时间：#showAdTime=30 #interval=20"));
    EXPECT_TRUE(log.Contains("[VellCommon]:验证当前插屏广告显示时间：#showAdTime=30 #interval=31"));
    for (const auto& call : native->CallsTo("showInterstitial")) EXPECT_TRUE(call.args.empty());
}

TEST_F(AdManagerTest, ALocationSwitchedOffStillRestartsTheSpacingClock) {
    // Location 1 has its interstitial switched off; location 0 is not listed, so only the spacing
    // holds it back.
    LaunchAndroid(R"({"interstitial_show_interval_time":30,
                     "ad_location_configs":[{"location":1,"show_banner_ad":true,"show_intersitial_ad":false}]})");
    LogCapture log;
    VellUtils::directShowLog = true;
    // The spacing gate comes first and passes, restarting the clock; only then does the location's
    // switch stop the ad.
    Ads().showIntersititialAd(1);
    AdvanceClock(10);
    Ads().showIntersititialAd(0);
    EXPECT_EQ(Calls("showInterstitial"), 0u);
    EXPECT_TRUE(log.Contains("当前位置不显示插屏！"));
    // 31 s after the request at location 1, so the refusal at 10 s did not restart the clock.
    AdvanceClock(21);
    Ads().showIntersititialAd(0);
    EXPECT_EQ(Calls("showInterstitial"), 1u);
}

TEST_F(AdManagerTest, ADelayedInterstitialArrivesLaterWithoutBeingGatedAgain) {
    LaunchAndroid(R"({"interstitial_delay_show_time":2,"interstitial_show_interval_time":30})");
    VellUtils::directShowLog = true;
    LogCapture log;
    Ads().showIntersititialAd(0);
    EXPECT_TRUE(log.Contains("[VellCommon]:延迟：2秒，展示插屏广告 #location=0"));
    // 19 frames make 1.9 s, just short of the 2 s delay; two more reach 2.1 s. The request itself
    // restarted the 30 s spacing clock, so a second gate check on arrival would refuse the ad.
    Frames(19, 0.1f);
    EXPECT_EQ(Calls("showInterstitial"), 0u);
    Frames(2, 0.1f);
    EXPECT_EQ(Calls("showInterstitial"), 1u);
}

TEST_F(AdManagerTest, ARewardReportEndsTheStoredRequestOnce) {
    LaunchAndroid("{}");
    VellUtils::directShowLog = true;
    LogCapture lines;
    std::vector<std::string> log;
    Ads().showReardVideoAd(Request(log, "a"), true);
    EXPECT_TRUE(lines.Contains("[VellCommon]:展示激励视频广告"));
    ASSERT_EQ(Calls("showVideoV2"), 1u);
    // The flag given with the request is handed to the native call unchanged.
    EXPECT_EQ(native->CallsTo("showVideoV2")[0].args, NativeArgs{NativeArg::Bool(true)});
    Report(R"({"code":1,"msg":"ok"})");
    // The first report used up the request, so this repeat finds none and adds no second "a ok".
    Report(R"({"code":1,"msg":"ok"})");
    Ads().showReardVideoAd(Request(log, "b"), false);
    Report(R"({"code":0,"msg":"closed early"})");
    Ads().showReardVideoAd(Request(log, "c"), false);
    // The code may arrive as text: "1" counts as success just like the number 1.
    Report(R"({"code":"1","msg":""})");
    Ads().showReardVideoAd(Request(log, "d"), false);
    Report(R"({"code":-1,"msg":"no fill"})");
    Ads().showReardVideoAd(Request(log, "e"), false);
    // Text that is no JSON object is treated as code -1 with an empty message, so the request
    // still ends, as a failure: "e fail " with nothing after it.
    Report("not a json object");
    EXPECT_EQ(log, (std::vector<std::string>{"a ok", "b fail closed early", "c ok", "d fail no fill", "e fail "}));
    EXPECT_FALSE(Ads().rewardVideoCallBackObj);
    // Each report is logged as read, the second one of a pair too.
    EXPECT_EQ(lines.CountExact("[VellCommon]:rewardVideoAdCallBack #code=1 #msg=ok"), 2);
    EXPECT_EQ(lines.CountExact("[VellCommon]:rewardVideoAdCallBack #code=1 #msg="), 1);   // a code as a text of digits
    EXPECT_EQ(lines.CountExact("[VellCommon]:rewardVideoAdCallBack #code=-1 #msg="), 1);  // not an object
}

TEST_F(AdManagerTest, AVideoStartedInsideARewardKeepsItsOwnRequest) {
    LaunchAndroid("{}");
    std::vector<std::string> log;
    Ads().showReardVideoAd(RewardVideoCallBack(
                               [&] {
                                   log.push_back("first ok");
                                   // Runs while the first report is still being handled. The
                                   // manager has to let go of the first request before running its
                                   // success, or clearing it afterwards would wipe out this new
                                   // one.
                                   Ads().showReardVideoAd(Request(log, "second"), false);
                               },
                               nullptr),
                           false);
    Report(R"({"code":1,"msg":""})");
    Report(R"({"code":1,"msg":""})");
    EXPECT_EQ(log, (std::vector<std::string>{"first ok", "second ok"}));
}

TEST_F(AdManagerTest, AGameOverVideoWithoutARequestDoesNotTakeAnOlderReward) {
    LaunchAndroid("{}");
    std::vector<std::string> log;
    Ads().showReardVideoAd(Request(log, "old"), false);  // never answered
    // Passing no request still replaces the stored one, so the report that follows has nobody to
    // reward.
    Ads().showReardVideoAd(std::nullopt, false);          // the game-over video
    Report(R"({"code":1,"msg":""})");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Calls("showVideoV2"), 2u);
}

// With the ads switched off a request's success runs at once; a request without one, or none at all, runs nothing.
TEST_F(AdManagerTest, WithTheAdsOffTheSuccessRunsAtOnceAndNothingElse) {
    LaunchAndroid("{}");
    VellUtils::openAd = false;
    std::vector<std::string> log;
    LogCapture capture;
    Ads().showReardVideoAd(Request(log, "a"), false);
    // Has no success action. The failure must not run in its place, and the missing action must
    // not raise an error.
    Ads().showReardVideoAd(RewardVideoCallBack(nullptr, [&log](const std::string&) { log.push_back("fail"); }), false);
    Ads().showReardVideoAd(std::nullopt, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a ok"}));
    EXPECT_EQ(capture.Count(LogType::Error), 0);
    EXPECT_EQ(Calls("showVideoV2"), 0u);
}

TEST_F(AdManagerTest, InTheEditorTheIconSkipsTheGatesAndAnswersNone) {
    VellUtils::directShowLog = true;
    LogCapture log;
    // A separate manager, not the shared one that Ads() returns.
    VellAdManager manager;  // made before any start-up: not ready, no icon key
    EXPECT_TRUE(log.Contains("[VellCommon]:VellAdManager init!"));
    VellAdParame placement;
    EXPECT_EQ(manager.showNativeIconAd(placement), nullptr);
    EXPECT_TRUE(log.Contains("原生悬浮ICON预制体不存在！"));  // the simulated agent was reached
}

TEST_F(AdManagerTest, OutsideTheEditorTheIconNeedsItsRefreshKey) {
    LaunchAndroid("{}");
    VellUtils::directShowLog = true;
    LogCapture log;
    VellAdParame placement;
    // The empty configuration brings no refresh key, so the call returns null before any native
    // call is made.
    EXPECT_EQ(Ads().showNativeIconAd(placement), nullptr);
    EXPECT_TRUE(log.Contains("服务器未开启原生悬浮ICON"));
    EXPECT_EQ(Calls("showNativeIcon"), 0u);
}

TEST_F(AdManagerTest, BannerShowReportsCountBannerKindsOnly) {
    LaunchAndroid("{}");
    VellUtils::directShowLog = true;
    LogCapture log;
    const JsonValue data = JsonValue::Parse(R"({"height":200})");
    // The status is right but the kind is not a banner; the click below is the reverse. Each
    // breaks one half of the condition, so the count stays at 0.
    Ads().adShowListener(static_cast<int>(DornAdType::INTERSTITIAL), static_cast<int>(DornAdStatus::SHOW_SUCCESS),
                         &data);
    EXPECT_TRUE(log.Contains("[VellCommon]:AdManager adShowListener #type=2 #status=3"));  // every report is logged
    Ads().adShowListener(static_cast<int>(DornAdType::BANNER), static_cast<int>(DornAdStatus::CLICK), &data);
    EXPECT_EQ(Ads().bannerShowCount, 0);
    // The template banner counts as a banner kind as well, and its height is taken from the
    // report.
    Ads().adShowListener(static_cast<int>(DornAdType::NATIVE_TEMPLATE_BANNER),
                         static_cast<int>(DornAdStatus::SHOW_SUCCESS), &data);
    EXPECT_EQ(Ads().bannerShowCount, 1);
    EXPECT_FLOAT_EQ(Ads().bannerHeight, 200);
    // A report without data still counts as shown, and the height falls back to 315 instead of
    // keeping the last 200.
    Ads().adShowListener(static_cast<int>(DornAdType::BANNER), static_cast<int>(DornAdStatus::SHOW_SUCCESS), nullptr);
    EXPECT_FLOAT_EQ(Ads().bannerHeight, 315);
}

TEST_F(AdManagerTest, TheBannerAvoidingButtonOnTheWechatChannel) {
    UsePlatform(RuntimePlatform::LinuxPlayer);
    PlatUtils::channel = VellChannel::Wechat;
    VellUtils::commonIsInit = true;
    VellUtils::configJsonData = JsonValue::Parse(R"({"move_btn_banner_delay_time":1,"move_btn_banner_start_count":0,
                                                    "move_btn_banner_max_count":2})");
    // Replaces the shared manager, so Ads() now reaches one whose request count starts from zero.
    VellUtils::adManager = std::make_shared<VellAdManager>();
    VellUtils::directShowLog = true;
    LogCapture log;
    GameObject* button = GameObject::Create("Btn");
    // Counted exactly through the test: 0 while the first request waits, 1 after its delay, 2
    // after the second request.
    const std::string banner = "[VellCommon]:展示Banner广告 #location=2";
    Ads().ShowMoveBtnBanner(2, button);  // the first request: banner hidden, shown after the delay
    EXPECT_FLOAT_EQ(button->transform()->localPosition().y, 0);
    EXPECT_TRUE(log.Contains("[VellCommon]:moveBtnBannerRequestCount: 1"));
    EXPECT_TRUE(log.Contains("[VellCommon]:隐藏Banner广告"));
    EXPECT_TRUE(log.Contains("[VellCommon]:触发移动Banner的按钮策略！"));
    EXPECT_EQ(log.CountExact(banner), 0);
    // 1.1 s of frames, just past the configured delay of 1 s.
    Frames(11, 0.1f);
    EXPECT_TRUE(Ads().isMoveBtnBanner);
    EXPECT_TRUE(log.Contains("[VellCommon]:达到延迟出发展示Banner广告"));
    EXPECT_EQ(log.CountExact(banner), 1);
    const JsonValue data = JsonValue::Parse(R"({"height":200})");
    // Status 3 is SHOW_SUCCESS. The report of a 200 high banner is what lifts the button, to 200 +
    // 10 = 210.
    Ads().adShowListener(1, 3, &data);
    EXPECT_FLOAT_EQ(button->transform()->localPosition().y, 210);
    EXPECT_FALSE(log.Contains("Banner按钮被直接移动上去了"));
    Ads().ShowMoveBtnBanner(2, button);  // with the interval at -1 only the first request waits
    // The second request lifts the button inside the call, by 220 from 210 to 430, without waiting
    // for a delay or a report.
    EXPECT_FLOAT_EQ(button->transform()->localPosition().y, 430);
    EXPECT_FALSE(Ads().isMoveBtnBanner);
    EXPECT_TRUE(log.Contains("[VellCommon]:Banner按钮被直接移动上去了"));
    EXPECT_EQ(log.CountExact(banner), 2);
    // An interval from the server at the top of its range wraps around in the step, as on the platform.
    VellUtils::configJsonData = JsonValue::Parse(R"({"move_btn_banner_delay_time":1,"move_btn_banner_start_count":0,
                                                    "move_btn_banner_max_count":2,
                                                    "move_btn_banner_show_interval":2147483647})");
    // The count carries on from the two requests above; the new configuration does not reset it.
    Ads().ShowMoveBtnBanner(2, button);
    EXPECT_EQ(Ads().moveBtnBannerRequestCount, 3);
}

// On a channel with no agent every request stops at the manager, custom ads too, without touching an agent.
TEST_F(AdManagerTest, OnAChannelWithoutAnAgentRequestsGoNowhere) {
    UsePlatform(RuntimePlatform::LinuxPlayer);
    PlatUtils::channel = VellChannel::Wechat;
    VellUtils::commonIsInit = true;
    VellUtils::configJsonData = JsonValue::Parse("{}");
    VellUtils::adManager = std::make_shared<VellAdManager>();
    // The rest of the test means nothing if an agent exists, so it stops here in that case.
    ASSERT_FALSE(Ads().adAgent);
    VellUtils::directShowLog = true;
    LogCapture log;
    Ads().showCustomAd(VellAdParame(3, false));
    Ads().hideCustomAd(3);
    Ads().showBannerAd(3);
    Ads().hideBannerAd();
    Ads().showIntersititialAd(0);
    Ads().showIntersitialVideoAd();
    Ads().hideNativeIcon();
    // The messages appear although nothing can be shown, so a logged request is no proof that an
    // ad was asked for.
    EXPECT_TRUE(log.Contains("[VellCommon]:显示原生模版广告: 3"));
    EXPECT_TRUE(log.Contains("[VellCommon]:隐藏原生模版广告: 3"));
    EXPECT_TRUE(log.Contains("[VellCommon]:展示插屏视频广告"));
    EXPECT_TRUE(log.Contains("[VellCommon]:隐藏原生悬浮ICON广告"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(AdManagerTest, BannerAndInterstitialComponentsAskOnActivation) {
    LaunchAndroid("{}");
    GameObject* go = GameObject::Create("Banner");
    // Switched off before the components are added, so that their positions are set by the time
    // activation sends the requests.
    go->SetActive(false);
    go->AddComponent<bannerad>()->pos = 5;
    go->AddComponent<insterad>()->pos = 1;
    go->SetActive(true);
    // Switching the object off hides the banner, which the last check counts.
    go->SetActive(false);
    // Stops the test when there is no call, since the next line reads the first one.
    ASSERT_EQ(Calls("showBanner"), 1u);
    EXPECT_NE(native->CallsTo("showBanner")[0].args[0].asText().find(R"("location":5)"), std::string::npos);
    EXPECT_EQ(Calls("showInterstitial"), 1u);
    EXPECT_EQ(Calls("hideBanner"), 1u);
}

}  // namespace
