// The keyword triggers along the track that are not about the road itself: the pet decorations, coins and the
// coin switch, the video rescue and the video gift, the make-up table, the helper sprite's row trigger,
// obstacles, bystanders, the mud bomb and the mud man.
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/math/Wrap.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "foundation/character/ChongWuZuoQi.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "runner/props/NiBaRen.h"
#include "screens/EndLevel.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MaskTipUI.h"
#include "screens/KO_TipUI.h"
#include "sdk/PlatUtils.h"

using namespace engine;
using runnertools::Child;
using runnertools::Contains;
using runnertools::Parent;
using runnertools::ParseIntOr0;
using runnertools::PartOr;
using runnertools::Split;
using Flow = LevelCharacter::ContactFlow;

namespace {

// Answers the track's keyword triggers. A handler reads its arguments out of the parts of the
// trigger's name, acts on the touched object and returns Flow::Next, or Flow::End where it refuses
// the contact. Longer effects go on in delays and tweens, which reach scene objects through Ref
// because these may be gone by then. The two video triggers take control from the player first;
// one callback carries out the rescue or gift, the other gives control back without it. Root() can
// be null, and its users here check for that.
ProjectStart* Root() { return ProjectStart::Instance.get(); }

// What an obstacle costs the barrel (level 18) or the snowball (level 20), by the obstacle's name.
struct ObstacleCost {
    // The level is compared with the context's curLevel; the costs are taken from
    // jianQianMode_curMoney, and the snowball flag picks which mode method is called after the
    // deduction.
    int32_t level;
    bool snowball;
    int32_t gear, hammer, other;
};
// A level without a row here pays nothing. Keep one row per level: the loop that reads the table
// does not stop at the first match, so a second row would be charged too.
constexpr ObstacleCost kObstacleCosts[] = {
    {18, false, 200, 300, 10},
    {20, true, 100, 200, 10},
};

}  // namespace

// ---- pet decorations ----

void LevelCharacter::EndDecorationPickup(GameObject* obj) {
    ShowMaoPaoTx();
    if (GameObject* row = Parent(obj)) {
        // Turns off the colliders of the whole row, so taking one decoration rules out its
        // neighbours. They stay visible; only the taken one is hidden. This relies on the choices
        // being direct children of one parent.
        for (int i = 0; i < row->transform()->childCount(); ++i) {
            if (auto* c = row->transform()->GetChild(i)->gameObject()->GetComponent<Collider>()) c->enabled(false);
        }
    }
    PlayOtherResSound("Prefabs/OtherRes/shiqu", false, 1, 1);
    runnertools::SetActive(obj, false);
}

