// The finishes: the podium jump of the clothes races, the end of the road in car levels, the lift of the egg,
// the barrel or the snowball, the mount finish and the finish flag. Each writes the level's score and win flag
// and opens the screen that follows: the catwalk, or the result screen directly or after a coin burst.
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/math/Wrap.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/EventCenter.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/EndLevel.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_TipUI.h"

using namespace engine;
using runnertools::Child;
using runnertools::Parent;
using Flow = LevelCharacter::ContactFlow;

namespace {

ProjectStart* Root() { return ProjectStart::Instance.get(); }

void HideHud() {
    ProjectStart* root = Root();
    if (root && root->gameUI) root->gameUI->gameObject()->SetActive(false);
}

// A hatched pet, the snowman or the barrel turns without end: a full turn to the end angles every 3 s.
void SpinForEver(GameObject* obj, Vector3 endAngles, bool world, TweenList& allTweens) {
    Transform* t = obj->transform();
    // FastBeyond360 runs through the whole angle given. A pet that starts at 180 and ends at -180
    // turns 360 degrees, where a shortest-way rotation would see the same heading twice and stand
    // still.
    Tween spin = world ? tw::DORotate(t, endAngles, 3, RotateMode::FastBeyond360)
                       : tw::DOLocalRotate(t, endAngles, 3, RotateMode::FastBeyond360);
    // Linear keeps the speed even. Restart jumps back to the start angle, which goes unseen as
    // long as start and end lie a full turn apart. The loop has no end of its own, so its handle
    // is kept in allTweens.
    allTweens.push_back(spin.SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart));
}

GameObject* SmokeAt(GameObject* level, Vector3 position) {
    auto* tpl = level ? ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_smoke") : nullptr;
    if (!tpl) return nullptr;
    GameObject* smoke = Instantiate(tpl, level->transform());
    smoke->transform()->position(position);
    smoke->SetActive(true);
    return smoke;
}

// Coins saved at once, then a burst from the tip overlay's centre to the HUD's coin panel; its end opens the
// result screen with the won level's score.
void PayCoinsThenResult(int32_t coins, int32_t score) {
    ProjectStart* root = Root();
    // Paid before the animation, so the money is in even when the burst below cannot play.
    if (root && root->saveManager) root->saveManager->CurrMoney(WrapAdd(root->saveManager->CurrMoney(), coins));
    if (root && root->audioManager)
        root->audioManager->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/jinbi"));
    KO_TipUI* tips = root ? root->tipUI.get() : nullptr;
    KO_GameUI* hud = root ? root->gameUI.get() : nullptr;
    // Without the overlay, its centre point or the HUD the burst has no start or goal, so its end
    // callback cannot be relied on and the result is opened directly.
    if (!tips || !tips->centerPoint || !hud) {
        endlevel::OpenResult(score, true);
        return;
    }
    tips->Play_Money_Add_FanGun_UI_TweenAni(tips->centerPoint->transform()->position(), coins, hud->coinPanel.get(),
                                            [score] { endlevel::OpenResult(score, true); });
}

// ---- hatching ----

enum class PetView { Turtle, Bird, PetMount };
// Ties an egg level to what hatches there. EggResult looks the row up by level number, and the
// numbers are distinct, so at most one row fits.
struct HatchRow {
    int32_t level;
    const char* path;  // under "Prefabs/zuoQiChongWus/"
    // Selects the setter that dresses the pet and, in EggResult, also its height and whether it
    // becomes the ride.
    PetView view;
};
constexpr HatchRow kHatches[] = {
    {6, "wuGun_1/Turtle", PetView::Turtle},
    {13, "xiaoNiao/Bird", PetView::Bird},
    {68, "chongWuZuoQi_2_konLong/chongWuZuoQi_2_konLong", PetView::PetMount},
    {77, "chongWuZuoQi_1_huiLu/chongWuZuoQi_1_huiLu", PetView::PetMount},
    {102, "chongWuZuoQi_3_lang/chongWuZuoQi_3_lang", PetView::PetMount},
    {106, "chongWuZuoQi_5_ma/chongWuZuoQi_5_ma", PetView::PetMount},
    {112, "chongWuZuoQi_4_niu/chongWuZuoQi_4_niu", PetView::PetMount},
    {116, "chongWuZuoQi_6_luoTuo/chongWuZuoQi_6_luoTuo", PetView::PetMount},
};

// ---- the mount finish's per-level places ----

