// The seahorse and deer rides as timed snapshots on the virtual clock: where the girl is, what she and the
// animal play, which flags hold, and the rival freed at 1.3 times her speed; a level destroyed mid-ride.
#include "content/runner/AttractionContent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "runner/LevelCharacter.h"
#include "runner/props/AnimalProps.h"
#include "screens/KO_ResultUI.h"
#include "sdk/VellUtils.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using runnertest::At;
using setpiecetest::Plays;
using setpiecetest::SetPieceTest;

namespace {

// Shared ground for the ride tests. They touch an offer, then step the clock to just past each
// expected event, so a delay that grows by a few hundredths of a second already fails a check.
class Rides : public SetPieceTest {
protected:
    void SetUp() override {
        SetPieceTest::SetUp();
        // openAd is a static, shared by every test in the process, so it is set for each test and
        // does not depend on what ran before.
        VellUtils::openAd = false;
    }
    // A level of that kind with the undersea scene and the special road; a seahorse offer or a deer offer.
    void StartWithScenery(LevelType kind) {
        // The level has to exist first, since both pieces of scenery are attached to it.
        Start(5, kind);
        sea = content::setpieces::AddUnderseaScene(level, 80);
        content::setpieces::AddSpecialRoad(level, 90);
    }
    // Tells whether a clip was given to one of the audio manager's sources, inactive ones
    // included. It does not ask whether the source is still playing, so a short sound that has
    // ended counts, but a source since reused for another clip no longer does.
    bool SoundPlayed(const std::string& clip) const {
        for (AudioSource* s : root->audioManager->GetComponentsInChildren<AudioSource>(true))
            if (s->clip() && s->clip()->name == clip) return true;
        return false;
    }
    // The rainbow's star effect shows on the girl, at her chest.
    bool RainbowStarsOn() const {
        // The effect may not exist yet, as before the deer lands, and that counts as off. Once it
        // exists it must be active, belong to the girl's model and sit within a thousandth of a
        // unit of upBody2.
        GameObject* stars = player->caiHongQiaoXingXingTx.get();
        return stars && stars->activeInHierarchy() &&
               stars->transform()->IsChildOf(player->characterModePar->transform()) &&
               (stars->transform()->position() - player->upBody2->transform()->position()).magnitude() < 1e-3f;
    }
    // Set by StartWithScenery. It stays null in the tests that call Start directly.
    GameObject* sea = nullptr;
};

// ---- the seahorse ----

TEST_F(Rides, SwimmingTheGirlReachesTheSeahorseRidesItToTheBridgeAndRunsOnTwiceAsFast) {
    StartWithScenery(LevelType::matchClother_normal);
    GameObject* trigger = content::setpieces::AddOffer(PlayerRow(), "touHaiMaTrigger_1", 0.8f);
    GameObject* group = trigger->transform()->parent()->gameObject();
    GameObject* haiMa = At(group, "haiMa");
    const Vector3 touch = At(group, "touchPoint")->transform()->position();
    // Both speeds are read before the touch because the ride changes them: hers is doubled on
    // arrival, the rival's is multiplied by 1.3 at the mounting.
    const float speed = player->playerSumMoveSpeed;
    const float rivalSpeed = rival->playerSumMoveSpeed;
    // The rival is put in the state of one who has finished and stopped, so that the ride's
    // release of him can be seen in canControl and canMove.
    rival->isArriveZhongDian = true;
    rival->canControl = rival->canMove = false;
    AudioSource* swim = root->audioManager->PlaySound(AudioClip::Create("swim", 10), true, 1, 1);
    player->youYongAudioSource = swim;
    Touch(player, trigger);
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(player->canPlayUpdateAni);
    RunTo(0.71f);
    // Her place is split over two transforms: playerSum carries the way along the track, the body
    // the sideways shift. Each is compared with its own axis of the meeting point.
    EXPECT_NEAR(player->playerSum->transform()->position().z, touch.z, 1e-4);
    EXPECT_NEAR(Body(player)->position().x, touch.x, 1e-4);
    EXPECT_TRUE(Plays(player->charaMode.get(), "swimToIdle"));
    // The swim takes 0.7 s and the fade another 0.7 s, ending at 1.4. Nearly full volume at 0.71
    // and silence at 1.42 pin both ends, so a fade begun at the touch would fail here.
    EXPECT_GT(swim->volume(), 0.9f);
    RunTo(1.42f);
    EXPECT_FLOAT_EQ(swim->volume(), 0) << "the swimming sound fades out in 0.7 s once she reaches the seahorse";
    RunTo(1.56f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "SwimIdleTouch"));
    EXPECT_TRUE(At(group, "tx_yanLei")->activeSelf());
    RunTo(2.57f);
    EXPECT_FALSE(At(group, "tx_yanLei")->activeSelf());
    EXPECT_FALSE(At(group, "Audio Source")->GetComponent<DongWuShouShangAudio>()->canPlay);
    EXPECT_FALSE(At(group, "tx_smoke")->activeSelf());
    RunTo(3.27f);
    EXPECT_TRUE(At(group, "tx_smoke")->activeSelf());
    // The seahorse still belongs to its offer while the smoke is up. It moves under the girl's
    // mount node only at the mounting, checked next.
    EXPECT_EQ(haiMa->transform()->parent()->gameObject(), group);
    RunTo(3.78f);
    // Mounted.
    EXPECT_EQ(haiMa->transform()->parent(), player->zaiJuModePar->transform());
    EXPECT_TRUE(setpiecetest::InState(haiMa->GetComponent<Animator>(), "haiMaSwiming"));
    EXPECT_TRUE(Plays(player->charaMode.get(), "qiHaiMa"));
    EXPECT_EQ(player->characterModePar->transform()->localPosition(), Vector3(0, -0.27f, 0.22f));
    EXPECT_FALSE(At(group, "hideScene")->activeSelf());
    EXPECT_TRUE(sea->activeSelf());
    EXPECT_FALSE(At(level, "SpecialChangeScene/before")->activeSelf());
    EXPECT_TRUE(At(level, "SpecialChangeScene/after")->activeSelf());
    EXPECT_TRUE(SoundPlayed("bianShengClip"));
    GameObject* trail = player->caiHongTangGuoTx.get();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->activeSelf()) << "the candy trail shows through the ride";
    // The ride lowers the camera offset by 1.5 and brings it 1 nearer, from 3.2 and -6.3 to 1.7
    // and -5.3.
    EXPECT_NEAR(player->cameraOffset.y, 3.2f - 1.5f, 1e-4);
    EXPECT_NEAR(player->cameraOffset.z, -6.3f + 1, 1e-4);
    EXPECT_TRUE(rival->canControl && rival->canMove) << "a rival waiting at the finish runs on";
    EXPECT_FLOAT_EQ(rival->playerSumMoveSpeed, rivalSpeed * 1.3f);
    EXPECT_FALSE(player->canControl);
    // In the frame she arrives the trail ends; her run step, from the next frame on, shows it while she runs.
    while (!player->canControl && clock < 5.1f) RunTo(clock + dt);
    EXPECT_FALSE(trail->activeSelf());
    RunTo(5.1f);
    EXPECT_EQ(player->playerSum->transform()->position(),
              At(sea, "caiHongQiao_zhi_1/Points/startPoint")->transform()->position());
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayCaiHongTangGuoTx);
    EXPECT_TRUE(RainbowStarsOn());
    EXPECT_FALSE(player->canPlayUpdateAni) << "she keeps her riding pose";
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, speed * 2);
}

