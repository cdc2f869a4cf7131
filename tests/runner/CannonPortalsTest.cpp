// The cannon hand-over and the portals on the virtual clock: the climb into the barrel up to the cannon screen
// (and its shot back onto the track), the bonus road's portals in and out, the rival's portal, and levels
// destroyed in the middle of each.
#include "content/runner/AttractionContent.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_ResultUI.h"
#include "sdk/VellUtils.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using runnertest::At;
using setpiecetest::Plays;
using setpiecetest::SetPieceTest;

namespace {

// Sets up what the cannon and portal tests share: no ads, a hidden cannon screen for the cannon to
// open, and the main game screen showing, so that the hand-over between the two screens can be
// seen.
class CannonPortals : public SetPieceTest {
protected:
    void SetUp() override {
        SetPieceTest::SetUp();
        VellUtils::openAd = false;
        GameObject* cannonScreen = GameObject::Create("daPaoUI");
        cannonScreen->SetActive(false);
        root->daPaoUI = cannonScreen->AddComponent<KO_DaPaoUI>();
        // Cleared before the object is switched on, so that the screen already finds the flag off
        // when it is enabled.
        root->main_Game_UI->canEnableInit = false;
        root->main_Game_UI->gameObject()->SetActive(true);
    }
    // The path must exist, as the result of the lookup is used unchecked.
    Vector3 WorldOf(GameObject* go, const std::string& path) { return At(go, path)->transform()->position(); }
};

// ---- the cannon ----

TEST_F(CannonPortals, TheGirlClimbsIntoTheBarrelAndTheCannonScreenTakesOver) {
    Start(5, LevelType::matchClother_normal);
    // She runs into it: her steps sound until the cannon takes her.
    input->PointerDown(Vector2(500, 500)).Wait();
    RunTo(0.1f);
    // Running and sounding steps are required first, so that Idle and silence after the touch are
    // real changes.
    ASSERT_TRUE(Plays(player->charaMode.get(), "Run"));
    ASSERT_TRUE(player->jiaoBuAudioSource->isPlaying());
    // The times given to RunTo from here on count from this mark, practically from the touch.
    Mark();
    GameObject* cannon = content::setpieces::AddCannon(PlayerRow());
    GameObject* barrel = At(cannon, "models/paoTong");
    GameObject* shield = GameObject::Create("huDun");
    shield->transform()->SetParent(player->characterModePar->transform(), false);
    player->huDunObj = shield;
    player->hasHuDun = true;
    // Turned by 35 degrees and 1.2 off the middle, so that the climb has both a heading and a
    // place to correct.
    Body(player)->localEulerAngles(Vector3(0, 35, 0));
    Body(player)->localPosition(Vector3(1.2f, 0, 0));
    Touch(player, At(cannon, "daPaoTrigger_1"));
    // These checks follow the touch without any time passing: control, the shield, the pose and
    // the step sound all change in the contact.
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(player->canPlayUpdateAni);
    EXPECT_FALSE(shield->activeSelf());
    EXPECT_TRUE(player->hasHuDun) << "hidden, not lost";
    EXPECT_EQ(root->daPaoUI->daPaoSumObj.get(), cannon);
    EXPECT_TRUE(Plays(player->charaMode.get(), "Idle"));
    EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying());
    RunTo(0.2f);
    // The barrel has to reach its loading pose before the jump begins, which the next check finds
    // under way at 0.25 s.
    EXPECT_EQ(barrel->transform()->rotation(), At(cannon, "models/paoTongPoint/paoTong_zhuangTian")->transform()->rotation());
    RunTo(0.25f);
    EXPECT_TRUE(Plays(player->charaMode.get(), "xiaoTiao_1_1"));
    RunTo(0.6f);
    EXPECT_EQ(player->cameraOffset, Vector3(0, 0.77f, -4.77f));
    EXPECT_TRUE(Plays(player->charaMode.get(), "xiaoTiao_1_2"));
    // She jumps from the side she ran on to the middle of the runner, and so into the barrel's mouth.
    RunTo(1.05f);
    // She still hangs on the runner here; the change of parent comes between 1.05 s and 1.11 s,
    // once she is at its middle.
    EXPECT_EQ(Body(player)->parent(), player->playerSum->transform());
    EXPECT_NEAR(Body(player)->localPosition().magnitude(), 0, 0.01f);
    RunTo(1.11f);
    EXPECT_EQ(Body(player)->parent(), barrel->transform());
    EXPECT_EQ(Body(player)->localScale(), Vector3::one() * 0.6f);
    // She climbed in straight: turned as the runner, though she came turned.
    EXPECT_LT(Quaternion::Angle(Body(player)->rotation(), player->playerSum->transform()->rotation()), 0.1f);
    // The runner itself now stands at the first jump point, while the body goes on alone to the
    // second one, reached by 1.42 s.
    EXPECT_EQ(player->playerSum->transform()->position(), WorldOf(barrel, "paoTongMode/playerPoint_jumpIn_1"));
    RunTo(1.42f);
    EXPECT_EQ(Body(player)->position(), WorldOf(barrel, "paoTongMode/playerPoint_jumpIn_2"));
    EXPECT_TRUE(Plays(player->charaMode.get(), "Idle"));
    // The screen must not open while she is still climbing; it replaces the main game screen
    // between this check and the one at 1.64 s.
    EXPECT_FALSE(root->daPaoUI->gameObject()->activeSelf());
    RunTo(1.64f);
    EXPECT_EQ(At(cannon, "models/lunPanPar")->transform()->localScale(), Vector3::one());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_TRUE(root->daPaoUI->gameObject()->activeSelf());
    RunTo(1.8f);
    // The barrel reaches its shooting pose only after the cannon screen is up, so the two overlap.
    EXPECT_EQ(barrel->transform()->rotation(), At(cannon, "models/paoTongPoint/paoTong_shoot")->transform()->rotation());
    EXPECT_EQ(player->cameraOffset, Vector3(0, 0.77f, -4.77f)) << "the camera holds until the screen moves it";
    // The hand-over does not give control back. That comes with the landing after the shot, as the
    // next test shows.
    EXPECT_FALSE(player->canControl);
}

