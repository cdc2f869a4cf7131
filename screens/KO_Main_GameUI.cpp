/*
 * Builds the loaded level's target and shows it on a panel: a dressed girl, a pet or a picture,
 * picked by the HUD's level kind and the layout's own number. Activation empties the stand, builds
 * the new model and sets the large form; Btn_TransGameStart later shrinks the panel into the
 * corner or hides it. The running tweens share one list, which deactivation kills. The level has
 * to be loaded before activation, because its kind and number are read at that moment. Two
 * lock-tip buttons complete the screen.
 */
#include "screens/KO_Main_GameUI.h"

#include "engine/core/Time.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_TipUI.h"
#include "screens/LevelTables.h"
#include "screens/ScreenCommon.h"

using namespace engine;
using screens::Show;
using screens::ShowScreen;

namespace {

// The layer for the models on the stand. It is set recursively, so objects attached to a girl must
// be parented to her before the call or they would keep their own layer.
constexpr int kShowModelLayer = 3;
constexpr const char* kStep = "the target panel";

// The scene the target's model is shown in.
void ShowModelScene(bool on) {
    if (ProjectStart* root = ProjectStart::Get(kStep)) Show(root->ShowModeScene, on);
}

// Overwrites position, rotation and scale together. A caller that wants to keep the rotation
// passes the object's current angles back in.
void Place(GameObject* go, Vector3 localPosition, Vector3 localEuler, float scale) {
    Transform* t = go->transform();
    t->localPosition(localPosition);
    t->localEulerAngles(localEuler);
    t->localScale(Vector3::one() * scale);
}

// The levels whose goal is a picture (kinds 2 and 6); after the picture shrinks, the girl shows in the corner.
bool IsPictureLevel(int32_t level) {
    // Consulted twice and both answers must agree: OnEnable builds the hidden girl for these
    // levels, and ToCornerForm reveals her. Level 16 is in the list, level 17 is not.
    for (int32_t n : {4, 8, 11, 16, 32, 66, 70, 74, 501})
        if (n == level) return true;
    return false;
}

// Placement of the grown object on the panel's girl (kind 3).
struct GrownPlacement {
    int32_t level;
    const char* title;
};
// Only titles that differ from the default are listed; an egg-kind level that is missing here
// keeps "growYourEgg".
constexpr GrownPlacement kGrownTitles[] = {
    {102, "growYourWolf"}, {77, "growYourGift"}, {106, "growYourWings"}, {121, "growYourEars"}};

// The pets of the riding levels (kind 5): asset, look, local position, scale.
enum class PetLook { Turtle, Bird, Snowman, Mount };
// The look selects which dressing function BuildPet calls, so it has to suit the asset named in
// the same row.
struct PetRow {
    int32_t level;
    const char* resource;
    PetLook look;
    Vector3 localPosition;
    float scale;
};
// Rows are matched by exact level number. A riding level without a row gets its title and large
// form, but no pet.
const PetRow kPets[] = {
    {7, "Prefabs/zuoQiChongWus/wuGun_1/Turtle", PetLook::Turtle, {0, 0.5f, -3}, 1},
    {14, "Prefabs/zuoQiChongWus/xiaoNiao/Bird", PetLook::Bird, {0, 0.1f, -3}, 1},
    {21, "Prefabs/zuoQiChongWus/snowMan/Snowman", PetLook::Snowman, {0.04f, 0.65f, -0.2f}, 1},
    {69, "Prefabs/zuoQiChongWus/chongWuZuoQi_2_konLong/chongWuZuoQi_2_konLong", PetLook::Mount, {0, 0.135f, -1.74f}, 1},
    {78, "Prefabs/zuoQiChongWus/chongWuZuoQi_1_huiLu/chongWuZuoQi_1_huiLu", PetLook::Mount, {0, -0.52f, -2.15f}, 1},
    {103, "Prefabs/zuoQiChongWus/chongWuZuoQi_3_lang/chongWuZuoQi_3_lang", PetLook::Mount, {0, 0.135f, -1.74f}, 1},
    {107, "Prefabs/zuoQiChongWus/chongWuZuoQi_5_ma/chongWuZuoQi_5_ma", PetLook::Mount, {0, 0.135f, -1.74f}, 0.8f},
    {113, "Prefabs/zuoQiChongWus/chongWuZuoQi_4_niu/chongWuZuoQi_4_niu", PetLook::Mount, {0, 0.135f, -1.74f}, 1},
    {117, "Prefabs/zuoQiChongWus/chongWuZuoQi_6_luoTuo/chongWuZuoQi_6_luoTuo", PetLook::Mount, {0, 0.135f, -1.74f}, 1},
};

// Returns null when the template is missing, so callers test the copy before placing it. The
// parent is used without a test and must exist.
GameObject* CopyOf(const std::string& resource, GameObject* parent) {
    GameObject* tpl = ProjectCommonFun::LoadOtherRes<GameObject>(resource);
    return tpl ? Instantiate(tpl, parent->transform(), false) : nullptr;
}

// Dresses the panel's girl in a look and copies the kept won look onto her.
void DressWithKeptLook(GameObject* girl, const std::string& look) {
    // The base look goes on first and the kept one second; in the other order the base look would
    // be applied over the kept one.
    ProjectCommonFun::SetCharacterModeView(girl, look, false);
    ProjectCommonFun::SetCharacterPlayerStarLevelView(girl);
}

}  // namespace

