/*
 * Drives the VellUtils facade from start-up to shutdown-style resets and checks what callers can
 * observe: readiness, captured log lines, native calls and callbacks. A typical test picks a
 * platform, supplies a configuration, opens a LogCapture, launches, and then calls the facade's
 * static methods. The order matters, because launching reads the platform, the settings and the
 * scripted native answers, and a capture holds just the lines written while it exists. The
 * facade's state is static, so tests that launch more than once reset it in between. A
 * parameterised table covers the log filter, and a last group starts the SDK through
 * VellSdk::BringUp instead of a hand-made scene.
 */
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
        // A non-empty address is what starts a login at all. Nothing is expected to listen on port
        // 1 of the local machine, so the request fails without leaving it, and readiness arrives
        // through the failure path.
        s.mainUrl = "http://127.0.0.1:1/";
        VellUtils::ApplySettings(s);
        // Off the editor the SDK's information lines are hidden without this switch, and the tests
        // using this helper look for them in the log.
        VellUtils::directShowLog = true;
    }
};

TEST_F(FacadeTest, InTheEditorTheSdkIsReadyBeforeLaunchReturns) {
    LogCapture log;
    Launch();
    // No frame is stepped between Launch and this check, so readiness has to be reached inside the
    // launch call itself.
    EXPECT_TRUE(VellUtils::commonIsInit);
    ASSERT_TRUE(VellUtils::instance);
    // The cast gives null for another tool class, so this pins down which tool the editor platform
    // selects, not just that one exists.
    EXPECT_NE(dynamic_cast<VellToolDebug*>(VellUtils::vellTool.get()), nullptr);
    EXPECT_NE(GameObject::Find("VellUtilsPar_Instance"), nullptr);
    EXPECT_TRUE(log.Contains("[VellCommon]:维尔广告组件， 版本：1.1.2 init"));
    EXPECT_TRUE(log.Contains("[VellCommon]:本地配置文件：{}"));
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
        // GoogleTest runs SetUp and TearDown once per test, not per loop round. Calling them by
        // hand gives each round fresh statics and a fresh scene; the framework's own TearDown then
        // closes the last round.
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
        // Counts exact matches instead of using Contains, so the line written twice, or with text
        // added to it, fails the test.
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
    // The answer has to be in place before Launch, because the native configuration is asked for
    // while the SDK starts.
    native->SetResult("getLocalConfig", R"({"app_id":"a","channel":"c"})");
    VellUtils::directShowLog = true;
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("[VellCommon]:当前平台为：Android"));
    EXPECT_TRUE(VellUtils::commonIsInit);
    EXPECT_NE(dynamic_cast<VellToolNativeAndroid*>(VellUtils::vellTool.get()), nullptr);
    bool ran = false;
    // No frame is stepped after registering. Once the SDK is ready a routine is not queued but
    // called before registerServerInitEvent returns, so callers must be prepared for it to run
    // immediately.
    VellUtils::registerServerInitEvent([&] { ran = true; });
    EXPECT_TRUE(ran);  // registered after readiness: runs inside the call
}

TEST_F(FacadeTest, AnEmptyNativeConfigurationNeverBecomesReady) {
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", "");
    LogCapture log;
    Launch();
    // Steps a few frames so that a readiness arriving late would be noticed as well, not just one
    // set during Launch.
    Frames(3);
    EXPECT_FALSE(VellUtils::commonIsInit);
    EXPECT_TRUE(log.Contains("[VellCommon]:本地配置验证失败，请先检查本地配置！"));
    // The ad manager exists even though the SDK never became ready, so a game can still ask for an
    // ad and be told that it failed. ASSERT stops here because the next lines dereference it.
    ASSERT_TRUE(VellUtils::adManager);
    std::string failure;
    VellUtils::adManager->showReardVideoAd(RewardVideoCallBack([] {}, [&](const std::string& m) { failure = m; }),
                                           false);
    EXPECT_EQ(failure, "激励视频加载失败！");
    // The failed request must not stay stored, or a later native result could be delivered to a
    // caller that has already been told about the failure.
    EXPECT_FALSE(VellUtils::adManager->rewardVideoCallBackObj);
}

