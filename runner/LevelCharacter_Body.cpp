// The body items of the gates: a bigger head, a longer neck, bigger hands, a stronger or normal upper body,
// thinner arms, thicker or thinner thighs, another skin, a mermaid tail, mud, cleaning and the smell cloud or
// flower aura. The catwalk and the final score check read the proportions from the bone scales.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;

namespace {

using Flow = LevelCharacter::ContactFlow;

// The head's growth per gate id; any other id grows by 1.
float HeadStep(int32_t id) {
    switch (id) {
        case 2: return 1.5f;
        case 3: return 2;
        default: return 1;
    }
}

}  // namespace

Vector3 LevelCharacter::HeadScale() const {
    if (headScaleTween.IsActive()) return headScaleTarget;
    return head ? head->transform()->localScale() : Vector3::one();
}

void LevelCharacter::SetHeadScale(Vector3 scale) {
    headScaleTween.Kill();
    if (head) head->transform()->localScale(scale);
}

LevelCharacter::ContactFlow LevelCharacter::HeadBigger(const GateItemName& gate) {
    if (!head) return Flow::Next;
    // With only the lower body shown the head carries a compensating scale of 100.
    const float unit = IsOnlyHasDownbody() ? 100.0f : 1.0f;
    const Vector3 current = HeadScale();
    Vector3 next = current + Vector3::one() * (HeadStep(gate.specificItemType) * unit);
    if (next.x >= 3 * unit) next = Vector3::one() * (3 * unit);
    if (next == current) return Flow::Next;
    headScaleTarget = next;
    headScaleTween = MyTool::TweenLocalScale(head.get(), next, 0.3f, &allTweens);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::Neck(const GateItemName& gate) {
    currBoZiChangDu = std::min(currBoZiChangDu + gate.specificItemType, 5);
    if (currBoZiChangDu != 0)
        ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "boZiShenChang_" + std::to_string(currBoZiChangDu), 1, false);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::Hands(const GateItemName& gate) {
    currHandScale = std::min(currHandScale + gate.specificItemType, 2);
    if (currHandScale != 0)
        ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "handScale_" + std::to_string(currHandScale), 3, false);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::Torso(const GateItemName& gate) {
    const int32_t id = gate.specificItemType;
    if ((id == 1 || id == 2) && upBody1) {
        const Vector3 target = Vector3::one() * static_cast<float>(id);
        if (upBody1->transform()->localScale() != target) {
            MyTool::TweenLocalScale(upBody1.get(), target, 0.5f, &allTweens);
            EquipBodyOnResumeFullBody();
        }
    }
    SetHeadNodePos(1);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::DaBiXiaoBi(const GateItemName& gate) {
    const int32_t id = gate.specificItemType;
    if (id == 0) return Flow::End;
    if (!leftBigArm) return Flow::Next;
    // A gate met while the arms still tween reads where they are going.
    const float x = armScaleTween.IsActive() ? armScaleTarget : leftBigArm->transform()->localScale().x;
    float target = 1;
    if (x == 1)
        target = id == -2 ? 0.5f : (id == -1 ? 0.75f : 1.0f);
    else if (x == 0.75f)
        target = 0.5f;
    else if (x == 0.5f)
        return Flow::End;
    if (x == target) return Flow::Next;
    // Not in allTweens: the arm tweens end with the arms.
    armScaleTarget = target;
    armScaleTween = MyTool::TweenLocalScale(leftBigArm.get(), Vector3::one() * target, 0.3f);
    if (rightBigArm) MyTool::TweenLocalScale(rightBigArm.get(), Vector3::one() * target, 0.3f);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::DaTuiXiaoTui(const GateItemName& gate) {
    ChangeThighScale(gate.specificItemType);
    return Flow::Next;
}

namespace {

struct ThighRow {
    float scale;
    const char* state;
    float modelY;
};
const ThighRow kThighs[] = {
    {0.5f, "daTuiXiaoTui_scale_1", -0.45f},
    {1, "daTuiXiaoTui_scale_2", 0},
    {1.5f, "daTuiXiaoTui_scale_3", 0},
};

}  // namespace

void LevelCharacter::ChangeThighScale(int32_t n) {
    if (!leftThigh) return;
    const float current = leftThigh->transform()->localScale().x;
    const float v = MyTool::LimitFloatValue(current + 0.5f * static_cast<float>(n), 0.5f, 1.5f);
    if (v == current) return;
    leftThigh->transform()->localScale(Vector3::one() * v);
    if (rightThigh) rightThigh->transform()->localScale(Vector3::one() * v);
    const char* state = "empty";
    float y = 0;
    for (const ThighRow& row : kThighs)
        if (row.scale == v) {
            state = row.state;
            y = row.modelY;
        }
    if (Animator* a = animator.get()) a->Play(state, 4);
    if (GameObject* model = charaMode.get()) {
        Vector3 p = model->transform()->localPosition();
        p.y = y;
        model->transform()->localPosition(p);
    }
}

LevelCharacter::ContactFlow LevelCharacter::Skin(const GateItemName& gate) {
    const int32_t id = gate.specificItemType;
    // A skin the content lacks changes nothing (the loader has logged it).
    Material* skin = ProjectCommonFun::LoadOtherRes<Material>("Prefabs/OtherRes/skin_" + std::to_string(id));
    if (!skin) return Flow::Next;
    for (const Ref<GameObject>& ref : allSkins) {
        GameObject* go = ref.get();
        auto* smr = go ? go->GetComponent<SkinnedMeshRenderer>() : nullptr;
        if (!smr || !go->activeInHierarchy()) continue;
        // The renderer's own copy: it goes with the renderer.
        smr->sharedMaterial(skin);
        smr->material();
    }
    lastSkinMateiialId = id;
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::Tail(const GateItemName& gate) {
    const int32_t id = gate.specificItemType;
    runnertools::SetActive(longSkits.get(), false);
    MyTool::ShowObjTargetChildObj(downClothing.get(), "downClothing_12");
    MyTool::ShowObjTargetChildObj(Shoe.get(), "");
    MyTool::ShowObjTargetChildObj(OtherDownBodys.get(), "tail_" + std::to_string(id));
    StopNormalRunJiaoBuSheng();
    bodyState = CharacterBodyState::WeiBa;
    if ((id == 1 || id == 2) && isPlayer) {
        if (!meiRenYuAudioSource)
            meiRenYuAudioSource = PlayOtherResSound("Prefabs/OtherRes/meiRenYuZouLuClip", true, 1, 1);
        canPlayMeiRenYuZouLu = true;
    }
    ProjectCommonFun::CheckIsStopGaoGenJiaoBuSheng(charaMode.get());
    return Flow::Next;
}

namespace {

enum class Look : uint8_t { Dirt, Clean, Smell, Flowers };

// Mud, cleaning and the two effects; ids 0 mean any id.
struct LookRow {
    const char* itemType;
    int32_t id1, id2;
    Look look;
};
const LookRow kLooks[] = {
    {"dirtyClothes", 1, 1, Look::Dirt}, {"clearClothes", 1, 2, Look::Clean}, {"clearDirty", 0, 0, Look::Clean},
    {"chouYou", 0, 0, Look::Smell},     {"huaXiang", 0, 0, Look::Flowers},   {"niBa5", 0, 0, Look::Dirt},
};

}  // namespace

LevelCharacter::ContactFlow LevelCharacter::LookItem(const GateItemName& gate) {
    const int32_t id = gate.specificItemType;
    if (!charaMode) return Flow::Next;
    for (const LookRow& row : kLooks) {
        if (gate.itemType != row.itemType) continue;
        if (row.id1 != 0 && id != row.id1 && id != row.id2) break;
        switch (row.look) {
            case Look::Dirt: DirtClothes(); break;
            case Look::Clean: ClearClothes(); break;
            case Look::Smell:
                ProjectCommonFun::ShowCharacterTx(charaMode.get(), "chouYouTx");
                break;
            case Look::Flowers:
                ProjectCommonFun::ShowCharacterTx(charaMode.get(), "xianHuaTx");
                break;
        }
        // Each effect removes the other; the runner keeps the ones its model shows.
        xianHuaTx = ProjectCommonFun::GetCharacterTx(charaMode.get(), "xianHuaTx");
        chouYouTx = ProjectCommonFun::GetCharacterTx(charaMode.get(), "chouYouTx");
        break;
    }
    return Flow::Next;
}