// The running tweens are left out on purpose: sharing them would let the copy's OnDisable stop the
// original's animation. A new field has to be added to this list by hand, or a copy starts with
// its default.
KO_Main_GameUI::KO_Main_GameUI(const KO_Main_GameUI& o)
    : Behaviour(o),
      modelPanel(o.modelPanel),
      ImgPanel(o.ImgPanel),
      ImgPanel_center(o.ImgPanel_center),
      ImgPanel_side(o.ImgPanel_side),
      showModePar(o.showModePar),
      missionBg_mainUI(o.missionBg_mainUI),
      missionBg_gameUI(o.missionBg_gameUI),
      modePanelTitle(o.modePanelTitle),
      canRotate(o.canRotate),
      lty(o.lty),
      curLevel(o.curLevel),
      canEnableInit(o.canEnableInit),
      cnObjs(o.cnObjs),
      enObjs(o.enObjs),
      showLevelIcons(o.showLevelIcons),
      showLevelIcons_progross(o.showLevelIcons_progross),
      showLevelIcons_valLine(o.showLevelIcons_valLine),
      showLevelIcons_node_2(o.showLevelIcons_node_2),
      showLevelIcons_node_3(o.showLevelIcons_node_3),
      showLevelIcons_node_level8_off(o.showLevelIcons_node_level8_off),
      showLevelIcons_node_level45_off(o.showLevelIcons_node_level45_off) {}

// Each field is visited under the name given as text. The tween list is absent because it is
// running state, and a new field that should be visited needs its own line.
void KO_Main_GameUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("modelPanel", modelPanel);
    v("ImgPanel", ImgPanel);
    v("ImgPanel_center", ImgPanel_center);
    v("ImgPanel_side", ImgPanel_side);
    v("showModePar", showModePar);
    v("missionBg_mainUI", missionBg_mainUI);
    v("missionBg_gameUI", missionBg_gameUI);
    v("modePanelTitle", modePanelTitle);
    v("canRotate", canRotate);
    v("lty", lty);
    v("curLevel", curLevel);
    v("canEnableInit", canEnableInit);
    v("cnObjs", cnObjs);
    v("enObjs", enObjs);
    v("showLevelIcons", showLevelIcons);
    v("showLevelIcons_progross", showLevelIcons_progross);
    v("showLevelIcons_valLine", showLevelIcons_valLine);
    v("showLevelIcons_node_2", showLevelIcons_node_2);
    v("showLevelIcons_node_3", showLevelIcons_node_3);
    v("showLevelIcons_node_level8_off", showLevelIcons_node_level8_off);
    v("showLevelIcons_node_level45_off", showLevelIcons_node_level45_off);
}

void KO_Main_GameUI::Awake() { MyTool::ShowLanguageObjs(cnObjs, enObjs); }

// The list also holds the delayed steps of Btn_TransGameStart, so hiding the panel in the middle
// of the transition cancels what is still pending. Objects stay where the tweens left them.
void KO_Main_GameUI::OnDisable() {
    Show(showLevelIcons, false);
    Show(showLevelIcons_progross, false);
    KillTweenList(allTweens);
}

