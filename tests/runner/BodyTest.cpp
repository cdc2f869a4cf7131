// The body items as value sequences (each gate of a case after the one before, the tweens landed), the skin,
// the tail, mud and cleaning.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/ProjectCommonFun.h"
#include "tests/runner/ContactWorld.h"

using namespace engine;
using contacttest::ContactTest;
using runnertest::At;
using runnertest::ShownChildren;

namespace {

// One row of the table: gates of a single item type touched one after another in the same level.
// values[i], and states[i] where the item has an animator layer, belong to ids[i], so the lists
// must be equally long; items without a layer leave states empty, as the test does not index it
// for them.
struct SequenceCase {
    const char* itemType;
    std::vector<int32_t> ids;
    // The value after each gate: the head's, the left arm's or the left thigh's x scale, the neck or hand step.
    std::vector<float> values;
    // The state of the item's animator layer after each gate ("" none played).
    std::vector<const char*> states;
};

class BodySequence : public ContactTest, public ::testing::WithParamInterface<SequenceCase> {
protected:
    // Samples the left side and the x axis only; the right limbs and other axes are checked in the
    // tests below. Neck and hands are whole steps, cast so that every item shares one float table.
    // A type not named here reads as the hand step, so a new item needs its own branch.
    float Value(const std::string& type) const {
        if (type == "headBigger") return player->head->transform()->localScale().x;
        if (type == "daBiXiaoBi") return player->leftBigArm->transform()->localScale().x;
        if (type == "daTuiXiaoTui") return player->leftThigh->transform()->localScale().x;
        if (type == "neck") return static_cast<float>(player->currBoZiChangDu);
        return static_cast<float>(player->currHandScale);
    }
    // -1 marks an item judged by its scale alone, for which the test skips every look at the
    // animator.
    static int Layer(const std::string& type) {
        if (type == "neck") return 1;
        if (type == "hands") return 3;
        if (type == "daTuiXiaoTui") return 4;
        return -1;
    }
};

TEST_P(BodySequence, EachGateLeavesItsValue) {
    const SequenceCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal);
    for (size_t i = 0; i < c.ids.size(); ++i) {
        // The id stands next to last and keeps its sign, so the third neck gate of the first neck
        // row is door_right_neck_-5_1.
        const std::string gate = std::string("door_right_") + c.itemType + "_" + std::to_string(c.ids[i]) + "_1";
        // Taken before the touch, so that a gate which should play nothing can be checked against
        // the state the layer was already in.
        const std::string before = Layer(c.itemType) < 0 ? "" : player->animator->GetCurrentAnimatorStateInfo(Layer(c.itemType)).name;
        // Each gate of a row gets the next number, 1 to 9, and a tenth would start again at 1.
        Touch(player, Gate(gate, "playerLine", static_cast<int32_t>(i % 9) + 1));
        Frames(30);
        EXPECT_FLOAT_EQ(Value(c.itemType), c.values[i]) << gate << " (gate " << i << ")";
        if (Layer(c.itemType) >= 0) {
            const std::string now = player->animator->GetCurrentAnimatorStateInfo(Layer(c.itemType)).name;
            // An empty expected state means unchanged, not stateless: after neck 3, 3, -5 the step
            // is 0 while the layer still shows boZiShenChang_5.
            EXPECT_EQ(std::string(c.states[i]).empty() ? before : c.states[i], now) << gate;
        }
    }
}

