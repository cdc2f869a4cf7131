#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdAgentNativeAndroid.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellTool.h"
#include "sdk/VellUtils.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

class NativeAgentTest : public sdktest::SdkTest {
protected:
    VellAdManager& Ads() { return *VellUtils::adManager; }
    // Collects the first argument of the showBanner calls in call order; at() throws if a call
    // came without arguments.
    std::vector<std::string> BannerJson() const {
        std::vector<std::string> out;
        for (const auto& call : native->CallsTo("showBanner")) out.push_back(call.args.at(0).asText());
        return out;
    }
    // Builds the expected JSON by hand, so that a change of key order, number format or null
    // handling in the record shows up as a difference. The four margins stand at -1.0, the value
    // of a side that is not set.
    static std::string Banner(int location, bool refresh, int w = 1080, int h = 2400) {
        return R"({"location":)" + std::to_string(location) + R"(,"isTimeRefresh":)" + (refresh ? "true" : "false") +
               R"(,"parent":null,"left":-1.0,"top":-1.0,"right":-1.0,"bottom":-1.0,"scale":1.0,"winSizeWidth":)" +
               std::to_string(w) + R"(,"winSizeHeight":)" + std::to_string(h) + "}";
    }
};

TEST_F(NativeAgentTest, ThePlacementRecordIsAWireFormat) {
    Screen::SetSize(1080, 2340);
    const VellAdParame made(2, false);
    Screen::SetSize(2340, 1080);  // a rotation after the record was made
    // The record keeps the size the screen had when it was constructed: 1080 x 2340, although the
    // screen is 2340 x 1080 by now.
    EXPECT_EQ(made.ToJsonText(), Banner(2, false, 1080, 2340));
    // This record is made after the rotation, so its width is 2340. Its text form writes whole
    // numbers without a fraction, unlike the JSON, which writes -1.0.
    VellAdParame placed(nullptr, 0, 180, -1, -1, 0.8f);
    EXPECT_EQ(placed.ToString(), "adParame: #location=0  #parent= #left=0 #top=180 #right=-1 #bottom=-1 #scale=0.8");
    EXPECT_EQ(placed.winSizeWidth, 2340);
    VellAdConfig config;
    config.location = 2;
    config.show_banner_ad = false;
    EXPECT_EQ(config.ToString(), "#location=2 #show_banner_ad=False #show_intersitial_ad=True");
}

TEST_F(NativeAgentTest, ABannerRefreshesOnItsTimerUntilReplacedOrHidden) {
    LaunchAndroid(R"({"banner_refresh_time":30})");
    VellUtils::directShowLog = true;
    LogCapture log;
    Ads().showBannerAd(2);
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器Banner 配置：#refreshBannerTime30"));
    Frames(300, 0.1f);  // 30 s
    Frames(300, 0.1f);  // 60 s
    // One call from the showing itself with isTimeRefresh false, then one refresh at 30 s and one
    // at 60 s with it true.
    EXPECT_EQ(BannerJson(), (std::vector<std::string>{Banner(2, false), Banner(2, true), Banner(2, true)}));
    EXPECT_EQ(log.CountExact("[VellCommon]:定时30秒刷新Banner！"), 2);
    Ads().showBannerAd(3);  // stops the location 2 timer
    Frames(300, 0.1f);
    EXPECT_EQ(BannerJson().back(), Banner(3, true));
    // Three calls so far, the showing at location 3 and its one refresh make five. A location 2
    // timer still running would have added a sixth.
    EXPECT_EQ(BannerJson().size(), 5u);
    Ads().hideBannerAd();
    // 60 s would be two more periods, so an unchanged count shows that hiding ended the timer.
    Frames(600, 0.1f);
    EXPECT_EQ(BannerJson().size(), 5u);
    ASSERT_EQ(native->CallsTo("hideBanner").size(), 1u);
    EXPECT_EQ(native->CallsTo("hideBanner")[0].args, NativeArgs{NativeArg::Text("")});
}

TEST_F(NativeAgentTest, WithoutARefreshTimeABannerIsShownOnce) {
    LaunchAndroid(R"({"banner_refresh_time":0})");
    Ads().showBannerAd(2);
    // 100 s of frames: a time of 0 means no timer, not a refresh on each frame.
    Frames(100, 1.0f);
    EXPECT_EQ(BannerJson().size(), 1u);
}