// How a level moves the mount finish's target point and camera point before the ride to them.
struct MountFinishFix {
    std::initializer_list<int32_t> levels;
    // A shift in world units, applied after targetLocalPos; 0 means none.
    float targetWorldDy;
    bool targetLocal;  // the target at targetLocalPos
    Vector3 targetLocalPos;
    // None leaves the camera point alone, World and Local replace its position in that space, and
    // LocalShift adds to the local position it already has.
    enum { None, World, LocalShift, Local } camera;
    Vector3 cameraValue;
};
// Level 69, for example, lowers the target by 0.35 and moves the camera point by 1.55 in y and
// -6.8 in z along its parent's axes; level 14 lowers the target by 0.3 and leaves the camera
// point.
const MountFinishFix kMountFinishFixes[] = {
    {{14}, -0.3f, false, {}, MountFinishFix::None, {}},
    {{21}, 0, false, {}, MountFinishFix::World, {-1.8f, 3.9f, 81.85f}},
    {{69, 78, 117}, -0.35f, false, {}, MountFinishFix::LocalShift, {0, 1.55f, -6.8f}},
    {{103, 113}, 0, true, {0, 4.56f, -0.14f}, MountFinishFix::Local, {0, 6.69f, -11}},
    {{107}, 0, true, {0, 4.56f, -0.14f}, MountFinishFix::Local, {0, 7, -14}},
};

// Meant to run once per finish: targetWorldDy and LocalShift build on the current position, so a
// second pass would move the points again. A level in no row keeps the places the points came
// with.
void ApplyMountFinishFix(int32_t level, Transform* target, Transform* camPoint) {
    for (const MountFinishFix& fix : kMountFinishFixes) {
        if (std::find(fix.levels.begin(), fix.levels.end(), level) == fix.levels.end()) continue;
        if (fix.targetLocal) target->localPosition(fix.targetLocalPos);
        if (fix.targetWorldDy != 0) target->position(target->position() + Vector3(0, fix.targetWorldDy, 0));
        if (fix.camera == MountFinishFix::World) camPoint->position(fix.cameraValue);
        if (fix.camera == MountFinishFix::LocalShift) camPoint->localPosition(camPoint->localPosition() + fix.cameraValue);
        if (fix.camera == MountFinishFix::Local) camPoint->localPosition(fix.cameraValue);
    }
}

}  // namespace

// The way out for a finish that cannot run, so that the player still reaches a result screen, with
// score 0 and the level lost. For the rival it just logs the reason.
void LevelCharacter::EndLevelAsLost(const std::string& why) {
    Debug::LogWarning(why);
    if (!isPlayer) return;
    canControl = false;
    StopNormalRunJiaoBuSheng();
    endlevel::HideLevelScreens();
    endlevel::OpenResult(0, false);
}

