// The stunt markers: a loop through a rolling drum, a wall climb, a forward flip, a slide, three rolling leaps
// and two wall rides. Each moves only the girl's body (`player`) under the advancing root, framed by the
// stunt start and end; the runner keeps going by herself meanwhile. A stunt met while another runs starts its own
// tweens on the same objects: nothing guards against that, and nothing breaks.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "foundation/MyTool.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;
using runnertools::Child;

namespace {

// Plays the track stunts as chains of tweens and delays. A handler starts its chain and returns
// ContactFlow::Next at once; the later steps run from callbacks. DoActionBefor opens a stunt and
// DoActionAfter closes it from a callback at the end, so a changed chain must still reach that
// call. Times, the pivot and the footstep sound that later steps need travel in a shared
// StuntRecord, which lives as long as a callback holds it. The leaps and wall rides only hand
// their targets to RollingLeap and WallRide.
constexpr const char* kJumpSound = "Prefabs/OtherRes/tanTiaoClip";
// The speed the wall rides' times are given for.
constexpr float kReferenceSpeed = 24;

// A null object or one without an Animator is skipped, so callers may pass the result of a failed
// lookup.
void PlayOn(GameObject* go, const char* state) {
    if (Animator* a = go ? go->GetComponent<Animator>() : nullptr) a->Play(state);
}

}  // namespace

// ---- the drum loop ----

LevelCharacter::ContactFlow LevelCharacter::GunYuanTongStunt(const TriggerContextPtr& context) {
    auto record = std::make_shared<StuntRecord>();
    record->context = context;
    // Covers the whole stunt: 0.7 s to centre the body, then 2.8 - 0.7 = 2.1 s for the turn.
    record->luBiaoTween1Time = 2.8f;
    DoActionBefor();
    GameObject* body = zuoQiMode && zuoQiMode->name.find("chongWuZuoQi_") != std::string::npos
                           ? Child(zuoQiMode.get(), "body")
                           : nullptr;
    PlayOn(body, "run");
    auToRun = true;
    // The flag is cleared by its own delay, not by the tween chain below; both take their length
    // from luBiaoTween1Time and so end together.
    MyTool::DelayToDo(WhileAlive([this] { auToRun = false; }), record->luBiaoTween1Time).SetTarget(this);
    Ref<GameObject> rideBody(body);
    tw::DOLocalMove(player->transform(), Vector3::zero(), 0.7f).OnComplete(WhileAlive([this, record, rideBody] {
        PlayOn(rideBody.get(), "idle");
        if (isPlayer && SoundOn()) PlayOtherResSound(kJumpSound, false, 1, 1);
        if (zuoQiRunAudioSource) zuoQiRunAudioSource->Stop();
        GameObject* pivot = GameObject::Create("gunYuanTong_centerPoint");
        pivot->transform()->SetParent(playerSum->transform(), false);
        // The pivot sits 2 above the root while the body is at local zero, so the body circles at
        // radius 2: halfway round it is at height 2 + 2 = 4, and at the end back at 0.
        pivot->transform()->localPosition(Vector3(0, 2, 0));
        record->centerPoint = pivot;
        // Keeping the world position leaves the body 2 below the pivot. Keeping the local one
        // would put it on the pivot itself, where it would only spin in place.
        player->transform()->SetParent(pivot->transform(), true);
        // FastBeyond360 is needed for a full turn: the shortest way from 0 to 360 degrees is no
        // turn at all.
        tw::DOLocalRotate(pivot->transform(), Vector3(0, 0, 360), record->luBiaoTween1Time - 0.7f,
                          RotateMode::FastBeyond360)
            .OnComplete(WhileAlive([this, record] {
                // The body must leave the pivot before the pivot is destroyed, or it would be
                // destroyed with it.
                player->transform()->SetParent(playerSum->transform(), false);
                MyTool::SetObjLocalTransToZero(player.get());
                if (GameObject* p = record->centerPoint.get()) Destroy(p);
                DoActionAfter();
            }));
    }));
    return ContactFlow::Next;
}

// ---- the wall climb ----