TEST_F(NativeAgentTest, PerLocationSwitchesHideOrDrop) {
    VellUtils::directShowLog = true;
    LogCapture log;
    // The first entry gives its location and its banner switch as texts; both must still be
    // understood as the number 2 and false. The second lacks show_intersitial_ad and is skipped as
    // a whole.
    LaunchAndroid(R"({"ad_location_configs":[{"location":"2","show_banner_ad":"FALSE","show_intersitial_ad":true},
                                             {"location":4,"show_banner_ad":true},
                                             {"location":5,"show_banner_ad":true,"show_intersitial_ad":false}]})");
    // The switches as read, in the ordinary log; an entry short of a key is skipped with a warning naming it.
    EXPECT_TRUE(log.Contains(R"(ad_location_configs:[{"location":"2","show_banner_ad":"FALSE")"));
    EXPECT_TRUE(log.Contains(R"([VellCommon]:ad_location_configs entry skipped: {"location":4,"show_banner_ad":true})"));
    Ads().showBannerAd(2);
    EXPECT_TRUE(log.Contains("当前位置不显示Banner！"));
    // Cleared so that the check below for the banner message sees just the calls that follow.
    log.Clear();
    Ads().showBannerAd(3);
    Ads().showBannerAd(4);  // an entry without every key is skipped: both allowed
    Ads().showIntersititialAd(2);
    EXPECT_EQ(BannerJson(), (std::vector<std::string>{Banner(3, false), Banner(4, false)}));
    // The one hideBanner comes from the request at location 2: a banner that is switched off there
    // also takes down one that may be showing.
    EXPECT_EQ(native->CallsTo("hideBanner").size(), 1u);
    EXPECT_EQ(native->CallsTo("showInterstitial").size(), 1u);
    EXPECT_FALSE(log.Contains("当前位置不显示Banner！")) << "only where banners are off";
    // Each decision names the entry it was made by; a location without one is decided by the default entry.
    EXPECT_TRUE(log.Contains("[VellCommon]:当前位置服务器插屏的配置：#location=2 #show_banner_ad=False #show_intersitial_ad=True"));
    // Locations 3 and 4 have no usable entry, so the default one, with location -1 and both
    // switches on, decides for them.
    EXPECT_TRUE(log.Contains("[VellCommon]:当前位置服务器Banner的配置：#location=-1 #show_banner_ad=True #show_intersitial_ad=True"));
}

struct IconCase {
    // The refresh time as JSON text, pasted into the configuration and expected again in the log
    // line.
    const char* refresh;
    // Seconds between two showings after the lower limit has been applied.
    float period;
    bool held;  // a refresh time of 3 or less is held at 15 s
};
void PrintTo(const IconCase& c, std::ostream* os) { *os << "refresh " << c.refresh; }


class IconRefreshTest : public NativeAgentTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconRefreshTest, IconsRefreshNoFasterThanEveryFourSeconds) {
    const IconCase& c = GetParam();
    LaunchAndroid(std::string(R"({"native_icon_refresh_time":)") + c.refresh + "}");
    VellUtils::directShowLog = true;
    LogCapture log;
    Screen::SetSize(720, 1280);
    // Made after the screen size is set, because the record reads the size when it is constructed.
    VellAdParame placement(nullptr, -1, 700, 0, -1);
    Ads().showNativeIconAd(placement);
    EXPECT_EQ(placement.winSizeWidth, 720);
    EXPECT_TRUE(log.Contains(std::string("[VellCommon]:服务器原生悬浮ICON 配置：#native_icon_refresh_time=") + c.refresh));
    EXPECT_EQ(log.Contains("[VellCommon]:悬浮ICON必须大于3秒，当前默认为15秒刷新"), c.held);
    // Frames of 0.1 s in one period: 150 for 15 s and 200 for 20 s.
    const int frames = static_cast<int>(GetParam().period * 10);
    // One frame short of the period there is still the first showing alone; the next frame brings
    // the second. This pins the period to a single frame.
    Frames(frames - 1, 0.1f);
    EXPECT_EQ(native->CallsTo("showNativeIcon").size(), 1u);
    Frames(1, 0.1f);
    ASSERT_EQ(native->CallsTo("showNativeIcon").size(), 2u);
    // A refresh sends the same arguments again, without a mark like the banner's isTimeRefresh.
    EXPECT_EQ(native->CallsTo("showNativeIcon")[1].args, native->CallsTo("showNativeIcon")[0].args);
    EXPECT_EQ(log.CountExact("[VellCommon]:定时" + std::to_string(static_cast<int>(c.period)) + "秒刷新ICON！"), 1);
    Ads().hideNativeIcon();
    EXPECT_TRUE(log.Contains("[VellCommon]:隐藏原生悬浮ICON广告"));
    Frames(frames * 2, 0.1f);
    EXPECT_EQ(native->CallsTo("showNativeIcon").size(), 2u);
    EXPECT_EQ(native->CallsTo("hideNativeIcon").size(), 1u);
}