TEST_F(Rides, InTheBoatTheSeahorseTakesOverWhereSheIsHalfASecondLater) {
    StartWithScenery(LevelType::carLevel);
    GameObject* boat = GameObject::Create("xiaoChuang_1");
    // The boat stands where the seahorse will go, under the mount node, and both mount fields
    // point at it, so the ride has a current mount to put away.
    boat->transform()->SetParent(player->zaiJuModePar->transform(), false);
    player->chuangMode = boat;
    player->zuoQiMode = boat;
    player->PlayOtherZaiJuFaDongJiSound();
    AudioSource* engine = player->OtherZaiJuFaDongJiAudioSource.get();
    ASSERT_TRUE(engine && engine->isPlaying());
    GameObject* trigger = content::setpieces::AddOffer(PlayerRow(), "touHaiMaTrigger_1");
    GameObject* group = trigger->transform()->parent()->gameObject();
    // Kept to show that the takeover moves her along the track only: x and y stay, z becomes that
    // of the meeting point, all within the touch itself.
    const Vector3 before = player->playerSum->transform()->position();
    const float touchZ = At(group, "touchPoint")->transform()->position().z;
    Touch(player, trigger);
    EXPECT_FALSE(boat->activeSelf());
    EXPECT_FALSE(engine->isPlaying()) << "the boat's engine stops with it";
    EXPECT_FALSE(player->characterModePar->activeSelf());
    EXPECT_EQ(player->playerSum->transform()->position(), Vector3(before.x, before.y, touchZ));
    EXPECT_FALSE(At(group, "tx_yanLei")->activeSelf()) << "the seahorse stops crying at once";
    EXPECT_FALSE(At(group, "Audio Source")->GetComponent<DongWuShouShangAudio>()->canPlay);
    EXPECT_TRUE(At(group, "tx_smoke")->activeSelf());
    // The two checks at 0.49 and 0.51 enclose the half second in which her model is hidden.
    RunTo(0.49f);
    EXPECT_FALSE(player->characterModePar->activeSelf());
    RunTo(0.51f);
    EXPECT_TRUE(player->characterModePar->activeSelf());
    // From the boat she takes the pose "qiLu" with its own seat offsets, where the swimming start
    // ends in "qiHaiMa". The two ways in must not share their numbers.
    EXPECT_TRUE(Plays(player->charaMode.get(), "qiLu"));
    EXPECT_EQ(player->characterModePar->transform()->localPosition(), Vector3(0, -0.599f, -1.549f));
    EXPECT_EQ(player->zaiJuModePar->transform()->localPosition(), Vector3(0, -0.129f, -1.8f));
    // The water sound is the undersea scene's own source, not a new one. The closing trigger later
    // stops it through this field.
    EXPECT_EQ(player->haiDiWaterAudioSource.get(), sea->GetComponent<AudioSource>());
    EXPECT_TRUE(sea->GetComponent<AudioSource>()->isPlaying());
    RunTo(1.82f);
    EXPECT_TRUE(player->canControl);
}