// The player's jump takes 2.1 s and her turn 0.5 s, the rival follows 0.3 s later, and the next
// screen opens when the last turn is due to end. The tweens and delays started here, the rival's
// too, go into the player's allTweens.
LevelCharacter::ContactFlow LevelCharacter::PodiumFinish(const TriggerContextPtr& context) {
    StopLevelAudioSourceObjs();
    LastCheckScore();
    if (!isPlayer) {
        // She waits on the track; the player's finish carries her to her podium.
        canControl = false;
        isArriveZhongDian = true;
        PlayCharacterAni("Idle");
        StopNormalRunJiaoBuSheng();
        return Flow::Next;
    }
    HideHud();
    canControl = false;
    Camera* cam = Camera::main();
    GameObject* host = GameObject::Find("ProjectStart");
    // The camera leaves its present parent with its world pose kept, so whatever it hung on no
    // longer carries it.
    if (cam && host) cam->transform()->SetParent(host->transform(), true);
    if (fuZhuJingLingObj && context->levelObj) fuZhuJingLingObj->transform()->SetParent(context->levelObj->transform(), true);
    HideHuDun();
    StopNormalRunJiaoBuSheng();
    if (meiRenYuAudioSource) meiRenYuAudioSource->Stop();

    // The trigger's parent is the platform, and the points are found under it by name. Two of them
    // are stored in fields for use after this method, the other two are used up here.
    GameObject* platform = Parent(context->obj.get());
    winStatePoint = Child(platform, "winStatePoint");
    camLastStatePoint = Child(platform, "camLastStatePoint");
    GameObject* playerPoint = Child(platform, "playerPoint");
    GameObject* aiPoint = Child(platform, "aiPoint");
    const int32_t kind = LevelKind();
    // The level kinds this finish handles. Another kind, or a missing playerPoint, leaves through
    // EndLevelAsLost before a jump starts.
    const bool served = kind == static_cast<int32_t>(LevelType::matchClother_normal) ||
                        kind == static_cast<int32_t>(LevelType::randomSelectClother_alone) ||
                        kind == static_cast<int32_t>(LevelType::randomSelectClother_playerAi);
    if (!playerPoint || !served) {
        EndLevelAsLost(playerPoint ? "a podium in a level kind without a catwalk" : "a podium without its playerPoint");
        return Flow::Next;
    }

    constexpr float kJumpTime = 2.1f;
    // Following stays on through the jump and is switched off at the landing, before the camera's
    // own tweens start; both at once would fight over its position.
    camFollowPos = true;
    Tween jump = tw::DOJump(playerSum->transform(), playerPoint->transform()->position(), 1, 1, kJumpTime);
    PlayCharacterAni("JumpLeiTai_1");
    // Her holder jumps to the point while her body slides inside it: to -0.7 in the kinds with a
    // rival, whose body goes to 0.7, or to the middle when she runs alone.
    const float x = kind == static_cast<int32_t>(LevelType::randomSelectClother_alone) ? 0 : -0.7f;
    MyTool::TweenLocalMove(player.get(), Vector3(x, 0, 0), kJumpTime, &allTweens);
    MyTool::TweenLocalRota(player.get(), Vector3::zero(), kJumpTime, &allTweens);
    jump.OnComplete([this] {
        PlayCharacterAni("LeiTaiPosDingZhu_1");
        camFollowPos = camFollowRota = false;
        if (Camera* c = Camera::main()) {
            MyTool::TweenWorldMove(c->gameObject(), c->transform()->position() - Vector3(0, 1.8f, 0), 0.5f, &allTweens);
            MyTool::TweenWorldRota(c->gameObject(), Vector3::zero(), 0.5f, &allTweens);
        }
        MyTool::TweenLocalRota(player.get(), Vector3(0, 180, 0), 0.5f, &allTweens);
    });
    allTweens.push_back(jump);

    ProjectStart* root = Root();
    Ref<LevelCharacter> rivalRef = root && root->mainUI ? root->mainUI->levelAI : Ref<LevelCharacter>();
    if (rivalRef && aiPoint) {
        Ref<GameObject> aiPointRef(aiPoint);
        // The rival and her point are held by reference and tested after the 0.3 s, since either
        // can be gone by then. Her moves are the player's with the side offset mirrored.
        MyTool::DelayToDo([this, rivalRef, aiPointRef] {
            LevelCharacter* rival = rivalRef.get();
            GameObject* point = aiPointRef.get();
            if (!rival || !point) return;
            rival->canControl = false;
            rival->PlayCharacterAni("JumpLeiTai_1");
            Tween rivalJump = tw::DOJump(rival->playerSum->transform(), point->transform()->position(), 1, 1, kJumpTime);
            MyTool::TweenLocalMove(rival->player.get(), Vector3(0.7f, 0, 0), kJumpTime, &allTweens);
            MyTool::TweenLocalRota(rival->player.get(), Vector3::zero(), kJumpTime, &allTweens);
            rivalJump.OnComplete([this, rivalRef] {
                LevelCharacter* r = rivalRef.get();
                if (!r) return;
                r->PlayCharacterAni("LeiTaiPosDingZhu_1");
                MyTool::TweenLocalRota(r->player.get(), Vector3(0, 180, 0), 0.5f, &allTweens);
            });
            allTweens.push_back(rivalJump);
        }, 0.3f, &allTweens);
    }

    // Alone, jump and turn end at 2.1 + 0.5 = 2.6 s, and the exit comes then, without a catwalk.
    if (kind == static_cast<int32_t>(LevelType::randomSelectClother_alone)) {
        MyTool::DelayToDo([] {
            endlevel::HideLevelScreens();
            endlevel::WinnersExit(100);
        }, 2.6f, &allTweens);
        return Flow::Next;
    }
    // With a rival the last turn ends at 0.3 + 2.1 + 0.5 = 2.9 s, and the match screen opens then.
    MyTool::DelayToDo([] {
        endlevel::HideLevelScreens();
        if (KO_MatchUI* match = ProjectStart::Get(&ProjectStart::matchUI, "the podium")) match->gameObject()->SetActive(true);
    }, 2.9f, &allTweens);
    return Flow::Next;
}