LevelCharacter::ContactFlow LevelCharacter::FanZuoQiangStunt(const TriggerContextPtr& context) {
    auto record = std::make_shared<StuntRecord>();
    record->context = context;
    DoActionBefor();
    if (isPlayer && SoundOn()) PlayOtherResSound(kJumpSound, false, 1, 1);
    PlayGirlAni("fanZuoQiang_ShangQiang");
    Transform* body = player->transform();
    allTweens.push_back(tw::DOLocalMoveX(body, -0.85f, 0.3f).SetEase(Ease::Linear));
    // The rise is relative to the world height at contact, while the descent goes to local 0, so
    // the body comes back to the root's level even if the root's height has changed.
    allTweens.push_back(tw::DOMoveY(body, body->position().y + 1.7f, 0.5f).SetEase(Ease::Linear));
    // Fires as the rise ends. The footsteps go into the record because the descent has to stop
    // them.
    MyTool::DelayToDo([this, record] {
        PlayGirlAni("fanZuoQiang");
        if (!isPlayer || !SoundOn()) return;
        const bool tail = OtherDownBodys && OtherDownBodys->activeSelf();
        record->audioSourceJiaoBu =
            PlayOtherResSound(tail ? "Prefabs/OtherRes/meiRenYuZouLuClip" : "Prefabs/OtherRes/jiaobu", true, 1, 1);
    }, 0.5f, &allTweens);
    // Both delays count from contact: the wall run lasts 1.6 - 0.5 = 1.1 s, and with the 0.4 s
    // descent the stunt takes 2 s.
    MyTool::DelayToDo([this, record] {
        // Null when no footsteps were started, as for the rival or with the sound off.
        if (AudioSource* steps = record->audioSourceJiaoBu.get()) {
            steps->Stop();
            // Back to the sound pool.
            steps->clip(nullptr);
        }
        PlayGirlAni("fanZuoQiang_xiaLai");
        allTweens.push_back(tw::DOLocalMoveY(player->transform(), 0, 0.4f).SetEase(Ease::Linear).OnComplete([this] {
            DoActionAfter();
        }));
    }, 1.6f, &allTweens);
    return ContactFlow::Next;
}

// ---- the forward flip ----

LevelCharacter::ContactFlow LevelCharacter::ZhengXiangFanYueStunt(const TriggerContextPtr& context) {
    auto record = std::make_shared<StuntRecord>();
    record->context = context;
    record->luBiaoTween1Time = 1.165f;
    DoActionBefor();
    if (isPlayer && SoundOn()) PlayOtherResSound(kJumpSound, false, 1, 1);
    PlayGirlAni("xiangQianTiao_1");
    MyTool::DelayToDo(WhileAlive([this] { PlayGirlAni("xiangQianTiao_2"); }), 0.23f).SetTarget(this);
    // The landing pose starts 0.29 s before the end, at 1.165 - 0.29 = 0.875 s.
    MyTool::DelayToDo(WhileAlive([this] { PlayGirlAni("xiangQianTiao_3"); }), record->luBiaoTween1Time - 0.29f)
        .SetTarget(this);
    const float half = record->luBiaoTween1Time / 2;
    Transform* body = player->transform();
    // Up and down take 0.5825 s each. The fall is started from the end of the rise, so the two
    // never pull on the height together.
    allTweens.push_back(tw::DOMoveY(body, body->position().y + 1.25f, half).OnComplete([this, half] {
        allTweens.push_back(tw::DOLocalMoveY(player->transform(), 0, half).OnComplete([this] { DoActionAfter(); }));
    }));
    return ContactFlow::Next;
}

// ---- the slide ----

LevelCharacter::ContactFlow LevelCharacter::XiaHuaStunt(const TriggerContextPtr&) {
    DoActionBefor();
    if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/huaChanClip", false, 1, 1);
    if (animator) animator->Play("xiaHua_1");
    MyTool::DelayToDo(WhileAlive([this] {
                          if (animator) animator->Play("xiaHua_2");
                      }),
                      0.567f)
        .SetTarget(this);
    // No tween moves the body here; the slide is animation alone, and this delay ends it 0.333 s
    // after the second pose starts.
    MyTool::DelayToDo(WhileAlive([this] { DoActionAfter(); }), 0.9f).SetTarget(this);
    return ContactFlow::Next;
}

// ---- the rolling leaps ----

