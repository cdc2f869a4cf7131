#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_GuideUI.h"
#include "screens/KO_Main_GameUI.h"
#include "sdk/VellUtils.h"
#include "tests/screens/HeardSounds.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;
using screenstest::LevelFlowWorld;

namespace {

class TargetPanel : public LevelFlowWorld {
protected:
    KO_Main_GameUI* Panel() const { return root->main_Game_UI.get(); }
    Transform* Stand() const { return Panel()->showModePar->transform(); }
    // The panel shown again for the loaded level with its full build, as the start screen shows it.
    void Rebuild() {
        Panel()->gameObject()->SetActive(false);
        Panel()->canEnableInit = true;
        Panel()->gameObject()->SetActive(true);
    }
};

// The shown pieces of each of the girl's slots, as one text.
std::string LookOf(GameObject* girl) {
    std::string look;
    Transform* render = girl->transform()->Find("Render");
    if (!render) return look;
    for (Transform* slot : render->children()) {
        look += slot->gameObject()->name + ":";
        for (Transform* piece : slot->children())
            if (piece->gameObject()->activeSelf()) look += piece->gameObject()->name + ",";
        look += " ";
    }
    return look;
}

// A target girl built as the panel builds hers, dressed in a look and posed (a pose can show a piece).
std::string DressedLook(const std::string& look, const std::string& pose) {
    GameObject* holder = GameObject::Create("lookHolder");
    GameObject* girl = ProjectCommonFun::LoadCharaModeAndInit(holder, LoadCharacterType::LevelTargetMode)[0];
    ProjectCommonFun::SetCharacterModeView(girl, look, false);
    ProjectCommonFun::CharacterPlayeAni(girl, pose, 0, false);
    std::string result = LookOf(girl);
    DestroyImmediate(holder);
    return result;
}

// The copies the build hung on a model, by name.
std::vector<std::string> CopiesOn(Transform* model) {
    std::vector<std::string> names;
    for (Transform* c : model->children())
        if (c->gameObject()->name.find("(Clone)") != std::string::npos) names.push_back(c->gameObject()->name);
    return names;
}

bool OnShowModelLayer(Transform* t) {
    if (t->gameObject()->layer != 3) return false;
    for (Transform* c : t->children())
        if (!OnShowModelLayer(c)) return false;
    return true;
}

// What each kind's build shows, over whatever the last level left on the panel.
struct TargetCase {
    int32_t layout;
    bool model;           // the large model panel
    bool picture;         // the goal picture in the centre
    const char* title;    // the one title shown; null where none is chosen
    const char* look;     // the girl's look; null without a girl
    const char* pose;     // the girl's animation state
    float scale;          // the girl's size
    std::vector<std::string> copies;  // what hangs on the girl
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << "layout " << c.layout; }

class TargetOfEachKind : public TargetPanel, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetOfEachKind, ShowsItsPanelsTitleAndModel) {
    const TargetCase& c = GetParam();
    BootAt(c.layout);
    KO_Main_GameUI* p = Panel();
    const bool scene = c.model || c.picture;
    // The last level left everything the other way round.
    p->modelPanel->SetActive(!c.model);
    p->ImgPanel->SetActive(!c.picture);
    p->ImgPanel_center->SetActive(!c.picture);
    p->ImgPanel_side->SetActive(true);
    p->missionBg_mainUI->SetActive(false);
    p->modelPanel->transform()->localPosition({427, 453, 0});
    p->modelPanel->transform()->localScale(Vector3::one() * 0.5f);
    p->missionBg_gameUI->transform()->localPosition({83, 0, 0});
    for (Transform* t : p->modePanelTitle->transform()->children()) t->gameObject()->SetActive(true);
    for (Transform* t : mainUI->showModelPars->transform()->children())
        t->gameObject()->SetActive(t != Stand());
    root->ShowModeScene->SetActive(!scene);
    Rebuild();