// Stops the run, then hands over by the kind of ride: a car drives the road for 3 s and XiaChe
// follows, the two other rides go on in their own methods. The result screen is opened from here
// just for the failure case.
LevelCharacter::ContactFlow LevelCharacter::CarEndFinish(const TriggerContextPtr& context) {
    HideHud();
    EventCenter::Broadcast(MyEventType::stop);
    StopLevelAudioSourceObjs();
    HideCarWeiLiu();
    auToRun = false;
    canControl = false;
    StopShiPin_11_YinXiang();
    GameObject* platform = Parent(context->obj.get());
    winStatePoint = Child(platform, "winStatePoint");
    camLastStatePoint = Child(platform, "camLastStatePoint");
    GameObject* endTai = Parent(platform);
    GameObject* paths = Child(endTai, "paths");
    // Stays empty when paths is missing, which sends a car to the failure branch below instead of
    // into a path tween without points.
    const std::vector<Vector3> road = paths ? MyTool::GetDoPathsNodeWoldPos(paths) : std::vector<Vector3>();
    HideHuDun();
    canLunZiZhuan = true;
    camFollowPos = camFollowRota = false;
    // The first piece of the ride's split name decides the branch, so renaming a ride object can
    // change how its level ends.
    const std::string kind = zuoQiMode ? runnertools::Split(zuoQiMode->name)[0] : "";
    if (kind == "car" && !road.empty()) {
        if (AudioSource* engineSound = faDongJiAudioSource.get()) tw::DOPitch(engineSound, 0.6f, 1);
        MyTool::DoWorldPathNormal(player.get(), road, 3, {}, [this] { XiaChe(); }, &allTweens);
    } else if (kind == "feiXingQi") {
        OnCarEndTrigger_FeiXingQi_1(endTai);
    } else if (kind == "ufo") {
        OnCarEndTrigger_ufo_1(endTai);
    } else {
        EndLevelAsLost(kind == "car" ? "a car end without its road" : "no car end for the ride \"" + kind + "\"");
    }
    return Flow::Next;
}

