// The keyword triggers that shape the road: slopes, camera presets, the 90-degree turns with their lane
// narrowing and the straight after them, the jumps into and out of the water, and the landing paths.
#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "sdk/PlatUtils.h"

using namespace engine;
using runnertools::Child;
using runnertools::Contains;
using runnertools::Parent;
using runnertools::ParseFloatOr0;
using runnertools::Split;
using runnertools::TailShown;
using Flow = LevelCharacter::ContactFlow;

namespace {

// ---- camera presets ----

enum class PresetTurn {
    None,       // the camera keeps its angles until the tween moves them
    Fixed15,    // local angles (15, 0, 0) at once
    KeepPitch,  // local angles (own x, 0, 0) at once
};
struct CameraPreset {
    int32_t preset;
    PresetTurn turn;
    bool toStartView;  // the offset and angles the camera had at set-up
    Vector3 offset, angles;
};
const CameraPreset kCameraPresets[] = {
    {0, PresetTurn::None, true, {}, {}},
    {1, PresetTurn::None, false, {0, 6.9f, -5.2f}, {35, 0, 0}},
    {2, PresetTurn::Fixed15, false, {0, 3.6f, -8.5f}, {7.5f, 0, 0}},
    {3, PresetTurn::KeepPitch, false, {0, 2.6f, -8.5f}, {0, 0, 0}},
    {4, PresetTurn::KeepPitch, false, {0, 10, -6}, {40, 0, 0}},
    {5, PresetTurn::KeepPitch, false, {0, 2.8f, -9.1f}, {0, 0, 0}},
};

// ---- turns ----

// One 90-degree turn by direction and side: the turn rate and axis, and the lane narrowing of each side (0: that
// side is not tested; 1: the runner is only pushed back inside the unchanged limit).
struct TurnRow {
    const char* direction;
    const char* side;
    float rotaSpeed;
    float turnY;
    float leftFactor, rightFactor;
};
constexpr TurnRow kTurns[] = {
    {"right", "neiCe", 22, 1, 0, 0.85f},
    {"right", "waiCe", 17, 1, 0, 0.7f},
    {"left", "neiCe", 22, -1, 0.85f, 0.9f},
    {"left", "waiCe", 17, -1, 0.7f, 1},
};

// The nearest of 0, 90, 180, 270 and 360 to a yaw in [0, 360); a yaw halfway between two goes to the larger.
float SnapYaw(float yaw) { return std::floor(yaw / 90.0f + 0.5f) * 90.0f; }

// ---- landing paths ----

// Levels whose mount is left behind at the landing.
constexpr int32_t kMountDropLevels[] = {10, 15, 19, 33, 63, 64, 67, 71, 75, 105, 111, 118};

}  // namespace

// The number after the first underscore is the rise per unit of forward movement. With 0.75 the
// vector (0, 0.75, 1) has length 1.25 and becomes (0, 0.6, 0.8), so a steep slope does not
// lengthen the direction. A name without a usable number is logged and the old direction stays.
LevelCharacter::ContactFlow LevelCharacter::OnUpDownPo(const TriggerContextPtr& context) {
    const std::vector<std::string> parts = Split(context->objName);
    float v = 0;
    if (parts.size() < 2)
        Debug::LogError("The input string does not contain a valid number part after splitting by '_'.");
    else if (!StringConversion::TryParseFloat(parts[1], v))
        Debug::LogError("The number string could not be parsed as a float.");
    else
        playerSumMoveDir = (Vector3(0, 0, 1) + Vector3(0, 1, 0) * v).normalized();
    // Reached after a bad name too, so a parse error does not keep the collider from being
    // reopened.
    ReopenCollider(*context);
    return Flow::Next;
}