// Turns the stand by 100 degrees a second, one round in 3.6 seconds, whatever the frame rate. Only
// the clothes kind turns here; pets turn through a tween of their own.
void KO_Main_GameUI::Update() {
    if (lty == LevelType::matchClother_normal && canRotate && showModePar)
        showModePar->transform()->Rotate(Vector3(0, 100 * Time::deltaTime, 0));
}

// ---- building the target ----

GameObject* KO_Main_GameUI::BuildGirl() {
    // Null means that there is no stand or that nothing was built. Callers leave their case at
    // once, before any dressing touches the girl.
    if (!showModePar) return nullptr;
    auto built = ProjectCommonFun::LoadCharaModeAndInit(showModePar.get(), LoadCharacterType::LevelTargetMode);
    return built.empty() ? nullptr : built.front();
}

void KO_Main_GameUI::ShowModelSetUp() {
    ProjectStart* root = ProjectStart::Get(kStep);
    if (!root) return;
    Show(root->ShowModeScene, true);
    if (root->mainUI) MyTool::ShowObjTargetChildObj(root->mainUI->showModelPars.get(), "MainUIModePar");
}

// Undoes the corner form: the panel returns from the corner at half size to the centre at full
// size, and the HUD's mission background goes back from x 83 to x 0. The panel keeps its rotation.
void KO_Main_GameUI::LargeForm() {
    Show(modelPanel, true);
    Show(ImgPanel, false);
    Show(missionBg_mainUI, true);
    if (modelPanel) Place(modelPanel.get(), Vector3::zero(), modelPanel->transform()->localEulerAngles(), 1);
    if (missionBg_gameUI) missionBg_gameUI->transform()->localPosition({0, 138, 0});
}

void KO_Main_GameUI::ShowTitle(const char* title) { MyTool::ShowObjTargetChildObj(modePanelTitle.get(), title); }

