#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellSdk.h"
#include "sdk/VellTool.h"
#include "sdk/VellUtils.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

class FacadeTest : public sdktest::SdkTest {
protected:
    // The desktop player with a server that refuses at once: the login answers a frame or two later.
    void UsePendingLogin() {
        UsePlatform(RuntimePlatform::LinuxPlayer);
        VellSettings s;
        s.configText = sdktest::ConfigText("{}");
        s.mainUrl = "http://127.0.0.1:1/";
        VellUtils::ApplySettings(s);
        VellUtils::directShowLog = true;
    }
};

TEST_F(FacadeTest, InTheEditorTheSdkIsReadyBeforeLaunchReturns) {
    LogCapture log;
    Launch();
    EXPECT_TRUE(VellUtils::commonIsInit);
    ASSERT_TRUE(VellUtils::instance);
    EXPECT_NE(dynamic_cast<VellToolDebug*>(VellUtils::vellTool.get()), nullptr);
    EXPECT_NE(GameObject::Find("VellUtilsPar_Instance"), nullptr);
    EXPECT_TRUE(log.Contains("[VellCommon]:维尔广告组件， 版本：1.1.2 init"));
    EXPECT_TRUE(log.Contains("[VellCommon]:当前平台为：编辑器"));
    EXPECT_TRUE(log.Contains("测试模式拉取配置成功"));
    EXPECT_TRUE(log.Contains("[VellCommon]:组件初始化成功！"));
    EXPECT_TRUE(log.Contains("组件配置初始化完成，执行广告配置初始化！"));
}

// No analytics server address (the default): no login is started, one information line says analytics is off, and
// the SDK becomes ready as after a failed login. The line is written whether or not the SDK's own information lines
// are shown (they are not, off the editor, without directShowLog).
TEST_F(FacadeTest, WithoutAnAnalyticsAddressTheDesktopSdkIsReadyWithoutALogin) {
    for (const bool directShowLog : {false, true}) {
        SCOPED_TRACE(directShowLog ? "directShowLog" : "the SDK's information lines hidden");
        SdkTest::TearDown();
        SdkTest::SetUp();
        UsePlatform(RuntimePlatform::LinuxPlayer);
        VellSettings s;
        s.configText = sdktest::ConfigText("{}");
        VellUtils::ApplySettings(s);
        VellUtils::directShowLog = directShowLog;
        LogCapture log;
        Launch();
        EXPECT_TRUE(VellUtils::commonIsInit);
        EXPECT_EQ(Http::PendingCount(), 0u);
        EXPECT_FALSE(log.Contains("调用登录接口"));
        EXPECT_FALSE(log.Contains("测试模式拉取配置失败"));
        EXPECT_EQ(log.Count(LogType::Error), 0);
        EXPECT_EQ(log.Count(LogType::Warning), 0);
        const std::string kOff =
            "[VellCommon]:analytics off: no analytics server address is set; starting without a login";
        int off = 0;
        for (const auto& line : log.lines())
            if (line.text == kOff) {
                EXPECT_EQ(line.type, LogType::Log);
                ++off;
            }
        EXPECT_EQ(off, 1);
        // Without directShowLog the SDK's own lines stay hidden: that line is the only one of the SDK's.
        if (!directShowLog) {
            EXPECT_FALSE(log.Contains("组件初始化成功"));
        }
    }
}

TEST_F(FacadeTest, OnAndroidTheNativeToolMakesTheSdkReadyAtOnce) {
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", R"({"app_id":"a","channel":"c"})");
    Launch();
    EXPECT_TRUE(VellUtils::commonIsInit);
    EXPECT_NE(dynamic_cast<VellToolNativeAndroid*>(VellUtils::vellTool.get()), nullptr);
    bool ran = false;
    VellUtils::registerServerInitEvent([&] { ran = true; });
    EXPECT_TRUE(ran);  // registered after readiness: runs inside the call
}

TEST_F(FacadeTest, AnEmptyNativeConfigurationNeverBecomesReady) {
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", "");
    LogCapture log;
    Launch();
    Frames(3);
    EXPECT_FALSE(VellUtils::commonIsInit);
    EXPECT_TRUE(log.Contains("[VellCommon]:本地配置验证失败，请先检查本地配置！"));
    ASSERT_TRUE(VellUtils::adManager);
    std::string failure;
    VellUtils::adManager->showReardVideoAd(RewardVideoCallBack([] {}, [&](const std::string& m) { failure = m; }),
                                           false);
    EXPECT_EQ(failure, "激励视频加载失败！");
    EXPECT_FALSE(VellUtils::adManager->rewardVideoCallBackObj);
}