// A time of 2 is replaced by 15, not raised to the limit, while 20 is kept as it is.
INSTANTIATE_TEST_SUITE_P(Table, IconRefreshTest,
                         ::testing::Values(IconCase{"2", 15, true}, IconCase{"20", 20, false}));

// A new icon stops the earlier icon's refresh: only the new placement is sent again, once per period from its own
// showing, and a hide ends it.
TEST_F(NativeAgentTest, ANewIconRestartsTheRefresh) {
    LaunchAndroid(R"({"native_icon_refresh_time":20})");
    VellAdParame first(nullptr, -1, 700, 0, -1);
    Ads().showNativeIconAd(first);
    Frames(100, 0.1f);
    VellAdParame second(nullptr, 0, 180, -1, -1);
    Ads().showNativeIconAd(second);
    // The second icon came at 10 s, so this ends at 20.1 s, where the first icon's timer would
    // have fired if it were still running.
    Frames(101, 0.1f);  // 20 s after the first icon
    EXPECT_EQ(native->CallsTo("showNativeIcon").size(), 2u);
    Frames(100, 0.1f);  // 20 s after the second
    const auto calls = native->CallsTo("showNativeIcon");
    // The third call falls 20 s after the second showing and carries the second icon's placement.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[1].args, calls[0].args);
    EXPECT_EQ(calls[2].args, calls[1].args);
    Ads().hideNativeIcon();
    Frames(400, 0.1f);
    EXPECT_EQ(native->CallsTo("showNativeIcon").size(), 3u);
}

TEST_F(NativeAgentTest, ThePeriodicInterstitialPassesEveryGate) {
    VellUtils::directShowLog = true;
    LogCapture log;
    LaunchAndroid(R"({"interval_time_show_cp":60,"first_show_ad_time":90})");
    EXPECT_TRUE(log.Contains("ad_location_configs:no value"));  // without switches it still starts
    const std::string periodic = "[VellCommon]:定时调用插屏广告！";
    Frames(605, 0.1f);  // just past 60 s: inside the grace
    EXPECT_EQ(native->CallsTo("showInterstitial").size(), 0u);
    // The timer's line is written even though the grace of 90 s holds the advertisement back, so
    // the line and the native call are counted apart.
    EXPECT_EQ(log.CountExact(periodic), 1);
    Frames(600, 0.1f);  // just past 120 s
    EXPECT_EQ(native->CallsTo("showInterstitial").size(), 1u);
    EXPECT_EQ(log.CountExact(periodic), 2);
}

TEST_F(NativeAgentTest, ASilencedPeriodicLocationStillRestartsTheSpacingClock) {
    // 99999 is the location the periodic request uses; its switch for interstitials is off here.
    LaunchAndroid(R"({"interval_time_show_cp":60,"interstitial_show_interval_time":30,
                     "ad_location_configs":[{"location":99999,"show_banner_ad":true,"show_intersitial_ad":false}]})");
    Frames(605, 0.1f);  // the periodic request just past 60 s, dropped by its switch
    AdvanceClock(10);
    // Comes about 10 s after the silenced request and so inside the spacing of 30 s. That no call
    // follows shows that the silenced request counted as the start of the spacing.
    Ads().showIntersititialAd(0);
    EXPECT_EQ(native->CallsTo("showInterstitial").size(), 0u);
}

TEST_F(NativeAgentTest, WithoutTheNativeClassTheAgentLogsAndDrops) {
    UsePlatform(RuntimePlatform::Android);
    // Must come before Launch, which is when the agent looks for its class.
    native->SetClasses({"some.other.Class"});
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("erro JNI类没有找到！"));
    Ads().showBannerAd(1);
    Ads().showIntersitialVideoAd();
    EXPECT_TRUE(native->calls().empty());
    // At least one error line for each of the two dropped requests.
    EXPECT_GE(log.Count(LogType::Error), 2);
}

// An opening of the native class that fails leaves the agent without a handle, also one opened before; each call
// is then an error line naming the method, written on a phone too, and nothing reaches the native side.
TEST_F(NativeAgentTest, AnAgentWhoseClassCannotBeOpenedKeepsNoHandle) {
    LaunchAndroid("{}");
    native->SetClasses({"some.other.Class"});
    LogCapture log;
    // The second init fails. If it kept the handle from the launch, the call below would still
    // reach the native side.
    Ads().adAgent->init();
    EXPECT_TRUE(log.Contains("erro JNI类没有找到！"));
    // Removes the lines of the failed init, so the count of one below belongs to the call alone.
    log.Clear();
    Ads().showIntersitialVideoAd();
    EXPECT_TRUE(native->CallsTo("showFullScreenVideo").empty());
    ASSERT_EQ(log.Count(LogType::Error), 1);
    // The assertion before this ensures that an error line exists, so the iterator can be
    // dereferenced.
    const auto error = std::find_if(log.lines().begin(), log.lines().end(),
                                    [](const LogCapture::Line& line) { return line.type == LogType::Error; });
    EXPECT_EQ(error->text, "[VellCommon]:JNI Call Error: no native class for showFullScreenVideo");
}