TEST_F(FacadeTest, AReloadDestroysTheNewRootAndInitialisesNothingTwice) {
    // Each load builds the SDK's root again, as a scene file containing it would. That is how the
    // second load produces a duplicate beside the root kept from the first launch.
    World::SetSceneLoader([this](const std::string&) {
        MakeVellUtilsPar();
        return true;
    });
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    VellUtils::LaunchAdCompent();
    // Remembers the identity of the facade and the manager, so the checks after the reload can
    // tell the same objects from equal-looking new ones.
    VellUtils* first = VellUtils::instance.get();
    const auto manager = VellUtils::adManager;
    // Capturing starts after the first launch, so an "init" line found later can have come just
    // from the second one.
    LogCapture log;
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    VellUtils::LaunchAdCompent();
    Frames(1);
    EXPECT_EQ(VellUtils::instance.get(), first);
    EXPECT_EQ(VellUtils::adManager, manager);
    // The kept root answers to the _Instance name, so finding the plain name after the frame would
    // mean the duplicate had survived.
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
    // With no channel the simulated tool exists: the routine waits silently and exitGame logs its
    // line. With the Wechat channel there is no tool: the routine is dropped with a line and
    // exitGame logs nothing. The two log checks below are therefore exact opposites, each tied to
    // the tool flag.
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
        // The channel is a static outside this loop, so it is put back before the checks. Those
        // read just the captured log and the ready flag, which this assignment does not change.
        PlatUtils::channel = VellChannel::None;
        EXPECT_TRUE(log.Contains("本地配置验证失败，请先检查本地配置！"));
        EXPECT_FALSE(VellUtils::commonIsInit);
        EXPECT_EQ(log.Contains("组件未完成基础初始化，不执行回调监听"), !c.tool);
        EXPECT_EQ(log.Contains("调用退出游戏功能"), c.tool);
    }
}

// On a quick-game channel a valid configuration names the channel and makes no platform tool, so nothing makes the
// SDK ready and routines are dropped with a line.
TEST_F(FacadeTest, OnTheQuickGameChannelsAValidConfigurationMakesNoTool) {
    struct Case {
        VellChannel channel;
        const char* section;
        const char* line;
    };
    for (const Case c : {Case{VellChannel::Wechat, "wechat", "当前平台为：微信小游戏"},
                         Case{VellChannel::OppoKyx, "oppo", "当前平台为：Oppo快游戏"}}) {
        SCOPED_TRACE(c.section);
        SdkTest::TearDown();
        SdkTest::SetUp();
        PlatUtils::channel = c.channel;
        VellSettings s;
        // The section name is spliced in between raw literals. For the first case the text becomes
        // {"other":{"dorn_app_id":"app-1"},"wechat":{"app_id":"k", ...}}. The std::string
        // conversion is needed because two character pointers cannot be added.
        s.configText = R"({"other":{"dorn_app_id":"app-1"},")" + std::string(c.section) +
                       R"(":{"app_id":"k","banner_configs":[],"version":"1","reward_video_pos_id":"r",)"
                       R"("interstitial_configs":[]}})";
        VellUtils::ApplySettings(s);
        LogCapture log;
        Launch();
        bool ran = false;
        VellUtils::registerServerInitEvent([&] { ran = true; });
        PlatUtils::channel = VellChannel::None;
        EXPECT_FALSE(log.Contains("本地配置验证失败"));
        EXPECT_TRUE(log.Contains(std::string("[VellCommon]:") + c.line));
        EXPECT_FALSE(VellUtils::vellTool);
        EXPECT_FALSE(VellUtils::commonIsInit);
        EXPECT_TRUE(log.Contains("组件未完成基础初始化，不执行回调监听"));
        // Dropped means not called at registration. Compare the pending-login test, where routines
        // registered before readiness are queued and run later.
        EXPECT_FALSE(ran);
    }
}

