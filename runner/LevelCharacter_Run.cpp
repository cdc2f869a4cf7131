// Running: the start of play, the per-frame run of both runners (forward move, steering, turns, engine pitch and
// the ornaments that follow the held finger), the camera after each frame and the camera view changes.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Ui.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "foundation/UiEffects.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "sdk/PlatUtils.h"

using namespace engine;
using runnertools::Child;

namespace {

// The five mounts that go back to idle by a cross-fade when the finger is released.
constexpr const char* kCrossFadeMounts[] = {"chongWuZuoQi_2_konLong", "chongWuZuoQi_3_lang", "chongWuZuoQi_4_niu",
                                            "chongWuZuoQi_5_ma", "chongWuZuoQi_6_luoTuo"};

// A substring match, so an object name with extra text around the listed part still counts.
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A tween that has ended reads as none.
void ForgetEnded(Tween& t) {
    if (!t.IsActive()) t = Tween();
}

}  // namespace

// Gets the slope and offset that Steer applies to the size of the mouse axis. The line starts at
// 0.1, the edge of Steer's dead zone, with the minimum, and reaches the maximum at 1. The debug
// limits must be set before it is computed.
void LevelCharacter::Start() {
    if (PlatUtils::isDebug()) {
        deltaPlayMoveSpeed_min = 1;
        deltaPlayMoveSpeed_max = 2;
    }
    std::vector<float> kb = MyTool::GetFun_kxb(0.1f, deltaPlayMoveSpeed_min, 1, deltaPlayMoveSpeed_max);
    deltaPlayMoveSpeed_k = kb[0];
    deltaPlayMoveSpeed_b = kb[1];
}

// Resets the movement state for both runners, then sets up sounds for the player alone. In a car
// level canControl is left to EnterCarStartGame; in the others running can begin on the next
// Update.
void LevelCharacter::StartGame() {
    playerSumMoveDir = Vector3(0, 0, 1);
    playerSumTurnAngle = Vector3::zero();
    const bool carLevel = LevelKind() == static_cast<int32_t>(LevelType::carLevel);
    if (carLevel)
        EnterCarStartGame();
    else
        canControl = true;
    canControlPlayer = true;
    canMove = true;
    auToRun = false;
    // The camera belongs to the player, so a rival never claims it.
    camFollowPos = camFollowRota = isPlayer;
    canLunZiZhuan = false;
    if (!isPlayer) return;

    jiaoBuAudioSource = PlayOtherResSound("Prefabs/OtherRes/jiaobu", true, 1, 1);
    // Created now but silent, so the looping source is ready when the footsteps are needed.
    if (jiaoBuAudioSource) jiaoBuAudioSource->Stop();
    if (carLevel) {
        const bool moto = ProjectCommonFun::CarModeIsMoto(carMode.get());
        faDongJiAudioSource = PlayOtherResSound(moto ? "Prefabs/OtherRes/faDongJi_moTuoChe"
                                                     : "Prefabs/OtherRes/faDongJi_qiChe",
                                                true, moto ? 0.1f : 0.4f, 0.6f);
        // The engine loop stays on at the start only when zuoQiMode's name contains "car_".
        if (faDongJiAudioSource && !(zuoQiMode && Contains(zuoQiMode->name, "car_"))) faDongJiAudioSource->Stop();
        PlayOtherZaiJuFaDongJiSound();
    }
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root ? root->mainUI.get() : nullptr;
    if (main) {
        // Added before PlayLevelAudioSourceObjs, so the shared level sounds are in the list when
        // it runs.
        for (const Ref<GameObject>& obj : main->otherLevelAudioSource) levelAudioSourceObjs.push_back(obj);
    }
    PlayLevelAudioSourceObjs();
    if (LocalLevel() == 14) {
        zhiBangAudioSource = PlayOtherResSound("Prefabs/OtherRes/chibang", true, 1, 1);
        // Not in allTweens: the handle finds the runner gone when the level went first.
        Ref<LevelCharacter> self(this);
        MyTool::DelayToDo([self] {
            if (LevelCharacter* runner = self.get()) runner->NiaoJiao();
        }, 1);
    }
    // Moves on by itself 2 s after each start by entering the next number and pressing the button.
    // Level 120 still asks for 121, and from 121 on it stops. A non-null main means root is set
    // too.
    if (MyGameManager::isFastLookLevelMode && main && main->showLevelNum <= 120) {
        Ref<TestUI> panel = root->testUI;
        const int32_t next = main->showLevelNum + 1;
        MyTool::DelayToDo([panel, next] {
            TestUI* p = panel.get();
            if (!p) return;
            if (p->inputField_SetLevel) p->inputField_SetLevel->text(std::to_string(next));
            p->Btn_SetLevel();
        }, 2);
    }
}