    EXPECT_EQ(p->modelPanel->activeSelf(), c.model);
    EXPECT_EQ(p->ImgPanel->activeSelf(), c.picture);
    EXPECT_EQ(root->ShowModeScene->activeSelf(), scene);
    if (c.picture) {
        EXPECT_TRUE(p->ImgPanel_center->activeSelf());
        EXPECT_FALSE(p->ImgPanel_side->activeSelf());
    }
    if (c.model) {
        EXPECT_TRUE(p->missionBg_mainUI->activeSelf());
    }
    if (scene) {
        // The large form's places, the picture levels' hidden model panel too.
        EXPECT_EQ(p->modelPanel->transform()->localPosition(), Vector3::zero());
        EXPECT_EQ(p->modelPanel->transform()->localScale(), Vector3::one());
        EXPECT_EQ(p->missionBg_gameUI->transform()->localPosition(), Vector3(0, 138, 0));
        for (Transform* t : mainUI->showModelPars->transform()->children())
            EXPECT_EQ(t->gameObject()->activeSelf(), t == Stand()) << t->gameObject()->name;
    }
    if (c.title) {
        for (Transform* t : p->modePanelTitle->transform()->children())
            EXPECT_EQ(t->gameObject()->activeSelf(), t->gameObject()->name == c.title) << t->gameObject()->name;
    }
    if (!scene) {
        EXPECT_EQ(Stand()->childCount(), 0);
        return;
    }
    ASSERT_EQ(Stand()->childCount(), 1);
    Transform* model = Stand()->GetChild(0);
    EXPECT_TRUE(OnShowModelLayer(model));
    if (!c.look) return;
    GameObject* girl = model->gameObject();
    EXPECT_EQ(LookOf(girl), DressedLook(c.look, c.pose));
    EXPECT_TRUE(girl->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(c.pose))
        << girl->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name;
    EXPECT_EQ(girl->transform()->localScale(), Vector3::one() * c.scale);
    EXPECT_EQ(CopiesOn(girl->transform()), c.copies);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TargetOfEachKind,
    ::testing::Values(TargetCase{5, true, false, "matchClothes", "level_target_5", "Idle", 1, {}},
                      TargetCase{111, true, false, "matchClothes", "level_target_111", "idle_for_upClothing_38", 1, {}},
                      TargetCase{120, true, false, "matchClothes", "level_target_120", "Idle", 0.8f, {}},
                      TargetCase{2, false, false, nullptr, nullptr, nullptr, 1, {}},
                      TargetCase{4, false, true, nullptr, "level_target_4", "Idle", 1, {}},
                      TargetCase{6, true, false, "growYourEgg", "0", "Idle", 1, {"model_right_egg_2_20(Clone)"}},
                      TargetCase{18, true, false, "growYourMoney", "0", "Idle", 1, {"qianTong_1(Clone)"}},
                      TargetCase{20, true, false, "growYourSnowMan", "level_target_17", "Idle", 1,
                                 {"xueHua_GunXueQiuLevelMode_300(Clone)", "Snowball(Clone)"}},
                      TargetCase{7, true, false, "daBanYourChongWu", nullptr, nullptr, 1, {}}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return "Layout" + std::to_string(info.param.layout); });