TEST_F(FacadeTest, QueuedRoutinesRunOnceInOrderAfterTheSdksOwnListener) {
    UsePendingLogin();
    LogCapture log;
    Launch();
    // The rest depends on the login still being open. If the SDK were ready here, the routines
    // would run at registration and nothing about the queue would be tested.
    ASSERT_FALSE(VellUtils::commonIsInit);
    std::vector<std::string> order;
    // The routine inspects the log while it runs, which records whether the SDK's own listener had
    // already written its line by then. Checking the log afterwards could not show the order.
    VellUtils::registerServerInitEvent([&] {
        order.push_back(log.Contains("组件配置初始化完成") ? "a after own" : "a before own");
    });
    VellUtils::registerServerInitEvent([] { throw std::runtime_error("routine boom"); });
    // Throws an int, which a handler for std::exception alone would let through. It has no message
    // to print, so it is recognised below by a generic error line.
    VellUtils::registerServerInitEvent([] { throw 7; });  // not a std::exception
    VellUtils::registerServerInitEvent([&] { order.push_back("c"); });
    // Frames have to be stepped for the refused request to be answered. The SDK becomes ready even
    // though the login failed, as the next check confirms.
    ASSERT_TRUE(StepUntil([] { return VellUtils::commonIsInit; }));
    EXPECT_TRUE(log.Contains("测试模式拉取配置失败"));
    // A failing routine is logged; the ones after it still run.
    EXPECT_EQ(order, (std::vector<std::string>{"a after own", "c"}));
    EXPECT_TRUE(log.Contains("routine boom"));
    // Each comparison adds 0 or 1. Text and type must both match, so the std::exception case,
    // logged with its own message, is not counted here.
    int unnamed = 0;
    for (const auto& line : log.lines())
        unnamed += line.text == "[VellCommon]:就绪回调执行异常！" && line.type == LogType::Error;
    EXPECT_EQ(unnamed, 1);
    // Extra frames would expose a queue that runs again after readiness. The order list holds two
    // entries before the late routine and must hold exactly three after it.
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
    // Ads-off mode still creates a manager but gives it no agent, so game code can call the
    // manager without first checking the mode.
    EXPECT_TRUE(VellUtils::adManager);
    EXPECT_FALSE(VellUtils::adManager->adAgent);
    EXPECT_TRUE(log.Contains("广告已关闭，启动关闭广告模式"));
    // Launching in this mode writes a line of its own. Clearing it lets the empty-log check below
    // cover just the calls that follow.
    log.Clear();
    bool ran = false;
    VellUtils::registerServerInitEvent([&] { ran = true; });
    // Error lines are otherwise written on every platform and switch setting in the table further
    // down, so staying silent here shows that ads-off mode takes precedence over the level.
    VellUtils::showLog("an error", VellLogType::Error);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.lines().empty());
    bool rewarded = false;
    // With ads off the player gets the reward without an ad, inside the call. No failure handler
    // is supplied, so this path must succeed without one.
    VellUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { rewarded = true; }, nullptr), true);
    EXPECT_TRUE(rewarded);
}

// One row of the log filter table: the platform, switch and level going in, then whether a line is
// written and with which engine type. For rows with written false the engine type is not checked.
struct LogCase {
    RuntimePlatform platform;
    bool directShowLog;
    VellLogType type;
    bool written;
    LogType engineType;
};
// GoogleTest finds this function by argument lookup and uses it to show the parameter in its
// output. It has to stay in the same namespace as LogCase; otherwise the framework falls back to
// printing raw bytes.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << RuntimePlatformName(c.platform) << (c.directShowLog ? " with the switch" : "") << " level " << static_cast<int>(c.type);
}


class ShowLogTest : public sdktest::SdkTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ShowLogTest, ErrorsAlwaysOtherLinesInTheEditorOrWithTheSwitch) {
    // Nothing is launched here. The filter works from the platform and the static switch alone, so
    // showLog is usable before start-up.
    const LogCase& c = GetParam();
    UsePlatform(c.platform);
    VellUtils::directShowLog = c.directShowLog;
    LogCapture log;
    VellUtils::showLog("message", c.type);
    // Stops on a wrong count, because the checks below read the first line and would index an
    // empty list.
    ASSERT_EQ(log.lines().size(), c.written ? 1u : 0u);
    if (c.written) {
        EXPECT_EQ(log.lines()[0].text, "[VellCommon]:message");
        EXPECT_EQ(log.lines()[0].type, c.engineType);
    }
}

// Two rows are easy to misread. A warning is written with the engine's Error type, not as a
// warning, and the Linux editor does not count as an editor, so its information line stays hidden
// without the switch, just as on a Linux player.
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
    // The interval is 3, so 2 wins keep the gate closed and 3 open it. The opening stores a marker
    // under can_show_good_review. The later count of 9 is also a multiple of 3, so the gate
    // staying closed there shows that it opens once and not at every third win.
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
    // Goes through the analytics call instead of writing the counter directly, which ties the
    // counter raised by a win to the one the gate reads.
    VellGameAnalytics::GameWin(1, false);
    EXPECT_TRUE(VellUtils::isShowGoodReview());
}

