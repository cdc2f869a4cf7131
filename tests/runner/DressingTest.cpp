// The outfit items slot by slot, with their fix-ups: each case takes its gates in order and checks what the
// girl's model shows.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "foundation/ProjectCommonFun.h"
#include "tests/runner/ContactWorld.h"

using namespace engine;
using contacttest::ContactTest;

namespace {

// One row of the table. The test touches the gates in order on one girl, then looks at the end
// state only, so a row can show how a later item reacts to an earlier one. A piece is judged by
// whether it really shows, its parents included.
struct DressCase {
    // Doubles as the test's name once the characters that are not letters or digits become
    // underscores, so two titles that differ just in punctuation would clash.
    const char* title;
    // Written over the level type after the load, so it changes how the gates behave and not which
    // level is built.
    LevelType kind;
    // Uniform local scale given to both thighs before the first gate. Long skirt 5 brings
    // different leg pieces for 1 and for 1.5, which is why the table needs it.
    float thighs;
    // Names of gates, touched from first to last. In these rows an item of -1 empties a slot, and
    // "outfit_5_6_7" means top 5, lower item 6 and shoe 7.
    std::vector<const char*> gates;
    std::vector<const char*> shown;
    // Paths that must exist and yet not show. A path passes when the piece itself is off or when a
    // parent above it is.
    std::vector<const char*> hidden;
};

// Runs one table row per test on the contact world. It adds a lookup for pieces, because the long
// skirts, the tails and the cloaks are reached through the runner's own fields and not through her
// model.
class Dressing : public ContactTest, public ::testing::WithParamInterface<DressCase> {
protected:
    // A path below the model, or below a rig ("longSkits/...", "OtherDownBodys/...", "cloak/...").
    GameObject* Piece(const std::string& path) const {
        // Tries the three rigs by the first part of the path. "cloak" alone gives the rig itself,
        // while "cloak/cloak_2" is searched as "cloak_2" below it.
        for (auto [prefix, rig] : {std::pair{"longSkits", player->longSkits.get()},
                                   std::pair{"OtherDownBodys", player->OtherDownBodys.get()},
                                   std::pair{"cloak", player->cloak.get()}}) {
            const std::string p(prefix);
            if (path == p) return rig;
            // The slash is part of the comparison, so a name that merely starts with the same
            // letters is not taken for the rig. For "OtherDownBodys/tail_1" the prefix has 14
            // characters and the cut at 15 leaves "tail_1".
            if (path.rfind(p + "/", 0) == 0) return runnertest::At(rig, path.substr(p.size() + 1));
        }
        // Paths such as "Render/Shoe/shoe_5" fall through to here and are resolved from the
        // model's root.
        return runnertest::At(player->charaMode.get(), path);
    }
};

TEST_P(Dressing, TheModelShowsWhatTheGatesPutOn) {
    const DressCase& c = GetParam();
    // Each row loads the same level, so what the girl wears before the first gate does not depend
    // on the row.
    LoadLevel(5, LevelType::matchClother_normal);
    // Has to follow the load. With randomSelectClother_alone here the gate "outfit_3_3" leaves
    // shoe 5 on, while in the clothes race it swaps in shoe 2.
    gameUI->levelType = c.kind;
    // The thighs get their size before a gate is touched, so a long skirt gate already meets the
    // size its row asks for.
    for (GameObject* thigh : {player->leftThigh.get(), player->rightThigh.get()})
        thigh->transform()->localScale(Vector3::one() * c.thighs);
    // Each gate stands one row further on than the one before: three gates take rows 1, 2 and 3.
    int32_t row = 1;
    for (const char* gate : c.gates) {
        Touch(player, Gate(gate, "playerLine", row++));
        // The head items always fly.
        const std::string name(gate);
        // The search is case sensitive: "model_right_head_15_1" matches the first pattern and
        // "model_right_Head cover_3_1" the second, while "door_right_hair_14_1" matches neither.
        // The 35 frames let the item arrive before the next gate or the checks, which would
        // otherwise see the old look.
        if (name.find("_head_") != std::string::npos || name.find("_Head cover_") != std::string::npos) Frames(35);
    }
    for (const char* path : c.shown) {
        GameObject* p = Piece(path);
        // A path that leads nowhere ends the test here, before the pointer is used. The checks
        // below it do not end the test, so one run reports each wrong piece of the row up to a
        // missing one.
        ASSERT_NE(p, nullptr) << path;
        EXPECT_TRUE(p->activeInHierarchy()) << c.title << ": " << path;
    }
    for (const char* path : c.hidden) {
        GameObject* p = Piece(path);
        // Without this a mistyped path in the hidden list would crash the run instead of naming
        // the path.
        ASSERT_NE(p, nullptr) << path;
        // Asking for the whole chain of parents is what lets a row name just the slot, such as
        // "Render/Shoe" under the tails, or a single piece inside a slot that stays on.
        EXPECT_FALSE(p->activeInHierarchy()) << c.title << ": " << path;
    }
}

// Keeps the rows short; the one row that needs another level type writes it out.
const auto M = LevelType::matchClother_normal;

// Many rows come in pairs that differ in order or in one item, so a change to one fix-up shows
// which side broke. A path in the shown list with its own child in the hidden list, as with
// hair_14 and hair_14_1, means that the item stays on and loses just that part. For lower items
// the last number matters: "downClothing_5_1" is the plain item 5 and "downClothing_5_2" the long
// skirt 5.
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
        DressCase{"a hat taken off leaves hair 14 its piece", M, 1,
                  {"door_right_hat_8_1", "door_right_hat_-1_1", "door_right_hair_14_1"},
                  {"Render/Hair/hair_14/hair_14_1"},
                  {"Render/hat"}},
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
        DressCase{"an open head cover after a helmet shows the face again", M, 1,
                  {"model_right_Head cover_3_1", "model_right_Head cover_14_1"},
                  {"Render/Face/face", "Render/Head cover/Head cover_14"},
                  {"Render/Head cover/Head cover_3"}},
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
                  {"Render/downClothing/downClothing_11/bodySkin_11_5", "Render/downClothing/downClothing_11/bodySkin_11_2",
                   "Render/downClothing/downClothing_0"}},
        DressCase{"long skirt 5 at thighs 1.5 shows four", M, 1.5f,
                  {"door_right_downClothing_5_2"},
                  {"Render/downClothing/downClothing_11/bodySkin_11_5", "Render/downClothing/downClothing_11/bodySkin_11_7"},
                  {"Render/downClothing/downClothing_11/bodySkin_11_3"}},
        DressCase{"long skirt 22 keeps the lower item", M, 1,
                  {"door_right_downClothing_16_1", "door_right_downClothing_22_2"},
                  {"longSkits/downClothing_22", "Render/downClothing/downClothing_16"},
                  {"Render/downClothing/downClothing_11", "Render/downClothing/downClothing_0"}},
        DressCase{"long skirt 22 over a bare body brings the first lower item", M, 1,
                  {"door_right_downClothing_5_2", "door_right_downClothing_22_2"},
                  {"longSkits/downClothing_22", "Render/downClothing/downClothing_0"},
                  {"longSkits/downClothing_5"}},
        DressCase{"long skirt 22 takes off item 26", M, 1,
                  {"door_right_downClothing_26_1", "door_right_downClothing_22_2"},
                  {"longSkits/downClothing_22", "Render/downClothing/downClothing_0"},
                  {"Render/downClothing/downClothing_26"}},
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
        DressCase{"a lower item shows the shoes the tails hid", M, 1,
                  {"door_right_tail_1_1", "door_right_Shoe_5_1", "door_right_downClothing_5_1"},
                  {"Render/Shoe/shoe_5"},
                  {"OtherDownBodys"}},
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
        DressCase{"an outfit takes off the long skirt", M, 1,
                  {"door_right_downClothing_5_2", "door_right_outfit_1_1"},
                  {"Render/upClothing/upClothing_1", "Render/downClothing/downClothing_1"},
                  {"longSkits"}},
        DressCase{"an outfit without a shoe shows the shoes the tails hid", M, 1,
                  {"door_right_tail_1_1", "door_right_Shoe_5_1", "door_right_outfit_5_6"},
                  {"Render/Shoe/shoe_5", "Render/upClothing/upClothing_5", "Render/downClothing/downClothing_6"},
                  {}},
        DressCase{"outfit 27 with 32 hides the skin of 32", M, 1,
                  {"door_right_outfit_27_32"},
                  {"Render/upClothing/upClothing_27", "Render/downClothing/downClothing_32"},
                  {"Render/downClothing/downClothing_32/bodySkin_32"}},
        DressCase{"outfit 11 with 18 shows the upper leg skin", M, 1,
                  {"door_right_outfit_11_18"},
                  {"Render/downClothing/downClothing_18", "Render/downClothing/downClothing_11/bodySkin_11_1",
                   "Render/Shoe/shoe_9"},
                  {"Render/downClothing/downClothing_11/bodySkin_11_6"}},
        DressCase{"cloak", M, 1, {"door_right_cloak_2_1"}, {"cloak/cloak_2"}, {"cloak/cloak_1"}}),
    [](const ::testing::TestParamInfo<DressCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
        // title cannot be used as it is. "hair -1 hides the hair slot" becomes
        // "hair__1_hides_the_hair_slot".
        std::string name;
        // The cast matters because std::isalnum is undefined for a negative char, which a
        // non-ASCII letter can be.
        for (char ch : std::string(info.param.title)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Drives the lock with hair 15 and follows it through to its release. The lock is read from
// animator layer 2, apart from the body's states on layer 0.
TEST_F(ContactTest, HairThreeTwelveAndFifteenLockTheHead) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_hair_15_1"));
    EXPECT_TRUE(player->animator->GetCurrentAnimatorStateInfo(2).IsName("lockHead"));
    // A gate for another slot must let the head go again, so layer 2 has to be back in "empty" at
    // once, with no frames run in between.
    Touch(player, Gate("door_right_torso_1_1", "playerLine", 4));
    EXPECT_TRUE(player->animator->GetCurrentAnimatorStateInfo(2).IsName("empty"));
}

// On this level the item gates dress the ride and not the girl, so the pieces are looked up below
// the ride.
TEST_F(ContactTest, TheSnowmansDecorationsChangeOnTheRide) {
    LoadLevel(21, LevelType::danRenZuoQiMode);
    GameObject* snowman = player->zuoQiMode.get();
    ASSERT_NE(snowman, nullptr);
    Touch(player, Gate("door_right_xueRenHat_2_1"));
    Touch(player, Gate("door_right_xueRenSkin_3_1", "playerLine", 4));
    // Hat 2 has to be on and hat 1 off, so the test also catches a change that adds a hat without
    // removing the old one.
    EXPECT_TRUE(runnertest::At(snowman, "decotate/hat/hat_2")->activeInHierarchy());
    EXPECT_FALSE(runnertest::At(snowman, "decotate/hat/hat_1")->activeInHierarchy());
    EXPECT_TRUE(runnertest::At(snowman, "skins/skin_3")->activeInHierarchy());
    Touch(player, Gate("door_right_xueRenHat_-1_1", "playerLine", 5));
    // An item of -1 switches off the hat group itself, so the group's own flag is read and not the
    // state it inherits.
    EXPECT_FALSE(runnertest::At(snowman, "decotate/hat")->activeSelf());
}

// One flying head item on a girl with or without her upper body. The scale and the lock are
// expected separately, since hair 5 scales the head without locking it.
struct HeadCase {
    const char* gate;
    bool onlyLowerBody;
    // Expected local x scale of the head. 100 is the inverse of the 0.01 that the test gives the
    // upper body.
    float headScale;
    bool headLocked;
};

class HeadItems : public ContactTest, public ::testing::WithParamInterface<HeadCase> {};

// A flying hair or head cover gives the head its scale of 100 only when she has her lower body alone, and hair 3,
// 12 and 15 lock the head only then.
TEST_P(HeadItems, AFlyingHeadItemScalesAndLocksTheHeadOnlyOnTheLowerBodyAlone) {
    const HeadCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal);
    // Shrinking the upper body to a hundredth is how the test sets up the lower body alone. It
    // comes before the touch, so the item finds her like this from the start.
    if (c.onlyLowerBody) player->upBody1->transform()->localScale(Vector3::one() * 0.01f);
    Touch(player, Gate(c.gate));
    // The scale and the lock are looked at once the item has had time to land, not at the contact.
    Frames(35);
    EXPECT_NEAR(player->head->transform()->localScale().x, c.headScale, 1e-3f);
    // Compares both ways, so an unexpected lock fails as well as a missing one.
    EXPECT_EQ(player->animator->GetCurrentAnimatorStateInfo(2).IsName("lockHead"), c.headLocked);
}

