// The pickups and hazards met by exact name: keys and gift boxes that fly to the HUD, the bomb, the mud tool
// and the mud pipe, dynamite, and the plus and minus 300 pickups of the money and snowball levels.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/math/Wrap.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "runner/props/ZhaDan.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_TipUI.h"

using namespace engine;
using runnertools::Child;
using Flow = LevelCharacter::ContactFlow;

namespace {

// The plus and minus 300 pickups of the money levels.
struct CounterPickup {
    const char* name;
    bool snowball;      // the snowball's refresh, else the barrel's
    int32_t delta;
    int32_t onlyLevel;  // 0: any money level
};
// Names are compared whole. The last row counts in level 20 alone: elsewhere the pickup still
// vanishes and sounds, but the sum stays as it was.
constexpr CounterPickup kCounterPickups[] = {
    {"money_JianQianlevelMode_300", false, 300, 0},
    {"xueHua_GunXueQiuLevelMode_300", true, 300, 0},
    {"money_JianQianlevelMode_-300", false, -300, 0},
    {"xueHua_GunXueQiuLevelMode_-300", true, -300, 20},
};

// A bomb or dynamite going off: its collider and mover stop, its model goes, its blast shows.
void Detonate(GameObject* obj, const char* model) {
    // With the collider off the same bomb cannot be hit again during its blast. The object itself
    // must stay active, because the blast is one of its children.
    if (auto* box = obj->GetComponent<BoxCollider>()) box->enabled(false);
    if (Component* mover = obj->GetComponent("GameTool_Left_Right_Move")) mover->enabled(false);
    runnertools::SetActive(Child(obj, model), false);
}

}  // namespace

