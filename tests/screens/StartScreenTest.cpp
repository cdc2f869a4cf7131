#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_GuideUI.h"
#include "home/KO_HomeUI.h"
#include "home/KO_ShopUI.h"
#include "screens/KO_Main_GameUI.h"
#include "sdk/VellUtils.h"
#include "tests/screens/HeardSounds.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;
using screenstest::LevelFlowWorld;

namespace {

class StartScreen : public LevelFlowWorld {
protected:
    bool Shown(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
};

TEST_F(StartScreen, TheFirstPlayOfLevel1OpensTheTutorialAndMarksItSeen) {
    BootAt(1);
    EXPECT_FALSE(Shown(mainUI->btn_HomeObj));
    EXPECT_FALSE(Shown(mainUI->btn_ShopObj));
    EXPECT_FALSE(Shown(mainUI->btn_GetHelp));
    EXPECT_EQ(mainUI->levelText->text(), "1");
    Seconds(0.5f);  // the target girl turns meanwhile
    PressPlay();
    EXPECT_FALSE(mainUI->gameObject()->activeSelf());
    EXPECT_TRUE(root->guideUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->gameUI->gameObject()->activeSelf());
    // The target panel hides with its girl stopped and turned to 180 degrees, as the level's start turns her.
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->canRotate);
    EXPECT_NEAR(root->main_Game_UI->showModePar->transform()->localEulerAngles().y, 180, 0.01);
    EXPECT_EQ(save->HasWatchLevel_1_Guide(), 1);
}

TEST_F(StartScreen, OnceTheTutorialWasSeenPlayStartsTheLevel) {
    BootAt(1);
    save->HasWatchLevel_1_Guide(1);
    PressPlay();
    EXPECT_FALSE(root->guideUI->gameObject()->activeSelf());
    EXPECT_TRUE(root->gameUI->gameObject()->activeSelf());
    // The HUD's set-up: its tables, the hold hint of the first level (once), both runners started.
    EXPECT_EQ(root->gameUI->levelclothersOrder.size(), 7u);
    EXPECT_TRUE(root->gameUI->tipOreapeater->activeSelf());
    EXPECT_EQ(save->HasWatchLevel_1_Guide2(), 1);
    EXPECT_TRUE(mainUI->levelPlayer->canControl);
    EXPECT_TRUE(mainUI->levelAI->canControl);
    // The target panel moves to its corner.
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(root->main_Game_UI->modelPanel->transform()->localScale().x, 0.5f);
    EXPECT_EQ(root->main_Game_UI->modelPanel->transform()->localPosition(), Vector3(427, 453, 0));
}

// Play on the first level reports the press, clicks, takes the progress icons away and starts the level, the
// tutorial closed once seen.
TEST_F(StartScreen, PlayReportsTheFirstLevelsPressClicksAndTakesTheIconsAway) {
    VellUtils::directShowLog = true;  // the SDK's lines outside the editor too
    BootAt(1);
    save->HasWatchLevel_1_Guide(1);
    root->guideUI->gameObject()->SetActive(true);
    KO_Main_GameUI* panel = root->main_Game_UI.get();
    ASSERT_TRUE(panel->showLevelIcons->activeSelf());
    root->audioManager->clickAudioSource->Stop();
    LogCapture log;
    PressPlay();
    EXPECT_TRUE(log.Contains("上报自定义事件:第一关_点击开始游戏"));
    EXPECT_TRUE(root->audioManager->clickAudioSource->isPlaying());
    EXPECT_FALSE(panel->showLevelIcons->activeSelf());
    EXPECT_FALSE(panel->showLevelIcons_progross->activeSelf());
    EXPECT_FALSE(root->guideUI->gameObject()->activeSelf());
    EXPECT_TRUE(root->gameUI->gameObject()->activeSelf());
}

// Home and Shop each click and report the first level's press, destroy the level and hide its scene, the start
// screen and the target panel for their own screen.
struct LeaveCase {
    const char* name;
    void (*press)(KO_MainUI*);
    const char* event;
    bool home;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Leaving : public StartScreen, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, TheFirstLevelForItsScreen) {
    const LeaveCase& c = GetParam();
    VellUtils::directShowLog = true;
    BootAt(1);
    Seconds(1.1f);  // the curtain has opened
    Ref<GameObject> level = mainUI->levelObj;
    root->audioManager->clickAudioSource->Stop();
    LogCapture log;
    c.press(mainUI);
    EXPECT_TRUE(root->audioManager->clickAudioSource->isPlaying());
    EXPECT_TRUE(log.Contains(std::string("上报自定义事件:") + c.event));
    Steps(48);  // Home's first press goes through the loading screen
    EXPECT_FALSE(level);
    EXPECT_FALSE(mainUI->levelObj);
    EXPECT_FALSE(root->levelScene->activeSelf());
    EXPECT_FALSE(mainUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_EQ(root->homeUI->gameObject()->activeSelf(), c.home);
    EXPECT_EQ(root->shopUI->gameObject()->activeSelf(), !c.home);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Leaving,
    ::testing::Values(LeaveCase{"Home", [](KO_MainUI* ui) { ui->Btn_Home(true); }, "第一关_进入小屋", true},
                      LeaveCase{"Shop", [](KO_MainUI* ui) { ui->Btn_Shop(); }, "第一关_进入商店", false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// Help clicks and asks for a video; once it is watched the button hides, the level starts and the helper sprite
// comes to the player. A tester's simulated video answers 3 s after it is asked for.
TEST_F(StartScreen, HelpsVideoStartsTheLevelWithTheHelperSprite) {
    BootAt(10);
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    ASSERT_TRUE(Shown(mainUI->btn_GetHelp));
    root->audioManager->clickAudioSource->Stop();
    mainUI->Btn_GetHeLP();
    EXPECT_TRUE(root->audioManager->clickAudioSource->isPlaying());
    EXPECT_TRUE(Shown(mainUI->btn_GetHelp));
    EXPECT_TRUE(mainUI->gameObject()->activeSelf());
    Seconds(3.1f);
    EXPECT_FALSE(Shown(mainUI->btn_GetHelp));
    EXPECT_FALSE(mainUI->gameObject()->activeSelf());
    EXPECT_TRUE(root->gameUI->gameObject()->activeSelf());
    EXPECT_TRUE(mainUI->levelPlayer->canControl);
    EXPECT_TRUE(mainUI->levelPlayer->fuZhuJingLingObj);
}

// Each load shows the shade again, which Play took away, and the counters as saved then.
TEST_F(StartScreen, EachLoadShowsTheShadeAndTheSavedCounters) {
    BootAt(37);
    save->CurrMoney(250);
    save->CurrKey(2);
    EXPECT_EQ(mainUI->levelText->text(), "37");
    PressPlay();
    ASSERT_FALSE(mainUI->shadowImgObj->activeSelf());
    DestroyImmediate(mainUI->levelObj.get());
    mainUI->gameObject()->SetActive(true);
    ASSERT_TRUE(mainUI->levelObj);
    EXPECT_TRUE(mainUI->shadowImgObj->activeSelf());
    EXPECT_EQ(mainUI->levelText->text(), "37");
    EXPECT_EQ(mainUI->coinText->text(), "250");
    EXPECT_EQ(mainUI->keyText->text(), "2");
}

TEST_F(StartScreen, FromLevel2HomeAndShopShowAndTheHelpButtonOnItsLevels) {
    BootAt(10);
    EXPECT_TRUE(Shown(mainUI->btn_HomeObj));
    EXPECT_TRUE(Shown(mainUI->btn_ShopObj));
    EXPECT_TRUE(Shown(mainUI->btn_GetHelp));
}

TEST_F(StartScreen, OnTheSecondLevelHomeAndShopShow) {
    BootAt(2);
    EXPECT_TRUE(Shown(mainUI->btn_HomeObj));
    EXPECT_TRUE(Shown(mainUI->btn_ShopObj));
}

struct IconCase {
    int32_t shown;
    bool icons;
    const char* kind;
    float x;
    bool node2, node3;
    bool level8Off;  // the locked node of the road ahead: level 8's, then level 45's
};

class ProgressIcons : public StartScreen, public ::testing::WithParamInterface<IconCase> {};

TEST_P(ProgressIcons, LeadToTheCarLevelsThenTheClothesLevels) {
    const IconCase& c = GetParam();
    BootAt(1);
    KO_Main_GameUI* panel = root->main_Game_UI.get();
    mainUI->showLevelNum = c.shown;
    mainUI->ShowLevelIcon();
    EXPECT_EQ(panel->showLevelIcons->activeSelf(), c.icons);
    EXPECT_EQ(panel->showLevelIcons_progross->activeSelf(), c.icons);
    if (!c.icons) return;
    EXPECT_TRUE(panel->showLevelIcons->transform()->Find(c.kind)->gameObject()->activeSelf());
    EXPECT_NEAR(panel->showLevelIcons_valLine->GetComponent<Image>()->fillAmount(), c.x, 1e-3);
    EXPECT_EQ(panel->showLevelIcons_node_2->activeSelf(), c.node2);
    EXPECT_EQ(panel->showLevelIcons_node_3->activeSelf(), c.node3);
    EXPECT_EQ(panel->showLevelIcons_node_level8_off->activeSelf(), c.level8Off);
    EXPECT_EQ(panel->showLevelIcons_node_level45_off->activeSelf(), !c.level8Off);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressIcons,
                         ::testing::Values(IconCase{7, true, "car", 0.875f, true, true, true},
                                           IconCase{8, true, "clothes", 0.178f, false, false, false},
                                           IconCase{27, true, "clothes", 0.6f, true, true, false},
                                           IconCase{45, false, "", 0, false, false, false}));

TEST_F(StartScreen, TheCollectionPanelHidesOnceTwoCollectionsAreDone) {
    BootAt(1);
    EXPECT_TRUE(mainUI->shouJiPinJunPanel->activeSelf());  // shown from the first level in this build
    save->ShouJiPinJinDu(2);
    mainUI->SetUI();
    EXPECT_FALSE(mainUI->shouJiPinJunPanel->activeSelf());
}

TEST_F(StartScreen, APendingRevealShowsTheBadge) {
    BootAt(4);
    EXPECT_FALSE(mainUI->homeBtnNewNode->activeSelf()) << "nothing to reveal";
    root->homeUI->isAutoShowGetNewCar_level_8_10 = true;
    EXPECT_FALSE(mainUI->CheckAutoEnterXiaoWu());
    EXPECT_TRUE(mainUI->homeBtnNewNode->activeSelf());
    root->homeUI->isAutoShow_wuGui = true;
    EXPECT_FALSE(mainUI->CheckAutoEnterXiaoWu());
    mainUI->isAutoEnterHouse = true;
    EXPECT_TRUE(mainUI->CheckAutoEnterXiaoWu());
    // Once the home has shown them, the next load takes the badge away.
    root->homeUI->isAutoShowGetNewCar_level_8_10 = root->homeUI->isAutoShow_wuGui = false;
    mainUI->gameObject()->SetActive(false);
    DestroyImmediate(mainUI->levelObj.get());
    mainUI->gameObject()->SetActive(true);
    ASSERT_TRUE(mainUI->levelObj);
    EXPECT_FALSE(mainUI->homeBtnNewNode->activeSelf());
}

// The first level's press of Play is reported by name; a later level's is not.
class FirstLevelReport : public StartScreen, public ::testing::WithParamInterface<int32_t> {};

TEST_P(FirstLevelReport, PlayIsReportedOnTheFirstLevelOnly) {
    VellUtils::directShowLog = true;  // the SDK's lines outside the editor too
    BootAt(GetParam());
    save->HasWatchLevel_1_Guide(1);
    LogCapture log;
    PressPlay();
    EXPECT_EQ(log.Contains("上报自定义事件:第一关_点击开始游戏"), GetParam() == 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstLevelReport, ::testing::Values(1, 2));

// The top and bottom bars sit where the screen's ratio puts them.
struct BarsCase {
    int width, height;
    float up, down;
};

class StartScreenBars : public StartScreen, public ::testing::WithParamInterface<BarsCase> {
protected:
    void TearDown() override {
        Screen::SetSize(1080, 2400);
        StartScreen::TearDown();
    }
};

TEST_P(StartScreenBars, ArePlacedForTheScreenRatio) {
    const BarsCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    BootAt(3);
    EXPECT_NEAR(mainUI->upUIPanel->transform()->localPosition().y, c.up, 0.5f);
    EXPECT_NEAR(mainUI->downUIPanel->transform()->localPosition().y, c.down, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, StartScreenBars,
                         ::testing::Values(BarsCase{1080, 2400, 850, -850}, BarsCase{1080, 1920, 720, -750}));

// The title shows in the game's language only.
class StartScreenLanguage : public StartScreen, public ::testing::WithParamInterface<MyLanguage> {};

TEST_P(StartScreenLanguage, ShowsTheTitleInTheGamesLanguage) {
    MyGameManager::mandatoryLanguage = GetParam();
    BootAt(3);
    const bool chinese = GetParam() == MyLanguage::Chinese;
    ASSERT_FALSE(mainUI->cnObjs.empty());
    for (const auto& label : mainUI->cnObjs) EXPECT_EQ(label->activeSelf(), chinese) << label->name;
    for (const auto& label : mainUI->enObjs) EXPECT_EQ(label->activeSelf(), !chinese) << label->name;
}

INSTANTIATE_TEST_SUITE_P(Languages, StartScreenLanguage, ::testing::Values(MyLanguage::Chinese, MyLanguage::English));

// With a reveal pending and the switch on, the start screen goes home by itself 0.1 s after loading its level.
TEST_F(StartScreen, APendingRevealWithTheSwitchGoesHomeATenthOfASecondAfterLoading) {
    BootAt(4);
    Seconds(1.1f);  // the curtain has opened
    mainUI->gameObject()->SetActive(false);
    DestroyImmediate(mainUI->levelObj.get());
    root->homeUI->isAutoShow_wuGui = true;
    mainUI->isAutoEnterHouse = true;
    mainUI->gameObject()->SetActive(true);
    Ref<GameObject> loaded = mainUI->levelObj;
    ASSERT_TRUE(loaded);
    GameObject* curtain = root->loadingUI_game->gameObject();
    ASSERT_FALSE(curtain->activeSelf());
    Seconds(0.06f);
    EXPECT_FALSE(curtain->activeSelf());
    Seconds(0.06f);
    EXPECT_TRUE(curtain->activeSelf()) << "Home's first press goes behind the loading screen";
    Steps(48);
    EXPECT_FALSE(loaded) << "and leaves the level for the home";
}

// Home leaves the level behind the loading screen: its layout goes, its scene, the target panel and the target's
// scene hide, and the home screen opens.
TEST_F(StartScreen, HomeLeavesTheLevelAndItsScenesForTheHomeScreen) {
    BootAt(5);
    Seconds(1.1f);  // the curtain has opened
    ASSERT_TRUE(root->ShowModeScene->activeSelf());
    Ref<GameObject> level = mainUI->levelObj;
    mainUI->Btn_Home(true);
    Steps(48);  // the first press goes through the loading screen
    EXPECT_FALSE(level);
    EXPECT_FALSE(root->levelScene->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_FALSE(root->ShowModeScene->activeSelf());
    EXPECT_TRUE(root->homeUI->gameObject()->activeSelf());
    EXPECT_FALSE(mainUI->gameObject()->activeSelf());
}

// On the WeChat mini game leaving the start screen takes its banner away (the editor plays that channel here).
TEST_F(StartScreen, OnTheWeChatMiniGameLeavingItTakesItsBannerAway) {
    BootAt(4);
    Application::platform(RuntimePlatform::WindowsEditor);
    MyGameManager::testPlatform = RunningPlatform::WeChatMiniGame;
    ASSERT_TRUE(VellUtils::checkCommonIsInit());
    VellUtils::createNativeBanner();
    ASSERT_TRUE(VellUtils::nativeBanner);
    mainUI->gameObject()->SetActive(false);
    EXPECT_FALSE(VellUtils::nativeBanner);
}

// The loading curtain lies over the game's screens: a touch on Play while it is up lands on its blocker.
TEST_F(StartScreen, TheLoadingCurtainCatchesATouchOnPlay) {
    BootAt(3);
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    Steps(1);
    ASSERT_TRUE(root->loadingUI_game->clickBgDang->activeInHierarchy());
    Vector2 play = RectTransformUtility::WorldToScreenPoint(nullptr, mainUI->btn_StartObj->transform()->position());
    std::vector<RaycastResult> hits = EventSystem::current()->RaycastAll(play);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.get(), root->loadingUI_game->clickBgDang.get());
    bool playBeneath = false;
    for (const RaycastResult& hit : hits)
        for (Transform* t = hit.gameObject ? hit.gameObject->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == mainUI->btn_StartObj.get()) playBeneath = true;
    EXPECT_TRUE(playBeneath);
}

// A restart clicks, silences her steps and a ride's engine at once, and behind the loading screen drops the level,
// the target panel's girl and the level's template, which loads anew.
TEST_F(StartScreen, ARestartLoadsTheLevelAgainAndStartsItWithoutTheStartScreen) {
    BootAt(5);
    PressPlay();
    ASSERT_TRUE(root->gameUI->gameObject()->activeSelf());
    Ref<GameObject> first = mainUI->levelObj;
    Ref<GameObject> shownGirl(GameObject::Create("shownGirl"));
    shownGirl->transform()->SetParent(root->main_Game_UI->showModePar->transform(), false);
    Ref<GameObject> layout(Resources::Load<GameObject>("Levels/Level_5"));
    ASSERT_TRUE(layout);
    LevelCharacter* player = mainUI->levelPlayer.get();
    ASSERT_TRUE(player->jiaoBuAudioSource);
    player->jiaoBuAudioSource->Play();
    player->OtherZaiJuFaDongJiAudioSource = GameObject::Create("rideEngine")->AddComponent<AudioSource>();
    player->OtherZaiJuFaDongJiAudioSource->clip(AudioClip::Create("engine", 1));
    player->OtherZaiJuFaDongJiAudioSource->Play();
    EXPECT_TRUE(screenstest::Clicks([&] { root->gameUI->ResStartGame(); }));
    EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying());
    EXPECT_FALSE(player->OtherZaiJuFaDongJiAudioSource->isPlaying());
    EXPECT_TRUE(shownGirl);
    Steps(48);  // the loading bar's action
    EXPECT_FALSE(first);
    EXPECT_FALSE(shownGirl);
    EXPECT_FALSE(layout);
    EXPECT_FALSE(mainUI->gameObject()->activeSelf());
    EXPECT_FALSE(mainUI->isRestartGame);
    EXPECT_FALSE(root->gameUI->gameObject()->activeSelf());
    Seconds(0.12f);
    EXPECT_TRUE(root->gameUI->gameObject()->activeSelf());
    EXPECT_TRUE(mainUI->levelObj);
    EXPECT_TRUE(mainUI->levelPlayer->canControl);
}

// A restart silences the level behind its loading screen: the engine at once, the loudspeaker's song fading out.
TEST_F(StartScreen, ARestartStopsTheEngineAndFadesOutTheLoudspeaker) {
    BootAt(22);
    PressPlay();
    Seconds(1.2f);
    LevelCharacter* player = mainUI->levelPlayer.get();
    player->AddCarShiPin(11);
    Seconds(0.8f);
    Ref<AudioSource> speaker = player->shiPin_11_yinXiangAudioSource;
    ASSERT_TRUE(speaker && speaker->isPlaying());
    ASSERT_TRUE(player->faDongJiAudioSource && player->faDongJiAudioSource->isPlaying());
    root->gameUI->ResStartGame();
    EXPECT_FALSE(player->faDongJiAudioSource->isPlaying());
    Seconds(0.5f);  // half-way through its 1 s fade, under the loading screen
    ASSERT_TRUE(speaker);
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_GT(speaker->volume(), 0.0f);
    EXPECT_LT(speaker->volume(), 0.05f);
}

// A camera riding with the runner is taken off her before the restart destroys the level.
TEST_F(StartScreen, ARestartKeepsACameraThatRodeWithTheRunner) {
    BootAt(5);
    PressPlay();
    Ref<Camera> cam(Camera::main());
    ASSERT_TRUE(cam);
    cam->transform()->SetParent(mainUI->levelPlayer->playerSum->transform(), true);
    root->gameUI->ResStartGame();
    EXPECT_EQ(cam->transform()->parent(), nullptr);
    Steps(48);
    ASSERT_TRUE(cam);
    EXPECT_EQ(Camera::main(), cam.get());
}

TEST_F(StartScreen, RemoteSwitchesAreReadAsTextWithTheirFallbacks) {
    Application::platform(RuntimePlatform::WindowsEditor);  // the editor's SDK is ready at once
    Boot();
    Steps(2);
    ASSERT_TRUE(VellUtils::checkCommonIsInit());
    JsonValue config = VellUtils::configJsonData;
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"rightDoorColor", "red"},
                                     {"minEnterHouseLevel", "abc"},
                                     {"isDirectEndLevel", "true"},
                                     {"isOpenLevelGuide", "false"}})
        config.Set(key, JsonValue(std::string(value)));
    ASSERT_TRUE(VellUtils::replaceConfig(config));
    Steps(46);
    mainUI = ProjectStart::Instance->mainUI.get();
    ASSERT_NE(mainUI, nullptr);
    EXPECT_EQ(mainUI->rightDoorColor, "green");
    EXPECT_FALSE(mainUI->isOpenLevelGuide);
    EXPECT_EQ(mainUI->minEnterHouseLevel, 0);
    EXPECT_TRUE(mainUI->isDirectEndLevel);
}

TEST_F(StartScreen, BeforeTheSdkIsReadyOneAdRoutineWaitsHoweverOftenTheScreenOpens) {
    Application::platform(RuntimePlatform::WindowsEditor);  // ads placed by the build's test market
    BootAt(3);
    // An SDK that is not ready yet: the ready queue keeps what it is given.
    VellUtils::commonIsInit = false;
    VellUtils::serverInitEvents.clear();
    for (int i = 0; i < 3; ++i) {
        mainUI->gameObject()->SetActive(false);
        mainUI->gameObject()->SetActive(true);
    }
    EXPECT_EQ(VellUtils::serverInitEvents.size(), 1u);
    // Once ready, each activation runs its routine at once.
    VellUtils::commonIsInit = true;
    VellUtils::emitServerInit();
    EXPECT_TRUE(VellUtils::serverInitEvents.empty());
    mainUI->gameObject()->SetActive(false);
    mainUI->gameObject()->SetActive(true);
    EXPECT_TRUE(VellUtils::serverInitEvents.empty());
}

}  // namespace