void LevelCharacter::RollingLeap(const TriggerContextPtr& context, float targetX, bool soundFirst) {
    auto record = std::make_shared<StuntRecord>();
    record->context = context;
    record->luBiaoTween1Time = 2.5f;
    const float time = record->luBiaoTween1Time;
    const float half = time / 2;
    auto sound = [this] {
        if (isPlayer && SoundOn()) PlayOtherResSound(kJumpSound, false, 1, 1);
    };
    // The flag only decides on which side of DoActionBefor the sound starts; the rest is the same
    // for the three leaps.
    if (soundFirst) sound();
    DoActionBefor();
    if (!soundFirst) sound();
    PlayGirlAni("jumpDown_ready");
    MyTool::DelayToDo([this] { PlayGirlAni("jump_fanGun"); }, 0.2f, &allTweens);
    // Counted from contact like the pose before it: 2.5 - 0.3165 = 2.1835 s.
    MyTool::DelayToDo([this] { PlayGirlAni("jump_fanGunToIdle"); }, time - 0.3165f, &allTweens);
    Transform* body = player->transform();
    // The sideways move spans the whole leap while the height goes up to local 5 and back in two
    // halves of 1.25 s. All are linear, so after 0.625 s the body is at height 2.5 if it started
    // at 0, a quarter of the way across.
    tw::DOLocalMoveX(body, targetX, time).SetEase(Ease::Linear);
    tw::DOLocalMoveY(body, 5, half).SetEase(Ease::Linear).OnComplete(WhileAlive([this, half] {
        tw::DOLocalMoveY(player->transform(), 0, half).SetEase(Ease::Linear);
    }));
    // The camera offset is changed for the player alone. An offset of 3 goes to 5.5 at the top of
    // the leap and back to 3.
    if (isPlayer) {
        // Up by 2.5 and down by 2.5 from where the offset is at each turn.
        auto follow = WhileAlive([this](float y) { cameraOffset.y = y; });
        const float from = cameraOffset.y;
        MyTool::TweenFloatNum(from, from + 2.5f, half, follow, WhileAlive([this, half, follow] {
                                  const float top = cameraOffset.y;
                                  MyTool::TweenFloatNum(top, top - 2.5f, half, follow, {}).SetTarget(this);
                              }))
            .SetTarget(this);
    }
    MyTool::DelayToDo(WhileAlive([this] { DoActionAfter(); }), time).SetTarget(this);
}

LevelCharacter::ContactFlow LevelCharacter::FanGunLeftStunt(const TriggerContextPtr& context) {
    // The target is a local x under the root, not a shift from where the body is now.
    RollingLeap(context, -1, false);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::FanGunRightStunt(const TriggerContextPtr& context) {
    RollingLeap(context, 1, false);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::FanGunRightInCenterStunt(const TriggerContextPtr& context) {
    // Same target as the plain right leap; only the sound comes earlier.
    RollingLeap(context, 1, true);
    return ContactFlow::Next;
}

// ---- the wall rides ----

void LevelCharacter::WallRide(const TriggerContextPtr& context, Vector3 wallLocalPosition, Vector3 wallLocalAngles) {
    auto record = std::make_shared<StuntRecord>();
    record->context = context;
    DoActionBefor();
    if (isPlayer && SoundOn()) PlayOtherResSound(kJumpSound, false, 1, 1);
    // Faster runners ride the wall for a shorter time; one standing or going back rides at the reference times,
    // which no division by its speed would end.
    const float f = playerSumMoveSpeed > 0 ? playerSumMoveSpeed / kReferenceSpeed : 1.0f;
    // At speed 24 f is 1 and the times are 0.3 and 1.2 s; at 48 f is 2 and they halve to 0.15 and
    // 0.6 s. The speed is read once, so a later change does not alter a ride under way.
    record->tweenTime_shangXiaQiang = 0.3f / f;
    // Counted from contact, so it includes the way up: at the reference speed 0.9 s on the wall,
    // then 0.3 s down, 1.5 s in total.
    const float hold = 1.2f / f;
    Transform* body = player->transform();
    tw::DOLocalMove(body, wallLocalPosition, record->tweenTime_shangXiaQiang);
    tw::DOLocalRotate(body, wallLocalAngles, record->tweenTime_shangXiaQiang);
    MyTool::DelayToDo(WhileAlive([this, record] {
                          Transform* b = player->transform();
                          tw::DOLocalMove(b, Vector3::zero(), record->tweenTime_shangXiaQiang);
                          // The move and the rotation back have the same length, so one callback
                          // is enough to end the ride.
                          tw::DOLocalRotate(b, Vector3::zero(), record->tweenTime_shangXiaQiang)
                              .OnComplete(WhileAlive([this] { DoActionAfter(); }));
                      }),
                      hold)
        .SetTarget(this);
}

LevelCharacter::ContactFlow LevelCharacter::CheXiangZuoFanQiangStunt(const TriggerContextPtr& context) {
    WallRide(context, Vector3(-3.6f, 2.1f, 5), Vector3(0, 0, -70));
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::CheXiangYouFanQiangStunt(const TriggerContextPtr& context) {
    // Mirror of the left wall: the sideways offset and the roll both change sign, while the height
    // and the 5 ahead of the root stay.
    WallRide(context, Vector3(3.6f, 2.1f, 5), Vector3(0, 0, 70));
    return ContactFlow::Next;
}