LevelCharacter::ContactFlow LevelCharacter::OnKey(const TriggerContextPtr& context) {
    runnertools::SetActive(context->obj.get(), false);
    PlayOtherResSound("Prefabs/OtherRes/shiqu", false, 1, 1);
    ProjectStart* root = ProjectStart::Instance.get();
    KO_GameUI* hud = root ? root->gameUI.get() : nullptr;
    GameObject* keys = hud && hud->keyText ? runnertools::Parent(hud->keyText->gameObject()) : nullptr;
    GameObject* icon = Child(keys, "icon");
    // Saved when the key arrives, or at once when another key is still flying: a key taken is never lost.
    auto pay = [] {
        // Fetched again and not captured, since this may run when the key lands, some time after
        // the contact.
        ProjectStart* r = ProjectStart::Instance.get();
        if (!r || !r->saveManager) return;
        r->saveManager->CurrKey(WrapAdd(r->saveManager->CurrKey(), 1));
        if (r->gameUI) r->gameUI->SetUI();
    };
    // Without the tip screen or a target icon there is nothing to fly to, so the key is paid at
    // once.
    if (root && root->tipUI && icon)
        root->tipUI->ShowAddKeyAni(icon->transform()->position(), pay, pay);
    else
        pay();
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnLiHe(const TriggerContextPtr& context) {
    PlayOtherResSound("Prefabs/OtherRes/shiqu", false, 1, 1);
    runnertools::SetActive(context->obj.get(), false);
    AddCollectionPieces(5);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnBoom(const TriggerContextPtr& context) {
    // The shield is asked first, then the car's attack. Either one ends the contact before the
    // bomb is set off, so camera, sound and runner stay as they are.
    if (ShieldEnding()) return Flow::End;
    GameObject* bomb = context->obj.get();
    if (canCarJinZhan()) {
        CarShiPinAttck_JinZhan(bomb);
        return Flow::End;
    }
    if (Camera* cam = Camera::main()) {
        // Moved with its world position kept, so the view does not jump. CameraResume later takes
        // it off this parent and lets it follow again.
        if (GameObject* host = GameObject::Find("ProjectStart")) cam->transform()->SetParent(host->transform(), true);
    }
    Detonate(bomb, "modePar");
    if (GameObject* blasts = Child(bomb, "boomTxPar"); blasts && blasts->transform()->childCount() > 0) {
        GameObject* blast = blasts->transform()->GetChild(0)->gameObject();
        blast->SetActive(true);
        if (auto* p = blast->GetComponent<ParticleSystem>()) p->Play();
    }
    if (auto* sound = bomb->GetComponent<ZhaDan>()) sound->StopSound();
    PlayOtherResSound("Prefabs/OtherRes/baoZhaClip", false, 0.5f, 1);
    const int32_t kind = LevelKind();
    // The crash below belongs to these two kinds of level. In any other the bomb shows its blast
    // and sounds, and the run goes on.
    if (kind != static_cast<int32_t>(LevelType::matchClother_normal) && kind != static_cast<int32_t>(LevelType::carLevel))
        return Flow::Next;
    // Scale zero makes the runner vanish while its objects stay active.
    playerSum->transform()->localScale(Vector3::zero());
    canControl = false;
    StopNormalRunJiaoBuSheng();
    StopOtherZaiJuFaDongJiSound();
    HideCarWeiLiu();
    StopShiPin_11_YinXiang();
    if (faDongJiAudioSource) faDongJiAudioSource->Stop();
    Ref<GameObject> bombRef(bomb);
    // The bomb is hidden at 3 s and the revive screen opens at 1.5 s, so the blast can play out
    // behind it. Both delays are in allTweens, and clearing that list would cancel the revive
    // screen too.
    MyTool::DelayToDo([bombRef] { runnertools::SetActive(bombRef.get(), false); }, 3, &allTweens);
    MyTool::DelayToDo([] {
        ProjectStart* root = ProjectStart::Instance.get();
        if (root && root->reviveUI) root->reviveUI->gameObject()->SetActive(true);
    }, 1.5f, &allTweens);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnNiBaTool1Error(const TriggerContextPtr& context) {
    if (ShieldEnding()) return Flow::End;
    if (canCarJinZhan()) {
        CarShiPinAttck_JinZhan(context->obj.get());
        return Flow::End;
    }
    Debug::Log("niBaTool_1_error_1");
    ShowMaoPaoTx();
    runnertools::SetActive(context->obj.get(), false);
    PlayOtherResSound("Prefabs/OtherRes/cuowu", false, 1, 1);
    if (LevelKind() == static_cast<int32_t>(LevelType::carLevel))
        DirtCar();
    else
        DirtClothes();
    return Flow::Next;
}

// Unlike the mud tool, the pipe is not hidden after a hit and the car's attack is not asked. A
// rival's hit makes no sound, and its collider is opened again at the end.
LevelCharacter::ContactFlow LevelCharacter::OnNiBaGuanDao(const TriggerContextPtr& context) {
    if (ShieldEnding()) return Flow::End;
    Debug::Log("niBaTool_1_error_1");
    ShowMaoPaoTx();
    if (isPlayer) PlayOtherResSound("Prefabs/OtherRes/cuowu", false, 1, 1);
    if (LevelKind() == static_cast<int32_t>(LevelType::carLevel))
        DirtCar();
    else
        DirtClothes();
    if (!isPlayer) ReopenCollider(*context);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnZhaYao(const TriggerContextPtr& context) {
    if (ShieldEnding()) return Flow::End;
    GameObject* dynamite = context->obj.get();
    Detonate(dynamite, "zhaYao");
    runnertools::SetActive(Child(dynamite, "boomTxPar"), true);
    // Its fuse goes quiet with it; the object stays, so nothing else would stop it before the finish.
    if (auto* sound = dynamite->GetComponent<ZhaDan>()) sound->StopSound();
    PlayOtherResSound("Prefabs/OtherRes/baoZhaClip", false, 0.5f, 1);
    switch (static_cast<LevelType>(LevelKind())) {
        case LevelType::danRenJianDanMode:
            // The cast drops the fraction, so 100 becomes 33 and 2 becomes 0.
            danVal = static_cast<int32_t>(static_cast<double>(danVal) / 3.0);
            SetDanVal(false);
            break;
        case LevelType::danRenJianQianMode:
            // Level 20 refreshes the snowball and level 18 the money; in other levels of this mode
            // the dynamite costs nothing. No floor is applied here, so a sum of 200 reaches the
            // refresh as -100.
            if (context->curLevel == 20) {
                jianQianMode_curMoney -= 300;
                SetGunXunQiuMode();
            } else if (context->curLevel == 18) {
                jianQianMode_curMoney -= 300;
                SetJianQianMode();
            }
            break;
        default: break;
    }
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::OnJianQianPickup(const TriggerContextPtr& context) {
    const CounterPickup* pickup = nullptr;
    for (const CounterPickup& row : kCounterPickups) {
        if (context->objName == row.name) pickup = &row;
    }
    // A name that differs in any way, even by a suffix, matches no row and leaves the object
    // untouched.
    if (!pickup) return Flow::Next;
    const bool loss = pickup->delta < 0;
    // The shield is asked for a loss only, so picking up a gain does not reach ShieldEnding.
    if (loss && ShieldEnding()) return Flow::End;
    runnertools::SetActive(context->obj.get(), false);
    ShowMaoPaoTx();
    PlayOtherResSound(loss ? "Prefabs/OtherRes/cuowu" : "Prefabs/OtherRes/shiqu", false, 1, 1);
    // From here on it is about the count. The pickup has already vanished and sounded, whatever
    // the level.
    if (LevelKind() != static_cast<int32_t>(LevelType::danRenJianQianMode)) return Flow::Next;
    if (pickup->onlyLevel != 0 && pickup->onlyLevel != context->curLevel) return Flow::Next;
    // Added before the refresh below, which is called without arguments and so has to find the new
    // sum in the field.
    jianQianMode_curMoney += pickup->delta;
    if (pickup->snowball)
        SetGunXunQiuMode();
    else
        SetJianQianMode();
    ProjectStart* root = ProjectStart::Instance.get();
    // The text is fixed and fits because both gains in the table are 300; a gain of another size
    // would need its own text here.
    if (!loss && root && root->tipUI) root->tipUI->ShowTip_AddNum("+300");
    return Flow::Next;
}