// Eases the camera's offset and its world angles to a preset over 2 seconds, on two separate
// tweens. A missing or unreadable number counts as 0, which selects the set-up view.
LevelCharacter::ContactFlow LevelCharacter::OnChangeCameOffset(const TriggerContextPtr& context) {
    const std::vector<std::string> parts = Split(context->objName);
    const float p = parts.size() > 1 ? ParseFloatOr0(parts[1]) : 0;
    const CameraPreset* preset = nullptr;
    for (const CameraPreset& row : kCameraPresets) {
        // Exact comparison works because the presets are small whole numbers, which a float holds
        // exactly; a value such as 2.5 matches no row and leaves the camera as it is.
        if (p == static_cast<float>(row.preset)) preset = &row;
    }
    Camera* cam = Camera::main();
    if (!preset || !cam) return Flow::Next;
    Transform* t = cam->transform();
    // These jumps must come before the angle tween below, which reads its starting angles from the
    // transform. Preset 2 thus starts at a local pitch of 15 and eases toward a world pitch of
    // 7.5.
    if (preset->turn == PresetTurn::Fixed15) t->localEulerAngles(Vector3(15, 0, 0));
    if (preset->turn == PresetTurn::KeepPitch) t->localEulerAngles(Vector3(t->localEulerAngles().x, 0, 0));
    const Vector3 offset = preset->toStartView ? camraOriginOffset : preset->offset;
    const Vector3 angles = preset->toStartView ? cameraOriginWorldAngle : preset->angles;
    cameraOffset_tween = MyTool::TweenVector3(cameraOffset, offset, 2, [this](Vector3 o) { cameraOffset = o; }, {},
                                              &allTweens);
    Ref<Transform> camRef(t);
    cameraAngle_tween = MyTool::TweenVector3(t->eulerAngles(), angles, 2,
                                             [camRef](Vector3 a) {
                                                 if (Transform* c = camRef.get()) c->eulerAngles(a);
                                             },
                                             {}, &allTweens);
    return Flow::Next;
}

// Serves two kinds of trigger, told apart by part 1 of the name: guiLing1 ends a turn, right or
// left starts one. Both need five parts. A turn's name ends like "_right_90_xiaoWan1_neiCe", while
// guiLing1 uses part 2 as the axis to align on.
LevelCharacter::ContactFlow LevelCharacter::OnRoadDirPoint(const TriggerContextPtr& context) {
    const std::vector<std::string> parts = Split(context->objName);
    if (parts.size() < 5) {
        Debug::LogWarning("turn trigger with too few parts: " + context->objName);
        return Flow::Next;
    }
    const std::string& direction = parts[1];
    if (direction == "guiLing1") {
        playSumRotaSpeed = 0;
        playerSumTurnAngle = Vector3::zero();
        // Puts back the full lane, undoing the narrowing that earlier turns multiplied into these
        // limits.
        playerModeLimitX_max = 1.6f;
        playerModeLimitX_min = -1.6f;
        // A rival took over the player's speed at the start of the turn, so here it goes back to
        // its own.
        if (!isPlayer) playerSumMoveSpeed = playSumSlefStartSpeend;
        Transform* sum = playerSum->transform();
        // Only the yaw is snapped. Repeat first folds it into the range SnapYaw expects: -87
        // becomes 273 and snaps to 270, while 358 snaps to 360 and not to 0.
        const Vector3 e = sum->eulerAngles();
        // Not kept: the snap and the alignment end with the runner's transform.
        MyTool::TweenWorldRota(playerSum.get(), Vector3(e.x, SnapYaw(Mathf::Repeat(e.y, 360)), e.z), 1);
        // Lines the runner up with the trigger's parent on one world axis; the other coordinates
        // are not tweened. A part 2 other than x or z gives no alignment.
        if (GameObject* parent = Parent(context->obj.get())) {
            const Vector3 to = parent->transform()->position();
            if (parts[2] == "z") tw::DOMoveZ(sum, to.z, 1);
            if (parts[2] == "x") tw::DOMoveX(sum, to.x, 1);
        }
        return Flow::Next;
    }
    if ((direction != "right" && direction != "left") || parts[2] != "90" || parts[3] != "xiaoWan1") return Flow::Next;
    if (isPlayer) {
        camFollowPos = false;
        // The camera turns with the runner from here on.
        if (Camera* cam = Camera::main()) cam->transform()->SetParent(playerSum->transform(), true);
    } else if (ProjectStart* root = ProjectStart::Instance.get(); root && root->mainUI && root->mainUI->levelPlayer) {
        // Copied once at the trigger; later changes to the player's speed are not followed here.
        playerSumMoveSpeed = root->mainUI->levelPlayer->playerSumMoveSpeed;
    }
    const TurnRow* turn = nullptr;
    for (const TurnRow& row : kTurns) {
        if (direction == row.direction && parts[4] == row.side) turn = &row;
    }
    if (!turn) return Flow::Next;
    playSumRotaSpeed = turn->rotaSpeed;
    playerSumTurnAngle = Vector3(0, turn->turnY, 0);
    // Each narrowed side pushes a runner beyond the new limit inside it, and the limit shrinks once she is there.
    const float x = player->transform()->localPosition().x;
    // The push tween is not entered in allTweens, so its completion goes through this handle and
    // does nothing once the runner is gone.
    Ref<LevelCharacter> self(this);
    auto push = [this, self](float to, float factor, bool rightSide) {
        canControlPlayer = false;
        MyTool::TweenLocalMoveX(player.get(), to, 0.3f, nullptr, [self, factor, rightSide] {
            LevelCharacter* r = self.get();
            if (!r) return;
            r->canControlPlayer = true;
            (rightSide ? r->playerModeLimitX_max : r->playerModeLimitX_min) *= factor;
        });
    };
    // The left limit is negative, so a smaller x lies beyond it. With -1.6 and 0.7 the edge is
    // -1.12: a runner at -1.3 is moved there and the limit becomes -1.12, while one at -1 is not
    // moved and the limit stays -1.6. The right side is tested only when the left gave no push.
    if (turn->leftFactor > 0 && x < playerModeLimitX_min * turn->leftFactor)
        push(playerModeLimitX_min * turn->leftFactor, turn->leftFactor, false);
    else if (turn->rightFactor > 0 && x > playerModeLimitX_max * turn->rightFactor)
        push(playerModeLimitX_max * turn->rightFactor, turn->rightFactor, true);
    return Flow::Next;
}

