// The triggers that shape the road: slopes, camera presets, turns and the straight after them, water jumps and
// landing paths, met through the contact handler.
#include <cmath>

#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "tests/runner/AttractionWorld.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

class Road : public TrackTest {
protected:
    bool Plays(const char* state) const { return setpiecetest::Plays(player->charaMode.get(), state); }
};

// The slope's number is the rise for each unit forward. For 0.5 the direction (0, 0.5, 1) is
// brought to length 1, about (0, 0.447, 0.894), so the slope turns the run without stretching the
// direction.
TEST_F(Road, ASlopeTiltsTheRunAndStaysOnForTheOtherRunner) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* slope = content::track::AddSlope(Row("playerLine", 2), "0.5");
    Touch(player, slope);
    EXPECT_NEAR((player->playerSumMoveDir - Vector3(0, 0.5f, 1).normalized()).magnitude(), 0, 1e-6);
    EXPECT_TRUE(slope->GetComponent<Collider>()->enabled());
}

TEST_F(Road, ASlopeWithoutANumberLogsAndKeepsTheDirection) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    LogCapture log;
    // The two names fail in different ways: the first has a part after the underscore that is no
    // number, the second has no such part at all. Each logs its own error, which makes the two
    // counted below, and the run stays level.
    Touch(player, content::track::AddSlope(Row("playerLine", 2), "up"));
    GameObject* bare = content::track::AddPiece(Row("playerLine", 3), "upDownPo");
    Touch(player, bare);
    EXPECT_EQ(player->playerSumMoveDir, Vector3(0, 0, 1));
    EXPECT_TRUE(bare->GetComponent<Collider>()->enabled()) << "a slope stays touchable";
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains("The number string could not be parsed as a float."));
    EXPECT_TRUE(log.Contains("The input string does not contain a valid number part after splitting by '_'."));
}

TEST_F(Road, ACameraPresetTweensTheOffsetAndPresetZeroGoesBackToTheStart) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    // The finger goes down first because a preset moves the camera only while she runs; without it
    // the waits below would change nothing.
    input->PointerDown(Vector2(500, 500)).Wait();
    const Vector3 start = player->cameraOffset;
    Touch(player, content::track::AddCameraPreset(Row("playerLine", 1), 1));
    Seconds(2.1f);
    EXPECT_NEAR((player->cameraOffset - Vector3(0, 6.9f, -5.2f)).magnitude(), 0, 1e-4);
    EXPECT_NEAR(Camera::main()->transform()->eulerAngles().x, 35, 1e-3);
    // Preset 9 starts no tween of the offset. The camera therefore stays where preset 1 left it,
    // and preset 0 has a real way to go back.
    Touch(player, content::track::AddCameraPreset(Row("playerLine", 2), 9));
    EXPECT_FALSE(player->cameraOffset_tween.IsActive());
    Touch(player, content::track::AddCameraPreset(Row("playerLine", 3), 0));
    Seconds(2.1f);
    EXPECT_NEAR((player->cameraOffset - start).magnitude(), 0, 1e-4);
}

// A preset met while she stands waits: neither the offset nor the camera's angle moves until she runs.
TEST_F(Road, ACameraPresetMetStandingWaitsForHerToRun) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    // One frame runs before the readings, so that whatever the start of play does to the camera is
    // not taken for the preset's work.
    Frames(1);
    const Vector3 start = player->cameraOffset;
    const Vector3 angles = Camera::main()->transform()->eulerAngles();
    Touch(player, content::track::AddCameraPreset(Row("playerLine", 1), 1));
    Seconds(1);
    // The comparison is exact on purpose: while she stands even a small drift would mean that the
    // tween had begun.
    EXPECT_EQ(player->cameraOffset, start);
    EXPECT_EQ(Camera::main()->transform()->eulerAngles(), angles);
    input->PointerDown(Vector2(500, 500)).Wait();
    Seconds(2.1f);
    EXPECT_NEAR((player->cameraOffset - Vector3(0, 6.9f, -5.2f)).magnitude(), 0, 1e-4);
    EXPECT_NEAR(Camera::main()->transform()->eulerAngles().x, 35, 1e-3);
}

