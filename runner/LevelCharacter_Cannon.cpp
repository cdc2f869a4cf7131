// Set pieces that move the runner somewhere else: the cannon (the girl climbs into the barrel and the cannon
// screen takes over), the car bonus road's portals in and out, and the rival's portal across the same gap.
#include <memory>

#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"

using namespace engine;
using runnertools::Child;
using runnertools::Parent;
using runnertools::SetActive;

namespace {

// The camera offsets the climb moves between, and how far along it holds the camera.
const Vector3 kOrinCameraOffset(0, 3.2f, -6.3f);
const Vector3 kChangeCameraOffset(0, 0.5f, -4.6f);
constexpr float kClimbCameraFraction = 0.9f;
// The portal trip's move time.
constexpr float kPortalTime = 0.8f;

// A path that yields no material leaves the current skybox in place.
void SetSky(const std::string& path) {
    if (auto* sky = ProjectCommonFun::LoadOtherRes<Material>(path)) RenderSettings::skybox = sky;
}

}  // namespace

// ---- the cannon ----

LevelCharacter::ContactFlow LevelCharacter::DaPaoTrigger(const TriggerContextPtr& context) {
    // The record is shared because the nested completion callbacks run long after this call has
    // returned, and each one captures it to find the set piece again.
    auto record = std::make_shared<StuntRecord>();
    record->context = context;
    record->daPaoSumObj_1 = Parent(context->obj.get());
    record->paoTong = Child(record->daPaoSumObj_1.get(), "models/paoTong");
    GameObject* barrel = record->paoTong.get();
    GameObject* loading = Child(record->daPaoSumObj_1.get(), "models/paoTongPoint/paoTong_zhuangTian");
    GameObject* jumpIn = Child(barrel, "paoTongMode/playerPoint_jumpIn_1");
    GameObject* jumpIn2 = Child(barrel, "paoTongMode/playerPoint_jumpIn_2");
    // Without its barrel and points the cannon could never hand the runner on: the player's level ends as lost,
    // the rival runs on (her control was never taken).
    if (!barrel || !loading || !jumpIn || !jumpIn2 || !player || !playerSum) {
        EndLevelAsLost("cannon: the set piece lacks its barrel or points");
        return ContactFlow::Next;
    }
    // So does a cannon whose screen is missing: no one would shoot her out.
    KO_DaPaoUI* screen = ProjectStart::Get(&ProjectStart::daPaoUI, "cannon");
    if (!screen) {
        EndLevelAsLost("cannon: no cannon screen to hand the runner to");
        return ContactFlow::Next;
    }
    // Both checks above return before this point, so a refused cannon leaves her control and
    // animation flags as they were. From here on the steps run one after another through tween
    // completions: barrel turn 0.2 s, jump 0.9 s, slide into the barrel 0.3 s, then the hand-over.
    HideHuDun();
    canControl = false;
    canPlayUpdateAni = false;
    StopNormalRunJiaoBuSheng();
    PlayGirlAni("Idle");
    // The screen gets its set piece now, well before handOver activates it.
    screen->daPaoSumObj = record->daPaoSumObj_1;
    // The climb's tweens belong to no list, except the animation delay.
    tw::DORotate(barrel->transform(), loading->transform()->eulerAngles(), 0.2f, RotateMode::FastBeyond360)
        .OnComplete(WhileAlive([this, record] {
            // The barrel and its points are looked up again at each stage instead of capturing the
            // raw pointers from above, since the objects may have gone while a tween ran.
            GameObject* b = record->paoTong.get();
            GameObject* in1 = Child(b, "paoTongMode/playerPoint_jumpIn_1");
            if (!b || !in1) return;
            constexpr float jumpTime = 0.9f;
            const Vector3 held = Vector3::Lerp(kOrinCameraOffset, kChangeCameraOffset, kClimbCameraFraction);
            // This tween moves nothing itself: for the length of the jump it keeps writing the
            // same offset, so the camera target stays put while she flies.
            MyTool::TweenFixedUpdate(WhileAlive([this, held] { cameraOffset = held; }), jumpTime).SetTarget(this);
            PlayGirlAni("xiaoTiao_1_1");
            MyTool::DelayToDo([this] { PlayGirlAni("xiaoTiao_1_2"); }, 0.2f, &allTweens);
            Transform* body = player->transform();
            // Two transforms move at once: playerSum flies the arc to the barrel's mouth while
            // player settles to zero offset and rotation and shrinks to 0.6. All of them take
            // jumpTime, so she has settled when the jump's completion starts the next stage.
            tw::DOLocalMove(body, Vector3::zero(), jumpTime);
            tw::DOLocalRotate(body, Vector3::zero(), jumpTime);
            tw::DOScale(body, Vector3::one() * 0.6f, jumpTime);
            tw::DOJump(playerSum->transform(), in1->transform()->position(), 1, 1, jumpTime)
                .SetEase(Ease::Linear)
                .OnComplete(WhileAlive([this, record] {
                    GameObject* b = record->paoTong.get();
                    GameObject* in2 = Child(b, "paoTongMode/playerPoint_jumpIn_2");
                    if (!b || !in2) return;
                    // Reparenting with the world position kept avoids a visible jump. As a child
                    // of the barrel she is also carried along when it turns to the shooting angle
                    // below.
                    player->transform()->SetParent(b->transform(), true);
                    tw::DOMove(player->transform(), in2->transform()->position(), 0.3f)
                        .SetEase(Ease::Linear)
                        .OnComplete(WhileAlive([this, record] {
                            PlayGirlAni("Idle");
                            GameObject* set = record->daPaoSumObj_1.get();
                            GameObject* shoot = Child(set, "models/paoTongPoint/paoTong_shoot");
                            // Nothing waits for this turn: it takes 0.3 s while the wheel needs
                            // 0.2 s, so the screen can open before the barrel has stopped. Without
                            // a shooting point the barrel keeps its loading angle and the
                            // hand-over still happens.
                            if (GameObject* b2 = record->paoTong.get(); b2 && shoot)
                                tw::DORotate(b2->transform(), shoot->transform()->eulerAngles(), 0.3f);
                            GameObject* wheel = Child(set, "models/lunPanPar");
                            auto handOver = [] {
                                KO_DaPaoUI* cannonScreen = ProjectStart::Get(&ProjectStart::daPaoUI, "cannon");
                                // This check comes before the game UI is hidden, so a screen that
                                // has gone meanwhile does not leave the player with neither of
                                // them.
                                if (!cannonScreen) return;
                                ProjectStart* r = ProjectStart::Instance.get();
                                if (r->main_Game_UI) r->main_Game_UI->gameObject()->SetActive(false);
                                cannonScreen->gameObject()->SetActive(true);
                            };
                            if (wheel)
                                tw::DOScale(wheel->transform(), Vector3::one(), 0.2f).OnComplete(handOver);
                            else
                                handOver();
                        }));
                }));
        }));
    // The contact ends here at once; the climb plays on in the callbacks.
    return ContactFlow::Next;
}