TEST_F(FacadeTest, AReloadDestroysTheNewRootAndInitialisesNothingTwice) {
    World::SetSceneLoader([this](const std::string&) {
        MakeVellUtilsPar();
        return true;
    });
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    VellUtils::LaunchAdCompent();
    VellUtils* first = VellUtils::instance.get();
    const auto manager = VellUtils::adManager;
    LogCapture log;
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    VellUtils::LaunchAdCompent();
    Frames(1);
    EXPECT_EQ(VellUtils::instance.get(), first);
    EXPECT_EQ(VellUtils::adManager, manager);
    EXPECT_EQ(GameObject::Find("VellUtilsPar"), nullptr);
    EXPECT_NE(GameObject::Find("VellUtilsPar_Instance"), nullptr);
    EXPECT_FALSE(log.Contains("init"));
}

// A configuration that fails leaves the SDK never ready, with the simulated tool off the quick-game channels (the
// game's routines wait, leaving the game is logged) and no tool on them (routines are dropped with a line).
TEST_F(FacadeTest, AFailedConfigurationKeepsTheSimulatedToolOffTheQuickGameChannels) {
    struct Case {
        VellChannel channel;
        bool tool;
    };
    for (const Case c : {Case{VellChannel::None, true}, Case{VellChannel::Wechat, false}}) {
        SCOPED_TRACE(c.tool ? "no channel" : "WeChat");
        SdkTest::TearDown();
        SdkTest::SetUp();
        PlatUtils::channel = c.channel;
        VellSettings s;
        s.configText = R"({"test":{},"wechat":{}})";  // no app id
        VellUtils::ApplySettings(s);
        LogCapture log;
        Launch();
        VellUtils::registerServerInitEvent([] {});
        VellUtils::exitGame();
        PlatUtils::channel = VellChannel::None;
        EXPECT_TRUE(log.Contains("本地配置验证失败，请先检查本地配置！"));
        EXPECT_FALSE(VellUtils::commonIsInit);
        EXPECT_EQ(log.Contains("组件未完成基础初始化，不执行回调监听"), !c.tool);
        EXPECT_EQ(log.Contains("调用退出游戏功能"), c.tool);
    }
}

TEST_F(FacadeTest, QueuedRoutinesRunOnceInOrderAfterTheSdksOwnListener) {
    UsePendingLogin();
    LogCapture log;
    Launch();
    ASSERT_FALSE(VellUtils::commonIsInit);
    std::vector<std::string> order;
    VellUtils::registerServerInitEvent([&] {
        order.push_back(log.Contains("组件配置初始化完成") ? "a after own" : "a before own");
    });
    VellUtils::registerServerInitEvent([] { throw std::runtime_error("routine boom"); });
    VellUtils::registerServerInitEvent([&] { order.push_back("c"); });
    ASSERT_TRUE(StepUntil([] { return VellUtils::commonIsInit; }));
    EXPECT_TRUE(log.Contains("测试模式拉取配置失败"));
    // A failing routine is logged; the ones after it still run.
    EXPECT_EQ(order, (std::vector<std::string>{"a after own", "c"}));
    EXPECT_TRUE(log.Contains("routine boom"));
    Frames(3);
    VellUtils::registerServerInitEvent([&] { order.push_back("late"); });
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(FacadeTest, WithAdsOffTheFacadeStaysInactiveAndSilent) {
    VellUtils::openAd = false;
    LogCapture log;
    Launch();
    ASSERT_TRUE(VellUtils::instance);
    EXPECT_FALSE(VellUtils::instance->gameObject()->activeSelf());
    EXPECT_TRUE(VellUtils::adManager);
    EXPECT_FALSE(VellUtils::adManager->adAgent);
    EXPECT_TRUE(log.Contains("广告已关闭，启动关闭广告模式"));
    log.Clear();
    bool ran = false;
    VellUtils::registerServerInitEvent([&] { ran = true; });
    VellUtils::showLog("an error", VellLogType::Error);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.lines().empty());
    bool rewarded = false;
    VellUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { rewarded = true; }, nullptr), true);
    EXPECT_TRUE(rewarded);
}

struct LogCase {
    RuntimePlatform platform;
    bool directShowLog;
    VellLogType type;
    bool written;
    LogType engineType;
};
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << RuntimePlatformName(c.platform) << (c.directShowLog ? " with the switch" : "") << " level " << static_cast<int>(c.type);
}