// Worked rows: neck 3, 3 would make 6 and stops at 5, then -5 gives 0. Hands stop at 2, so 1, 1, 1
// stays there and -2 gives 0. The head goes to 2, 2.5 or 3 for a first id of 1, 2 or 3 and no
// further than 3. Arms at 1 ignore 3 and 0; once -1 has made them 0.75, a 5 takes them to 0.5.
// Thighs move by 0.5 up to 1.5, where another gate plays nothing new.
INSTANTIATE_TEST_SUITE_P(
    Table, BodySequence,
    ::testing::Values(
        SequenceCase{"headBigger", {2, 2, 2}, {2.5f, 3, 3}, {}},
        SequenceCase{"headBigger", {3, 9}, {3, 3}, {}},
        SequenceCase{"headBigger", {1, 7}, {2, 3}, {}},
        SequenceCase{"neck", {3, 3, -5}, {3, 5, 0}, {"boZiShenChang_3", "boZiShenChang_5", ""}},
        SequenceCase{"neck", {2, 2, 2}, {2, 4, 5}, {"boZiShenChang_2", "boZiShenChang_4", "boZiShenChang_5"}},
        SequenceCase{"neck", {1}, {1}, {"boZiShenChang_1"}},
        // No lower bound; the model has no state for -1, so nothing plays.
        SequenceCase{"neck", {-1}, {-1}, {""}},
        SequenceCase{"hands", {1, 1, 1, -2}, {1, 2, 2, 0}, {"handScale_1", "handScale_2", "handScale_2", ""}},
        SequenceCase{"daBiXiaoBi", {-1, 5, 1}, {0.75f, 0.5f, 0.5f}, {}},
        SequenceCase{"daBiXiaoBi", {-2, 0}, {0.5f, 0.5f}, {}},
        SequenceCase{"daBiXiaoBi", {3, 0, -1}, {1, 1, 0.75f}, {}},
        SequenceCase{"daTuiXiaoTui", {-1, 1, 1, 1}, {0.5f, 1, 1.5f, 1.5f},
                     {"daTuiXiaoTui_scale_1", "daTuiXiaoTui_scale_2", "daTuiXiaoTui_scale_3", ""}}));

// No frames are run between touch and check, so the model's height and the thigh scale must be in
// place at once, unlike the arms and the head, which are tweened. The second gate takes the thighs
// from 0.5 back to 1 and with it the lowering of 0.45 away.
TEST_F(ContactTest, ThighsAtHalfLowerTheModel) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_daTuiXiaoTui_-1_1"));
    EXPECT_FLOAT_EQ(player->charaMode->transform()->localPosition().y, -0.45f);
    EXPECT_FLOAT_EQ(player->rightThigh->transform()->localScale().z, 0.5f);
    Touch(player, Gate("door_right_daTuiXiaoTui_1_1", "playerLine", 4));
    EXPECT_FLOAT_EQ(player->charaMode->transform()->localPosition().y, 0);
}

// A second arm or head gate within the 0.3 s tween reads where the tween goes, not where it is.
TEST_F(ContactTest, ASecondGateDuringTheTweenBuildsOnItsTarget) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_daBiXiaoBi_-1_1"));
    Touch(player, Gate("door_right_headBigger_1_1", "playerLine", 2));
    // Few enough frames to leave both tweens unfinished when the next two gates come.
    Frames(6);
    Touch(player, Gate("door_right_daBiXiaoBi_1_1", "playerLine", 4));
    Touch(player, Gate("door_right_headBigger_1_1", "playerLine", 5));
    Frames(30);
    // The first gate aims at 0.75 and the second steps on from there to 0.5. Stepping from the
    // half-way size would end at some other value.
    EXPECT_FLOAT_EQ(player->leftBigArm->transform()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(player->rightBigArm->transform()->localScale().y, 0.5f);
    // Two gates of id 1 aim at 2 and then at 3; all three axes must arrive there.
    EXPECT_EQ(player->head->transform()->localScale(), Vector3(3, 3, 3));
}

TEST_F(ContactTest, WithOnlyTheLowerBodyTheHeadGrowsByHundreds) {
    LoadLevel(3, LevelType::matchClother_normal);
    // The hundredfold head sizes below make sense only in this state, so the test stops here if
    // the level starts otherwise.
    ASSERT_TRUE(player->IsOnlyHasDownbody());
    // With the upper body away, 100 is the head's normal size. Id 2 adds one and a half times
    // that, 100 to 250, which matches the 1 to 2.5 of a whole body.
    player->head->transform()->localScale(Vector3(100, 100, 100));
    Touch(player, Gate("door_right_headBigger_2_1"));
    Frames(30);
    EXPECT_EQ(player->head->transform()->localScale(), Vector3(250, 250, 250));
    // The upper body comes back and the head's compensation goes.
    Touch(player, Gate("door_right_torso_1_1", "playerLine", 4));
    Frames(40);
    EXPECT_EQ(player->upBody1->transform()->localScale(), Vector3::one());
    EXPECT_EQ(player->head->transform()->localScale(), Vector3(2.5f, 2.5f, 2.5f));
    // A head at 2.5 does not count against a normal body; what matters here is that the upper body
    // is back.
    EXPECT_TRUE(player->CheckEndBodyStateIsNormal());
}

