/*
 * Boots the "Main" scene and checks what start-up leaves behind: the root object and its settings,
 * the chosen language, the saved values written by the test switches, and the screens bound once
 * the loading bar reaches its threshold. Platform, preferences and static switches are set before
 * the boot, because start-up reads them in the first frame. Most checks therefore need a single
 * step, while those on bound screens must first pass the 47th fixed step.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_TipUI.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

class StartUp : public GameWorld {};

TEST_F(StartUp, RunsItsStepsAndBindsTheSceneRootOnThe47thFixedStep) {
    LogCapture capture;
    Boot();
    World::Step(0.02f);  // the first frame: start-up, then the first fixed step
    ProjectStart* root = ProjectStart::Instance.get();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(capture.Contains("本地包版本号：1.0.9"));
    EXPECT_TRUE(capture.Contains("MyGameManager.language: English"));
    EXPECT_EQ(RenderPipeline::shadowDistance, 20.0f);
    EXPECT_NE(root->mainLight.get(), nullptr);
    EXPECT_FALSE(root->testScene->activeSelf());
    EXPECT_FALSE(root->fpsUI->gameObject()->activeSelf());
    LoadingUI_game* loading = root->loadingUI_game.get();
    EXPECT_TRUE(loading->gameObject()->activeInHierarchy());

    Steps(45);  // 46 fixed steps: the bar below the threshold, nothing bound
    EXPECT_FALSE(root->mainUI);
    EXPECT_LT(loading->curProgress, 0.7f);
    // 0.69 after 46 steps is 0.015 a step on average, so step 47 would pass the threshold at
    // 0.705. The exact 0.7 checked below shows that the bar is held at the threshold and not left
    // beyond it.
    EXPECT_NEAR(loading->progressValImg->fillAmount(), 0.69f, 1e-4);
    Steps(1);
    EXPECT_EQ(loading->curProgress, 0.7f);
    EXPECT_EQ(loading->progrossText->text(), "70%");
    ASSERT_TRUE(root->mainUI);
    EXPECT_TRUE(root->mainUI->gameObject()->activeSelf());
    EXPECT_TRUE(root->tipUI->gameObject()->activeSelf());
    // Binding a screen does not mean showing it: the result screen is bound here but starts
    // hidden, while the main and tip screens are active.
    EXPECT_FALSE(root->levelResultUI->gameObject()->activeSelf());
    for (const Ref<GameObject>* scene : {&root->ShowModeScene, &root->levelScene, &root->levelTempScene, &root->homeScene})
        EXPECT_TRUE(*scene);
    EXPECT_EQ(root->levelScene->name, "LevelScene");
    EXPECT_FALSE(root->testUI->gameObject()->activeSelf());

    auto* layer = Camera::main()->GetComponent<PostProcessLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->volumeTrigger.get(), Camera::main()->transform());
    EXPECT_TRUE(layer->stopNaNPropagation);
    GameObject* volume = Find("SceneOthers/GlobalVolume(Clone)");
    ASSERT_NE(volume, nullptr);
    // The camera's layer sees the volume's named layer, and only it.
    EXPECT_EQ(LayerMask::LayerToName(volume->layer), "PostProcessing");
    // An object's layer is an index, but volumeLayer is a bit mask with one bit for each layer: an
    // index of 8 would have to appear as 256.
    EXPECT_EQ(layer->volumeLayer, 1 << volume->layer);

    Steps(30);  // the bar holds at the threshold; the action ran once
    EXPECT_EQ(loading->curProgress, 0.7f);
    // The callback is empty once it has run, so a bar that stays at the threshold on later steps
    // can't bind the scene a second time.
    EXPECT_FALSE(loading->onProgessFull);
    EXPECT_EQ(GameErrors(capture), 0);
}

TEST_F(StartUp, EveryScreenAndSceneRootIsBound) {
    Boot();
    Steps(48);
    ProjectStart* r = ProjectStart::Instance.get();
    // Pointers to the common base let references to differently typed screens share one loop. They
    // point into the root itself, so the root has to stay alive while they are used.
    const RefBase* fields[] = {&r->mainUI,   &r->main_Game_UI,  &r->gameUI,         &r->huaZhuangUI, &r->qiCheCaCuUI,
                               &r->reviveUI, &r->matchUI,       &r->homeUI,         &r->shopUI,      &r->huDongUI,
                               &r->levelResultUI, &r->boxUI,    &r->shouJiFinishUI, &r->tipUI,       &r->guideUI,
                               &r->daPaoUI,  &r->maskTipUI,     &r->haoPingUI};
    for (const RefBase* f : fields) EXPECT_TRUE(f->alive());
    EXPECT_EQ(r->levelResultUI->gameObject()->name, "resultUI");
}

// One row: the platform and system language to report, the forced language, the language held
// before the boot and the one expected after it. An empty mandatory value forces nothing.
struct LanguageCase {
    RuntimePlatform platform;
    SystemLanguage system;
    MyLanguage mandatory;
    MyLanguage stored;
    MyLanguage expected;
};

class Language : public GameWorld, public ::testing::WithParamInterface<LanguageCase> {};

// In each row but the editor's the stored language differs from the expected one, so the result
// can't come from start-up leaving it alone. French falls back to English, and a forced English
// wins over a Chinese system. In the editor the stored Chinese stays although the system reports
// English.
TEST_P(Language, FromTheSystemOutsideTheEditorThenTheForcedOne) {
    const LanguageCase& c = GetParam();
    Application::platform(c.platform);
    Application::systemLanguage(c.system);
    MyGameManager::mandatoryLanguage = c.mandatory;
    MyGameManager::language = c.stored;
    Boot();
    World::Step(0.02f);
    EXPECT_EQ(MyGameManager::language, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Language,
    ::testing::Values(
        LanguageCase{RuntimePlatform::Android, SystemLanguage::ChineseTraditional, MyLanguage::empty,
                     MyLanguage::English, MyLanguage::Chinese},
        LanguageCase{RuntimePlatform::Android, SystemLanguage::Chinese, MyLanguage::empty, MyLanguage::English,
                     MyLanguage::Chinese},
        LanguageCase{RuntimePlatform::Android, SystemLanguage::French, MyLanguage::empty, MyLanguage::Chinese,
                     MyLanguage::English},
        LanguageCase{RuntimePlatform::WindowsEditor, SystemLanguage::English, MyLanguage::empty, MyLanguage::Chinese,
                     MyLanguage::Chinese},
        // This build forces English whatever the system says.
        LanguageCase{RuntimePlatform::Android, SystemLanguage::ChineseSimplified, MyLanguage::English,
                     MyLanguage::Chinese, MyLanguage::English}));

TEST_F(StartUp, ErasesBeforeWritingTheTestValues) {
    // A value that no test switch writes again: its absence after the boot proves the erase, while
    // the 500 for the money proves that the erase came before the writes and did not wipe them.
    PlayerPrefs::SetInt("KO_CurrKey", 9);
    PlayerPrefs::SetString("st_key_uid", "sdk-entry");
    MyGameManager::isClearGameData = true;
    MyGameManager::test_setMoney = 500;
    MyGameManager::test_setLevel = 0;
    LogCapture capture;
    Boot();
    World::Step(0.02f);
    EXPECT_TRUE(capture.Contains("游戏存档已清除。"));
    EXPECT_EQ(PlayerPrefs::GetInt("KO_CurrMoney", -1), 500);
    EXPECT_EQ(PlayerPrefs::GetInt("KO_CurrLevel", -1), 1);  // the level setter's clamp
    EXPECT_FALSE(PlayerPrefs::HasKey("KO_CurrKey"));
}

TEST_F(StartUp, TestSwitchesGoThroughTheSetters) {
    // Eleven slots joined by underscores, with -1 for a free one. Car 4 holds the first, so ten
    // are free: cars 1 to 10 fill them and car 11 finds no room. Car 4 then appears twice, since
    // owning it already does not stop it from being added.
    PlayerPrefs::SetString("KO_GetCars", "4_-1_-1_-1_-1_-1_-1_-1_-1_-1_-1");
    // A value of -1 leaves the key count alone: KO_CurrKey must not even be created, as the last
    // check shows.
    MyGameManager::test_setKey = -1;
    MyGameManager::test_setShouJiPinJinDu = 25;
    MyGameManager::test_setShouJiPinJinDuSum = 1;
    MyGameManager::isTest_Own_AllXiaoWuChongWus = true;
    MyGameManager::isTest_Own_AllCar = true;
    Boot();
    World::Step(0.02f);
    KO_SavaManager* s = ProjectStart::Instance->saveManager.get();
    // Neither number set above survives as given: start-up ends with 20 and 2 where 25 and 1 were
    // asked for.
    EXPECT_EQ(s->ShouJiPinNum(), 20);
    EXPECT_EQ(s->ShouJiPinJinDu(), 2);  // the pets switch comes after the stage switch
    EXPECT_EQ(s->hasGet_wuGui(), 1);
    EXPECT_EQ(s->hasGet_xiaoNiao(), 1);
    EXPECT_EQ(s->hasGet_chongWuZuoQi_1_huiLu(), 1);
    EXPECT_EQ(s->hasGet_chongWuZuoQi_2_konLong(), 1);
    EXPECT_EQ(s->hasGet_chongWuZuoQi_3_lang(), 1);
    EXPECT_EQ(s->hasGet_chongWuZuoQi_4_niu(), 1);
    EXPECT_EQ(s->hasGet_chongWuZuoQi_5_ma(), 0);  // mounts 5 and 6 stay as they are
    EXPECT_EQ(s->hasGet_xueRen(), 1);
    // Cars 1 to 11 in increasing order into the free slots; the garage takes ten more.
    EXPECT_EQ(s->cheKuCars(), (std::vector<int32_t>{4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(PlayerPrefs::HasKey("KO_CurrKey"));
}

TEST_F(StartUp, ScreenRatioIsTheLongSideOverTheShortSide) {
    Screen::SetSize(2400, 1080);
    Boot();
    World::Step(0.02f);
    // 2400 / 1080 is 2.2222..., and the comparison is exact, so the division has to be done in a
    // way that gives this very float.
    EXPECT_EQ(ProjectStart::Instance->screenRatios, 2.2222223f);
    EXPECT_EQ(ProjectStart::Instance->screenWidth, 2400.0f);
}

TEST_F(StartUp, AWebBuildSwitchesTheLightsShadowsOff) {
    Application::platform(RuntimePlatform::WebGLPlayer);
    Boot();
    World::Step(0.02f);
    Light* main = ProjectStart::Instance->mainLight.get();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->shadows(), LightShadows::None);
    Application::platform(Application::desktopPlayer());
    // The load takes effect at the end of a frame, so a second step is needed before the new root
    // has started. The light is then read from Instance again, because the old scene's light is
    // gone.
    World::LoadScene("Main");
    Steps(2);
    EXPECT_EQ(ProjectStart::Instance->mainLight->shadows(), LightShadows::Soft);
}

TEST_F(StartUp, FrameRateDisplayFollowsItsSwitch) {
    MyGameManager::isShowFps = true;
    MyGameManager::test_isOpenTestUI = true;
    Boot();
    Steps(48);
    EXPECT_TRUE(ProjectStart::Instance->fpsUI->gameObject()->activeSelf());
    EXPECT_TRUE(ProjectStart::Instance->testUI->gameObject()->activeSelf());
}

TEST_F(StartUp, AReloadMakesANewRootAndStartsOver) {
    Boot();
    Steps(48);
    // A Ref tests false once its object is destroyed, which is how the check below tells a new
    // root from a kept one. A raw pointer could not show this.
    Ref<ProjectStart> first = ProjectStart::Instance;
    World::LoadScene("Main");
    World::Step(0.02f);  // the load at the end of this frame
    World::Step(0.02f);
    EXPECT_FALSE(first);
    ASSERT_TRUE(ProjectStart::Instance);
    EXPECT_FALSE(ProjectStart::Instance->mainUI);
    // The new scene has run one frame already, so 47 more bring it to 48, just past the binding
    // step counted from its own start.
    Steps(47);
    EXPECT_TRUE(ProjectStart::Instance->mainUI);
}

TEST_F(StartUp, CarLightIsFoundByNameAtEachCall) {
    Boot();
    World::Step(0.02f);
    GameObject* car = Find("Lights/carLight");
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->activeSelf());
    // The light is inactive at this point, so the lookup by name has to find inactive objects too,
    // or it could never be switched on.
    ProjectStart::OpenCarLight();
    EXPECT_TRUE(car->activeSelf());
    ProjectStart::CloseCarLight();
    EXPECT_FALSE(car->activeSelf());
}

}  // namespace
