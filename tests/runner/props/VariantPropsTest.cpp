// The props that pick their version when they come up: the lipstick colour, bone physics, and the target-outfit
// video point or the rival's row in its place.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/BonePhysics.h"
#include "runner/props/SmallProps.h"
#include "runner/props/VedioGetTargetChara.h"
#include "screens/KO_MainUI.h"
#include "sdk/VellUtils.h"
#include "tests/runner/RunnerWorld.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using runnertest::At;
using setpiecetest::Node;

namespace {

class VariantProps : public runnertest::RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        setpiecetest::SdkReset();
    }
    void TearDown() override {
        setpiecetest::SdkReset();
        Application::platform(platform_);
        RunnerTest::TearDown();
    }
    RuntimePlatform platform_ = Application::platform();
};

struct LipstickCase {
    int32_t layout;
    bool onlyLipstickShown;
};

class Lipstick : public VariantProps, public ::testing::WithParamInterface<LipstickCase> {};

TEST_P(Lipstick, TheLipstickLayoutsShowOnlyTheLipstickColour) {
    mainUI->currLocalLevelNum = GetParam().layout;
    GameObject* tool = Node(nullptr, "kouHongTool");
    tool->SetActive(false);
    GameObject* lipstick = Node(tool, "kouHongTou_1");
    lipstick->SetActive(false);
    GameObject* other = Node(tool, "kouHongTou_2");
    tool->AddComponent<ShowKouHongToolColor>();
    tool->SetActive(true);
    EXPECT_EQ(lipstick->activeSelf(), GetParam().onlyLipstickShown);
    EXPECT_EQ(other->activeSelf(), !GetParam().onlyLipstickShown);
}

INSTANTIATE_TEST_SUITE_P(Table, Lipstick,
                         ::testing::Values(LipstickCase{9, true}, LipstickCase{33, true}, LipstickCase{119, true},
                                           LipstickCase{65, false}, LipstickCase{10, false}));

TEST_F(VariantProps, BonePhysicsRunsExceptInABrowserPlayer) {
    for (RuntimePlatform p : {RuntimePlatform::Android, RuntimePlatform::WebGLPlayer, RuntimePlatform::LinuxPlayer}) {
        Application::platform(p);
        GameObject* hair = Node(nullptr, "hair");
        auto* bones = hair->AddComponent<BonePhysics>();
        bones->enabled(p == RuntimePlatform::WebGLPlayer);
        GameObject* go = Node(nullptr, "switch");
        go->SetActive(false);
        go->AddComponent<ActiveDynamianBone>()->bonePhysics = bones;
        go->SetActive(true);
        EXPECT_EQ(bones->enabled(), p != RuntimePlatform::WebGLPlayer);
    }
}

// A level scene whose first child is the level root, with a video point at playerLine/5/group/model and a
// rival row aiLine/5 of rivalChildren children.
class TargetOutfitPoint : public VariantProps {
protected:
    void Build(int rivalChildren, bool onRivalLine = false) {
        GameObject* scene = Node(nullptr, "LevelScene");
        root->levelScene = scene;
        levelRoot = Node(scene, "Level_12");
        Node(Node(levelRoot, "localLevelNum"), "1");
        GameObject* lines = Node(Node(levelRoot, "GameTools"), "GameTools_1");
        row = Node(Node(lines, onRivalLine ? "aiLine" : "playerLine"), "5");
        group = Node(row, "group");
        group->SetActive(false);
        std::vector<GameObject*> built =
            ProjectCommonFun::LoadCharaModeAndInit(group, LoadCharacterType::LevelTargetMode);
        model = built.at(0);
        // The runner's contact switches this trigger off; the point still hears the girl.
        model->name = "playerMode_vedioGetTarget";
        Node(model, "playerMode_vedioGetTargetTouchPlayerTri");
        auto* box = model->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size(Vector3(4, 2, 4));
        prop = model->AddComponent<VedioGetTargetChara>();
        GameObject* rivalRow = Node(Node(lines, "aiLine"), "5");
        for (int i = 0; i < rivalChildren; ++i) Node(rivalRow, "door_right_hair_" + std::to_string(i + 1) + "_1");
    }
    GameObject* levelRoot = nullptr;
    GameObject* row = nullptr;
    GameObject* group = nullptr;
    GameObject* model = nullptr;
    VedioGetTargetChara* prop = nullptr;
};

