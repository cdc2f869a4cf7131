// The stunt markers as timed snapshots on the virtual clock: where the girl's body is, what she plays and which
// flags hold at the times the moves name; overlapping stunts and a level destroyed in the middle of one.
#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "tests/runner/ContactWorld.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using setpiecetest::Plays;

namespace {

// Frame length handed to Frames, so 400 frames cover 4 s of virtual time.
constexpr float kDt = 0.01f;

class Stunts : public setpiecetest::SetPieceTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and the level started after it is the one whose player
        // and rival every test here uses.
        SetPieceTest::SetUp();
        Start(5, LevelType::matchClother_normal);
    }
    // The marker touched by the runner; the clock counts from the contact.
    void TouchMarker(LevelCharacter* runner, const std::string& name) {
        // The trigger is made for the line of whoever runs into it. Mark comes after the touch, so
        // a later RunTo counts from this contact. A test that touches a second marker through
        // Touch alone keeps the first contact as its zero.
        Touch(runner, Trigger(name, runner->isPlayer ? "playerLine" : "aiLine"));
        Mark();
    }
    // With no argument this is the player's own body, the object the stunts move; pass the rival
    // to look at hers.
    Transform* Body(LevelCharacter* r = nullptr) const { return (r ? r : player)->player->transform(); }
};

// ---- wall rides: the ride and hold times follow the speed at the contact ----

struct WallRideCase {
    const char* marker;
    // Written to playerSumMoveSpeed before the contact; zero and negative values are valid cases.
    float speed;
    // Seconds from the contact to the wall, and again from the wall back to the centre.
    float rideTime;
    // Counted from the contact, not from reaching the wall: with 0.3 and 1.2 the body is on the
    // wall from 0.3 s to 1.2 s and home at 1.5 s.
    float holdTime;
    float side;  // -1 left wall, +1 right wall
};

class WallRides : public Stunts, public ::testing::WithParamInterface<WallRideCase> {};

TEST_P(WallRides, OutToTheWallInTheRideTimeBackAfterTheHoldTime) {
    const WallRideCase& c = GetParam();
    // The speed has to be in place before the touch, because the ride takes its times from the
    // speed at the contact.
    player->playerSumMoveSpeed = c.speed;
    TouchMarker(player, c.marker);
    EXPECT_TRUE(player->auToRun);
    EXPECT_FALSE(player->canControlPlayer);
    EXPECT_TRUE(player->hasHuDun);
    // Halfway out the body must still be short of the wall, which rules out a jump straight to the
    // end position.
    RunTo(c.rideTime * 0.5f);
    EXPECT_LT(std::fabs(Body()->localPosition().x), 3.6f);
    RunTo(c.rideTime);
    EXPECT_EQ(Body()->localPosition(), Vector3(c.side * 3.6f, 2.1f, 5));
    // Euler angles are compared in the 0 to 360 range, so the left wall's roll of -70 degrees is
    // expected as 290.
    EXPECT_NEAR((Body()->localEulerAngles() - Vector3(0, 0, c.side < 0 ? 290 : 70)).magnitude(), 0, 1e-3);
    RunTo(c.holdTime);
    EXPECT_EQ(Body()->localPosition(), Vector3(c.side * 3.6f, 2.1f, 5)) << "the return starts at the hold time";
    // Halfway home the body has left the centre still to reach, and the runner is not yet
    // released.
    RunTo(c.holdTime + c.rideTime * 0.5f);
    EXPECT_GT(std::fabs(Body()->localPosition().x), 0.1f);
    EXPECT_TRUE(player->auToRun);
    RunTo(c.holdTime + c.rideTime);
    EXPECT_EQ(Body()->localPosition(), Vector3::zero());
    // The quaternion's z is checked here, not the angle: a tiny negative roll would read as almost
    // 360 degrees but stays near 0 as a quaternion component.
    EXPECT_NEAR(Body()->localRotation().z, 0, 1e-5);
    EXPECT_FALSE(player->auToRun);
    EXPECT_TRUE(player->canControlPlayer);
    // The ride itself raised hasHuDun at the contact, so with no shield object the flag has to
    // drop again at the end.
    EXPECT_FALSE(player->hasHuDun) << "no shield object: unshielded again";
}