// In a turn both runners turn at its rate while they run, the player only while she is held.
TEST_F(Road, TheRunnersTurnAtTheTurnsRateWhileTheyRun) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    Touch(player, content::track::AddTurn(Row("playerLine", 2), "right", "90", "neiCe"));
    Touch(rival, content::track::AddTurn(Row("aiLine", 2), "right", "90", "neiCe"));
    // The turn's rate is 22 degrees a second, so half a second makes 11. The rival runs by herself
    // and gets there; the player has touched the same kind of turn but is not held, so her heading
    // stays 0.
    Seconds(0.5f);
    EXPECT_NEAR(player->playerSum->transform()->eulerAngles().y, 0, 1e-3) << "she stands";
    EXPECT_NEAR(rival->playerSum->transform()->eulerAngles().y, 22 * 0.5f, 0.05f);
    input->PointerDown(Vector2(500, 500)).Wait();
    Seconds(0.5f);
    // Only the half second in which she was held counts, so she is at 11 degrees and not at the 22
    // that the whole second since the contact would give.
    EXPECT_NEAR(player->playerSum->transform()->eulerAngles().y, 22 * 0.5f, 0.5f);
}

// A turn or a landing whose name lacks its parts is logged and changes nothing.
struct ShortNameCase {
    const char* name;
    const char* warning;
};

class ShortNames : public Road, public ::testing::WithParamInterface<ShortNameCase> {};

TEST_P(ShortNames, OnlyWarn) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    const float rate = player->playSumRotaSpeed;
    LogCapture log;
    // The piece gets its raw name here, since a turn or landing built by its own helper would have
    // all its parts. The warning must repeat the full name, and both control and turning rate must
    // stay as they were.
    Touch(player, content::track::AddPiece(Row("playerLine", 2), GetParam().name));
    EXPECT_TRUE(log.Contains(GetParam().warning)) << GetParam().warning;
    EXPECT_TRUE(player->canControl);
    EXPECT_EQ(player->playSumRotaSpeed, rate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortNames,
    ::testing::Values(ShortNameCase{"roadDirPoint_right_90_xiaoWan1", "turn trigger with too few parts: roadDirPoint_right_90_xiaoWan1"},
                      ShortNameCase{"goToLandPoint_1", "landing trigger with too few parts: goToLandPoint_1"}));

// One runner standing at x as she enters a turn, the place she is pushed to and the limits that
// hold afterwards. The limits are 1.6 to either side before the turn.
struct NarrowCase {
    const char* name;
    const char* direction;
    const char* side;
    float x;
    float pushedTo;
    float max, min;  // the limits afterwards
};

class Narrowing : public Road, public ::testing::WithParamInterface<NarrowCase> {};

// Only the limit on the side where she stands is narrowed, and only if she is outside the new one.
// At 1.5 in a right inner turn she is pushed to 1.36, which becomes the maximum; at 1.0 she is not
// moved and the maximum stays 1.6.
TEST_P(Narrowing, ATurnPushesTheRunnerInsideItsNarrowerLane) {
    const NarrowCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    player->player->transform()->localPosition(Vector3(c.x, 0, 0));
    GameObject* turn = content::track::AddTurn(Row("playerLine", 2), c.direction, "90", c.side);
    Touch(player, turn);
    EXPECT_TRUE(turn->GetComponent<Collider>()->enabled());
    // The push takes a moment, so the place is read after 0.35 s; by then she must also be
    // steerable again.
    Seconds(0.35f);
    EXPECT_NEAR(player->player->transform()->localPosition().x, c.pushedTo, 1e-4);
    EXPECT_NEAR(player->playerModeLimitX_max, c.max, 1e-5);
    EXPECT_NEAR(player->playerModeLimitX_min, c.min, 1e-5);
    EXPECT_TRUE(player->canControlPlayer);
    // The sign carries the direction of the turn: 1 for right, -1 for left, whichever side of the
    // lane she was on.
    EXPECT_EQ(player->playerSumTurnAngle.y, std::string(c.direction) == "right" ? 1 : -1);
}