TEST_F(FacadeTest, TheReviewGateIsClosedOffAndroidOrWithoutAnInterval) {
    Launch();
    VellLocalStorage::setIntItem("levelComplateCount", 50);
    EXPECT_FALSE(VellUtils::isShowGoodReview());
    // A second launch within one test needs both resets: the first clears the facade's statics,
    // the second removes the scene objects left by the editor launch.
    VellUtils::ResetStatics();
    World::Reset();
    UsePlatform(RuntimePlatform::Android);
    // An interval of 0 switches the gate off. A plain check that wins have reached the interval
    // would hold from the very start, so zero needs its own case.
    native->SetResult("getLocalConfig", R"({"show_good_review_interval":0})");
    Launch();
    EXPECT_FALSE(VellUtils::isShowGoodReview());
}

TEST_F(FacadeTest, ServicesGoThroughThePlatformTool) {
    UsePlatform(RuntimePlatform::Android);
    native->SetResult("getLocalConfig", R"({"vell_game_real_name":0})");
    Launch();
    VellUtils::directShowLog = true;
    LogCapture log;
    VellUtils::Vibrate(1000);
    // The cast makes the shift 64 bits wide. The result, 1099511627776, does not fit the tool's
    // int argument and is held at 2147483647, the largest 32-bit signed value, instead of wrapping
    // round.
    VellUtils::Vibrate(int64_t(1) << 40);  // held at the longest the tool takes
    VellUtils::exitGame();
    VellUtils::GoToAppShopGoodReview();
    VellUtils::showVellRealNameAuthPanel();
    VellUtils::vellTool->jumpMoreGame();  // the corner widgets' clicks
    VellUtils::vellTool->jumpPravicy();
    for (const char* line : {"震动:1000毫秒", "震动:2147483647毫秒", "调用退出游戏功能", "展示好评弹窗",
                             "调用原生实名制认证弹窗", "点击了更多游戏挂件", "点击了隐私协议挂件"})
        EXPECT_TRUE(log.Contains(std::string("[VellCommon]:") + line)) << line;
    // Each facade or tool call must reach the native side exactly once under its own method name,
    // so neither a doubled call nor a swapped mapping passes.
    EXPECT_EQ(native->CallsTo("showNativeMoreGame").size(), 1u);
    EXPECT_EQ(native->CallsTo("showPrivacyAgreement").size(), 1u);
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
    // With ads off the usual native tool is bypassed, yet vibration still works. The duration
    // reaches the system vibrator as a Long, whereas the tool route used in the previous test
    // passes an Int.
    ASSERT_EQ(native->CallsTo("vibrate").size(), 1u);
    EXPECT_EQ(native->CallsTo("vibrate")[0].className, "android.os.Vibrator");
    EXPECT_EQ(native->CallsTo("vibrate")[0].args, NativeArgs{NativeArg::Long(3000)});
    EXPECT_TRUE(native->CallsTo("vibrateToTime").empty());
}

TEST_F(FacadeTest, TheRealNamePromptIsAndroidOnlyAndServerSwitchable) {
    // This capture spans both launches. The two refusals have different texts, so each check still
    // identifies the half it belongs to.
    LogCapture log;
    Launch();
    VellUtils::showVellRealNameAuthPanel();
    EXPECT_TRUE(log.Contains("当前平台不显示实名弹窗！"));
    VellUtils::ResetStatics();
    World::Reset();
    UsePlatform(RuntimePlatform::Android);
    VellUtils::directShowLog = true;
    // A value of -1 turns the prompt off, while the 0 used in the services test lets the native
    // panel open.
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
    // No launch follows this second load, so the duplicate is not dealt with by start-up code.
    // Messages addressed by object name must still find the kept facade.
    ASSERT_TRUE(World::LoadSceneNow("Main"));  // a reload brings an inactive duplicate for a moment
    int granted = 0;
    // The request is left open on purpose of the next steps: its reward is granted when the native
    // result arrives, so a message lost or delivered to the duplicate would leave the counter at
    // 0.
    VellUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++granted; }, nullptr), true);
    VellUtils::directShowLog = true;
    LogCapture log;
    native->PostMessage("VellUtils", "rewardVideoAdCallBack", R"({"code":1,"msg":"ok"})");
    // The payload is not JSON. Together with the reward count below, this checks that such a
    // message neither grants anything nor disturbs the result before it.
    native->PostMessage("VellUtils", "KyxEventAd", "anything");
    // Posted messages are handled while frames run, so the checks have to wait for them.
    Frames(2);
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(log.Contains(R"([VellCommon]:rewardVideoAdCallBack result：{"code":1,"msg":"ok"})"));
}