TEST_F(CannonPortals, TheCannonScreensShotPaysTheTopPrizeAndLandsTheGirlOnTheTrack) {
    Start(5, LevelType::matchClother_normal);
    GameObject* hud = GameObject::Create("gameUIHost");
    (void)hud;
    GameObject* cannon = content::setpieces::AddCannon(PlayerRow());
    Touch(player, At(cannon, "daPaoTrigger_1"));
    // Past the 1.64 s at which the climb test finds the cannon screen open, so the shot can be
    // fired.
    RunTo(1.7f);
    ASSERT_TRUE(root->daPaoUI->gameObject()->activeSelf());
    const int32_t coins = root->saveManager->CurrMoney();
    int32_t prize = 0;
    // The marker is the result and its prize comes back through the second argument; without a
    // marker the sum below would prove nothing.
    ASSERT_NE(KO_DaPaoUI::TopPrizeMarker(cannon, prize), nullptr);
    EXPECT_GT(prize, 0);
    root->gameUI->canEnableInit = false;
    if (!root->tipUI) root->tipUI = tipUI;
    root->daPaoUI->Btn_Shoot();
    // The prize is paid on the press of the button, before the flight has run.
    EXPECT_EQ(root->saveManager->CurrMoney(), coins + prize);
    // 1.7 s have already passed, so the flight gets 2.1 s more and the checks are made at 3.8 s.
    RunTo(1.7f + 0.2f + 1.8f + 0.1f);
    EXPECT_TRUE(player->canControl);
    EXPECT_EQ(player->playerSum->transform()->position(),
              WorldOf(cannon, "models/paoTong/paoTongMode/playerPoint_shoot_3"));
    // The landing undoes the climb: the body leaves the barrel for the runner and grows from 0.6
    // back to full size.
    EXPECT_EQ(Body(player)->parent(), player->playerSum->transform());
    EXPECT_EQ(Body(player)->localScale(), Vector3::one());
}

// ---- the bonus road's portals ----

// A cannon that lacks a part, or whose screen is missing (""), could never hand the runner on: the player's level
// ends as lost, the rival runs on.
class CannonWithoutAPart : public CannonPortals, public ::testing::WithParamInterface<const char*> {};

