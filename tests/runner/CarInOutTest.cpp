// Getting into and out of the car: the jump in at the start, the get-out walk at the finish, the plane's and
// the UFO's drop-off, the first level's car stretch for the player and the rival, the hop and the rainbow jump,
// and a level left in the middle of any of them.
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "content/runner/TrackContent.h"
#include "content/runner/TrackParts.h"
#include "foundation/EventCenter.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_ResultUI.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;

namespace {

// at is relative to the parent: the node is attached without keeping its world place and then gets
// its local position.
GameObject* Node(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(at);
    return go;
}

// The name of the state playing on layer 0, which the tests compare to follow her through each
// step.
std::string State(LevelCharacter* r) { return r->animator->GetCurrentAnimatorStateInfo(0).name; }

// No level is started here, because the tests need different ones and some go through several.
// Each test loads its own, and Platform and ToCar then add what an ending or a boarding needs.
class CarInOut : public CarTest {
protected:
    // A car finish platform at z, as the first platform of the level.
    GameObject* Platform(float z) {
        // The parts carry the walkways and the plane and UFO points that the endings look for by
        // path. Entering the platform in mainUI makes it the level's first one.
        GameObject* p = Node(level, "endTai_car", Vector3(0, 0, z));
        content::trackpieces::AddCarPlatformParts(p);
        mainUI->endLeiTai_1 = p;
        return p;
    }
    // The change is given one short step to take hold before the caller goes on with the new car.
    void ToCar(LevelCharacter* r, int id) {
        r->CarLevel_ChangeZaiJu("car", id, {});
        Seconds(0.02f);
    }
};

TEST_F(CarInOut, TheGirlJumpsIntoEachKindOfCarAndGetsControlWhenSeated) {
    // visible tells whether she can still be seen once seated: yes on cars 2 and 9, no inside car
    // 5.
    struct Case {
        int car;
        bool visible;
    };
    for (const Case& c : {Case{2, true}, Case{9, true}, Case{5, false}}) {
        // Each car gets a freshly loaded level, as the opening scene is played from its start each
        // time.
        LoadLevel(22, LevelType::carLevel);
        // The car is changed before the opening scene starts, so that she jumps into this one.
        ToCar(player, c.car);
        // She starts in a long skirt and tails, which only the cars she sits inside hide.
        player->isStartDressLongSkit = player->isStartDressOtherDownbodys = true;
        player->StartCarLevelScene();
        StartPlay();
        EXPECT_EQ(State(player), "carJumping");
        if (c.car == 2 || c.car == 9) {
            // Landed on the two- and three-wheeler she sits on its seat point while it slides in, having turned
            // on the way up to face ahead.
            Seconds(0.74f);
            // At 0.74 s she hangs below the car's seat point. Later she must be back under her own
            // holder, so the seat is only a stop on the way.
            Transform* girl = player->characterModePar->transform();
            EXPECT_EQ(girl->parent()->gameObject()->name, "point_playerSit") << c.car;
            EXPECT_LT(Quaternion::Angle(girl->rotation(), player->ModePar->transform()->rotation()), 0.5f) << c.car;
            // The exact pose is checked for the motorbike only; for car 9 the parent and the
            // direction are enough.
            if (c.car == 2) {
                // On the motorbike upright at scale 1.
                EXPECT_EQ(girl->localPosition(), Vector3::zero());
                EXPECT_EQ(girl->localEulerAngles(), Vector3::zero());
                EXPECT_EQ(girl->localScale(), Vector3::one());
            }
            // 0.74 + 0.3 = 1.04 s, the same moment the other branch reaches in one wait. From
            // there the checks are shared: no control yet, but control 0.1 s later.
            Seconds(0.3f);
        } else {
            Seconds(1.04f);
        }
        EXPECT_FALSE(player->canControl) << c.car;
        Seconds(0.1f);
        EXPECT_TRUE(player->canControl) << c.car;
        EXPECT_EQ(player->characterModePar->activeSelf(), c.visible) << c.car;
        // Once control is hers, she and the car are back in their usual places: she under ModePar,
        // the car's holder at its zero position.
        EXPECT_EQ(player->characterModePar->transform()->parent(), player->ModePar->transform()) << c.car;
        EXPECT_EQ(player->zaiJuModePar->transform()->localPosition(), Vector3::zero()) << c.car;
        EXPECT_EQ(State(player), c.car == 5 ? "sitInCar_fourLuns_1" : "sitInCar_twoLuns") << c.car;
        EXPECT_EQ(player->longSkits->activeSelf(), c.car != 5) << c.car;
        EXPECT_EQ(player->OtherDownBodys->activeSelf(), c.car != 5) << c.car;
        // The level is removed before the next car loads, with a short step in between so the
        // passes do not overlap.
        DestroyLevel();
        Seconds(0.02f);
    }
}

TEST_F(CarInOut, GettingOutTakesTheWalkwayOfTheCarKindAndWinsAfterFourSeconds) {
    // door is the time in seconds before she begins to get out. It is 0 for the motorbike, which
    // therefore has no seated pose to check.
    struct Case {
        int car;
        const char* walkway;
        const char* animation;
        float door;
        const char* sit;  // while the door opens
    };
    // Car 9 shares walkway and animation with the motorbike but has a door that takes a second;
    // car 3 uses the four-wheeler's way out.
    for (const Case& c : {Case{2, "playerPaths_motuo", "xiaChe_twoLuns", 0, nullptr},
                          Case{9, "playerPaths_motuo", "xiaChe_twoLuns", 1, "sitInCar_twoLuns"},
                          Case{3, "playerPaths_fourLun", "xiaChe_fourceLuns", 1, "sitInCar_fourLuns_1"}}) {
        LevelCharacter* r = StartCarLevel();
        ToCar(r, c.car);
        GameObject* platform = Platform(40);
        // Cleared so that only this pass can set the win, and dance 3 is chosen so that the final
        // state has a known name.
        root->levelResultUI->isWin = false;
        root->saveManager->CurrDance(3);
        // She started in a long skirt, which the car hid.
        r->isStartDressLongSkit = true;
        r->longSkits->SetActive(false);
        // She is put into Idle first. If the seated pose is seen after XiaChe, it was XiaChe that
        // set it.
        ProjectCommonFun::CharacterPlayeAni(r->charaMode.get(), "Idle", 0, false);
        // A reference of the test's own, because XiaChe clears r's field and the sound must still
        // be examined afterwards.
        Ref<AudioSource> engineSound(r->faDongJiAudioSource);
        ASSERT_TRUE(engineSound) << c.car;
        r->XiaChe();
        EXPECT_FALSE(r->faDongJiAudioSource);
        EXPECT_FALSE(engineSound->isPlaying()) << c.car;
        EXPECT_EQ(engineSound->clip(), nullptr) << "the engine's source goes back to the sound pool";
        if (c.sit) {
            EXPECT_EQ(State(r), c.sit) << c.car;
        }
        // Just past the door: 0.04 s for the motorbike, 1.04 s for the others. The get-out
        // animation has begun and her skirt is back.
        Seconds(c.door + 0.04f);
        EXPECT_EQ(State(r), c.animation) << c.car;
        EXPECT_TRUE(r->longSkits->activeSelf()) << c.car;
        Seconds(0.5f);
        EXPECT_EQ(State(r), "Run") << c.car;
        // 1.94 s after the door she has reached the walkway's last point, and the win and the
        // chosen dance are both set.
        Seconds(1.4f);
        const Vector3 last = At(platform, std::string(c.walkway) + "/point_3")->transform()->position();
        EXPECT_NEAR((r->characterModePar->transform()->position() - last).magnitude(), 0, 1e-2f) << c.car;
        EXPECT_TRUE(root->levelResultUI->isWin);
        EXPECT_EQ(State(r), "Dance_3") << c.car;
        // The car stays with her at first. About a second into the dance it is handed to the
        // level, so it no longer moves with her.
        EXPECT_EQ(r->zaiJuModePar->transform()->parent(), r->ModePar->transform());
        // Door, get-out point, walkway and one second of dancing.
        Seconds(0.98f);
        EXPECT_EQ(r->zaiJuModePar->transform()->parent(), level->transform()) << c.car;
        DestroyLevel();
        Seconds(0.02f);
    }
}

// At the end of the road the HUD, the level's ambience, the speed trails and the shield go at once, and the bus
// tells whatever listens (the bubble machine) to stop.
TEST_F(CarInOut, TheRoadsEndStopsTheLevelsShowAtOnce) {
    LevelCharacter* r = StartCarLevel();
    GameObject* platform = Platform(40);
    // The platform gets a path with one point, 6 further on, for the finish to lead to.
    Node(Node(platform, "paths"), "1", Vector3(0, 0, 6));
    GameObject* end = content::track::AddFinishTrigger(Node(platform, "triggers"), "carEndTrigger");
    gameUI->canEnableInit = false;
    gameUI->gameObject()->SetActive(true);
    // The sound loops, so it would not stop by itself during the test. If it is silent afterwards,
    // the finish stopped it.
    auto* wind = Node(level, "ambience")->AddComponent<AudioSource>();
    wind->loop(true);
    wind->clip(AudioClip::Create("wind", 5));
    wind->Play();
    // The sound is entered in the player's list of level sounds, through which the finish can
    // reach it.
    r->levelAudioSourceObjs.emplace_back(wind->gameObject());
    r->ShowCarWeiLiu();
    ASSERT_TRUE(r->camFengTx && r->camFengTx->activeSelf());
    GameObject* shield = Node(r->characterModePar.get(), "huDun");
    r->huDunObj = shield;
    // A small listener that counts how often stop is sent, so that a second sending would show up
    // as well.
    struct Stops {
        int heard = 0;
        void OnStop() { ++heard; }
    } bus;
    EventCenter::AddListener(MyEventType::stop, CallBack(&bus, &Stops::OnStop));
    // This goes through the general trigger handling and not straight to a handler, so recognising
    // the finish trigger is tested too. No time passes before the checks.
    r->HandleTriggerContact(end->GetComponent<Collider>());
    // The listener is a local object. It is taken off before anything else runs, or the event
    // centre would keep a callback into an object that ends with the test.
    EventCenter::RemoveListener(MyEventType::stop, CallBack(&bus, &Stops::OnStop));
    EXPECT_FALSE(gameUI->gameObject()->activeSelf());
    EXPECT_FALSE(wind->isPlaying());
    EXPECT_FALSE(r->camFengTx->activeSelf());
    EXPECT_FALSE(shield->activeSelf());
    EXPECT_EQ(bus.heard, 1);
}

TEST_F(CarInOut, ThePlaneAndTheUfoDropTheGirlOffAndFlyAway) {
    LevelCharacter* r = StartCarLevel();
    GameObject* platform = Platform(40);
    r->isStartDressLongSkit = true;
    r->CarLevel_ChangeZaiJu("ufo", 1);
    // Held as a Ref, because the UFO is still examined after it has dropped her and flown off.
    Ref<GameObject> ufo(r->zuoQiMode);
    // Hidden by hand, as a ride would do it, so that seeing it later proves the drop-off brought
    // it back.
    r->longSkits->SetActive(false);
    r->OnCarEndTrigger_ufo_1(platform);
    // The UFO's sequence from here: fall is on at 1.02 s and off at 1.52 s, the win is set by 2.54
    // s and the UFO is hidden by 5.04 s.
    Seconds(1.02f);
    EXPECT_TRUE(At(ufo.get(), "others/fall")->activeSelf());
    EXPECT_TRUE(r->longSkits->activeSelf()) << "she comes down in the skirt she started in";
    Seconds(0.5f);
    EXPECT_FALSE(At(ufo.get(), "others/fall")->activeSelf());
    Seconds(1.02f);
    EXPECT_TRUE(root->levelResultUI->isWin);
    Seconds(2.5f);
    EXPECT_FALSE(ufo->activeSelf());
    // She must end at full size and exactly on point_2, whatever the descent did to her scale and
    // place.
    EXPECT_NEAR(r->characterModePar->transform()->localScale().x, 1, 1e-3f);
    EXPECT_NEAR((r->characterModePar->transform()->position() - At(platform, "ufoPoints/point_2")->transform()->position()).magnitude(),
                0, 1e-3f);

    DestroyLevel();
    Seconds(0.02f);
    // The plane gets a level of its own. r and platform pointed into the old one and have to be
    // assigned again.
    r = StartCarLevel();
    platform = Platform(40);
    r->CarLevel_ChangeZaiJu("feiXingQi", 1);
    Ref<GameObject> plane(r->zuoQiMode);
    root->levelResultUI->isWin = false;
    r->OnCarEndTrigger_FeiXingQi_1(platform);
    // The plane is quicker: at point_2 by 1.12 s, the win by 1.34 s and the plane hidden by 2.64
    // s.
    Seconds(1.12f);
    EXPECT_NEAR((r->player->transform()->position() - At(platform, "feiXingQiPoints/point_2")->transform()->position()).magnitude(),
                0, 1e-3f);
    Seconds(0.22f);
    EXPECT_TRUE(root->levelResultUI->isWin);
    Seconds(1.3f);
    EXPECT_FALSE(plane->activeSelf());
}

// A car ending that lacks what it walks or flies her to still ends in her dance and the win, logging what the
// level lacked.
struct LackingCase {
    const char* ride;
    const char* missing;  // "platform", "xiaCheDian", or a path below the platform
    const char* logged;   // null: nothing
};

// Adds a parameter to the car tests, so one test body runs once for each row of the table.
class CarEndingLacking : public CarInOut, public ::testing::WithParamInterface<LackingCase> {};

TEST_P(CarEndingLacking, StillEndsInTheDanceAndTheWin) {
    const LackingCase& c = GetParam();
    LevelCharacter* r = StartCarLevel();
    const std::string missing = c.missing;
    // Without a platform the null pointer itself is handed to the plane or UFO ending; XiaChe
    // takes no argument and has to find the platform by itself.
    GameObject* platform = missing == "platform" ? nullptr : Platform(40);
    // Destroyed immediately, because the ending starts in the same step and must already find the
    // part missing.
    if (platform && missing != "xiaCheDian") DestroyImmediate(At(platform, missing));
    if (missing == "xiaCheDian") r->xiaCheDian = nullptr;
    const std::string ride = c.ride;
    // The level starts in a car, so only the plane and the UFO have to be fetched.
    if (ride != "car") r->CarLevel_ChangeZaiJu(c.ride, 1);
    root->levelResultUI->isWin = false;
    root->saveManager->CurrDance(2);
    LogCapture log;
    if (ride == "car")
        r->XiaChe();
    else if (ride == "feiXingQi")
        r->OnCarEndTrigger_FeiXingQi_1(platform);
    else
        r->OnCarEndTrigger_ufo_1(platform);
    // The endings differ in length, so the test looks every 0.02 s for the win, for at most 150 x
    // 0.02 = 3 s. Stopping at the win lets the dance be read as it starts.
    for (int i = 0; i < 150 && !root->levelResultUI->isWin; ++i) Seconds(0.02f);
    EXPECT_TRUE(root->levelResultUI->isWin) << missing;
    EXPECT_EQ(State(r), "Dance_2") << missing;
    // A null entry means that no message is asked for. It does not check that the log stayed
    // empty.
    if (c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << missing;
    }
}

// The rows cover the walk with no platform, no walkway and no get-out point, then the plane and
// the UFO each without one of their points.
INSTANTIATE_TEST_SUITE_P(
    Table, CarEndingLacking,
    ::testing::Values(LackingCase{"car", "platform", "the car level has no active finish platform"},
                      LackingCase{"car", "playerPaths_fourLun", nullptr}, LackingCase{"car", "xiaCheDian", nullptr},
                      LackingCase{"feiXingQi", "feiXingQiPoints/point_2", "the finish has no plane points"},
                      LackingCase{"ufo", "ufoPoints/point_1", "the finish has no UFO points"}));

TEST_F(CarInOut, TheFirstLevelsCarStretchForThePlayerAndTheRival) {
    LoadLevel(1, LevelType::matchClother_normal, true);
    StartPlay();
    Seconds(0.1f);
    auto [playerIn, playerOut] =
        Level1CarTriggers("playerLine", "Trigger_JumpInCar_Level_1", "Trigger_OutCar_Level_1");
    auto [rivalIn, rivalOut] = Level1CarTriggers("aiLine", "Trigger_AiJumpInCar_Level_1", "Trigger_AiOutCar_Level_1");
    // The parked car is fetched before the jump, since the jump moves it from carPar to the
    // player.
    GameObject* playerCar = At(level, "GameTools/GameTools_1/playerLine/7/carPar")->transform()->GetChild(0)->gameObject();
    // She runs up to the car in a long skirt, her steps sounding.
    player->longSkits->SetActive(true);
    // A finger held on the screen makes her run, which the step sound confirms. It is lifted only
    // after the jump has taken control from her.
    input->PointerDown(Vector2(500, 500)).Wait();
    Seconds(0.1f);
    ASSERT_TRUE(player->jiaoBuAudioSource->isPlaying());

    // Both start at the same moment, each with the triggers of her own line, so the later checks
    // can compare player and rival at the same time.
    player->OnJumpInCarLevel1Contact(Contact(player, playerIn));
    rival->OnJumpInCarLevel1Contact(Contact(rival, rivalIn));
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying());
    input->PointerUp().Wait();
    EXPECT_EQ(State(player), "carJumping");
    // She is hidden by 0.75 s. By 0.84 s she has the car, the seated pose and the driving speed of
    // 35; on foot later it is 5.
    Seconds(0.75f);
    EXPECT_FALSE(player->characterModePar->activeSelf()) << "hidden as she lands on the roof";
    Seconds(0.09f);
    EXPECT_EQ(State(player), "sitInCar_fourLuns_1");
    EXPECT_FALSE(player->longSkits->activeSelf());
    EXPECT_EQ(player->carMode.get(), playerCar);
    EXPECT_EQ(playerCar->transform()->parent(), player->zaiJuModePar->transform());
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, 35);
    ASSERT_TRUE(player->faDongJiAudioSource);
    EXPECT_TRUE(player->faDongJiAudioSource->loop());
    EXPECT_FLOAT_EQ(player->faDongJiAudioSource->volume(), 0.4f);
    EXPECT_FLOAT_EQ(player->faDongJiAudioSource->pitch(), 0.6f);
    // Only the player's car has an engine sound.
    EXPECT_FALSE(rival->faDongJiAudioSource);
    Seconds(0.6f);
    // The rival's car drives through: its body and the car body collide with nothing until it gets out.
    EXPECT_TRUE(rival->canMove);
    // Two colliders have to be off, the rival's own and her car's body. Her own is back on when
    // she has got out.
    EXPECT_FALSE(rival->player->GetComponent<BoxCollider>()->enabled());
    ASSERT_TRUE(rival->carMode);
    BoxCollider* rivalCarBody = At(rival->carMode.get(), "addObjs/mainCarBody/carBody")->GetComponent<BoxCollider>();
    ASSERT_NE(rivalCarBody, nullptr);
    EXPECT_FALSE(rivalCarBody->enabled());
    EXPECT_TRUE(player->canControl);
    // The main screen is hidden by scaling it to zero and comes back at scale 1 after the ride, so
    // its active flag would not show the difference.
    EXPECT_EQ(root->main_Game_UI->transform()->localScale(), Vector3::zero());

    // The pointer is kept to follow the sound through its fade. The pitch is raised to 1.8 so that
    // there is a clear way down to 0.6.
    AudioSource* engineSound = player->faDongJiAudioSource.get();
    engineSound->pitch(1.8f);
    player->ShowCarWeiLiu();
    ASSERT_TRUE(player->camFengTx && player->camFengTx->activeSelf());
    // Idle is set first, so the seated pose seen after the get-out contact must come from that
    // contact.
    ProjectCommonFun::CharacterPlayeAni(player->charaMode.get(), "Idle", 0, false);
    // The rival gets out later, on her own line.
    player->OnOutCarLevel1Contact(Contact(player, playerOut));
    // She shows again, seated, for the get-out.
    EXPECT_TRUE(player->characterModePar->activeSelf());
    EXPECT_EQ(State(player), "sitInCar_fourLuns_1");
    // About halfway through the 1.4 s: an even fall from 1.8 to 0.6 would stand near 1.2, well
    // inside the two bounds. The car has already been left with the level.
    Seconds(0.72f);
    EXPECT_GT(engineSound->pitch(), 0.7f) << "on its way down to 0.6 over 1.4 s";
    EXPECT_LT(engineSound->pitch(), 1.7f);
    EXPECT_FALSE(player->carMode);
    EXPECT_EQ(playerCar->transform()->parent(), level->transform());
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, 5);
    EXPECT_FALSE(player->camFengTx->activeSelf()) << "the wind trail goes with the car";
    // 1.08 s after the contact she stands. At 1.44 s the camera and control are back as well.
    Seconds(0.36f);
    EXPECT_EQ(State(player), "Idle") << "on her feet after the jump down";
    Seconds(0.36f);
    // The camera is back in the view on foot.
    EXPECT_LT((player->cameraOffset - player->cameraOffset_normalLevel).magnitude(), 1e-3f);
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView(), player->cameraFov_normal);
    EXPECT_TRUE(player->canControl);
    // She has control again but cannot be steered yet: auToRun carries her on while
    // canControlPlayer stays false.
    EXPECT_FALSE(player->canControlPlayer);
    EXPECT_TRUE(player->auToRun);
    EXPECT_EQ(root->main_Game_UI->transform()->localScale(), Vector3::one());
    // At the target point she runs on by herself.
    EXPECT_NEAR(player->playerSum->transform()->position().z, playerOut->transform()->position().z + 8, 0.3f);
    // The engine reached 0.6 at 1.4 s and fades out over the next second.
    EXPECT_FLOAT_EQ(engineSound->pitch(), 0.6f);
    // At 1.44 s the fade from 0.4 has only just begun, so the volume is still above 0.35. One
    // second later it must be 0.
    EXPECT_GT(engineSound->volume(), 0.35f);
    // The rival gets out 1.44 s after the player. After 1.0 s she still has no control; after 1.44
    // s she has control, movement and her collider back.
    rival->OnOutCarLevel1Contact(Contact(rival, rivalOut));
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(engineSound->volume(), 0);
    EXPECT_FALSE(rival->canControl);
    Seconds(0.44f);
    EXPECT_TRUE(rival->player->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(rival->canControl);
    EXPECT_TRUE(rival->canMove);
}

