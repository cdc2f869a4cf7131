// The contact handler: the collider rule, the runner rules of the chains, the rival's pass-through, the shield
// ending and malformed gates, and contacts arriving from the physics step.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "runner/ContactChains.h"
#include "tests/runner/ContactWorld.h"

using namespace engine;
using contacttest::ContactTest;

namespace {

struct ContactCase {
    const char* name;
    const char* tag;
    bool byPlayer;
    bool shield;
    // After the contact.
    bool colliderOn;
    bool visible;
};

class Contacts : public ContactTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(Contacts, TheColliderAndTheObjectAfterOneContact) {
    const ContactCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal, true);
    LevelCharacter* runner = c.byPlayer ? player : rival;
    runner->hasHuDun = c.shield;
    GameObject* obj = std::string(c.tag) == "door" ? Gate(c.name, c.byPlayer ? "playerLine" : "aiLine")
                                                   : Trigger(c.name, c.byPlayer ? "playerLine" : "aiLine");
    Touch(runner, obj);
    EXPECT_EQ(ColliderOn(obj), c.colliderOn);
    EXPECT_EQ(obj->activeSelf(), c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Contacts,
    ::testing::Values(
        // A player-only name: the rival's contact switches it off and does nothing else.
        ContactCase{"key", "Untagged", false, false, false, true},
        ContactCase{"cameraResume", "Untagged", true, false, false, true},
        // The rival leaves it for the player; the player leaves the rival's own for the rival.
        ContactCase{"cameraResume", "Untagged", false, false, true, true},
        ContactCase{"girlTipTrigger", "Untagged", false, false, true, true},
        ContactCase{"Trigger_AiJumpInCar_Level_1", "Untagged", true, false, true, true},
        ContactCase{"Trigger_AiJumpInCar_Level_1", "Untagged", false, false, false, true},
        ContactCase{"changeCameOffset_2", "Untagged", false, false, true, true},
        ContactCase{"jingLingDestoryTriger_2", "Untagged", false, false, true, true},
        // Names that keep their collider for both runners.
        ContactCase{"endJump_leiTai_trigger", "Untagged", true, false, true, true},
        ContactCase{"HuazhuangtaiToolTrigget", "Untagged", false, false, true, true},
        ContactCase{"roadDirPoint_right_90_xiaoWan1_neiCe", "Untagged", false, false, true, true},
        ContactCase{"upDownPo_0.5", "Untagged", true, false, true, true},
        ContactCase{"niBaGuanDao_Trigger", "Untagged", true, false, true, true},
        ContactCase{"zhangAiWus_carLevelChuiZi_1_notCloseCollider", "Untagged", true, false, true, true},
        // The paint and ornament gates: the rival passes through, the player takes them.
        ContactCase{"door_right_penQi_2_1", "door", false, false, true, true},
        ContactCase{"door_error_carShiPin_3_1", "door", false, false, true, true},
        ContactCase{"door_right_penQi_2_1", "door", true, false, false, false},
        // A door gate is hidden; a wrong one under the shield only flashes the shield and stays.
        ContactCase{"door_error_hair_14_1", "door", true, false, false, false},
        ContactCase{"door_error_hair_14_1", "door", true, true, false, true},
        ContactCase{"door_right_hair_3_1", "door", true, true, false, false},
        // A malformed gate is consumed and applies nothing.
        ContactCase{"door_right_hair", "door", true, false, false, true}));

TEST_F(ContactTest, AWrongGateUnderTheShieldChangesNothingElse) {
    LoadLevel(5, LevelType::matchClother_normal);
    gameUI->FillScoreTables(5, LevelType::matchClother_normal);
    player->hasHuDun = true;
    GameObject* hairOf = runnertest::At(player->charaMode.get(), "Render/Hair/hair_14");
    const bool hairBefore = hairOf->activeSelf();
    const int32_t coins = root->saveManager->CurrMoney();
    const auto scores = gameUI->scorces_player;
    GameObject* gate = Gate("door_error_hair_14_1");
    GameObject* other = content::runner::AddGate(gate->transform()->parent()->gameObject(), "door_right_hair_3_1");
    Touch(player, gate);
    EXPECT_EQ(hairOf->activeSelf(), hairBefore);
    EXPECT_EQ(root->saveManager->CurrMoney(), coins);
    EXPECT_EQ(gameUI->scorces_player, scores);
    // The row stays open.
    EXPECT_TRUE(ColliderOn(other));
}

// Without its id and value, or without even its item type, a gate is logged as an error and takes nothing.
TEST_F(ContactTest, AGateWithTooFewPartsIsLoggedAndTakesNothing) {
    LoadLevel(5, LevelType::matchClother_normal);
    const int32_t coins = root->saveManager->CurrMoney();
    int32_t row = 3;
    for (const char* name : {"door_right_money_1", "door_right"}) {
        LogCapture log;
        GameObject* gate = Gate(name, "playerLine", row++);
        Touch(player, gate);
        EXPECT_EQ(root->saveManager->CurrMoney(), coins) << name;
        EXPECT_TRUE(gate->activeSelf()) << name;
        EXPECT_FALSE(ColliderOn(gate)) << name;
        EXPECT_EQ(log.Count(LogType::Error), 1) << name;
        EXPECT_TRUE(log.Contains(name)) << name;
    }
}

TEST_F(ContactTest, TheRivalLeavesThePaintGateToThePlayer) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    GameObject* gate = Gate("door_right_penQi_2_1");
    GameObject* neighbour = content::runner::AddGate(gate->transform()->parent()->gameObject(), "door_error_penQi_5_1");
    Touch(rival, gate);
    EXPECT_TRUE(ColliderOn(gate));
    EXPECT_TRUE(ColliderOn(neighbour));
    Touch(player, gate);
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_FALSE(ColliderOn(neighbour));
}