INSTANTIATE_TEST_SUITE_P(Table, Narrowing,
                         ::testing::Values(NarrowCase{"RightInner", "right", "neiCe", 1.5f, 1.36f, 1.36f, -1.6f},
                                           NarrowCase{"RightInnerInside", "right", "neiCe", 1.0f, 1.0f, 1.6f, -1.6f},
                                           NarrowCase{"RightOuter", "right", "waiCe", 1.5f, 1.12f, 1.12f, -1.6f},
                                           NarrowCase{"LeftInnerRightSide", "left", "neiCe", 1.5f, 1.44f, 1.44f, -1.6f},
                                           NarrowCase{"LeftInnerLeftSide", "left", "neiCe", -1.5f, -1.36f, 1.6f, -1.36f},
                                           NarrowCase{"LeftOuter", "left", "waiCe", -1.5f, -1.12f, 1.6f, -1.12f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SnapCase {
    float yaw;
    float snapped;
};

class Snap : public Road, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snap, TheStraightSnapsTheHeadingToTheNearestQuarterTheLargerOnATie) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    player->playerSum->transform()->eulerAngles(Vector3(0, GetParam().yaw, 0));
    // A turn's traces are set by hand, its rate of 22 and a narrowed limit. The straight must
    // clear both in the contact itself, while the heading is given a second to swing round.
    player->playSumRotaSpeed = 22;
    player->playerModeLimitX_max = 1.36f;
    GameObject* straight = content::track::AddTurn(Row("playerLine", 2), "guiLing1", "z");
    Touch(player, straight);
    // The turns keep their colliders on; this contact came by hand, so none comes again on the way.
    straight->GetComponent<Collider>()->enabled(false);
    EXPECT_EQ(player->playSumRotaSpeed, 0);
    EXPECT_EQ(player->playerModeLimitX_max, 1.6f);
    Seconds(1.05f);
    // Both headings are reduced to one circle because 360 and 0 are the same direction: the case
    // 350 snaps to 360, which may be read back as 0.
    EXPECT_NEAR(std::fmod(player->playerSum->transform()->eulerAngles().y, 360.0f), std::fmod(GetParam().snapped, 360.0f),
                1e-2);
}

// 44 is nearer to 0, while 45 and 135 lie midway between two quarters and go up to 90 and 180. 300
// is 30 away from 270 and 60 away from 360, so it goes down.
INSTANTIATE_TEST_SUITE_P(Table, Snap, ::testing::Values(SnapCase{44, 0}, SnapCase{45, 90}, SnapCase{135, 180},
                                                        SnapCase{300, 270}, SnapCase{350, 360}));

TEST_F(Road, TheRivalTakesThePlayersSpeedInATurnAndHerOwnAfterIt) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    const float own = rival->playerSumMoveSpeed;
    // The player's speed is changed before the rival's contact, so the rival has to take the
    // current 9 in the turn. The straight then gives back the speed she had before it.
    player->playerSumMoveSpeed = 9;
    Touch(rival, content::track::AddTurn(Row("aiLine", 2), "right", "90", "neiCe"));
    EXPECT_EQ(rival->playerSumMoveSpeed, 9);
    Touch(rival, content::track::AddTurn(Row("aiLine", 3), "guiLing1", "x"));
    EXPECT_EQ(rival->playerSumMoveSpeed, own);
}

TEST_F(Road, AfterADiveSheSwimsAndAfterTheJumpOutSheRunsAgain) {
    LoadLevel(9, LevelType::matchClother_normal);
    StartPlay();
    const Vector3 offset = player->cameraOffset;
    // The run animation starts her footsteps, which must be heard before the dive can be shown to
    // silence them.
    player->PlayRunAni();
    ASSERT_TRUE(player->jiaoBuAudioSource && player->jiaoBuAudioSource->isPlaying());
    GameObject* dive = content::track::AddWaterJump(Row("playerLine", 2), true, Vector3(0, -2, 6));
    Touch(player, dive);
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying()) << "her footsteps stop";
    // The camera is moved in the contact itself, not eased over. The jump out of the water has to
    // take the same amount back, which the last check compares with the offset stored at the
    // start.
    EXPECT_EQ(player->cameraOffset, offset + Vector3(0, 1.5f, -1));
    EXPECT_TRUE(Plays("jumpToWater_1"));
    Seconds(1.5f);
    EXPECT_TRUE(At(dive->transform()->parent()->gameObject(), "txs/tx_jumpToWater")->activeSelf());
    // At 1.7 s the dive has passed into its second state, but control is still withheld. It comes
    // back only with the swimming, seen at 2.3 s.
    Seconds(0.2f);  // the 1.666 s dive is over
    EXPECT_TRUE(Plays("jumpToWater_2"));
    EXPECT_FALSE(player->canControl);
    Seconds(0.6f);
    EXPECT_TRUE(Plays("Swimming"));
    EXPECT_TRUE(player->canControl);
    // The flag stays off for as long as she swims and is set again after the jump out.
    EXPECT_FALSE(player->canPlayUpdateAni);
    // The swimming sound is started here and handed to her, so the test holds the source and can
    // watch its volume fall after she has left the water.
    AudioSource* swim = root->audioManager->PlaySound(AudioClip::Create("swim", 10), true, 1, 1);
    player->youYongAudioSource = swim;
    Touch(player, content::track::AddWaterJump(Row("playerLine", 4), false, Vector3(0, 0, 5)));
    EXPECT_FALSE(player->canControl);
    EXPECT_TRUE(Plays("xiangQianTiao_1"));
    Seconds(0.52f);
    EXPECT_FLOAT_EQ(swim->volume(), 0) << "the swimming sound fades out in 0.5 s";
    // This makes 1.2 s since the jump out began; by then she has control, her animation flag and
    // the old camera offset again.
    Seconds(0.68f);
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayUpdateAni);
    EXPECT_EQ(player->cameraOffset, offset);
}