// Control gates both runners, but the wheels are turned separately: while canControl is off they
// keep the state that the last controlled frame left in canLunZiZhuan.
void LevelCharacter::Update() {
    const float dt = Time::deltaTime;
    if (canControl) {
        if (isPlayer)
            RunPlayer(dt);
        else
            RunRival(dt);
    }
    // Per frame, as the game runs at a fixed frame time.
    if (canLunZiZhuan) {
        for (const Ref<GameObject>& wheel : allLunZis) {
            if (GameObject* w = wheel.get()) w->transform()->Rotate(10, 0, 0);
        }
    }
}

// One frame of the player. Holding moves, steers and turns her; releasing stops her and pauses the
// camera glide. pressTimer remembers how long she has been held and drives the engine pitch,
// bubbles and spinners.
void LevelCharacter::RunPlayer(float dt) {
    // auToRun replaces the held finger for forward running, but steering still reads the mouse
    // axis.
    const bool held = Input::GetMouseButton(0) || auToRun;
    KO_GameUI* hud = gameUI.get();
    if (held) {
        playerHasOperator = true;
        if (hud && hud->tipOreapeater) hud->tipOreapeater->SetActive(false);
        PlayRunAni();
        if (canPlayCaiHongTangGuoTx && caiHongTangGuoTx) caiHongTangGuoTx->SetActive(true);
        canLunZiZhuan = true;
        // Rises by one per second up to 3, and on release falls 1.5 times as fast: a full timer is
        // empty after 2 s. Without a sounding car it keeps its value.
        if (canCheckFaDongJiSound()) pressTimer = std::min(pressTimer + dt, 3.0f);
        // playerSum carries the runner along the road, while Steer moves player inside it. That
        // keeps the sideways limits relative to the road through the turns.
        playerSum->transform()->Translate(playerSumMoveDir * playerSumMoveSpeed * dt);
        ShowCarWeiLiu();
        for (Animator* lantern : {shiPin_19_denglong_Ani1.get(), shiPin_19_denglong_Ani2.get()}) {
            if (lantern) lantern->Play("move");
        }
        // Ended tweens are dropped first, so only a glide still under way is resumed here. The
        // release branch pauses it, so the view changes only while she runs.
        ForgetEnded(cameraOffset_tween);
        ForgetEnded(cameraAngle_tween);
        if (cameraOffset_tween.IsActive()) cameraOffset_tween.Play();
        if (cameraAngle_tween.IsActive()) cameraAngle_tween.Play();
        Steer(Input::GetAxis("Mouse X"), dt);
        playerSum->transform()->Rotate(playerSumTurnAngle * playSumRotaSpeed * dt);
    } else {
        HideCarWeiLiu();
        for (Animator* lantern : {shiPin_19_denglong_Ani1.get(), shiPin_19_denglong_Ani2.get()}) {
            if (lantern) lantern->Play("idle");
        }
        if (cameraOffset_tween.IsActive()) cameraOffset_tween.Pause();
        if (cameraAngle_tween.IsActive()) cameraAngle_tween.Pause();
        PlayIdleAni();
        if (caiHongTangGuoTx) caiHongTangGuoTx->SetActive(false);
        canLunZiZhuan = false;
        if (canCheckFaDongJiSound()) pressTimer = std::max(pressTimer - 1.5f * dt, 0.0f);
    }
    // True just in the frame of release, so the cross-fade starts once and is not restarted while
    // she idles.
    if (Input::GetMouseButtonUp(0)) CrossFadeMountOnRelease();
    DriveEngineAndOrnaments();
}