// The torso's id is the size itself and not a step: 2 leads to scale 2, and 1 leads back to scale
// 1.
TEST_F(ContactTest, TheTorsoGrowsToTwoAndBack) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_torso_2_1"));
    Frames(40);
    EXPECT_EQ(player->upBody1->transform()->localScale(), Vector3(2, 2, 2));
    Touch(player, Gate("door_right_torso_1_1", "playerLine", 4));
    Frames(40);
    EXPECT_EQ(player->upBody1->transform()->localScale(), Vector3::one());
}

TEST_F(ContactTest, ASkinGateRecoloursEveryShownSkin) {
    LoadLevel(5, LevelType::matchClother_normal);
    // Top 0 carries a bare skin of its own.
    Touch(player, Gate("door_right_upClothing_0_1", "playerLine", 2));
    Touch(player, Gate("door_right_skin_4_1"));
    EXPECT_EQ(player->lastSkinMateiialId, 4);
    // This skin hangs below the top and not among the body's own parts, so it shows whether the
    // recolouring reaches into clothing.
    GameObject* topSkin = At(player->charaMode.get(), "Render/upClothing/upClothing_0/bodySkin_0_2");
    ASSERT_TRUE(topSkin && topSkin->activeInHierarchy());
    EXPECT_EQ(topSkin->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, "skin_4 (Instance)");
    // Counted so that the loop cannot pass by skipping everything.
    int recoloured = 0;
    for (const Ref<GameObject>& skin : player->allSkins) {
        auto* smr = skin ? skin->GetComponent<SkinnedMeshRenderer>() : nullptr;
        // Hidden skins are left out: the test promises nothing about their material.
        if (!smr || !skin->activeInHierarchy()) continue;
        EXPECT_EQ(smr->sharedMaterial()->name, "skin_4 (Instance)") << skin->name;
        ++recoloured;
    }
    EXPECT_GT(recoloured, 0);
    // A skin the content lacks changes nothing.
    Touch(player, Gate("door_right_skin_99_1", "playerLine", 4));
    // The remembered id must stay that of the material really worn, so it may not take the 99 that
    // was not found.
    EXPECT_EQ(player->lastSkinMateiialId, 4);
}

TEST_F(ContactTest, OnlyThePlayersMermaidTailWalksWithItsSound) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    // The skirt and one shoe are shown by hand first; otherwise their being hidden later would
    // prove nothing.
    player->longSkits->SetActive(true);
    player->Shoe->transform()->GetChild(0)->gameObject()->SetActive(true);
    Touch(player, Gate("door_right_tail_1_1"));
    // The tail takes the place of the skirt and the shoes.
    EXPECT_FALSE(player->longSkits->activeSelf());
    EXPECT_TRUE(ShownChildren(player->Shoe.get()).empty());
    EXPECT_EQ(ShownChildren(player->OtherDownBodys.get()), std::vector<std::string>{"tail_1"});
    Touch(rival, Gate("door_right_tail_2_1", "aiLine"));
    // Both runners get the tail state, but the walking sound and its flag belong to the player
    // alone.
    EXPECT_EQ(player->bodyState, CharacterBodyState::WeiBa);
    EXPECT_EQ(rival->bodyState, CharacterBodyState::WeiBa);
    ASSERT_TRUE(player->meiRenYuAudioSource);
    EXPECT_EQ(player->meiRenYuAudioSource->clip()->name, "meiRenYuZouLuClip");
    EXPECT_TRUE(player->canPlayMeiRenYuZouLu);
    EXPECT_FALSE(rival->meiRenYuAudioSource);
    EXPECT_FALSE(rival->canPlayMeiRenYuZouLu);
    // Another tail stops her steps at the contact, as any tail does.
    ASSERT_TRUE(player->meiRenYuAudioSource->isPlaying());
    Touch(player, Gate("door_right_tail_2_1", "playerLine", 4));
    // Checked without running a frame, so the stop has to happen in the contact itself.
    EXPECT_FALSE(player->meiRenYuAudioSource->isPlaying());
}

