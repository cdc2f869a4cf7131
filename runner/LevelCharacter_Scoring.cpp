// The dress-up scores of the clothes races (each clothing gate scores its slot at once; the podium re-checks
// the slots that depend on the body, the level's target outfit pair and mud), and the runner's small moves:
// items flying onto the body, the head lock and the whole-outfit shine.
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"

using namespace engine;
using runnertools::Child;

namespace {

// The target outfit pair of a level: "outfit" is full only when both pieces are worn; a further slot may
// depend on one piece or on the hair.
enum class Further : uint8_t { None, HairHalfWhenShown, SkirtFullWithLower };
struct TargetPair {
    int32_t level;
    const char* upper;
    const char* lower;
    Further further;
};
const TargetPair kTargetPairs[] = {
    {33, "upClothing_22", "downClothing_32", Further::HairHalfWhenShown},
    {19, "upClothing_18", "downClothing_28", Further::None},
    {17, "upClothing_17", "downClothing_27", Further::SkirtFullWithLower},
};

bool ShownInHierarchy(GameObject* go) { return go && go->activeInHierarchy(); }

// The material's name as an instanced read of the renderer gives it, without making the instance.
bool WearsMud(GameObject* piece) {
    auto* smr = piece ? piece->GetComponent<SkinnedMeshRenderer>() : nullptr;
    Material* m = smr ? smr->sharedMaterial() : nullptr;
    if (!m) return false;
    const std::string name = smr->OwnsMaterial(m) ? m->name : m->name + " (Instance)";
    return name == "material_niBa (Instance)";
}

}  // namespace

void LevelCharacter::SuanFen(const std::string& itemType, bool isRightSelect) {
    KO_GameUI* hud = Hud();
    if (!hud || hud->levelType != LevelType::matchClother_normal) return;
    std::map<std::string, int32_t>& scores = isPlayer ? hud->scorces_player : hud->scorces_ai;
    const std::string slot = itemType == "headBigger" ? "head" : (itemType == "head" ? "hair" : itemType);
    auto it = scores.find(slot);
    if (it == scores.end()) return;
    it->second = isRightSelect ? hud->eachRightScore : hud->eachRightScore / 2;
}

void LevelCharacter::LastCheckScore() {
    KO_GameUI* hud = Hud();
    if (!hud) return;
    std::map<std::string, int32_t>& scores = isPlayer ? hud->scorces_player : hud->scorces_ai;
    const int32_t full = hud->eachRightScore;
    auto score = [&scores, full](const char* key, bool isFull) {
        auto it = scores.find(key);
        if (it != scores.end()) it->second = isFull ? full : full / 2;
    };
    auto scaleOf = [](const Ref<GameObject>& node) {
        return node ? node->transform()->localScale() : Vector3::one();
    };
    const bool onlyLower = IsOnlyHasDownbody();
    const Vector3 headScale = HeadScale();
    // The lower-body-only look carries a head of 100; a head of 1 there would be the wrong size.
    score("head", onlyLower ? headScale == Vector3(100, 100, 100) : headScale == Vector3::one());
    score("neck", currBoZiChangDu == 0 && !onlyLower);
    const bool reshaped = scaleOf(upBody1) != Vector3::one() || scaleOf(leftBigArm) != Vector3::one() ||
                          scaleOf(leftThigh) != Vector3::one() || headScale != Vector3::one() ||
                          scaleOf(leftHand) != Vector3::one();
    score("torso", !(onlyLower || reshaped || currBoZiChangDu != 0));

    const int32_t level = LocalLevel();
    for (const TargetPair& pair : kTargetPairs) {
        if (pair.level != level) continue;
        GameObject* lowerPiece = Child(downClothing.get(), pair.lower);
        score("outfit", ShownInHierarchy(Child(upClothing.get(), pair.upper)) && ShownInHierarchy(lowerPiece));
        if (pair.further == Further::HairHalfWhenShown) score("hair", !ShownInHierarchy(Hair.get()));
        if (pair.further == Further::SkirtFullWithLower) score("skirt", ShownInHierarchy(lowerPiece));
    }

    // Mud on the worn top: its body skin halves "skin", the top itself "outfit".
    GameObject* top = upClothing ? MyTool::FoundTrueActiveSonObj(upClothing.get()) : nullptr;
    if (!top) return;
    std::vector<GameObject*> nodes;
    MyTool::GetObjAllChild(top, nodes);
    GameObject* skinNode = nullptr;
    GameObject* clothNode = nullptr;
    for (GameObject* n : nodes) {
        const bool isSkin = n->name.find("bodySkin") != std::string::npos;
        if (isSkin && !skinNode) skinNode = n;
        if (!isSkin && !clothNode) clothNode = n;
    }
    if (WearsMud(skinNode) && scores.count("skin")) scores["skin"] = full / 2;
    if (WearsMud(clothNode) && scores.count("outfit")) scores["outfit"] = full / 2;
}

