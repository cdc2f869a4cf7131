// Activation: once per level the tuning for the level kind, the girl's model, the ride and the camera; on every
// activation the start look.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "runner/CarCatalogue.h"
#include "runner/LevelCharacter.h"
#include "screens/LevelTables.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_MatchUI.h"

using namespace engine;
using runnertools::Child;

namespace {

// Tuning of the level kinds without a tuning function of their own. NaN: the yaw rate stays as it is.
struct KindTuning {
    // Matched against LevelKind(). The normal kinds 0 and 3 and the car kind never reach this
    // table, because SetUpTuning returns before it for them.
    int32_t kind;
    // speedPlayer and speedRival are alternatives for the same field, chosen by isPlayer. In kind
    // 6, for example, the player runs at 4 and a rival at 4.4.
    float speedPlayer, speedRival, sideways, yawRate;
};
// NaN compares unequal even to itself, so a reader of this marker has to test with std::isnan; a
// comparison with kUnchanged would never match.
constexpr float kUnchanged = std::numeric_limits<float>::quiet_NaN();
constexpr KindTuning kKindTunings[] = {
    {2, 4, 4, 3, 150},
    {4, 7, 7, 3, kUnchanged},
    {5, 7, 7, 3, kUnchanged},
    {6, 4, 4.4f, 3, 150},
};

// The carried egg of the egg levels (the grown objects of the level tables); a level without one carries the default.
constexpr const char* kDefaultEgg = "Prefabs/OtherRes/model_right_egg_4_20";

enum class MountView { Turtle, Bird, Snowman, PetMount };

// The mounts of the mount levels: where the girl sits and under which bone.
struct MountRow {
    // The local level number. SetUpMount scans the whole table and keeps the last match, so a
    // number should appear in one row.
    int32_t level;
    const char* path;
    // Picks more than the view call: Snowman and Bird also have their own order of placing the
    // girl in SetUpMount.
    MountView view;
    const char* animation;
    // For the bird this is measured in the bone's space. For the other mounts it is measured in
    // the girl's normal holder space, before she is moved under a bone.
    Vector3 girlLocalPos;
    // With 1 the holder's scale is left alone instead of being written.
    float girlScale;
    // Null belongs to the Snowman view, whose branch returns before the bone is looked up.
    const char* bone;  // null: the girl stays under her holder
};
// Shared by the four pet mounts of levels 69, 78, 103 and 113; a change here moves the seat in all
// of them.
const char* const kSpine = "body/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1";
const MountRow kMounts[] = {
    {7, "wuGun_1/Turtle", MountView::Turtle, "zuoHaiGun", Vector3(0, 0.31f, 0.1674f), 1, "Bone_Turtle_001"},
    {14, "xiaoNiao/Bird", MountView::Bird, "sitOnBird", Vector3(-0.727f, 0.002f, 0.113f), 1, "model/Bip01"},
    {21, "snowMan/Snowman", MountView::Snowman, "qiXueRen", Vector3(0, 0.46f, 0.16f), 1, nullptr},
    {69, "chongWuZuoQi_2_konLong/chongWuZuoQi_2_konLong", MountView::PetMount, "sitOnBird",
     Vector3(0, 0.04063833f, 0.2532349f), 1, kSpine},
    {78, "chongWuZuoQi_1_huiLu/chongWuZuoQi_1_huiLu", MountView::PetMount, "zuoHaiGun", Vector3(0, 0.93f, 0.43f), 1,
     kSpine},
    {103, "chongWuZuoQi_3_lang/chongWuZuoQi_3_lang", MountView::PetMount, "qiLu", Vector3(0, -0.5f, -0.55f), 1,
     kSpine},
    {107, "chongWuZuoQi_5_ma/chongWuZuoQi_5_ma", MountView::PetMount, "qiLu", Vector3(0, -0.233f, -0.257f), 1.1f,
     "body/Bone005/Bone006"},
    {113, "chongWuZuoQi_4_niu/chongWuZuoQi_4_niu", MountView::PetMount, "qiLu", Vector3(0, -0.25f, -0.6f), 1, kSpine},
    {117, "chongWuZuoQi_6_luoTuo/chongWuZuoQi_6_luoTuo", MountView::PetMount, "qiLu", Vector3(0, -0.25f, -0.7f), 1,
     "body/transform2/joint1/joint2"},
};

// The start look by local level number; every level not listed wears "0".
struct StartLookRow {
    // A complete look name, except for "level_start_", which DressStartLook recognises by its
    // exact text and completes with the level number.
    const char* state;
    std::initializer_list<int32_t> levels;
};
// A level belongs in one row at most: DressStartLook does not stop at the first hit, so a later
// row would win.
const StartLookRow kStartLooks[] = {
    {"0_onlyDownBody", {3, 9, 10, 12, 17, 19, 33, 63, 64, 67, 71, 72, 73, 75, 76, 79, 80, 109, 110, 111}},
    {"level_start_", {6, 7, 13, 81}},  // + the level number
    {"level_target_12", {14}},
    {"defaultXiaoTui", {15}},
    {"level_target_17", {20}},
};

// Car levels that start in a car.
bool HasStartCar(int32_t n) { return n == 2 || (n >= 22 && n <= 31) || (n >= 34 && n <= 62) || (n >= 82 && n <= 101); }

}  // namespace