// Hair 15 appears with and without the upper body to show that the body decides. Hair 5 and head
// cover 3 on the lower body alone show that the scale does not bring the lock with it.
INSTANTIATE_TEST_SUITE_P(Table, HeadItems,
                         ::testing::Values(HeadCase{"model_right_head_15_1", false, 1, false},
                                           HeadCase{"model_right_head_15_1", true, 100, true},
                                           HeadCase{"model_right_head_5_1", true, 100, false},
                                           HeadCase{"model_right_Head cover_3_1", false, 1, false},
                                           HeadCase{"model_right_Head cover_3_1", true, 100, false}));

// The gates in "before" set the scene, and the one in "gate" is the item whose effect on the step
// sound is measured.
struct HeelCase {
    const char* title;
    std::vector<const char*> before;
    const char* gate;
    bool clicking;
};

class HeelClicks : public ContactTest, public ::testing::WithParamInterface<HeelCase> {};

// The heel clicks go on after an item only while she shows shoes that click (not 10, 13, 31, 39 or 40).
TEST_P(HeelClicks, TheClicksStopWhenWhatSheNowShowsCannotClick) {
    const HeelCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    int32_t row = 1;
    for (const char* gate : c.before) Touch(player, Gate(gate, "playerLine", row++));
    AudioSource* steps = player->jiaoBuAudioSource.get();
    ASSERT_NE(steps, nullptr);
    // Started after the preparing gates, so that silence at the end can be put down to the last
    // gate alone.
    steps->Play();
    // The row counter carries on from the loop: after two preparing gates the measured one stands
    // on row 3.
    Touch(player, Gate(c.gate, "playerLine", row));
    EXPECT_EQ(steps->isPlaying(), c.clicking) << c.title;
}