// A chain of a 1 s jump, a 0.5 s turn, a 1 s wait and a 1 s lift, so EggResult or MoneyResult runs
// about 3.5 s after the contact. Each step is started by the end of the one before it; a step that
// is killed stops the chain.
LevelCharacter::ContactFlow LevelCharacter::LiftFinish(const TriggerContextPtr& context) {
    if (isPlayer) HideHud();
    StopLevelAudioSourceObjs();
    const int32_t kind = LevelKind();
    const bool egg = kind == static_cast<int32_t>(LevelType::danRenJianDanMode);
    // Of the money levels just 18 and 20 end in a lift; another one takes the lost exit below.
    const bool money = kind == static_cast<int32_t>(LevelType::danRenJianQianMode) &&
                       (context->curLevel == 18 || context->curLevel == 20);
    GameObject* platform = Parent(context->obj.get());
    GameObject* target = Child(platform, "playerPoint");
    GameObject* camPoint = Child(platform, "camLastStatePoint");
    GameObject* carried = egg ? playerBeiEgg.get() : zuoQiMode.get();
    if (!egg && !money) {
        EndLevelAsLost("a lift finish in a level without an egg, a barrel or a snowball");
        return Flow::Next;
    }
    if (!target || !camPoint || !carried) {
        EndLevelAsLost("a lift finish without its points or without what the girl carries");
        return Flow::Next;
    }
    StopNormalRunJiaoBuSheng();
    canControl = false;
    canPlayUpdateAni = false;
    HideHuDun();
    PlayCharacterAni("xiaoTiao");
    // Made before the jump, her body and holder settle before the jump's end runs in the landing frame: what she
    // carries moves on from its landed place.
    MyTool::TweenLocalMove(player.get(), Vector3::zero(), 1, &allTweens);
    MyTool::TweenLocalRota(player.get(), Vector3::zero(), 1, &allTweens);
    if (money) MyTool::TweenLocalMove(characterModePar.get(), Vector3::zero(), 1);
    Tween jump = tw::DOJump(playerSum->transform(), target->transform()->position(), 1, 1, 1);
    // The later steps run up to seconds after this call, so the objects are held by reference and
    // tested again before use.
    Ref<GameObject> carriedRef(carried), targetRef(target), camPointRef(camPoint);
    jump.OnComplete([this, context, egg, carriedRef, targetRef, camPointRef] {
        GameObject* thing = carriedRef.get();
        GameObject* level = context->levelObj.get();
        if (!thing) return;
        MyTool::TweenLocalRota(player.get(), Vector3(0, 180, 0), 0.5f, &allTweens).OnComplete(
            [this, context, egg, carriedRef, targetRef, camPointRef] {
                PlayCharacterAni("juDan");
                MyTool::DelayToDo([this, context, egg, carriedRef, targetRef, camPointRef] {
                    // The camera follows through the jump and the turn and is let go here, just
                    // before its own tweens take it to the camera point.
                    camFollowPos = camFollowRota = false;
                    Camera* cam = Camera::main();
                    GameObject* point = camPointRef.get();
                    if (cam && point) {
                        MyTool::TweenWorldMove(cam->gameObject(), point->transform()->position(), 1, &allTweens);
                        MyTool::TweenLocalRota(cam->gameObject(), Vector3::zero(), 1, &allTweens);
                    }
                    GameObject* lifted = carriedRef.get();
                    GameObject* level = context->levelObj.get();
                    GameObject* to = targetRef.get();
                    if (!lifted || !to) return;
                    // Taken off the girl first with its world pose kept, so that her movement no
                    // longer adds to the lift.
                    if (level) lifted->transform()->SetParent(level->transform(), true);
                    const Vector3 p = lifted->transform()->position();
                    // The egg rises by 1.5, the barrel or snowball by 0.8; x is centred on the
                    // target and z stays as it is.
                    const Vector3 up(to->transform()->position().x, p.y + (egg ? 1.5f : 0.8f), p.z);
                    Ref<LevelCharacter> self(this);
                    // No list keeps this tween, so it can outlast the runner; self is tested
                    // before the result is worked out.
                    MyTool::TweenWorldMove(lifted, up, 1, nullptr, [self, context, egg] {
                        LevelCharacter* r = self.get();
                        if (!r) return;
                        if (egg)
                            r->EggResult(context);
                        else
                            r->MoneyResult(context);
                    });
                }, 1, &allTweens);
            });
        // Not kept: what she lifts moves on its own transform. The egg hangs on her turning body; made after her
        // turn, its move runs after the turn in every frame and still takes it straight 1.5 along z.
        if (egg) {
            tw::DOMove(thing->transform(), thing->transform()->position() + Vector3(0, 0, 1.5f), 0.5f);
        } else {
            if (level) thing->transform()->SetParent(level->transform(), true);
            // MoneyResult reads the ride from playerBeiEgg, the field EggResult uses for the egg,
            // so it has to be set before the lift ends.
            playerBeiEgg = thing;
            tw::DOMove(thing->transform(), thing->transform()->position() + Vector3(0, 1.5f, -1.5f), 0.2f);
            tw::DORotate(thing->transform(), Vector3(0, 180, 0), 0.2f, RotateMode::WorldAxisAdd);
        }
    });
    allTweens.push_back(jump);
    return Flow::Next;
}