// A seahorse the girl cannot ride (outside the two level kinds that carry it, or without its meeting point)
// would leave her standing for good: the level ends as lost.
struct NoRideCase {
    LevelType kind;
    const char* missing;  // a child of the seahorse's group taken away, or ""
};

class SeahorseWithoutARide : public Rides, public ::testing::WithParamInterface<NoRideCase> {};

TEST_P(SeahorseWithoutARide, EndsTheLevelAsLost) {
    KO_ResultUI* result = runnertest::Screen<KO_ResultUI>("levelResultUI");
    // The lost level is read from this screen, so it has to be in place before the touch.
    root->levelResultUI = result;
    StartWithScenery(GetParam().kind);
    GameObject* trigger = content::setpieces::AddOffer(PlayerRow(), "touHaiMaTrigger_1");
    // An empty string starts with the terminating zero, so nothing is removed in those cases.
    // DestroyImmediate takes the child away before the touch, with no frame needed in between.
    if (*GetParam().missing) DestroyImmediate(At(trigger->transform()->parent()->gameObject(), GetParam().missing));
    LogCapture log;
    Touch(player, trigger);
    RunTo(3);
    EXPECT_FALSE(player->canControl);
    EXPECT_TRUE(result->gameObject()->activeSelf());
    EXPECT_FALSE(result->isWin);
    EXPECT_TRUE(log.Contains("seahorse ride: no ride here"));
}

// The first two cases have a complete offer on a level kind without the ride. The third has a kind
// that carries it but lacks the meeting point, so each reason for refusal is met alone.
INSTANTIATE_TEST_SUITE_P(Table, SeahorseWithoutARide,
                         ::testing::Values(NoRideCase{LevelType::danRenJianDanMode, ""},
                                           NoRideCase{LevelType::danRenZuoQiMode, ""},
                                           NoRideCase{LevelType::matchClother_normal, "touchPoint"}));

