// The ads each screen asks for as it opens and as it closes, by market: one table, walked screen by screen in
// one booted game per market. The calls are read where every screen's ad goes through, the SDK's ad manager,
// from its log lines; on the Android player the native layer must have received the same banners and icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/MiniGameContent.h"
#include "engine/assets/Assets.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/ScriptedNativeLayer.h"
#include "engine/ui/RectTransform.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "home/KO_HomeUI.h"
#include "home/KO_ShopUI.h"
#include "home/KO_ShouJiFinishUI.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_GuideUI.h"
#include "screens/KO_HaoPingUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MaskTipUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_TipUI.h"
#include "sdk/VellUtils.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;

namespace {

// Ad calls in the order they were made: "banner 2", "hide banner", "icon", "hide icon", "native 4",
// "hide native 4", "interstitial 0".
using Calls = std::vector<std::string>;

// The ad manager's log line of each call (written before its own gates for banners and interstitials, after
// them for the rest: the SDK is ready and without a grace time here, so every call passes).
Calls CallsIn(const LogCapture& log) {
    static const std::pair<std::string, std::string> kinds[] = {
        {"[VellCommon]:展示Banner广告 #location=", "banner "},
        {"[VellCommon]:隐藏Banner广告", "hide banner"},
        {"[VellCommon]:展示原生悬浮ICON广告", "icon"},
        {"[VellCommon]:隐藏原生悬浮ICON广告", "hide icon"},
        {"[VellCommon]:显示原生模版广告: ", "native "},
        {"[VellCommon]:隐藏原生模版广告: ", "hide native "},
        {"[VellCommon]:展示插屏广告 #location=", "interstitial "},
    };
    Calls out;
    for (const auto& line : log.lines())
        for (const auto& [prefix, call] : kinds)
            if (line.text.rfind(prefix, 0) == 0) out.push_back(call + line.text.substr(prefix.size()));
    return out;
}

// The banners and icons of a list of calls (the ones the Android agent hands to the native layer).
Calls BannersAndIcons(const Calls& calls) {
    Calls out;
    for (const std::string& c : calls)
        if (c.rfind("banner ", 0) == 0 || c == "hide banner" || c == "icon" || c == "hide icon") out.push_back(c);
    return out;
}

// The same calls as the native layer received them.
Calls NativeBannersAndIcons(const ScriptedNativeLayer& native) {
    Calls out;
    for (const NativeCall& call : native.calls()) {
        if (call.method == "showBanner")
            out.push_back("banner " + std::to_string(JsonValue::Parse(call.args.at(0).asText())["location"].ToInt(-1)));
        else if (call.method == "hideBanner")
            out.push_back("hide banner");
        else if (call.method == "showNativeIcon")
            out.push_back("icon");
        else if (call.method == "hideNativeIcon")
            out.push_back("hide icon");
    }
    return out;
}

// Which of a screen's per-platform ad actions runs.
enum class Routine { HomeMarket, Overseas, WeChat, Oppo, None };

struct Market {
    const char* name;
    RuntimePlatform platform;
    RunningPlatform testPlatform;  // the market the editor plays
    MyLanguage language;           // the build's forced language: on an Android phone, the market
    Routine routine;
    // The remote switches of the screens' ads set against their defaults: the four banners of the WeChat mini
    // game off, the home's and the shop's interstitials on. Each market reads only its own of them.
    bool switchesFlipped = false;
};

void PrintTo(const Market& m, std::ostream* os) { *os << m.name; }

const std::map<std::string, std::string> kFlippedSwitches = {
    {"isShowBanner_gameUI", "false"},  {"isShowBanner_jieSuanUI", "false"},      {"isShowBanner_matchUI", "false"},
    {"isShowBanner_huDongUI", "false"}, {"isShowIntersititial_houseUI", "true"}, {"isShowIntersititial_shopUI", "true"},
};

struct Row {
    const char* screen;
    Routine routine;
    bool switchesFlipped;
    Calls open, close;
};

using R = Routine;

// Every screen and routine not listed asks for nothing and hides nothing. A row with flipped switches stands in
// for its routine's plain row under those switches; without one, the plain row holds under them too (the overseas
// shop shows its interstitial whatever the switch). The result's interstitial at 6 is the SDK's game-over policy,
// run by the level report the result screen's ad routine sends.
const std::vector<Row> kTable = {
    {"start screen", R::HomeMarket, false, {"icon", "banner 1"}, {}},
    {"start screen", R::Overseas, false, {"icon", "banner 1"}, {}},
    {"start screen", R::WeChat, false, {"banner 1", "native 1", "native 2", "native 3"},
     {"hide native 1", "hide native 2", "hide native 3", "hide banner"}},
    {"start screen", R::Oppo, false, {"banner 1"}, {}},

    {"HUD", R::HomeMarket, false, {"banner 2"}, {}},
    {"HUD", R::Overseas, false, {"banner 2"}, {}},
    {"HUD", R::WeChat, false, {"banner 2", "native 4", "native 5", "native 6"},
     {"hide native 4", "hide native 5", "hide native 6", "hide banner"}},
    {"HUD", R::WeChat, true, {"native 4", "native 5", "native 6"},
     {"hide native 4", "hide native 5", "hide native 6", "hide banner"}},
    {"HUD", R::Oppo, false, {"banner 2"}, {}},
    // Shown again in the middle of a level: no ads of its own, but its hide routine runs as it closes.
    {"HUD shown again", R::WeChat, false, {}, {"hide native 4", "hide native 5", "hide native 6", "hide banner"}},

    {"make-up", R::HomeMarket, false, {"banner 1"}, {}},
    {"make-up", R::Overseas, false, {"banner 1"}, {}},
    {"make-up", R::WeChat, false, {"banner 1"}, {"hide banner"}},
    {"make-up", R::Oppo, false, {"banner 1"}, {}},

    {"catwalk", R::HomeMarket, false, {"banner 5"}, {}},
    {"catwalk", R::Overseas, false, {"banner 5"}, {}},
    {"catwalk", R::WeChat, false, {"banner 5", "native 14", "native 15"},
     {"hide native 14", "hide native 15", "hide banner"}},
    {"catwalk", R::WeChat, true, {"native 14", "native 15"}, {"hide native 14", "hide native 15", "hide banner"}},
    {"catwalk", R::Oppo, false, {"banner 5"}, {}},

    {"dance party", R::HomeMarket, false, {"banner 5"}, {}},
    {"dance party", R::Overseas, false, {"banner 5"}, {}},
    {"dance party", R::WeChat, false, {"banner 5", "native 16", "native 17"},
     {"hide native 16", "hide native 17", "hide banner"}},
    {"dance party", R::WeChat, true, {"native 16", "native 17"}, {"hide native 16", "hide native 17", "hide banner"}},
    {"dance party", R::Oppo, false, {"banner 5"}, {}},

    {"result", R::HomeMarket, false, {"interstitial 6", "banner 6"}, {}},
    {"result", R::Overseas, false, {"interstitial 6", "banner 6"}, {}},
    {"result", R::WeChat, false, {"interstitial 6", "banner 6", "native 7", "native 8", "native 9"},
     {"hide native 7", "hide native 8", "hide native 9", "hide banner"}},
    {"result", R::WeChat, true, {"interstitial 6", "native 7", "native 8", "native 9"},
     {"hide native 7", "hide native 8", "hide native 9", "hide banner"}},
    {"result", R::Oppo, false, {"interstitial 6", "banner 6"}, {}},

    {"dance shop", R::HomeMarket, false, {"banner 4"}, {}},
    {"dance shop", R::HomeMarket, true, {"interstitial 1", "banner 4"}, {}},
    {"dance shop", R::Overseas, false, {"interstitial 1", "banner 4"}, {}},
    {"dance shop", R::WeChat, false, {"banner 4", "native 12", "native 13"}, {"hide native 12", "hide native 13"}},
    {"dance shop", R::WeChat, true, {"interstitial 1", "banner 4", "native 12", "native 13"},
     {"hide native 12", "hide native 13"}},
    {"dance shop", R::Oppo, false, {"banner 4"}, {}},
    {"dance shop", R::Oppo, true, {"interstitial 1", "banner 4"}, {}},

    {"home", R::HomeMarket, false, {"banner 3"}, {}},
    {"home", R::HomeMarket, true, {"banner 3", "interstitial 0"}, {}},
    {"home", R::Overseas, false, {"banner 3"}, {}},
    {"home", R::Overseas, true, {"banner 3", "interstitial 0"}, {}},
    {"home", R::WeChat, false, {"banner 3", "native 10", "native 11"}, {}},
    {"home", R::WeChat, true, {"banner 3", "native 10", "native 11", "interstitial 0"}, {}},
    {"home", R::Oppo, false, {"banner 3"}, {}},
    {"home", R::Oppo, true, {"banner 3", "interstitial 0"}, {}},
};

const Row* Expected(const std::string& screen, const Market& m) {
    const Row* plain = nullptr;
    for (const Row& row : kTable) {
        if (row.screen != screen || row.routine != m.routine) continue;
        if (row.switchesFlipped == m.switchesFlipped) return &row;
        if (!row.switchesFlipped) plain = &row;
    }
    return plain;
}

// The booted game on a market at level 5, its SDK ready, every ad call logged.
class AdsWorld : public screenstest::LevelFlowWorld {
protected:
    void TearDown() override {
        NativeBridge::Reset();
        LevelFlowWorld::TearDown();
    }
    void StartOn(const Market& m, const std::map<std::string, std::string>& switches = {}) {
        Application::platform(m.platform);
        MyGameManager::testPlatform = m.testPlatform;
        MyGameManager::mandatoryLanguage = m.language;
        if (m.platform == RuntimePlatform::Android) {
            // The phone's configuration is the one the build ships for the editor.
            native = std::make_shared<ScriptedNativeLayer>();
            auto* shipped = Resources::Load<TextAsset>("VellConfig/configs");
            ASSERT_NE(shipped, nullptr);
            native->SetResult("getLocalConfig", JsonValue::Parse(shipped->text)["test"].ToJson());
            NativeBridge::SetLayer(native);
        }
        VellSettings settings;
        settings.configValues = switches;
        if (m.switchesFlipped) settings.configValues.insert(kFlippedSwitches.begin(), kFlippedSwitches.end());
        VellUtils::ApplySettings(settings);
        VellUtils::directShowLog = true;  // the SDK's lines outside the editor too
        log = std::make_unique<LogCapture>();
        BootAt(5);
        ASSERT_TRUE(VellUtils::checkCommonIsInit());
    }
    // The calls made since the last look.
    Calls Take() {
        Calls calls = CallsIn(*log);
        log->Clear();
        if (native) {
            EXPECT_EQ(NativeBannersAndIcons(*native), BannersAndIcons(calls)) << "the native layer's banners and icons";
            native->ClearCalls();
        }
        return calls;
    }