// A stretch trigger without its car or its points logs what it lacks and leaves her running.
TEST_F(CarInOut, AStretchTriggerWithoutItsPointsLogsItAndChangesNothing) {
    LoadLevel(1, LevelType::matchClother_normal);
    StartPlay();
    Seconds(0.1f);
    auto [in, out] = Level1CarTriggers("playerLine", "Trigger_JumpInCar_Level_1", "Trigger_OutCar_Level_1");
    // One part is removed from each trigger, the move point for getting in and the target point
    // for getting out, so each handler meets its own gap.
    DestroyImmediate(At(in, "carMovePoint"));
    DestroyImmediate(At(out, "targetPoint"));
    LogCapture log;
    player->OnJumpInCarLevel1Contact(Contact(player, in));
    EXPECT_TRUE(log.Contains("the car stretch has no parked car or move point"));
    EXPECT_TRUE(player->canControl);
    // She never got into a car, so this also covers a get-out contact on foot. Control stays hers
    // and no car is attached.
    player->OnOutCarLevel1Contact(Contact(player, out));
    EXPECT_TRUE(log.Contains("the car stretch has no get-out points"));
    EXPECT_TRUE(player->canControl);
    EXPECT_FALSE(player->carMode);
}

TEST_F(CarInOut, TheHopIsQuickerAtHigherSpeed) {
    for (float speed : {24.0f, 48.0f}) {
        LevelCharacter* r = StartCarLevel();
        r->playerSumMoveSpeed = speed;
        // The hop lasts 24 divided by the speed: 1 s at 24 and 0.5 s at 48. The distance driven
        // meanwhile is the same.
        const float t = 24 / speed;
        const float ground = r->player->transform()->position().y;
        r->OnCarHopContact(Contact(r, Piece("carLevel_xiangQianXiaoTiao_Left")));
        // During the hop she drives on by herself and cannot be steered; both flags must be back
        // as they were when she lands.
        EXPECT_TRUE(r->auToRun);
        EXPECT_FALSE(r->canControlPlayer);
        // Half of the time is the top of the hop, 3 above the height read before it.
        Seconds(t * 0.5f);
        EXPECT_NEAR(r->player->transform()->position().y, ground + 3, 1e-3f) << speed;
        // The second half plus one small step, so the landing has surely been handled before it is
        // checked.
        Seconds(t * 0.5f + 0.02f);
        EXPECT_NEAR(r->player->transform()->localPosition().y, 0, 1e-3f) << speed;
        EXPECT_FALSE(r->auToRun) << speed;
        EXPECT_TRUE(r->canControlPlayer) << speed;
        DestroyLevel();
        Seconds(0.02f);
    }
}

