/*
 * Chooses on enabling whether the prop keeps its place: it either stays, or is hidden with its
 * whole group after the rival's matching row has been copied beside it. A prop that stays takes
 * its look from the level's number in Start. The trigger then stores the player's object and sets
 * a flag that is not cleared here, and Update turns the model towards that object on every later
 * frame.
 */
#include "runner/props/VedioGetTargetChara.h"

#include "engine/physics/Collider.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/props/PropTools.h"

using namespace engine;

namespace {

// The level root: the first child of the level scene root.
GameObject* LevelRoot() {
    ProjectStart* root = ProjectStart::Instance.get();
    GameObject* scene = root ? root->levelScene.get() : nullptr;
    return scene && scene->transform()->childCount() > 0 ? scene->transform()->GetChild(0)->gameObject() : nullptr;
}

GameObject* Child(GameObject* go, const std::string& path) {
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void VedioGetTargetChara::OnEnable() {
    if (proptools::AncestorNamed(gameObject(), 3, "aiLine")) {
        gameObject()->SetActive(false);
        Debug::LogError("道具布置错误，不能把视频获取目标道具放在aiLine。");
        return;
    }
    // With the switch on the prop stays exactly as placed; the replacement below is the fallback.
    if (proptools::SwitchOnAtOnce("showVedioGetTargetClothes")) return;
    ReplaceByRivalRow();
}

void VedioGetTargetChara::ReplaceByRivalRow() {
    GameObject* group = proptools::Ancestor(gameObject(), 1);
    GameObject* row = proptools::Ancestor(gameObject(), 2);
    if (!group || !row) return;
    // The row's own name is the key: a prop in row "5" looks for "GameTools/GameTools_1/aiLine/5".
    GameObject* rivalRow = Child(LevelRoot(), "GameTools/GameTools_1/aiLine/" + row->name);
    if (rivalRow) {
        // At most the first two children are copied; a rival row without children adds nothing.
        const int copies = std::min(rivalRow->transform()->childCount(), 2);
        for (int i = 0; i < copies; ++i) {
            GameObject* original = rivalRow->transform()->GetChild(i)->gameObject();
            // The copy goes under the row, not the group, because the group is switched off below
            // and would hide it too.
            GameObject* copy = Instantiate(original, row->transform());
            copy->name = original->name;
            copy->SetActive(true);
        }
    }
    // Runs even when no rival row was found, so the place is then left empty.
    group->SetActive(false);
}

void VedioGetTargetChara::Start() {
    GameObject* number = Child(LevelRoot(), "localLevelNum");
    if (!number || number->transform()->childCount() == 0) return;
    // A first child named "12" selects the state "level_target_12".
    const std::string state = "level_target_" + number->transform()->GetChild(0)->gameObject()->name;
    ProjectCommonFun::SetCharacterModeView(gameObject(), state, false);
}

void VedioGetTargetChara::OnTriggerEnter(Collider* other) {
    GameObject* body = other ? other->gameObject() : nullptr;
    if (!body || body->name != "player") return;
    auto* runner = body->GetComponent<LevelCharacter>();
    // The name alone is not enough: the object must also carry a runner marked as the player's.
    if (!runner || !runner->isPlayer) return;
    canCheckLookAtPlayer = true;
    player = body;
    if (GameObject* hint = Child(gameObject(), "playerMode_vedioGetTargetTouchPlayerTri")) hint->SetActive(false);
}

void VedioGetTargetChara::Update() {
    if (canCheckLookAtPlayer && player) transform()->LookAt(player->transform());
}