// Runs the one-time setup before the look, since dressing needs the model that BindModel finds.
// The car scene comes last because its placement depends on the car that the setup chose.
void LevelCharacter::OnEnable() {
    const int32_t n = LocalLevel();
    ProjectStart* root = ProjectStart::Instance.get();
    if (isPlayer) {
        caiHongTangGuoTx = Child(player.get(), "txPar/tangGuoTxPar");
        // The listener rides with the player.
        if (auto* own = GetComponent<AudioListener>()) own->enabled(true);
        // With the runner's own listener switched on, the audio manager's one is switched off, so
        // these two don't both listen. Rivals leave both alone.
        if (root && root->audioManager) {
            if (auto* soundPlayer = root->audioManager->GetComponent<AudioListener>()) soundPlayer->enabled(false);
        }
    }
    // The setup instantiates the model, the ride and the effects, so a second activation must skip
    // it or they would be built again.
    if (!hasInit) {
        SetUpOncePerLevel(n);
        hasInit = true;
    }
    // Running on foot takes precedence over the car check, so vehicle health is reset only in a
    // car level that is not also a run level.
    if (ManRunLevel())
        PlayIdleAni();
    else if (LevelKind() == static_cast<int32_t>(LevelType::carLevel))
        ResetZaiJuHP();
    DressStartLook(n);
    if (isPlayer) {
        ProjectCommonFun::SetCharacterPlayerStarLevelView(charaMode.get());
        if (LevelKind() == static_cast<int32_t>(LevelType::carLevel) && !ProjectCommonFun::CarModeIsMoto(carMode.get())) {
            if (isStartDressLongSkit && longSkits) longSkits->SetActive(false);
            if (isStartDressOtherDownbodys && OtherDownBodys) OtherDownBodys->SetActive(false);
        }
    }
    // Taken after the tuning on the first activation. Later activations skip the tuning, so they
    // record whatever speed the runner has at that moment.
    playSumSlefStartSpeend = playerSumMoveSpeed;
    StartCarLevelScene();
}

