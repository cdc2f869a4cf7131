// The gates the layouts place and what they load by path.
#include "content/runner/GateContent.h"

#include "content/Builder.h"
#include "content/MaterialSet.h"
#include "content/TreeKit.h"
#include "content/Writer.h"
#include "content/screens/UiKit.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "foundation/UiEffects.h"
#include "runner/props/GameTool_Left_Right_Move.h"

using namespace engine;

namespace content::runner {

namespace {

using treekit::Node;

// Holds what the drawn parts of the gates have in common: one material set and one quad, so many
// gates can be built from a few assets. The Ref keeps the quad alive between calls.
struct Library {
    MaterialSet materials{"Materials/gates"};
    Ref<Mesh> quad;
};
// Made on first use and kept until the program ends, so nothing is created when no gate is built.
Library& Lib() {
    static Library lib;
    return lib;
}

Material* Mat(const std::string& name, Color color) { return Lib().materials.Get(name, color); }

// Written once when made, so that every layout holding gates can name it.
Mesh* Quad() {
    // Taken by reference, because the assignment below has to fill the shared library entry and
    // not a local copy.
    Ref<Mesh>& q = Lib().quad;
    if (!q) {
        q = Ref<Mesh>(Mesh::NewQuad(1, 1, "gatePart"));
        // With an empty output root the quad stays in memory only. The write is tried just on the
        // call that makes the mesh, so the root has to be set before the first part is drawn for
        // the asset to be written.
        if (!OutputRoot().empty()) WriteAsset("Models/gates/gatePart", q.get());
    }
    return q.get();
}

// Gives a node the shared quad and one material. It adds no collider, so the box on the gate
// itself stays the only trigger. The node is returned so that callers can hang further parts on
// it.
GameObject* Drawn(GameObject* parent, const std::string& name, Vector3 localPos, Material* material,
                  bool active = true) {
    GameObject* go = Node(parent, name, localPos, active);
    go->AddComponent<MeshFilter>()->sharedMesh(Quad());
    go->AddComponent<MeshRenderer>()->sharedMaterials({Ref<Material>(material)});
    return go;
}

const Color kRightColor(0.2f, 0.8f, 0.3f, 1);
const Color kWrongColor(0.9f, 0.2f, 0.2f, 1);

}  // namespace

// Both names of a row go to AddGate, which picks the look from their text. A row may mix kinds:
// "model_right_Shoe_5_1" stands on a ring while its partner "door_error_Shoe_-1_1" gets a door
// frame. The two sides need not offer the same item type either, as the money and hair row shows.
const std::vector<GateChoice>& ClothesChoices() {
    static const std::vector<GateChoice> choices = {
        {"door_right_hair_3_1", "door_error_hair_14_1"},
        {"model_right_wings_2_1", "model_error_wings_1_1"},
        {"model_right_hat_2_1", "model_error_hat_8_1"},
        {"model_right_mask_2_1", "model_error_mask_4_1"},
        {"model_right_glasses_1_1", "model_error_glasses_3_1"},
        {"model_right_Shoe_5_1", "door_error_Shoe_-1_1"},
        {"door_right_headBigger_1_1", "door_error_headBigger_3_1"},
        {"door_right_neck_1_1", "door_error_neck_3_1"},
        {"door_right_hands_1_1", "door_error_hands_2_1"},
        {"door_right_torso_1_1", "door_error_torso_2_1"},
        {"model_right_upClothing_12_1", "model_error_upClothing_27_1"},
        {"model_right_downClothing_16_1", "model_error_downClothing_22_2"},
        {"model_right_downClothing_5_1_skirt_right", "model_error_downClothing_19_2_skirt_error"},
        {"model_right_outfit_3_3_2", "model_error_outfit_19_29"},
        {"model_right_outfit_1_1_1_skirt_right", "model_error_outfit_11_18_9_skirt_error"},
        {"door_right_tail_1_1", "door_error_tail_2_1"},
        {"model_right_cloak_1_1", "model_error_cloak_2_1"},
        {"door_right_skin_2_1", "door_error_skin_5_1"},
        {"model_right_head_12_1", "model_error_head_15_1"},
        {"model_right_Head cover_14_1", "model_error_Head cover_3_1"},
        {"door_right_daBiXiaoBi_-1_1", "door_error_daBiXiaoBi_-2_1"},
        {"door_right_daTuiXiaoTui_1_1", "door_error_daTuiXiaoTui_-1_1"},
        {"door_right_clearClothes_1_1", "door_error_dirtyClothes_1_1"},
        {"door_right_clearDirty_1_1", "door_error_niBa5_1_1"},
        {"door_right_huaXiang_1_1", "door_error_chouYou_1_1"},
        {"door_right_money_1_50", "door_error_hair_16_1"},
    };
    return choices;
}

// Every name here starts with "door_", so both sides of each row get a frame.
const std::vector<GateChoice>& CarChoices() {
    static const std::vector<GateChoice> choices = {
        {"door_right_car_3_1", "door_error_car_4_1"},
        {"door_right_addSpeed_1_1", "door_error_tieZhi_2_1"},
        {"door_right_tieZhi_3_1", "door_error_penQi_5_1"},
        {"door_right_penQi_2_1", "door_error_carShiPin_3_1"},
        {"door_right_carShiPin_12_1", "door_error_cheLunZhanNi_1_1"},
        {"door_right_cheLunChange_2_1", "door_error_cheLunScale_-1_1"},
        {"door_right_cheLunScale_1_1", "door_error_cheBodyScale_-1_1"},
        {"door_right_cheBodyScale_1_1", "door_error_changeToUFO_1_1"},
        {"door_right_changeToFeiXingQi_1_1", "door_error_changeToXiaoChuan_1_1"},
        {"door_right_changeToKuaiTing_1_1", "door_error_car_2_1"},
    };
    return choices;
}

// Factors and signed amounts such as "x1.5", "/3" or "+10" are part of the name. AddGate does not
// read them; they only travel on as the object's name.
const std::vector<GateChoice>& EggChoices() {
    static const std::vector<GateChoice> choices = {
        {"door_right_egg_x1.5_1", "door_error_egg_/3_1"},
        {"door_right_egg_10_+10", "door_error_egg_/2_1"},
        {"model_right_egg_1_5", "model_error_egg_1_-3"},
        {"door_right_egg_20_+20", "door_error_egg_x1_1"},
    };
    return choices;
}

// The two lists match row for row in their amounts and differ only in the item type, so a level
// kind changes what is collected but not the odds.
const std::vector<GateChoice>& MoneyChoices(bool snowball) {
    static const std::vector<GateChoice> barrel = {
        {"door_right_jianQian1_150_+150", "door_error_jianQian1_-100_-100"},
        {"door_right_jianQian1_x1.5_1", "door_error_jianQian1_/2_1"},
        {"door_right_jianQian1_300_+300", "door_error_jianQian1_/3_1"},
    };
    static const std::vector<GateChoice> snow = {
        {"door_right_gunXueQiu1_150_+150", "door_error_gunXueQiu1_-100_-100"},
        {"door_right_gunXueQiu1_x1.5_1", "door_error_gunXueQiu1_/2_1"},
        {"door_right_gunXueQiu1_300_+300", "door_error_gunXueQiu1_/3_1"},
    };
    return snowball ? snow : barrel;
}

const std::vector<GateChoice>& SnowmanChoices() {
    static const std::vector<GateChoice> choices = {
        {"model_right_xueRenHat_1_1", "model_error_xueRenHat_2_1"},
        {"model_right_xueRenLingDai_1_1", "model_error_xueRenLingDai_3_1"},
        {"model_right_xueRenQuanTao_2_1", "model_error_xueRenQuanTao_1_1"},
        {"model_right_xueRenSkin_2_1", "model_error_xueRenSkin_3_1"},
    };
    return choices;
}

const std::vector<std::string>& WheelItems() {
    static const std::vector<std::string> items = {"model_right_hat_5_1", "model_right_wings_3_1",
                                                   "model_error_glasses_2_1"};
    return items;
}

// The name decides everything about the look: its start picks the build and "_right_" the side. A
// null parent is allowed and leaves the gate as a root. The width reaches only the trigger, not
// the drawn parts.
GameObject* AddGate(GameObject* parent, const std::string& name, float x, float width, bool secondDoor) {
    GameObject* gate = Node(parent, name, Vector3(x, 0, 0));
    gate->tag = "door";
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Half of the height 2.6 is 1.3, so the box stands on the road and reaches from 0 to 2.6.
    box->center(Vector3(0, 1.3f, 0));
    box->size(Vector3(width, 2.6f, 0.3f));
    // Both underscores count: the ending "_skirt_right" alone would not match, and a name without
    // "_right_" is built as a wrong gate.
    const bool right = name.find("_right_") != std::string::npos;
    const Color color = right ? kRightColor : kWrongColor;
    // This tests for a prefix, since rfind from position 0 can only match at the start. Any name
    // without it takes the item build below.
    if (name.rfind("door_", 0) == 0) {
        GameObject* frame = Node(gate, "doorModePar");
        const char* model = right ? (secondDoor ? "door_2_pink" : "door_right") : "door_error";
        // The pink goes to the frame of a right second door only; its ring keeps the right colour.
        // For a wrong door secondDoor has no effect.
        Drawn(frame, model, Vector3(0, 1.3f, 0), Mat(model, secondDoor && right ? Color(0.95f, 0.5f, 0.7f, 1) : color));
        Drawn(gate, right ? "quan_right" : "quan_error", Vector3(0, 0.05f, 0), Mat("gateRing", color));
        Drawn(gate, "itemModel", Vector3(0, 1.6f, 0), Mat("gateItem", Color(1, 1, 1, 1)));
    } else {
        Drawn(gate, "mode", Vector3(0, 1.2f, 0), Mat("gateItem", Color(1, 1, 1, 1)));
        GameObject* ring = Drawn(gate, "quan", Vector3(0, 0.05f, 0), Mat("gateRing", color));
        if (right) {
            GameObject* glow = Node(ring, "quanTx_right");
            Drawn(glow, "quanTx_right_green", Vector3(), Mat("ringGreen", Color(0.2f, 0.9f, 0.3f, 1)));
            // Both variants lie in the same place, so the blue one starts hidden and green is what
            // shows at first.
            Drawn(glow, "quanTx_right_blue", Vector3(), Mat("ringBlue", Color(0.2f, 0.4f, 0.9f, 1)), false);
        }
    }
    // The right door's colour follows the remote setting; its component belongs to the track props.
    if (TypeRegistry::Has("GameLineTool")) gate->AddComponent("GameLineTool");
    return gate;
}

GameObject* AddGateRow(GameObject* line, int32_t row, float z, const GateChoice& choice, bool rightOnLeft) {
    const std::string rowName = std::to_string(row);
    Transform* t = line->transform()->Find(rowName);
    // An existing row is reused where it stands, and z is then ignored. Calling again with the
    // same row number adds another pair of gates to it.
    GameObject* rowObj = t ? t->gameObject() : Node(line, rowName, Vector3(0, 0, z));
    // With the default width of 1.5 the triggers cover -1.55 to -0.05 and 0.05 to 1.55, leaving a
    // gap of 0.1 in the middle, so the two do not overlap.
    AddGate(rowObj, choice.right, rightOnLeft ? -0.8f : 0.8f);
    AddGate(rowObj, choice.wrong, rightOnLeft ? 0.8f : -0.8f);
    return rowObj;
}

GameObject* AddLunPan(GameObject* row, const std::vector<std::string>& items, float x, float spacing, float width,
                      const RackItemBuilder& build) {
    GameObject* wheel = Node(row, "lunPan", Vector3(x, 0, 0));
    // The hub is made before the items so that it is the wheel's first child.
    GameObject* hub = Drawn(wheel, "lunPanMode", Vector3(0, 1, 0), Mat("lunPan", Color(0.8f, 0.7f, 0.2f, 1)));
    // Its pointer rides on the hub but keeps pointing down the road while the hub turns.
    Drawn(hub, "zhiZhen", Vector3(0, 0.6f, 0), Mat("lunPanZhiZhen", Color(0.9f, 0.2f, 0.2f, 1)))
        ->AddComponent<LockWrldAngle>();
    // Apart around the hub, each no wider than its place, so that a runner meets one item at a time.
    const float first = -0.5f * spacing * static_cast<float>(items.size() > 0 ? items.size() - 1 : 0);
    auto* spin = wheel->AddComponent<GameTool_Left_Right_Move>();
    spin->canRotaSelf = true;
    // The mover sits on the wheel but turns the hub. The items are the hub's siblings, so its
    // turning does not carry them out of their lanes.
    spin->rotaObj = hub;
    for (size_t i = 0; i < items.size(); ++i) {
        // Three items with spacing 1 start at -0.5 * 1 * 2 = -1 and stand at -1, 0 and 1; two
        // stand at -0.5 and 0.5.
        const float at = first + spacing * static_cast<float>(i);
        // A custom builder has to attach and place its item itself, from the wheel and the x it is
        // given. It may return null, which leaves that place empty.
        GameObject* item = build ? build(wheel, items[i], at) : AddGate(wheel, items[i], at);
        // AddGate's default width of 1.5 would overlap the neighbours at spacing 1, so it is
        // replaced here. An item from a custom builder keeps its own size, as it need not have a
        // box.
        if (!build && item) item->GetComponent<BoxCollider>()->size(Vector3(width, 2.6f, 0.3f));
        if (item) spin->turnDirObjs.emplace_back(item);
    }
    return wheel;
}

void WriteGateContent() {
    // The other choice sounds ("cuowu", "shiqu", the cheers) are the track content's.
    uikit::ClipOf("Prefabs/OtherRes/zhegnque", 0.6f);
    Material* shine = Material::New("clotherShine1", "Lit");
    shine->SetColor("_BaseColor", Color(1, 0.95f, 0.6f, 1));
    WriteAsset("Prefabs/OtherRes/clotherShine1", shine);
    // The make-up table's money door gets its door component where the table places it.
    GameObject* moneyDoor = AddGate(nullptr, "door_right_money_1_50");
    // AddGate adds this component only when its type is registered, hence the check. It has to be
    // gone at once, because the prefab is written from this object on the next line.
    if (Component* tool = moneyDoor->GetComponent("GameLineTool")) DestroyImmediate(tool);
    WritePrefab("Prefabs/door_right_money_1_50", moneyDoor);
}

}  // namespace content::runner

RW_CONTENT_BUILDER(runner_gates) { content::runner::WriteGateContent(); }
