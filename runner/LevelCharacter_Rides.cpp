// The two video rides: the hurt seahorse that carries the girl to the undersea rainbow bridge, and the deer that
// stands up and leaps with her onto the special road. After either ride she runs on twice as fast.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "runner/props/AnimalProps.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "sdk/PlatUtils.h"

using namespace engine;
using runnertools::Child;
using runnertools::Parent;
using runnertools::SetActive;

namespace {

// Does nothing when the object or its Animator is missing, so the ride steps can call it on a deer
// or seahorse that is gone and still go on to their next step.
void PlayOn(GameObject* go, const char* state) {
    if (Animator* a = go ? go->GetComponent<Animator>() : nullptr) a->Play(state);
}

// The hurt animal's cry stops for good.
void SilenceCry(GameObject* audioSourceObj) {
    // Only the flag is cleared. The object stays as it is, and a group without the sound is
    // accepted.
    if (auto* cry = audioSourceObj ? audioSourceObj->GetComponent<DongWuShouShangAudio>() : nullptr) cry->canPlay = false;
}

// "Points/startPoint" of the first child of the level's "scenes/specialRoad".
GameObject* SpecialRoadStart(GameObject* level) {
    // Null covers a level without the road and a road without children. QiLuRide takes it as
    // having nowhere to leap and lands her at once.
    GameObject* road = Child(level, "scenes/specialRoad");
    if (!road || road->transform()->childCount() == 0) return nullptr;
    return Child(road->transform()->GetChild(0)->gameObject(), "Points/startPoint");
}

// The deer's seat on its spine by the girl's leg size (the leg item's x scale); none for another size.
struct DeerSeat {
    // Compared with == in QiLuRide. That works because 0.5, 1 and 1.5 are exact in a float; a size
    // such as 1.1 would need care.
    float legScale;
    Vector3 localPosition;
};
constexpr DeerSeat kDeerSeats[] = {
    {1, Vector3(0.49f, 1.234f, 0)},
    {0.5f, Vector3(0.449f, 0.829f, 0)},
    {1.5f, Vector3(0.58f, 1.78f, 0)},
};
// Path from the deer's root to the bone she is parented to, so she moves with its spine during the
// jump and the run.
constexpr const char* kDeerSpine = "Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1";

}  // namespace

// Called by the seahorse ride in level kind 0 and by the deer ride, so that the rival is not left
// too far behind by the girl's doubled speed. It does nothing without a main UI or a rival. The
// factor is applied to the current speed, so two rides give 1.3 * 1.3 = 1.69.
void LevelCharacter::SpeedUpRivalForRide() {
    ProjectStart* root = ProjectStart::Instance.get();
    LevelCharacter* rival = root && root->mainUI ? root->mainUI->levelAI.get() : nullptr;
    if (!rival) return;
    // A rival that has already arrived needs both flags back: Update skips it without canControl,
    // and RunRival merely idles it without canMove.
    if (rival->isArriveZhongDian) rival->canControl = rival->canMove = true;
    rival->playerSumMoveSpeed *= 1.3f;
}

// ---- the seahorse ----