TEST_F(Rides, TheUnderseaSceneEndsAtItsClosingTrigger) {
    StartWithScenery(LevelType::carLevel);
    Touch(player, content::setpieces::AddOffer(PlayerRow(), "touHaiMaTrigger_1"));
    RunTo(0.6f);
    // At 0.6 s the boat start has passed its half second and the water sound is on. Without this
    // check the test could pass on a sound that never began.
    ASSERT_TRUE(player->haiDiWaterAudioSource->isPlaying());
    Touch(player, content::setpieces::AddMarker(Row("playerLine", 8), "Level_5_closeHaiDiScene"));
    EXPECT_FALSE(sea->activeSelf());
    EXPECT_FALSE(player->haiDiWaterAudioSource->isPlaying());
}

// ---- the deer ----

struct SeatCase {
    float legScale;
    // False means that no fixed seat belongs to this leg size, and seat is then not read.
    bool seated;
    Vector3 seat;
};

class DeerSeats : public Rides, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(DeerSeats, TheGirlSitsOnTheDeersSpineByHerLegSize) {
    const SeatCase& c = GetParam();
    StartWithScenery(LevelType::matchClother_normal);
    // The leg size is set before the touch because the seat is chosen from it during the ride.
    player->leftThigh->transform()->localScale(Vector3(c.legScale, c.legScale, c.legScale));
    GameObject* offer = content::setpieces::AddOffer(PlayerRow(), "vedio_qiLu_1");
    GameObject* spine = At(offer, "lu/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1");
    Touch(player, offer);
    RunTo(4.6f);
    // The seats are local positions, so they mean something only under the right parent. The test
    // stops here if she hangs elsewhere.
    ASSERT_EQ(player->characterModePar->transform()->parent()->gameObject(), spine);
    if (c.seated)
        EXPECT_EQ(player->characterModePar->transform()->localPosition(), c.seat);
    else
        EXPECT_NE(player->characterModePar->transform()->localPosition(), Vector3(0.49f, 1.234f, 0));
}

// Leg scales 1, 0.5 and 1.5 each have a seat of their own. 0.75 lies between two of them and shows
// that sizes are not rounded to the seat for scale 1.
INSTANTIATE_TEST_SUITE_P(Table, DeerSeats,
                         ::testing::Values(SeatCase{1, true, Vector3(0.49f, 1.234f, 0)},
                                           SeatCase{0.5f, true, Vector3(0.449f, 0.829f, 0)},
                                           SeatCase{1.5f, true, Vector3(0.58f, 1.78f, 0)},
                                           SeatCase{0.75f, false, {}}));