// The order matters: tuning sets the camera offset that PlaceStartCamera reads and prepares the
// car prefabs that SetUpRide fetches; the model must be built before BindModel can find it, and
// bound before the ride can animate it or attach an egg to its nodes.
void LevelCharacter::SetUpOncePerLevel(int32_t n) {
    ProjectStart* root = ProjectStart::Instance.get();
    if (root) {
        mainUI = root->mainUI;
        gameUI = root->gameUI;
    }
    bodyState = CharacterBodyState::Normal;
    canPlayCaiHongTangGuoTx = false;
    // Both start from zero, written in one chained assignment.
    currBoZiChangDu = currHandScale = 0;
    danVal = 10;
    lastTriggerZhangAiTime = 0;
    hasHuDun = false;
    if (isPlayer) SetUpWindEffect();
    SetUpTuning(n);
    if (n == 1) ParkStarterCar();
    canControl = false;
    auToRun = false;
    std::vector<GameObject*> built = ProjectCommonFun::LoadCharaModeAndInit(
        characterModePar.get(), isPlayer ? LoadCharacterType::LevelPlayerMode : LoadCharacterType::LevelAiMode);
    // Entries 1 to 4 are used by position and entry 0 is not read here. A shorter list leaves all
    // four fields as they were rather than filling some of them.
    if (built.size() >= 5) {
        tx_yanLei_parNode = built[1];
        longSkits = built[2];
        OtherDownBodys = built[3];
        cloak = built[4];
    }
    BindModel();
    SetUpRide(n);
    // The list is emptied first and then collects the objects under Render whose names contain
    // "bodySkin". The face has a different name, so it is added by its path.
    allSkins.clear();
    if (Render) {
        std::vector<GameObject*> skins;
        MyTool::FindObjAllChildWhoNameContainTarStr(Render.get(), "bodySkin", skins);
        for (GameObject* s : skins) allSkins.emplace_back(s);
        if (GameObject* face = Child(Render.get(), "Face/face")) allSkins.emplace_back(face);
    }
    PlaceStartCamera();
    // The developer panel's speed toggle works on the player's runner, so it keeps the player's speed.
    if (isPlayer && root && root->testUI) {
        root->testUI->playerOriginSpeed = playerSumMoveSpeed;
        // Puts the label back to the "off" text, matching the normal speed just handed over.
        if (root->testUI->fastSpeedText) root->testUI->fastSpeedText->text("加速:关");
    }
}

// Finds the wind effect under the main camera, or creates it there. Without a camera or its
// "fengTxPar" child the method ends and camFengTx keeps its value.
void LevelCharacter::SetUpWindEffect() {
    Camera* cam = Camera::main();
    GameObject* par = cam ? Child(cam->gameObject(), "fengTxPar") : nullptr;
    if (!par) return;
    // An effect already hanging there is taken over, so a repeated setup does not stack a second
    // one on the camera.
    if (par->transform()->childCount() > 0) {
        camFengTx = par->transform()->GetChild(0)->gameObject();
    } else if (auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_feng")) {
        camFengTx = Instantiate(tpl, par->transform());
    }
    // Starts hidden, whether it was found or newly made.
    if (camFengTx) camFengTx->SetActive(false);
}

// Fills speeds, side limits and camera offset by one of three routes: the normal function, the car
// function or the table. A kind that none of them knows keeps its current values, apart from the
// bird level's override at the end.
void LevelCharacter::SetUpTuning(int32_t n) {
    const int32_t kind = LevelKind();
    if (kind == 0 || kind == 3) {
        InitNormalLevelPlayerData();
        return;
    }
    if (kind == static_cast<int32_t>(LevelType::carLevel)) {
        InitCarLevelPlayerData();
        // Has to happen before SetUpRide, where SetUpStartCar asks GetCarPrefab for a car by name.
        InitCarPrefabs();
        return;
    }
    for (const KindTuning& t : kKindTunings) {
        if (t.kind != kind) continue;
        playerSumMoveSpeed = isPlayer ? t.speedPlayer : t.speedRival;
        playModeMoveSpeed = t.sideways;
        // Kinds 4 and 5 carry NaN here and keep the yaw rate they had; writing it through would
        // poison later arithmetic with NaN.
        if (!std::isnan(t.yawRate)) playModeRotaSpeed = t.yawRate;
        playerModeLimitX_min = -1.6f;
        playerModeLimitX_max = 1.6f;
        cameraOffset = Vector3(0, 3.2f, -6.3f);
    }
    // The bird level runs faster, with the camera higher.
    if (kind == static_cast<int32_t>(LevelType::danRenZuoQiMode) && n == 14) {
        playerSumMoveSpeed = 10;
        cameraOffset = Vector3(0, 4, -6.3f);
    }
}

// A rival is given more speed than the player, 6.5 against 5 forward and 4.2 against 3 sideways,
// within the same side limits of -1.6 to 1.6.
void LevelCharacter::InitNormalLevelPlayerData() {
    cameraOffset = cameraOffset_normalLevel;
    playModeRotaSpeed = 150;
    playerModeLimitX_min = -1.6f;
    playerModeLimitX_max = 1.6f;
    playerSumMoveSpeed = isPlayer ? 5.0f : 6.5f;
    playModeMoveSpeed = isPlayer ? 3.0f : 4.2f;
}