void LevelCharacter::HaiMaRide(const TriggerContextPtr& context) {
    GameObject* group = Parent(context->obj.get());
    GameObject* touchPoint = Child(group, "touchPoint");
    const int32_t kind = LevelKind();
    if (!group || !touchPoint || (kind != 0 && kind != 1)) {
        // Only clothes races and car levels carry the seahorse, at its meeting point. Anywhere else the girl,
        // stopped for the video, would stand for good: the level ends as lost.
        EndLevelAsLost("seahorse ride: no ride here (level kind " + std::to_string(kind) +
                       (touchPoint ? ")" : ", no touchPoint)"));
        return;
    }
    // With canControl off, Update calls neither RunPlayer nor RunRival, so the tweens below have
    // the runner to themselves.
    canControl = false;
    canPlayUpdateAni = false;
    // Held as Ref because the callbacks use them seconds later and ask again through get().
    Ref<GameObject> cry(Child(group, "Audio Source"));
    Ref<GameObject> smoke(Child(group, "tx_smoke"));
    // Captured by value and run from a timer after this method has returned, so it looks the group
    // up again from the context instead of keeping raw pointers.
    auto mount = [this, context, kind] {
        GameObject* g = Parent(context->obj.get());
        SetActive(Child(g, "hideScene"), false);
        GameObject* haiMa = Child(g, "haiMa");
        if (haiMa && zaiJuModePar) {
            PlayOn(haiMa, "haiMaSwiming");
            // The seahorse becomes a child of zaiJuModePar, so it travels with the runner and
            // follows when kind 1 shifts that node below.
            haiMa->transform()->SetParent(zaiJuModePar->transform(), false);
            MyTool::SetObjLocalTransToZero(haiMa);
        }
        if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/bianShengClip", false, 1, 1);
        if (kind == 0) {
            PlayGirlAni("qiHaiMa");
            if (characterModePar) characterModePar->transform()->localPosition(Vector3(0, -0.27f, 0.22f));
        } else {
            if (characterModePar) {
                // Kind 1 sets its own seat and tilt, then shows her again; she was hidden when the
                // smoke started.
                characterModePar->transform()->localPosition(Vector3(0, -0.599f, -1.549f));
                characterModePar->transform()->localEulerAngles(Vector3(-11, 0, 0));
                characterModePar->SetActive(true);
            }
            if (zaiJuModePar) {
                zaiJuModePar->transform()->localPosition(Vector3(0, -0.129f, -1.8f));
                zaiJuModePar->transform()->localEulerAngles(Vector3::zero());
            }
            PlayGirlAni("qiLu");
        }
        GameObject* level = context->levelObj.get();
        GameObject* bridge = Child(level, "HaiDiScene/caiHongQiao_zhi_1/Points/startPoint");
        // LateUpdate adds cameraOffset to the runner's position, so the camera drops by 1.5 and
        // moves 1 along z on the next frame, without a glide.
        cameraOffset.y -= 1.5f;
        cameraOffset.z += 1;
        // Given the same 1.3 s as the move to the bridge below, so both end together.
        PlayerGuiWei(1.3f);
        SetActive(caiHongTangGuoTx.get(), true);
        GameObject* sea = Child(level, "HaiDiScene");
        SetActive(sea, true);
        if (isPlayer && SoundOn()) {
            // Kind 1 takes the water sound from the sea scene itself. The field is kept so that
            // CloseHaiDiScene can stop it later.
            if (kind == 1 && sea) haiDiWaterAudioSource = sea->GetComponent<AudioSource>();
            if (haiDiWaterAudioSource) haiDiWaterAudioSource->Play();
        }
        SetActive(Child(level, "SpecialChangeScene/before"), false);
        SetActive(Child(level, "SpecialChangeScene/after"), true);
        if (kind == 0) SpeedUpRivalForRide();
        // Hides the effect for now, but canPlayCaiHongTangGuoTx lets RunPlayer show it again
        // whenever the finger is held. The speed is doubled from its current value.
        auto arrive = [this] {
            SetActive(caiHongTangGuoTx.get(), false);
            canPlayCaiHongTangGuoTx = true;
            canControl = true;
            PlayCaiHongQiaoXingXingTx();
            playerSumMoveSpeed *= 2;
        };
        // Without a bridge point the move is skipped and arrive runs immediately. Otherwise
        // control would never come back.
        if (bridge && playerSum) {
            allTweens.push_back(
                tw::DOMove(playerSum->transform(), bridge->transform()->position(), 1.3f).OnComplete(arrive));
        } else {
            Debug::LogError("seahorse ride: the level has no \"HaiDiScene/caiHongQiao_zhi_1/Points/startPoint\"");
            arrive();
        }
    };

    if (kind == 1) {
        // In the small boat: she is lifted onto the seahorse where she is.
        StopOtherZaiJuFaDongJiSound();
        SetActive(chuangMode.get(), false);
        // Only z is brought level with the touch point; her x and height stay, so she does not
        // jump sideways.
        Vector3 p = playerSum->transform()->position();
        p.z = touchPoint->transform()->position().z;
        playerSum->transform()->position(p);
        player->transform()->localEulerAngles(Vector3::zero());
        SetActive(Child(group, "tx_yanLei"), false);
        SilenceCry(cry.get());
        SetActive(smoke.get(), true);
        // Hidden while the smoke covers the change. The mount step shows her again on the
        // seahorse.
        SetActive(characterModePar.get(), false);
        MyTool::DelayToDo(WhileAlive(mount), 0.5f).SetTarget(this);
        return;
    }

    // Swimming: she swims to the seahorse and touches it.
    const Vector3 to = touchPoint->transform()->position();
    // Forward travel goes on playerSum, while sideways, height and rotation go on player inside
    // it, the same split that running and steering use.
    allTweens.push_back(tw::DOMoveZ(playerSum->transform(), to.z, 0.7f));
    // All four tweens last 0.7 s, so the end of this one stands for the end of the whole swim and
    // starts the next step.
    Tween x = tw::DOMoveX(player->transform(), to.x, 0.7f);
    allTweens.push_back(x);
    allTweens.push_back(tw::DOMoveY(player->transform(), to.y, 0.7f));
    allTweens.push_back(tw::DOLocalRotate(player->transform(), Vector3::zero(), 0.7f));
    Ref<GameObject> tears(Child(group, "tx_yanLei"));
    x.OnComplete([this, tears, cry, smoke, mount] {
        if (isPlayer && SoundOn() && youYongAudioSource) {
            // Where isOppoKyx is true the swimming sound is cut at once; elsewhere it fades out
            // over 0.7 s.
            if (PlatUtils::isOppoKyx())
                youYongAudioSource->Stop();
            else
                allTweens.push_back(tw::DOFade(youYongAudioSource.get(), 0, 0.7f));
        }
        PlayGirlAni("swimToIdle");
        MyTool::DelayToDo([this, tears, cry, smoke, mount] {
            PlayGirlAni("SwimIdleTouch");
            // Runs 1 s into the touch, 0.7 s before the smoke, so the tears and the cry end before
            // the seahorse is covered. It captures handles and not the runner.
            MyTool::DelayToDo([tears, cry] {
                SetActive(tears.get(), false);
                SilenceCry(cry.get());
            }, 1);
            MyTool::DelayToDo([this, smoke, mount] {
                SetActive(smoke.get(), true);
                MyTool::DelayToDo(WhileAlive(mount), 0.5f).SetTarget(this);
            }, 1.7f, &allTweens);
        }, 0.835f, &allTweens);
    });
}

