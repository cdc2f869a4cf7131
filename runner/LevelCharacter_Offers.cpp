// The rewarded-video offers on the track: what the runner does when it touches an offer, the one video request
// every offer makes, and the short rewards (shield, car shield, helper sprite, target outfit). The rides and the
// portal trip are their own files' (Rides, Cannon).
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;
using runnertools::Child;

namespace {

// Both texts go along with each request made through ShowRunnerVideo, whichever offer asked.
constexpr const char* kVideoSucceedCn = "视频奖励成功";
constexpr const char* kVideoSucceedEn = "Video reward success";

// The touched object of a contact (null once it is gone).
GameObject* Touched(const TriggerContext& context) { return context.obj.get(); }

// A child an offer needs; a missing one is logged and ends that step.
GameObject* Need(GameObject* parent, const std::string& path) {
    // A null parent still gives a readable log line, because its name is read behind the check and
    // "nothing" stands in for it. Callers get null back and must skip what needed the child.
    GameObject* go = Child(parent, path);
    if (!go) Debug::LogError("set piece: missing \"" + path + "\" under " + (parent ? parent->name : "nothing"));
    return go;
}

}  // namespace

void LevelCharacter::PlayGirlAni(const std::string& aniName) {
    ProjectCommonFun::CharacterPlayeAni(charaMode.get(), aniName, 0, false);
}

// ---- the protocol ----

void LevelCharacter::ShowOfferVideo(const TriggerContextPtr& context, OfferStep success, OfferStep failure) {
    // The outer lambda may hold the context by reference because it is called only before this
    // method returns. The function it hands back copies the pointer instead, since the video's
    // answer can come long after the contact.
    auto bind = [&context](OfferStep step) -> std::function<void(LevelCharacter&)> {
        // A null step becomes an empty function, which ShowRunnerVideo tests for before it calls
        // anything. HuDunOffer relies on this for its failure.
        if (!step) return {};
        return [context, step](LevelCharacter& r) { (r.*step)(context); };
    };
    ShowRunnerVideo(bind(success), bind(failure));
}

// Success, failure and the timeout all go through one answer function, and the first of them wins.
// At most one step therefore runs per request, and a report that comes after the timeout gives no
// reward.
void LevelCharacter::ShowRunnerVideo(std::function<void(LevelCharacter&)> success,
                                     std::function<void(LevelCharacter&)> failure) {
    using Step = std::function<void(LevelCharacter&)>;
    // Shared by the callbacks and the timer, which all outlive this call, so it lives on the heap
    // and not on the stack.
    struct Pending {
        bool answered = false;
        Tween timeout;
    };
    auto pending = std::make_shared<Pending>();
    Ref<LevelCharacter> self(this);
    auto answer = [pending, self](const Step& step) {
        if (pending->answered) return;
        // Marked before the step runs, so a second report arriving from inside the step is already
        // dropped.
        pending->answered = true;
        pending->timeout.Kill();
        // The runner is looked up again at answer time, as the level may have ended while the
        // video played. With the runner gone the request is closed and no step runs.
        LevelCharacter* runner = self.get();
        if (runner && step) step(*runner);
    };
    MyGameManager::Action onFail;
    // With no failure step the request carries no failure callback, so the request then stays open
    // until a success or the timeout closes it.
    if (failure) onFail = [answer, failure] { answer(failure); };
    MyGameManager::ShowVideoAd([answer, success] { answer(success); }, kVideoSucceedCn, kVideoSucceedEn, onFail, false);
    // The request may be answered inside the call above. The timer is then not started, because
    // the answer that would have stopped it has already been given.
    if (pending->answered) return;
    // The SDK keeps a request until a report comes; a video that never answers must not hold the runner for
    // good. Unscaled: the game's clock is not what the video waits on.
    pending->timeout = tw::DelayedCall(kOfferVideoTimeout, [answer, failure, pending] {
                                          // Checked here as well as in answer, so that a request
                                          // already closed neither logs the warning nor changes
                                          // the volume.
                                          if (pending->answered) return;
                                          Debug::LogWarning("rewarded video: no answer within 60 s, the offer fails");
                                          // The video entry muted the game for the video.
                                          AudioListener::volume = SoundOn() ? 1.0f : 0.0f;
                                          answer(failure);
                                      }, true)
                           .SetTarget(this);
}

// ---- the offers at the contact ----