// Player and rival share the same speeds here. The starting score and the camera offset are set
// for the player alone; PlaceStartCamera writes the car offset for either runner later. The yaw
// rate is not touched.
void LevelCharacter::InitCarLevelPlayerData() {
    if (isPlayer) {
        ProjectStart* root = ProjectStart::Instance.get();
        if (LevelKind() == static_cast<int32_t>(LevelType::carLevel) && root && root->matchUI)
            root->matchUI->playerSumScore = 100;
        cameraOffset = cameraOffset_carLevel;
    }
    playerSumMoveSpeed = 35;
    playModeMoveSpeed = 8;
    playerModeLimitX_min = -1.6f;
    playerModeLimitX_max = 1.6f;
}

// Puts a car at a fixed spot on the runner's own line, the player's or the rival's. If the spot or
// the template is missing, it logs an error and the level goes on without the car.
void LevelCharacter::ParkStarterCar() {
    GameObject* level = LevelObj();
    GameObject* carPar = Child(level, isPlayer ? "GameTools/GameTools_1/playerLine/7/carPar"
                                               : "GameTools/GameTools_1/aiLine/7/carPar");
    auto* tpl = MyTool::LoadRes<GameObject>("Prefabs/zaiJus/car_1_xiaoJiaoChe_1", AssestBundleManager::prefab_bundle.get());
    if (!carPar || !tpl) {
        Debug::LogError("level 1 has no place or template for the starter car");
        return;
    }
    GameObject* car = Instantiate(tpl, carPar->transform());
    ProjectCommonFun::SetCarView(car, "default", "level");
    // Each body part that exists gets its own box collider; a missing part is skipped.
    for (const char* path : {"addObjs/mainCarBody/carBody", "addObjs/mainCarBody/carBodyBase"}) {
        if (GameObject* part = Child(car, path)) part->AddComponent<BoxCollider>();
    }
    // The player's and the rival's cars get different colour indexes, 3 and 2.
    currCarColor = isPlayer ? 3 : 2;
    SetCarCoor(car);
    // Clears the local offset so that the car stands exactly on its parking place.
    MyTool::SetObjLocalTransToZero(car);
}

// Looks up the parts of the freshly built model by path and keeps them in fields for the other
// methods. The paths must match the prefab's hierarchy. When the model is missing, charaMode
// becomes null and the method stops, leaving the remaining fields as they were.
void LevelCharacter::BindModel() {
    GameObject* holder = characterModePar.get();
    // "(Clone)" is the suffix an instantiated prefab carries, so this finds the built copy and not
    // an object with the plain name.
    charaMode = Child(holder, "playerMode(Clone)");
    GameObject* m = charaMode.get();
    if (!m) {
        Debug::LogError("the runner's model was not built");
        return;
    }
    animator = m->GetComponent<Animator>();
    nodes = Child(m, "nodes");
    Render = Child(m, "Render");
    upBody1 = Child(nodes.get(), "downBody/upBody1");
    upBody2 = Child(nodes.get(), "downBody/upBody1/upBody2");
    head = Child(m, "nodes/downBody/upBody1/upBody2/neck/head");
    // The head's local position as built, read once here before the ride is set up.
    if (head) headNodeOriginLocalPos = head->transform()->localPosition();
    headNodeDeChuangMoLocalPos = Vector3(-0.4f, -9.3f, -0.7f);
    downBody = Child(m, "nodes/downBody");
    GameObject* db = downBody.get();
    leftThigh = Child(db, "leftThigh");
    rightThigh = Child(db, "rightThigh");
    leftBigArm = Child(db, "upBody1/upBody2/leftShoulder/leftBigArm");
    rightBigArm = Child(db, "upBody1/upBody2/rightShoulder/rightBigArm");
    leftHand = Child(db, "upBody1/upBody2/leftShoulder/leftBigArm/leftSmallArm/leftHand");
    rightHand = Child(db, "upBody1/upBody2/rightShoulder/rightBigArm/rightSmallArm/rightHand");
    // Clothing slots get their paths from CharaModeSlotPath instead of literals here, so a moved
    // slot is changed in that one function.
    auto slot = [m](CharaModeSlot s) { return Child(m, CharaModeSlotPath(s)); };
    downClothing = slot(CharaModeSlot::downClothing);
    Hair = slot(CharaModeSlot::Hair);
    HeadCover = slot(CharaModeSlot::HeadCover);
    Face = slot(CharaModeSlot::Face);
    Shoe = slot(CharaModeSlot::Shoe);
    upClothing = slot(CharaModeSlot::upClothing);
    hat = slot(CharaModeSlot::hat);
    mask = slot(CharaModeSlot::mask);
    wings = slot(CharaModeSlot::wings);
    glasses = slot(CharaModeSlot::glasses);
    // The one slot whose field has a different name from its enumerator.
    yanYingAndKouHongs = slot(CharaModeSlot::EyeShadow);
}