// Moves the body sideways and leans it towards the drag. Inside the dead zone of 0.1 it is eased
// back to straight instead. Forward running goes on even when canControlPlayer is off.
void LevelCharacter::Steer(float axis, float dt) {
    if (!canControlPlayer) return;
    GameObject* body = player.get();
    if (std::fabs(axis) > 0.1f) {
        // Faster drags move further. With the debug limits 1 and 2, an axis of 0.1 gives 1, 0.55
        // gives 1.5 and 1 gives 2. The direction comes from sign alone.
        deltaPlayMoveSpeed = std::fabs(axis) * deltaPlayMoveSpeed_k + deltaPlayMoveSpeed_b;
        const float sign = axis > 0 ? 1.0f : -1.0f;
        body->transform()->Translate(sign * deltaPlayMoveSpeed * playModeMoveSpeed * dt, 0, 0);
        // Clamped after the move, with local y and z held at 0, so a large step cannot leave the
        // road or drift off the runner's line.
        MyTool::LimitObj_LocalMove_X_FixVal_Y_Z(body, playerModeLimitX_min, playerModeLimitX_max, 0, 0);
        if (!RideActive()) {
            // The tween back to straight must be stopped first, or it would pull against this
            // turn.
            playerRotaTween.Kill();
            playerRotaTween = Tween();
            body->transform()->Rotate(0, axis * playModeRotaSpeed * dt, 0);
            MyTool::LimitObj_LocalAngle_Y(body, -0.15f, 0.15f);
        }
        return;
    }
    ForgetEnded(playerRotaTween);
    // A tween already running is left to finish; otherwise a new 0.5 s tween would begin on each
    // frame and she would hardly straighten. On a mount the body is not turned at all.
    if (RideActive() || playerRotaTween.IsActive()) return;
    if (body->transform()->localEulerAngles() != Vector3::zero())
        playerRotaTween = MyTool::TweenLocalRota(body, Vector3::zero(), 0.5f, &allTweens);
    MyTool::LimitObj_LocalAngle_Y(body, -0.15f, 0.15f);
}

void LevelCharacter::CrossFadeMountOnRelease() {
    // zuoQiMode is read next without a null check, so RideActive has to rule out an empty one.
    if (!canPlayUpdateAni || !RideActive()) return;
    const std::string& name = zuoQiMode->name;
    bool listed = false;
    for (const char* mount : kCrossFadeMounts) listed = listed || Contains(name, mount);
    if (!listed) return;
    // The horse's wings fade with its body.
    const char* bodies[] = {"body", Contains(name, "chongWuZuoQi_5_ma") ? "body/Bone005/chiBang/body" : nullptr};
    for (const char* path : bodies) {
        if (!path) continue;
        GameObject* body = Child(zuoQiMode.get(), path);
        if (Animator* a = body ? body->GetComponent<Animator>() : nullptr) a->CrossFadeInFixedTime("idle", 0.1f);
    }
}

void LevelCharacter::DriveEngineAndOrnaments() {
    // Pitch goes from 0.6 at rest to about 2 when pressTimer is full: 0.6 + 0.467 * 3 = 2.001. The
    // check also guarantees that the source exists.
    if (canCheckFaDongJiSound()) faDongJiAudioSource->pitch(0.6f + 0.467f * pressTimer);
    if (carPaoPaoTx_1 && carPaoPaoTx_1->gameObject()->activeInHierarchy()) {
        // Gives 5 particles per second at rest, 27.5 at a timer of 1.5 and 50 at 3. The first
        // emitter's visibility decides for all four.
        const float rate = pressTimer / 3 * 45 + 5;
        for (ParticleSystem* p : {carPaoPaoTx_1.get(), carPaoPaoTx_2.get(), carPaoPaoTx_3.get(), carPaoPaoTx_4.get()}) {
            if (p) p->emission().rateOverTime = rate;
        }
    }
    for (Rotation* spinner : {shiPin_14_rotation.get(), shiPin_21_rotation_1.get(), shiPin_21_rotation_2.get()}) {
        // Scales from 0 to 1000 with the same timer, so the spinners slow down gradually after
        // release.
        if (spinner && spinner->enabled()) spinner->speed = pressTimer / 3 * 1000;
    }
}