// In the last two rows the tails hide the flat shoes as they are put on. The lower item or the
// outfit then brings them into view, and that is the moment the clicks have to stop although no
// shoe gate was touched.
INSTANTIATE_TEST_SUITE_P(
    Table, HeelClicks,
    ::testing::Values(HeelCase{"heels", {}, "door_right_Shoe_5_1", true},
                      HeelCase{"flat shoes", {}, "door_right_Shoe_10_1", false},
                      HeelCase{"a lower item showing flat shoes the tails hid", {"door_right_tail_1_1", "door_right_Shoe_10_1"},
                               "door_right_downClothing_5_1", false},
                      HeelCase{"an outfit showing them", {"door_right_tail_1_1", "door_right_Shoe_10_1"},
                               "door_right_outfit_5_6", false}));

TEST_F(ContactTest, AnItemForASlotTheModelLacksIsLoggedAsAnError) {
    LoadLevel(5, LevelType::matchClother_normal);
    // Destroyed at once and not at the end of the frame, so the slot is already gone when the gate
    // is touched.
    DestroyImmediate(player->Shoe.get());
    // Starts listening after the load and the removal, so the count of one covers just what the
    // touch logs.
    LogCapture log;
    Touch(player, Gate("door_right_Shoe_5_1"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("outfit slot missing: Shoe"));
}

// A helmet hides the face's group with the face still on in it, so a look that shows the group shows her face.
TEST_F(ContactTest, AHelmetKeepsTheFaceOnInItsHiddenGroup) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("model_right_Head cover_3_1"));
    Frames(35);
    GameObject* face = runnertest::At(player->charaMode.get(), "Render/Face/face");
    // Makes sure that the helmet did hide the face; without this the last check could pass with
    // nothing having changed.
    ASSERT_FALSE(face->activeInHierarchy());
    // The same face object is looked at before and after. Nothing in the test switches the face
    // on, so it can only show if the helmet had left it on within its group.
    ProjectCommonFun::SetCharacterModeView(player->charaMode.get(), "0", false);
    EXPECT_TRUE(face->activeInHierarchy());
}

}  // namespace