TEST_F(CarInOut, TheRainbowJumpLandsOnTheSpecialRoad) {
    LevelCharacter* r = StartCarLevel();
    // Builds the path the jump searches: scenes, specialRoad, road_1, Points. start is then reused
    // for the startPoint below it, the place where she must land.
    GameObject* start = Node(Node(Node(Node(level, "scenes"), "specialRoad"), "road_1"), "Points");
    start = Node(start, "startPoint", Vector3(2, 3, 30));
    // The two scenery halves begin with before shown and after hidden. The jump swaps them at
    // once, while she is still in the air.
    GameObject* scene = Node(level, "SpecialChangeScene");
    Node(scene, "before");
    Node(scene, "after")->SetActive(false);
    // Fetched ahead of time, so the same trail object can be checked in the air and after landing.
    GameObject* candy = At(r->player.get(), "txPar/tangGuoTxPar");
    r->OnJumpToCaiHongContact(Contact(r, Piece("carLevel_jumpToCaiHong_1")));
    EXPECT_FALSE(r->canControl);
    EXPECT_FALSE(CarAt(r, "addObjs/cheHens")->activeSelf());
    EXPECT_THAT(ShownChildren(scene), ::testing::ElementsAre("after"));
    // The candy trail shows through the jump and goes as she lands (1.3 s), where the stars burst.
    EXPECT_TRUE(candy->activeSelf());
    // Counts steps until control returns. 1.3 s is 65 steps of 0.02 s, the tolerance allows about
    // one step either way, and the limit of 80 keeps a jump that never lands from looping forever.
    int frames = 0;
    for (; frames < 80 && !r->canControl; ++frames) World::Step(0.02f);
    EXPECT_NEAR(frames * 0.02f, 1.3f, 0.03f);
    EXPECT_FALSE(candy->activeSelf());
    // One more step before the landing effects are examined, as they need not be there in the very
    // step that returns control.
    Seconds(0.02f);
    EXPECT_TRUE(r->canPlayCaiHongTangGuoTx);
    EXPECT_NEAR((r->playerSum->transform()->position() - start->transform()->position()).magnitude(), 0, 1e-3f);
    ASSERT_TRUE(r->caiHongQiaoXingXingTx);
    EXPECT_TRUE(r->caiHongQiaoXingXingTx->activeSelf());
    EXPECT_EQ(r->caiHongQiaoXingXingTx->transform()->parent(), r->characterModePar->transform());
}