// Counted from this call, the egg is hidden at 0.3 s and the outcome is decided at 0.6 s. The
// result then opens at 2.1 s for a win and at 1.6 s for a loss; level 121 goes on at 0.6 s without
// a further wait.
void LevelCharacter::EggResult(const TriggerContextPtr& context) {
    GameObject* eggObj = playerBeiEgg.get();
    GameObject* level = context->levelObj.get();
    const int32_t n = context->curLevel;
    if (!eggObj) return;
    // Read while the egg is still there, since the pet is placed by it two delays later.
    const Vector3 eggPos = eggObj->transform()->position();
    if (GameObject* smoke = SmokeAt(level, eggPos); smoke && n == 121) smoke->SetActive(false);
    if (danVal >= 60 && SoundOn() && isPlayer && n != 121) PlayOtherResSound("Prefabs/OtherRes/lieKaiClip", false, 1, 1);
    Ref<GameObject> eggRef(eggObj);
    Ref<GameObject> levelRef(level);
    MyTool::DelayToDo([this, eggRef, levelRef, eggPos, n] {
        // The level-121 ears stay on her.
        runnertools::SetActive(eggRef.get(), n == 121);
        MyTool::DelayToDo([this, levelRef, eggPos, n] {
            // 60 wins and 59 loses, the same bound as for the sound above. danVal is read after
            // both delays and copied into score for the callbacks that follow.
            const bool won = danVal > 59;
            const int32_t score = danVal;
            if (n == 121) {
                if (won)
                    PayCoinsThenResult(300, score);
                else
                    endlevel::OpenResult(score, false);
                return;
            }
            if (!won) {
                MyTool::DelayToDo([score] { endlevel::OpenResult(score, false); }, 1, &allTweens);
                return;
            }
            // Stays null when the level has no row: no pet is made, yet the win still reaches the
            // result screen.
            const HatchRow* row = nullptr;
            for (const HatchRow& h : kHatches) {
                if (h.level == n) row = &h;
            }
            GameObject* lvl = levelRef.get();
            auto* tpl = row && lvl ? MyTool::LoadRes<GameObject>(std::string("Prefabs/zuoQiChongWus/") + row->path,
                                                                  AssestBundleManager::prefab_bundle.get())
                                   : nullptr;
            if (tpl) {
                GameObject* pet = Instantiate(tpl, lvl->transform());
                switch (row->view) {
                    case PetView::Turtle: ProjectCommonFun::SetWuGuiView(pet, "default"); break;
                    case PetView::Bird: ProjectCommonFun::SetBirdView(pet, "default"); break;
                    case PetView::PetMount: ProjectCommonFun::SetChongWuZuoQiView(pet, "default_level_use"); break;
                }
                // The turtle appears exactly where the egg was, the other pets 0.5 lower.
                pet->transform()->position(row->view == PetView::Turtle ? eggPos : eggPos - Vector3(0, 0.5f, 0));
                pet->transform()->localEulerAngles(Vector3(0, 180, 0));
                if (row->view != PetView::Turtle) {
                    zuoQiMode = pet;
                    NiaoJiao();
                }
                SpinForEver(pet, Vector3(0, -180, 0), false, allTweens);
            }
            MyTool::DelayToDo([score] { endlevel::OpenResult(score, true); }, 1.5f, &allTweens);
        }, 0.3f, &allTweens);
    }, 0.3f, &allTweens);
}

void LevelCharacter::MoneyResult(const TriggerContextPtr& context) {
    GameObject* ride = playerBeiEgg.get();
    GameObject* level = context->levelObj.get();
    // In single precision, as the score always was: 1180 of 2000 scores 58.
    float share = static_cast<float>(jianQianMode_curMoney) / static_cast<float>(jianQianMode_maxViewMoney);
    // Clamps the share to 0..1. No money over a maximum of 0 gives NaN, which fails the test and
    // becomes 0; some money over a maximum of 0 gives infinity and is cut to 1.
    share = share > 0 ? std::min(share, 1.0f) : 0;
    // The cast drops the fraction: 1190 of 2000 is 59.5 percent, scores 59 and so loses level 20.
    const int32_t score = static_cast<int32_t>(100.0f * share);
    // Level 18 counts as won whatever the score, and the money collected in the run is paid out.
    if (context->curLevel == 18) {
        PayCoinsThenResult(jianQianMode_curMoney, score);
        if (ride) SpinForEver(ride, Vector3(0, -180, 0), false, allTweens);
        return;
    }
    const bool won = score > 59;
    // Without the ball there is nothing to turn into a snowman, so the result opens at once.
    if (!ride) {
        endlevel::OpenResult(score, won);
        return;
    }
    const Vector3 ballPos = ride->transform()->position();
    SmokeAt(level, ballPos);
    if (won && SoundOn() && isPlayer) PlayOtherResSound("Prefabs/OtherRes/lieKaiClip", false, 1, 1);
    Ref<LevelCharacter> self(this);
    Ref<GameObject> rideRef(ride), levelRef(level);
    // Not kept: the snowball turns into the snowman even when the runner is gone; the result needs the runner.
    MyTool::DelayToDo([self, rideRef, levelRef, ballPos, won, score] {
        runnertools::SetActive(rideRef.get(), false);
        LevelCharacter* r = self.get();
        GameObject* lvl = levelRef.get();
        if (won && lvl) {
            if (auto* tpl = MyTool::LoadRes<GameObject>("Prefabs/zuoQiChongWus/snowMan/Snowman",
                                                        AssestBundleManager::prefab_bundle.get())) {
                GameObject* snowman = Instantiate(tpl, lvl->transform());
                ProjectCommonFun::SetXueRenView(snowman, "default", true);
                snowman->transform()->position(ballPos + Vector3(0, 0.2f, 0));
                snowman->transform()->localEulerAngles(Vector3(0, 180, 0));
                // The endless spin needs a runner's list to be kept in; with the runner gone the
                // snowman stands still.
                if (r) SpinForEver(snowman, Vector3(0, -180, 0), false, r->allTweens);
            }
        }
        // Counted from MoneyResult, the result opens at 2 s for a win and at 1.5 s for a loss.
        if (r) MyTool::DelayToDo([score, won] { endlevel::OpenResult(score, won); }, won ? 1.5f : 1.0f, &r->allTweens);
    }, 0.5f);
}

