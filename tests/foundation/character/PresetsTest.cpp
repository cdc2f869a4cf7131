/*
 * Runs SetCharacterModeView on a built model and compares what the model then shows with a text
 * table of looks. Looks() parses the table, Mess() puts the model into a state that a look has to
 * undo, and ExpectLook() checks groups, face, rigs and upper body against one row. The model is
 * shared within a test, so each look starts from what the last call left unless Mess() runs in
 * between. Further tests cover effects outside the table: a hidden hair part, an attached effect,
 * leg scaling, unknown keys and keeping the upper body's scale.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "content/character/CharacterContent.h"
#include "engine/anim/Animator.h"
#include "tests/foundation/character/CharacterTestSupport.h"

using namespace engine;
using namespace chartest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The looks, one per line: key, then the lower body, hair, shoe, upper body, hat, wings, head cover, mask and
// glasses ("-": the group shows nothing), the face ("on"/"off"), and the long skirt, tails and cloak rigs
// ("off": switched off, "-": on with nothing shown).
const char* kLooks = R"(
0 | downClothing_0 | hair_0 | shoe_0 | upClothing_0 | - | - | - | - | - | on | off | off | -
default_2 | downClothing_5 | hair_6 | shoe_2 | upClothing_1 | - | - | - | - | - | on | off | off | -
level_target_1 | downClothing_20 | hair_10 | shoe_10 | upClothing_12 | - | - | - | - | - | on | - | - | -
level_target_3 | downClothing_4 | hair_4 | shoe_3 | upClothing_4 | hat_2 | wings_2 | - | - | - | on | off | off | -
level_target_4 | downClothing_6 | hair_4 | shoe_3 | upClothing_6 | - | - | - | - | - | on | downClothing_8 | - | -
level_target_5 | downClothing_12 | hair_7 | - | upClothing_7 | - | - | - | - | - | on | off | tail_1 | -
0_onlyDownBody | downClothing_0 | hair_0 | shoe_0 | upClothing_0 | - | - | - | - | - | on | off | off | -
level_start_6 | downClothing_5 | hair_7 | shoe_1 | upClothing_7 | - | - | - | - | - | on | off | off | -
level_target_6 | downClothing_5 | hair_7 | shoe_1 | upClothing_7 | - | - | - | - | - | on | off | off | -
level_start_7 | downClothing_5 | hair_7 | shoe_1 | upClothing_7 | - | - | - | - | - | on | off | off | -
level_target_8 | downClothing_15 | hair_0 | shoe_8 | upClothing_10 | hat_4 | - | - | - | - | on | - | - | -
level_target_9 | downClothing_18 | hair_9 | shoe_9 | upClothing_11 | - | - | - | - | - | on | downClothing_19 | - | -
level_target_10 | downClothing_30 | - | shoe_16 | upClothing_20 | - | - | Head cover_1 | - | - | off | - | - | -
level_target_11 | downClothing_21 | hair_11 | shoe_2 | upClothing_13 | hat_5 | - | - | - | - | on | downClothing_22 | - | -
level_target_12 | downClothing_23 | hair_12 | shoe_12 | upClothing_14 | hat_6 | - | - | - | - | on | - | - | -
level_start_13 | downClothing_23 | hair_12 | shoe_12 | upClothing_14 | hat_6 | - | - | - | - | on | - | - | -
level_target_13 | downClothing_23 | hair_12 | shoe_12 | upClothing_14 | hat_6 | - | - | - | - | on | - | - | -
defaultXiaoTui | downClothing_0 | hair_0 | shoe_0 | upClothing_0 | - | - | - | - | - | on | off | off | -
level_target_15 | downClothing_24 | hair_13 | shoe_13 | upClothing_15 | - | - | - | - | glasses_1 | on | - | - | -
level_target_16 | downClothing_25 | hair_14 | shoe_14 | upClothing_16 | hat_7 | - | - | - | - | on | - | - | -
level_target_17 | downClothing_1 | hair_2 | shoe_1 | upClothing_2 | - | - | - | - | - | on | off | off | -
level_target_19 | downClothing_28 | hair_15 | - | upClothing_18 | hat_9 | - | - | - | - | on | - | - | cloak_1
level_target_32 | downClothing_31 | - | shoe_14 | upClothing_21 | - | wings_2 | Head cover_2 | - | - | off | - | - | -
level_target_33 | downClothing_32 | - | shoe_17 | upClothing_22 | - | - | Head cover_3 | - | - | off | - | - | -
level_target_63 | downClothing_29 | - | - | upClothing_19 | - | wings_2 | - | mask_2 | - | on | - | - | -
level_target_64 | downClothing_32 | - | shoe_17 | upClothing_22 | - | - | Head cover_3 | - | - | off | - | - | -
level_target_65 | downClothing_35 | hair_16 | shoe_19 | upClothing_25 | hat_10 | - | - | - | - | on | - | - | -
level_target_66 | downClothing_34 | - | shoe_18 | upClothing_24 | - | - | Head cover_5 | - | - | on | - | - | -
level_target_67 | downClothing_27 | hair_14 | shoe_15 | upClothing_17 | hat_8 | - | - | mask_1 | - | on | - | - | -
level_target_68 | downClothing_0 | hair_0 | shoe_0 | upClothing_0 | - | - | - | - | - | on | off | off | -
level_target_70 | downClothing_37 | - | shoe_21 | upClothing_27 | - | - | Head cover_7 | - | - | off | - | - | -
level_target_71 | downClothing_36 | - | shoe_20 | upClothing_26 | - | - | Head cover_6 | - | - | off | - | - | -
level_target_72 | downClothing_38 | - | - | upClothing_28 | - | - | Head cover_8 | - | - | off | - | - | -
level_target_73 | downClothing_33 | - | - | upClothing_23 | - | - | Head cover_4 | - | - | off | - | - | -
level_target_74 | downClothing_39 | - | shoe_29 | upClothing_29 | - | - | Head cover_9 | - | - | off | - | - | -
level_target_75 | downClothing_40 | - | - | upClothing_30 | - | - | Head cover_10 | - | - | on | - | - | -
level_target_76 | downClothing_41 | - | shoe_31 | upClothing_31 | - | - | Head cover_11 | - | - | on | - | - | -
level_target_77 | downClothing_0 | hair_0 | shoe_0 | upClothing_0 | - | - | - | - | - | on | off | off | -
level_target_79 | downClothing_42 | - | shoe_32 | upClothing_32 | - | - | Head cover_12 | - | - | off | - | - | -
level_target_80 | downClothing_43 | hair_14 | shoe_33 | upClothing_33 | - | - | - | mask_3 | - | on | - | - | -
level_start_81 | downClothing_0 | hair_0 | shoe_0 | upClothing_0 | - | - | - | - | - | on | off | off | -
level_target_81 | downClothing_44 | - | shoe_5 | upClothing_34 | - | - | Head cover_14 | - | - | on | - | - | -
level_target_104 | downClothing_45 | - | - | upClothing_35 | - | - | Head cover_15 | - | - | off | - | - | -
level_target_105 | downClothing_46 | - | shoe_36 | upClothing_36 | - | - | Head cover_16 | - | - | off | - | - | -
level_target_108 | downClothing_49 | - | shoe_39 | upClothing_39 | - | - | Head cover_19 | - | - | on | - | - | -
level_target_109 | downClothing_47 | - | - | upClothing_37 | - | - | Head cover_17 | - | - | on | - | - | -
level_target_110 | downClothing_50 | - | shoe_40 | upClothing_40 | - | - | Head cover_20 | - | - | on | - | - | -
level_target_111 | downClothing_48 | - | - | upClothing_38 | - | - | Head cover_18 | - | - | on | - | - | -
level_target_112 | downClothing_0 | hair_0 | shoe_0 | upClothing_0 | - | - | - | - | - | on | off | off | -
level_target_106 | downClothing_0 | hair_0 | shoe_0 | upClothing_0 | - | - | - | - | - | on | off | off | -
level_target_114 | downClothing_55 | - | shoe_45 | upClothing_45 | - | - | Head cover_25 | - | - | off | - | - | -
level_target_115 | downClothing_54 | - | shoe_44 | upClothing_44 | - | - | Head cover_24 | - | - | off | - | - | -
level_target_118 | downClothing_51 | - | shoe_41 | upClothing_41 | - | - | Head cover_21 | - | - | off | - | - | -
level_target_119 | downClothing_53 | - | shoe_43 | upClothing_43 | - | - | Head cover_23 | - | - | off | - | - | -
level_target_120 | downClothing_52 | - | shoe_42 | upClothing_42 | - | - | Head cover_22 | - | - | off | - | - | -
level_target_501 | - | hair_4 | shoe_3 | upClothing_6 | - | - | - | - | - | on | downClothing_8 | - | -
)";

// One row of the table. Cells 0 to 8 follow kItemGroups, cell 9 is the face and cells 10 to 12
// follow kRigs, so the column order and both arrays must change together.
struct Look {
    std::string key;
    std::vector<std::string> cells;
};

// Splits the table into rows at line ends and into cells at the bars. The first cell becomes the
// key and the other 13 go to cells, in column order; no count is checked here, that is left to the
// callers.
std::vector<Look> Looks() {
    std::vector<Look> out;
    std::istringstream in(kLooks);
    std::string line;
    while (std::getline(in, line)) {
        // The raw string opens with a line break, so its first line is empty and would otherwise
        // become a look without a key.
        if (line.empty()) continue;
        Look look;
        std::stringstream cells(line);
        std::string cell;
        bool first = true;
        while (std::getline(cells, cell, '|')) {
            // Only the outer spaces go: " Head cover_1 " becomes "Head cover_1" with its inner
            // space kept, as the object's name needs it. A cell of nothing but spaces finds no
            // position and becomes empty, which avoids a substr from npos.
            size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
            cell = a == std::string::npos ? "" : cell.substr(a, b - a + 1);
            if (first)
                look.key = cell;
            else
                look.cells.push_back(cell);
            first = false;
        }
        out.push_back(look);
    }
    return out;
}

// Indexed by cell number: cell 4 of a look belongs to entry 4, "Render/hat". ExpectLook() also
// counts on the lower body being entry 0, since it handles that group apart from the others.
const char* kItemGroups[] = {"Render/downClothing", "Render/Hair",  "Render/Shoe",       "Render/upClothing", "Render/hat",
                             "Render/wings",        "Render/Head cover", "Render/mask", "Render/glasses"};
// Indexed by cell number minus 10, in the order long skirt, tails, cloak.
const char* kRigs[] = {"nodes/downBody/longSkirt(Clone)", "nodes/downBody/OtherDownBodys(Clone)",
                       "nodes/downBody/upBody1/upBody2/cloak(Clone)"};

// Turns a cell into the list of children that should be shown: "hat_2" gives one name, while "-"
// and "off" both give an empty list. The difference between those two, whether the rig itself is
// on, has to be checked separately.
std::vector<std::string> Expected(const std::string& cell) {
    return cell == "-" || cell == "off" ? std::vector<std::string>{} : std::vector<std::string>{cell};
}

class Presets : public CharacterTest {
protected:
    GameObject* model = nullptr;
    void SetUp() override {
        CharacterTest::SetUp();
        MakeLevel();
        model = BuildModel(MakeRunner(true));
    }

    // Every group and rig shows its last item, the face is off, the upper body big: a look must set it all.
    void Mess() {
        // Switching all children off first leaves exactly one shown, the last. The index
        // childCount() - 1 needs each group to have at least one child.
        for (const char* g : kItemGroups) {
            GameObject* group = At(model, g);
            for (Transform* c : group->transform()->children()) c->gameObject()->SetActive(false);
            group->transform()->GetChild(group->transform()->childCount() - 1)->gameObject()->SetActive(true);
        }
        // Unlike in the groups, the other children are left alone, so a rig may show its last item
        // next to one from an earlier look.
        for (const char* r : kRigs) {
            GameObject* rig = At(model, r);
            rig->SetActive(true);
            rig->transform()->GetChild(rig->transform()->childCount() - 1)->gameObject()->SetActive(true);
        }
        At(model, "Render/Eye shadow/Eye shadow_2")->SetActive(true);
        At(model, "Render/Face")->SetActive(false);
        // 2 is neither of the scales ExpectLook() accepts, 1 and 0.01, so a look that leaves the
        // scale untouched is noticed.
        At(model, "nodes/downBody/upBody1")->transform()->localScale({2, 2, 2});
    }

    // Compares the whole model with one row. It only reads the model, so it can follow any call
    // that should have produced that look.
    void ExpectLook(const Look& look) {
        SCOPED_TRACE(look.key);
        // Guards the fixed indexes below, which reach cell 12. A failure leaves only this method;
        // the calling loop goes on with the next look.
        ASSERT_EQ(look.cells.size(), 13u);
        std::vector<std::string> down = Expected(look.cells[0]);
        // Two looks show a second lower body item, for which the table has no column:
        // level_target_8 shows downClothing_15 and downClothing_17 together.
        if (look.key == "level_target_8") down.push_back("downClothing_17");
        if (look.key == "level_target_16") down.push_back("downClothing_26");
        // Both lists are sorted because the order of the children in the model has no meaning
        // here, and with two items it could differ from the order in which they were added.
        std::sort(down.begin(), down.end());
        std::vector<std::string> shownDown = ShownChildren(At(model, kItemGroups[0]));
        std::sort(shownDown.begin(), shownDown.end());
        EXPECT_EQ(shownDown, down);
        for (int g = 1; g < 9; ++g) {
            // The group itself must be on even for a "-" cell: nothing shown means no child is on,
            // not that the group is switched off.
            EXPECT_TRUE(At(model, kItemGroups[g])->activeSelf()) << kItemGroups[g];
            EXPECT_EQ(ShownChildren(At(model, kItemGroups[g])), Expected(look.cells[g])) << kItemGroups[g];
        }
        // No look has an eye shadow, so this group has no column, yet Mess() switches an item on
        // that must be gone again.
        EXPECT_THAT(ShownChildren(At(model, "Render/Eye shadow")), IsEmpty());
        EXPECT_EQ(At(model, "Render/Face")->activeSelf(), look.cells[9] == "on");
        for (int r = 0; r < 3; ++r) {
            GameObject* rig = At(model, kRigs[r]);
            const std::string& cell = look.cells[10 + r];
            EXPECT_EQ(rig->activeSelf(), cell != "off") << kRigs[r];
            // The children of a switched-off rig aren't compared, so items that stay on inside it
            // are accepted. With "-" the rig must be on and empty, as for the cloak in most rows.
            if (cell != "off") {
                EXPECT_EQ(ShownChildren(rig), Expected(cell)) << kRigs[r];
            }
        }
        float upper = At(model, "nodes/downBody/upBody1")->transform()->localScale().x;
        // Only 0_onlyDownBody shrinks the upper body to almost nothing. Its clothes cells equal
        // those of look 0, so this scale is what tells the two apart.
        EXPECT_EQ(upper, look.key == "0_onlyDownBody" ? 0.01f : 1.0f);
    }
};

TEST_F(Presets, EveryLookShowsExactlyItsSlots) {
    std::vector<Look> looks = Looks();
    // Fixes the number of rows, so that a row lost from the table fails here instead of going
    // untested.
    ASSERT_EQ(looks.size(), 56u);
    for (const Look& look : looks) {
        // Without this, a look could pass on what the one before it left: level_start_7 has the
        // same cells as level_target_6 just above it.
        Mess();
        CharacterModelService::SetCharacterModeView(model, look.key, false);
        ExpectLook(look);
    }
}

TEST_F(Presets, EveryNameOfTheLooksExistsInTheModel) {
    for (const Look& look : Looks())
        for (size_t i = 0; i < look.cells.size(); ++i) {
            const std::string& cell = look.cells[i];
            if (cell == "-" || cell == "on" || cell == "off") continue;
            // Cell 9 holds only "on" or "off" and was skipped above, so i - 10 never goes below 0.
            std::string group = i < 9 ? kItemGroups[i] : kRigs[i - 10];
            EXPECT_NE(At(model, group + "/" + cell), nullptr) << look.key << ": " << group << "/" << cell;
        }
    // These names appear in no cell: the second lower body items of two looks, the hair part that
    // level_target_67 hides and the thighs that level_start_81 scales.
    for (const char* path : {"Render/downClothing/downClothing_17", "Render/downClothing/downClothing_26",
                             "Render/Hair/hair_14/hair_14_1", "nodes/downBody/leftThigh", "nodes/downBody/rightThigh"})
        EXPECT_NE(At(model, path), nullptr) << path;
}

TEST_F(Presets, SpecialSteps) {
    CharacterModelService::SetCharacterModeView(model, "level_target_67", false);
    // Only the part inside the hair goes; hair_14 itself stays on, so the table's hair column
    // can't show this step.
    EXPECT_FALSE(At(model, "Render/Hair/hair_14/hair_14_1")->activeSelf());
    EXPECT_TRUE(At(model, "Render/Hair/hair_14")->activeSelf());

    for (const char* flowered : {"level_target_71", "level_target_72"}) {
        // A new model for each look, so the effect found must come from this look and can't be
        // left over from the one before.
        GameObject* fresh = BuildModel();
        CharacterModelService::SetCharacterModeView(fresh, flowered, false);
        // The effect is looked up by the key "xianHuaTx", which differs from its object's name,
        // "tx_xianHua(Clone)". It hangs directly under the model's root.
        GameObject* fx = CharacterModelService::GetCharacterTx(fresh, "xianHuaTx");
        ASSERT_NE(fx, nullptr) << flowered;
        EXPECT_EQ(fx->transform()->parent(), fresh->transform());
        EXPECT_EQ(fx->name, "tx_xianHua(Clone)");
    }
}

// Follows level_start_81 through three starting sizes: legs of 1 go to 0.5, legs of 0.5 stay, and
// legs of 1.5 go to 1. Each real step also sets the state on animator layer 4 and the model's
// height, so all three are checked together.
TEST_F(Presets, ShorterLegsOnceOnly) {
    GameObject* left = At(model, "nodes/downBody/leftThigh");
    GameObject* right = At(model, "nodes/downBody/rightThigh");
    Animator* animator = model->GetComponent<Animator>();
    CharacterModelService::SetCharacterModeView(model, "level_start_81", false);
    EXPECT_EQ(left->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(right->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(4).name, "daTuiXiaoTui_scale_1");
    EXPECT_FLOAT_EQ(model->transform()->localPosition().y, -0.45f);
    // Row 40, counted from 0, is level_start_81. A row added or removed above it shifts this
    // index.
    ExpectLook(Looks()[40]);

    // Already short: nothing moves, not even the height.
    model->transform()->localPosition({0, -0.2f, 0});
    // The state and the height are moved away from what the first call left,
    // "daTuiXiaoTui_scale_1" and -0.45, so that a second run of the step would show even though
    // the legs look the same.
    animator->Play("empty", 4);
    CharacterModelService::SetCharacterModeView(model, "level_start_81", false);
    EXPECT_EQ(left->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(4).name, "empty");
    EXPECT_FLOAT_EQ(model->transform()->localPosition().y, -0.2f);

    // From long legs one step down: normal legs, height 0.
    left->transform()->localScale({1.5f, 1.5f, 1.5f});
    // Only the left thigh was set to 1.5; the right is still 0.5 from the first call. Both must
    // end at 1, so the right leg takes the size of the step and isn't judged by its own old size.
    CharacterModelService::SetCharacterModeView(model, "level_start_81", false);
    EXPECT_EQ(right->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(4).name, "daTuiXiaoTui_scale_2");
    EXPECT_FLOAT_EQ(model->transform()->localPosition().y, 0.0f);
}

TEST_F(Presets, KeysOutsideTheTableOnlyRunThePrologue) {
    // Near misses of real keys: a number without a row, another letter case, a leading zero. Keys
    // must match exactly, or these would bring up a look.
    for (const char* key : {"level_target_2", "LEVEL_TARGET_1", "level_target_01", "Level_start_6", ""}) {
        SCOPED_TRACE(key);
        Mess();
        CharacterModelService::SetCharacterModeView(model, key, false);
        for (const char* kept : {"Render/downClothing", "Render/Hair", "Render/Shoe", "Render/upClothing", "Render/hat",
                                 "Render/wings"}) {
            // These six groups must still show the last item, as Mess() left it: the steps common
            // to all keys don't clear them, so clearing them is up to each look.
            GameObject* group = At(model, kept);
            EXPECT_THAT(ShownChildren(group),
                        ElementsAre(group->transform()->GetChild(group->transform()->childCount() - 1)->gameObject()->name));
        }
        // These four groups are emptied for any key but stay switched on, so a look only has to
        // switch on what it wants from them.
        for (const char* emptied : {"Render/mask", "Render/Head cover", "Render/Eye shadow", "Render/glasses"}) {
            EXPECT_TRUE(At(model, emptied)->activeSelf());
            EXPECT_THAT(ShownChildren(At(model, emptied)), IsEmpty()) << emptied;
        }
        // Skirt and tails off, cloak on but empty: the same as the "off | off | -" that ends rows
        // such as look 0.
        EXPECT_FALSE(At(model, kRigs[0])->activeSelf());
        EXPECT_FALSE(At(model, kRigs[1])->activeSelf());
        EXPECT_TRUE(At(model, kRigs[2])->activeSelf());
        EXPECT_THAT(ShownChildren(At(model, kRigs[2])), IsEmpty());
        EXPECT_TRUE(At(model, "Render/Face")->activeSelf());
        // The scale is back from 2 to 1 because the last argument is false; with true it can be
        // kept, even for a key in the table.
        EXPECT_EQ(At(model, "nodes/downBody/upBody1")->transform()->localScale().x, 1.0f);
    }
}

TEST_F(Presets, StayBodyStateKeepsTheUpperBodyExceptForTheDefaultRestarts) {
    GameObject* upBody1 = At(model, "nodes/downBody/upBody1");
    upBody1->transform()->localScale({2, 2, 2});
    CharacterModelService::SetCharacterModeView(model, "level_target_1", true);
    EXPECT_EQ(upBody1->transform()->localScale().x, 2.0f);
    // The scale is still 2 when this call starts, since the one before kept it, so the 1 below
    // comes from defaultXiaoTui alone, despite the same true argument.
    CharacterModelService::SetCharacterModeView(model, "defaultXiaoTui", true);
    EXPECT_EQ(upBody1->transform()->localScale().x, 1.0f);
}

}  // namespace