// Gives the runner what the level kind calls for: a car, an egg, a money ride or a mount. Kinds
// not listed get nothing.
void LevelCharacter::SetUpRide(int32_t n) {
    switch (static_cast<LevelType>(LevelKind())) {
        case LevelType::carLevel:
            // Clears sticker and colour to -1 first; SetUpStartCar then picks a real colour, while
            // car levels without a start car keep -1.
            currTieZhi = currCarColor = -1;
            if (HasStartCar(n)) SetUpStartCar(n);
            break;
        case LevelType::danRenJianDanMode: SetUpEgg(n); break;
        case LevelType::danRenJianQianMode: SetUpMoneyRide(n); break;
        case LevelType::danRenZuoQiMode: SetUpMount(n); break;
        default: break;
    }
}

// Level 2 starts on the motorbike and the other start-car levels in the small car, unless
// test_setCar holds something other than -1. With no prefab for the name, nothing is changed and
// the runner has no start car.
void LevelCharacter::SetUpStartCar(int32_t n) {
    std::string name = n == 2 ? "car_2_motuo_1" : "car_1_xiaoJiaoChe_1";
    if (MyGameManager::test_setCar != -1) name = runnercars::CarTemplateName(MyGameManager::test_setCar);
    GameObject* car = GetCarPrefab(name);
    if (!car) return;
    // Both fields point at the same car, so code that works on either the car or the general ride
    // finds it.
    carMode = car;
    zuoQiMode = car;
    car->transform()->SetParent(zaiJuModePar->transform(), false);
    MyTool::SetObjLocalTransToZero(car);
    car->SetActive(true);
    ProjectCommonFun::SetCarView(car, "default", "level");
    constexpr int32_t kStartColors[] = {2, 3, 5, 6};
    // The bounds are indexes into the four colours, so a new colour needs a higher upper bound. A
    // draw of 2, for example, gives colour 5.
    currCarColor = kStartColors[MyTool::GetRandomIntNum(0, 3)];
    // Called last, once the car is in place and its colour is chosen.
    OnChangeCar(false, false);
}

// Builds the egg under the girl's holder, poses it, then moves it to the part of her body that
// carries it. If the resource doesn't load, the method ends before the player's collider and the
// egg value are touched.
void LevelCharacter::SetUpEgg(int32_t n) {
    const char* resource = leveltables::GrownObjectOf(n);
    if (!resource) resource = kDefaultEgg;
    auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>(resource);
    if (!tpl) return;
    GameObject* egg = Instantiate(tpl, characterModePar->transform());
    Transform* t = egg->transform();
    t->localPosition(n == 106 ? Vector3(0, 1.4f, -0.12f) : Vector3(0, 1.252f, -0.327f));
    t->localEulerAngles(Vector3::zero());
    t->localScale(Vector3::one() * 0.118f);
    // This level's object has a left-right mover of its own, which would pull it away from the
    // girl, so it is stopped. The model is scaled by 10 inside a root of 0.118, about 1.18
    // overall.
    if (n == 102) {
        if (Component* mover = egg->GetComponent("GameTool_Left_Right_Move")) mover->enabled(false);
        if (GameObject* model = Child(egg, "model")) {
            model->transform()->localScale(Vector3::one() * 10.0f);
            model->transform()->localEulerAngles(Vector3(0, 180, 0));
        }
    }
    // The egg sits on the head here, and the pose set above is replaced by one in the head nub's
    // space. Without the nub it stays under the holder in the earlier pose.
    if (n == 121) {
        GameObject* headNub = Child(nodes.get(), "downBody/upBody1/upBody2/neck/head/Bip001 HeadNub");
        if (headNub) {
            t->SetParent(headNub->transform(), true);
            t->localPosition(Vector3(0.0859f, 0, 0));
            t->localEulerAngles(Vector3(-92.61f, 90, 0));
            t->localScale(Vector3::one());
        }
    } else if (nodes) {
        // Keeps the world pose, so the egg stays where it was placed but now follows the body
        // nodes.
        t->SetParent(nodes->transform(), true);
    }
    playerBeiEgg = egg;
    // The egg itself no longer collides; the player's box does, and is resized to reach from 0 to
    // 1.8 in height (centre 0.9, size 1.8).
    if (auto* collider = egg->GetComponent<Collider>()) collider->enabled(false);
    if (auto* box = player ? player->GetComponent<BoxCollider>() : nullptr) {
        box->center(Vector3(0, 0.9f, 0));
        box->size(Vector3(0.44f, 1.8f, 0.33f));
    }
    SetDanVal(true);
}