bool LevelCharacter::IsOnlyHasDownbody() const { return upBody1 && upBody1->transform()->localScale().x == 0.01f; }

bool LevelCharacter::CheckEndBodyStateIsNormal() const { return !IsOnlyHasDownbody(); }

void LevelCharacter::GameToolGoToBody(GameObject* obj, std::function<void()> onFinish) {
    if (!obj) return;
    constexpr float T = 0.5f;
    Ref<GameObject> item(obj);
    Ref<GameObject> body(upBody1);
    const float startTime = Time::time;
    const Vector3 start = obj->transform()->position();
    const float bodyY = body ? body->transform()->position().y : start.y;
    // Up above the upper body, then down onto it as it is then.
    Tween rise = tw::DOMoveY(obj->transform(), bodyY + 1, T / 2).SetEase(Ease::InOutSine);
    rise.OnComplete([this, item, body] {
        GameObject* i = item.get();
        if (!i) return;
        const float y = body ? body->transform()->position().y : i->transform()->position().y;
        allTweens.push_back(tw::DOMoveY(i->transform(), y, T / 2).SetEase(Ease::InOutSine));
    });
    allTweens.push_back(rise);
    // Across, following the runner as she moves.
    MyTool::TweenUpdate(
        [item, body, startTime, start] {
            GameObject* i = item.get();
            GameObject* b = body.get();
            if (!i || !b) return;
            const float t = (Time::time - startTime) / T;
            Vector3 p = i->transform()->position();
            p.x = Mathf::SmoothStep(start.x, b->transform()->position().x, t);
            p.z = Mathf::SmoothStep(start.z, b->transform()->position().z, t);
            i->transform()->position(p);
        },
        T, &allTweens,
        [this, item, onFinish = std::move(onFinish)] {
            runnertools::SetActive(item.get(), false);
            ShowJianModeToolShangGuang();
            if (onFinish) onFinish();
        });
    allTweens.push_back(tw::DOScale(obj->transform(), 0.2f, T));
}

void LevelCharacter::SetHeadNodePos(int32_t i) {
    if (i == 2)
        ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "lockHead", 2, false);
    else if (i == 1)
        ProjectCommonFun::CharacterPlayeAni(charaMode.get(), "empty", 2, false);
}

void LevelCharacter::EquipBodyOnResumeFullBody() {
    const Vector3 s = HeadScale();
    if (s.x >= 100) SetHeadScale(s / 100.0f);
}

namespace {

bool ShineSkips(GameObject* node) {
    Transform* parent = node->transform()->parent();
    if (parent && parent->gameObject()->name.find("Head cover_") != std::string::npos) return true;
    const std::string& n = node->name;
    if (n == "face") return true;
    for (const char* part : {"bodySkin", "hair", "Eye shadow", "hat", "wings", "Lips", "Head cover"})
        if (n.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

void LevelCharacter::QuanShengYiFuShanShuo() {
    runnertools::SetActive(Child(player.get(), "ModePar/characterModePar/huanRaoShengJiTeXiao"), true);
    std::vector<GameObject*> nodes;
    if (Render) MyTool::GetObjAllChild(Render.get(), nodes);
    if (longSkits)
        for (Transform* t : longSkits->transform()->children())
            if (t->gameObject()->name != "Bone_downClothing_7") MyTool::GetObjAllChild(t->gameObject(), nodes);
    Material* shine = nullptr;
    for (GameObject* node : nodes) {
        auto* smr = node->GetComponent<SkinnedMeshRenderer>();
        if (!smr || !node->activeInHierarchy() || ShineSkips(node)) continue;
        Material* current = smr->sharedMaterial();
        Texture* texture = current ? current->GetTexture("_MainTex") : nullptr;
        if (!texture) {
            Debug::LogError("originTexture is null");
            continue;
        }
        if (!shine) shine = ProjectCommonFun::LoadOtherRes<Material>("Prefabs/OtherRes/clotherShine1");
        if (!shine) return;
        // The renderer's own copy of the shine, with the piece's texture; it goes with the renderer.
        smr->sharedMaterial(shine);
        smr->material()->SetTexture("_MainTex", texture);
    }
}