INSTANTIATE_TEST_SUITE_P(Table, WallRides,
                         ::testing::Values(WallRideCase{"luBiao_cheXiangZuoFanQiang", 24, 0.3f, 1.2f, -1},
                                           WallRideCase{"luBiao_cheXiangYuoFanQiang", 24, 0.3f, 1.2f, 1},
                                           WallRideCase{"luBiao_cheXiangZuoFanQiang", 48, 0.15f, 0.6f, -1},
                                           WallRideCase{"luBiao_cheXiangYuoFanQiang", 12, 0.6f, 2.4f, 1},
                                           // A runner standing or going back rides at the reference times.
                                           WallRideCase{"luBiao_cheXiangZuoFanQiang", 0, 0.3f, 1.2f, -1},
                                           WallRideCase{"luBiao_cheXiangYuoFanQiang", -5, 0.3f, 1.2f, 1}));

// ---- the rolling leaps ----

struct LeapCase {
    const char* marker;
    // Local x at the landing; the body is expected at half of it at the top of the leap.
    float targetX;
};

class RollingLeaps : public Stunts, public ::testing::WithParamInterface<LeapCase> {};

TEST_P(RollingLeaps, UpFiveAndAsideOneOver2_5sWithTheCameraRisingAndFalling) {
    const LeapCase& c = GetParam();
    // Read before the contact, since the leap moves the camera offset and must bring it back to
    // this value.
    const float cameraY = player->cameraOffset.y;
    TouchMarker(player, c.marker);
    EXPECT_TRUE(Plays(player->charaMode.get(), "jumpDown_ready"));
    RunTo(0.21f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "jump_fanGun"));
    // Half of 2.5 s is the top: the body is 5 up, x is half the target (-0.5 for -1), and the
    // camera has risen by 2.5.
    RunTo(1.25f);
    EXPECT_NEAR(Body()->localPosition().y, 5, 1e-4);
    EXPECT_NEAR(Body()->localPosition().x, c.targetX / 2, 1e-4);
    EXPECT_NEAR(player->cameraOffset.y, cameraY + 2.5f, 1e-4);
    // The landing state already plays while the runner is still held; she is released at 2.5 s.
    RunTo(2.19f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "jump_fanGunToIdle"));
    EXPECT_TRUE(player->auToRun);
    RunTo(2.5f);
    EXPECT_NEAR(Body()->localPosition().y, 0, 1e-4);
    EXPECT_NEAR(Body()->localPosition().x, c.targetX, 1e-4);
    EXPECT_NEAR(player->cameraOffset.y, cameraY, 1e-4);
    EXPECT_FALSE(player->auToRun);
    EXPECT_TRUE(player->canControlPlayer);
}

INSTANTIATE_TEST_SUITE_P(Table, RollingLeaps,
                         ::testing::Values(LeapCase{"luBiao_xiangZuoFanGunJianQian1", -1},
                                           LeapCase{"luBiao_xiangYouFanGunJianQian1", 1},
                                           LeapCase{"luBiao_xiangYouFanGunJianQian2_inCenter", 1}));

TEST_F(Stunts, TheRivalsLeapLeavesTheCameraAlone) {
    // The whole offset is kept, so a shift on any axis caused by the rival's leap would show.
    const Vector3 offset = player->cameraOffset;
    TouchMarker(rival, "luBiao_xiangZuoFanGunJianQian1");
    RunTo(1.25f);
    EXPECT_NEAR(Body(rival)->localPosition().y, 5, 1e-4);
    EXPECT_EQ(player->cameraOffset, offset);
    EXPECT_EQ(rival->cameraOffset.y, 3.2f);
}

// ---- the forward flip, the slide, the climb and the drum ----