TEST_F(Road, ALandingPathCarriesHerDownAndGivesControlBack) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    const float start = player->playSumSlefStartSpeend;
    // Her speed is doubled first, so that falling back to her starting speed can be seen.
    player->playerSumMoveSpeed = start * 2;
    GameObject* land =
        content::track::AddLandingPath(Row("playerLine", 2), 1.5f, {Vector3(0, 2, 4), Vector3(0, 0, 8)});
    Touch(player, land);
    EXPECT_FALSE(player->canControl);
    // The path takes 1.5 s, so she is read just after its end, standing at its last point.
    Seconds(1.55f);
    EXPECT_TRUE(player->canControl);
    EXPECT_EQ(player->playerSumMoveSpeed, start);
    EXPECT_NEAR((player->playerSum->transform()->position() - At(land, "paths/point_2")->transform()->position()).magnitude(),
                0, 1e-3);
}

// Landing after a flight puts the flight away at once (wings and their flaps, the rainbow's stars, the candy
// trail) and rolls her down to the road; at the path's end she stands straight, her shield is back and her
// mermaid's tail walks again.
TEST_F(Road, ALandingPutsTheFlightAwayAndGivesHerBackHerShieldAndTail) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    GameObject* shield = GiveShield(player);
    // The shield is hidden by hand, as it would be in flight. It must stay hidden while she comes
    // down and return only at the end of the path.
    shield->SetActive(false);
    player->PlayCaiHongQiaoXingXingTx();
    GameObject* stars = player->caiHongQiaoXingXingTx.get();
    ASSERT_NE(stars, nullptr);
    MyTool::ShowObjTargetChildObj(player->wings.get(), "wings_2");
    player->wings->SetActive(true);
    AudioSource* flaps = root->audioManager->PlaySound(AudioClip::Create("flaps", 1), true, 1, 1);
    player->zhiBangAudioSource = flaps;
    player->canPlayCaiHongTangGuoTx = true;
    player->caiHongTangGuoTx->SetActive(true);
    ASSERT_TRUE(player->OtherDownBodys);
    player->OtherDownBodys->SetActive(true);
    MyTool::ShowObjTargetChildObj(player->OtherDownBodys.get(), "tail_1");
    player->canPlayMeiRenYuZouLu = false;
    // She is turned by 20 degrees, so that the landing has something to straighten.
    player->playerSum->transform()->localEulerAngles(Vector3(0, 20, 0));
    Touch(player, content::track::AddLandingPath(Row("playerLine", 2), 1.5f, {Vector3(0, 2, 4), Vector3(0, 0, 8)}));
    EXPECT_FALSE(stars->activeSelf());
    EXPECT_FALSE(player->wings->activeSelf());
    EXPECT_FALSE(flaps->isPlaying());
    // The wings' sound is let go completely: stopped, its clip emptied and her reference to it
    // cleared, so nothing keeps hold of the source.
    EXPECT_EQ(flaps->clip(), nullptr);
    EXPECT_FALSE(player->zhiBangAudioSource);
    EXPECT_FALSE(player->caiHongTangGuoTx->activeSelf());
    // The tail is put aside for the way down and her body counts as normal. The WeiBa state
    // returns with the road, and with it canPlayMeiRenYuZouLu.
    EXPECT_EQ(player->bodyState, CharacterBodyState::Normal);
    EXPECT_TRUE(Plays("jumpDown_ready"));
    EXPECT_FALSE(shield->activeSelf());
    Seconds(1.55f);
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_TRUE(player->canPlayMeiRenYuZouLu);
    EXPECT_EQ(player->bodyState, CharacterBodyState::WeiBa);
    // The angle between the two rotations is measured instead of comparing Euler angles, where a
    // heading just below 360 would look far from 0.
    EXPECT_LT(Quaternion::Angle(player->playerSum->transform()->localRotation(), Quaternion::identity()), 1e-2f);
}