class ShowLogTest : public sdktest::SdkTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ShowLogTest, ErrorsAlwaysOtherLinesInTheEditorOrWithTheSwitch) {
    const LogCase& c = GetParam();
    UsePlatform(c.platform);
    VellUtils::directShowLog = c.directShowLog;
    LogCapture log;
    VellUtils::showLog("message", c.type);
    ASSERT_EQ(log.lines().size(), c.written ? 1u : 0u);
    if (c.written) {
        EXPECT_EQ(log.lines()[0].text, "[VellCommon]:message");
        EXPECT_EQ(log.lines()[0].type, c.engineType);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowLogTest,
    ::testing::Values(LogCase{RuntimePlatform::WindowsEditor, false, VellLogType::Info, true, LogType::Log},
                      LogCase{RuntimePlatform::OSXEditor, false, VellLogType::Warn, true, LogType::Error},
                      LogCase{RuntimePlatform::LinuxEditor, false, VellLogType::Info, false, LogType::Log},
                      LogCase{RuntimePlatform::LinuxPlayer, false, VellLogType::Warn, false, LogType::Log},
                      LogCase{RuntimePlatform::LinuxPlayer, true, VellLogType::Info, true, LogType::Log},
                      LogCase{RuntimePlatform::Android, false, VellLogType::Error, true, LogType::Error}));

TEST_F(FacadeTest, TheReviewGateOpensOnceAfterTheConfiguredWins) {
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", R"({"show_good_review_interval":3})");
    Launch();
    VellLocalStorage::setIntItem("levelComplateCount", 2);
    EXPECT_FALSE(VellUtils::isShowGoodReview());
    VellLocalStorage::setIntItem("levelComplateCount", 3);
    EXPECT_TRUE(VellUtils::isShowGoodReview());
    EXPECT_EQ(VellLocalStorage::getStringItem("can_show_good_review", ""), "show_good_review");
    VellLocalStorage::setIntItem("levelComplateCount", 9);
    EXPECT_FALSE(VellUtils::isShowGoodReview());
}

// No win stored counts as none: with an interval of one the gate opens at the first win, not before it.
TEST_F(FacadeTest, TheReviewGateCountsNoStoredWinsAsNone) {
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", R"({"show_good_review_interval":1})");
    Launch();
    EXPECT_FALSE(VellUtils::isShowGoodReview());
    VellGameAnalytics::GameWin(1, false);
    EXPECT_TRUE(VellUtils::isShowGoodReview());
}

TEST_F(FacadeTest, TheReviewGateIsClosedOffAndroidOrWithoutAnInterval) {
    Launch();
    VellLocalStorage::setIntItem("levelComplateCount", 50);
    EXPECT_FALSE(VellUtils::isShowGoodReview());
    VellUtils::ResetStatics();
    World::Reset();
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", R"({"show_good_review_interval":0})");
    Launch();
    EXPECT_FALSE(VellUtils::isShowGoodReview());
}

TEST_F(FacadeTest, ServicesGoThroughThePlatformTool) {
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", R"({"vell_game_real_name":0})");
    Launch();
    VellUtils::Vibrate(1000);
    VellUtils::Vibrate(int64_t(1) << 40);  // held at the longest the tool takes
    VellUtils::exitGame();
    VellUtils::GoToAppShopGoodReview();
    VellUtils::showVellRealNameAuthPanel();
    ASSERT_EQ(native->CallsTo("vibrateToTime").size(), 2u);
    EXPECT_EQ(native->CallsTo("vibrateToTime")[0].args, NativeArgs{NativeArg::Int(1000)});
    EXPECT_EQ(native->CallsTo("vibrateToTime")[1].args, NativeArgs{NativeArg::Int(2147483647)});
    EXPECT_EQ(native->CallsTo("gameExit").size(), 1u);
    EXPECT_EQ(native->CallsTo("jumpToHp").size(), 1u);
    ASSERT_EQ(native->CallsTo("showRealNameAuthPanel").size(), 1u);
    EXPECT_EQ(native->CallsTo("showRealNameAuthPanel")[0].args, NativeArgs{NativeArg::Text("")});
}

TEST_F(FacadeTest, WithAdsOffOnAndroidVibrationCallsTheVibratorDirectly) {
    UsePlatform(RuntimePlatform::Android);
    VellUtils::openAd = false;
    Launch();
    VellUtils::Vibrate(3000);
    ASSERT_EQ(native->CallsTo("vibrate").size(), 1u);
    EXPECT_EQ(native->CallsTo("vibrate")[0].className, "android.os.Vibrator");
    EXPECT_EQ(native->CallsTo("vibrate")[0].args, NativeArgs{NativeArg::Long(3000)});
    EXPECT_TRUE(native->CallsTo("vibrateToTime").empty());
}

TEST_F(FacadeTest, TheRealNamePromptIsAndroidOnlyAndServerSwitchable) {
    LogCapture log;
    Launch();
    VellUtils::showVellRealNameAuthPanel();
    EXPECT_TRUE(log.Contains("当前平台不显示实名弹窗！"));
    VellUtils::ResetStatics();
    World::Reset();
    UsePlatform(RuntimePlatform::Android);
    VellUtils::directShowLog = true;
    native->SetResult("getLocalConfig", R"({"vell_game_real_name":-1})");
    Launch();
    VellUtils::showVellRealNameAuthPanel();
    EXPECT_TRUE(log.Contains("服务器配置不显示实名弹窗！"));
    EXPECT_TRUE(native->CallsTo("showRealNameAuthPanel").empty());
}

TEST_F(FacadeTest, TheEditorsExitOnlyLogs) {
    LogCapture log;
    Launch();
    VellUtils::exitGame();
    EXPECT_TRUE(log.Contains("调用退出游戏功能"));
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(FacadeTest, NativeMessagesReachTheKeptFacade) {
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", "{}");
    World::SetSceneLoader([this](const std::string&) {
        MakeVellUtilsPar();
        return true;
    });
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    VellUtils::LaunchAdCompent();
    ASSERT_TRUE(World::LoadSceneNow("Main"));  // a reload brings an inactive duplicate for a moment
    int granted = 0;
    VellUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++granted; }, nullptr), true);
    VellUtils::directShowLog = true;
    LogCapture log;
    native->PostMessage("VellUtils", "rewardVideoAdCallBack", R"({"code":1,"msg":"ok"})");
    native->PostMessage("VellUtils", "KyxEventAd", "anything");
    Frames(2);
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(log.Contains(R"([VellCommon]:rewardVideoAdCallBack result：{"code":1,"msg":"ok"})"));
}