    std::shared_ptr<ScriptedNativeLayer> native;
    std::unique_ptr<LogCapture> log;
};

class ScreenAds : public AdsWorld, public ::testing::WithParamInterface<Market> {};

TEST_P(ScreenAds, EachScreenAsksForItsMarketsAdsAsItOpensAndHidesThemAsItCloses) {
    const Market& m = GetParam();
    StartOn(m);
    GameObject* makeupTable = nullptr;
    int32_t layout = 0;
    // A screen opened and closed by its object alone, or by steps of its own.
    struct Step {
        const char* screen;
        Component* ui;
        std::function<void()> open, close;
    };
    const std::vector<Step> walk = {
        {"start screen", root->mainUI.get(), [] {}, nullptr},  // opened as the game booted
        {"HUD", root->gameUI.get(), [&] { root->gameUI->canEnableInit = true; }, nullptr},
        {"HUD shown again", root->gameUI.get(), [&] { root->gameUI->canEnableInit = false; }, nullptr},
        {"make-up", root->huaZhuangUI.get(),
         [&] {
             // A make-up layout's table, handed over as the table step hands it.
             makeupTable = Instantiate(minigamecontent::BuildMakeupTable(nullptr));
             layout = mainUI->currLocalLevelNum;
             mainUI->currLocalLevelNum = 12;
             root->huaZhuangUI->HuazhuangtaiSunObj = makeupTable;
             mainUI->levelPlayer->huaZhuanTaiSunObj = makeupTable;
         },
         [&] { mainUI->currLocalLevelNum = layout; }},
        {"catwalk", root->matchUI.get(), nullptr, nullptr},
        {"dance party", root->huDongUI.get(), nullptr, nullptr},
        {"result", root->levelResultUI.get(), [&] { root->levelResultUI->isWin = false; }, nullptr},
        {"target panel", root->main_Game_UI.get(), nullptr, nullptr},
        {"tutorial", root->guideUI.get(), nullptr, nullptr},
        {"revive", root->reviveUI.get(), nullptr, nullptr},
        {"cannon", root->daPaoUI.get(), nullptr, nullptr},
        {"car wash", root->qiCheCaCuUI.get(), nullptr, nullptr},
        {"spotlight hint", root->maskTipUI.get(), nullptr, nullptr},
        {"reward boxes", root->boxUI.get(), nullptr, nullptr},
        {"rating prompt", root->haoPingUI.get(), nullptr, nullptr},
        {"collection complete", root->shouJiFinishUI.get(), nullptr, nullptr},
        {"tip overlay", root->tipUI.get(), nullptr, nullptr},
        {"loading screen", root->loadingUI_game.get(), nullptr, nullptr},
        {"dance shop", root->shopUI.get(), nullptr, nullptr},
        {"home", root->homeUI.get(),
         [&] {
             // As the start screen's Home button leaves for it: the level destroyed, its scene hidden.
             DestroyImmediate(mainUI->levelObj.get());
             root->levelScene->SetActive(false);
         },
         nullptr},
    };
    for (const Step& step : walk) {
        ASSERT_NE(step.ui, nullptr) << step.screen;
        GameObject* go = step.ui->gameObject();
        const Row* row = Expected(step.screen, m);
        const Calls none;
        auto open = [&] {
            if (step.open) step.open();
            go->SetActive(true);
            EXPECT_EQ(Take(), row ? row->open : none) << step.screen << " opening";
        };
        auto close = [&] {
            go->SetActive(false);
            if (step.close) step.close();
            EXPECT_EQ(Take(), row ? row->close : none) << step.screen << " closing";
        };
        // The start screen, the tip overlay and the loading screen are up already: closed, then opened again.
        if (go->activeSelf() && step.screen != std::string("start screen")) {
            close();
            open();
        } else {
            open();
            close();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Markets, ScreenAds,
    ::testing::Values(
        // An Android phone plays the market of the language: this build forces English, the overseas market.
        Market{"AndroidHomeMarket", RuntimePlatform::Android, RunningPlatform::Android_Overseas, MyLanguage::Chinese,
               R::HomeMarket},
        Market{"AndroidHomeMarketSwitchesFlipped", RuntimePlatform::Android, RunningPlatform::Android_Overseas,
               MyLanguage::Chinese, R::HomeMarket, true},
        Market{"AndroidOverseas", RuntimePlatform::Android, RunningPlatform::WeChatMiniGame, MyLanguage::English,
               R::Overseas},
        Market{"AndroidOverseasSwitchesFlipped", RuntimePlatform::Android, RunningPlatform::WeChatMiniGame,
               MyLanguage::English, R::Overseas, true},
        // The editor plays the build's test market.
        Market{"EditorWeChatMiniGame", RuntimePlatform::WindowsEditor, RunningPlatform::WeChatMiniGame,
               MyLanguage::English, R::WeChat},
        Market{"EditorWeChatMiniGameSwitchesFlipped", RuntimePlatform::WindowsEditor, RunningPlatform::WeChatMiniGame,
               MyLanguage::English, R::WeChat, true},
        Market{"EditorOppoMiniGame", RuntimePlatform::WindowsEditor, RunningPlatform::OppoMiniGame, MyLanguage::English,
               R::Oppo},
        Market{"EditorOppoMiniGameSwitchesFlipped", RuntimePlatform::WindowsEditor, RunningPlatform::OppoMiniGame,
               MyLanguage::English, R::Oppo, true},
        Market{"EditorPc", RuntimePlatform::WindowsEditor, RunningPlatform::Pc, MyLanguage::English, R::None},
        Market{"EditorIos", RuntimePlatform::WindowsEditor, RunningPlatform::Ios, MyLanguage::English, R::None},
        // Any other player runs no market's action, whatever the editor's test market.
        Market{"DesktopPlayer", RuntimePlatform::LinuxPlayer, RunningPlatform::WeChatMiniGame, MyLanguage::English,
               R::None},
        Market{"IPhonePlayer", RuntimePlatform::IPhonePlayer, RunningPlatform::WeChatMiniGame, MyLanguage::Chinese,
               R::None}),
    [](const ::testing::TestParamInfo<Market>& info) { return std::string(info.param.name); });

// The start screen's corner widgets and floating icon, placed as each market places them, with both widgets
// switched on remotely. The icon is the Android market's only: its placement reaches the native layer.
struct CornerCase {
    Market market;
    bool privacy, moreGames;
    float iconTop;  // -1: no icon
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.market.name; }

class StartScreenCorners : public AdsWorld, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(StartScreenCorners, WidgetsAndIconAreThoseOfTheMarket) {
    const CornerCase& c = GetParam();
    StartOn(c.market, {{"is_privacy", "true"}, {"is_more_game", "true"}});
    // A widget on the start screen: its left and top margins inside the screen, and its scale.
    auto expectPlaced = [this](const Ref<GameObject>& widget, float top, float scale, const char* what) {
        ASSERT_TRUE(widget) << what;
        auto* rect = dynamic_cast<RectTransform*>(widget->transform());
        auto* screen = dynamic_cast<RectTransform*>(mainUI->transform());
        ASSERT_TRUE(rect && screen) << what;
        EXPECT_EQ(rect->parent(), screen) << what;
        const Vector3 at = rect->localPosition();
        const float w = rect->rect().width * scale, h = rect->rect().height * scale;
        EXPECT_NEAR(at.x - w / 2 + screen->rect().width / 2, 0, 1e-3f) << what << ": left margin";
        EXPECT_NEAR(screen->rect().height / 2 - at.y - h / 2, top, 1e-3f) << what << ": top margin";
        EXPECT_FLOAT_EQ(rect->localScale().x, scale) << what;
    };
    EXPECT_EQ(static_cast<bool>(VellUtils::privacyWidget), c.privacy);
    if (c.privacy) expectPlaced(VellUtils::privacyWidget, 180, 1, "privacy widget");
    EXPECT_EQ(static_cast<bool>(VellUtils::moreGamesWidget), c.moreGames);
    if (c.moreGames) expectPlaced(VellUtils::moreGamesWidget, 400, 0.8f, "more-games widget");
    if (c.iconTop < 0) {
        const Calls calls = CallsIn(*log);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "icon"), 0);
        return;
    }
    ASSERT_TRUE(native);
    const std::vector<NativeCall> icons = native->CallsTo("showNativeIcon");
    ASSERT_EQ(icons.size(), 1u);
    const JsonValue placed = JsonValue::Parse(icons[0].args.at(0).asText());
    EXPECT_FLOAT_EQ(placed["top"].ToFloat(0), c.iconTop);
    EXPECT_FLOAT_EQ(placed["right"].ToFloat(-1), 0.0f);
    EXPECT_FLOAT_EQ(placed["left"].ToFloat(0), -1.0f);
    EXPECT_FLOAT_EQ(placed["bottom"].ToFloat(0), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Markets, StartScreenCorners,
    ::testing::Values(CornerCase{{"AndroidHomeMarket", RuntimePlatform::Android, RunningPlatform::Android_Overseas,
                                  MyLanguage::Chinese, R::HomeMarket},
                                 true, true, 700},
                      CornerCase{{"AndroidOverseas", RuntimePlatform::Android, RunningPlatform::Android_Overseas,
                                  MyLanguage::English, R::Overseas},
                                 false, true, 350},
                      CornerCase{{"EditorOppoMiniGame", RuntimePlatform::WindowsEditor, RunningPlatform::OppoMiniGame,
                                  MyLanguage::English, R::Oppo},
                                 true, false, -1},
                      CornerCase{{"EditorWeChatMiniGame", RuntimePlatform::WindowsEditor,
                                  RunningPlatform::WeChatMiniGame, MyLanguage::English, R::WeChat},
                                 false, false, -1}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.market.name); });

// The home queues its ads on the SDK's ready queue; the HUD asks at once. Before the SDK is ready the HUD's banner
// is lost, and the home's is shown when the SDK becomes ready.
TEST_F(AdsWorld, BeforeTheSdkIsReadyTheHomesBannerWaitsAndTheHudsIsLost) {
    StartOn({"AndroidOverseas", RuntimePlatform::Android, RunningPlatform::Android_Overseas, MyLanguage::English,
             R::Overseas});
    Take();
    VellUtils::commonIsInit = false;
    root->gameUI->canEnableInit = true;
    root->gameUI->gameObject()->SetActive(true);
    root->gameUI->gameObject()->SetActive(false);
    mainUI->gameObject()->SetActive(false);
    DestroyImmediate(mainUI->levelObj.get());
    root->levelScene->SetActive(false);
    root->homeUI->gameObject()->SetActive(true);
    EXPECT_TRUE(NativeBannersAndIcons(*native).empty());
    VellUtils::emitServerInit();
    EXPECT_EQ(NativeBannersAndIcons(*native), Calls{"banner 3"});
}

// Every rewarded video the level's screens offer asks the phone to wait for it: the catwalk's retry, the revive,
// the skip, the make-up's video colour, the result's video coins and the boxes' video keys.
TEST_F(AdsWorld, TheLevelScreensVideosAskThePhoneToWaitForThem) {
    StartOn({"AndroidOverseas", RuntimePlatform::Android, RunningPlatform::Android_Overseas, MyLanguage::English,
             R::Overseas});
    const std::pair<const char*, std::function<void()>> videos[] = {
        {"catwalk retry", [&] { root->matchUI->Btn_VedioGet(); }},
        {"revive", [&] { root->reviveUI->Btn_Vedio_Revive(); }},
        {"skip", [&] { root->reviveUI->Btn_Vedio_SkipLevel(); }},
        {"make-up colour", [&] { root->huaZhuangUI->Btn_ClickBtn(root->huaZhuangUI->btns[2].get()); }},
        {"result coins", [&] { root->levelResultUI->Btn_VedioGetCoin(); }},
        {"box keys", [&] { root->boxUI->Btn_VedioGetKey(); }},
    };
    for (const auto& [what, press] : videos) {
        native->ClearCalls();
        press();
        const std::vector<NativeCall> asked = native->CallsTo("showVideoV2");
        ASSERT_EQ(asked.size(), 1u) << what;
        ASSERT_EQ(asked[0].args.size(), 1u) << what;
        EXPECT_EQ(asked[0].args[0].ToString(), "bool true") << what;
    }
}

// A level's start reports the level to analytics under its id: the shown counter up to the last level (120), and
// 9999 - 120 more beyond it.
class LevelStartReport : public AdsWorld, public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> {};

TEST_P(LevelStartReport, TheHudReportsTheLevelUnderItsId) {
    const auto [shown, id] = GetParam();
    StartOn({"EditorOppoMiniGame", RuntimePlatform::WindowsEditor, RunningPlatform::OppoMiniGame, MyLanguage::English,
             R::Oppo});
    mainUI->showLevelNum = shown;
    root->gameUI->gameObject()->SetActive(false);
    log->Clear();
    root->gameUI->canEnableInit = true;
    root->gameUI->gameObject()->SetActive(true);
    EXPECT_TRUE(log->Contains("GameStart #level=" + std::to_string(id)));
    EXPECT_TRUE(log->Contains("上报自定义事件:关卡名称-" + std::to_string(id)));
}

INSTANTIATE_TEST_SUITE_P(Ids, LevelStartReport,
                         ::testing::Values(std::pair<int32_t, int32_t>{120, 120}, std::pair<int32_t, int32_t>{121, 10000}));

// The HUD's restart shows an interstitial unless its remote switch is off; the level reloads either way.
class RestartInterstitial : public AdsWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(RestartInterstitial, ShowsUnlessItsSwitchIsOff) {
    const bool on = GetParam();
    std::map<std::string, std::string> switches;
    if (!on) switches["isShowIntersiti_restartGame"] = "false";
    StartOn({"EditorOppoMiniGame", RuntimePlatform::WindowsEditor, RunningPlatform::OppoMiniGame, MyLanguage::English,
             R::Oppo},
            switches);
    PressPlay();
    Take();
    root->gameUI->ResStartGame();
    const Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "interstitial 0"), on ? 1 : 0);
    Steps(48);
    EXPECT_TRUE(mainUI->levelObj);
}

INSTANTIATE_TEST_SUITE_P(Switch, RestartInterstitial, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace
