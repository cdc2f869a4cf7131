// The hand-over of control around the set pieces, the gate rings and the reported track row.
#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "runner/LevelCharacter.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

// Each row picks the shield to hand out and the two outcomes that differ by shield: what it hangs
// under during the set piece, and whether protection remains afterwards.
struct HandOverCase {
    const char* name;
    const char* shield;  // null: no shield object
    // When true, the shield must hang under nodes during the set piece and under characterModePar
    // afterwards; when false, only its not being under nodes is checked.
    bool movesWithTheBody;
    bool protectedAfter;
};

// The plain TEST_F cases below share this fixture but carry no parameter, so GetParam() must not
// be called in them.
class HandOver : public TrackTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOver, TheSetPieceTakesControlAndGivesItBack) {
    const HandOverCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* shield = c.shield ? GiveShield(player, c.shield) : nullptr;
    // Tilted on purpose: the identity check at the end then shows that the rotation was reset, not
    // merely left alone.
    if (shield) shield->transform()->localEulerAngles(Vector3(0, 40, 10));
    // Cleared after the shield is given, so the true below can only come from DoActionBefor.
    player->hasHuDun = false;
    player->DoActionBefor();
    EXPECT_TRUE(player->hasHuDun);
    EXPECT_TRUE(player->auToRun);
    EXPECT_TRUE(player->canControl);
    EXPECT_FALSE(player->canControlPlayer);
    EXPECT_FALSE(player->canPlayUpdateAni);
    if (shield) {
        // Comparing with the flag tests both directions: the car's shield fails the row if it does
        // move under nodes.
        EXPECT_EQ(shield->transform()->parent() == player->nodes->transform(), c.movesWithTheBody);
    }
    player->DoActionAfter();
    Seconds(0.3f);
    EXPECT_EQ(player->hasHuDun, c.protectedAfter);
    EXPECT_FALSE(player->auToRun);
    EXPECT_TRUE(player->canControlPlayer && player->canPlayUpdateAni && player->canControl);
    if (shield && c.movesWithTheBody) {
        EXPECT_EQ(shield->transform()->parent(), player->characterModePar->transform());
        EXPECT_NEAR((shield->transform()->localPosition() - Vector3(0, 0.9f, -0.1f)).magnitude(), 0, 1e-4);
        EXPECT_LT(Quaternion::Angle(shield->transform()->localRotation(), Quaternion::identity()), 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HandOver,
                         ::testing::Values(HandOverCase{"TheShieldRidesOnTheBody", "huDun", true, true},
                                           HandOverCase{"TheCarsShieldStaysOnTheCar", "carHuDun", false, true},
                                           HandOverCase{"WithoutAShieldTheRunnerIsBareAgain", nullptr, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Protection depends on the shield being there, not on its being active, and is read straight
// after DoActionAfter without a wait.
TEST_F(HandOver, AHiddenShieldStillProtectsAfterTheSetPiece) {
    LoadLevel(5, LevelType::matchClother_normal);
    GiveShield(player)->SetActive(false);
    player->DoActionBefor();
    player->DoActionAfter();
    EXPECT_TRUE(player->hasHuDun);
}

TEST_F(HandOver, ATakenGateLosesItsRings) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* gate = content::track::AddPiece(At(level, "GameTools/GameTools_1/playerLine/2"), "door_right_hair_3_0");
    for (const char* ring : {"quan", "quan_right", "quan_error"}) content::track::AddPiece(gate, ring);
    player->HideClothModeToolQuan(gate);
    // activeSelf reads the ring's own flag, so a hidden parent could not make this pass.
    for (const char* ring : {"quan", "quan_right", "quan_error"}) EXPECT_FALSE(At(gate, ring)->activeSelf());
    EXPECT_TRUE(At(gate, "mode")->activeSelf());
}

TEST_F(HandOver, TheReportRemembersThePlayersRowOnly) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    GameObject* gate = content::track::AddPiece(At(level, "GameTools/GameTools_1/playerLine/4"), "lunPan");
    // The item hangs under the gate, not directly under the row, so "4" has to be found two levels
    // up.
    GameObject* item = content::track::AddPiece(gate, "model_right_hair_3_0");
    player->LevelToolEventReport(item);
    EXPECT_EQ(player->lastLevelToolEventReportPlayerLineHang, "4");
    rival->LevelToolEventReport(item);
    EXPECT_EQ(rival->lastLevelToolEventReportPlayerLineHang, "");
    // A row on aiLine must not replace the player's "4" with "2".
    player->LevelToolEventReport(content::track::AddPiece(At(level, "GameTools/GameTools_1/aiLine/2"), "key"));
    EXPECT_EQ(player->lastLevelToolEventReportPlayerLineHang, "4");
    // The two ends of a record-player zone are no track tools: the report skips them.
    for (const char* zone : {"onTrigger_in_chuangPianJi", "onTrigger_out_chuangPianJi"}) {
        player->LevelToolEventReport(content::track::AddPiece(At(level, "GameTools/GameTools_1/playerLine/6"), zone));
        EXPECT_EQ(player->lastLevelToolEventReportPlayerLineHang, "4") << zone;
    }
    // An ordinary item in the same row 6 does change the value, so the zones were skipped for what
    // they are, not for where they stand.
    player->LevelToolEventReport(content::track::AddPiece(At(level, "GameTools/GameTools_1/playerLine/6"), "key"));
    EXPECT_EQ(player->lastLevelToolEventReportPlayerLineHang, "6");
}

}  // namespace