// A call the native side fails is an error line, written on a phone too, and the game goes on.
TEST_F(NativeAgentTest, ANativeAdCallThatFailsIsLoggedAsAnErrorAndDropped) {
    LaunchAndroid("{}");
    native->SetThrow("showInterstitial", "no ad loaded");
    LogCapture log;
    Ads().showIntersititialAd(0);
    Ads().showIntersitialVideoAd();
    // Just showInterstitial is set to throw; the next call still arrives, so the failure did not
    // cost the agent its handle.
    EXPECT_EQ(native->CallsTo("showFullScreenVideo").size(), 1u);
    ASSERT_EQ(log.Count(LogType::Error), 1);
    const auto error = std::find_if(log.lines().begin(), log.lines().end(),
                                    [](const LogCapture::Line& line) { return line.type == LogType::Error; });
    EXPECT_EQ(error->text, "[VellCommon]:JNI Call Error: showInterstitial: no ad loaded");
}

TEST_F(NativeAgentTest, GuardedCallsLogEachFailureAndRetryTheHandle) {
    UsePlatform(RuntimePlatform::Android);
    native->SetClasses({"some.other.Class"});
    LogCapture log;
    AndroidJavaClassHelper::CallStatic("gameExit");
    // A failed call with a result gives an empty optional, which a caller can tell from an empty
    // text.
    EXPECT_FALSE(AndroidJavaClassHelper::CallStaticString("getLocalConfig").has_value());
    EXPECT_EQ(log.CountExact("JNI Call Error"), 2);
    // The class appears without a new launch: the helper looks for it again on the next call
    // instead of remembering the failure.
    native->SetClasses({VellConstant::JniClassName});
    native->SetResult("getLocalConfig", "{}");
    EXPECT_EQ(AndroidJavaClassHelper::CallStaticString("getLocalConfig").value_or("none"), "{}");
    native->SetThrow("gameExit", "native side failed");
    AndroidJavaClassHelper::CallStatic("gameExit");
    // The first gameExit had no class to go to and is not recorded; the one that threw is, hence
    // one call.
    EXPECT_EQ(native->CallsTo("gameExit").size(), 1u);
}

TEST_F(NativeAgentTest, TheNativeToolCallsItsMethodsAndNeverAnswersDeviceInfo) {
    LaunchAndroid("{}");
    VellUtils::directShowLog = true;
    LogCapture log;
    VellTool& tool = *VellUtils::vellTool;
    tool.jumpMoreGame();
    tool.jumpPravicy();
    tool.ReportLevel("start", 3);
    bool answered = false;
    // Filled by reference in tools that answer; here the callback must not run before
    // getDeviceInfo returns.
    JsonValue info = JsonValue::Object();
    tool.getDeviceInfo(info, [&](bool, const std::string&) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_EQ(native->CallsTo("showNativeMoreGame").size(), 1u);
    EXPECT_EQ(native->CallsTo("showPrivacyAgreement").size(), 1u);
    ASSERT_EQ(native->CallsTo("eventLevel").size(), 1u);
    // The native method takes the level first and the status second, the reverse of ReportLevel.
    EXPECT_EQ(native->CallsTo("eventLevel")[0].args, (NativeArgs{NativeArg::Int(3), NativeArg::Text("start")}));
    EXPECT_TRUE(log.Contains("[VellCommon]:关卡上报：#levelStatus=start #level=3"));
}

TEST_F(NativeAgentTest, TheSimulatedToolLogsALevelAndAnswersDeviceInfoAtOnce) {
    VellToolDebug tool;
    LogCapture log;
    tool.ReportLevel("complete", 4);
    EXPECT_TRUE(log.Contains("[VellCommon]:关卡上报：#levelStatus=complete #level=4，成功！"));
    JsonValue info = JsonValue::Object();
    std::string message;
    // The answer comes inside the call, so no frames are stepped before the message is read; the
    // JSON object stays empty although ok is true.
    tool.getDeviceInfo(info, [&](bool ok, const std::string& text) { message = ok ? text : "failed"; });
    EXPECT_EQ(message, "微信获取设备信息完成");
    EXPECT_EQ(info.Count(), 0);
}

}  // namespace