// A reset forgets the run: its manager and configuration go, and a routine still waiting for readiness or for the
// privacy panel's close does not run in the next run.
TEST_F(FacadeTest, AResetLeavesNothingOfTheRunToTheNext) {
    VellSettings failing;
    failing.configText = R"({"test":{}})";  // no app id: never ready, routines wait
    VellUtils::ApplySettings(failing);
    Launch();
    ASSERT_FALSE(VellUtils::commonIsInit);
    bool staleReady = false, staleClose = false;
    VellUtils::registerServerInitEvent([&] { staleReady = true; });
    VellUtils::registerPrivacyPanelCloseEvent([&] { staleClose = true; });
    VellUtils::ResetStatics();
    EXPECT_FALSE(VellUtils::adManager);
    EXPECT_FALSE(VellUtils::config);
    World::Reset();
    UseConfig("{}");
    Launch();
    // The new run must really become ready, and the privacy event must really be emitted below;
    // otherwise the stale routines would stay silent for the wrong reason.
    ASSERT_TRUE(VellUtils::commonIsInit);
    VellUtils::emitPrivacyEvent();
    EXPECT_FALSE(staleReady);
    EXPECT_FALSE(staleClose);
}

// The privacy corner button shows only once the SDK is ready and "is_privacy" is on; each refusal says why.
TEST_F(FacadeTest, ThePrivacyButtonShowsOnlyWhenReadyAndSwitchedOn) {
    struct Case {
        bool ready;
        const char* section;
        bool shown;
    };
    // The refusals are checked in a fixed order: readiness first, then the switch. The first case
    // has the switch on but is not launched, so it logs just the readiness line; the third is
    // launched with the switch off and logs just the warning.
    for (const Case c : {Case{false, R"({"is_privacy":true})", false}, Case{true, R"({"is_privacy":true})", true},
                         Case{true, R"({"is_privacy":false})", false}}) {
        SCOPED_TRACE(std::string(c.section) + (c.ready ? " ready" : " not launched"));
        SdkTest::TearDown();
        SdkTest::SetUp();
        UseConfig(c.section);
        if (c.ready) Launch();
        LogCapture log;
        EXPECT_EQ(VellUtils::isShowPrivacyWidget(), c.shown);
        EXPECT_EQ(log.Contains("[VellCommon]:组件未初始化成功！"), !c.ready);
        EXPECT_EQ(log.Contains("[VellCommon]:warn:用户协议挂件组件不显示！"), c.ready && !c.shown);
    }
}

// Start-up without the SDK's scene root, or without the facade's child under it, says so and starts nothing.
TEST_F(FacadeTest, LaunchingWithoutTheSceneObjectsStartsNothing) {
    for (const bool withRoot : {false, true}) {
        SCOPED_TRACE(withRoot ? "a root without its child" : "no root");
        SdkTest::TearDown();
        SdkTest::SetUp();
        if (withRoot) GameObject::Create("VellUtilsPar");
        LogCapture log;
        VellUtils::LaunchAdCompent();
        // Both scenes give the same single error, since a missing root and a missing child end in
        // the same lookup failure.
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Contains("[VellCommon]:VellUtilsPar/VellUtils not found in the scene"));
        EXPECT_FALSE(VellUtils::instance);
        EXPECT_FALSE(VellUtils::commonIsInit);
    }
}

// The native tool started without a facade cannot make the SDK ready; the failure is an error, so a phone writes it.
TEST_F(FacadeTest, TheNativeToolStartedWithoutAFacadeWritesAnError) {
    UsePlatform(RuntimePlatform::Android);
    LogCapture log;
    // Calls the tool directly, without Launch, so there is no facade for it to work with. The
    // failure has to end as a logged line and not as an exception reaching the caller.
    VellToolNativeAndroid().init(JsonValue::Object());
    EXPECT_FALSE(VellUtils::commonIsInit);
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.lines().back().text, "[VellCommon]:erro 初始化安卓端工具类异常！ #msg=no facade");
}