// With canEnableInit off, activation rebuilds nothing and the panel returns as it was left.
// Otherwise kind and number are taken afresh, since the level may have changed while the panel was
// hidden.
void KO_Main_GameUI::OnEnable() {
    if (!canEnableInit) return;
    // The target is the loaded level's.
    if (!ProjectStart::Has(kStep, &ProjectStart::gameUI, &ProjectStart::mainUI)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    lty = root->gameUI->levelType;
    curLevel = root->mainUI->currLocalLevelNum;
    // The model scene goes off first, so kinds that do not call ShowModelSetUp leave it hidden.
    // The loop below walks a copy of the child list because DestroyImmediate changes the real one
    // while it runs.
    Show(root->ShowModeScene, false);
    // The stand holds only this level's model, whichever way the last one left it (a shop round trip included).
    if (showModePar)
        for (Transform* child : std::vector<Transform*>(showModePar->transform()->children()))
            DestroyImmediate(child->gameObject());

    // The name of the level's target look: layout number 12 gives "level_target_12".
    const std::string target = "level_target_" + std::to_string(curLevel);
    switch (lty) {
        case LevelType::matchClother_normal: {
            ShowModelSetUp();
            GameObject* girl = BuildGirl();
            if (!girl) break;
            MyTool::SetLayerRecursively(girl, kShowModelLayer);
            ProjectCommonFun::SetCharacterModeView(girl, target, false);
            LargeForm();
            ShowTitle("matchClothes");
            canRotate = true;
            // Three levels need a different idle animation for their clothes; the rest of this
            // kind use "Idle".
            const bool upClothingIdle = curLevel == 111 || curLevel == 118 || curLevel == 119;
            ProjectCommonFun::CharacterPlayeAni(girl, upClothingIdle ? "idle_for_upClothing_38" : "Idle", 0, false);
            if (curLevel == 120) girl->transform()->localScale(Vector3::one() * 0.8f);
            break;
        }
        case LevelType::carLevel:
            Show(modelPanel, false);
            Show(ImgPanel, false);
            break;
        case LevelType::randomSelectClother_alone:
        case LevelType::randomSelectClother_playerAi:
            Show(modelPanel, false);
            Show(ImgPanel, true);
            Show(ImgPanel_center, true);
            Show(ImgPanel_side, false);
            // Brings the picture back from the end of the last transition, where it stood at (427,
            // 600) with scale 0.4.
            if (ImgPanel_center) {
                Place(ImgPanel_center.get(), {0, 370, 0}, ImgPanel_center->transform()->localEulerAngles(), 1);
                MyTool::ShowObjTargetChildObj(ImgPanel_center.get(), "Level_" + std::to_string(curLevel));
            }
            break;
        case LevelType::danRenJianDanMode: {
            ShowModelSetUp();
            GameObject* girl = BuildGirl();
            if (!girl) break;
            // Comes before the layer call below, so the grown object receives the show-model layer
            // together with the girl.
            BuildGrownObject(girl);
            MyTool::SetLayerRecursively(girl, kShowModelLayer);
            // The holder of the won look may be absent or empty. In either case the girl wears
            // look "0"; otherwise she starts from the level's target look.
            GuoGuanLevelPlayerModePar* kept = GuoGuanLevelPlayerModePar::Instance.get();
            DressWithKeptLook(girl, kept && kept->GetGuoGuanLevelPlayerMode() ? target : "0");
            // Runs after the dressing so that this choice of head parts has the last word: the
            // listed slots are hidden and a single head cover remains.
            if (curLevel == 121) {
                for (const char* slot : {"Render/Eye shadow", "Render/Face", "Render/glasses", "Render/Hair", "Render/hat",
                                         "Render/mask"})
                    if (Transform* t = girl->transform()->Find(slot)) t->gameObject()->SetActive(false);
                if (Transform* t = girl->transform()->Find("Render/Head cover"))
                    MyTool::ShowObjTargetChildObj(t->gameObject(), "Head cover_1");
            }
            LargeForm();
            const char* title = "growYourEgg";
            // The default stands unless the table has the level: 77 turns it into "growYourGift",
            // while 122 keeps "growYourEgg".
            for (const GrownPlacement& g : kGrownTitles)
                if (g.level == curLevel) title = g.title;
            ShowTitle(title);
            canRotate = false;
            ProjectCommonFun::CharacterPlayeAni(girl, "Idle", 0, false);
            break;
        }
        case LevelType::danRenJianQianMode: {
            ShowModelSetUp();
            GameObject* girl = BuildGirl();
            if (!girl) break;
            DressWithKeptLook(girl, "0");
            if (curLevel == 18) {
                if (GameObject* barrel = CopyOf("Prefabs/OtherRes/qianTong_1", girl))
                    Place(barrel, {0, -0.488f, -0.035f}, Vector3::zero(), 0.5f);
            }
            // Level 20 is dressed a second time, over look "0", in the look named after level 17.
            // The snow and the ball are then placed relative to the girl.
            if (curLevel == 20) {
                DressWithKeptLook(girl, "level_target_17");
                if (GameObject* snow = CopyOf("Prefabs/OtherRes/xueHua_GunXueQiuLevelMode_300", girl))
                    Place(snow, {0, 0.22f, -0.25f}, Vector3::zero(), 0.6f);
                if (GameObject* ball = CopyOf("Prefabs/OtherRes/Snowball", girl))
                    Place(ball, {0, -0.95f, 0}, Vector3::zero(), 1);
                girl->transform()->localEulerAngles(Vector3::zero());
            }
            // Stays below the level 18 and 20 blocks so that the barrel, the snow and the ball get
            // the layer too.
            MyTool::SetLayerRecursively(girl, kShowModelLayer);
            LargeForm();
            ShowTitle(curLevel == 20 ? "growYourSnowMan" : "growYourMoney");
            canRotate = false;
            ProjectCommonFun::CharacterPlayeAni(girl, "Idle", 0, false);
            break;
        }
        case LevelType::danRenZuoQiMode:
            ShowModelSetUp();
            BuildPet();
            LargeForm();
            ShowTitle("daBanYourChongWu");
            canRotate = true;
            break;
    }

    // Runs after the switch and adds to what that set up. The girl is built now, while the picture
    // is what the player sees, so that ToCornerForm only has to reveal her.
    if (IsPictureLevel(curLevel)) {
        ShowModelSetUp();
        if (GameObject* girl = BuildGirl()) {
            MyTool::SetLayerRecursively(girl, kShowModelLayer);
            ProjectCommonFun::SetCharacterModeView(girl, target, false);
            canRotate = false;
            ProjectCommonFun::CharacterPlayeAni(girl, "Idle", 0, false);
        }
        if (modelPanel) Place(modelPanel.get(), Vector3::zero(), modelPanel->transform()->localEulerAngles(), 1);
        if (missionBg_gameUI) missionBg_gameUI->transform()->localPosition({0, 138, 0});
    }
}

void KO_Main_GameUI::BuildGrownObject(GameObject* girl) {
    // Levels without a grown object (122 to 126) show the girl alone.
    const char* resource = leveltables::GrownObjectOf(curLevel);
    GameObject* grown = resource ? CopyOf(resource, girl) : nullptr;
    if (!grown) return;
    // The common pose, which the branches below adjust: level 106 changes only the scale, whereas
    // 121 and 102 replace position, rotation and scale.
    Place(grown, {0, 1.5f, -1.5f}, {0, 180, 0}, 0.6f);
    if (curLevel == 106) {
        grown->transform()->localScale(Vector3::one() * 0.35f);
        if (GameObject* egg = CopyOf("Prefabs/OtherRes/model_right_egg_3_20", girl))
            Place(egg, {0, 0.8f, 0.25f}, egg->transform()->localEulerAngles(), 0.15f);
    } else if (curLevel == 121) {
        Place(grown, {0, 1.7f, -0.25f}, Vector3::zero(), 1);
        for (const char* ear : {"Ears_1", "Ears_2"})
            if (Transform* t = grown->transform()->Find(ear)) t->localScale(Vector3::one() * 0.2f);
    } else if (curLevel == 102) {
        // The mover is found by name and switched off so that it does not shift the copy shown on
        // the panel.
        if (Component* mover = grown->GetComponent("GameTool_Left_Right_Move")) mover->enabled(false);
        Place(grown, {0, 1.3f, -1.5f}, {0, 180, 0}, 3.5f);
    }
}

void KO_Main_GameUI::BuildPet() {
    const PetRow* row = nullptr;
    for (const PetRow& r : kPets)
        if (r.level == curLevel) row = &r;
    // Without a row or a stand nothing is created, and no tween is started either.
    if (!row || !showModePar) return;
    GameObject* tpl = MyTool::LoadRes<GameObject>(row->resource, AssestBundleManager::prefab_bundle.get());
    if (!tpl) return;
    GameObject* pet = Instantiate(tpl, showModePar->transform(), false);
    switch (row->look) {
        case PetLook::Turtle: ProjectCommonFun::SetWuGuiView(pet, "default"); break;
        case PetLook::Bird: ProjectCommonFun::SetBirdView(pet, "default"); break;
        case PetLook::Snowman: ProjectCommonFun::SetXueRenView(pet, "default", true); break;
        case PetLook::Mount: ProjectCommonFun::SetChongWuZuoQiView(pet, "default_level_use"); break;
    }
    Place(pet, row->localPosition, Vector3::zero(), row->scale);
    // One full turn in 6 seconds, 60 degrees a second. FastBeyond360 is needed because 0 and 360
    // degrees are the same orientation, and the shortest way between them is no turn at all. The
    // loop has no end of its own, so it must be in the list that OnDisable kills.
    allTweens.push_back(tw::DOLocalRotate(pet->transform(), {0, 360, 0}, 6, RotateMode::FastBeyond360)
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, LoopType::Restart));
    MyTool::SetLayerRecursively(pet, kShowModelLayer);
}