// The rival runs without input: it moves whenever canMove is set and idles otherwise. Nothing here
// steers it sideways; its x is just kept within the player's limits.
void LevelCharacter::RunRival(float dt) {
    if (!canMove) {
        PlayIdleAni();
        return;
    }
    PlayRunAni();
    playerSum->transform()->Translate(playerSumMoveDir * playerSumMoveSpeed * dt);
    playerSum->transform()->Rotate(playerSumTurnAngle * playSumRotaSpeed * dt);
    if (canControlPlayer)
        MyTool::LimitObj_LocalMove_X_FixVal_Y_Z(player.get(), playerModeLimitX_min, playerModeLimitX_max, 0, 0);
}

// Runs after the frame's movement, so the camera uses the runner's final position and does not lag
// a frame behind. The offset is added in world axes and does not turn with her. Rotation is not
// touched here.
void LevelCharacter::LateUpdate() {
    if (!isPlayer || !playerSum) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    if (camFollowPos) cam->transform()->position(playerSum->transform()->position() + cameraOffset);
    // A developer aid: the offset in use, to copy into a camera preset.
    if (Input::GetKeyDown(KeyCode::C)) {
        Vector3 o = cam->transform()->position() - playerSum->transform()->position();
        Debug::Log("camera offset: (" + MyTool::FormatGeneral7(o.x) + ", " + MyTool::FormatGeneral7(o.y) + ", " +
                   MyTool::FormatGeneral7(o.z) + ")");
    }
}

// Glides to one of two presets; any other mode leaves the camera unchanged. The offset goes
// through cameraOffset, because LateUpdate would overwrite a position set directly on the camera.
void LevelCharacter::ChangeCamareView(CameraViewMode cameraViewMode, float tweenTime) {
    Vector3 offset, angles;
    float fov = 0;
    switch (cameraViewMode) {
        case CameraViewMode::NormalLevel:
            offset = cameraOffset_normalLevel;
            angles = cameraAngle_normalLevel;
            fov = cameraFov_normal;
            break;
        case CameraViewMode::CarLevel:
            offset = cameraOffset_carLevel;
            angles = cameraAngle_carLevel;
            fov = cameraFov_carLevel;
            break;
        default: return;
    }
    // Starts from the current offset, so a change in the middle of a glide continues smoothly. The
    // handle is kept for RunPlayer to pause and resume.
    cameraOffset_tween = MyTool::TweenVector3(cameraOffset, offset, tweenTime, [this](Vector3 v) { cameraOffset = v; },
                                              {}, &allTweens);
    Camera* cam = Camera::main();
    if (!cam) return;
    MyTool::TweenWorldRota(cam->gameObject(), angles, tweenTime, &allTweens);
    allTweens.push_back(tw::DOFieldOfView(cam, fov, tweenTime));
}

// Gives control back to either runner, then for the player restores the camera follow and shows
// both game panels.
void LevelCharacter::ResumeGameNoramLState() {
    canControl = true;
    camFollowRota = true;
    if (!isPlayer) return;
    camFollowPos = true;
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root) return;
    if (KO_GameUI* hud = root->gameUI.get()) {
        // Cleared before the panel is activated, so that being shown again does not set it up as
        // for a new level.
        hud->canEnableInit = false;
        hud->gameObject()->SetActive(true);
    }
    if (KO_Main_GameUI* panel = root->main_Game_UI.get()) {
        panel->canEnableInit = false;
        panel->gameObject()->SetActive(true);
    }
}

// The engine sound counts only while the car model is visible. Callers also rely on this as the
// null check for faDongJiAudioSource.
bool LevelCharacter::canCheckFaDongJiSound() const {
    return carMode && carMode->activeInHierarchy() && faDongJiAudioSource;
}