TEST_P(CannonWithoutAPart, EndsThePlayersLevelAsLostAndLetsTheRivalRunOn) {
    KO_ResultUI* result = runnertest::Screen<KO_ResultUI>("levelResultUI");
    root->levelResultUI = result;
    // Kept before the root lets go of it, so that the last check can still ask whether the screen
    // stayed hidden.
    KO_DaPaoUI* screen = root->daPaoUI.get();
    if (!*GetParam()) root->daPaoUI = {};
    Start(5, LevelType::matchClother_normal);
    // The rival goes first, so that this half is over before the player's loss ends the level.
    // Each runner gets a cannon of its own with the same part taken away.
    for (LevelCharacter* runner : {rival, player}) {
        GameObject* cannon = content::setpieces::AddCannon(Row(runner->isPlayer ? "playerLine" : "aiLine", 3));
        // Removed at once, so that the part is already gone when the runner touches the trigger.
        if (*GetParam()) DestroyImmediate(At(cannon, GetParam()));
        Touch(runner, At(cannon, "daPaoTrigger_1"));
        // Counted from the present clock, because the second runner starts when three seconds are
        // already used up.
        RunTo(clock + 3);
    }
    EXPECT_TRUE(rival->canControl);
    EXPECT_TRUE(rival->canPlayUpdateAni);
    EXPECT_FALSE(player->canControl);
    EXPECT_TRUE(result->gameObject()->activeSelf());
    EXPECT_FALSE(result->isWin);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

// Four parts are taken away in turn; the empty string leaves the cannon whole and removes the
// screen instead.
INSTANTIATE_TEST_SUITE_P(Table, CannonWithoutAPart,
                         ::testing::Values("models/paoTong", "models/paoTong/paoTongMode/playerPoint_jumpIn_1",
                                           "models/paoTong/paoTongMode/playerPoint_jumpIn_2",
                                           "models/paoTongPoint/paoTong_zhuangTian", ""));

TEST_F(CannonPortals, TheEntryPortalTakesTheGirlToTheBonusRoadAndTheExitBringsHerBack) {
    Start(30, LevelType::carLevel, false);
    content::setpieces::AddCarBonusRoad(level, Vector3(200, 0, 10));
    GameObject* entry = content::setpieces::AddOffer(PlayerRow(), "tx_chuangSongMen_in_trigger");
    // The helper returns the trigger, while the points and the visible portal belong to its
    // parent.
    GameObject* portal = entry->transform()->parent()->gameObject();
    // The bonus road starts turned: she takes its heading, and the exit gives her the level's back.
    Transform* start = At(level, "carLevel_jiangLiLevel/points/playerStartPoint")->transform();
    start->eulerAngles(Vector3(0, 90, 0));
    GameObject* tracks = At(player->zuoQiMode.get(), "addObjs/cheHens");
    ASSERT_TRUE(tracks && tracks->activeSelf());
    // Read now, because the portal is switched off later in the trip.
    const Vector3 centre = WorldOf(portal, "Points/inCenter");
    // Away from the level's origin, so that the place kept is hers.
    player->playerSum->transform()->position(Vector3(0, 0, 12));
    const Vector3 kept = player->playerSum->transform()->position();
    Touch(player, entry);
    // The place is kept at the touch, before the trip moves her; the exit depends on it.
    EXPECT_EQ(player->enter_carLevel_jiangLiLevel_before_playerSum_worldPos, kept);
    EXPECT_FALSE(tracks->activeSelf()) << "no tyre marks through the portal";
    RunTo(0.4f);
    EXPECT_FALSE(player->canControl);
    EXPECT_GT(Quaternion::Angle(Body(player)->localRotation(), Quaternion::identity()), 30) << "she spins in";
    RunTo(0.79f);
    // At 0.79 s the body is at the portal's centre, and by 0.8 s the runner has been moved: she
    // has to be drawn in completely before the jump to the bonus road.
    EXPECT_LT((Body(player)->position() - centre).magnitude(), 0.05f);
    RunTo(0.8f);
    EXPECT_EQ(player->playerSum->transform()->position(), Vector3(200, 0, 10));
    EXPECT_LT(Quaternion::Angle(player->playerSum->transform()->rotation(), start->rotation()), 0.01f);
    EXPECT_FALSE(portal->activeSelf());
    ASSERT_NE(RenderSettings::skyboxMaterial(), nullptr);
    EXPECT_EQ(RenderSettings::skyboxMaterial()->name, "carJiangLiSkyBox");
    // She comes out small and 5 behind the runner, then glides to its middle and grows to full
    // size by 1.61 s, when control returns.
    EXPECT_EQ(Body(player)->localPosition(), Vector3(0, 0, -5));
    EXPECT_EQ(Body(player)->localScale(), Vector3::one() * 0.6f);
    RunTo(1.61f);
    EXPECT_EQ(Body(player)->localPosition(), Vector3::zero());
    EXPECT_EQ(Body(player)->localScale(), Vector3::one());
    EXPECT_EQ(Body(player)->localRotation(), Quaternion::identity());
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(tracks->activeSelf());

    GameObject* exit = content::setpieces::AddExitPortal(Row("playerLine", 9));
    // Decides which sky the exit must bring back: 4 leads to skyBox_mainScene_4.
    mainUI->curSkyBoxId = 4;
    // The return trip is timed from zero again, with the same steps: moved by 0.8 s, in control by
    // 1.61 s.
    Mark();
    Touch(player, exit);
    EXPECT_FALSE(player->canControl);
    RunTo(0.8f);
    EXPECT_EQ(player->playerSum->transform()->position(), kept);
    ASSERT_NE(RenderSettings::skyboxMaterial(), nullptr);
    EXPECT_EQ(RenderSettings::skyboxMaterial()->name, "skyBox_mainScene_4") << "the level's own sky is back";
    // The road's heading of 90 degrees must be gone as well, or she would run across the track.
    EXPECT_EQ(player->playerSum->transform()->rotation(), Quaternion::identity());
    EXPECT_FALSE(exit->transform()->parent()->gameObject()->activeSelf());
    RunTo(1.61f);
    EXPECT_TRUE(player->canControl);
    EXPECT_EQ(Body(player)->localScale(), Vector3::one());
    EXPECT_EQ(Body(player)->localPosition(), Vector3::zero());
    EXPECT_LT(Quaternion::Angle(Body(player)->localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(CannonPortals, AnExitWithoutItsEntryLeavesTheGirlWhereSheIs) {
    Start(30, LevelType::carLevel, false);
    GameObject* exit = content::setpieces::AddExitPortal(Row("playerLine", 4));
    RunTo(0.3f);
    const Vector3 here = player->playerSum->transform()->position();
    // Must exist before the touch, as the message is wanted from the contact on.
    LogCapture log;
    Touch(player, exit);
    Mark();
    // Longer than a whole trip of 1.61 s, so a late move would be noticed.
    RunTo(1.7f);
    EXPECT_EQ(player->playerSum->transform()->position(), here);
    EXPECT_TRUE(log.Contains("an exit without its entry"));
    EXPECT_TRUE(player->canControl);
}

TEST_F(CannonPortals, TheRivalsPortalMovesTheRivalAndTheGirlPassesIt) {
    Start(5, LevelType::matchClother_normal);
    GameObject* forRival = content::setpieces::AddRivalPortal(Row("aiLine", 3), Vector3(0, 0, 25));
    GameObject* onPlayerLine = content::setpieces::AddRivalPortal(PlayerRow(), Vector3(0, 0, 25));
    // The target is taken before the trip, while the portal is sure to be as it was built.
    const Vector3 out = WorldOf(forRival->transform()->parent()->gameObject(), "Points/outPoint");
    Touch(player, onPlayerLine);
    EXPECT_TRUE(player->canControl);
    // The player's touch uses the portal up without moving her: its collider goes off and she
    // keeps control.
    EXPECT_FALSE(onPlayerLine->GetComponent<Collider>()->enabled());
    Touch(rival, forRival);
    EXPECT_FALSE(rival->canControl);
    // The two checks around 1.3 s pin the moment: control is still away at 1.29 s, and by 1.3 s
    // the rival is out, full-sized, straight and in control together.
    RunTo(1.29f);
    EXPECT_FALSE(rival->canControl);
    RunTo(1.3f);
    EXPECT_EQ(rival->playerSum->transform()->position(), out);
    EXPECT_EQ(Body(rival)->localScale(), Vector3::one());
    EXPECT_EQ(Body(rival)->localPosition(), Vector3::zero());
    EXPECT_EQ(Body(rival)->localRotation(), Quaternion::identity());
    EXPECT_TRUE(rival->canControl);
}

// A portal that lacks a point it moves the runner to logs what it lacks and leaves her where she is, in control.
struct MissingPointCase {
    const char* portal;   // "entry", "exit" or "rival"
    const char* missing;  // below the portal; "" when the level lacks the bonus road
    // Part of the expected log line; the test looks for it with Contains.
    const char* logged;
};

class PortalWithoutItsPoint : public CannonPortals, public ::testing::WithParamInterface<MissingPointCase> {};

TEST_P(PortalWithoutItsPoint, LogsWhatItLacksAndLeavesTheRunnerWhereSheIs) {
    const MissingPointCase& c = GetParam();
    Start(30, LevelType::carLevel, true);
    const std::string portal = c.portal;
    LevelCharacter* runner = portal == "rival" ? rival : player;
    GameObject* trigger = portal == "entry"  ? content::setpieces::AddOffer(PlayerRow(), "tx_chuangSongMen_in_trigger")
                          : portal == "exit" ? content::setpieces::AddExitPortal(PlayerRow())
                                             : content::setpieces::AddRivalPortal(Row("aiLine", 3), Vector3(0, 0, 20));
    // The entry's row has nothing to remove: what it lacks is the bonus road, which this test does
    // not build.
    if (*c.missing) DestroyImmediate(At(trigger->transform()->parent()->gameObject(), c.missing));
    const Vector3 here = runner->playerSum->transform()->position();
    LogCapture log;
    Touch(runner, trigger);
    // Only the entry makes its trip: it lacks the other side, not its own centre.
    if (portal == "entry") RunTo(1.7f);
    EXPECT_TRUE(log.Contains(c.logged)) << portal;
    EXPECT_TRUE(runner->canControl) << portal;
    // Staying put matters as much as the log: a runner moved to a point that is not there would
    // leave the track.
    EXPECT_EQ(runner->playerSum->transform()->position(), here) << portal;
}

// Both rival rows expect the same words, whichever of the two points is gone.
INSTANTIATE_TEST_SUITE_P(
    Table, PortalWithoutItsPoint,
    ::testing::Values(MissingPointCase{"entry", "",
                                       "the level has no \"carLevel_jiangLiLevel/points/playerStartPoint\""},
                      MissingPointCase{"exit", "Points/inCenter", "portal: no \"Points/inCenter\""},
                      MissingPointCase{"rival", "Points/inCenter", "rival's portal: no \"Points/inCenter\""},
                      MissingPointCase{"rival", "Points/outPoint", "rival's portal: no \"Points/inCenter\""}));

// A set piece and the moment, in seconds, at which the level is destroyed under it.
struct MidCase {
    const char* piece;
    float destroyAt;
};

class DestroyedMidTrip : public CannonPortals, public ::testing::WithParamInterface<MidCase> {};

TEST_P(DestroyedMidTrip, NothingRunsOnAfterTheLevelIsGone) {
    const MidCase& c = GetParam();
    Start(30, LevelType::carLevel, true);
    // Built for every case, so that the entry has somewhere to lead when its trip is cut off.
    content::setpieces::AddCarBonusRoad(level, Vector3(200, 0, 10));
    const std::string piece = c.piece;
    if (piece == "cannon")
        Touch(player, At(content::setpieces::AddCannon(PlayerRow()), "daPaoTrigger_1"));
    else if (piece == "entry")
        Touch(player, content::setpieces::AddOffer(PlayerRow(), "tx_chuangSongMen_in_trigger"));
    else if (piece == "exit")
        Touch(player, content::setpieces::AddExitPortal(PlayerRow()));
    else
        Touch(rival, content::setpieces::AddRivalPortal(Row("aiLine", 3), Vector3(0, 0, 20)));
    // After the destruction the clock runs on by 5, longer than any of these trips, so that every
    // step still waiting would have its turn.
    DestroyAtAndRunOn(c.destroyAt, 5);
    // No tween may outlive the level, since it would go on writing to objects that are gone.
    EXPECT_EQ(tw::ActiveCount(), 0);
}

// The moments fall in different phases. The cannon is cut off while the barrel turns, during the
// jump, and after she has become the barrel's child at 1.11 s. The entry is cut off before and
// after the move at 0.8 s, the exit before its move, and the rival before coming out at 1.3 s.
INSTANTIATE_TEST_SUITE_P(Table, DestroyedMidTrip,
                         ::testing::Values(MidCase{"cannon", 0.1f}, MidCase{"cannon", 0.5f}, MidCase{"cannon", 1.2f},
                                           MidCase{"entry", 0.4f}, MidCase{"entry", 1.2f}, MidCase{"exit", 0.5f},
                                           MidCase{"rival", 0.6f}));

}  // namespace