TEST_F(TargetOutfitPoint, WithTheSwitchOnAndTheSdkReadyThePointStaysDressedInTheTargetOutfit) {
    setpiecetest::SdkReady(R"({"showVedioGetTargetClothes":"true"})");
    Build(2);
    group->SetActive(true);
    Frames(1);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_EQ(row->transform()->childCount(), 1);
    // Dressed as the layout's target look "level_target_1".
    GameObject* expected = Node(nullptr, "expected");
    GameObject* reference = ProjectCommonFun::LoadCharaModeAndInit(expected, LoadCharacterType::LevelTargetMode)[0];
    ProjectCommonFun::SetCharacterModeView(reference, "level_target_1", false);
    for (const char* piece : {"Render/upClothing/upClothing_12", "Render/downClothing/downClothing_20"}) {
        ASSERT_NE(At(model, piece), nullptr) << piece;
        EXPECT_TRUE(At(model, piece)->activeSelf()) << piece;
        EXPECT_EQ(At(model, piece)->activeSelf(), At(reference, piece)->activeSelf()) << piece;
    }
}

struct ReplaceCase {
    const char* config;
    bool sdkReady;
    int rivalChildren;
    int expectCopies;
    bool rivalRowHidden = false;  // the rival's row objects are hidden when the point is replaced
};

class TargetOutfitReplaced : public TargetOutfitPoint, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(TargetOutfitReplaced, OtherwiseTheRivalsRowTakesItsPlace) {
    const ReplaceCase& c = GetParam();
    if (c.sdkReady)
        setpiecetest::SdkReady(c.config);
    else
        setpiecetest::SdkNotReady(c.config);
    Build(c.rivalChildren);
    if (c.rivalRowHidden)
        for (Transform* t : At(levelRoot, "GameTools/GameTools_1/aiLine/5")->transform()->children()) t->gameObject()->SetActive(false);
    group->SetActive(true);
    EXPECT_FALSE(group->activeSelf());
    ASSERT_EQ(row->transform()->childCount(), 1 + c.expectCopies);
    for (int i = 0; i < c.expectCopies; ++i) {
        GameObject* copy = row->transform()->GetChild(1 + i)->gameObject();
        EXPECT_EQ(copy->name, "door_right_hair_" + std::to_string(i + 1) + "_1");
        EXPECT_TRUE(copy->activeSelf());
    }
    // A later ready changes nothing.
    setpiecetest::EmitReady();
    EXPECT_FALSE(group->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TargetOutfitReplaced,
    ::testing::Values(ReplaceCase{R"({"showVedioGetTargetClothes":"false"})", true, 2, 2},
                      // The JSON boolean reads "True": off.
                      ReplaceCase{R"({"showVedioGetTargetClothes":true})", true, 3, 2},
                      // Not ready at activation: replaced even though the switch is on.
                      ReplaceCase{R"({"showVedioGetTargetClothes":"true"})", false, 1, 1},
                      // No rival row children: nothing copied, the point still goes.
                      ReplaceCase{R"({})", true, 0, 0},
                      // The copies show even when the rival's row is hidden.
                      ReplaceCase{R"({})", true, 2, 2, true}));

TEST_F(TargetOutfitPoint, WithAdsOffThePointIsAlwaysReplaced) {
    setpiecetest::SdkReady(R"({"showVedioGetTargetClothes":"true"})");
    VellUtils::openAd = false;
    Build(2);
    group->SetActive(true);
    EXPECT_FALSE(group->activeSelf());
    EXPECT_EQ(row->transform()->childCount(), 3);
}

TEST_F(TargetOutfitPoint, OnTheRivalsLineThePointRemovesItselfAndLogs) {
    setpiecetest::SdkReady(R"({"showVedioGetTargetClothes":"true"})");
    Build(2, true);
    LogCapture log;
    group->SetActive(true);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(log.Contains("道具布置错误，不能把视频获取目标道具放在aiLine。"));
}

TEST_F(TargetOutfitPoint, ThePointTurnsToThePlayerOnceSheEntersItsTrigger) {
    setpiecetest::SdkReady(R"({"showVedioGetTargetClothes":"true"})");
    LoadLevel(12, LevelType::matchClother_normal, true);
    Build(0);
    model->transform()->position(Vector3(3, 0, 10));
    group->SetActive(true);
    // The rival passing does nothing.
    rival->playerSum->transform()->position(Vector3(3, 0, 10));
    Frames(3);
    EXPECT_FALSE(prop->canCheckLookAtPlayer);
    // Her contact switched the trigger off, as a runner does with any trigger it touches; in a level she runs on
    // her own line and the player meets the point untouched.
    model->GetComponent<BoxCollider>()->enabled(true);
    rival->playerSum->transform()->position(Vector3(30, 0, 0));
    player->playerSum->transform()->position(Vector3(3, 0, 9));
    Frames(3);
    EXPECT_TRUE(prop->canCheckLookAtPlayer);
    EXPECT_FALSE(At(model, "playerMode_vedioGetTargetTouchPlayerTri")->activeSelf());
    player->playerSum->transform()->position(Vector3(0, 0, 10));
    Frames(1);
    EXPECT_NEAR((model->transform()->forward() - Vector3(-1, 0, 0)).magnitude(), 0, 1e-4);
}

}  // namespace
