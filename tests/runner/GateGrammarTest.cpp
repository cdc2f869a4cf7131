// The grammar of gate names: parts, right flag, item type, id and value, with malformed names and failed parses.
#include <gtest/gtest.h>

#include "runner/GateItemName.h"

namespace {

using Form = GateItemName::Form;

struct GrammarCase {
    const char* name;
    Form form;
    const char* kind;
    bool right;
    const char* itemType;
    int32_t id;
    int32_t value;
};

class GateGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(GateGrammar, TheNameSplitsIntoItsFields) {
    const GrammarCase& c = GetParam();
    const GateItemName g = GateItemName::Parse(c.name);
    EXPECT_EQ(g.form, c.form);
    EXPECT_EQ(g.kind, c.kind);
    EXPECT_EQ(g.isRightSelect, c.right);
    EXPECT_EQ(g.itemType, c.itemType);
    EXPECT_EQ(g.specificItemType, c.id);
    EXPECT_EQ(g.itemVal, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GateGrammar,
    ::testing::Values(
        GrammarCase{"door_right_money_1_50", Form::Complete, "door", true, "money", 1, 50},
        GrammarCase{"model_error_hat_8_1", Form::Complete, "model", false, "hat", 8, 1},
        // Only "right" makes a gate right.
        GrammarCase{"door_Right_hair_3_1", Form::Complete, "door", false, "hair", 3, 1},
        GrammarCase{"door_right_Shoe_-1_1", Form::Complete, "door", true, "Shoe", -1, 1},
        GrammarCase{"model_right_Head cover_14_1", Form::Complete, "model", true, "Head cover", 14, 1},
        GrammarCase{"model_right_outfit_1_1_1_skirt_right", Form::Complete, "model", true, "outfit", 1, 1},
        // A part that is not a number reads 0, not the starting 1.
        GrammarCase{"door_right_hair_x_1", Form::Complete, "door", true, "hair", 0, 1},
        GrammarCase{"door_right_hair_3_", Form::Complete, "door", true, "hair", 3, 0},
        GrammarCase{"door_right_hair_3.5_1", Form::Complete, "door", true, "hair", 0, 1},
        // The factor items keep the id 1; their part 3 is a factor text.
        GrammarCase{"door_right_egg_x1.5_1", Form::Complete, "door", true, "egg", 1, 1},
        GrammarCase{"door_error_jianQian1_-100_-100", Form::Complete, "door", false, "jianQian1", 1, -100},
        GrammarCase{"door_right_gunXueQiu1_/3_1", Form::Complete, "door", true, "gunXueQiu1", 1, 1},
        // Too short: no id and value, or not even an item type.
        GrammarCase{"door_error_hat_3", Form::NoNumbers, "door", false, "hat", 1, 1},
        GrammarCase{"door_right_hat", Form::NoNumbers, "door", true, "hat", 1, 1},
        GrammarCase{"door_right", Form::NoItemType, "", false, "", 1, 1},
        GrammarCase{"", Form::NoItemType, "", false, "", 1, 1}));

TEST(GateGrammarParts, PartsBeyondTheNameReadEmpty) {
    const GateItemName g = GateItemName::Parse("model_right_downClothing_5_1_skirt_right");
    EXPECT_EQ(g.Part(5), "skirt");
    EXPECT_EQ(g.Part(6), "right");
    EXPECT_EQ(g.Part(7), "");
    EXPECT_EQ(GateItemName::Split("a__b", '_'), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
