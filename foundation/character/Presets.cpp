// The named outfit states: one data row per look, plus the few looks with a step of their own.
#include <array>

#include "engine/anim/Animator.h"
#include "foundation/MyTool.h"
#include "foundation/character/CharaModeInternal.h"
#include "foundation/character/CharacterModelService.h"

using namespace engine;
using namespace charamode;

namespace {

// What a look does besides showing its cells.
enum class Step {
    None,
    AppliesDefaultFirst,  // dresses "0" first, then its own cells
    RestartsAsDefault,    // is exactly the look "0" with the upper body reset
    OnlyDownBody,         // "0", then the upper body shrunk away
    // ShowItem picks one item per group, so a look with two lower-body items needs a step for the
    // second one.
    AlsoDown17,           // a second lower-body item
    AlsoDown26,
    HideHair14Inner,
    Flowers,
    ShortLegs,
};

// One look. Item cells: the item shown in that group ("" shows none, the group stays active). Rig cells:
// nullptr switches the rig off, "" leaves it on with nothing shown. The cloak is never switched off.
struct Look {
    // Matched exactly against the state name. A null key marks a row that was never filled in,
    // which AllKeysSet rejects.
    const char* key;
    const char* downClothing;
    const char* hair;
    const char* shoe;
    const char* upClothing;
    const char* hat;
    const char* wings;
    const char* headCover;
    const char* mask;
    const char* glasses;
    // The rows that hide the face all show a head cover, but a head cover does not imply it:
    // "level_target_66" shows one and keeps the face.
    bool face;
    // May name an item on top of the one in the lower-body group: "level_target_4" shows
    // "downClothing_6" there and "downClothing_8" on the skirt rig.
    const char* longSkirt;
    const char* tails;
    // The rows hold "" or an item here, never nullptr, because SetRig would switch the rig off for
    // nullptr.
    const char* cloak;
    // Some steps act before the cells are shown and some after; SetCharacterModeView handles the
    // two kinds in separate places.
    Step step;
};

// OFF and NO are not interchangeable. OFF is only for the rig cells, where SetRig tests for it;
// item cells go straight to ShowItem and must use NO for nothing.
constexpr const char* OFF = nullptr;
constexpr const char* NO = "";

// The default look, shared by the rows that look exactly like it.
#define DEFAULT_LOOK "downClothing_0", "hair_0", "shoe_0", "upClothing_0", NO, NO, NO, NO, NO, true, OFF, OFF, NO
#define LOOK_6 "downClothing_5", "hair_7", "shoe_1", "upClothing_7", NO, NO, NO, NO, NO, true, OFF, OFF, NO
// Unlike the default look, the skirt and tails cells are NO and not OFF, so SetRig takes its other
// branch for them.
#define LOOK_13 "downClothing_23", "hair_12", "shoe_12", "upClothing_14", "hat_6", NO, NO, NO, NO, true, NO, NO, NO
#define LOOK_64 "downClothing_32", NO, "shoe_17", "upClothing_22", NO, NO, "Head cover_3", NO, NO, false, NO, NO, NO

// In the order keys are compared.
constexpr std::array<Look, 56> kLooks{{
    {"0", DEFAULT_LOOK, Step::None},
    {"default_2", "downClothing_5", "hair_6", "shoe_2", "upClothing_1", NO, NO, NO, NO, NO, true, OFF, OFF, NO, Step::None},
    {"level_target_1", "downClothing_20", "hair_10", "shoe_10", "upClothing_12", NO, NO, NO, NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_3", "downClothing_4", "hair_4", "shoe_3", "upClothing_4", "hat_2", "wings_2", NO, NO, NO, true, OFF, OFF, NO, Step::None},
    {"level_target_4", "downClothing_6", "hair_4", "shoe_3", "upClothing_6", NO, NO, NO, NO, NO, true, "downClothing_8", NO, NO, Step::None},
    {"level_target_5", "downClothing_12", "hair_7", NO, "upClothing_7", NO, NO, NO, NO, NO, true, OFF, "tail_1", NO, Step::None},
    {"0_onlyDownBody", DEFAULT_LOOK, Step::OnlyDownBody},
    {"level_start_6", LOOK_6, Step::AppliesDefaultFirst},
    {"level_target_6", LOOK_6, Step::AppliesDefaultFirst},
    {"level_start_7", LOOK_6, Step::AppliesDefaultFirst},
    {"level_target_8", "downClothing_15", "hair_0", "shoe_8", "upClothing_10", "hat_4", NO, NO, NO, NO, true, NO, NO, NO, Step::AlsoDown17},
    {"level_target_9", "downClothing_18", "hair_9", "shoe_9", "upClothing_11", NO, NO, NO, NO, NO, true, "downClothing_19", NO, NO, Step::None},
    {"level_target_10", "downClothing_30", NO, "shoe_16", "upClothing_20", NO, NO, "Head cover_1", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_11", "downClothing_21", "hair_11", "shoe_2", "upClothing_13", "hat_5", NO, NO, NO, NO, true, "downClothing_22", NO, NO, Step::None},
    {"level_target_12", LOOK_13, Step::None},
    {"level_start_13", LOOK_13, Step::None},
    {"level_target_13", LOOK_13, Step::None},
    {"defaultXiaoTui", DEFAULT_LOOK, Step::RestartsAsDefault},
    {"level_target_15", "downClothing_24", "hair_13", "shoe_13", "upClothing_15", NO, NO, NO, NO, "glasses_1", true, NO, NO, NO, Step::None},
    {"level_target_16", "downClothing_25", "hair_14", "shoe_14", "upClothing_16", "hat_7", NO, NO, NO, NO, true, NO, NO, NO, Step::AlsoDown26},
    {"level_target_17", "downClothing_1", "hair_2", "shoe_1", "upClothing_2", NO, NO, NO, NO, NO, true, OFF, OFF, NO, Step::None},
    {"level_target_19", "downClothing_28", "hair_15", NO, "upClothing_18", "hat_9", NO, NO, NO, NO, true, NO, NO, "cloak_1", Step::None},
    {"level_target_32", "downClothing_31", NO, "shoe_14", "upClothing_21", NO, "wings_2", "Head cover_2", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_33", LOOK_64, Step::None},
    {"level_target_63", "downClothing_29", NO, NO, "upClothing_19", NO, "wings_2", NO, "mask_2", NO, true, NO, NO, NO, Step::None},
    {"level_target_64", LOOK_64, Step::None},
    {"level_target_65", "downClothing_35", "hair_16", "shoe_19", "upClothing_25", "hat_10", NO, NO, NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_66", "downClothing_34", NO, "shoe_18", "upClothing_24", NO, NO, "Head cover_5", NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_67", "downClothing_27", "hair_14", "shoe_15", "upClothing_17", "hat_8", NO, NO, "mask_1", NO, true, NO, NO, NO, Step::HideHair14Inner},
    {"level_target_68", DEFAULT_LOOK, Step::RestartsAsDefault},
    {"level_target_70", "downClothing_37", NO, "shoe_21", "upClothing_27", NO, NO, "Head cover_7", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_71", "downClothing_36", NO, "shoe_20", "upClothing_26", NO, NO, "Head cover_6", NO, NO, false, NO, NO, NO, Step::Flowers},
    {"level_target_72", "downClothing_38", NO, NO, "upClothing_28", NO, NO, "Head cover_8", NO, NO, false, NO, NO, NO, Step::Flowers},
    {"level_target_73", "downClothing_33", NO, NO, "upClothing_23", NO, NO, "Head cover_4", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_74", "downClothing_39", NO, "shoe_29", "upClothing_29", NO, NO, "Head cover_9", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_75", "downClothing_40", NO, NO, "upClothing_30", NO, NO, "Head cover_10", NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_76", "downClothing_41", NO, "shoe_31", "upClothing_31", NO, NO, "Head cover_11", NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_77", DEFAULT_LOOK, Step::None},
    {"level_target_79", "downClothing_42", NO, "shoe_32", "upClothing_32", NO, NO, "Head cover_12", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_80", "downClothing_43", "hair_14", "shoe_33", "upClothing_33", NO, NO, NO, "mask_3", NO, true, NO, NO, NO, Step::None},
    {"level_start_81", DEFAULT_LOOK, Step::ShortLegs},
    {"level_target_81", "downClothing_44", NO, "shoe_5", "upClothing_34", NO, NO, "Head cover_14", NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_104", "downClothing_45", NO, NO, "upClothing_35", NO, NO, "Head cover_15", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_105", "downClothing_46", NO, "shoe_36", "upClothing_36", NO, NO, "Head cover_16", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_108", "downClothing_49", NO, "shoe_39", "upClothing_39", NO, NO, "Head cover_19", NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_109", "downClothing_47", NO, NO, "upClothing_37", NO, NO, "Head cover_17", NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_110", "downClothing_50", NO, "shoe_40", "upClothing_40", NO, NO, "Head cover_20", NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_111", "downClothing_48", NO, NO, "upClothing_38", NO, NO, "Head cover_18", NO, NO, true, NO, NO, NO, Step::None},
    {"level_target_112", DEFAULT_LOOK, Step::RestartsAsDefault},
    {"level_target_106", DEFAULT_LOOK, Step::RestartsAsDefault},
    {"level_target_114", "downClothing_55", NO, "shoe_45", "upClothing_45", NO, NO, "Head cover_25", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_115", "downClothing_54", NO, "shoe_44", "upClothing_44", NO, NO, "Head cover_24", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_118", "downClothing_51", NO, "shoe_41", "upClothing_41", NO, NO, "Head cover_21", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_119", "downClothing_53", NO, "shoe_43", "upClothing_43", NO, NO, "Head cover_23", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_120", "downClothing_52", NO, "shoe_42", "upClothing_42", NO, NO, "Head cover_22", NO, NO, false, NO, NO, NO, Step::None},
    {"level_target_501", NO, "hair_4", "shoe_3", "upClothing_6", NO, NO, NO, NO, NO, true, "downClothing_8", NO, NO, Step::None},
}};

// The table's size is written out as 56. Too many rows fail to compile by themselves, but too few
// would leave zeroed rows at the end with a null key, and this finds them.
constexpr bool AllKeysSet() {
    for (const Look& look : kLooks)
        if (!look.key) return false;
    return true;
}
// When adding a look, raise the size and add the row together. A size of 57 with 56 rows leaves
// the last key null and stops the build here, before FindLook could compare a string with a null
// pointer.
static_assert(AllKeysSet(), "every look of the table has its key");

#undef DEFAULT_LOOK
#undef LOOK_6
#undef LOOK_13
#undef LOOK_64

// A linear search in which the first match wins, so a second row with the same key would never be
// reached. The pointer refers to the constant table and stays valid for the whole run.
const Look* FindLook(const std::string& key) {
    for (const Look& look : kLooks)
        if (key == look.key) return &look;
    return nullptr;
}

void ShowItem(GameObject* group, const char* item) { MyTool::ShowObjTargetChildObj(group, item); }

// Nullptr and "" part ways here: nullptr deactivates the rig object itself, while "" or a name
// goes on to choose among its children.
void SetRig(GameObject* rig, const char* cell) {
    if (!cell)
        SetActive(rig, false);
    else
        MyTool::ShowObjTargetChildObj(rig, cell);
}

// Shorter legs: one thigh step down, with the matching overlay state and height.
void ShortenLegs(GameObject* model) {
    GameObject* left = Find(model, kLeftThigh);
    GameObject* right = Find(model, kRightThigh);
    // Both thighs are needed before anything changes, so a model never ends up with legs of
    // different lengths.
    if (!left || !right) return;
    float x = left->transform()->localScale().x;
    // One step is 0.5, kept within 0.5 to 1.5: a thigh at 1.5 goes to 1.0, one at 1.0 goes to 0.5.
    // The left thigh is measured and both receive the result.
    float t = MyTool::LimitFloatValue(x - 0.5f, 0.5f, 1.5f);
    // At the lower limit 0.5 - 0.5 = 0 is raised back to 0.5, equal to the start, so state and
    // height are left alone. From 1.5, dressing the look twice would take two steps, because
    // SetCharacterModeView does not reset the thighs.
    if (x == t) return;
    left->transform()->localScale(Vector3(t, t, t));
    right->transform()->localScale(Vector3(t, t, t));
    if (auto* animator = model->GetComponent<Animator>()) {
        // Comparing floats exactly works because 0.5, 1.0 and 1.5 and the differences between them
        // have exact float values. A scale off that grid, such as 1.2 going to 0.7, plays "empty".
        const char* state = t == 0.5f ? "daTuiXiaoTui_scale_1"
                            : t == 1.0f ? "daTuiXiaoTui_scale_2"
                            : t == 1.5f ? "daTuiXiaoTui_scale_3"
                                        : "empty";
        animator->Play(state, 4);
    }
    Vector3 p = model->transform()->localPosition();
    // Only the shortest legs lower the model, by 0.45; any other size puts it back to height 0.
    // Its x and z are kept.
    model->transform()->localPosition(Vector3(p.x, t == 0.5f ? -0.45f : 0.0f, p.z));
}

}  // namespace

void CharacterModelService::SetCharacterModeView(GameObject* charaMode, const std::string& state,
                                                 bool isStayBodyState) {
    if (!charaMode) return;
    // Find accepts a null root, so a model without "Render" or without one of the rigs passes
    // through the lookups below and those parts stay null.
    GameObject* render = Find(charaMode, "Render");
    GameObject* longSkirt = Find(charaMode, CharaModeAttachmentPath(CharaModeAttachment::longSkirt));
    GameObject* tails = Find(charaMode, CharaModeAttachmentPath(CharaModeAttachment::OtherDownBodys));
    GameObject* cloak = Find(charaMode, CharaModeAttachmentPath(CharaModeAttachment::cloak));
    GameObject* face = Find(render, "Face");

    // This reset runs before the state is looked up, so an unknown state still clears the extras
    // of the previous look while its clothes, hair and shoes stay on.
    ShowItem(Find(render, "mask"), NO);
    ShowItem(Find(render, "Head cover"), NO);
    ShowItem(Find(render, "Eye shadow"), NO);
    ShowItem(Find(render, "glasses"), NO);
    SetActive(longSkirt, false);
    SetActive(face, true);
    SetActive(tails, false);
    ShowItem(cloak, NO);
    // When the flag is set the upper body keeps its present scale, including the 0.01 left by
    // "0_onlyDownBody".
    if (!isStayBodyState)
        if (GameObject* upBody1 = Find(charaMode, kUpBody1)) upBody1->transform()->localScale(Vector3::one());

    const Look* look = FindLook(state);
    if (!look) return;
    // The nested call goes one level deep, since the row "0" has no step. It passes false, so
    // "level_target_68" resets the upper body even when the caller asked to keep it, whereas
    // "level_target_77", with the same cells and no step, respects the flag.
    if (look->step == Step::RestartsAsDefault) {
        SetCharacterModeView(charaMode, "0", false);
        return;
    }
    // The row's own cells fill the same groups again afterwards, so what lasts from "0" here is
    // mainly the upper body back at scale 1, whatever isStayBodyState says.
    if (look->step == Step::AppliesDefaultFirst || look->step == Step::OnlyDownBody)
        SetCharacterModeView(charaMode, "0", false);

    // Kept in variables because the steps after the cells look inside these two groups again.
    GameObject* downClothing = Find(render, "downClothing");
    GameObject* hair = Find(render, "Hair");
    ShowItem(downClothing, look->downClothing);
    ShowItem(hair, look->hair);
    ShowItem(Find(render, "Shoe"), look->shoe);
    ShowItem(Find(render, "upClothing"), look->upClothing);
    ShowItem(Find(render, "hat"), look->hat);
    ShowItem(Find(render, "wings"), look->wings);
    // Head cover, mask and glasses were emptied above and are filled here from the row. Eye shadow
    // has no cell, so it stays empty in every preset.
    ShowItem(Find(render, "Head cover"), look->headCover);
    ShowItem(Find(render, "mask"), look->mask);
    ShowItem(Find(render, "glasses"), look->glasses);
    // Overrides the face shown by the reset, for looks where it has to be hidden.
    SetActive(face, look->face);
    SetRig(longSkirt, look->longSkirt);
    SetRig(tails, look->tails);
    SetRig(cloak, look->cloak);

    switch (look->step) {
        // Has to come after the nested "0" call, which sets this scale back to 1. Arms, head and
        // cloak hang below upBody1 and shrink with it.
        case Step::OnlyDownBody:
            if (GameObject* upBody1 = Find(charaMode, kUpBody1))
                upBody1->transform()->localScale(Vector3(0.01f, 0.01f, 0.01f));
            break;
        case Step::AlsoDown17:
            // Must follow the ShowItem call for this group, which picks "downClothing_15" alone;
            // SetActive then adds this item without touching the first.
            SetActive(Find(downClothing, "downClothing_17"), true);
            break;
        case Step::AlsoDown26:
            SetActive(Find(downClothing, "downClothing_26"), true);
            break;
        case Step::HideHair14Inner:
            // The hair item stays on and only its inner child is switched off. "level_target_16"
            // and "level_target_80" use the same hair without this step.
            SetActive(Find(hair, "hair_14/hair_14_1"), false);
            break;
        case Step::Flowers:
            // Also removes a bad-smell effect on the model, as the two kinds exclude each other.
            ShowCharacterTx(charaMode, "xianHuaTx");
            break;
        case Step::ShortLegs:
            // Comes after the default cells are on, and changes only thigh scale, overlay state
            // and model height, not the clothes.
            ShortenLegs(charaMode);
            break;
        // Reached by rows without a step and by AppliesDefaultFirst, whose work was done before
        // the cells. RestartsAsDefault has already returned.
        default:
            break;
    }
}