// ---- into the HUD's corner ----

void KO_Main_GameUI::Btn_TransGameStart() {
    // The tween callbacks can run after this panel is gone, so each one tests this reference
    // before using it.
    Ref<KO_Main_GameUI> self(this);
    switch (lty) {
        case LevelType::carLevel: return;
        case LevelType::randomSelectClother_alone:
        case LevelType::randomSelectClother_playerAi: {
            if (!ImgPanel_center) return;
            Transform* center = ImgPanel_center->transform();
            // Scale and move both last 0.4 seconds, and the end of the scale swaps the large
            // picture for the corner form.
            allTweens.push_back(tw::DOScale(center, 0.4f, 0.4f).OnComplete([self] {
                if (self) self->ToCornerForm();
            }));
            allTweens.push_back(tw::DOLocalMove(center, {427, 600, 0}, 0.4f));
            return;
        }
        default: break;
    }
    // Rotation stops before the tween below starts; otherwise Update would keep turning the same
    // stand against it.
    canRotate = false;
    if (!showModePar) return;
    // The kind is copied so that the callback acts on the one in force when the transition began,
    // even if the field changes during the turn.
    const LevelType type = lty;
    // The stand first turns to 180 degrees in 0.3 seconds. The rest hangs on that tween's
    // completion, so killing it cancels the whole transition.
    allTweens.push_back(tw::DOLocalRotate(showModePar->transform(), {0, 180, 0}, 0.3f).OnComplete([self, type] {
        if (!self) return;
        ShowModelScene(false);
        Show(self->missionBg_mainUI, false);
        if (GameObject* panel = self->modelPanel.get()) {
            Tween shrink = tw::DOScale(panel->transform(), 0.5f, 0.4f);
            // The hide kills the move beside it: it ends in the corner first, where a resume shows it.
            if (type == LevelType::danRenZuoQiMode)
                shrink.OnComplete([self, corner = Ref<Transform>(panel->transform())] {
                    if (Transform* t = corner.get()) t->localPosition(Vector3(427, 453, 0));
                    if (self) self->gameObject()->SetActive(false);
                });
            self->allTweens.push_back(shrink);
            self->allTweens.push_back(tw::DOLocalMove(panel->transform(), {427, 453, 0}, 0.4f));
        }
        // The egg and money kinds do not stay in the corner: the whole panel is hidden 0.2 seconds
        // after the turn, about 0.5 seconds after the call.
        if (type == LevelType::danRenJianDanMode || type == LevelType::danRenJianQianMode) {
            MyTool::DelayToDo([self] { if (self) self->gameObject()->SetActive(false); }, 0.2f, &self->allTweens);
        } else {
            // The mission background waits 0.2 seconds and slides for 0.2, so it arrives as the
            // 0.4 second shrink ends, about 0.7 seconds after the call.
            MyTool::DelayToDo(
                [self] {
                    if (self && self->missionBg_gameUI)
                        self->allTweens.push_back(tw::DOLocalMoveX(self->missionBg_gameUI->transform(), 83, 0.2f));
                },
                0.2f, &self->allTweens);
        }
    }));
}

