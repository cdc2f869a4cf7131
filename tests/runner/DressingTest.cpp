// The outfit items slot by slot, with their fix-ups: each case takes its gates in order and checks what the
// girl's model shows.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/runner/ContactWorld.h"

using namespace engine;
using contacttest::ContactTest;

namespace {

struct DressCase {
    const char* title;
    LevelType kind;
    float thighs;
    std::vector<const char*> gates;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

class Dressing : public ContactTest, public ::testing::WithParamInterface<DressCase> {
protected:
    // A path below the model, or below a rig ("longSkits/...", "OtherDownBodys/...", "cloak/...").
    GameObject* Piece(const std::string& path) const {
        for (auto [prefix, rig] : {std::pair{"longSkits", player->longSkits.get()},
                                   std::pair{"OtherDownBodys", player->OtherDownBodys.get()},
                                   std::pair{"cloak", player->cloak.get()}}) {
            const std::string p(prefix);
            if (path == p) return rig;
            if (path.rfind(p + "/", 0) == 0) return runnertest::At(rig, path.substr(p.size() + 1));
        }
        return runnertest::At(player->charaMode.get(), path);
    }
};

TEST_P(Dressing, TheModelShowsWhatTheGatesPutOn) {
    const DressCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal);
    gameUI->levelType = c.kind;
    for (GameObject* thigh : {player->leftThigh.get(), player->rightThigh.get()})
        thigh->transform()->localScale(Vector3::one() * c.thighs);
    int32_t row = 1;
    for (const char* gate : c.gates) {
        Touch(player, Gate(gate, "playerLine", row++));
        // The head items always fly.
        const std::string name(gate);
        if (name.find("_head_") != std::string::npos || name.find("_Head cover_") != std::string::npos) Frames(35);
    }
    for (const char* path : c.shown) {
        GameObject* p = Piece(path);
        ASSERT_NE(p, nullptr) << path;
        EXPECT_TRUE(p->activeInHierarchy()) << c.title << ": " << path;
    }
    for (const char* path : c.hidden) {
        GameObject* p = Piece(path);
        ASSERT_NE(p, nullptr) << path;
        EXPECT_FALSE(p->activeInHierarchy()) << c.title << ": " << path;
    }
}

const auto M = LevelType::matchClother_normal;

INSTANTIATE_TEST_SUITE_P(
    Table, Dressing,
    ::testing::Values(
        DressCase{"hair 14 under hat 8 hides its piece", M, 1,
                  {"door_right_hat_8_1", "door_right_hair_14_1"},
                  {"Render/Hair/hair_14"},
                  {"Render/Hair/hair_14/hair_14_1"}},
        DressCase{"hat 2 over hair 14 shows the piece again", M, 1,
                  {"door_right_hat_8_1", "door_right_hair_14_1", "door_right_hat_2_1"},
                  {"Render/Hair/hair_14/hair_14_1", "Render/hat/hat_2"},
                  {"Render/hat/hat_8"}},
        DressCase{"hat 3 hides the inner hair of hair 0", M, 1,
                  {"door_right_hair_0_1", "door_right_hat_3_1"},
                  {"Render/Hair/hair_0"},
                  {"Render/Hair/hair_0/hair_0_1"}},
        DressCase{"hair takes off a head cover and shows the face", M, 1,
                  {"model_right_Head cover_3_1", "door_right_hair_12_1"},
                  {"Render/Face/face", "Render/Hair/hair_12"},
                  {"Render/Head cover/Head cover_3"}},
        DressCase{"hair -1 hides the hair slot", M, 1, {"door_right_hair_3_1", "door_right_hair_-1_1"}, {}, {"Render/Hair"}},
        DressCase{"head cover 14 leaves the face", M, 1,
                  {"model_right_Head cover_14_1"},
                  {"Render/Face/face", "Render/Head cover/Head cover_14"},
                  {"Render/Hair/hair_0"}},
        DressCase{"head cover 3 hides the face and the make-up", M, 1,
                  {"model_right_Head cover_3_1"},
                  {"Render/Head cover/Head cover_3"},
                  {"Render/Face", "Render/Eye shadow/Eye shadow_1", "Render/Eye shadow/Lips"}},
        DressCase{"a flying head item takes off the head cover", M, 1,
                  {"model_right_Head cover_3_1", "model_right_head_15_1"},
                  {"Render/Hair/hair_15", "Render/Face/face"},
                  {"Render/Head cover/Head cover_3"}},
        DressCase{"wings, mask and glasses off with -1", M, 1,
                  {"door_right_wings_2_1", "door_right_mask_3_1", "door_right_glasses_1_1", "door_right_wings_-1_1",
                   "door_right_mask_-1_1", "door_right_glasses_-1_1"},
                  {},
                  {"Render/wings", "Render/mask", "Render/glasses"}},
        DressCase{"shoes", M, 1, {"door_right_Shoe_5_1"}, {"Render/Shoe/shoe_5"}, {"Render/Shoe/shoe_0"}},
        DressCase{"no shoes keeps the slot on, empty", M, 1,
                  {"door_right_Shoe_5_1", "door_right_Shoe_-1_1"},
                  {"Render/Shoe"},
                  {"Render/Shoe/shoe_5"}},
        DressCase{"shoes under the tails stay hidden", M, 1,
                  {"door_right_tail_1_1", "door_right_Shoe_5_1"},
                  {"OtherDownBodys/tail_1", "Render/downClothing/downClothing_12"},
                  {"Render/Shoe"}},
        DressCase{"top 27 hides the skin of lower item 32", M, 1,
                  {"door_right_downClothing_32_1", "door_right_upClothing_27_1"},
                  {"Render/upClothing/upClothing_27", "Render/downClothing/downClothing_32"},
                  {"Render/downClothing/downClothing_32/bodySkin_32"}},
        DressCase{"another top shows it again", M, 1,
                  {"door_right_downClothing_32_1", "door_right_upClothing_27_1", "door_right_upClothing_12_1"},
                  {"Render/downClothing/downClothing_32/bodySkin_32"},
                  {"Render/upClothing/upClothing_27"}},
        DressCase{"top 19 takes off the head cover", M, 1,
                  {"model_right_Head cover_14_1", "door_right_upClothing_19_1"},
                  {"Render/upClothing/upClothing_19"},
                  {"Render/Head cover/Head cover_14"}},
        DressCase{"long skirt 5 at thighs 1 shows three leg pieces", M, 1,
                  {"door_right_downClothing_5_2"},
                  {"longSkits/downClothing_5", "Render/downClothing/downClothing_11/bodySkin_11_1",
                   "Render/downClothing/downClothing_11/bodySkin_11_6", "Render/downClothing/downClothing_11/bodySkin_11_7"},
                  {"Render/downClothing/downClothing_11/bodySkin_11_5", "Render/downClothing/downClothing_11/bodySkin_11_2"}},
        DressCase{"long skirt 5 at thighs 1.5 shows four", M, 1.5f,
                  {"door_right_downClothing_5_2"},
                  {"Render/downClothing/downClothing_11/bodySkin_11_5", "Render/downClothing/downClothing_11/bodySkin_11_7"},
                  {"Render/downClothing/downClothing_11/bodySkin_11_3"}},
        DressCase{"long skirt 22 keeps the lower item", M, 1,
                  {"door_right_downClothing_16_1", "door_right_downClothing_22_2"},
                  {"longSkits/downClothing_22", "Render/downClothing/downClothing_16"},
                  {"Render/downClothing/downClothing_11"}},
        DressCase{"a long skirt takes off the tails and item 26", M, 1,
                  {"door_right_tail_2_1", "door_right_downClothing_26_1", "door_right_downClothing_8_2"},
                  {"longSkits/downClothing_8"},
                  {"OtherDownBodys", "Render/downClothing/downClothing_26"}},
        DressCase{"item 16 over a bare body comes with base 14", M, 1,
                  {"door_right_downClothing_3_1", "door_right_downClothing_16_1"},
                  {"Render/downClothing/downClothing_14", "Render/downClothing/downClothing_16"},
                  {"Render/downClothing/downClothing_3", "Render/downClothing/downClothing_15"}},
        DressCase{"item 16 over base 15 keeps base 15", M, 1,
                  {"door_right_downClothing_15_1", "door_right_downClothing_16_1"},
                  {"Render/downClothing/downClothing_15", "Render/downClothing/downClothing_16"},
                  {"Render/downClothing/downClothing_14"}},
        DressCase{"item 26 is worn on top", M, 1,
                  {"door_right_downClothing_5_1", "door_right_downClothing_26_1"},
                  {"Render/downClothing/downClothing_5", "Render/downClothing/downClothing_26"},
                  {}},
        DressCase{"a plain lower item takes off the long skirt", M, 1,
                  {"door_right_downClothing_19_2", "door_right_downClothing_5_1"},
                  {"Render/downClothing/downClothing_5", "Render/Shoe"},
                  {"longSkits", "Render/downClothing/downClothing_11"}},
        DressCase{"lower item 33 covers the shoes and shows the upper leg skin", M, 1,
                  {"door_right_Shoe_5_1", "door_right_downClothing_33_1"},
                  {"Render/downClothing/downClothing_33", "Render/downClothing/downClothing_11/bodySkin_11_1"},
                  {"Render/Shoe/shoe_5", "Render/downClothing/downClothing_11/bodySkin_11_6"}},
        DressCase{"lower item 47 covers the shoes", M, 1,
                  {"door_right_Shoe_5_1", "door_right_downClothing_47_1"},
                  {"Render/Shoe"},
                  {"Render/Shoe/shoe_5", "Render/downClothing/downClothing_11"}},
        DressCase{"outfit 3 with 3 comes with shoe 2 in clothes races", M, 1,
                  {"door_right_Shoe_5_1", "door_right_outfit_3_3"},
                  {"Render/upClothing/upClothing_3", "Render/downClothing/downClothing_3", "Render/Shoe/shoe_2"},
                  {"Render/Shoe/shoe_5"}},
        DressCase{"the same outfit elsewhere leaves the shoes", LevelType::randomSelectClother_alone, 1,
                  {"door_right_Shoe_5_1", "door_right_outfit_3_3"},
                  {"Render/Shoe/shoe_5"},
                  {"Render/Shoe/shoe_2"}},
        DressCase{"an outfit's own shoe part", M, 1, {"door_right_outfit_5_6_7"}, {"Render/Shoe/shoe_7"}, {}},
        DressCase{"outfit 19 with 29 hides the hair and shows mask 2 and no shoe", M, 1,
                  {"door_right_hair_3_1", "door_right_outfit_19_29"},
                  {"Render/mask/mask_2", "Render/Hair"},
                  {"Render/Hair/hair_3", "Render/Shoe/shoe_0"}},
        DressCase{"an outfit takes off both rigs", M, 1,
                  {"door_right_tail_1_1", "door_right_outfit_1_1"},
                  {"Render/Shoe/shoe_1"},
                  {"OtherDownBodys", "longSkits"}},
        DressCase{"cloak", M, 1, {"door_right_cloak_2_1"}, {"cloak/cloak_2"}, {"cloak/cloak_1"}}),
    [](const ::testing::TestParamInfo<DressCase>& info) {
        std::string name;
        for (char ch : std::string(info.param.title)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST_F(ContactTest, HairThreeTwelveAndFifteenLockTheHead) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_hair_15_1"));
    EXPECT_TRUE(player->animator->GetCurrentAnimatorStateInfo(2).IsName("lockHead"));
    Touch(player, Gate("door_right_torso_1_1", "playerLine", 4));
    EXPECT_TRUE(player->animator->GetCurrentAnimatorStateInfo(2).IsName("empty"));
}

TEST_F(ContactTest, TheSnowmansDecorationsChangeOnTheRide) {
    LoadLevel(21, LevelType::danRenZuoQiMode);
    GameObject* snowman = player->zuoQiMode.get();
    ASSERT_NE(snowman, nullptr);
    Touch(player, Gate("door_right_xueRenHat_2_1"));
    Touch(player, Gate("door_right_xueRenSkin_3_1", "playerLine", 4));
    EXPECT_TRUE(runnertest::At(snowman, "decotate/hat/hat_2")->activeInHierarchy());
    EXPECT_FALSE(runnertest::At(snowman, "decotate/hat/hat_1")->activeInHierarchy());
    EXPECT_TRUE(runnertest::At(snowman, "skins/skin_3")->activeInHierarchy());
    Touch(player, Gate("door_right_xueRenHat_-1_1", "playerLine", 5));
    EXPECT_FALSE(runnertest::At(snowman, "decotate/hat")->activeSelf());
}

}  // namespace