LevelCharacter::ContactFlow LevelCharacter::HaiMaOffer(const TriggerContextPtr& context) {
    // Control goes before the request, and the order matters: an answer given inside the call sets
    // canControl to true, and clearing it afterwards would leave the runner stuck.
    canControl = false;
    ShowOfferVideo(context, &LevelCharacter::HaiMaRide, &LevelCharacter::GiveControlBack);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::HuDunOffer(const TriggerContextPtr& context) {
    // The girl keeps running while the video plays.
    ShowOfferVideo(context, &LevelCharacter::HuDunReward, nullptr);
    // The contact is finished at once. Whatever the video brings happens later, in the reward
    // step.
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::CarHuDunOffer(const TriggerContextPtr& context) {
    canControl = false;
    // A failed video takes this offer off the track too, where the other offers that use
    // GiveControlBack leave theirs standing.
    ShowOfferVideo(context, &LevelCharacter::CarHuDunReward, &LevelCharacter::HideOfferAndGiveControlBack);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::FuZhuJingLingOffer(const TriggerContextPtr& context) {
    canControl = false;
    PlayGirlAni("Idle");
    ShowOfferVideo(context, &LevelCharacter::FuZhuJingLingReward, &LevelCharacter::GiveControlBack);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::QiLuOffer(const TriggerContextPtr& context) {
    canControl = false;
    PlayGirlAni("Idle");
    ShowOfferVideo(context, &LevelCharacter::QiLuRide, &LevelCharacter::GiveControlBack);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::ChuangSongMenOffer(const TriggerContextPtr& context) {
    canControl = false;
    // Taken at the contact, before the request, so it is the place where the runner met the portal
    // and not where a reward step may have put it. Without playerSum the earlier value stays.
    if (playerSum) enter_carLevel_jiangLiLevel_before_playerSum_worldPos = playerSum->transform()->position();
    hasEnterCarJiangLiLevel = true;
    ShowOfferVideo(context, &LevelCharacter::ChuangSongMenReward, &LevelCharacter::HidePortalAndGiveControlBack);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::TargetOutfitOffer(const TriggerContextPtr& context) {
    canControl = false;
    PlayGirlAni("Idle");
    ShowOfferVideo(context, &LevelCharacter::TargetOutfitReward, &LevelCharacter::GiveControlBack);
    return ContactFlow::Next;
}

// ---- failure steps ----

void LevelCharacter::GiveControlBack(const TriggerContextPtr&) { canControl = true; }

void LevelCharacter::HideOfferAndGiveControlBack(const TriggerContextPtr& context) {
    runnertools::SetActive(Touched(*context), false);
    canControl = true;
}

void LevelCharacter::HidePortalAndGiveControlBack(const TriggerContextPtr& context) {
    // The touched object is a part of the portal, so its parent is hidden, and with it everything
    // else under that parent.
    runnertools::SetActive(runnertools::Parent(Touched(*context)), false);
    canControl = true;
}

// ---- rewards ----

namespace {

// The offer's pick-up effect "tx" leaves the offer for the level object, keeping its place, and shows for 1.5 s.
void ShowPickUpEffect(GameObject* offer, GameObject* level, TweenList& allTweens) {
    GameObject* tx = Child(offer, "tx");
    if (!tx) return;
    // The callers have already hidden the offer, and a child of a hidden object does not show. The
    // effect must therefore move out before it is switched on; the true keeps its world position.
    if (level) tx->transform()->SetParent(level->transform(), true);
    tx->SetActive(true);
    // The effect can be destroyed with the level before the 1.5 s are over, so the delayed call
    // holds a reference that it checks and not a bare pointer.
    Ref<GameObject> held(tx);
    MyTool::DelayToDo([held] { runnertools::SetActive(held.get(), false); }, 1.5f, &allTweens);
}

}  // namespace

void LevelCharacter::HuDunReward(const TriggerContextPtr& context) {
    GameObject* offer = Touched(*context);
    if (!offer) return;
    // Found while it is still a child of the offer; it is moved out below, since it could not be
    // seen under the hidden offer.
    GameObject* shield = Need(offer, "huDun");
    offer->SetActive(false);
    // Set whether or not the shield model was found: the protection does not depend on the
    // picture.
    hasHuDun = true;
    if (shield && characterModePar) {
        // A second shield replaces the first; the old object stays where it is.
        huDunObj = shield;
        // The false keeps no world position, and the next three lines then set the whole local
        // pose, so the shield sits the same way wherever the offer stood.
        shield->transform()->SetParent(characterModePar->transform(), false);
        shield->transform()->localPosition(Vector3(0.05f, 1, -0.2f));
        shield->transform()->localEulerAngles(Vector3::zero());
        shield->transform()->localScale(Vector3::one() * 1.2f);
    }
    if (isPlayer) PlayOtherResSound("Prefabs/OtherRes/shiqu", false, 1, 1);
    ShowPickUpEffect(offer, context->levelObj.get(), allTweens);
    if (shield) shield->SetActive(true);
}

void LevelCharacter::CarHuDunReward(const TriggerContextPtr& context) {
    // Given back before the offer is checked, so the runner is freed even when the offer has gone
    // in the meantime.
    canControl = true;
    GameObject* offer = Touched(*context);
    if (!offer) return;
    GameObject* shield = Need(offer, "carHuDun");
    offer->SetActive(false);
    hasHuDun = true;
    GameObject* points = Need(carMode.get(), "addObjs/huDunPoints");
    // Without the holder on the car the shield model stays under the hidden offer and huDunObj
    // keeps its old value, though hasHuDun is already true.
    if (shield && points) {
        huDunObj = shield;
        shield->transform()->SetParent(points->transform(), false);
        MyTool::SetObjLocalTransToZero(shield);
    }
    if (isPlayer) PlayOtherResSound("Prefabs/OtherRes/shiqu", false, 1, 1);
    ShowPickUpEffect(offer, context->levelObj.get(), allTweens);
    if (shield && points) shield->SetActive(true);
}

void LevelCharacter::FuZhuJingLingReward(const TriggerContextPtr& context) {
    canControl = true;
    GameObject* offer = Touched(*context);
    if (!offer) return;
    GameObject* sprite = Need(offer, "mode/Spirit");
    offer->SetActive(false);
    ShowMaoPaoTx();
    if (isPlayer) PlayOtherResSound("Prefabs/OtherRes/shiqu", false, 1, 1);
    GameObject* holder = Need(playerSum.get(), "player/ModePar/jingLingPar");
    // The offer is used up and its sound and effect have played by now; a missing sprite or holder
    // costs just the helper itself.
    if (!sprite || !holder) return;
    fuZhuJingLingObj = sprite;
    // The world position is kept, so the sprite starts where it stood in the offer and slides to
    // the holder's origin in 0.5 s.
    sprite->transform()->SetParent(holder->transform(), true);
    sprite->SetActive(true);
    // In no list: the slide ends with the sprite.
    tw::DOLocalMove(sprite->transform(), Vector3::zero(), 0.5f);
    tw::DOLocalRotate(sprite->transform(), Vector3::zero(), 0.5f);
    if (auto* animator = sprite->GetComponent<Animator>()) animator->Play("Fly");
}

void LevelCharacter::TargetOutfitReward(const TriggerContextPtr& context) {
    GameObject* offer = Touched(*context);
    // The parent of the touched offer is hidden, so any other offers grouped under it go as well.
    if (Transform* group = offer ? offer->transform()->parent() : nullptr) group->gameObject()->SetActive(false);
    if (isPlayer) PlayOtherResSound("Prefabs/OtherRes/lieKaiClip", false, 1, 1);
    Ref<GameObject> level = context->levelObj;
    if (auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_smoke"); tpl && player) {
        GameObject* smoke = Instantiate(tpl, player->transform());
        smoke->transform()->localScale(Vector3::one() * 0.6f);
        smoke->SetActive(true);
        Ref<GameObject> held(smoke);
        // In no list; the smoke goes under the level object so that it dies with the level.
        MyTool::DelayToDo([held, level] {
            GameObject* s = held.get();
            if (!s) return;
            s->SetActive(false);
            if (GameObject* l = level.get()) s->transform()->SetParent(l->transform(), true);
        }, 2);
    }
    // The outfit changes 0.1 s after the smoke starts, which hides the swap. Control returns at
    // the end of this step, not when the video is answered.
    MyTool::DelayToDo(WhileAlive([this, level] {
                          ClearClothes();
                          if (animator) {
                              // Layer 0 is left out, so the base animation plays on while the
                              // layers above it are emptied.
                              for (int layer = 1; layer <= 4; ++layer) animator->Play("empty", layer);
                          }
                          GameObject* number = Child(level.get(), "localLevelNum");
                          if (number && number->transform()->childCount() > 0 && charaMode) {
                              // The first child's name picks the outfit: a child called "7" gives
                              // "level_target_7".
                              const std::string& n = number->transform()->GetChild(0)->gameObject()->name;
                              ProjectCommonFun::SetCharacterModeView(charaMode.get(), "level_target_" + n, false);
                          }
                          for (GameObject* part : {head.get(), leftBigArm.get(), rightBigArm.get()}) {
                              if (part) part->transform()->localScale(Vector3::one());
                          }
                          if (Face && Face->activeSelf()) {
                              GameObject* face = Child(Face.get(), "face");
                              auto* skin = face ? face->GetComponent<Renderer>() : nullptr;
                              auto* material = ProjectCommonFun::LoadOtherRes<Material>("Prefabs/OtherRes/skin_0");
                              if (skin && material) skin->material(material);
                          }
                          // No step above returns early, so control comes back even when the
                          // number, the model or the skin is missing.
                          canControl = true;
                      }),
                      0.1f)
        .SetTarget(this);
}