// Without a running facade (none yet, or the inactive one of the ads-off mode) a request fails at once.
TEST_F(FacadeTest, RequestsWithoutARunningFacadeFailAtOnce) {
    for (const bool adsOff : {false, true}) {
        SCOPED_TRACE(adsOff ? "ads off" : "not launched");
        SdkTest::TearDown();
        SdkTest::SetUp();
        if (adsOff) {
            VellUtils::openAd = false;
            Launch();
            // In ads-off mode the facade object exists but is inactive, so a check for a null
            // instance alone would not be enough to refuse the request.
            ASSERT_TRUE(VellUtils::instance);
        }
        std::vector<std::string> errors;
        const HttpRequestCallBack callBack({}, [&](const std::string& e) { errors.push_back(e); });
        VellUtils::sendPostRequest("http://127.0.0.1:1/x", {{"data", "{}"}}, callBack);
        VellUtils::sendGetRequest("http://127.0.0.1:1/x", callBack);
        // No frame is stepped, so both errors must be delivered inside the calls. One callback
        // object serves both requests, and the pending count below confirms that neither was
        // queued.
        EXPECT_EQ(errors, (std::vector<std::string>{"SDK object is not running", "SDK object is not running"}));
        EXPECT_EQ(Http::PendingCount(), 0u);
    }
}

// A reset SDK is a fresh one: until it is launched again there is no platform tool to reach.
TEST_F(FacadeTest, AResetSdkHasNoToolUntilItIsLaunchedAgain) {
    LaunchAndroid("{}");
    VellUtils::ResetStatics();
    // The call must simply do nothing: the tool made by the launch is gone, and Vibrate has to
    // cope with its absence.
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
    // The text lacks the [VellCommon] prefix and appears on a desktop player without the switch,
    // so this line does not pass through the showLog filter, which would have hidden it.
    EXPECT_EQ(log.lines()[0].text, "showLoadPageWechatInterstitialAd: page-1");
    EXPECT_EQ(log.lines()[0].type, LogType::Log);
}

TEST_F(FacadeTest, UuidsAre32LowerCaseHexDigits) {
    const std::string a = VellUtils::agenerteUUID();
    const std::string b = VellUtils::agenerteUUID();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
    // The device id takes nothing from the game's seeded random numbers.
    Random::InitState(42);
    // Draws one number from seed 42, seeds again, makes a UUID and draws once more. If the UUID
    // had consumed a number from the shared generator, the second draw would be the next in the
    // sequence and, over a range of 1073741824 values, almost surely different.
    const int expected = Random::Range(0, 1 << 30);
    Random::InitState(42);
    (void)VellUtils::agenerteUUID();
    EXPECT_EQ(Random::Range(0, 1 << 30), expected);
    EXPECT_EQ(VellUtils::ConvertDateTimeToLong(), now);
    EXPECT_GT(VellUtils::GetSystemTotalMemorySize(), 0.0f);
}

TEST_F(FacadeTest, TheLaunchTimeIsRecordedWhenTheFacadeIsCreated) {
    Launch();
    EXPECT_EQ(VellUtils::luanch_time, now);
}

}  // namespace

namespace {

// Kept apart from FacadeTest because these tests do not use Launch or a prepared scene; BringUp
// has to create the objects itself.
class BringUpTest : public sdktest::SdkTest {};

TEST_F(BringUpTest, BuildsWhatTheSceneLacksAndStarts) {
    VellSettings s;
    s.configText = sdktest::ConfigText(R"({"is_privacy":true})");
    s.companySubject = "Maker";
    EXPECT_TRUE(VellSdk::BringUp(s));
    EXPECT_NE(GameObject::Find("Canvas"), nullptr);
    EXPECT_NE(GameObject::Find("VellUtilsPar_Instance"), nullptr);
    // This needs both readiness and the switch from the settings, so one check shows that BringUp
    // applied the configuration and finished starting.
    EXPECT_TRUE(VellUtils::isShowPrivacyWidget());
    EXPECT_EQ(VellUtils::settings().companySubject.value_or(""), "Maker");
    ASSERT_TRUE(VellUtils::instance->privacyPanelPrefab);
    EXPECT_TRUE(VellSdk::BringUp(s));  // again: nothing more is built
    // A second root built by the repeated call would be found under the plain name, since the kept
    // one goes by its _Instance name.
    EXPECT_EQ(GameObject::Find("VellUtilsPar"), nullptr);
}

}  // namespace