// ---- portals ----

namespace {

// The girl spins a full turn about z and shrinks while she moves into a portal's centre; then `then`.
template <class Then>
void SpinInto(GameObject* body, GameObject* centre, float time, float scale, Then then) {
    // The three tweens share one duration, and only the scale tween carries the completion, so the
    // follow-up runs once. FastBeyond360 is needed for the spin: by the shortest way, 360 degrees
    // equals no turn at all.
    Transform* t = body->transform();
    tw::DOMove(t, centre->transform()->position(), time);
    tw::DOLocalRotate(t, Vector3(0, 0, 360), time, RotateMode::FastBeyond360);
    tw::DOScale(t, Vector3::one() * scale, time).OnComplete(then);
}

}  // namespace

// The shared course of both player portals: 0.8 s into the centre, the caller's toTheOtherSide
// while she is small, then 0.8 s out again. It only gives control back; ChuangSongMenOut takes it
// before calling.
void LevelCharacter::PortalTrip(const TriggerContextPtr& context,
                                std::function<void(const StuntRecord& record)> toTheOtherSide) {
    ClearCheHen();
    auto record = std::make_shared<StuntRecord>();
    record->context = context;
    record->tweenTime1 = kPortalTime;
    GameObject* portal = Parent(context->obj.get());
    GameObject* centre = Child(portal, "Points/inCenter");
    if (!centre || !player) {
        Debug::LogError("portal: no \"Points/inCenter\"");
        canControl = true;
        return;
    }
    Ref<GameObject> portalRef(portal);
    SpinInto(player.get(), centre, record->tweenTime1, 0.6f, WhileAlive([this, record, portalRef, toTheOtherSide] {
        // This must come before the exit move: it relocates playerSum, and the local positions
        // below are measured from there.
        toTheOtherSide(*record);
        SetActive(portalRef.get(), false);
        // Back out: from 5 behind to her place, unspun and full size; then control.
        Transform* body = player->transform();
        body->localPosition(Vector3(0, 0, -5));
        tw::DOLocalMove(body, Vector3::zero(), record->tweenTime1);
        tw::DOLocalRotate(body, Vector3::zero(), record->tweenTime1, RotateMode::FastBeyond360);
        tw::DOScale(body, Vector3::one(), record->tweenTime1).OnComplete(WhileAlive([this] {
            canControl = true;
            SetActive(Child(zuoQiMode.get(), "addObjs/cheHens"), true);
        }));
    }));
}