// Reached when the centre picture has finished shrinking. An ordinary level shows its small
// picture at the side, while a picture level shows the girl there instead.
void KO_Main_GameUI::ToCornerForm() {
    Show(ImgPanel_center, false);
    if (!IsPictureLevel(curLevel)) {
        MyTool::ShowObjTargetChildObj(ImgPanel_side.get(), "Level_" + std::to_string(curLevel));
        return;
    }
    // Keeps the side panel itself on but hides its small pictures, since the girl takes their
    // place.
    MyTool::ShowParObjAndHideAllSonObj(ImgPanel_side.get());
    canRotate = false;
    // Sets at once the angle that the other kinds reach by tween, because this route has no turn
    // of its own.
    if (showModePar) showModePar->transform()->localEulerAngles({0, 180, 0});
    ShowModelScene(false);
    Show(missionBg_mainUI, false);
    if (modelPanel) {
        // The same corner position and half size that the model kinds tween to, so both routes end
        // alike.
        Place(modelPanel.get(), {427, 453, 0}, modelPanel->transform()->localEulerAngles(), 0.5f);
        modelPanel->SetActive(true);
    }
    if (missionBg_gameUI) {
        // Only x changes; y and z are read back so that the height set on activation is kept.
        Vector3 p = missionBg_gameUI->transform()->localPosition();
        missionBg_gameUI->transform()->localPosition({83, p.y, p.z});
    }
}

namespace {

// The progress icons' lock tips, in the current language (none for the language empty).
void LockTip(const char* cn, const char* en) {
    screens::Click();
    // An empty tip means there is no text for the current language, and then no tip is shown
    // although the click has already been handled.
    const std::string tip = screens::LanguageTip(cn, en);
    if (KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, kStep); tips && !tip.empty()) tips->ShowTip(tip);
}

}  // namespace

// The two icon buttons differ only in their pair of tip keys, Chinese first and English second;
// LockTip picks between them.
void KO_Main_GameUI::Btn_Car() { LockTip("tip_lockCarlevel_cn", "tip_lockCarlevel_en"); }

void KO_Main_GameUI::Btn_Clothes() { LockTip("tip_lockClothlevel_cn", "tip_lockClothlevel_en"); }