LevelCharacter::ContactFlow LevelCharacter::OnWuGuiTool(const TriggerContextPtr& context) {
    // These names are split at '+', and the third part names the child to show: "a+b+c" turns on
    // T_Decorate/c.
    const std::vector<std::string> parts = Split(context->objName, '+');
    runnertools::SetActive(Child(zuoQiMode.get(), "T_Decorate/" + PartOr(parts, 2)), true);
    EndDecorationPickup(context->obj.get());
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnXiaoNiaoTool(const TriggerContextPtr& context) {
    const std::vector<std::string> parts = Split(context->objName, '+');
    // The second part picks the kind and the third the value: "a+skinColor+3" asks for bodySkin_3.
    // With another kind nothing on the mount changes, but the pickup is still ended below.
    const std::string kind = PartOr(parts, 1), value = PartOr(parts, 2);
    if (kind == "clother") runnertools::SetActive(Child(zuoQiMode.get(), "model/B_Decorate/" + value), true);
    if (kind == "skinColor") MyTool::ShowObjTargetChildObj(Child(zuoQiMode.get(), "model/bodySkins"), "bodySkin_" + value);
    EndDecorationPickup(context->obj.get());
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnChongWuZhuangShi(const TriggerContextPtr& context) {
    const std::string key = PartOr(Split(context->objName), 1);
    // Without a mount, or without its ChongWuZuoQi component, nothing is put on, yet the pickup is
    // used up all the same.
    if (auto* mount = zuoQiMode ? zuoQiMode->GetComponent<ChongWuZuoQi>() : nullptr) {
        for (const Ref<GameObject>& fuShi : mount->fuShis) {
            // Matches on the second part of both names, so several pieces sharing the key are
            // turned on together.
            if (GameObject* f = fuShi.get(); f && PartOr(Split(f->name), 1) == key) f->SetActive(true);
        }
    }
    EndDecorationPickup(context->obj.get());
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnChongWuColor(const TriggerContextPtr& context) {
    // Second name part 4 gives "skin_4", looked up under the mount's body/skins.
    const std::string skin = "skin_" + PartOr(Split(context->objName), 1);
    MyTool::ShowObjTargetChildObj(Child(zuoQiMode.get(), "body/skins"), skin);
    EndDecorationPickup(context->obj.get());
    return Flow::Next;
}

// ---- coins ----

LevelCharacter::ContactFlow LevelCharacter::OnMoneyLevelMode(const TriggerContextPtr& context) {
    ShowMaoPaoTx();
    ProjectStart* root = Root();
    // The coin is paid before its object is looked at, so a coin that is already gone still counts
    // and only its effects are skipped.
    if (root && root->saveManager) root->saveManager->CurrMoney(WrapAdd(root->saveManager->CurrMoney(), 1));
    PlayOtherResSound("Prefabs/OtherRes/jinbi", false, 1, 1);
    if (KO_GameUI* hud = Hud()) {
        hud->SetUI();
        hud->PlayCoinPanelAni();
    }
    GameObject* coin = context->obj.get();
    if (!coin) return Flow::Next;
    // Only the model is hidden now. The effect is a child of the same coin and could not show
    // under an inactive parent, so the coin as a whole goes off 2 s later.
    runnertools::SetActive(Child(coin, "mode"), false);
    // Fetched by name, and the coin may have no such component; when it has, it is stopped so that
    // the effect plays in one place.
    if (Component* mover = coin->GetComponent("GameTool_Left_Right_Move")) mover->enabled(false);
    if (GameObject* tx = Child(coin, "tx")) {
        tx->SetActive(true);
        // The particle system is expected on the first child of the first child of "tx"; a
        // shallower tree just plays nothing.
        Transform* first = tx->transform()->childCount() > 0 ? tx->transform()->GetChild(0) : nullptr;
        if (first && first->childCount() > 0) {
            if (auto* p = first->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()) p->Play();
        }
    }
    Ref<GameObject> coinRef(coin);
    MyTool::DelayToDo([coinRef] { runnertools::SetActive(coinRef.get(), false); }, 2, &allTweens);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnMoneySwitchFall(const TriggerContextPtr& context) {
    if (SoundOn()) PlayOtherResSound("Prefabs/OtherRes/touchJianQianKaiGuanClip", false, 1, 1);
    GameObject* sw = context->obj.get();
    GameObject* button = Child(sw, "switch/btn");
    if (!button) return Flow::Next;
    // Stays 0 when the third name part is missing or no number, so the coins then go to local
    // height 0.
    float dropTo = 0;
    StringConversion::TryParseFloat(PartOr(Split(context->objName), 2), dropTo);
    Ref<GameObject> coins(Child(sw, "moneys"));
    // The coins start to move only once the button is down, 0.2 s after the touch. Both heights
    // are local, so they hold wherever the switch stands on the track.
    MyTool::TweenLocalMoveY(button, -0.07f, 0.2f, &allTweens).OnComplete([this, coins, dropTo] {
        if (GameObject* c = coins.get()) MyTool::TweenLocalMoveY(c, dropTo, 0.5f, &allTweens);
    });
    return Flow::Next;
}

// ---- video rescue and video gift ----

LevelCharacter::ContactFlow LevelCharacter::OnChangeRoad(const TriggerContextPtr& context) {
    canControl = false;
    canPlayUpdateAni = false;
    // A missing or unreadable number parses to 0, so anything but a plain 1 ends the level as
    // lost. Both control flags are already off by then.
    if (ParseIntOr0(PartOr(Split(context->objName), 1)) != 1) {
        EndLevelAsLost("no road change for \"" + context->objName + "\": the runner cannot go on");
        return Flow::Next;
    }
    ProjectStart* root = Root();
    if (root && root->maskTipUI) root->maskTipUI->gameObject()->SetActive(false);
    PlayCharacterAni("Idle");
    // The callbacks are handed the runner instead of capturing it, and the copied context pointer
    // keeps the trigger's data alive during the video. The second callback only undoes the two
    // flags set above.
    ShowRunnerVideo([context](LevelCharacter& r) { r.ChangeRoadRescue(context); },
                    [](LevelCharacter& r) {
                        r.canControl = true;
                        r.canPlayUpdateAni = true;
                    });
    return Flow::Next;
}

void LevelCharacter::ChangeRoadRescue(const TriggerContextPtr& context) {
    GameObject* trigger = context->obj.get();
    runnertools::SetActive(Child(trigger, "Scene/Littlegirl/title"), false);
    // The target is checked before anything moves, since the whole rescue hangs on reaching it.
    GameObject* target = Child(trigger, "Points/targetPoint");
    if (!target) {
        EndLevelAsLost("road change without its target point");
        return;
    }
    const Vector3 to = target->transform()->position();
    // The target is split between two objects: the root covers the way along z, the body the way
    // across along x. The root's tween is kept because its end starts the rest of the rescue.
    Tween run = tw::DOMoveZ(playerSum->transform(), to.z, 0.4f);
    allTweens.push_back(run);
    allTweens.push_back(tw::DOMoveX(player->transform(), to.x, 0.4f));
    MyTool::TweenLocalRota(player.get(), Vector3::zero(), 0.4f, &allTweens);
    PlayCharacterAni("Run");
    PlayNormalRunJiaoBuSheng();
    Ref<GameObject> girlRef(Child(trigger, "Scene/Littlegirl"));
    // Times from arrival: the hit effect shows at 0.8 s and goes at 1.8 s, the girl's second state
    // starts at 1 s, tears and lock vanish at 1.5 s, her third state starts at 2 s, and the wings
    // and take-off come at 2.5 s. The delays are nested, so a longer early step pushes back those
    // inside it.
    run.OnComplete([this, context, girlRef] {
        StopNormalRunJiaoBuSheng();
        PlayCharacterAni("shengShou");
        auto girlPart = [girlRef](const char* path) { return Ref<GameObject>(Child(girlRef.get(), path)); };
        auto girlPlays = [girlRef](const char* state) {
            GameObject* g = girlRef.get();
            if (Animator* a = g ? g->GetComponent<Animator>() : nullptr) a->Play(state);
        };
        Ref<GameObject> hit = girlPart("txs/hitTeiLian");
        MyTool::DelayToDo([this, hit] {
            runnertools::SetActive(hit.get(), true);
            MyTool::DelayToDo([hit] { runnertools::SetActive(hit.get(), false); }, 1, &allTweens);
        }, 0.8f, &allTweens);
        Ref<GameObject> tears = girlPart("txs/tx_yanLei"), lock = girlPart("Iron lock");
        MyTool::DelayToDo([this, context, girlRef, girlPlays, tears, lock] {
            girlPlays("Little girl_2");
            MyTool::DelayToDo([this, girlRef, tears, lock] {
                runnertools::SetActive(tears.get(), false);
                runnertools::SetActive(lock.get(), false);
                GameObject* g = girlRef.get();
                AudioSource* cry = g ? g->GetComponent<AudioSource>() : nullptr;
                // Tears and lock go for either runner; the crying is touched only for the player
                // with sound on.
                if (!cry || !isPlayer || !SoundOn()) return;
                // Here the crying is cut at once; elsewhere it fades over 0.5 s. Both ways end by
                // clearing the clip.
                if (PlatUtils::isOppoKyx()) {
                    cry->Stop();
                    cry->clip(nullptr);
                    return;
                }
                // The fade outlasts this callback, so its end looks the source up again instead of
                // trusting the raw pointer.
                Ref<AudioSource> cryRef(cry);
                tw::DOFade(cry, 0, 0.5f).OnComplete([cryRef] {
                    if (AudioSource* c = cryRef.get()) c->clip(nullptr);
                });
            }, 0.5f, &allTweens);
            MyTool::DelayToDo([this, context, girlPlays] {
                girlPlays("Little girl_3");
                MyTool::DelayToDo([this, context] {
                    GameObject* level = context->levelObj.get();
                    GameObject* trail = Child(player.get(), "txPar/tangGuoTxPar");
                    runnertools::SetActive(trail, true);
                    if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/bianShengClip", false, 1, 1);
                    MyTool::ShowObjTargetChildObj(wings.get(), "wings_2");
                    PlayCharacterAni("Fly_Start");
                    GameObject* road = Child(level, "scenes/specialRoad");
                    // The start point is searched in the first child of specialRoad, so the order
                    // of the children there matters.
                    GameObject* start = road && road->transform()->childCount() > 0
                                            ? Child(road->transform()->GetChild(0)->gameObject(), "Points/startPoint")
                                            : nullptr;
                    MyTool::ShowObjTargetChildObj(Child(level, "SpecialChangeScene"), "after");
                    ProjectStart* root = Root();
                    if (LevelCharacter* rival = root && root->mainUI ? root->mainUI->levelAI.get() : nullptr) {
                        // A rival that has already arrived is set moving again; one still on the
                        // way only gets the speed. The factor applies to the current speed, so 20
                        // becomes 26.
                        if (rival->isArriveZhongDian) rival->canControl = rival->canMove = true;
                        rival->playerSumMoveSpeed *= 1.3f;
                    }
                    if (!start) {
                        EndLevelAsLost("the special road has no start point");
                        return;
                    }
                    Ref<GameObject> trailRef(trail);
                    // Doubling the speed, the looping flight pose and the star effect wait for the
                    // landing callback, so the jump itself still runs at the old speed.
                    JumpToOnePoint(start->transform()->position(), 1.2f, [this, trailRef] {
                        runnertools::SetActive(trailRef.get(), false);
                        canPlayCaiHongTangGuoTx = true;
                        PlayCharacterAni("Fly_Loop");
                        if (isPlayer && !IsOnlyHasDownbody())
                            zhiBangAudioSource = PlayOtherResSound("Prefabs/OtherRes/chibang", true, 1, 1);
                        playerSumMoveSpeed *= 2;
                        PlayCaiHongQiaoXingXingTx();
                    }, 1);
                }, 0.5f, &allTweens);
            }, 1, &allTweens);
        }, 1, &allTweens);
    });
}

LevelCharacter::ContactFlow LevelCharacter::OnVedioGameTool(const TriggerContextPtr& context) {
    const std::vector<std::string> parts = Split(context->objName);
    const int32_t id = ParseIntOr0(PartOr(parts, 1)), amount = ParseIntOr0(PartOr(parts, 2));
    // The rival sees no video and gets the gift at once.
    if (!isPlayer) {
        VedioGameToolEnterFun(context, id, amount);
        return Flow::Next;
    }
    canControl = false;
    PlayCharacterAni("Idle");
    // On success VedioGameToolEnterFun gives control back itself; the other callback does only
    // that, leaving the gift in place.
    ShowRunnerVideo([context, id, amount](LevelCharacter& r) { r.VedioGameToolEnterFun(context, id, amount); },
                    [](LevelCharacter& r) { r.canControl = true; });
    return Flow::Next;
}

void LevelCharacter::VedioGameToolEnterFun(const TriggerContextPtr& context, int32_t id, int32_t amount) {
    runnertools::SetActive(context->obj.get(), false);
    // Control returns before the id is looked at, so an unknown id cannot leave the runner stuck.
    canControl = true;
    // Id 2 counts only for the player: for the rival this test fails, and so does the next one. Id
    // 1 works for both, with the sound kept to the player.
    if (id == 2 && isPlayer) {
        if (SoundOn()) PlayOtherResSound("Prefabs/OtherRes/touchMenClip", false, 1, 1);
        AddCollectionPieces(amount);
    } else if (id == 1) {
        if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/touchMenClip", false, 1, 1);
        QuanShengYiFuShanShuo();
    }
}

void LevelCharacter::FillCollectionPanel() {
    KO_GameUI* hud = Hud();
    ProjectStart* root = Root();
    GameObject* panel = hud ? hud->shouJiPinJunPanel.get() : nullptr;
    if (!panel) return;
    const int32_t saved = root && root->saveManager ? root->saveManager->ShouJiPinNum() : 0;
    // Saved pieces plus those of this level, capped at 20: 17 and 5 show as "20/20" with a full
    // bar, 8 and 2 as "10/20" with the bar at half. Only the display is capped; neither count is
    // changed here.
    const int32_t n = std::min(WrapAdd(saved, hud->currLevelAddBox), 20);
    if (GameObject* text = Child(panel, "Text")) {
        if (auto* label = text->GetComponent<Text>()) label->text(std::to_string(n) + "/20");
    }
    if (GameObject* bar = Child(panel, "bar")) {
        if (auto* image = bar->GetComponent<Image>()) image->fillAmount(static_cast<float>(n) / 20.0f);
    }
    panel->SetActive(true);
}

void LevelCharacter::AddCollectionPieces(int32_t amount) {
    // Shows the panel with the old count first; pay fills it again once the pieces are added. With
    // none saved, 2 from this level and 3 new, it goes from 2/20 to 5/20.
    FillCollectionPanel();
    KO_GameUI* hud = Hud();
    ProjectStart* root = Root();
    KO_TipUI* tips = root ? root->tipUI.get() : nullptr;
    if (!hud) {
        Debug::LogWarning("collection pieces: no HUD to count " + std::to_string(amount) + " on");
        return;
    }
    Ref<LevelCharacter> self(this);
    // The pieces are counted whether the box flies or another box is still in the air: a box taken is never lost.
    auto pay = [self, amount] {
        // The payment may run after the box has flown, so runner and HUD are looked up afresh; if
        // either is gone, nothing is counted.
        LevelCharacter* r = self.get();
        KO_GameUI* h = r ? r->Hud() : nullptr;
        if (!h) return;
        // Adds to the level's own tally; the saved number is not written here.
        h->currLevelAddBox += amount;
        r->FillCollectionPanel();
        Ref<GameObject> panel = h->shouJiPinJunPanel;
        MyTool::DelayToDo([panel] { runnertools::SetActive(panel.get(), false); }, 1.5f, &r->allTweens);
    };
    // Without the tip overlay or the box image there is no flight to show: the pieces count at once.
    if (!tips || !hud->boxImg)
        pay();
    else
        tips->ShowAddBoxAni(hud->boxImg->transform()->position(), pay, pay);
}

// ---- the make-up table ----

LevelCharacter::ContactFlow LevelCharacter::OnHuazhuangtaiTool(const TriggerContextPtr& context) {
    // The trigger sits directly under the table, and the line is two levels above the table.
    // Moving any of them in the scene breaks the check below.
    GameObject* table = Parent(context->obj.get());
    GameObject* line = Parent(Parent(table));
    // Each runner answers only to a table in its own line. The test comes before any state is
    // changed, so a contact with the other's table leaves no trace.
    if (!line || line->name != (isPlayer ? "playerLine" : "aiLine")) return Flow::End;
    canControl = false;
    PlayIdleAni();
    huaZhuanTaiSunObj = table;
    if (!isPlayer) {
        // The rival gets no screen: it stands for 2 s and then finishes.
        MyTool::DelayToDo([this] { OnFinishHuaZhuang(); }, 2, &allTweens);
        return Flow::Next;
    }
    Camera* cam = Camera::main();
    GameObject* point = Child(table, "point/cameraPos");
    if (!cam || !point) {
        Debug::LogError("make-up table without its camera point");
        // The runner has been stopped above, so this way out goes through ResumeGameNoramLState
        // instead of simply returning.
        ResumeGameNoramLState();
        return Flow::Next;
    }
    // The camera's place must be stored before the tweens below move it.
    lastCameraWorldPos = cam->transform()->position();
    lastCameraWorldAngle = cam->transform()->eulerAngles();
    // Following is switched off so that it does not pull the camera back against the tweens.
    camFollowPos = camFollowRota = false;
    // The effects are scaled to nothing, not deactivated, so their active state stays as it was.
    for (GameObject* tx : {xianHuaTx.get(), chouYouTx.get()}) {
        if (tx) tx->transform()->localScale(Vector3::zero());
    }
    Ref<GameObject> tableRef(table);
    MyTool::TweenWorldRota(cam->gameObject(), point->transform()->eulerAngles(), 1, &allTweens);
    // Rotation and move both take 1 s, so the camera is in place when the move's callback opens
    // the screen.
    MyTool::TweenWorldMove(cam->gameObject(), point->transform()->position(), 1, &allTweens, [tableRef] {
        ProjectStart* root = Root();
        if (!root || !root->huaZhuangUI) return;
        // Set before the screen is activated, so that the table is already known when the screen's
        // start-up code runs.
        root->huaZhuangUI->HuazhuangtaiSunObj = tableRef;
        root->huaZhuangUI->gameObject()->SetActive(true);
        endlevel::HideLevelScreens();
    });
    return Flow::Next;
}

// ---- the sprite's row trigger ----

LevelCharacter::ContactFlow LevelCharacter::OnJingLingDestoryTriger(const TriggerContextPtr& context) {
    OnTouchJingLingDestoryTriger(context->obj.get());
    return Flow::Next;
}

// ---- obstacles ----

LevelCharacter::ContactFlow LevelCharacter::OnZhangAiWus(const TriggerContextPtr& context) {
    if (ShieldEnding()) return Flow::End;
    // Contacts within half a second of the last counted one are refused: after a hit at 10.0 one
    // at 10.5 is still ignored, one at 10.6 counts. Refused contacts do not move the stamp, so a
    // row of quick touches cannot stretch the pause.
    if (Time::time - lastTriggerZhangAiTime <= 0.5f) return Flow::End;
    // Stamped before the level kind is known, so kinds without a penalty start the pause as well.
    lastTriggerZhangAiTime = Time::time;
    const std::string& name = context->objName;
    switch (static_cast<LevelType>(LevelKind())) {
        case LevelType::matchClother_normal: {
            if (isPlayer) PlayOtherResSound("Prefabs/OtherRes/cuowu", false, 1, 1);
            ShowBodyPoSuiTx();
            if (!leftThigh) break;
            // The scale is compared before and after only for the log line, which is written when
            // the thigh has just reached 0.5, not when it was there already.
            const float before = leftThigh->transform()->localScale().x;
            ChangeThighScale(-1);
            const float after = leftThigh->transform()->localScale().x;
            if (after != before && after == 0.5f) Debug::Log("animator.Play(\"daTuiXiaoTui_scale_1\", 4);");
            break;
        }
        case LevelType::danRenJianDanMode:
            ShowBodyPoSuiTx();
            // The value is lowered first, because SetDanVal is given no amount. No lower limit is
            // applied at this point.
            danVal -= 5;
            SetDanVal(false);
            PlayOtherResSound("Prefabs/OtherRes/cuowu", false, 1, 1);
            break;
        case LevelType::danRenJianQianMode:
            for (const ObstacleCost& cost : kObstacleCosts) {
                if (cost.level != context->curLevel) continue;
                ShowBodyPoSuiTx();
                // The names must match in full; any other obstacle costs the last amount. With
                // 1000, the first name leaves 800 on level 18 and 900 on level 20.
                if (name == "zhangAiWus_chiLun_1_notCloseCollider")
                    jianQianMode_curMoney -= cost.gear;
                else if (name == "zhangAiWus_chuiZi_2_notCloseCollider")
                    jianQianMode_curMoney -= cost.hammer;
                else
                    jianQianMode_curMoney -= cost.other;
                if (cost.snowball)
                    SetGunXunQiuMode();
                else
                    SetJianQianMode();
                PlayOtherResSound("Prefabs/OtherRes/cuowu", false, 1, 1);
            }
            break;
        default: break;
    }
    return Flow::Next;
}

// ---- bystanders and mud ----

LevelCharacter::ContactFlow LevelCharacter::OnCarLevelLuRen(const TriggerContextPtr& context) {
    GameObject* bystander = context->obj.get();
    if (!bystander) return Flow::Next;
    if (auto* a = bystander->GetComponent<Animator>()) a->Play("Idle");
    GameObject* points = Child(bystander, "points");
    // Without a point to walk to, the bystander only goes idle and stays visible.
    if (points && points->transform()->childCount() > 0) {
        Transform* to = points->transform()->GetChild(0);
        Ref<GameObject> ref(bystander);
        // Not kept: the step aside ends with the bystander.
        MyTool::TweenWalkMove_World(bystander, to->position(), to->eulerAngles(), 1.3f, nullptr, [ref] {
            runnertools::SetActive(ref.get(), false);
        });
    }
    if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/renBeiZhuangClip", false, 1, 1);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnNiBaTool2Error(const TriggerContextPtr& context) {
    // Checked first, so a refused bomb neither sounds nor disappears and leaves the clothes as
    // they are.
    if (ShieldEnding()) return Flow::End;
    Debug::Log("niBaTool_2_error");
    if (isPlayer) PlayOtherResSound("Prefabs/OtherRes/nibaBaoZha", false, 1, 1);
    GameObject* bomb = context->obj.get();
    GameObject* parent = Parent(bomb);
    // Hides the object two levels above the trigger, which takes the bomb's whole branch with it,
    // including txPos; that is still used below, but just for its position.
    runnertools::SetActive(Parent(parent), false);
    GameObject* level = context->levelObj.get();
    GameObject* txPos = Child(parent, "txPos");
    if (auto* tpl = level && txPos ? ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/niBaBaoZhaTx") : nullptr) {
        // The blast is created under the level, since under the hidden branch it would not be
        // seen.
        GameObject* blast = Instantiate(tpl, level->transform());
        blast->transform()->position(txPos->transform()->position());
        blast->SetActive(true);
        Ref<GameObject> blastRef(blast);
        // Not kept: the blast goes out even when the runner is gone.
        MyTool::DelayToDo([blastRef] { runnertools::SetActive(blastRef.get(), false); }, 2);
    }
    // Outside the effect's condition: the clothes get dirty even if the blast could not be loaded
    // or placed.
    DirtClothes();
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnNiBaRenCheckPlayer(const TriggerContextPtr& context) {
    // The mud man is looked up as "mode" next to the trigger, under the same parent; if he is
    // missing, the contact passes without effect.
    GameObject* mode = Child(Parent(context->obj.get()), "mode");
    if (auto* mudMan = mode ? mode->GetComponent<NiBaRen>() : nullptr) mudMan->StartChasePlayer();
    return Flow::Next;
}