TEST_F(ContactTest, TheTouchedRowOfThePlayersLineIsRemembered) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    Touch(player, Trigger("checkPlayMoveTri", "playerLine", 4));
    EXPECT_EQ(player->lastLevelToolEventReportPlayerLineHang, "4");
    Touch(rival, Trigger("checkPlayMoveTri", "aiLine", 6));
    EXPECT_EQ(rival->lastLevelToolEventReportPlayerLineHang, "");
}

TEST_F(ContactTest, AGateOnTheTrackIsTakenByRunningIntoIt) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    const int32_t coins = root->saveManager->CurrMoney();
    GameObject* gate = Gate("door_right_money_1_50", "playerLine", 1);
    player->auToRun = true;
    Frames(180);
    EXPECT_GT(player->playerSum->transform()->position().z, 10);
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_EQ(root->saveManager->CurrMoney(), coins + 20);
}

// The names of the two chains do not overlap, except the car obstacles that both chains handle.
TEST(ContactChains, NoExactNameMatchesAKeywordButTheCarObstacles) {
    std::vector<std::string> overlapping;
    for (const auto* table : {&contactchains::FinishNames(), &contactchains::ExactNameChain()})
        for (const contactchains::NameRow& row : *table)
            for (const char* name : row.names)
                for (const contactchains::KeywordRow& k : contactchains::KeywordChain())
                    if (contactchains::Matches(k, name)) overlapping.push_back(name);
    EXPECT_EQ(overlapping, (std::vector<std::string>{"zhangAiWus_carLevelChuiZi_2_notCloseCollider",
                                                    "zhangAiWus_carLevelChuiZi_1_notCloseCollider",
                                                    "zhangAiWus_carLevelChiLun_1_notCloseCollider"}));
    EXPECT_EQ(contactchains::ExactNameChain().size(), 47u);
    EXPECT_EQ(contactchains::KeywordChain().size(), 19u);
}

}  // namespace