// A seahorse she rode stays in the undersea scene when she lands; on the undersea layout 9 her ride's holder
// goes there too.
struct SeaCase {
    int32_t level;
    bool holderToTheSea;
};

class LandingFromTheSea : public Road, public ::testing::WithParamInterface<SeaCase> {};

TEST_P(LandingFromTheSea, LeavesTheSeahorseInTheSea) {
    LoadLevel(GetParam().level, LevelType::matchClother_normal);
    StartPlay();
    // Empty objects with these two names are enough: what counts is where they hang. The seahorse
    // starts below the ride's holder and must end directly below the sea scene.
    GameObject* sea = GameObject::Create("HaiDiScene");
    sea->transform()->SetParent(level->transform(), false);
    GameObject* seahorse = GameObject::Create("haiMa");
    seahorse->transform()->SetParent(player->zaiJuModePar->transform(), false);
    Touch(player, content::track::AddLandingPath(Row("playerLine", 2), 1.5f, {Vector3(0, 2, 4), Vector3(0, 0, 8)}));
    EXPECT_EQ(seahorse->transform()->parent(), sea->transform());
    // The comparison gives true or false for both cases, so level 5 also checks that the holder
    // does not move to the sea, and level 9 that it does.
    EXPECT_EQ(player->zaiJuModePar->transform()->parent() == sea->transform(), GetParam().holderToTheSea);
}

INSTANTIATE_TEST_SUITE_P(Table, LandingFromTheSea, ::testing::Values(SeaCase{5, false}, SeaCase{9, true}));

// On a mount-drop layout the girl leaves her mount where she sits and glides back into her own place on the
// runner over the landing's time; the mount stays behind in the level.
TEST_F(Road, OnAMountDropLayoutSheLeavesTheMountWhereSheSits) {
    LoadLevel(10, LevelType::danRenZuoQiMode);
    StartPlay();
    GameObject* mount = GameObject::Create("mount");
    mount->transform()->SetParent(player->zaiJuModePar->transform(), false);
    // The mount and the girl on it are both shifted, so her seat differs from her own place on the
    // runner and a jump between the two would be noticed.
    mount->transform()->localPosition({0, 0.8f, 0.5f});
    player->zuoQiMode = mount;
    Transform* girl = player->characterModePar->transform();
    girl->SetParent(mount->transform(), false);
    girl->localPosition({0.3f, 1.2f, -0.4f});
    // Her world position is kept from before the contact. She then changes parents, and holding
    // her place through that means her local position has to be recomputed rather than carried
    // over.
    const Vector3 seat = girl->position();
    GameObject* land = content::track::AddLandingPath(Row("playerLine", 2), 1.5f, {Vector3(0, 2, 4), Vector3(0, 0, 8)});
    Touch(player, land);
    EXPECT_EQ(girl->parent(), player->ModePar->transform());
    EXPECT_LT((girl->position() - seat).magnitude(), 1e-3f) << "no jump at the contact";
    // The holder moves to the level with the mount still below it, and her reference to the mount
    // is cleared, so the mount no longer travels with the runner.
    EXPECT_EQ(player->zaiJuModePar->transform()->parent(), level->transform());
    EXPECT_FALSE(player->zuoQiMode);
    Seconds(1.55f);
    // By the end of the 1.5 s landing the glide has brought her local position to zero, which is
    // her own place under ModePar.
    EXPECT_LT(girl->localPosition().magnitude(), 1e-3f);
}

}  // namespace