TEST_F(Rides, TheDeerStandsUpTakesTheGirlAndLeapsOntoTheSpecialRoad) {
    StartWithScenery(LevelType::matchClother_normal);
    GameObject* offer = content::setpieces::AddOffer(PlayerRow(), "vedio_qiLu_1");
    auto* loop = offer->GetComponent<Vedio_Lu>();
    GameObject* deer = At(offer, "lu");
    GameObject* smoke = At(offer, "tx/tx_smoke");
    Animator* deerAnimator = deer->GetComponent<Animator>();
    RunTo(0.5f);
    // The deer's loop first gets half a second to run, then the clock is marked, so the times
    // below count from the touch.
    Mark();
    const float speed = player->playerSumMoveSpeed;
    const float rivalSpeed = rival->playerSumMoveSpeed;
    // She comes with her footsteps sounding and a shield on.
    player->jiaoBuAudioSource->Play();
    GameObject* shield = setpiecetest::Node(player->characterModePar.get(), "huDun");
    player->huDunObj = shield;
    Touch(player, offer);
    EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying());
    EXPECT_FALSE(loop->canLoop);
    EXPECT_TRUE(deerAnimator->GetBool("toTang2")) << "lying down: she was not in \"tang\"";
    EXPECT_FALSE(player->canControl);
    EXPECT_TRUE(Plays(player->charaMode.get(), "Idle"));
    RunTo(0.51f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "shengShou"));
    // The height difference is dropped, since she turns only about the upright axis. With it, a
    // deer lower or higher than her would spoil the angle.
    const Vector3 toDeer = deer->transform()->position() - Body(player)->position();
    EXPECT_NEAR(Vector3::Angle(Body(player)->forward(), Vector3(toDeer.x, 0, toDeer.z)), 0, 0.5f);
    RunTo(1.32f);
    EXPECT_TRUE(setpiecetest::InState(deerAnimator, "Stand up"));
    EXPECT_FALSE(At(offer, "Audio Source")->GetComponent<DongWuShouShangAudio>()->canPlay);
    RunTo(3.56f);
    EXPECT_TRUE(setpiecetest::InState(deerAnimator, "idle"));
    // The deer is on its feet but still part of the offer. It changes parent about a second later,
    // when she mounts.
    EXPECT_EQ(deer->transform()->parent()->gameObject(), offer);
    RunTo(4.57f);
    // Mounted and leaping.
    EXPECT_EQ(deer->transform()->parent(), player->zaiJuModePar->transform());
    EXPECT_TRUE(Plays(player->charaMode.get(), "qiLu"));
    EXPECT_TRUE(setpiecetest::InState(deerAnimator, "jump_1"));
    EXPECT_FALSE(RainbowStarsOn()) << "not before she lands";
    EXPECT_FALSE(At(offer, "ui")->activeSelf());
    EXPECT_EQ(smoke->transform()->parent(), level->transform()) << "the smoke left for the level object";
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(shield->activeSelf()) << "the shield is hidden for the ride";
    EXPECT_TRUE(SoundPlayed("bianShengClip"));
    EXPECT_TRUE(At(level, "SpecialChangeScene/after")->activeSelf());
    EXPECT_FALSE(At(level, "SpecialChangeScene/before")->activeSelf());
    EXPECT_FLOAT_EQ(rival->playerSumMoveSpeed, rivalSpeed * 1.3f);
    // The trail's pointer is kept, so the checks at the landing and after it follow the same
    // object as it goes off and on.
    GameObject* trail = At(player->player.get(), "txPar/tangGuoTxPar");
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->activeSelf()) << "the candy trail shows through the leap";
    RunTo(4.85f);
    EXPECT_TRUE(setpiecetest::InState(deerAnimator, "run"));
    EXPECT_FALSE(player->canControl);
    // She holds on through the leap: the landing's own steps show in its frame, her run takes over after it.
    player->auToRun = true;
    while (player->zuoQiMode.get() != deer && clock < 7) RunTo(clock + dt);
    // Mounting at 4.53 plus a leap of 1.933 gives 6.463. The loop sees the landing only at a
    // frame's end, and 0.02 leaves room for one frame of about 0.017.
    EXPECT_NEAR(clock, 4.53f + 1.933f, 0.02f);
    EXPECT_EQ(player->playerSum->transform()->position(),
              At(level, "scenes/specialRoad/caiHongQiao_1/Points/startPoint")->transform()->position());
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayUpdateAni);
    EXPECT_FALSE(trail->activeSelf());
    // In the landing frame the deer stands. It runs only when her own update has taken over, which
    // the check a few frames later shows.
    EXPECT_TRUE(setpiecetest::InState(deerAnimator, "idle"));
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, speed * 2);
    EXPECT_TRUE(RainbowStarsOn()) << "the rainbow's stars sparkle on her as she lands";
    EXPECT_TRUE(SoundPlayed("luJiaoClip")) << "the deer's call";
    RunTo(clock + 0.05f);
    EXPECT_TRUE(trail->activeSelf()) << "the candy trail shows again while she rides on";
    EXPECT_TRUE(setpiecetest::InState(deerAnimator, "run"));
    player->auToRun = false;
    RunTo(clock + 0.05f);
    EXPECT_TRUE(setpiecetest::InState(deerAnimator, "idle")) << "the deer stands when she does";
}

// A deer offer without its deer gives the girl back at once; a level without the special road lands her where she
// is, on the deer. Each logs what is missing.
TEST_F(Rides, ADeerOfferWithoutItsDeerGivesTheGirlBack) {
    Start(5, LevelType::matchClother_normal);
    GameObject* offer = content::setpieces::AddOffer(PlayerRow(), "vedio_qiLu_1");
    DestroyImmediate(At(offer, "lu"));
    LogCapture log;
    // No time is run after this: the missing deer is noticed within the touch, so control must be
    // back before the next frame.
    Touch(player, offer);
    EXPECT_TRUE(log.Contains("deer ride: the offer has no \"lu\""));
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayUpdateAni);
}