// Without the rainbow road there is nowhere to jump: she drives on, without the candy trail.
TEST_F(CarInOut, TheRainbowJumpWithoutItsRoadLetsHerDriveOn) {
    LevelCharacter* r = StartCarLevel();
    LogCapture log;
    // No road has been added to this level, so the handler must stop before it takes control or
    // lights the trail. Both are checked after the message.
    r->OnJumpToCaiHongContact(Contact(r, Piece("carLevel_jumpToCaiHong_1")));
    EXPECT_TRUE(log.Contains("the level has no rainbow road to jump onto"));
    EXPECT_TRUE(r->canControl);
    EXPECT_FALSE(At(r->player.get(), "txPar/tangGuoTxPar")->activeSelf());
}

TEST_F(CarInOut, LeavingTheLevelInTheMiddleOfEveryCarStepIsClean) {
    LevelCharacter* r = StartCarLevel(50);
    Platform(40);
    // An odd scale and the changing flag are set by hand, so that the next change of car starts
    // while another seems to be under way.
    r->carMode->transform()->localScale(Vector3::one() * 1.5f);
    r->isCarChangeing = true;
    // From here on the steps are started one after another without waiting, so ornaments, wash,
    // hop, crash, tap and get-out all have work pending at once.
    r->CarLevel_ChangeZaiJu("car", 4, [] {});
    r->AddCarShiPin(3);
    r->AddCarShiPin(16);
    r->CarBodyZhenDongOnEquic();
    r->OnQiCheCaCuContact(Contact(r, At(Piece("QiCheCaCuTrigger"), "QiCheCaCuTrigger")));
    r->OnCarHopContact(Contact(r, Piece("carLevel_xiangQianXiaoTiao_Left")));
    r->OnCarObstacleContact(Contact(r, Piece("shiTou_notCloseCollider")));
    r->OnShuiLongTouContact(Contact(r, Piece("clearCar_shuiLongTou_Tri")));
    r->XiaChe();
    // Long enough for the steps to begin but not to finish, so the level is left in the middle of
    // them.
    Seconds(0.12f);
    // The flag is cleared again before a wheel change is started as the last pending step.
    r->isCarChangeing = false;
    r->Change_CheLunAni(2, {});
    DestroyLevel();
    // Time runs on after the level is gone, so that delayed steps would come due now. One that
    // still reached into the destroyed level would show up here.
    Seconds(5);
    EXPECT_FALSE(mainUI->levelPlayer);
}

}  // namespace