// A 1.5 s ride to the target, a 0.7 s turn, then the endless spin and the result together.
// Reaching the points is enough: the score is 100 and the level won.
LevelCharacter::ContactFlow LevelCharacter::MountFinish(const TriggerContextPtr& context) {
    if (isPlayer) HideHud();
    StopLevelAudioSourceObjs();
    canControl = false;
    // "(Clone)" is the ending Instantiate gives a copy's name, so this matches a turtle made from
    // its template and needs the exact spelling.
    if (zuoQiMode && zuoQiMode->name == "Turtle(Clone)") {
        if (auto* a = zuoQiMode->GetComponent<Animator>()) a->Play("idle");
    }
    camFollowPos = camFollowRota = false;
    GameObject* platform = Parent(context->obj.get());
    GameObject* target = Child(platform, "playerPoint");
    GameObject* camPoint = Child(platform, "camLastStatePoint");
    if (!target || !camPoint) {
        EndLevelAsLost("a mount finish without its points");
        return Flow::Next;
    }
    const int32_t n = context->curLevel;
    // Has to come before the target is read into "to" and before the camera's move is made, as
    // both use the moved places.
    ApplyMountFinishFix(n, target->transform(), camPoint->transform());
    const Vector3 to = target->transform()->position();
    Ref<LevelCharacter> self(this);
    Ref<GameObject> body(player.get());
    // Not kept, as the ride to the place and the camera's move always were.
    Tween ride = MyTool::TweenWorldMove(player.get(), to, 1.5f, nullptr, [self, n] {
        LevelCharacter* r = self.get();
        if (!r) return;
        // Level 14 stops zhiBangAudioSource; the other levels set the ride's body to idle and stop
        // zuoQiRunAudioSource.
        if (n != 14) {
            GameObject* rideBody = Child(r->zuoQiMode.get(), "body");
            if (auto* a = rideBody ? rideBody->GetComponent<Animator>() : nullptr) a->Play("idle");
            if (r->zuoQiRunAudioSource) r->zuoQiRunAudioSource->Stop();
        } else if (r->zhiBangAudioSource) {
            r->zhiBangAudioSource->Stop();
        }
        MyTool::TweenWorldRota(r->player.get(), Vector3(0, 180, 0), 0.7f).OnComplete([self] {
            LevelCharacter* rr = self.get();
            if (!rr) return;
            // From 180 to 540 is one full turn, so the loop closes without a visible jump.
            SpinForEver(rr->player.get(), Vector3(0, 540, 0), true, rr->allTweens);
            endlevel::OpenResult(100, true);
        });
    });
    ride.OnUpdate([body, to] {
        GameObject* b = body.get();
        // LookAt needs a direction, and at the target there is none. The squared limit 1e-8 is a
        // distance of 0.0001; nearer than that she keeps her last heading.
        if (b && (b->transform()->position() - to).sqrMagnitude() > 1e-8f) b->transform()->LookAt(to);
    });
    if (Camera* cam = Camera::main()) {
        // The camera takes the same 1.5 s as the ride, so both arrive together.
        MyTool::TweenWorldRota(cam->gameObject(), Vector3::zero(), 1.5f);
        MyTool::TweenWorldMove(cam->gameObject(), camPoint->transform()->position(), 1.5f);
    }
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::FinishFlag(const TriggerContextPtr& context) {
    GameObject* parent = Parent(context->obj.get());
    // When the rival touches a flag whose parent is named "player", the contact is given back: the
    // collider is reopened, the titles stay up, and End is returned instead of Next.
    if (!isPlayer && parent && parent->name == "player") {
        ReopenCollider(*context);
        return Flow::End;
    }
    runnertools::SetActive(Child(parent, "titles"), false);
    return Flow::Next;
}