TEST_F(Stunts, TheForwardFlipRises1_25InHalfItsTimeAndLandsAt1_165s) {
    // The rise is measured in world space against the height before the contact; the landing is
    // checked in local space.
    const float y = Body()->position().y;
    TouchMarker(player, "luBiao_zhengXiangFanYue1");
    EXPECT_TRUE(Plays(player->charaMode.get(), "xiangQianTiao_1"));
    RunTo(0.24f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "xiangQianTiao_2"));
    // Half of 1.165 s is 0.5825 s, so 0.59 is the first hundredth by which the rise is over.
    RunTo(0.59f);
    EXPECT_NEAR(Body()->position().y, y + 1.25f, 1e-3);
    RunTo(0.88f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "xiangQianTiao_3"));
    EXPECT_TRUE(player->auToRun);
    // The fall starts from the frame the rise ended on.
    RunTo(1.19f);
    // The rise may end as late as the 0.59 s frame; another 0.5825 s gives about 1.173 s, so 1.19
    // s leaves room for the landing frame.
    EXPECT_NEAR(Body()->localPosition().y, 0, 1e-4);
    EXPECT_FALSE(player->auToRun);
    EXPECT_TRUE(player->canPlayUpdateAni);
}

// ---- the moves' sounds: the player hears her jump, the rival moves silently ----

struct JumpCase {
    const char* marker;
    float at;           // when the jump sounds
    const char* steps;  // the footsteps the move starts at 0.5 s, or null
};

class JumpSounds : public Stunts, public ::testing::WithParamInterface<JumpCase> {
protected:
    // The clips the sound player plays now.
    std::string Playing() const {
        // Names are joined with commas and a source without a clip shows as "?", so an empty
        // result means silence and a failure tells which clips were heard.
        std::string out;
        for (AudioSource* s : root->audioManager->GetComponentsInChildren<AudioSource>(true))
            if (s->isPlaying()) out += (out.empty() ? "" : ", ") + (s->clip() ? s->clip()->name : "?");
        return out;
    }
    static void ExpectAtFullVolumeAndPitch(AudioSource* s, bool loop, const std::string& what) {
        // A failed ASSERT leaves only this helper, which keeps the null source from being read
        // below; the calling test goes on.
        ASSERT_NE(s, nullptr) << what;
        EXPECT_EQ(s->loop(), loop) << what;
        EXPECT_FLOAT_EQ(s->volume(), 1) << what;
        EXPECT_FLOAT_EQ(s->pitch(), 1) << what;
    }
};

TEST_P(JumpSounds, ThePlayerHearsHerMoveAtFullVolumeAndPitchTheRivalMovesSilently) {
    const JumpCase& c = GetParam();
    // The rival goes first, while nothing else has made a stunt sound. The player's TouchMarker
    // further down marks the clock anew, so the same times serve both runs.
    TouchMarker(rival, c.marker);
    RunTo(c.at + 0.01f);
    EXPECT_EQ(Playing(), "") << "the rival's jump";
    // Runs past the later of the jump and the 0.5 s footsteps: to 0.72 s for a jump at 0.7, to
    // 0.52 s for one at 0.
    RunTo(std::max(c.at, 0.5f) + 0.02f);
    EXPECT_EQ(Playing(), "") << "the rival's move";
    TouchMarker(player, c.marker);
    RunTo(c.at + 0.01f);
    ExpectAtFullVolumeAndPitch(PlayingSound("tanTiaoClip"), false, "the jump");
    if (c.steps) {
        RunTo(0.52f);
        ExpectAtFullVolumeAndPitch(PlayingSound(c.steps), true, "the climb's steps");
    }
}

// Each marker also becomes the test's name, so it must be unique in this table and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, JumpSounds,
                         ::testing::Values(JumpCase{"gunYuanTong_1_trigger", 0.7f, nullptr},
                                           JumpCase{"luBiao_fanZuoQiang", 0, "jiaobu"},
                                           JumpCase{"luBiao_zhengXiangFanYue1", 0, nullptr},
                                           JumpCase{"luBiao_xiangZuoFanGunJianQian1", 0, nullptr},
                                           JumpCase{"luBiao_xiangYouFanGunJianQian2_inCenter", 0, nullptr},
                                           JumpCase{"luBiao_cheXiangZuoFanQiang", 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.marker); });