// Undoes what the seahorse's mount step switched on: the sea scene and its water sound.
LevelCharacter::ContactFlow LevelCharacter::CloseHaiDiScene(const TriggerContextPtr& context) {
    SetActive(Child(context->levelObj.get(), "HaiDiScene"), false);
    if (haiDiWaterAudioSource) haiDiWaterAudioSource->Stop();
    return ContactFlow::Next;
}

// ---- the deer ----

void LevelCharacter::QiLuRide(const TriggerContextPtr& context) {
    GameObject* offer = context->obj.get();
    GameObject* deer = Child(offer, "lu");
    if (auto* loop = offer ? offer->GetComponent<Vedio_Lu>() : nullptr) {
        loop->canLoop = false;
        if (!loop->isTangZhe && loop->luAnimator) loop->luAnimator->SetBool("toTang2", true);
    }
    canControl = false;
    canPlayUpdateAni = false;
    StopNormalRunJiaoBuSheng();
    PlayGirlAni("Idle");
    // Both flags were cleared just above, so they are set again here and she runs on without a
    // ride.
    if (!deer || !player) {
        Debug::LogError("deer ride: the offer has no \"lu\"");
        canControl = canPlayUpdateAni = true;
        return;
    }
    Ref<GameObject> lu(deer);
    Vector3 look = deer->transform()->position();
    // Aiming at her own height makes her turn about the vertical only, instead of tilting towards
    // the deer's origin.
    look.y = player->transform()->position().y;
    auto mount = [this, context, lu] {
        GameObject* offerObj = context->obj.get();
        GameObject* d = lu.get();
        if (!d) return;
        HideHuDun();
        if (GameObject* smoke = Child(offerObj, "tx/tx_smoke")) {
            smoke->SetActive(true);
            // Handed to the level with its world placement kept, so the smoke no longer depends on
            // the offer.
            if (GameObject* level = context->levelObj.get()) smoke->transform()->SetParent(level->transform(), true);
        }
        if (zaiJuModePar) {
            d->transform()->SetParent(zaiJuModePar->transform(), false);
            MyTool::SetObjLocalTransToZero(d);
        }
        if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/bianShengClip", false, 1, 1);
        PlayGirlAni("qiLu");
        if (GameObject* spine = Child(d, kDeerSpine); spine && characterModePar) {
            // Reparented with her world placement kept, then seated from the table. A leg scale of
            // 0.5 gives (0.449, 0.829, 0); a size not in the table leaves her where she was. A
            // missing leftThigh counts as 1.
            characterModePar->transform()->SetParent(spine->transform(), true);
            const float leg = leftThigh ? leftThigh->transform()->localScale().x : 1;
            for (const DeerSeat& seat : kDeerSeats) {
                if (leg == seat.legScale) characterModePar->transform()->localPosition(seat.localPosition);
            }
        }
        SetActive(Child(offerObj, "ui"), false);
        constexpr float jumpTime = 1.933f;
        PlayOn(d, "jump_1");
        MyTool::DelayToDo([lu] { PlayOn(lu.get(), "run"); }, 0.2665f);
        // The leap onto the special road.
        SetActive(caiHongTangGuoTx.get(), true);
        GameObject* level = context->levelObj.get();
        GameObject* start = SpecialRoadStart(level);
        MyTool::ShowObjTargetChildObj(Child(level, "SpecialChangeScene"), "after");
        SpeedUpRivalForRide();
        // The deer becomes zuoQiMode, which CrossFadeMountOnRelease reads on release.
        // canPlayUpdateAni was off since contact and is restored here. Only the player's speed is
        // doubled.
        auto land = [this, lu] {
            SetActive(caiHongTangGuoTx.get(), false);
            canPlayCaiHongTangGuoTx = true;
            PlayCaiHongQiaoXingXingTx();
            PlayOn(lu.get(), "idle");
            zuoQiMode = lu;
            LuJiao();
            canPlayUpdateAni = true;
            if (isPlayer) playerSumMoveSpeed *= 2;
        };
        if (!start) {
            Debug::LogError("deer ride: the level has no special road start");
            // land does not restore canControl, so this path has to do it before calling land.
            canControl = true;
            land();
            return;
        }
        const Vector3 p = start->transform()->position();
        JumpToOnePoint(p, jumpTime, land, 1);
    };
    // In no list: the rescue's beats run on their own.
    Ref<GameObject> offerRef(offer);
    // Each later step is started by the one before it and wrapped in WhileAlive, because it uses
    // the runner after a delay. A new step needs the same wrapping.
    tw::DOLookAt(player->transform(), look, 0.5f).OnComplete(WhileAlive([this, lu, offerRef, mount] {
        PlayGirlAni("shengShou");
        MyTool::DelayToDo(WhileAlive([this, lu, offerRef, mount] {
                              SilenceCry(Child(offerRef.get(), "Audio Source"));
                              PlayOn(lu.get(), "Stand up");
                              MyTool::DelayToDo(WhileAlive([this, lu, mount] {
                                                    PlayOn(lu.get(), "idle");
                                                    MyTool::DelayToDo(WhileAlive(mount), 1).SetTarget(this);
                                                }),
                                                2.23f)
                                  .SetTarget(this);
                          }),
                          0.8f)
            .SetTarget(this);
    }));
}