// The upper body coming back while the head still grows takes the head to its size without the compensation,
// and the growth does not go on to its old end.
TEST_F(ContactTest, TheUpperBodysReturnDuringTheHeadsGrowthEndsItAtTheUncompensatedSize) {
    LoadLevel(3, LevelType::matchClother_normal);
    ASSERT_TRUE(player->IsOnlyHasDownbody());
    player->head->transform()->localScale(Vector3(100, 100, 100));
    Touch(player, Gate("door_right_headBigger_2_1"));
    Frames(6);
    Touch(player, Gate("door_right_torso_1_1", "playerLine", 4));
    // Long enough for the first growth to have reached its old end of 250, so a tween left running
    // would show as a wrong size.
    Frames(40);
    EXPECT_EQ(player->head->transform()->localScale(), Vector3(2.5f, 2.5f, 2.5f));
}

TEST_F(ContactTest, MudSparesTheHeadAndCleaningBringsTheOwnMaterialsBack) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_upClothing_12_1"));
    Touch(player, Gate("model_right_Head cover_14_1", "playerLine", 2));
    Frames(35);
    Touch(player, Gate("door_right_skin_3_1", "playerLine", 4));
    GameObject* top = At(player->charaMode.get(), "Render/upClothing/upClothing_12");
    GameObject* cover = At(player->charaMode.get(), "Render/Head cover/Head cover_14");
    GameObject* face = At(player->charaMode.get(), "Render/Face/face");
    // Both names are noted before the mud, as the test wants these two pieces unchanged whatever
    // material they wear.
    const std::string coverMaterial = cover->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name;
    const std::string faceMaterial = face->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name;
    Touch(player, Gate("door_right_dirtyClothes_1_1", "playerLine", 5));
    EXPECT_TRUE(player->clotherIsZhanNi);
    EXPECT_EQ(top->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, "material_niBa");
    EXPECT_EQ(cover->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, coverMaterial);
    EXPECT_EQ(face->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, faceMaterial);
    // Twice leaves the same single mud on every slot.
    Touch(player, Gate("door_right_niBa5_1_1", "playerLine", 6));
    // Every slot is read, since a second layer added beside the first would show only in the list
    // and not in the first material.
    for (const Ref<Material>& m : top->GetComponent<SkinnedMeshRenderer>()->sharedMaterials())
        EXPECT_EQ(m->name, "material_niBa");
    Touch(player, Gate("door_right_clearClothes_2_1", "playerLine", 7));
    EXPECT_FALSE(player->clotherIsZhanNi);
    // Cleaning also forgets the skin gate: the id goes from 3 back to 0.
    EXPECT_EQ(player->lastSkinMateiialId, 0);
    // A clean copy of the piece's own material.
    EXPECT_EQ(top->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name.rfind("upClothing_12", 0), 0u);
}

TEST_F(ContactTest, DirtWithAnotherIdAndTheTwoEffects) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_dirtyClothes_2_1"));
    // Only id 1 of dirtyClothes was seen to muddy the clothes above; id 2 must leave the flag
    // alone.
    EXPECT_FALSE(player->clotherIsZhanNi);
    Touch(player, Gate("door_right_huaXiang_1_1", "playerLine", 4));
    Frames(1);
    ASSERT_TRUE(player->xianHuaTx);
    // The kept reference and the lookup by name below the model must give the same object.
    EXPECT_EQ(player->xianHuaTx.get(), ProjectCommonFun::GetCharacterTx(player->charaMode.get(), "xianHuaTx"));
    Touch(player, Gate("door_right_chouYou_1_1", "playerLine", 5));
    Frames(1);
    EXPECT_TRUE(player->chouYouTx);
    EXPECT_FALSE(player->xianHuaTx);
    // Mud hides the flowers; cleaning hides the smell.
    Touch(player, Gate("door_right_clearDirty_1_1", "playerLine", 6));
    // The smell is only switched off: its object must still exist to be asked here.
    EXPECT_FALSE(player->chouYouTx->activeSelf());
}

}  // namespace