TEST_F(TargetPanel, AClothesRaceTurnsTheGirlThenShrinksIntoTheCorner) {
    BootAt(5);
    ASSERT_EQ(Stand()->childCount(), 1);
    EXPECT_TRUE(Panel()->canRotate);
    EXPECT_TRUE(Panel()->modePanelTitle->transform()->Find("matchClothes")->gameObject()->activeSelf());
    EXPECT_TRUE(root->ShowModeScene->activeSelf());
    EXPECT_EQ(Stand()->GetChild(0)->gameObject()->layer, 3);
    float y0 = Stand()->localEulerAngles().y;
    Seconds(0.5f);
    EXPECT_NEAR(std::fmod(Stand()->localEulerAngles().y - y0 + 360, 360), 50, 1.5);
    Panel()->Btn_TransGameStart();
    EXPECT_FALSE(Panel()->canRotate);
    Seconds(0.32f);
    EXPECT_NEAR(Stand()->localEulerAngles().y, 180, 0.5);
    EXPECT_FALSE(root->ShowModeScene->activeSelf());
    Seconds(0.42f);
    EXPECT_FLOAT_EQ(Panel()->modelPanel->transform()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Panel()->missionBg_gameUI->transform()->localPosition().x, 83);
    EXPECT_FALSE(Panel()->missionBg_mainUI->activeSelf());
    // The next level's start shows the large form again.
    Panel()->gameObject()->SetActive(false);
    Panel()->canEnableInit = true;
    Panel()->gameObject()->SetActive(true);
    EXPECT_TRUE(Panel()->missionBg_mainUI->activeSelf());
    EXPECT_EQ(Panel()->modelPanel->transform()->localScale(), Vector3::one());
    EXPECT_EQ(Panel()->modelPanel->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(Panel()->missionBg_gameUI->transform()->localPosition(), Vector3(0, 138, 0));
}

TEST_F(TargetPanel, ARebuildLeavesOneModelAndAResumeBuildsNothing) {
    BootAt(5);
    // The shop's round trip: the panel is shown again for the same level.
    Panel()->gameObject()->SetActive(false);
    Panel()->canEnableInit = true;
    Panel()->gameObject()->SetActive(true);
    EXPECT_EQ(Stand()->childCount(), 1);
    Panel()->gameObject()->SetActive(false);
    Panel()->canEnableInit = false;
    Panel()->gameObject()->SetActive(true);
    EXPECT_EQ(Stand()->childCount(), 1);
    EXPECT_TRUE(Panel()->allTweens.empty());
}

TEST_F(TargetPanel, ACarLevelShowsNoTarget) {
    BootAt(2);
    EXPECT_FALSE(Panel()->modelPanel->activeSelf());
    EXPECT_FALSE(Panel()->ImgPanel->activeSelf());
    EXPECT_EQ(Stand()->childCount(), 0);
}

// Each riding level's pet stands in its place and size on the stand, turning once every 6 s.
struct PetPlace {
    int32_t layout;
    const char* copy;
    Vector3 position;
    float scale;
};
void PrintTo(const PetPlace& p, std::ostream* os) { *os << "layout " << p.layout; }

class PetLevel : public TargetPanel, public ::testing::WithParamInterface<PetPlace> {};

TEST_P(PetLevel, ShowsItsPetInItsPlaceTurning) {
    const PetPlace& c = GetParam();
    BootAt(c.layout);
    ASSERT_EQ(Stand()->childCount(), 1);
    Transform* pet = Stand()->GetChild(0);
    EXPECT_EQ(pet->gameObject()->name, c.copy);
    EXPECT_LT(Vector3::Distance(pet->localPosition(), c.position), 1e-4f);
    EXPECT_EQ(pet->localScale(), Vector3::one() * c.scale);
    EXPECT_TRUE(Panel()->modePanelTitle->transform()->Find("daBanYourChongWu")->gameObject()->activeSelf());
    Seconds(1.5f);
    EXPECT_NEAR(pet->localEulerAngles().y, 90, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PetLevel,
    ::testing::Values(PetPlace{7, "Turtle(Clone)", {0, 0.5f, -3}, 1}, PetPlace{14, "Bird(Clone)", {0, 0.1f, -3}, 1},
                      PetPlace{21, "Snowman(Clone)", {0.04f, 0.65f, -0.2f}, 1},
                      PetPlace{69, "chongWuZuoQi_2_konLong(Clone)", {0, 0.135f, -1.74f}, 1},
                      PetPlace{78, "chongWuZuoQi_1_huiLu(Clone)", {0, -0.52f, -2.15f}, 1},
                      PetPlace{103, "chongWuZuoQi_3_lang(Clone)", {0, 0.135f, -1.74f}, 1},
                      PetPlace{107, "chongWuZuoQi_5_ma(Clone)", {0, 0.135f, -1.74f}, 0.8f},
                      PetPlace{113, "chongWuZuoQi_4_niu(Clone)", {0, 0.135f, -1.74f}, 1},
                      PetPlace{117, "chongWuZuoQi_6_luoTuo(Clone)", {0, 0.135f, -1.74f}, 1}),
    [](const ::testing::TestParamInfo<PetPlace>& info) { return "Layout" + std::to_string(info.param.layout); });

// A pet level's panel hides itself when its shrink ends, in its corner: a resume shows it there.
TEST_F(TargetPanel, APetLevelsPanelHidesInItsCorner) {
    BootAt(7);
    Panel()->Btn_TransGameStart();
    Seconds(0.3f + 0.42f);
    Transform* model = Panel()->modelPanel->transform();
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(model->localScale().x, 0.5f);
    EXPECT_EQ(model->localPosition(), Vector3(427, 453, 0));
    Panel()->canEnableInit = false;
    Panel()->gameObject()->SetActive(true);
    EXPECT_EQ(model->localPosition(), Vector3(427, 453, 0));
}

TEST_F(TargetPanel, GrowingLevelsShowTheirObjectOnTheGirl) {
    BootAt(6);  // an egg
    Transform* girl = Stand()->GetChild(0);
    ASSERT_NE(girl->Find("model_right_egg_2_20(Clone)"), nullptr);
    EXPECT_EQ(girl->Find("model_right_egg_2_20(Clone)")->localScale(), Vector3::one() * 0.6f);
    EXPECT_TRUE(Panel()->modePanelTitle->transform()->Find("growYourEgg")->gameObject()->activeSelf());
}

// The wings, ears and wolf head sit where their layouts put them, not where the other growing levels do.
struct GrownPlace {
    int32_t layout;
    const char* copy;
    Vector3 position;
    Vector3 angles;
    float scale;
};
void PrintTo(const GrownPlace& p, std::ostream* os) { *os << "layout " << p.layout; }

class GrownObject : public TargetPanel, public ::testing::WithParamInterface<GrownPlace> {};

TEST_P(GrownObject, SitsInItsLayoutsPlace) {
    const GrownPlace& c = GetParam();
    BootAt(5, c.layout);
    ASSERT_EQ(Stand()->childCount(), 1);
    Transform* girl = Stand()->GetChild(0);
    Transform* copy = girl->Find(c.copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(Vector3::Distance(copy->localPosition(), c.position), 1e-4f);
    EXPECT_LT(Quaternion::Angle(copy->localRotation(), Quaternion::Euler(c.angles)), 0.01f);
    EXPECT_EQ(copy->localScale(), Vector3::one() * c.scale);
    if (c.layout == 102) {
        Component* mover = copy->gameObject()->GetComponent("GameTool_Left_Right_Move");
        ASSERT_NE(mover, nullptr);
        EXPECT_FALSE(mover->enabled());
    }
    if (c.layout == 106) {
        Transform* egg = girl->Find("model_right_egg_3_20(Clone)");
        ASSERT_NE(egg, nullptr);
        EXPECT_LT(Vector3::Distance(egg->localPosition(), Vector3(0, 0.8f, 0.25f)), 1e-4f);
        EXPECT_EQ(egg->localScale(), Vector3::one() * 0.15f);
    }
    if (c.layout == 121) {
        for (const char* ear : {"Ears_1", "Ears_2"}) {
            Transform* t = copy->Find(ear);
            ASSERT_NE(t, nullptr) << ear;
            EXPECT_EQ(t->localScale(), Vector3::one() * 0.2f) << ear;
        }
        // The ears need the head bare: her face, hair and head wear hide, the head cover shows its first look.
        for (const char* slot : {"Render/Eye shadow", "Render/Face", "Render/glasses", "Render/Hair", "Render/hat",
                                 "Render/mask"}) {
            Transform* t = girl->Find(slot);
            ASSERT_NE(t, nullptr) << slot;
            EXPECT_FALSE(t->gameObject()->activeSelf()) << slot;
        }
        Transform* cover = girl->Find("Render/Head cover");
        ASSERT_NE(cover, nullptr);
        for (Transform* look : cover->children())
            EXPECT_EQ(look->gameObject()->activeSelf(), look->gameObject()->name == "Head cover_1")
                << look->gameObject()->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GrownObject,
                         ::testing::Values(GrownPlace{106, "chiBang(Clone)", {0, 1.5f, -1.5f}, {0, 180, 0}, 0.35f},
                                           GrownPlace{121, "erDuoBody(Clone)", {0, 1.7f, -0.25f}, {0, 0, 0}, 1.0f},
                                           GrownPlace{102, "model_right_egg_3_20(Clone)", {0, 1.3f, -1.5f},
                                                      {0, 180, 0}, 3.5f}),
                         [](const ::testing::TestParamInfo<GrownPlace>& info) {
                             return "Layout" + std::to_string(info.param.layout);
                         });

// A growing level's girl stands on the show-model layer, in the kept won look, posed for it: under the long
// skirt of that look her legs show bare.
class KeptLook : public TargetPanel, public ::testing::WithParamInterface<int32_t> {};

TEST_P(KeptLook, AGrowingLevelsGirlWearsTheKeptLookOnTheShowModelLayer) {
    BootAt(GetParam());
    GameObject* holder = GameObject::Create("wonHolder");
    GameObject* won = ProjectCommonFun::LoadCharaModeAndInit(holder, LoadCharacterType::LevelPlayerMode)[0];
    ASSERT_NE(won, nullptr);
    ProjectCommonFun::SetCharacterModeView(won, "level_target_4", false);
    MyTool::ShowObjTargetChildObj(won->transform()->Find("Render/Hair")->gameObject(), "hair_14");
    ASSERT_TRUE(GuoGuanLevelPlayerModePar::Instance);
    GuoGuanLevelPlayerModePar::Instance->BirthGuoGuanLevelPlayerMode(won);
    Rebuild();
    ASSERT_EQ(Stand()->childCount(), 1);
    GameObject* girl = Stand()->GetChild(0)->gameObject();
    EXPECT_EQ(girl->layer, 3);
    EXPECT_EQ(girl->transform()->Find("Render/Hair")->gameObject()->layer, 3);
    EXPECT_TRUE(girl->transform()->Find("Render/Hair/hair_14")->gameObject()->activeSelf());
    EXPECT_TRUE(girl->transform()->Find("Render/downClothing/downClothing_11")->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeptLook, ::testing::Values(6, 18),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return "Layout" + std::to_string(info.param);
                         });

TEST_F(TargetPanel, LayoutsWithoutAGrownObjectShowTheGirlAlone) {
    BootAt(5, 122);
    EXPECT_EQ(root->gameUI->levelType, LevelType::danRenJianDanMode);
    ASSERT_EQ(Stand()->childCount(), 1);
    for (Transform* c : Stand()->GetChild(0)->children()) EXPECT_EQ(c->gameObject()->name.find("Clone"), std::string::npos);
}

TEST_F(TargetPanel, APictureLevelShrinksItsPictureThenShowsTheGirlInTheCorner) {
    BootAt(4);
    // The last clothes race's large form left its background; the corner's picture of another level stood.
    Panel()->missionBg_mainUI->SetActive(true);
    Transform* side = Panel()->ImgPanel_side->transform();
    side->Find("Level_8")->gameObject()->SetActive(true);
    Transform* center = Panel()->ImgPanel_center->transform();
    EXPECT_TRUE(center->Find("Level_4")->gameObject()->activeSelf());
    EXPECT_FALSE(center->Find("Level_8")->gameObject()->activeSelf());
    EXPECT_EQ(center->localPosition(), Vector3(0, 370, 0));
    EXPECT_FALSE(Panel()->modelPanel->activeSelf());
    EXPECT_TRUE(root->ShowModeScene->activeSelf());
    Panel()->Btn_TransGameStart();
    Seconds(0.42f);
    EXPECT_FALSE(center->gameObject()->activeSelf());
    EXPECT_FALSE(root->ShowModeScene->activeSelf());
    EXPECT_TRUE(Panel()->modelPanel->activeSelf());
    EXPECT_EQ(Panel()->modelPanel->transform()->localPosition(), Vector3(427, 453, 0));
    EXPECT_FLOAT_EQ(Panel()->missionBg_gameUI->transform()->localPosition().x, 83);
    EXPECT_NEAR(Stand()->localEulerAngles().y, 180, 0.01);
    EXPECT_FALSE(Panel()->missionBg_mainUI->activeSelf());
    // The girl stands for the picture in the corner: no picture there.
    EXPECT_TRUE(side->gameObject()->activeSelf());
    for (Transform* t : side->children()) EXPECT_FALSE(t->gameObject()->activeSelf()) << t->gameObject()->name;
}

// Leaving the panel on its way to the corner stops it where it is, and takes the progress icons away.
TEST_F(TargetPanel, LeavingOnTheWayToTheCornerStopsItThere) {
    BootAt(5);
    ASSERT_TRUE(Panel()->showLevelIcons->activeSelf());
    Panel()->Btn_TransGameStart();
    Seconds(0.3f + 0.1f);  // turned, shrinking and moving
    Transform* model = Panel()->modelPanel->transform();
    const Vector3 scale = model->localScale();
    const Vector3 at = model->localPosition();
    ASSERT_GT(scale.x, 0.5f);
    Panel()->gameObject()->SetActive(false);
    EXPECT_FALSE(Panel()->showLevelIcons->activeSelf());
    EXPECT_FALSE(Panel()->showLevelIcons_progross->activeSelf());
    EXPECT_TRUE(Panel()->allTweens.empty());
    Seconds(0.5f);
    EXPECT_EQ(model->localScale(), scale);
    EXPECT_EQ(model->localPosition(), at);
}

// Growing levels hide the panel 0.2 s after the turn: the girl grows her object on the track.
class GrowingLevel : public TargetPanel, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GrowingLevel, HidesThePanelAfterTheTurn) {
    BootAt(GetParam());
    Panel()->Btn_TransGameStart();
    Seconds(0.3f + 0.1f);
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
    Seconds(0.14f);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Layouts, GrowingLevel, ::testing::Values(6, 18),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return "Layout" + std::to_string(info.param);
                         });

class Guide : public LevelFlowWorld {
protected:
    KO_GuideUI* Tutorial() const { return root->guideUI.get(); }
    bool Plays(const char* state) const { return Tutorial()->animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
    bool Wears(const Ref<GameObject>& group, const char* item) const {
        return group->transform()->Find(item)->gameObject()->activeSelf();
    }
};

TEST_F(Guide, ATapClosesOnlyAfterTheFirstPassAndStartsTheLevel) {
    BootAt(1);
    PressPlay();
    ASSERT_TRUE(Tutorial()->gameObject()->activeSelf());
    EXPECT_TRUE(Tutorial()->guideScne->activeSelf());
    EXPECT_TRUE(Tutorial()->targetImgs->transform()->Find("targetImgs_1")->gameObject()->activeSelf());
    Tutorial()->Btn_Close_FullScreen();
    EXPECT_TRUE(Tutorial()->gameObject()->activeSelf());
    EXPECT_FALSE(Tutorial()->slide_left->activeSelf());
    Seconds(1.2f);  // the swipe-left hint shows while the girl moves
    EXPECT_TRUE(Tutorial()->slide_left->activeSelf());
    EXPECT_FALSE(Tutorial()->canFullScreenClose);
    // Its hand slides from (278, -84) to x -8 each second; the right one's from (-122, -87) to x 125.
    const Vector3 left = Tutorial()->slide_left_hang->transform()->localPosition();
    EXPECT_FLOAT_EQ(left.y, -84);
    EXPECT_LT(left.x, 278);
    EXPECT_GT(left.x, 200);
    // 0.5 + 0.6 + 1.59 (the left swipe) + 2.64 + 1.89 (the right swipe) + 0.6 s: the first pass is over.
    Seconds(4.3f);
    ASSERT_TRUE(Tutorial()->slide_right->activeSelf());
    const Vector3 right = Tutorial()->slide_right_hang->transform()->localPosition();
    EXPECT_FLOAT_EQ(right.y, -87);
    EXPECT_GT(right.x, -122);
    EXPECT_LT(right.x, 125);
    Seconds(2.4f);
    EXPECT_TRUE(Tutorial()->canFullScreenClose);
    EXPECT_TRUE(Tutorial()->Hair->transform()->Find("hair_10")->gameObject()->activeSelf());
    EXPECT_TRUE(Tutorial()->upClothing->transform()->Find("upClothing_12")->gameObject()->activeSelf());
    EXPECT_TRUE(Tutorial()->downClothing->transform()->Find("downClothing_20")->gameObject()->activeSelf());
    EXPECT_FALSE(Tutorial()->guide_line_2_right->activeSelf());
    LogCapture log;
    VellUtils::directShowLog = true;
    Tutorial()->Btn_Close_FullScreen();
    EXPECT_TRUE(log.Contains("上报自定义事件:第一关_关闭新手教程"));
    EXPECT_FALSE(Tutorial()->gameObject()->activeSelf());
    EXPECT_FALSE(Tutorial()->guideScne->activeSelf());
    EXPECT_TRUE(root->gameUI->gameObject()->activeSelf());
}

TEST_F(Guide, TheRepeatingDemonstrationKeepsOnlyTheTweensOfItsCurrentPass) {
    BootAt(1);
    PressPlay();
    ASSERT_TRUE(Tutorial()->gameObject()->activeSelf());
    // A pass lasts 0.5 + 0.6 + 1.59 + 2.64 + 1.89 + 0.6 s and the pause of 1 s; measured mid-pass each time.
    constexpr float kPass = 8.82f;
    Seconds(kPass + 3);
    const size_t second = Tutorial()->allTweens.size();
    Seconds(4 * kPass);
    EXPECT_LE(Tutorial()->allTweens.size(), second) << "five passes later";
    EXPECT_LE(second, 12u);
}

// A pass: the girl waits in her idle, runs, swipes to the first gate (which goes, her hair changes), runs, swipes to
// the second (her outfit changes), runs on and stands in her idle; the camera follows her at its distance. Then the
// pass starts over: the gates back, the girl at the start in her first look.
TEST_F(Guide, TheDemonstrationRunsItsPassAndStartsOverInItsFirstLook) {
    BootAt(1);
    PressPlay();
    KO_GuideUI* guide = Tutorial();
    ASSERT_TRUE(guide->gameObject()->activeSelf());
    Transform* girl = guide->guide_player->transform();
    Transform* cam = guide->guideCamera->transform();
    const float behind = cam->position().z - girl->position().z;
    ASSERT_GT(std::abs(behind), 1);
    Seconds(1);
    EXPECT_TRUE(Plays("Run"));
    EXPECT_GT(girl->localPosition().z, 0);
    Seconds(2);  // past the first gate
    EXPECT_FALSE(guide->guide_line_1_right->activeSelf());
    EXPECT_NEAR(cam->position().z, girl->position().z + behind, 0.1f);  // a frame behind her run
    Seconds(5);  // the pass is over, not yet begun again
    EXPECT_TRUE(Plays("Idle"));
    EXPECT_TRUE(Wears(guide->upClothing, "upClothing_12"));
    Seconds(0.9f);  // 8.82 s: the second pass
    EXPECT_TRUE(guide->guide_line_1_right->activeSelf());
    EXPECT_TRUE(guide->guide_line_2_right->activeSelf());
    EXPECT_EQ(girl->localPosition(), Vector3::zero());
    EXPECT_TRUE(Wears(guide->Hair, "hair_0"));
    EXPECT_TRUE(Wears(guide->upClothing, "upClothing_0"));
    EXPECT_TRUE(Wears(guide->downClothing, "downClothing_0"));
    EXPECT_FALSE(Wears(guide->Hair, "hair_10"));
}

// Closed mid-pass the demonstration stops where it was (a run, the left swipe, the right swipe); opened again it
// starts from its first step, its hints hidden.
TEST_F(Guide, ClosingStopsTheDemonstrationAndOpeningStartsItOver) {
    BootAt(1);
    PressPlay();
    KO_GuideUI* guide = Tutorial();
    GameObject* screen = guide->gameObject();
    Transform* girl = guide->guide_player->transform();
    for (float at : {0.8f, 1.5f, 6.0f}) {
        SCOPED_TRACE(at);
        Seconds(at);
        screen->SetActive(false);
        const Vector3 stopped = girl->localPosition();
        ASSERT_GT(stopped.z, 0);
        Seconds(0.5f);
        EXPECT_EQ(girl->localPosition(), stopped);
        screen->SetActive(true);
        EXPECT_EQ(girl->localPosition(), Vector3::zero());
        EXPECT_FALSE(guide->slide_left->activeSelf());
        EXPECT_FALSE(guide->slide_right->activeSelf());
        EXPECT_TRUE(guide->guide_line_1_right->activeSelf());
        EXPECT_TRUE(Wears(guide->Hair, "hair_0"));
    }
}

// The close button clicks, starts the level and reports the first level's tutorial closed.
TEST_F(Guide, TheCloseButtonClicksAndReportsTheFirstLevelsTutorialClosed) {
    BootAt(1);
    PressPlay();
    LogCapture log;
    VellUtils::directShowLog = true;
    EXPECT_TRUE(screenstest::Clicks([&] { Tutorial()->Btn_Close(); }));
    EXPECT_TRUE(log.Contains("上报自定义事件:第一关_关闭新手教程"));
    EXPECT_FALSE(Tutorial()->gameObject()->activeSelf());
    EXPECT_TRUE(root->gameUI->gameObject()->activeSelf());
}

TEST_F(Guide, TheAutoPlaySwitchOpensAndClosesItInOneStep) {
    BootAt(1);
    mainUI->isAutoEnterLevel_1 = true;
    PressPlay();
    EXPECT_FALSE(Tutorial()->gameObject()->activeSelf());
    EXPECT_EQ(save->HasWatchLevel_1_Guide(), 1);
    EXPECT_TRUE(root->gameUI->gameObject()->activeSelf());
}

TEST_F(Guide, Layout501RunsTheSecondVariantThroughTheRawImage) {
    BootAt(1, 501);
    EXPECT_EQ(mainUI->currLocalLevelNum, 501);
    PressPlay();
    ASSERT_TRUE(Tutorial()->gameObject()->activeSelf());
    EXPECT_TRUE(Tutorial()->targetImgs->transform()->Find("targetImgs_501")->gameObject()->activeSelf());
    EXPECT_FALSE(Tutorial()->targetImgs->transform()->Find("targetImgs_1")->gameObject()->activeSelf());
    EXPECT_TRUE(Plays("idle_tiTai"));
    auto* cam = Tutorial()->guideCamera->GetComponent<Camera>();
    ASSERT_NE(cam->targetTexture(), nullptr);
    EXPECT_EQ(static_cast<Texture*>(cam->targetTexture()), Tutorial()->rawImage->texture());
    EXPECT_FLOAT_EQ(KO_GuideUI::GetTweenTime(2), 0.6f);
    EXPECT_FLOAT_EQ(KO_GuideUI::GetTweenTime(0), 0.1f);
}

}  // namespace