TEST_F(Stunts, TheSlidePlaysItsTwoStatesOnTheRunnersAnimatorAndEndsAt0_9s) {
    TouchMarker(player, "luBiao_xiaHuaXiangQian");
    EXPECT_TRUE(Plays(player->charaMode.get(), "xiaHua_1"));
    EXPECT_FALSE(player->canPlayUpdateAni);
    RunTo(0.58f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "xiaHua_2"));
    // The checks at 0.89 s and 0.91 s bracket the end of the slide at 0.9 s.
    RunTo(0.89f);
    EXPECT_TRUE(player->auToRun);
    RunTo(0.91f);
    EXPECT_FALSE(player->auToRun);
    EXPECT_TRUE(player->canPlayUpdateAni);
}

TEST_F(Stunts, TheWallClimbGoesUpWithFootstepsAndComesDownAt1_6s) {
    const float y = Body()->position().y;
    TouchMarker(player, "luBiao_fanZuoQiang");
    EXPECT_TRUE(Plays(player->charaMode.get(), "fanZuoQiang_ShangQiang"));
    RunTo(0.3f);
    EXPECT_NEAR(Body()->localPosition().x, -0.85f, 1e-4);
    RunTo(0.5f);
    EXPECT_NEAR(Body()->position().y, y + 1.7f, 1e-3);
    RunTo(0.51f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "fanZuoQiang"));
    // The climb's own footsteps, not the run's.
    auto climbSteps = [this] {
        // The runner's own jiaoBuAudioSource is left out, because it could play a clip of the same
        // name and be counted as the climb's.
        std::vector<AudioSource*> playing;
        for (AudioSource* s : root->audioManager->GetComponentsInChildren<AudioSource>(true))
            if (s != player->jiaoBuAudioSource.get() && s->isPlaying() && s->clip() && s->clip()->name == "jiaobu")
                playing.push_back(s);
        return playing;
    };
    // An ASSERT, since front() on an empty vector below would be undefined.
    ASSERT_EQ(climbSteps().size(), 1u);
    // The source is held on to, so that after the descent begins the same one can be checked for
    // its cleared clip.
    Ref<AudioSource> steps(climbSteps().front());
    RunTo(1.61f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "fanZuoQiang_xiaLai"));
    EXPECT_EQ(steps->clip(), nullptr) << "the climb's footsteps go back to the sound pool";
    RunTo(2.01f);
    EXPECT_NEAR(Body()->localPosition().y, 0, 1e-4);
    EXPECT_TRUE(player->canControlPlayer);
    EXPECT_TRUE(climbSteps().empty());
}

TEST_F(Stunts, TheDrumLoopTurnsTheGirlAboutAPivotAndPutsHerBack) {
    // A mount with its own animator is hung on the player before the contact; the stunt is
    // expected to switch it to run for the approach and to idle at the jump.
    GameObject* mount = GameObject::Create("chongWuZuoQi_1_huiLu");
    GameObject* body = GameObject::Create("body");
    body->transform()->SetParent(mount->transform(), false);
    setpiecetest::AnimatorWith(body, {"idle", "run"});
    mount->transform()->SetParent(player->zaiJuModePar->transform(), false);
    player->zuoQiMode = mount;
    // Starting one unit aside makes the centring by 0.69 s visible; from zero that check would
    // pass without any movement.
    Body()->localPosition(Vector3(1, 0, 0));
    TouchMarker(player, "gunYuanTong_1_trigger");
    EXPECT_EQ(setpiecetest::StateOf(body->GetComponent<Animator>()), "run");
    RunTo(0.69f);
    EXPECT_NEAR(Body()->localPosition().x, 0, 1e-3);
    RunTo(0.71f);
    EXPECT_EQ(setpiecetest::StateOf(body->GetComponent<Animator>()), "idle");
    AudioSource* boing = PlayingSound("tanTiaoClip");
    ASSERT_NE(boing, nullptr);
    EXPECT_FALSE(boing->loop()) << "the jump sounds once";
    Transform* pivot = Body()->parent();
    // If the body still hung on playerSum, the pivot checks below would read the wrong transform.
    ASSERT_NE(pivot, player->playerSum->transform());
    EXPECT_EQ(pivot->localPosition(), Vector3(0, 2, 0));
    // The turn lasts from 0.7 s to 2.8 s, so its middle is 1.75 s. Out-quad gives 1 - 0.5 * 0.5 =
    // 0.75 there, or 270 degrees; the extra 0.01 s adds under 2 degrees, within the tolerance of
    // 3.
    RunTo(1.76f);
    EXPECT_NEAR(pivot->localEulerAngles().z, 270, 3) << "half the time, three quarters round (out-quad)";
    RunTo(2.81f);
    EXPECT_EQ(Body()->parent(), player->playerSum->transform());
    EXPECT_EQ(Body()->localPosition(), Vector3::zero());
    EXPECT_FALSE(player->auToRun);
    EXPECT_TRUE(player->canControlPlayer) << "the stunt's end gives her back the steering";
    EXPECT_TRUE(player->canPlayUpdateAni);
    // The children are counted one frame after the stunt's end; the one left is the body.
    Frames(1, kDt);
    EXPECT_EQ(player->playerSum->transform()->childCount(), 1) << "the pivot is gone";
}