// The name ending in _1_1 is the jump into the water, _1_2 the jump out. In both, playerSum flies
// to the endPoint under the trigger's parent while the player object's local position and rotation
// ease to zero in the same time, so the two movements end together.
LevelCharacter::ContactFlow LevelCharacter::OnJumpToOnePoint(const TriggerContextPtr& context) {
    // A jump that cannot be taken is found before control is taken: the player's level ends as lost, and the
    // rival, whom that leaves alone, runs on.
    const std::string& name = context->objName;
    if (name != "jumpToOnePoint_1_1" && name != "jumpToOnePoint_1_2") {
        EndLevelAsLost("no jump for \"" + name + "\": the runner cannot go on");
        return Flow::Next;
    }
    GameObject* parent = Parent(context->obj.get());
    GameObject* endPoint = Child(parent, "endPoint");
    if (!endPoint) {
        EndLevelAsLost("jump trigger \"" + name + "\" without its endPoint");
        return Flow::Next;
    }
    canControl = false;
    // The jump plays its own clips by timer. The jump out sets this flag again on completion;
    // after the jump in it is still false when "Swimming" starts, and the landing path sets it
    // later.
    canPlayUpdateAni = false;
    Vector3 target = endPoint->transform()->position();
    Ref<LevelCharacter> self(this);
    if (name == "jumpToOnePoint_1_1") {
        StopNormalRunJiaoBuSheng();
        canPlayMeiRenYuZouLu = false;
        if (meiRenYuAudioSource) meiRenYuAudioSource->Stop();
        if (isPlayer) MyTool::DelayToDo([] { PlayOtherResSound("Prefabs/OtherRes/waterJump", false, 1, 1); }, 1, &allTweens);
        GameObject* tail2 = Child(OtherDownBodys.get(), "tail_2");
        if (tail2 && tail2->activeInHierarchy()) target.y -= 0.1f;
        allTweens.push_back(tw::DOJump(playerSum->transform(), target, 5, 1, 1.666f));
        MyTool::TweenLocalMove(player.get(), Vector3::zero(), 1.666f, &allTweens);
        MyTool::TweenLocalRota(player.get(), Vector3::zero(), 1.666f, &allTweens);
        // The jump out adds the exact opposite, so the shifts of one jump in and one jump out
        // cancel.
        cameraOffset += Vector3(0, 1.5f, -1);
        PlayCharacterAni("jumpToWater_1");
        // The second delay starts inside the first, so swimming begins and control returns at
        // 1.666 + 0.6 = 2.266 seconds, after the landing and not with it.
        MyTool::DelayToDo([this] {
            PlayCharacterAni("jumpToWater_2");
            MyTool::DelayToDo([this] {
                PlayCharacterAni("Swimming");
                if (isPlayer && SoundOn() && youYongAudioSource) youYongAudioSource->Play();
                canControl = true;
            }, 0.6f, &allTweens);
        }, 1.666f, &allTweens);
        Ref<GameObject> splash(Child(parent, "txs/tx_jumpToWater"));
        MyTool::DelayToDo([splash] { runnertools::SetActive(splash.get(), true); }, 1.4f, &allTweens);
        return Flow::Next;
    }
    if (AudioSource* swim = youYongAudioSource.get(); swim && isPlayer && SoundOn()) {
        if (PlatUtils::isOppoKyx())
            swim->Stop();
        else
            tw::DOFade(swim, 0, 0.5f);
    }
    PlayCharacterAni("xiangQianTiao_1");
    // Neither this delay nor the next is in allTweens, so both reach the runner through the
    // handle. They change clips at 0.23 and 0.875 seconds of a 1.165-second jump.
    MyTool::DelayToDo([self] {
        if (LevelCharacter* r = self.get()) r->PlayCharacterAni("xiangQianTiao_2");
    }, 0.23f);
    MyTool::DelayToDo([self] {
        if (LevelCharacter* r = self.get()) r->PlayCharacterAni("xiangQianTiao_3");
    }, 0.875f);
    Tween jump = tw::DOJump(playerSum->transform(), target, 1, 1, 1.165f);
    jump.OnComplete([this] {
        canControl = true;
        canPlayUpdateAni = true;
        if (TailShown(OtherDownBodys.get())) canPlayMeiRenYuZouLu = true;
    });
    allTweens.push_back(jump);
    MyTool::TweenLocalMove(player.get(), Vector3::zero(), 1.165f, &allTweens);
    MyTool::TweenLocalRota(player.get(), Vector3::zero(), 1.165f, &allTweens);
    cameraOffset += Vector3(0, -1.5f, 1);
    return Flow::Next;
}

