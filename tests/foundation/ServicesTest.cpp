#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Anim.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "screens/KO_MainUI.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

class Services : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Boot();
        Steps(48);
    }
};

TEST_F(Services, EnteringABundleScenePartWithBuiltInResourcesRunsAtOnce) {
    LoadingUI_game* loading = ProjectStart::Instance->loadingUI_game.get();
    ProjectCommonFun::HideLoadingUI();
    World::RunFrames(60, 0.02f);
    ASSERT_FALSE(loading->gameObject()->activeSelf());
    bool ran = false;
    MyTool::EnterNeedResScene(nullptr, "house_bundle", [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
}

TEST_F(Services, EnteringWithoutTheBundleShowsTheLoadingScreenWhileItComes) {
    LoadingUI_game* loading = ProjectStart::Instance->loadingUI_game.get();
    ProjectCommonFun::HideLoadingUI();
    World::RunFrames(60, 0.02f);
    MyGameManager::loadAssestMode = LoadAssestMode::AssestBundle_Remote;
    bool ran = false;
    // No server here: the download ends at once, logged, and the action still runs.
    MyTool::EnterNeedResScene(nullptr, "house_bundle", [&] { ran = true; });
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(loading->onProgessFull);
    EXPECT_TRUE(ran);
    // A bundle already held: at once.
    std::string file = foundationtest::TempPath("house_bundle");
    ASSERT_TRUE(WriteBundle("house_bundle", {"SceneRoot"}, file, foundationtest::ContentDir()).ok);
    AssetBundle* held = AssetBundle::LoadFromFile(file);
    ASSERT_NE(held, nullptr);
    bool again = false;
    MyTool::EnterNeedResScene(held, "house_bundle", [&] { again = true; });
    EXPECT_TRUE(again);
}

TEST_F(Services, TouchesOnTheUiLayerOnly) {
    // The loading screen's blocker covers the screen on the UI layer.
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    EXPECT_TRUE(MyTool::isTouchUI(540, 1200));
    Find("StartCanvas")->layer = 0;
    for (Transform* t : Find("StartCanvas")->transform()->children()) MyTool::SetLayerRecursively(t->gameObject(), 0);
    EXPECT_FALSE(MyTool::isTouchUI(540, 1200));
}

TEST_F(Services, HeavyOperationOnlyLogsForAnUnknownNumber) {
    LogCapture capture;
    MyTool::HeavyOperation(5);
    EXPECT_TRUE(capture.Contains("Invalid number. Please provide a number between 1 and 3."));
    capture.Clear();
    MyTool::HeavyOperation(4);
    EXPECT_EQ(capture.lines().size(), 0u);
    // The start-up controller runs it at every fixed step when the build asks.
    MyGameManager::test_HeavyOperation = 9;
    Steps(3);
    EXPECT_EQ(capture.Count(LogType::Error), 3);
}

TEST_F(Services, AnimatorPlayCallsBackAfterTheStatesLength) {
    AnimatorController* controller = AnimatorController::Create("girl");
    controller->AddLayer("Base Layer");
    controller->AddState(0, "Idle", 1.0f, true);
    controller->AddState(0, "fanGun", 0.5f);
    auto* animator = GameObject::Create("girl")->AddComponent<Animator>();
    animator->runtimeAnimatorController(controller);
    TweenList list;
    float calledAt = -1;
    float start = Time::time;
    MyTool::SetAnimatorPlay(animator, "fanGun", [&] { calledAt = Time::time - start; }, &list, 0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "fanGun");
    EXPECT_EQ(MyTool::GetAnimatorCurrPlayingClipLength(animator, 0), 0.5f);
    World::RunFrames(40, 0.02f);
    EXPECT_NEAR(calledAt, 0.6f, 0.05f);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(Services, UiSkeletonAnimationRestartsFromItsBeginning) {
    SkeletonData* data = SkeletonData::Create("box");
    data->AddAnimation("idle", 2.0f).AddAnimation("open", 1.5f);
    GameObject* go = GameObject::Create("boxAni");
    auto* player = go->AddComponent<UISkeletonPlayer>();
    player->skeletonData = data;
    go->SetActive(false);
    TweenList list;
    bool done = false;
    MyTool::PlayUiSkeletonAnimation(go, "open", false, [&] { done = true; }, 1.5f, &list);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(player->animationName(), "open");
    World::RunFrames(25, 0.02f);
    float halfWay = player->state().GetCurrent(0)->trackTime;
    EXPECT_GT(halfWay, 0.4f);
    MyTool::PlayUiSkeletonAnimation(go, "open", true, nullptr, 0, nullptr);
    EXPECT_EQ(player->state().GetCurrent(0)->trackTime, 0.0f);
    EXPECT_TRUE(player->state().GetCurrent(0)->loop);
    World::RunFrames(60, 0.02f);
    EXPECT_TRUE(done);
}

TEST_F(Services, ScreenshotOfTheShownLevel) {
    std::filesystem::path dir = foundationtest::TempPath("shots");
    Application::persistentDataPath(dir.string());
    ProjectStart::Instance->mainUI->showLevelNum = 7;
    Screen::SetSize(108, 240);  // a small frame keeps the encoding quick
    LogCapture capture;
    MyTool::TakeScreenshot();
    std::string file = (dir / "LevelPhotos" / "Level_7.png").string();
    EXPECT_TRUE(capture.Contains("Screenshot saved to: " + file));
    World::Step(0.02f);  // the frame is written at its end
    EXPECT_TRUE(std::filesystem::exists(file));
    capture.Clear();
    MyTool::CopyPreprocessorDirectives();
    EXPECT_TRUE(capture.Contains("This is Android"));
}

TEST_F(Services, MaterialCopiesAreIndependent) {
    Material* a = Material::New("a");
    a->SetColor("_Color", Color::red());
    std::vector<Ref<Material>> copies = MyTool::CopyInstanceNewMateriasl({a, nullptr});
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0].get(), a);
    EXPECT_EQ(copies[0]->GetColor("_Color"), Color::red());
    copies[0]->SetColor("_Color", Color::blue());
    EXPECT_EQ(a->GetColor("_Color"), Color::red());
    EXPECT_FALSE(copies[1]);
}

TEST_F(Services, AnObjectInViewIsInTheFrustumAndFirstUnderTheRay) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Beside the loaded level, whose runners stand at the origin.
    const Vector3 side(50, 0, 0);
    cam->transform()->position(side + Vector3(0, 0, -10));
    cam->transform()->rotation(Quaternion::identity());
    auto cube = [](const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(at);
        go->AddComponent<MeshRenderer>();
        go->AddComponent<BoxCollider>();
        return go;
    };
    GameObject* seen = cube("seen", side + Vector3(0, 0, 5));
    EXPECT_TRUE(MyTool::ObjIsInView(seen, cam));
    GameObject* behind = cube("behind", side + Vector3(0, 0, -20));
    EXPECT_FALSE(MyTool::ObjIsInView(behind, cam));
    GameObject* hidden = cube("hidden", side + Vector3(0, 0, 15));  // "seen" stands in front of it
    EXPECT_FALSE(MyTool::ObjIsInView(hidden, cam));
}

