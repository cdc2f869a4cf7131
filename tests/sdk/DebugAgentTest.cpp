/*
 * Runs the ad widgets, their refresh timers and the toasts on a simulated canvas and clock. Most
 * tests set a configuration, launch with content, and call VellUtils::adManager, which passes
 * requests to its debug agent; the widgets then appear in static slots such as
 * VellUtils::nativeBanner. Frames advances time, so timers fire and removed objects disappear only
 * when a test steps it. Results are read from the slots, from the number of clones under the
 * canvas and from the log. Configuration has to be set before the launch, and the manager is
 * usable only after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Register.h"
#include "sdk/VellAdAgentDebug.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellUtils.h"
#include "sdk/VellWidgets.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

// Adds access to the manager and to a widget's children; configuration, launching, frame stepping
// and button presses come from the SdkTest base.
class DebugAgentTest : public sdktest::SdkTest {
protected:
    // Dereferences the static manager, so it may be called only after a launch has created it.
    VellAdManager& Ads() { return *VellUtils::adManager; }
    GameObject* Child(GameObject* widget, const std::string& path) {
        // Find returns null for an unknown path. Passing that on as a null object avoids calling
        // gameObject on nothing.
        Transform* t = widget->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(DebugAgentTest, ABannerIsReplacedOnItsTimerUntilHidden) {
    UseConfig(R"({"banner_refresh_time":10})");
    LaunchWithContent();
    Ads().showBannerAd(1);
    GameObject* first = VellUtils::nativeBanner.get();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetComponent<NativeBannerAd>(), nullptr);
    // 101 frames of 0.1 s make 10.1 s, just past the 10 s period, so exactly one refresh has
    // happened.
    Frames(101, 0.1f);
    GameObject* second = VellUtils::nativeBanner.get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // A different object in the slot does not prove that the old one is gone; the count of one
    // does.
    EXPECT_EQ(CountUnderCanvas("NativeBanner(Clone)"), 1);
    Ads().hideBannerAd();
    // Removal takes effect at the end of a frame, so one frame must pass before the clones are
    // counted.
    Frames(1);
    EXPECT_EQ(CountUnderCanvas("NativeBanner(Clone)"), 0);
    // Covers two whole periods: a timer that survived the hide would have brought a banner back by
    // now.
    Frames(200, 0.1f);
    EXPECT_EQ(CountUnderCanvas("NativeBanner(Clone)"), 0);
}

// An interval alone does not start the periodic interstitial; the configuration must also contain
// ad_location_configs, and an empty list is enough.
TEST_F(DebugAgentTest, ThePeriodicInterstitialNeedsTheLocationSwitches) {
    const std::string periodic = "[VellCommon]:定时调用插屏广告！";
    UseConfig(R"({"interval_time_show_cp":30})");
    LaunchWithContent();
    LogCapture log;
    Frames(310, 0.1f);
    EXPECT_EQ(CountUnderCanvas("NativeIntersititial(Clone)"), 0);
    EXPECT_EQ(log.CountExact(periodic), 0);
    // The scene and the SDK statics are both cleared, because the second launch must read the new
    // configuration and not find the first one's timers or widgets.
    World::Reset();
    VellUtils::ResetStatics();
    // The half second keeps the due time away from a frame boundary: nothing may show after 300
    // frames (30.0 s), and the ad must be there after 310 (31.0 s).
    UseConfig(R"({"interval_time_show_cp":30.5,"ad_location_configs":[]})");
    LaunchWithContent();
    Frames(300, 0.1f);
    EXPECT_EQ(CountUnderCanvas("NativeIntersititial(Clone)"), 0);
    Frames(10, 0.1f);
    EXPECT_EQ(CountUnderCanvas("NativeIntersititial(Clone)"), 1);
    // The capture spans both launches, so a count of one also confirms that the first launch
    // logged no periodic call.
    EXPECT_EQ(log.CountExact(periodic), 1);
}

// A location switched off for banners takes the shown banner away with its refresh; one switched off for
// interstitials drops the request; other locations keep both.
TEST_F(DebugAgentTest, ALocationSwitchedOffHidesTheBannerAndDropsTheInterstitial) {
    UseConfig(R"({"banner_refresh_time":10,
                  "ad_location_configs":[{"location":2,"show_banner_ad":false,"show_intersitial_ad":false}]})");
    LaunchWithContent();
    LogCapture log;
    Ads().showBannerAd(1);
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器Banner 配置：#refreshBannerTime:10"));
    EXPECT_EQ(CountUnderCanvas("NativeBanner(Clone)"), 1);
    // Asking for a banner at a switched-off location is not simply ignored: it hides the banner
    // that location 1 put up and stops its timer.
    Ads().showBannerAd(2);
    EXPECT_EQ(log.CountExact("[VellCommon]:当前位置不显示Banner！"), 1);
    Frames(1);
    EXPECT_EQ(CountUnderCanvas("NativeBanner(Clone)"), 0);
    Frames(200, 0.1f);
    EXPECT_EQ(CountUnderCanvas("NativeBanner(Clone)"), 0);
    Ads().showIntersititialAd(2);
    EXPECT_FALSE(VellUtils::nativeIntersititial);
    EXPECT_EQ(log.CountExact("[VellCommon]:当前位置不显示插屏！"), 1);
    // Location 1 has no entry in the list, and a location that is not listed keeps its ads.
    Ads().showIntersititialAd(1);
    EXPECT_TRUE(VellUtils::nativeIntersititial);
}

struct ScaleCase {
    int w, h;
    float scale;
};
// GoogleTest finds this overload by argument lookup and uses it to print the parameter in readable
// form, such as 720x1280, when a case fails.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }


class InterstitialScaleTest : public DebugAgentTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(InterstitialScaleTest, FollowsTheScreenWidth) {
    // The size is set before the ad is made, because the scale is worked out from the screen when
    // the widget is created.
    Screen::SetSize(GetParam().w, GetParam().h);
    LaunchWithContent();
    Ads().showIntersititialAd(0);
    GameObject* ad = VellUtils::nativeIntersititial.get();
    ASSERT_NE(ad, nullptr);
    EXPECT_NEAR(ad->transform()->localScale().x, GetParam().scale, 1e-3f);
    EXPECT_EQ(ad->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(ad->transform()->parent()->gameObject()->name, "Canvas");
}

// Landscape divides the width by 1920 and takes 0.7 of that: 2340 / 1920 = 1.21875, times 0.7 is
// about 0.853. Portrait divides by 1080 with no further factor: 720 gives about 0.667 and 1080
// gives 1.
INSTANTIATE_TEST_SUITE_P(Table, InterstitialScaleTest,
                         ::testing::Values(ScaleCase{2340, 1080, 2340.0f / 1920.0f * 0.7f},
                                           ScaleCase{720, 1280, 720.0f / 1080.0f}, ScaleCase{1080, 2400, 1.0f}));

// In world space the banner's scale comes from the canvas width over 1920 for a wide canvas and
// over 1080 for a tall one: 3840 / 1920 = 2 and 540 / 1080 = 0.5. The interstitial's 0.7 is not
// applied.
TEST_F(DebugAgentTest, ABannerOnAWorldSpaceCanvasScalesWithTheCanvas) {
    LaunchWithContent();
    Ads().showBannerAd(1);
    EXPECT_FLOAT_EQ(VellUtils::nativeBanner->transform()->localScale().x, 1.0f);  // screen space
    GameObject* canvas = GameObject::Find("Canvas");
    canvas->GetComponent<Canvas>()->renderMode(RenderMode::WorldSpace);
    auto* rect = dynamic_cast<RectTransform*>(canvas->transform());
    rect->sizeDelta({3840, 1080});
    // The banner is shown again after each resize because the scale is set on creation; a banner
    // already on screen would keep its old one.
    Ads().showBannerAd(1);
    EXPECT_FLOAT_EQ(VellUtils::nativeBanner->transform()->localScale().x, 2.0f);
    rect->sizeDelta({540, 960});
    Ads().showBannerAd(1);
    EXPECT_FLOAT_EQ(VellUtils::nativeBanner->transform()->localScale().x, 0.5f);
}

TEST_F(DebugAgentTest, WidgetButtonsCloseOrOnlyLog) {
    LaunchWithContent();
    LogCapture log;
    VellUtils::createNativeIntersitial();
    // Creating a widget while its slot is taken removes the old one, so the count after a frame is
    // one and not two.
    Ads().showIntersititialAd(0);  // replaces the first
    Frames(1);
    EXPECT_EQ(CountUnderCanvas("NativeIntersititial(Clone)"), 1);
    EXPECT_TRUE(log.Contains("[VellCommon]:[createNativeIntersitial]"));
    // The download button only logs the widget's name and the click; the close button removes the widget.
    const auto downloadThenClose = [&](const auto& slot, const std::string& named, const char* click) {
        GameObject* widget = slot.get();
        Press(Child(widget, "BtnDownLoad"));
        Frames(1);
        EXPECT_TRUE(slot);
        EXPECT_TRUE(log.Contains(named + " btnName >>>BtnDownLoad"));
        EXPECT_TRUE(log.Contains(click));
        Press(Child(widget, "BtnClose"));
        Frames(1);
        EXPECT_FALSE(slot);
    };
    downloadThenClose(VellUtils::nativeIntersititial, "[VellCommon]:NativeIntersititialAd", "点击了原生插屏广告");
    Ads().showBannerAd(1);
    EXPECT_TRUE(log.Contains("[VellCommon]:[createNativeBanner]"));
    // The banner gets only the download half of the check, so its slot is not expected to empty
    // here.
    Press(Child(VellUtils::nativeBanner.get(), "BtnDownLoad"));
    EXPECT_TRUE(log.Contains("NativeBanner btnName >>>BtnDownLoad"));
    EXPECT_TRUE(log.Contains("点击了原生Banner广告"));
    VellAdParame placement(nullptr, -1, 700, 0, -1);
    Ads().showNativeIconAd(placement);
    downloadThenClose(VellUtils::nativeIcon, "NativeIcon", "点击了原生悬浮ICON广告");
}

TEST_F(DebugAgentTest, TheIconIsPlacedByItsRecordAndRefreshed) {
    UseConfig(R"({"native_icon_refresh_time":2})");
    LaunchWithContent();
    LogCapture log;
    VellAdParame placement(nullptr, -1, 700, 0, -1);
    Ads().showNativeIconAd(placement);
    GameObject* icon = VellUtils::nativeIcon.get();
    ASSERT_NE(icon, nullptr);
    // The record was passed with no parent. The call fills in the canvas and writes it back, so
    // the caller's record is changed.
    EXPECT_EQ(placement.parent.get(), GameObject::Find("Canvas")->transform());
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器原生悬浮ICON 配置：#native_icon_refresh_time=2"));
    EXPECT_TRUE(log.Contains("[VellCommon]:悬浮ICON必须大于3秒，当前默认为15秒刷新"));
    // 149 frames reach 14.9 s, so the icon must still be the first one; two more reach 15.1 s,
    // past the refresh. The configured 2 s would have replaced it several times by then.
    Frames(149, 0.1f);  // a refresh time of 3 or less is held at 15 s
    EXPECT_EQ(VellUtils::nativeIcon.get(), icon);
    Frames(2, 0.1f);
    EXPECT_NE(VellUtils::nativeIcon.get(), icon);
    EXPECT_EQ(log.CountExact("[VellCommon]:定时15秒刷新ICON！"), 1);
    EXPECT_EQ(CountUnderCanvas("NativeIcon(Clone)"), 1);
    Ads().hideNativeIcon();
    Frames(1);
    EXPECT_EQ(CountUnderCanvas("NativeIcon(Clone)"), 0);
}

// A new banner or icon takes over the refresh: the earlier one's timer stops, so the widget is replaced once per
// period from the new one's showing, and hiding it ends every refresh.
struct RestartCase {
    const char* name;  // as the refresh log line names the widget
    const char* key;
    const char* clone;
    // Plain function pointers suffice because the lambdas in the table capture nothing; the
    // manager is passed in since it does not exist until the test has launched.
    void (*show)(VellAdManager&);
    void (*hide)(VellAdManager&);
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class RefreshRestartTest : public DebugAgentTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RefreshRestartTest, ANewWidgetRestartsTheRefresh) {
    const RestartCase& c = GetParam();
    // Builds a one-key configuration such as {"banner_refresh_time":20}, so a single test body
    // serves both widgets.
    UseConfig(std::string("{\"") + c.key + "\":20}");
    LaunchWithContent();
    LogCapture log;
    const std::string line = std::string("[VellCommon]:定时20秒刷新") + c.name + "！";
    auto refreshes = [&] { return log.CountExact(line); };
    // The first showing is at 0 s and the second at 10 s. At 20.1 s the first timer would have
    // fired, at 30.1 s only the second is due. The log is counted because a leftover timer would
    // still leave just one widget on the canvas.
    c.show(Ads());
    Frames(100, 0.1f);
    c.show(Ads());
    Frames(101, 0.1f);  // 20 s after the first
    EXPECT_EQ(refreshes(), 0);
    Frames(100, 0.1f);  // 20 s after the second
    EXPECT_EQ(refreshes(), 1);
    c.hide(Ads());
    // Waits 40 s, two full periods, so a timer left by either showing would add to the count.
    Frames(400, 0.1f);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(CountUnderCanvas(c.clone), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefreshRestartTest,
    ::testing::Values(RestartCase{"Banner", "banner_refresh_time", "NativeBanner(Clone)",
                                  [](VellAdManager& ads) { ads.showBannerAd(1); },
                                  [](VellAdManager& ads) { ads.hideBannerAd(); }},
                      RestartCase{"ICON", "native_icon_refresh_time", "NativeIcon(Clone)",
                                  [](VellAdManager& ads) {
                                      // A named record is needed because showNativeIconAd writes
                                      // the parent back into it.
                                      VellAdParame placement(nullptr, -1, 700, 0, -1);
                                      ads.showNativeIconAd(placement);
                                  },
                                  [](VellAdManager& ads) { ads.hideNativeIcon(); }}));

TEST_F(DebugAgentTest, ARewardedVideoSucceedsWithinTheCall) {
    LaunchWithContent();
    int granted = 0;
    // The success callback runs before this call returns, so the count can be checked without
    // stepping a frame. The manager then drops its stored request, which keeps the same reward
    // from being granted twice.
    Ads().showReardVideoAd(RewardVideoCallBack([&] { ++granted; }, nullptr), false);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(Ads().rewardVideoCallBackObj);
    Ads().showIntersitialVideoAd();  // does nothing here
    // An agent with no manager to end the request through grants it itself.
    VellAdAgentDebug bare;
    const RewardVideoCallBack request([&] { ++granted; }, nullptr);
    // The agent is used on its own, so it takes the request by pointer and calls its success
    // callback directly; the shared counter goes from 1 to 2.
    bare.showReardVideo(&request, false);
    EXPECT_EQ(granted, 2);
}

TEST_F(DebugAgentTest, ToastsStackAndEachVanishesThreeSecondsLater) {
    RegisterUiTypes();  // the engine's start-up does it, for the font asset
    // The font is supplied before the launch so that the toast's text can find it by name.
    UseContent({{"Fonts/SIMHEI.asset.json", R"({"type":"Font","name":"SIMHEI","fields":{"fontNames":["SimHei"]}})"}});
    LaunchWithContent();
    VellUtils::showMsg("first");
    // Spacing the toasts one second apart gives them different ends, at 3 s and 4 s, which shows
    // that each has its own timer.
    Frames(10, 0.1f);
    VellUtils::showMsg("second");
    EXPECT_EQ(CountUnderCanvas("VellToast"), 2);
    // Both toasts have the same name, and Find returns the earlier one, as the text "first" below
    // confirms.
    GameObject* bar = GameObject::Find("Canvas")->transform()->Find("VellToast")->gameObject();
    EXPECT_EQ(bar->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(dynamic_cast<RectTransform*>(bar->transform())->sizeDelta(), Vector2(1080, 80));
    auto* text = bar->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(text->text(), "first");
    EXPECT_EQ(text->fontSize(), 45);
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    ASSERT_NE(text->font(), nullptr);
    EXPECT_EQ(text->font()->name, "SIMHEI");
    // The clock now reads 3.1 s: the first toast has expired, while the second is only 2.1 s old.
    // Ten more frames bring the second to 3.1 s.
    Frames(21, 0.1f);
    EXPECT_EQ(CountUnderCanvas("VellToast"), 1);
    Frames(10, 0.1f);
    EXPECT_EQ(CountUnderCanvas("VellToast"), 0);
}

TEST_F(DebugAgentTest, AToastWithoutACanvasIsOnlyWarned) {
    // Launches without the content, so there is no canvas to hold the toast. showMsg must return
    // without creating a stray object at the scene root.
    Launch();
    VellUtils::directShowLog = true;
    LogCapture log;
    VellUtils::showMsg("first");
    EXPECT_TRUE(log.Contains("[VellCommon]:showMsg: no Canvas"));
    EXPECT_FALSE(GameObject::Find("VellToast"));
}

// Without its template a widget is logged and not made; a widget that refreshes keeps its refresh.
struct MissingCase {
    const char* name;
    // The template is a member of the VellUtils instance, so it is named by a member pointer and
    // applied to VellUtils::instance after the launch. The live slot is static, so an ordinary
    // pointer to it will do.
    Ref<GameObject> VellUtils::*prefab;
    Ref<GameObject>* live;
    void (*show)(VellAdManager&);
    const char* line;
    int32_t VellAdAgentDebug::*refresh;  // none for a widget that does not refresh
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingTemplateTest : public DebugAgentTest, public ::testing::WithParamInterface<MissingCase> {};

// The template is removed only after the launch, so start-up itself runs normally and the failure
// is confined to the show call.
TEST_P(MissingTemplateTest, IsLoggedAndTheRefreshGoesOn) {
    const MissingCase& c = GetParam();
    // One configuration serves all the rows: both refresh times for the banner and the icon, and
    // is_privacy for the privacy rows.
    UseConfig(R"({"banner_refresh_time":10,"native_icon_refresh_time":20,"is_privacy":true})");
    LaunchWithContent();
    (*VellUtils::instance).*c.prefab = nullptr;
    VellUtils::directShowLog = true;
    LogCapture log;
    c.show(Ads());
    EXPECT_TRUE(log.Contains(std::string("[VellCommon]:") + c.line));
    EXPECT_FALSE(*c.live);
    // The timer ids belong to the debug agent and not to its base, so the cast is needed to read
    // them. It also confirms which agent the launch chose.
    auto* agent = dynamic_cast<VellAdAgentDebug*>(Ads().adAgent.get());
    ASSERT_NE(agent, nullptr);
    if (c.refresh) {
        // An id of -1 means that no timer is running. Any other value shows that the refresh was
        // scheduled although no widget could be made, so a later period can try again.
        EXPECT_NE(agent->*c.refresh, -1);
    }
}

// Each row pairs a template with the slot it fills and the message logged without it. The privacy
// rows ignore the manager and call VellUtils directly, and rows for widgets without a refresh pass
// a null timer so that check is skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingTemplateTest,
    ::testing::Values(MissingCase{"Banner", &VellUtils::nativeBannerPrefab, &VellUtils::nativeBanner,
                                  [](VellAdManager& ads) { ads.showBannerAd(1); }, "原生Banner预制体不存在！",
                                  &VellAdAgentDebug::refreshBannerTimer},
                      MissingCase{"Interstitial", &VellUtils::nativeIntersititialPrefab, &VellUtils::nativeIntersititial,
                                  [](VellAdManager& ads) { ads.showIntersititialAd(0); }, "原生插屏预制体不存在！",
                                  nullptr},
                      MissingCase{"Icon", &VellUtils::nativeIconPrefab, &VellUtils::nativeIcon,
                                  [](VellAdManager& ads) {
                                      VellAdParame placement(nullptr, -1, 700, 0, -1);
                                      ads.showNativeIconAd(placement);
                                  },
                                  "原生悬浮ICON预制体不存在！", &VellAdAgentDebug::refreshIconTimer},
                      MissingCase{"PrivacyPanel", &VellUtils::privacyPanelPrefab, &VellUtils::privacyPanel,
                                  [](VellAdManager&) { VellUtils::showPrivacyPanel(false); }, "隐私协议弹窗预制体不存在！",
                                  nullptr},
                      MissingCase{"PrivacyWidget", &VellUtils::privacyWidgetPrefab, &VellUtils::privacyWidget,
                                  [](VellAdManager&) { VellUtils::showPrivacyWidget(VellAdParame(nullptr, 0, 180, -1, -1)); },
                                  "erro , 隐私协议挂件预制体不存在！", nullptr}));

}  // namespace