TEST_F(Rides, WithoutTheSpecialRoadTheDeerLandsWhereSheIs) {
    Start(5, LevelType::matchClother_normal);
    GameObject* offer = content::setpieces::AddOffer(PlayerRow(), "vedio_qiLu_1");
    GameObject* deer = At(offer, "lu");
    const float speed = player->playerSumMoveSpeed;
    LogCapture log;
    Touch(player, offer);
    // 4.6 is just past the mounting and well before a normal landing at about 6.46. Finding the
    // speed doubled and the deer as her mount here shows that the leap is skipped when it has no
    // goal.
    RunTo(4.6f);
    EXPECT_TRUE(log.Contains("deer ride: the level has no special road start"));
    EXPECT_EQ(deer->transform()->parent(), player->zaiJuModePar->transform());
    EXPECT_EQ(player->zuoQiMode.get(), deer);
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayUpdateAni);
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, speed * 2);
}

TEST_F(Rides, WithTheSoundOffTheRidesRunSilently) {
    // Switched off before the level starts, so the scene's own water sound is covered as well as
    // the clips played during the rides.
    root->saveManager->IsOpenSound(false);
    StartWithScenery(LevelType::carLevel);
    Touch(player, content::setpieces::AddOffer(PlayerRow(), "touHaiMaTrigger_1"));
    Touch(player, content::setpieces::AddOffer(Row("playerLine", 5), "vedio_qiLu_1"));
    // Seven seconds go past the deer's landing at about 6.46, the latest event in these rides, so
    // a sound at any stage would have been noticed.
    RunTo(7);
    EXPECT_FALSE(SoundPlayed("bianShengClip"));
    EXPECT_FALSE(SoundPlayed("luJiaoClip"));
    EXPECT_FALSE(sea->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(player->canControl);
}

struct MidRideCase {
    const char* offer;
    LevelType kind;
    // Seconds on the test clock, which starts with the touch in this test.
    float destroyAt;
};

class DestroyedMidRide : public Rides, public ::testing::WithParamInterface<MidRideCase> {};

TEST_P(DestroyedMidRide, NothingRunsOnAfterTheLevelIsGone) {
    const MidRideCase& c = GetParam();
    StartWithScenery(c.kind);
    Touch(player, content::setpieces::AddOffer(PlayerRow(), c.offer));
    // The ten further seconds outlast both rides, so a delayed step left behind would come due and
    // meet objects that are gone.
    DestroyAtAndRunOn(c.destroyAt, 10);
    // A tween that outlived the level would still be counted here even if it had done no visible
    // harm.
    EXPECT_EQ(tw::ActiveCount(), 0);
}

// Each time falls in a different stage. For the swimming start they are 1 while the swim sound
// fades, 2.6 after the crying stops and 3.5 between smoke and mounting. In the boat, 0.3 is while
// she is hidden. For the deer they are 0.3 before she reaches out, 2 while it stands up and 5 in
// the leap, which lasts from 4.53 to about 6.46.
INSTANTIATE_TEST_SUITE_P(Table, DestroyedMidRide,
                         ::testing::Values(MidRideCase{"touHaiMaTrigger_1", LevelType::matchClother_normal, 1},
                                           MidRideCase{"touHaiMaTrigger_1", LevelType::matchClother_normal, 2.6f},
                                           MidRideCase{"touHaiMaTrigger_1", LevelType::matchClother_normal, 3.5f},
                                           MidRideCase{"touHaiMaTrigger_1", LevelType::carLevel, 0.3f},
                                           MidRideCase{"vedio_qiLu_1", LevelType::matchClother_normal, 0.3f},
                                           MidRideCase{"vedio_qiLu_1", LevelType::matchClother_normal, 2},
                                           MidRideCase{"vedio_qiLu_1", LevelType::matchClother_normal, 5}));

}  // namespace