TEST_F(Services, UiLookAtPointsTheUpAxisAlongTheShortenedPosition) {
    GameObject* go = GameObject::Create("arrow");
    go->transform()->localPosition(Vector3(100, 480, 0));  // y becomes 100
    MyTool::SetUIObjLookAt(go);
    Vector3 up = go->transform()->up();
    EXPECT_NEAR(up.x, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(up.y, std::sqrt(0.5f), 1e-4);
    go->transform()->localPosition(Vector3(100, -200, 0));  // not below 0 after moving: -1
    MyTool::SetUIObjLookAt(go);
    up = go->transform()->up();
    EXPECT_NEAR(up.x, 100 / std::sqrt(10001.0f), 1e-4);
    EXPECT_NEAR(up.y, -1 / std::sqrt(10001.0f), 1e-4);
    go->transform()->localPosition(Vector3(100, 0, 0));  // on the axis: not moved
    MyTool::SetUIObjLookAt(go);
    EXPECT_NEAR(go->transform()->up().x, 1, 1e-6);
    EXPECT_NEAR(go->transform()->up().y, 0, 1e-6);
}

TEST_F(Services, TestSceneComponents) {
    GameObject* a = GameObject::Create("a");
    a->transform()->position(Vector3(0, 5, 0));
    GameObject* b = GameObject::Create("b");
    b->transform()->position(Vector3(0, 1.5f, 0));
    a->SetActive(false);
    a->AddComponent<TestScript>()->target = b->transform();
    LogCapture capture;
    a->SetActive(true);
    World::Step(0.02f);
    EXPECT_TRUE(capture.Contains("3.5"));
    auto* conv = GameObject::Create("conv")->AddComponent<StringConversionTest>();
    conv->Test();
    EXPECT_EQ(conv->result, 2.55f);
}

}  // namespace