// A reset SDK is a fresh one: until it is launched again there is no platform tool to reach.
TEST_F(FacadeTest, AResetSdkHasNoToolUntilItIsLaunchedAgain) {
    LaunchAndroid("{}");
    VellUtils::ResetStatics();
    VellUtils::Vibrate(100);
    EXPECT_TRUE(native->CallsTo("vibrateToTime").empty());
}

// The WeChat loading-page interstitial does not exist in this build: the request is logged and its action runs.
TEST_F(FacadeTest, TheLoadingPageInterstitialOnlyLogsAndRunsItsAction) {
    UsePlatform(RuntimePlatform::LinuxPlayer);
    LogCapture log;
    bool ran = false;
    VellUtils::showLoadPageWechatInterstitialAd("page-1", [&] { ran = true; });
    EXPECT_TRUE(ran);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "showLoadPageWechatInterstitialAd: page-1");
    EXPECT_EQ(log.lines()[0].type, LogType::Log);
}

TEST_F(FacadeTest, UuidsAre32LowerCaseHexDigits) {
    const std::string a = VellUtils::agenerteUUID();
    const std::string b = VellUtils::agenerteUUID();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
    EXPECT_EQ(VellUtils::ConvertDateTimeToLong(), now);
    EXPECT_GT(VellUtils::GetSystemTotalMemorySize(), 0.0f);
}

TEST_F(FacadeTest, TheLaunchTimeIsRecordedWhenTheFacadeIsCreated) {
    Launch();
    EXPECT_EQ(VellUtils::luanch_time, now);
}

}  // namespace

namespace {

class BringUpTest : public sdktest::SdkTest {};

TEST_F(BringUpTest, BuildsWhatTheSceneLacksAndStarts) {
    VellSettings s;
    s.configText = sdktest::ConfigText(R"({"is_privacy":true})");
    s.companySubject = "Maker";
    EXPECT_TRUE(VellSdk::BringUp(s));
    EXPECT_NE(GameObject::Find("Canvas"), nullptr);
    EXPECT_NE(GameObject::Find("VellUtilsPar_Instance"), nullptr);
    EXPECT_TRUE(VellUtils::isShowPrivacyWidget());
    EXPECT_EQ(VellUtils::settings().companySubject.value_or(""), "Maker");
    ASSERT_TRUE(VellUtils::instance->privacyPanelPrefab);
    EXPECT_TRUE(VellSdk::BringUp(s));  // again: nothing more is built
    EXPECT_EQ(GameObject::Find("VellUtilsPar"), nullptr);
}

}  // namespace