// Brings the runner to the ground along the trigger's "paths" child. Part 2 of the name is the
// duration t shared by the path and the easing tweens, for example 2.5 in "a_b_2.5". Mounts are
// detached first, then the flight starts, and its completion gives control back.
LevelCharacter::ContactFlow LevelCharacter::OnGoToLandPoint(const TriggerContextPtr& context) {
    const std::vector<std::string> parts = Split(context->objName);
    if (parts.size() < 3) {
        Debug::LogWarning("landing trigger with too few parts: " + context->objName);
        return Flow::Next;
    }
    const float t = ParseFloatOr0(parts[2]);
    const int32_t level = context->curLevel;
    const bool carLevel = LevelKind() == static_cast<int32_t>(LevelType::carLevel);
    GameObject* levelObj = context->levelObj.get();
    GameObject* seaScene = Child(levelObj, "HaiDiScene");

    canPlayCaiHongTangGuoTx = false;
    runnertools::SetActive(caiHongQiaoXingXingTx.get(), false);
    if (!carLevel) {
        runnertools::SetActive(wings.get(), false);
        if (AudioSource* flaps = zhiBangAudioSource.get()) {
            flaps->Stop();
            flaps->clip(nullptr);
        }
        zhiBangAudioSource = {};
    }
    if (std::find(std::begin(kMountDropLevels), std::end(kMountDropLevels), level) != std::end(kMountDropLevels)) {
        // The character moves under ModePar before the mount's holder is given to the level, so it
        // is not carried off if it hung below that holder.
        characterModePar->transform()->SetParent(ModePar->transform(), true);
        if (levelObj) zaiJuModePar->transform()->SetParent(levelObj->transform(), true);
        if (zuoQiRunAudioSource) zuoQiRunAudioSource->Stop();
        zuoQiMode = {};
    } else if (level == 9 && seaScene) {
        zaiJuModePar->transform()->SetParent(seaScene->transform(), true);
    }
    bool seaHorse = false;
    // Part of a child's name is enough here. The result must be taken before the haiMa object is
    // moved to the sea scene below, since the car branch further down still depends on it.
    for (int i = 0; i < zaiJuModePar->transform()->childCount(); ++i)
        seaHorse = seaHorse || Contains(zaiJuModePar->transform()->GetChild(i)->gameObject()->name, "haiMa");
    if (seaHorse && seaScene) {
        if (GameObject* haiMa = Child(zaiJuModePar.get(), "haiMa")) haiMa->transform()->SetParent(seaScene->transform(), true);
    }
    if (!carLevel) {
        MyTool::TweenLocalMove(characterModePar.get(), Vector3::zero(), t, &allTweens);
        MyTool::TweenLocalRota(characterModePar.get(), Vector3::zero(), t, &allTweens);
        bodyState = CharacterBodyState::Normal;
    }
    runnertools::SetActive(caiHongTangGuoTx.get(), false);
    canControl = false;
    GameObject* paths = Child(context->obj.get(), "paths");
    if (!paths) {
        EndLevelAsLost("landing trigger \"" + context->objName + "\" without its paths");
        return Flow::Next;
    }
    const std::vector<Vector3> path = MyTool::GetDoPathsNodeWoldPos(paths);
    // A plain car level plays no jump clips; one with a sea horse plays them like a level without
    // a car.
    const bool seaHorseInCar = carLevel && seaHorse;
    if (!carLevel || seaHorseInCar) {
        if (seaHorseInCar) MyTool::SetObjLocalTransToZero(characterModePar.get());
        PlayCharacterAni("jumpDown_ready");
        MyTool::DelayToDo([this] { PlayCharacterAni("jump_fanGun"); }, 0.2f, &allTweens);
        // Timed from the end, so that the last clip starts 0.63 seconds before landing: at 1.37
        // for t = 2. It follows the clip at 0.2 only if t is above 0.83.
        MyTool::DelayToDo([this] { PlayCharacterAni("jump_fanGunToIdle"); }, t - 0.63f, &allTweens);
    }
    Ref<GameObject> levelRef(levelObj);
    // What must wait for the ground happens in this completion. The level is reached through a
    // handle, because it may be gone by then.
    MyTool::DoWorldPathNormal(playerSum.get(), path, t, {}, [this, carLevel, seaHorseInCar, levelRef] {
        playerSum->transform()->localEulerAngles(Vector3::zero());
        canControl = true;
        canPlayUpdateAni = true;
        ShowHuDun();
        if (!carLevel) {
            if (TailShown(OtherDownBodys.get())) canPlayMeiRenYuZouLu = true;
            playerSumMoveSpeed = playSumSlefStartSpeend;
        }
        if (carMode) runnertools::SetActive(Child(carMode.get(), "addObjs/cheHens"), true);
        if (OtherDownBodys && OtherDownBodys->activeInHierarchy()) bodyState = CharacterBodyState::WeiBa;
        if (!seaHorseInCar) return;
        ResumeCar();
        GameObject* level = levelRef.get();
        if (auto* smoke = level ? ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_smoke") : nullptr) {
            GameObject* puff = Instantiate(smoke, level->transform());
            puff->transform()->position(player->transform()->position());
            puff->SetActive(true);
        }
        cameraOffset += Vector3(0, 1.5f, -1);
    }, &allTweens);
    MyTool::TweenLocalMove(player.get(), Vector3::zero(), t, &allTweens);
    MyTool::TweenLocalRota(player.get(), Vector3::zero(), t, &allTweens);
    MyTool::TweenLocalRota(playerSum.get(), Vector3::zero(), t, &allTweens);
    return Flow::Next;
}