// Sets the money limits first, then builds the ride and finally starts the level's own mode, which
// comes after zuoQiMode has been assigned. Levels other than 18 and 20 keep their money and scale
// fields and start no mode.
void LevelCharacter::SetUpMoneyRide(int32_t n) {
    if (n == 18 || n == 20) {
        jianQianMode_curMoney = 500;
        jianQianMode_minMoney = 100;
        jianQianMode_maxViewMoney = 2000;
        // One range serves both the ride's scale and the girl's height, so she rises as it grows:
        // 0.3 to 1 in level 18, 0.45 to 2.3 in level 20.
        const float lo = n == 18 ? 0.3f : 0.45f, hi = n == 18 ? 1.0f : 2.3f;
        minQianTongScale = minCharacterModeLocalPosY = lo;
        maxQianTongScale = maxCharacterModeLocalPosY = hi;
    }
    auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>(n == 20 ? "Prefabs/OtherRes/Snowball"
                                                                   : "Prefabs/OtherRes/qianTong_1");
    if (!tpl) return;
    GameObject* ride = Instantiate(tpl, zaiJuModePar->transform());
    ride->transform()->localPosition(Vector3::zero());
    ride->transform()->localEulerAngles(Vector3::zero());
    zuoQiMode = ride;
    ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "Idle", 0, false);
    if (n == 18) SetJianQianMode();
    if (n == 20) SetGunXunQiuMode();
}

// Looks up the level's row, builds the mount, sets its view and seats the girl. A level without a
// row, or a mount that fails to load, leaves her without a ride.
void LevelCharacter::SetUpMount(int32_t n) {
    const MountRow* row = nullptr;
    for (const MountRow& r : kMounts) {
        if (r.level == n) row = &r;
    }
    if (!row) return;
    auto* tpl = MyTool::LoadRes<GameObject>(std::string("Prefabs/zuoQiChongWus/") + row->path,
                                            AssestBundleManager::prefab_bundle.get());
    if (!tpl) return;
    GameObject* mount = Instantiate(tpl, zaiJuModePar->transform());
    zuoQiMode = mount;
    switch (row->view) {
        case MountView::Turtle: ProjectCommonFun::SetWuGuiView(mount, "default"); break;
        case MountView::Bird: ProjectCommonFun::SetBirdView(mount, "default"); break;
        case MountView::Snowman: ProjectCommonFun::SetXueRenView(mount, "default", true); break;
        case MountView::PetMount: ProjectCommonFun::SetChongWuZuoQiView(mount, "default_level_use"); break;
    }
    MyTool::SetObjLocalTransToZero(mount);
    ProjectCommonFun::CharacterPlayeAni(charaMode.get(), row->animation, 0, false);
    Transform* girl = characterModePar->transform();
    // The snowman has no bone to sit under: the girl is moved within her own holder's parent, and
    // the ride's holder is lifted and turned to fit.
    if (row->view == MountView::Snowman) {
        girl->localPosition(row->girlLocalPos);
        zaiJuModePar->transform()->localPosition(Vector3(0, 0.479f, 0));
        zaiJuModePar->transform()->localEulerAngles(Vector3(-90, 180, 0));
        return;
    }
    GameObject* bone = Child(mount, row->bone);
    // Must come before the move to the bone, which keeps the world pose: the offset is meant for
    // the old parent. The bird's offset is meant for the bone and so is written after the move.
    // Swapping the two would seat the girl in the wrong place.
    if (row->view != MountView::Bird) girl->localPosition(row->girlLocalPos);
    if (row->girlScale != 1) girl->localScale(Vector3::one() * row->girlScale);
    if (bone) girl->SetParent(bone->transform(), true);
    if (row->view == MountView::Bird) girl->localPosition(row->girlLocalPos);
}

