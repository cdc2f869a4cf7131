// The outfit items of the gates, slot by slot. Each shows one item of its slot group (or none) and then fixes up
// what would clash with it: hair through hats, body skin under skirts and tops, shoes under long dresses and
// tails, the face under helmets. A flying item runs the same step when it lands, with its own gate's numbers.
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;
using runnertools::Child;

namespace {

using Flow = LevelCharacter::ContactFlow;

// Shown within the model: the object and every ancestor below the model's root are active. A hidden group so
// hides what it holds, even while the model itself is hidden (in a car, say).
bool Shown(GameObject* go, GameObject* modelRoot) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
        if (t->gameObject() == modelRoot) return true;
    }
    return go != nullptr;
}

bool AnyShown(GameObject* group, std::initializer_list<const char*> names, GameObject* modelRoot) {
    for (const char* n : names)
        if (Shown(Child(group, n), modelRoot)) return true;
    return false;
}

// An item's number: the second '_' part of its name, 0 when there is none or it is not a number.
int32_t ItemNumber(const std::string& name) {
    const std::vector<std::string> parts = GateItemName::Split(name, '_');
    return parts.size() > 1 ? GateItemName::ParseInt(parts[1]) : 0;
}

std::string Item(const char* word, int32_t id) { return word + std::to_string(id); }

// Hair 14 keeps its inner piece only while no hat that covers it (3, 4, 8) is worn.
void FixHair14(GameObject* hair, GameObject* hat, GameObject* modelRoot) {
    if (GameObject* piece = Child(hair, "hair_14/hair_14_1"))
        piece->SetActive(!AnyShown(hat, {"hat_3", "hat_4", "hat_8"}, modelRoot));
}

// The skin under a top: downClothing_32's body skin shows except under upClothing_27.
void FixBodySkin32(GameObject* model) {
    if (GameObject* skin = Child(model, "Render/downClothing/downClothing_32/bodySkin_32"))
        skin->SetActive(!Shown(Child(model, "Render/upClothing/upClothing_27"), model));
}

bool Require(GameObject* group, const char* name) {
    if (group) return true;
    Debug::LogError(std::string("outfit slot missing: ") + name);
    return false;
}

}  // namespace

LevelCharacter::ContactFlow LevelCharacter::DressHair(const GateItemName& gate) {
    const int32_t id = gate.specificItemType;
    if (!Require(Hair.get(), "Hair")) return Flow::Next;
    if (id == -1) {
        Hair->SetActive(false);
        return Flow::Next;
    }
    MyTool::ShowObjTargetChildObj(HeadCover.get(), "");
    MyTool::ShowObjTargetChildObj(Face.get(), "face");
    MyTool::ShowObjTargetChildObj(Hair.get(), Item("hair_", id));
    if (id == 3 || id == 12 || id == 15) SetHeadNodePos(2);
    if (id == 14) FixHair14(Hair.get(), hat.get(), charaMode.get());
    return Flow::Next;
}

namespace {

// The single-item slots: a group of the girl's model, or a group of the ride (the snowman) at a child path.
struct SlotRow {
    const char* itemType;
    engine::Ref<engine::GameObject> LevelCharacter::*group;
    const char* ridePath;
    const char* word;
};
const SlotRow kSlots[] = {
    {"wings", &LevelCharacter::wings, nullptr, "wings_"},
    {"hat", &LevelCharacter::hat, nullptr, "hat_"},
    {"mask", &LevelCharacter::mask, nullptr, "mask_"},
    {"glasses", &LevelCharacter::glasses, nullptr, "glasses_"},
    {"xueRenHat", nullptr, "decotate/hat", "hat_"},
    {"xueRenLingDai", nullptr, "decotate/weiJin", "weiJin_"},
    {"xueRenQuanTao", nullptr, "decotate/quanTao", "quanTao_"},
    {"xueRenSkin", nullptr, "skins", "skin_"},
};

}  // namespace

