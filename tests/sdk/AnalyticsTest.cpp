/*
 * Exercises level, ad and custom-event reporting through the static functions of
 * VellGameAnalytics, without a server. A test picks a platform and a configuration, launches the
 * SDK through the shared fixture, makes the calls and then reads back captured log lines, recorded
 * native calls or stored values. The platform decides what can be observed: on Android an event is
 * a native call, in the editor it ends in a log line. The SDK keeps its switches, channel and
 * configuration in statics, so a test has to set them before the call that reads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellConfig.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellTool.h"
#include "sdk/VellUtils.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

// Adds nothing to the shared fixture; it gives these tests their own suite name and
// GameOverPolicyTest a base.
class AnalyticsTest : public sdktest::SdkTest {};

// One row of the game-over table. The expected text is the log line of the chosen ad, and the test
// also derives from it which native call must have been made.
struct PolicyCase {
    const char* config;
    const char* status;
    int level;
    const char* expected;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// PolicyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.config << " " << c.status << " level " << c.level; }


// The shared fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GameOverPolicyTest : public AnalyticsTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(GameOverPolicyTest, PicksAVideoOrTheInterstitialAtOver) {
    const PolicyCase& c = GetParam();
    LaunchAndroid(c.config);
    VellUtils::directShowLog = true;
    LogCapture log;
    VellGameAnalytics::showGameOverAd(c.status, c.level);
    EXPECT_TRUE(log.Contains(c.expected)) << c.config << " " << c.status << " " << c.level;
    // A std::string makes the comparisons below compare text; == between the const char* and a
    // literal would compare pointers.
    const std::string what = c.expected;
    // The counts for the three ad kinds are checked together, so a row proves that the right ad
    // was asked for once and that the other two were not asked for.
    EXPECT_EQ(native->CallsTo("showFullScreenVideo").size(), what == "结算显示插屏视频广告！" ? 1u : 0u);
    EXPECT_EQ(native->CallsTo("showVideoV2").size(), what == "结算显示激励视频广告！" ? 1u : 0u);
    EXPECT_EQ(native->CallsTo("showInterstitial").size(), what == "结算显示插屏广告！" ? 1u : 0u);
    if (what == "结算显示插屏广告！") {
        EXPECT_TRUE(log.Contains("展示插屏广告 #location=6"));
    }
}

// Levels 10, 15 and 5 are multiples of the interval 5, and 7 is not, so level 7 gets the
// interstitial. At level 10 the show type "success" gives "complete" a video but "fail" the
// interstitial. Without an interval level 10 gets the interstitial too, and the last row shows
// that without a show type a "fail" can bring a video.
INSTANTIATE_TEST_SUITE_P(
    Table, GameOverPolicyTest,
    ::testing::Values(
        PolicyCase{R"({"auto_video_interval":5,"auto_video_show_type":"success"})", "complete", 10, "结算显示插屏视频广告！"},
        PolicyCase{R"({"auto_video_interval":5,"auto_video_show_type":"success"})", "fail", 10, "结算显示插屏广告！"},
        PolicyCase{R"({"auto_video_interval":5,"auto_video_show_type":"fail"})", "fail", 15, "结算显示插屏视频广告！"},
        PolicyCase{R"({"auto_video_interval":5})", "complete", 7, "结算显示插屏广告！"},
        PolicyCase{R"({})", "complete", 10, "结算显示插屏广告！"},
        PolicyCase{R"({"auto_video_interval":5,"auto_video_type":"reward_video"})", "fail", 5, "结算显示激励视频广告！"}));

// With an interval of 1 level 4 qualifies, so GameWin asks for a rewarded video of its own while
// an earlier request is still unanswered.
TEST_F(AnalyticsTest, AGameOverRewardedVideoCarriesNoRequest) {
    LaunchAndroid(R"({"auto_video_interval":1,"auto_video_type":"reward_video"})");
    int older = 0;
    VellUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++older; }, nullptr), false);
    VellGameAnalytics::GameWin(4, true);
    // The native answer arrives after the second request. If the first request's callback were
    // still registered, this would run it and older would become 1.
    VellUtils::instance->rewardVideoAdCallBack(R"({"code":1,"msg":""})");
    EXPECT_EQ(older, 0);
    // The first call belongs to the direct request and the second to GameWin. The assertion on the
    // size keeps the index 1 below in range.
    ASSERT_EQ(native->CallsTo("showVideoV2").size(), 2u);
    EXPECT_EQ(native->CallsTo("showVideoV2")[1].args, NativeArgs{NativeArg::Bool(false)});
}

// A stored count at the top of its range wraps around, as the platform's arithmetic does, rather than
// overflowing (the sanitizer build stops at an overflow).
TEST_F(AnalyticsTest, TheWinCountWrapsAroundAtTheTopOfItsRange) {
    Launch();
    VellLocalStorage::setIntItem("levelComplateCount", 2147483647);
    VellGameAnalytics::GameWin(1, false);
    // 2147483647 plus one wraps to the lowest int. It is written as a subtraction because
    // 2147483648 does not fit an int, so its negation would have a wider type.
    EXPECT_EQ(VellLocalStorage::getIntItem("levelComplateCount", 0), -2147483647 - 1);
}

// Both wins raise the stored count to 2, though only the first asks for an ad. The later GameFail
// leaves the count alone, and the absence of a "connect:" line shows that no request was started.
TEST_F(AnalyticsTest, AnEditorWinCountsAndAsksForTheAdButSendsNothing) {
    Launch();
    LogCapture log;
    VellGameAnalytics::GameWin(10, true);
    VellGameAnalytics::GameWin(11, false);
    EXPECT_EQ(VellLocalStorage::getIntItem("levelComplateCount", 0), 2);
    EXPECT_TRUE(log.Contains("GameWin #level=10"));
    EXPECT_TRUE(log.Contains("结算显示插屏广告！"));
    EXPECT_TRUE(log.Contains("[DornAnalytics] --- 测试模式下，不进行服务器上报！"));
    EXPECT_FALSE(log.Contains("connect:"));
    VellGameAnalytics::GameFail(12, false);
    EXPECT_EQ(VellLocalStorage::getIntItem("levelComplateCount", 0), 2);
}

TEST_F(AnalyticsTest, OnAndroidEventsAreNativeCalls) {
    LaunchAndroid("{}");
    VellGameAnalytics::GameStart(3);
    VellGameAnalytics::GameStart(3, "runner");
    VellGameAnalytics::GameWin(3, false);
    VellGameAnalytics::GameFail(4, false, "g");
    VellGameAnalytics::EventWithName("n");
    VellGameAnalytics::EventWithNameAndstringValue("n", "v");
    VellGameAnalytics::EventWithNameAndIntValue("n", 2.5f);
    VellGameAnalytics::EventWithNameAndJsonValue("n", JsonValue::Parse(R"({"a":1})"));
    // Start, win and fail share one native method, and the recorded calls are in the order made,
    // so the index picks the event.
    const auto levels = native->CallsTo("eventLevel");
    ASSERT_EQ(levels.size(), 4u);
    // The status travels as a word here, while the JSON records carry a number for it. A third
    // argument is present only when the caller passed one.
    EXPECT_EQ(levels[0].args, (NativeArgs{NativeArg::Int(3), NativeArg::Text("start")}));
    EXPECT_EQ(levels[1].args, (NativeArgs{NativeArg::Int(3), NativeArg::Text("start"), NativeArg::Text("runner")}));
    EXPECT_EQ(levels[2].args, (NativeArgs{NativeArg::Int(3), NativeArg::Text("complete")}));
    EXPECT_EQ(levels[3].args, (NativeArgs{NativeArg::Int(4), NativeArg::Text("fail"), NativeArg::Text("g")}));
    EXPECT_EQ(native->CallsTo("eventWithName")[0].args, NativeArgs{NativeArg::Text("n")});
    EXPECT_EQ(native->CallsTo("eventWithNameAndstringValue")[0].args,
              (NativeArgs{NativeArg::Text("n"), NativeArg::Text("v")}));
    EXPECT_EQ(native->CallsTo("eventWithNameAndIntValue")[0].args,
              (NativeArgs{NativeArg::Text("n"), NativeArg::Float(2.5f)}));
    // The native side receives a JSON value as its compact text, not as a structured argument.
    EXPECT_EQ(native->CallsTo("eventWithNameAndJsonValue")[0].args,
              (NativeArgs{NativeArg::Text("n"), NativeArg::Text(R"({"a":1})")}));
}

TEST_F(AnalyticsTest, WithAdsOffNothingIsReported) {
    UsePlatform(RuntimePlatform::Android);
    // Cleared before the launch, because the check on native calls below covers everything since
    // the start, including what launching itself might do.
    VellUtils::openAd = false;
    Launch();
    VellGameAnalytics::GameStart(1);
    VellGameAnalytics::GameWin(1, true);
    VellGameAnalytics::EventWithName("n");
    EXPECT_TRUE(native->calls().empty());
    EXPECT_EQ(VellLocalStorage::getIntItem("levelComplateCount", 0), 0);
}

TEST_F(AnalyticsTest, WithoutAnAppIdOffAndroidReportingIsOff) {
    UsePlatform(RuntimePlatform::LinuxPlayer);
    VellUtils::directShowLog = true;
    UseConfig("{}", "");
    Launch();
    LogCapture log;
    EXPECT_FALSE(VellGameAnalytics::checkSwitch());
    VellGameAnalytics::EventAd(DornAdType::BANNER, DornAdStatus::REQUEST);
    EXPECT_TRUE(log.Contains("dorn_app_id 未配置，不进行上报！"));
    // With reporting off the ad event is dropped rather than queued, so nothing is left to be sent
    // later.
    EXPECT_TRUE(VellGameAnalytics::eventAdList.empty());
}

TEST_F(AnalyticsTest, RecordsHaveTheirKeysInOrder) {
    // The whole text is compared, so key order counts as well as values. The time is the fixture's
    // clock, not the real one.
    EXPECT_EQ(EventLevelInfo(3, "start").toJsonData().ToJson(), R"({"level_id":3,"status":1,"time":)" + std::to_string(now) + "}");
    EXPECT_EQ(EventLevelInfo(3, "skip").toJsonData()["status"].ToInt(0), 4);
    // An unknown status word leaves the key out instead of writing a default number; "start" gives
    // 1 and "skip" gives 4.
    EXPECT_FALSE(EventLevelInfo(3, "other").toJsonData().ContainsKey("status"));
    EXPECT_EQ(AdEventParameter("id1").toJsonData().ToJson(), R"({"adId":"id1"})");
    // A code of 0 that was passed in is still written, unlike in the record above, which was given
    // no code and has no such key.
    EXPECT_EQ(AdEventParameter("id1", 0, "m", "t").toJsonData().ToJson(), R"({"adId":"id1","code":0,"msg":"m","tag":"t"})");
    EXPECT_EQ(EventAdInfo(DornAdType::REWARD_VIDEO, DornAdStatus::SHOW_FAIL, AdEventParameter("u", 5, "")).toJsonData().ToJson(),
              R"({"ad_type":3,"ad_status":4,"ad_id":"u","ad_info":{"adId":"u","code":5},"time":)" + std::to_string(now) + "}");
    EXPECT_EQ(EventAdInfo(DornAdType::BANNER, DornAdStatus::CLICK, AdEventParameter("")).toJsonData().ToJson(),
              R"({"ad_type":1,"ad_status":5,"ad_info":{"adId":""},"time":)" + std::to_string(now) + "}");
    // Without a parameter object both ad_id and ad_info are left out.
    EXPECT_EQ(EventAdInfo(DornAdType::BANNER, DornAdStatus::CLICK, std::nullopt).toJsonData().ToJson(),
              R"({"ad_type":1,"ad_status":5,"time":)" + std::to_string(now) + "}");
}

// On a quick-game channel the common fields end with the channel, its section's version and (but for Kuaishou)
// its app id.
TEST_F(AnalyticsTest, TheQuickGameChannelsNameThemselvesWithTheirSectionsVersion) {
    Launch();
    // The configuration is dereferenced on the next lines, so the test has to stop here if the
    // launch left none.
    ASSERT_TRUE(VellUtils::config);
    VellUtils::config->wechatConfig.version = "w1";
    VellUtils::config->wechatConfig.appId = "wid";
    VellUtils::config->oppoKyxConfig.version = "o1";
    VellUtils::config->oppoKyxConfig.appId = "oid";
    VellUtils::config->kwaiKyxConfig.version = "k1";
    struct Case {
        VellChannel channel;
        const char *name, *version, *appId;  // appId null: no such field
    };
    // One launch serves all three cases, since getStaticParame looks at the channel each time it
    // is called.
    for (const Case& c : {Case{VellChannel::Wechat, "wechat", "w1", "wid"}, Case{VellChannel::OppoKyx, "oppo", "o1", "oid"},
                          Case{VellChannel::KwaiKyx, "kuaishou", "k1", nullptr}}) {
        PlatUtils::channel = c.channel;
        JsonValue data = JsonValue::Object();
        VellGameAnalytics::getStaticParame(data);
        std::vector<std::string> keys = data.Keys();
        // Calling back() on an empty vector is undefined, so the size is asserted before the last
        // key is read.
        ASSERT_GE(keys.size(), 3u) << c.name;
        EXPECT_EQ(data["channel"].Text(), c.name);
        EXPECT_EQ(data["app_version"].Text(), c.version) << c.name;
        EXPECT_EQ(data.ContainsKey("kyx_app_id"), c.appId != nullptr) << c.name;
        if (c.appId) {
            EXPECT_EQ(data["kyx_app_id"].Text(), c.appId);
        }
        EXPECT_EQ(keys.back(), c.appId ? "kyx_app_id" : "app_version") << c.name;
    }
    // The channel is a static that would otherwise keep the last case's value.
    PlatUtils::channel = VellChannel::None;
}

// A platform tool that has no device information to give.
class NoDeviceInfoTool : public VellToolDebug {
public:
    // Answers within the call itself and leaves the JSON object untouched.
    void getDeviceInfo(JsonValue&, DeviceInfoCallBack callBack) override { callBack(false, "no device"); }
};

// Without device information, from a missing tool or one that refuses, the login is not sent; it answers as a
// failed login, once, so the SDK still becomes ready.
TEST_F(AnalyticsTest, ALoginWithoutDeviceInformationIsNotSentAndAnswersAsFailed) {
    UsePlatform(RuntimePlatform::LinuxPlayer);
    VellUtils::directShowLog = true;
    // No launch happens here: the tool is put in place by hand and login is called directly, once
    // without a tool and once with one that refuses.
    for (const bool withTool : {false, true}) {
        SCOPED_TRACE(withTool ? "the tool refuses" : "no tool");
        VellUtils::vellTool = withTool ? std::make_shared<NoDeviceInfoTool>() : nullptr;
        LogCapture log;
        int answers = 0;
        // Starts as true, so only a callback that really passes false can satisfy the check below.
        bool answeredOk = true;
        VellGameAnalytics::login([&](bool ok, const std::string&) {
            ++answers;
            answeredOk = ok;
        });
        EXPECT_TRUE(log.Contains("[VellCommon]:[DornAnalytics] --- 获取设备信息失败"));
        EXPECT_FALSE(log.Contains("connect:"));
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(answeredOk);
    }
}

TEST_F(AnalyticsTest, TheEditorsCommonFieldsNameTheTestChannel) {
    Launch();
    JsonValue data = JsonValue::Object();
    data.Set("event_key", "k");
    VellGameAnalytics::getStaticParame(data);
    // The caller's event_key stays in front, since the common fields are appended to what the
    // object already holds.
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"event_key", "app_id", "sdk_version", "app_type", "country", "uuid",
                                                     "uid", "is_aes", "channel", "app_version", "kyx_app_id"}));
    EXPECT_EQ(data["channel"].Text(), "test");
    EXPECT_EQ(data["kyx_app_id"].Text(), "test");
    bool answered = false;
    VellGameAnalytics::login([&](bool ok, const std::string& text) { answered = ok && text.empty(); });
    EXPECT_TRUE(answered);  // the editor's login answers at once
}

}  // namespace
