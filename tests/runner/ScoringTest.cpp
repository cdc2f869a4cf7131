// The dress-up scores: each clothing gate scores its slot, and the podium's final check re-scores head, neck,
// torso, the target outfit pairs of levels 17, 19 and 33, and mud.
#include <gtest/gtest.h>

#include <map>

#include "tests/runner/ContactWorld.h"

using namespace engine;
using contacttest::ContactTest;
using runnertest::At;

namespace {

using Scores = std::map<std::string, int32_t>;

// One gate contact and its effect on the score maps. Wrong items earn half of eachRightScore in
// whole numbers: 16 gives 8, and 15 gives 7.
struct GateScoreCase {
    LevelType kind;
    const char* gate;
    bool byPlayer;
    int32_t eachRightScore;
    Scores changed;  // the keys that change and their new values
};

class GateScores : public ContactTest, public ::testing::WithParamInterface<GateScoreCase> {};

// Both maps are compared whole, so a score that lands under another key or in the other runner's
// map fails the test too.
TEST_P(GateScores, AClothingGateScoresItsSlotInItsRunnersMap) {
    const GateScoreCase& c = GetParam();
    LoadLevel(5, c.kind, true);
    // The tables are filled as for a matching level whatever the case's kind, which is set just
    // after. The random-outfit row thus starts from the same tables, and its unchanged score comes
    // down to the kind.
    gameUI->FillScoreTables(5, LevelType::matchClother_normal);
    gameUI->levelType = c.kind;
    gameUI->eachRightScore = c.eachRightScore;
    Scores expectPlayer = gameUI->scorces_player;
    Scores expectRival = gameUI->scorces_ai;
    // Changes go to the map of the runner who touches the gate. An empty list expects both maps to
    // stay as they were filled.
    for (const auto& [key, value] : c.changed) (c.byPlayer ? expectPlayer : expectRival)[key] = value;
    Touch(c.byPlayer ? player : rival, Gate(c.gate, c.byPlayer ? "playerLine" : "aiLine"));
    EXPECT_EQ(gameUI->scorces_player, expectPlayer);
    EXPECT_EQ(gameUI->scorces_ai, expectRival);
}

const auto M = LevelType::matchClother_normal;

// A gate name can carry a second verdict. With 16 points, the lower item ending in skin_error
// changes only skin, to 8; with 15, the outfit ending in neck_right gives outfit and neck 15 each.
INSTANTIATE_TEST_SUITE_P(
    Table, GateScores,
    ::testing::Values(GateScoreCase{M, "model_right_head_12_1", true, 16, {{"hair", 16}}},
                      GateScoreCase{M, "door_right_headBigger_1_1", true, 16, {{"head", 16}}},
                      GateScoreCase{M, "door_error_outfit_3_3", true, 15, {{"outfit", 7}}},
                      GateScoreCase{M, "door_error_tail_1_1", false, 16, {{"tail", 8}}},
                      // A slot the level does not score is never added.
                      GateScoreCase{M, "door_right_hat_3_1", true, 16, {}},
                      // The second score of a lower item and of an outfit.
                      GateScoreCase{M, "door_right_downClothing_5_1_skin_error", true, 16, {{"skin", 8}}},
                      GateScoreCase{M, "door_right_outfit_1_1_1_neck_right", true, 15, {{"outfit", 15}, {"neck", 15}}},
                      GateScoreCase{LevelType::randomSelectClother_playerAi, "door_right_tail_1_1", true, 16, {}}));

// One run of the final check. On level 19 the target outfit pair scores 14 and another pair 7; on
// level 17 the player's target pair scores 25, while the rival's other pair gets 25 / 2 cut to 12.
struct FinalCase {
    const char* title;
    int32_t level;
    // Gates taken before the check (the player's, or the rival's when byRival).
    std::vector<const char*> gates;
    // Set after the gates, so it overrides any scale they left. On level 9 a scale of 100 scores
    // the head 16 and a scale of 1 scores it 8.
    float headScale;  // 0: as the gates leave it
    Scores expect;    // keys checked after the final check
    bool byRival = false;
};

class FinalCheck : public ContactTest, public ::testing::WithParamInterface<FinalCase> {};

// Only the keys listed in a case are compared, so a row says nothing about the other slots.
TEST_P(FinalCheck, TheFinalCheckScoresTheBodyAndTheTargetPair) {
    const FinalCase& c = GetParam();
    // The rival is loaded only for rows that check her; otherwise that pointer is null.
    LoadLevel(c.level, LevelType::matchClother_normal, c.byRival);
    gameUI->FillScoreTables(c.level, LevelType::matchClother_normal);
    LevelCharacter* runner = c.byRival ? rival : player;
    int32_t row = 1;
    for (const char* gate : c.gates) {
        // Each gate gets its own row, counted from 1, and forty frames to take effect before the
        // next is touched.
        Touch(runner, Gate(gate, c.byRival ? "aiLine" : "playerLine", row++));
        Frames(40);
    }
    if (c.headScale > 0) runner->head->transform()->localScale(Vector3::one() * c.headScale);
    runner->LastCheckScore();
    // Bound as const, so a lookup cannot insert a missing key and hide that the slot was absent.
    const Scores& scores = c.byRival ? gameUI->scorces_ai : gameUI->scorces_player;
    for (const auto& [key, value] : c.expect) {
        if (value < 0) {
            EXPECT_EQ(scores.count(key), 0u) << c.title << ": " << key;
        } else {
            // Must be fatal: at() on the next line throws when the key is missing.
            ASSERT_EQ(scores.count(key), 1u) << c.title << ": " << key;
            EXPECT_EQ(scores.at(key), value) << c.title << ": " << key;
        }
    }
}

// -1: the key is not in the map and stays out.
INSTANTIATE_TEST_SUITE_P(
    Table, FinalCheck,
    ::testing::Values(
        FinalCase{"normal body", 5, {}, 0, {{"head", 16}, {"neck", 16}, {"torso", -1}}},
        FinalCase{"a bigger head and a longer neck", 5, {"door_right_headBigger_1_1", "door_right_neck_2_1"}, 0,
                  {{"head", 8}, {"neck", 8}}},
        FinalCase{"level 3 lower body only, head at 1", 3, {}, 1, {{"head", 6}, {"neck", 6}, {"torso", 6}}},
        FinalCase{"level 3 lower body only, head at 100", 3, {}, 100, {{"head", 12}, {"neck", 6}, {"torso", 6}}},
        FinalCase{"level 3 with the upper body back", 3, {"door_right_torso_1_1"}, 1,
                  {{"head", 12}, {"neck", 12}, {"torso", 12}}},
        FinalCase{"level 9 head at 100", 9, {}, 100, {{"head", 16}, {"torso", 8}, {"neck", -1}}},
        FinalCase{"level 9 head at 1", 9, {}, 1, {{"head", 8}}},
        FinalCase{"level 10 head from a head item", 10, {"model_right_head_12_1"}, 0, {{"head", 16}, {"hair", 16}}},
        FinalCase{"level 12 head at 100", 12, {}, 100, {{"head", 16}}},
        FinalCase{"level 19 target pair", 19, {"door_right_outfit_18_28"}, 100,
                  {{"outfit", 14}, {"head", 14}, {"torso", 7}}},
        FinalCase{"level 19 other outfit", 19, {"door_right_outfit_18_27"}, 0, {{"outfit", 7}, {"head", 7}}},
        FinalCase{"level 33 target pair with hair shown", 33, {"door_right_outfit_22_32", "door_right_hair_3_1"}, 100,
                  {{"outfit", 20}, {"hair", 10}, {"head", 20}}},
        FinalCase{"level 33 target pair without hair", 33, {"door_right_outfit_22_32", "door_right_hair_-1_1"}, 0,
                  {{"outfit", 20}, {"hair", 20}}},
        FinalCase{"level 17 target pair", 17, {"door_right_outfit_17_27"}, 0, {{"outfit", 25}, {"skirt", -1}}},
        FinalCase{"level 17 rival in 17 with 26", 17, {"door_right_outfit_17_26"}, 0, {{"outfit", 12}, {"skirt", -1}},
                  true}));

// The check runs once before the mud and once after it, so the first result is the baseline: 16
// stays 16 on a clean top, then becomes 8.
TEST_F(ContactTest, MudOnTheWornTopHalvesOutfitAndSkin) {
    LoadLevel(5, LevelType::matchClother_normal);
    gameUI->FillScoreTables(5, LevelType::matchClother_normal);
    // Top 0 carries a body skin.
    Touch(player, Gate("door_right_upClothing_0_1"));
    // Only the outfit is set by hand; the skin's 16 has to come from the tables, the gate or the
    // check itself.
    gameUI->scorces_player["outfit"] = 16;
    player->LastCheckScore();
    EXPECT_EQ(gameUI->scorces_player["outfit"], 16);
    EXPECT_EQ(gameUI->scorces_player["skin"], 16);
    Touch(player, Gate("door_right_niBa5_1_1", "playerLine", 4));
    player->LastCheckScore();
    EXPECT_EQ(gameUI->scorces_player["outfit"], 8);
    EXPECT_EQ(gameUI->scorces_player["skin"], 8);
}

// The counterpart of the test above: top 3 in place of top 0, with the same mud gate.
TEST_F(ContactTest, MudOnATopWithoutBareSkinHalvesTheOutfitOnly) {
    LoadLevel(5, LevelType::matchClother_normal);
    gameUI->FillScoreTables(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_upClothing_3_1"));
    Touch(player, Gate("door_right_niBa5_1_1", "playerLine", 4));
    // Both scores are written after the gates, replacing whatever those gave, so the results below
    // show the final check alone: 16 / 2 = 8 for the outfit and an untouched 16 for the skin.
    gameUI->scorces_player["outfit"] = 16;
    gameUI->scorces_player["skin"] = 16;
    player->LastCheckScore();
    EXPECT_EQ(gameUI->scorces_player["outfit"], 8);
    EXPECT_EQ(gameUI->scorces_player["skin"], 16);
}

TEST_F(ContactTest, InARandomOutfitRaceOnlyTheFinalCheckScores) {
    LoadLevel(8, LevelType::randomSelectClother_playerAi);
    gameUI->FillScoreTables(8, LevelType::randomSelectClother_playerAi);
    // A copy, not a reference, or the comparison after the gate would hold the map against itself.
    const Scores before = gameUI->scorces_player;
    Touch(player, Gate("door_right_hair_3_1"));
    EXPECT_EQ(gameUI->scorces_player, before);
    player->head->transform()->localScale(Vector3(2, 2, 2));
    // The 9 tells the outcomes apart: left alone it would stay 9 and halved it would be 4, so 0
    // shows that the check replaced the score.
    gameUI->scorces_player["head"] = 9;
    player->LastCheckScore();
    EXPECT_EQ(gameUI->scorces_player["head"], 0);
}

}  // namespace