// Sets the camera relative to the runner and records that pose as the origin. A runner at z 10
// with offset (0, 3.2, -6.3) puts it at height 3.2 above the runner and z 3.7. Without a camera or
// playerSum the origin fields stay unset here.
void LevelCharacter::PlaceStartCamera() {
    Camera* cam = Camera::main();
    if (!cam || !playerSum) return;
    Transform* t = cam->transform();
    t->position(playerSum->transform()->position() + cameraOffset);
    t->eulerAngles(cameraAngle_normalLevel);
    cam->fieldOfView(cameraFov_normal);
    if (LevelKind() == static_cast<int32_t>(LevelType::carLevel)) {
        // Replaces the offset too, not just the camera pose, so the origin saved below belongs to
        // the car view.
        cameraOffset = cameraOffset_carLevel;
        t->position(playerSum->transform()->position() + cameraOffset);
        t->eulerAngles(cameraAngle_carLevel);
        cam->fieldOfView(cameraFov_carLevel);
    }
    camraOriginOffset = cameraOffset;
    cameraOriginWorldAngle = t->eulerAngles();
}

// Chooses a look name by level and applies it. Level 13, for instance, becomes "level_start_13",
// while level 5 is in no row and wears "0". The extra steps after the return apply to "0" alone.
void LevelCharacter::DressStartLook(int32_t n) {
    std::string state = "0";
    for (const StartLookRow& row : kStartLooks) {
        if (std::find(row.levels.begin(), row.levels.end(), n) == row.levels.end()) continue;
        state = row.state;
        if (state == "level_start_") state += std::to_string(n);
    }
    GameObject* m = charaMode.get();
    ProjectCommonFun::SetCharacterModeView(m, state, false);
    if (state != "0") return;
    // Applied on top of "0", and just for rivals of this level kind.
    if (!isPlayer && LevelKind() == static_cast<int32_t>(LevelType::randomSelectClother_playerAi))
        ProjectCommonFun::SetCharacterModeView(m, "default_2", false);
    // In this level SetUpEgg hangs the egg on the head nub, so face, hair and head wear are hidden
    // and a single head cover is selected.
    if (n == 121) {
        for (const char* path : {"Render/Eye shadow", "Render/Face", "Render/glasses", "Render/Hair", "Render/hat",
                                 "Render/mask"}) {
            if (GameObject* g = Child(m, path)) g->SetActive(false);
        }
        MyTool::ShowObjTargetChildObj(Child(m, "Render/Head cover"), "Head cover_1");
    }
}

// Runs on each activation and does nothing outside car levels. It places the girl and the ride's
// holder side by side for the start.
void LevelCharacter::StartCarLevelScene() {
    if (LevelKind() != static_cast<int32_t>(LevelType::carLevel)) return;
    Transform* girl = characterModePar->transform();
    girl->localPosition(Vector3(-0.94f, 0.018f, -0.55f));
    // On a motorbike she is turned by -270 degrees, which is the same as 90; otherwise she is
    // turned by 180.
    girl->localEulerAngles(ProjectCommonFun::CarModeIsMoto(carMode.get()) ? Vector3(0, -270, 0) : Vector3(0, 180, 0));
    zaiJuModePar->transform()->localPosition(Vector3(0.8f, 0, -1));
    if (animator) animator->Play("Idle");
    if (isStartDressLongSkit && longSkits) longSkits->SetActive(true);
    if (isStartDressOtherDownbodys && OtherDownBodys) OtherDownBodys->SetActive(true);
    CloneCarHightMatarials();
    characterModePar->SetActive(true);
}