// ---- the shield through a stunt ----

TEST_F(Stunts, AShieldRidesOnTheBodyAndEndsBackOnTheHolder) {
    GameObject* shield = GameObject::Create("huDun");
    shield->transform()->SetParent(player->characterModePar->transform(), false);
    player->huDunObj = shield;
    // The object and the flag are set together by hand, giving a runner who is already shielded
    // when the stunt begins.
    player->hasHuDun = true;
    TouchMarker(player, "luBiao_xiaHuaXiangQian");
    EXPECT_EQ(shield->transform()->parent(), player->nodes->transform());
    RunTo(1.2f);
    EXPECT_EQ(shield->transform()->parent(), player->characterModePar->transform());
    EXPECT_EQ(shield->transform()->localPosition(), Vector3(0, 0.9f, -0.1f));
    // Unlike the wall ride without a shield object, the flag must outlast the stunt here.
    EXPECT_TRUE(player->hasHuDun);
}

// ---- overlap and teardown ----

TEST_F(Stunts, OverlappingStuntsRunTheirOwnTweensAndBothEnd) {
    TouchMarker(player, "luBiao_xiangYouFanGunJianQian1");
    RunTo(0.5f);
    // Touch alone leaves the clock on the first contact, so both further stunts begin at 0.5 s, in
    // the middle of the 2.5 s leap.
    Touch(player, Trigger("luBiao_cheXiangZuoFanQiang"));
    Touch(player, Trigger("luBiao_zhengXiangFanYue1"));
    RunTo(4);
    EXPECT_FALSE(player->auToRun);
    EXPECT_TRUE(player->canControlPlayer);
    // Passes when no more tweens are active than the player's allTweens list holds.
    EXPECT_EQ(tw::ActiveCount() - static_cast<int>(player->allTweens.size()) <= 0, true);
}

struct MidStuntCase {
    const char* marker;
    // Seconds after the contact, chosen inside the move: 1.0 falls in the drum's turn, 0.7 in the
    // climb while its footsteps loop.
    float destroyAt;
};

class DestroyedMidStunt : public Stunts, public ::testing::WithParamInterface<MidStuntCase> {};

TEST_P(DestroyedMidStunt, NothingRunsOnAfterTheLevelIsGone) {
    TouchMarker(player, GetParam().marker);
    // Both runners are in the stunt when the level goes, so the tweens of each have to end with
    // it.
    Touch(rival, Trigger(GetParam().marker, "aiLine"));
    RunTo(GetParam().destroyAt);
    DestroyLevel();
    // Four seconds outlast the longest move in the table, the drum's 2.8 s, so a step left
    // scheduled would come due within these frames.
    Frames(400, kDt);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DestroyedMidStunt,
                         ::testing::Values(MidStuntCase{"gunYuanTong_1_trigger", 1.0f},
                                           MidStuntCase{"luBiao_fanZuoQiang", 0.7f},
                                           MidStuntCase{"luBiao_zhengXiangFanYue1", 0.3f},
                                           MidStuntCase{"luBiao_xiaHuaXiangQian", 0.2f},
                                           MidStuntCase{"luBiao_xiangZuoFanGunJianQian1", 1.3f},
                                           MidStuntCase{"luBiao_cheXiangYuoFanQiang", 0.8f}));

}  // namespace
