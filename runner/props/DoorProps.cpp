/*
 * Adapts track objects to the settings of the level when they come up. GameLineTool reads the
 * object's name and its two hand-set flags to decide whether it is a correct door or model, then
 * swaps a material or shows one ring in the level's colour. HuaZhuanTai either stays or replaces
 * itself with a money door. That door is given a GameLineTool, so it is coloured by the same path
 * as the other doors.
 */
#include "runner/props/DoorProps.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/props/PropTools.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace {

GameObject* Child(GameObject* go, const std::string& path) {
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A part without a MeshRenderer, or a null material, leaves the look as it is.
void Paint(GameObject* part, Material* material) {
    if (auto* r = part->GetComponent<MeshRenderer>(); r && material) r->sharedMaterial(material);
}

}  // namespace

void GameLineTool::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("isDoor_handSet", isDoor_handSet);
    v("isRight_handSet", isRight_handSet);
}

void GameLineTool::Start() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root ? root->mainUI.get() : nullptr;
    if (!main) return;
    isGreen = main->rightDoorColor == "green";
    const std::string& name = gameObject()->name;
    // "door_error_" counts as a door too, so that a wrong door ends in this branch and never
    // reaches the ring code below. Unless isRight_handSet is set, it returns at the next check
    // unpainted.
    const bool isDoor = Contains(name, "door_right_") || Contains(name, "door_error_") || isDoor_handSet;
    if (isDoor) {
        if (!Contains(name, "door_right_") && !isRight_handSet) return;
        // The pink part has priority: door_right is looked up only when door_2_pink is absent, and
        // the two use different material pairs.
        if (GameObject* pink = Child(gameObject(), "doorModePar/door_2_pink"))
            Paint(pink, (isGreen ? main->door_2_material_green : main->door_2_material_blue).get());
        else if (GameObject* door = Child(gameObject(), "doorModePar/door_right"))
            Paint(door, (isGreen ? main->door_1_material_green : main->door_1_material_blue).get());
        return;
    }
    if (!Contains(name, "model_right_") && !isRight_handSet) return;
    if (GameObject* ring = Child(gameObject(), "quan/quanTx_right"))
        MyTool::ShowObjTargetChildObj(ring, isGreen ? "quanTx_right_green" : "quanTx_right_blue");
}

void HuaZhuanTai::OnEnable() {
    // In this loading mode the table goes away and no door takes its place.
    if (MyGameManager::loadAssestMode == LoadAssestMode::AssestBundle_Remote) {
        gameObject()->SetActive(false);
        return;
    }
    // An answer that does not arrive within the call counts as off, so the table then gives way to
    // the door.
    if (proptools::SwitchOnAtOnce("showMakeup")) return;
    auto* tpl = MyTool::LoadRes<GameObject>(std::string("Prefabs/") + kMoneyDoor,
                                            AssestBundleManager::prefab_bundle.get());
    Transform* parent = transform()->parent();
    if (tpl) {
        // The template keeps its own local place under the table's parent.
        GameObject* door = Instantiate(tpl, parent, false);
        // GameLineTool recognises a correct door by "door_right_" in the name, so the name is set
        // before the component is added.
        door->name = kMoneyDoor;
        door->AddComponent<GameLineTool>();
    }
    // The table hides even if the template could not be loaded.
    gameObject()->SetActive(false);
}