LevelCharacter::ContactFlow LevelCharacter::daiMaoZiFun(const GateItemName& gate) {
    const SlotRow* row = nullptr;
    for (const SlotRow& r : kSlots)
        if (gate.itemType == r.itemType) row = &r;
    if (!row) return Flow::Next;
    GameObject* group = row->group ? (this->*(row->group)).get() : Child(zuoQiMode.get(), row->ridePath);
    if (!Require(group, row->itemType)) return Flow::Next;
    const int32_t id = gate.specificItemType;
    if (id == -1) {
        group->SetActive(false);
        return Flow::Next;
    }
    MyTool::ShowObjTargetChildObj(group, Item(row->word, id));
    if (gate.itemType != "hat") return Flow::Next;
    if (id == 3 || id == 4) runnertools::SetActive(Child(Hair.get(), "hair_0/hair_0_1"), false);
    GameObject* worn = nullptr;
    if (Hair)
        for (Transform* t : Hair->transform()->children())
            if (Shown(t->gameObject(), charaMode.get())) {
                worn = t->gameObject();
                break;
            }
    if (worn && ItemNumber(worn->name) == 14) FixHair14(Hair.get(), hat.get(), charaMode.get());
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::DressShoe(const GateItemName& gate) {
    if (!Require(Shoe.get(), "Shoe")) return Flow::Next;
    const int32_t id = gate.specificItemType;
    // -1: the slot stays on with no shoe in it.
    MyTool::ShowObjTargetChildObj(Shoe.get(), id == -1 ? std::string() : Item("shoe_", id));
    if (Shown(OtherDownBodys.get(), charaMode.get())) Shoe->SetActive(false);
    ProjectCommonFun::CheckIsStopGaoGenJiaoBuSheng(charaMode.get());
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::upClothingFun(const GateItemName& gate) {
    const int32_t id = gate.specificItemType;
    if (gate.itemType == "cloak") {
        if (Require(cloak.get(), "cloak")) MyTool::ShowObjTargetChildObj(cloak.get(), Item("cloak_", id));
        return Flow::Next;
    }
    if (!Require(upClothing.get(), "upClothing")) return Flow::Next;
    MyTool::ShowObjTargetChildObj(upClothing.get(), Item("upClothing_", id));
    if (id == 19) MyTool::ShowObjTargetChildObj(HeadCover.get(), "");
    FixBodySkin32(charaMode.get());
    return Flow::Next;
}

namespace {

// Long dresses and a few trousers cover the shoes; the level player's heel clicks stop with them.
void FixShoesUnder(LevelCharacter& runner, std::initializer_list<const char*> coveringItems) {
    GameObject* model = runner.charaMode.get();
    GameObject* lower = Child(model, "Render/downClothing");
    if (!AnyShown(lower, coveringItems, model)) return;
    MyTool::ShowObjTargetChildObj(runner.Shoe.get(), "");
    if (AudioSource* steps = runner.jiaoBuAudioSource.get()) steps->Stop();
}

// Some lower items need the legs' skin item with only its upper piece.
void FixLegSkin(GameObject* model) {
    GameObject* lower = Child(model, "Render/downClothing");
    if (!AnyShown(lower, {"downClothing_18", "downClothing_33", "downClothing_44"}, model)) return;
    if (GameObject* legs = Child(lower, "downClothing_11")) {
        legs->SetActive(true);
        MyTool::ShowObjTargetChildObj(legs, "bodySkin_11_1");
    }
}

}  // namespace

LevelCharacter::ContactFlow LevelCharacter::downClothingFun(const GateItemName& gate) {
    if (!Require(downClothing.get(), "downClothing")) return Flow::Next;
    const int32_t id = gate.specificItemType;
    GameObject* model = charaMode.get();
    GameObject* lower = downClothing.get();
    runnertools::SetActive(OtherDownBodys.get(), false);
    if (gate.itemVal == 2) {
        // A long skirt on its rig; the legs' skin item shows the pieces the skirt leaves bare.
        MyTool::ShowObjTargetChildObj(longSkits.get(), Item("downClothing_", id));
        if (id != 22) {
            GameObject* legs = MyTool::ShowObjTargetChildObj(lower, "downClothing_11");
            std::vector<std::string> pieces{"bodySkin_11_1", "bodySkin_11_6", "bodySkin_11_7"};
            if (leftThigh && leftThigh->transform()->localScale().x == 1.5f) pieces.push_back("bodySkin_11_5");
            MyTool::ShowObjTargetChildObjs(legs, pieces);
        }
        runnertools::SetActive(Child(lower, "downClothing_26"), false);
        if (id == 22) {
            // Skirt 22 is worn over the current lower item; a bare body gets the first one.
            bool other = false;
            for (Transform* t : lower->transform()->children())
                if (t->gameObject()->name != "downClothing_11" && Shown(t->gameObject(), model)) other = true;
            if (!other && lower->transform()->childCount() > 0) lower->transform()->GetChild(0)->gameObject()->SetActive(true);
        }
    } else if (gate.itemVal == 1) {
        if (id == 16 || id == 17) {
            // Outer layers over the bases 14 and 15.
            if (!AnyShown(lower, {"downClothing_14", "downClothing_15"}, model)) {
                MyTool::ShowObjTargetChildObj(lower, "");
                MyTool::ShowTargetChildInCandidates(lower, {"downClothing_14", "downClothing_15"},
                                                    id == 16 ? "downClothing_14" : "downClothing_15");
            }
            MyTool::ShowTargetChildInCandidates(lower, {"downClothing_16", "downClothing_17"}, Item("downClothing_", id));
        } else if (id == 26) {
            lower->SetActive(true);
            runnertools::SetActive(Child(lower, "downClothing_26"), true);
        } else {
            MyTool::ShowObjTargetChildObj(lower, Item("downClothing_", id));
        }
        runnertools::SetActive(longSkits.get(), false);
    }
    if (gate.parts.size() >= 7) SuanFen(gate.Part(5), gate.Part(6) == "right");
    runnertools::SetActive(Shoe.get(), true);
    FixShoesUnder(*this, {"downClothing_29", "downClothing_38", "downClothing_33", "downClothing_40", "downClothing_47"});
    FixLegSkin(model);
    ProjectCommonFun::CheckIsStopGaoGenJiaoBuSheng(model);
    return Flow::Next;
}

namespace {

// Outfits that come with their own shoes (or, for 19 with 29, no hair and a mask).
struct OutfitPair {
    int32_t upper;
    int32_t lower;
    int32_t shoe;  // -1: the hair and mask rule
};
const OutfitPair kOutfitPairs[] = {{1, 1, 1}, {2, 1, 1}, {3, 3, 2}, {4, 4, 3}, {11, 18, 9}, {19, 29, -1}};

}  // namespace

LevelCharacter::ContactFlow LevelCharacter::outfitFun(const GateItemName& gate) {
    if (!Require(upClothing.get(), "upClothing") || !Require(downClothing.get(), "downClothing")) return Flow::Next;
    const int32_t id = gate.specificItemType;
    GameObject* model = charaMode.get();
    runnertools::SetActive(longSkits.get(), false);
    runnertools::SetActive(OtherDownBodys.get(), false);
    MyTool::ShowObjTargetChildObj(upClothing.get(), Item("upClothing_", id));
    MyTool::ShowObjTargetChildObj(downClothing.get(), Item("downClothing_", gate.itemVal));
    bodyState = CharacterBodyState::Normal;
    int32_t shoe = gate.parts.size() >= 6 ? GateItemName::ParseInt(gate.Part(5)) : -1;
    for (const OutfitPair& pair : kOutfitPairs) {
        if (pair.upper != id || pair.lower != gate.itemVal) continue;
        if (pair.shoe == -1) {
            MyTool::ShowObjTargetChildObj(Hair.get(), "");
            MyTool::ShowObjTargetChildObj(mask.get(), "mask_2");
        } else {
            shoe = pair.shoe;
        }
    }
    if (bodyState == CharacterBodyState::Normal && LevelKind() == 0 && shoe != -1)
        MyTool::ShowObjTargetChildObj(Shoe.get(), Item("shoe_", shoe));
    runnertools::SetActive(Shoe.get(), true);
    if (gate.parts.size() >= 8) SuanFen(gate.Part(6), gate.Part(7) == "right");
    FixBodySkin32(model);
    FixShoesUnder(*this, {"downClothing_29", "downClothing_38", "downClothing_33", "downClothing_40"});
    FixLegSkin(model);
    ProjectCommonFun::CheckIsStopGaoGenJiaoBuSheng(model);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::DressHeadItem(const GateItemName& gate) {
    if (!Require(Hair.get(), "Hair")) return Flow::Next;
    const int32_t id = gate.specificItemType;
    const bool onlyLower = IsOnlyHasDownbody();
    if (onlyLower) SetHeadScale(Vector3(100, 100, 100));
    MyTool::ShowObjTargetChildObj(Hair.get(), Item("hair_", id));
    MyTool::ShowObjTargetChildObj(HeadCover.get(), "");
    MyTool::ShowObjTargetChildObj(Face.get(), "face");
    if (onlyLower && (id == 3 || id == 12 || id == 15)) SetHeadNodePos(2);
    return Flow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::DressHeadCover(const GateItemName& gate) {
    if (!Require(HeadCover.get(), "Head cover") || !Require(Face.get(), "Face")) return Flow::Next;
    if (IsOnlyHasDownbody()) SetHeadScale(Vector3(100, 100, 100));
    MyTool::ShowObjTargetChildObj(HeadCover.get(), Item("Head cover_", gate.specificItemType));
    MyTool::HideObjAllChildObj(Face.get());
    if (Hair) MyTool::HideObjAllChildObj(Hair.get());
    // Helmets hide the face and its make-up; the open head covers leave the face.
    bool coversFace = false;
    for (Transform* t : HeadCover->transform()->children()) {
        GameObject* c = t->gameObject();
        if (!Shown(c, charaMode.get())) continue;
        const int32_t n = ItemNumber(c->name);
        if (n != 10 && n != 14 && n != 17 && n != 18 && n != 19 && n != 20) {
            coversFace = true;
            break;
        }
    }
    GameObject* face = Child(Face.get(), "face");
    if (coversFace) {
        Face->SetActive(false);
        runnertools::SetActive(face, true);
        if (GameObject* makeUp = Child(charaMode.get(), "Render/Eye shadow")) MyTool::HideObjAllChildObj(makeUp);
    } else {
        Face->SetActive(true);
        runnertools::SetActive(face, true);
    }
    return Flow::Next;
}