void LevelCharacter::ChuangSongMenReward(const TriggerContextPtr& context) {
    PortalTrip(context, [this](const StuntRecord& record) {
        GameObject* start = Child(record.context->levelObj.get(), "carLevel_jiangLiLevel/points/playerStartPoint");
        // The rotation is copied too, so she faces along the bonus road; ChuangSongMenOut sets it
        // back to zero.
        if (start) {
            playerSum->transform()->position(start->transform()->position());
            playerSum->transform()->rotation(start->transform()->rotation());
        } else {
            Debug::LogError("portal: the level has no \"carLevel_jiangLiLevel/points/playerStartPoint\"");
        }
        SetSky("Prefabs/OtherRes/carJiangLiSkyBox");
    });
}

LevelCharacter::ContactFlow LevelCharacter::ChuangSongMenOut(const TriggerContextPtr& context) {
    // If the portal has no centre, PortalTrip returns control straight away.
    canControl = false;
    PortalTrip(context, [this](const StuntRecord&) {
        if (hasEnterCarJiangLiLevel) {
            playerSum->transform()->position(enter_carLevel_jiangLiLevel_before_playerSum_worldPos);
            playerSum->transform()->eulerAngles(Vector3::zero());
        } else {
            // Without an entry there is no place to go back to: she stays where she is.
            Debug::LogWarning("portal: an exit without its entry; the runner stays where she is");
        }
        ProjectStart* root = ProjectStart::Instance.get();
        // Sky 1 is the fallback when there is no main UI to ask. An id of 3 loads
        // "Prefabs/SkyBoxs/MainSceneSkyBoxs/s3/skyBox_mainScene_3".
        const int32_t sky = root && root->mainUI ? root->mainUI->curSkyBoxId : 1;
        SetSky("Prefabs/SkyBoxs/MainSceneSkyBoxs/s" + std::to_string(sky) + "/skyBox_mainScene_" + std::to_string(sky));
    });
    return ContactFlow::Next;
}

// Unlike PortalTrip, this stays in the same level: no sky change, no hidden portal and no move
// out. She shrinks to 0.5 over 1.3 s, then appears at the out point in one step.
LevelCharacter::ContactFlow LevelCharacter::AiChuangSongMen(const TriggerContextPtr& context) {
    canControl = false;
    GameObject* portal = Parent(context->obj.get());
    GameObject* centre = Child(portal, "Points/inCenter");
    Ref<GameObject> out(Child(portal, "Points/outPoint"));
    if (!centre || !out || !player) {
        Debug::LogError("rival's portal: no \"Points/inCenter\" or \"Points/outPoint\"");
        canControl = true;
        return ContactFlow::Next;
    }
    SpinInto(player.get(), centre, 1.3f, 0.5f, WhileAlive([this, out] {
        // If the out point has gone by now, playerSum stays where it is, and she still gets her
        // local placement and control back.
        if (GameObject* o = out.get()) playerSum->transform()->position(o->transform()->position());
        MyTool::SetObjLocalTransToZero(player.get());
        canControl = true;
    }));
    return ContactFlow::Next;
}
