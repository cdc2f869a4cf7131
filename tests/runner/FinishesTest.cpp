// The finishes: the podium with the rival's jump, the lift of the egg, the barrel and the snowball with their
// results, the mount finish, the flag, and the finishes that cannot go on ending the level as lost.
#include <cmath>

#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

// Shared ground for the finish tests. A typical test loads a level, starts play, builds a finish,
// makes the contact by hand with Touch and then lets time pass with Seconds or Frames before it
// reads screens, score and poses. The times in a test therefore count from its Touch. Platform and
// ShowLevelScreens change the scene, so they must run before the contact whose effect is checked;
// the other helpers only read.
class Finish : public TrackTest {
protected:
    // A finish platform 20 ahead of the start with its points, and its trigger.
    GameObject* Platform(const std::string& trigger) {
        // Every object is parented with false, which keeps its local values, and only then placed,
        // so the positions are relative to the parent. With the platform at z 20, aiPoint at (0.8,
        // 1, 2) lies at (0.8, 1, 22) in the level.
        GameObject* platform = GameObject::Create("endLeiTai");
        platform->transform()->SetParent(level->transform(), false);
        platform->transform()->localPosition(Vector3(0, 0, 20));
        // The names matter as much as the places: the tests look these points up by name under the
        // platform to learn where a character or the camera has to end.
        for (auto [name, at] : {std::pair{"playerPoint", Vector3(-0.5f, 1, 2)}, std::pair{"aiPoint", Vector3(0.8f, 1, 2)},
                                std::pair{"winStatePoint", Vector3(0, 1, 4)}, std::pair{"camLastStatePoint", Vector3(0, 3, -4)}}) {
            GameObject* point = GameObject::Create(name);
            point->transform()->SetParent(platform->transform(), false);
            point->transform()->localPosition(at);
        }
        // The caller gets the trigger, not the platform. A test that needs one of the points goes
        // back up through the trigger's parent.
        return content::track::AddFinishTrigger(platform, trigger);
    }
    // This reads the panel's own flag, so a hidden parent would not make it false.
    // TargetPanelShown works the same way.
    bool ResultShown() const { return resultUI->gameObject()->activeSelf(); }
    // The score is read from the match screen's field, which can be done while that screen is
    // hidden.
    int32_t Score() const { return root->matchUI->playerSumScore; }
    // The HUD and the level's target panel show, as while she runs (their start-up already ran).
    void ShowLevelScreens() {
        // The flag goes off before the panel goes on, because activation is the moment at which
        // start-up code would look at it. The same order holds for the target panel below.
        gameUI->canEnableInit = false;
        gameUI->gameObject()->SetActive(true);
        root->main_Game_UI->canEnableInit = false;
        root->main_Game_UI->gameObject()->SetActive(true);
    }
    bool TargetPanelShown() const { return root->main_Game_UI->gameObject()->activeSelf(); }
    // The state comes from layer 0 of the character's own animator. A ride has a separate
    // animator, so the tests read a ride's pose from zuoQiMode instead.
    static std::string State(LevelCharacter* r) { return r->animator->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(Finish, TheRivalWaitsAndJumpsOntoHerPodiumJustAfterThePlayer) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* trigger = Platform("endJump_leiTai_trigger");
    // The rival comes first, so that her waiting can be seen: the contact takes her control and
    // marks her as arrived, and the position saved after it is the baseline for the checks that
    // follow.
    Touch(rival, trigger);
    EXPECT_FALSE(rival->canControl);
    EXPECT_TRUE(rival->isArriveZhongDian);
    const Vector3 waiting = rival->playerSum->transform()->position();
    ShowLevelScreens();
    Touch(player, trigger);
    // The podium keeps its collider on; the contacts here came by hand, so none comes again on the way up.
    trigger->GetComponent<Collider>()->enabled(false);
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(gameUI->gameObject()->activeSelf());
    // The waits add up from the player's contact: 0.25, 0.35, 2.15, 2.45 and 2.95 s. The first two
    // bracket the start of the rival's jump, so a change to one wait shifts all the checks after
    // it.
    Seconds(0.25f);
    EXPECT_EQ(rival->playerSum->transform()->position(), waiting);
    Seconds(0.1f);
    EXPECT_NE(rival->playerSum->transform()->position(), waiting);
    EXPECT_EQ(State(rival), "JumpLeiTai_1");
    Seconds(1.8f);
    EXPECT_EQ(State(player), "LeiTaiPosDingZhu_1") << "the player's pose once she has landed";
    Seconds(0.3f);
    // At 2.45 s the rival must stand on aiPoint to within a millimetre-sized tolerance of 1e-3,
    // while the match screen is still closed and the target panel still up.
    EXPECT_NEAR((rival->playerSum->transform()->position() - At(trigger->transform()->parent()->gameObject(), "aiPoint")->transform()->position()).magnitude(), 0, 1e-3);
    EXPECT_FALSE(root->matchUI->gameObject()->activeSelf());
    EXPECT_TRUE(TargetPanelShown());
    Seconds(0.5f);
    // The catwalk at 2.9 s, in place of the target panel.
    EXPECT_TRUE(root->matchUI->gameObject()->activeSelf());
    EXPECT_FALSE(TargetPanelShown());
}

TEST_F(Finish, DressingAloneWinsWithAHundredAfterTwoPointSixSeconds) {
    LoadLevel(4, LevelType::randomSelectClother_alone);
    StartPlay();
    ShowLevelScreens();
    Touch(player, Platform("endJump_leiTai_trigger"));
    // The checks at 2.55 and 2.65 s enclose the moment of the win. The first rules out only a
    // score of 100 and says nothing of what the score is until then.
    Seconds(2.55f);
    EXPECT_NE(Score(), 100);
    EXPECT_TRUE(TargetPanelShown());
    Seconds(0.1f);
    EXPECT_EQ(Score(), 100);
    // The platform's playerPoint is at x -0.5, so the check of x 0 below tells a landing on the
    // middle from one on that point.
    EXPECT_FALSE(TargetPanelShown());
    // She lands on the podium's middle.
    EXPECT_NEAR(player->transform()->localPosition().x, 0, 1e-4);
}

// What a finish stops at its contact: the HUD and the level's ambient sounds on the player's contact only, her
// footsteps and her shield where it says so, and the pose it starts.
struct StopCase {
    // The name becomes the test's suffix through the lambda at the table, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    int32_t level;
    LevelType kind;
    const char* trigger;
    bool byRival;
    const char* state;      // the toucher's state at once, or null
    const char* rideState;  // her ride's state at once, or null
    bool stopsSteps;        // the player's footsteps
    bool hidesShield;
};

// Finish already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class FinishStops : public Finish, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FinishStops, TheContactStopsTheRun) {
    const StopCase& c = GetParam();
    // The rival is loaded for the player's rows too, so the rows share one set-up and differ only
    // in who touches the finish.
    LoadLevel(c.level, c.kind, true);
    StartPlay();
    LevelCharacter* r = c.byRival ? rival : player;
    ShowLevelScreens();
    GameObject* ambience = GameObject::Create("ambience");
    auto* wind = ambience->AddComponent<AudioSource>();
    // A looping source does not run out by itself, so silence at the check means that the contact
    // stopped it. It has to be in the player's levelAudioSourceObjs before the Touch to count as
    // the level's ambience.
    wind->loop(true);
    wind->clip(AudioClip::Create("wind", 5));
    wind->Play();
    player->levelAudioSourceObjs.emplace_back(ambience);
    GameObject* shield = GiveShield(r);
    // Both run.
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(10);
    // The steps must be heard before the contact, or the check for silence afterwards would prove
    // nothing. The assertion also ends the test on a null source, which the later check reads
    // without asking.
    if (c.stopsSteps) {
        ASSERT_TRUE(player->jiaoBuAudioSource && player->jiaoBuAudioSource->isPlaying());
    }
    Touch(r, Platform(c.trigger));
    // The HUD and the ambience stay on exactly when the rival is the toucher, so byRival itself is
    // the expected value for both.
    EXPECT_EQ(gameUI->gameObject()->activeSelf(), c.byRival) << "the HUD";
    EXPECT_EQ(wind->isPlaying(), c.byRival) << "the ambience";
    EXPECT_EQ(shield->activeSelf(), !c.hidesShield);
    if (c.stopsSteps) {
        EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying());
    }
    // A null in the table means that the state is not checked, not that the character has none.
    // The same goes for the ride's state below.
    if (c.state) {
        EXPECT_EQ(State(r), c.state);
    }
    if (c.rideState) {
        EXPECT_EQ(r->zuoQiMode->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, c.rideState);
    }
}

// The rows come in pairs, one trigger touched by each character. At the podium the pair differs:
// the player jumps at once and loses her shield, while the rival goes to Idle and keeps hers. At
// the lift both do the same. A false stopsSteps leaves the footsteps unchecked; it does not say
// that they go on.
INSTANTIATE_TEST_SUITE_P(
    Table, FinishStops,
    ::testing::Values(
        StopCase{"PodiumByThePlayer", 5, LevelType::matchClother_normal, "endJump_leiTai_trigger", false,
                 "JumpLeiTai_1", nullptr, true, true},
        StopCase{"PodiumByTheRival", 5, LevelType::matchClother_normal, "endJump_leiTai_trigger", true, "Idle", nullptr,
                 false, false},
        StopCase{"LiftByThePlayer", 13, LevelType::danRenJianDanMode, "endJump_leiTai_trigger_2", false, "xiaoTiao",
                 nullptr, true, true},
        StopCase{"LiftByTheRival", 13, LevelType::danRenJianDanMode, "endJump_leiTai_trigger_2", true, "xiaoTiao",
                 nullptr, false, true},
        StopCase{"MountFinishByThePlayer", 7, LevelType::danRenZuoQiMode, "endJump_leiTai_trigger_3", false, nullptr,
                 "idle", false, false},
        StopCase{"MountFinishByTheRival", 7, LevelType::danRenZuoQiMode, "endJump_leiTai_trigger_3", true, nullptr,
                 "idle", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One carried value and what it must lead to. An egg scores its own value, while money scores
// about a twentieth of it: 1200 gives 60 and 500 gives 25. The egg and snowball rows win from a
// score of 60, but the barrel rows win even with 5.
struct LiftCase {
    const char* name;
    int32_t level;
    LevelType kind;
    int32_t value;
    int32_t score;
    bool win;
    int32_t coins;
    bool cracks;  // the crack sound of a won egg or snowball
};

class Lift : public Finish, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(Lift, TheCarriedValueBecomesTheScore) {
    const LiftCase& c = GetParam();
    LoadLevel(c.level, c.kind);
    StartPlay();
    // The kind decides which field holds the carried value: danVal for an egg or the ears,
    // jianQianMode_curMoney for a barrel or a snowball.
    if (c.kind == LevelType::danRenJianDanMode)
        player->danVal = c.value;
    else
        player->jianQianMode_curMoney = c.value;
    // The save may already hold money, so the payout is measured as a difference. The sound record
    // is cleared after the start of play for the same reason: only sounds of the finish may count.
    const int32_t coins = root->saveManager->CurrMoney();
    AudioRecord::Clear();
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    // The result must still be closed after 4 s and open after 8 s. The score, win and coins are
    // read only then.
    Seconds(4.0f);
    EXPECT_FALSE(ResultShown());
    Seconds(4.0f);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Score(), c.score);
    EXPECT_EQ(resultUI->isWin, c.win);
    EXPECT_EQ(root->saveManager->CurrMoney() - coins, c.coins);
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "lieKaiClip"), c.cracks ? 1 : 0);
}

// The rows around the limit pin the rounding. 1180 / 20 is exactly 59, yet 58 is expected, and
// 1190 gives 59, so a plain integer division by 20 would fail the first of these. The ears pay a
// fixed 300 at value 60, while the barrel pays the very amount it carries.
INSTANTIATE_TEST_SUITE_P(
    Table, Lift,
    ::testing::Values(LiftCase{"EggOf59Loses", 13, LevelType::danRenJianDanMode, 59, 59, false, 0, false},
                      LiftCase{"EggOf60Wins", 13, LevelType::danRenJianDanMode, 60, 60, true, 0, true},
                      LiftCase{"EarsOf60PayThreeHundred", 121, LevelType::danRenJianDanMode, 60, 60, true, 300, false},
                      LiftCase{"SnowballOf1180Scores58", 20, LevelType::danRenJianQianMode, 1180, 58, false, 0, false},
                      LiftCase{"SnowballOf1190Scores59", 20, LevelType::danRenJianQianMode, 1190, 59, false, 0, false},
                      LiftCase{"SnowballOf1200Wins", 20, LevelType::danRenJianQianMode, 1200, 60, true, 0, true},
                      LiftCase{"BarrelOf100WinsAndPays", 18, LevelType::danRenJianQianMode, 100, 5, true, 100, false},
                      LiftCase{"BarrelOf500WinsAndPays", 18, LevelType::danRenJianQianMode, 500, 25, true, 500, false}),
    [](const auto& info) { return std::string(info.param.name); });

// At the end of the lift's jump the barrel rises towards her and turns round in 0.2 s.
TEST_F(Finish, TheLiftedBarrelTurnsRound) {
    LoadLevel(18, LevelType::danRenJianQianMode);
    StartPlay();
    GameObject* barrel = player->zuoQiMode.get();
    ASSERT_NE(barrel, nullptr);
    // The turn is measured against the angle before the contact, so the test does not depend on
    // how the barrel stands at the start.
    const float before = barrel->transform()->eulerAngles().y;
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    Seconds(1.3f);
    // Adding 360 before fmod keeps the difference positive across the wrap. From 270 to 90 the sum
    // is 90 - 270 + 360 = 180; from 90 to 270 it is 540, which fmod also brings to 180.
    EXPECT_NEAR(std::fmod(barrel->transform()->eulerAngles().y - before + 360, 360), 180, 1);
}

struct HatchCase {
    int32_t level;
    const char* pet;
    const char* call;  // the pet becomes her ride and calls so; null: it does not
};

class Hatch : public Finish, public ::testing::WithParamInterface<HatchCase> {};

TEST_P(Hatch, AWonEggHatchesTheLevelsPet) {
    const HatchCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenJianDanMode);
    StartPlay();
    // An egg of 80 is well above the 60 that wins in the Lift table, so the hatching does not hang
    // on the limit.
    player->danVal = 80;
    AudioRecord::Clear();
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    Seconds(4.5f);
    GameObject* pet = At(level, c.pet);
    ASSERT_NE(pet, nullptr) << c.pet;
    // Both sides are truth values, so this checks two cases at once: a pet with a call must be her
    // ride, and the turtle of level 6, which has none, must not be.
    EXPECT_EQ(player->zuoQiMode.get() == pet, c.call != nullptr);
    if (c.call) {
        EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, c.call), 1) << c.call;
    }
    EXPECT_FALSE(player->playerBeiEgg->activeSelf());
    // It turns a full turn every 3 s.
    const float before = pet->transform()->localEulerAngles().y;
    Seconds(0.75f);
    // 0.75 s of a 3 s turn is a quarter, hence 90 degrees. The angle falls as the pet turns, so
    // the later one is subtracted: from 30 to 300 gives 30 - 300 + 360 = 90.
    EXPECT_NEAR(std::fmod(before - pet->transform()->localEulerAngles().y + 360, 360), 90, 3);
}

INSTANTIATE_TEST_SUITE_P(Table, Hatch,
                         ::testing::Values(HatchCase{6, "Turtle(Clone)", nullptr},
                                           HatchCase{13, "Bird(Clone)", "niaoJiaoClip"},
                                           HatchCase{68, "chongWuZuoQi_2_konLong(Clone)", "kongLongJiaoShengClip"},
                                           HatchCase{77, "chongWuZuoQi_1_huiLu(Clone)", "luJiaoClip"},
                                           HatchCase{102, "chongWuZuoQi_3_lang(Clone)", "langJiaoClip"},
                                           HatchCase{106, "chongWuZuoQi_5_ma(Clone)", "maJiaoClip"},
                                           HatchCase{112, "chongWuZuoQi_4_niu(Clone)", "niuJiaoClip"},
                                           HatchCase{116, "chongWuZuoQi_6_luoTuo(Clone)", "luoTuoJiaoClip"}),
                         [](const auto& info) { return std::to_string(info.param.level); });

// The egg and the snowball burst in a puff of smoke where they were; the level-121 ears, which stay on her, make
// none.
class EggSmoke : public Finish, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EggSmoke, ShowsUnlessTheEarsStay) {
    const int32_t n = GetParam();
    LoadLevel(n, n == 20 ? LevelType::danRenJianQianMode : LevelType::danRenJianDanMode);
    StartPlay();
    // Both values are set whatever the level, so the one its kind uses is high enough to win: 80
    // for the egg or the ears, 1500 for the snowball.
    player->danVal = 80;
    player->jianQianMode_curMoney = 1500;
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    GameObject* smoke = nullptr;
    // The search runs frame by frame for at most 300 frames and stops on the first one that has
    // the smoke, so its place is compared as it appears. The bound makes a missing puff fail at
    // the assertion instead of looping for ever.
    for (int i = 0; i < 5 * 60 && !smoke; ++i) {
        Frames(1);
        smoke = At(level, "tx_smoke(Clone)");
    }
    ASSERT_NE(smoke, nullptr);
    // In level 121 the smoke object is still made and found, but it must be inactive.
    EXPECT_EQ(smoke->activeSelf(), n != 121);
    EXPECT_LT((smoke->transform()->position() - player->playerBeiEgg->transform()->position()).magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Levels, EggSmoke, ::testing::Values(13, 121, 20));

TEST_F(Finish, AnEggLevelWithoutAPetOpensTheResultAfterTheWin) {
    LoadLevel(124, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 70;
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    // With no pet to show, the result has to be open after 6 s; a value of 70 is enough for the
    // win.
    Seconds(6);
    EXPECT_TRUE(ResultShown());
    EXPECT_TRUE(resultUI->isWin);
}

TEST_F(Finish, AMountLevelIsWonAndTheCameraEndsAtTheLevelsPlace) {
    LoadLevel(107, LevelType::danRenZuoQiMode);
    StartPlay();
    GameObject* trigger = Platform("endJump_leiTai_trigger_3");
    Touch(player, trigger);
    // On the way to her place she faces it.
    Seconds(0.75f);
    const Vector3 target = At(trigger->transform()->parent()->gameObject(), "playerPoint")->transform()->position();
    // Both vectors have length 1, so their dot product is the cosine of the angle between them.
    // Above 0.999 she faces her place to within about 2.6 degrees.
    const Vector3 ahead = (target - player->player->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(player->player->transform()->forward(), ahead), 0.999f);
    Seconds(1.55f);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Score(), 100);
    EXPECT_TRUE(resultUI->isWin);
    GameObject* camPoint = At(trigger->transform()->parent()->gameObject(), "camLastStatePoint");
    // Platform put this point at (0, 3, -4). The finish must have moved it to the level's own
    // place, and the camera is then compared with the moved point, so the order of the two steps
    // matters too.
    EXPECT_EQ(camPoint->transform()->localPosition(), Vector3(0, 7, -14));
    EXPECT_NEAR((Camera::main()->transform()->position() - camPoint->transform()->position()).magnitude(), 0, 1e-3);
}

TEST_F(Finish, TheRivalLeavesThePlayersFlagForHer) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    // The flag hangs on the player's own object, where its titles are looked up. The rival must
    // touch it first: after the player's contact the titles are hidden, and it could no longer be
    // seen that the rival leaves them alone.
    GameObject* flag = content::track::AddFinishTrigger(player->gameObject(), "zhongDianQiTri");
    Touch(rival, flag);
    EXPECT_TRUE(flag->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(At(player->gameObject(), "titles")->activeSelf());
    Touch(player, flag);
    EXPECT_FALSE(At(player->gameObject(), "titles")->activeSelf());
}

struct StuckCase {
    // One way to get stuck, with the text its warning must contain. A false onFoot means that no
    // footsteps may sound even before the contact.
    const char* name;
    int32_t level;
    LevelType kind;
    const char* trigger;  // a finish trigger on a platform, else a track trigger
    bool onPlatform;
    const char* ride;     // the ride's name, or null
    const char* warning;
    bool onFoot;          // her footsteps sound as she runs
};

class Stuck : public Finish, public ::testing::WithParamInterface<StuckCase> {};

// The lost end stops her steps and hides the level's screens for the result, and says why.
TEST_P(Stuck, ThePlayerWhoCannotGoOnLosesTheLevel) {
    const StuckCase& c = GetParam();
    LoadLevel(c.level, c.kind);
    StartPlay();
    if (c.ride) {
        // The ride is made by hand and only its name tells what it is. The expected warning speaks
        // of "xiaoChuang" for "xiaoChuang_1(Clone)", so the row's name must keep that form.
        GameObject* ride = GameObject::Create(c.ride);
        ride->transform()->SetParent(player->zaiJuModePar->transform(), false);
        player->zuoQiMode = ride;
    }
    ShowLevelScreens();
    player->PlayRunAni();
    // This must hold in both directions: steps are heard on foot, and none on a mount or a boat.
    // Without it the check for silence at the end could pass for the wrong reason.
    ASSERT_EQ(player->jiaoBuAudioSource && player->jiaoBuAudioSource->isPlaying(), c.onFoot);
    // A bare piece in the player's row brings no platform and none of its points, which is how the
    // rows about missing points get their finish.
    GameObject* trigger = c.onPlatform ? Platform(c.trigger) : content::track::AddPiece(Row("playerLine", 2), c.trigger);
    // The capture has to exist before the contact, since the warning is written during it.
    LogCapture log;
    Touch(player, trigger);
    EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
    Seconds(0.1f);
    EXPECT_TRUE(ResultShown());
    EXPECT_FALSE(resultUI->isWin);
    EXPECT_EQ(Score(), 0);
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(gameUI->gameObject()->activeSelf());
    EXPECT_FALSE(TargetPanelShown());
    if (c.onFoot) {
        EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying()) << "her footsteps";
    }
}

// The lift trigger stands here twice for two separate causes: on a full platform in a clothes
// race, where the level's kind is wrong, and without points in an egg level, where the kind is
// right.
INSTANTIATE_TEST_SUITE_P(
    Table, Stuck,
    ::testing::Values(
        StuckCase{"RoadChangeOtherThanOne", 3, LevelType::matchClother_normal, "changeRoad_2", false, nullptr,
                  "no road change for \"changeRoad_2\"", true},
        StuckCase{"UnknownJump", 9, LevelType::matchClother_normal, "jumpToOnePoint_2_1", false, nullptr,
                  "no jump for \"jumpToOnePoint_2_1\"", true},
        StuckCase{"JumpWithoutItsEndPoint", 9, LevelType::matchClother_normal, "jumpToOnePoint_1_1", false, nullptr,
                  "jump trigger \"jumpToOnePoint_1_1\" without its endPoint", true},
        StuckCase{"LandingWithoutItsPaths", 5, LevelType::matchClother_normal, "goToLandPoint_1_1.5", false, nullptr,
                  "landing trigger \"goToLandPoint_1_1.5\" without its paths", true},
        StuckCase{"PodiumInAnEggLevel", 13, LevelType::danRenJianDanMode, "endJump_leiTai_trigger", true, nullptr,
                  "a podium in a level kind without a catwalk", true},
        StuckCase{"LiftInAClothesRace", 5, LevelType::matchClother_normal, "endJump_leiTai_trigger_2", true, nullptr,
                  "a lift finish in a level without an egg, a barrel or a snowball", true},
        StuckCase{"LiftWithoutItsPoints", 13, LevelType::danRenJianDanMode, "endJump_leiTai_trigger_2", false, nullptr,
                  "a lift finish without its points", true},
        StuckCase{"MountFinishWithoutItsPoints", 7, LevelType::danRenZuoQiMode, "endJump_leiTai_trigger_3", false,
                  nullptr, "a mount finish without its points", false},
        StuckCase{"BoatAtTheCarEnd", 23, LevelType::carLevel, "carEndTrigger", true, "xiaoChuang_1(Clone)",
                  "no car end for the ride \"xiaoChuang\"", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A jump the rival cannot take (an unknown one, one without its end point) ends nothing for her: her control was
// never taken, so she runs on, and the player's level goes on.
class RivalAtABrokenJump : public Finish, public ::testing::WithParamInterface<const char*> {};

TEST_P(RivalAtABrokenJump, RunsOn) {
    LoadLevel(9, LevelType::matchClother_normal, true);
    StartPlay();
    // Her control is checked before the contact, so that finding it afterwards means it was kept.
    ASSERT_TRUE(rival->canControl);
    Touch(rival, content::track::AddPiece(Row("aiLine", 2), GetParam()));
    Seconds(0.1f);
    EXPECT_TRUE(rival->canControl);
    EXPECT_TRUE(rival->canPlayUpdateAni);
    EXPECT_FALSE(ResultShown());
}

// The Stuck table uses the same two names in the same level, where they cost the player the level.
// A change to how a broken jump is handled has to keep both outcomes.
INSTANTIATE_TEST_SUITE_P(Table, RivalAtABrokenJump, ::testing::Values("jumpToOnePoint_2_1", "jumpToOnePoint_1_1"));

TEST_F(Finish, LeavingTheLevelDuringTheLiftIsClean) {
    // Left while a kept step is pending, and while only the snowball's own step (in no list) is.
    for (const float leaveAt : {3.0f, 3.6f}) {
        LoadLevel(20, LevelType::danRenJianQianMode);
        // The count is taken after loading but before play, so whatever the run and the finish add
        // has to be gone again when the level is left. Each pass loads the level anew and takes
        // its own count.
        const size_t atLoad = SceneObjects();
        StartPlay();
        player->jianQianMode_curMoney = 1500;
        Touch(player, Platform("endJump_leiTai_trigger_2"));
        Seconds(leaveAt);
        LeaveLevelAndExpectItClean(atLoad, 3);
        // A finish step that outlived the level would open the result.
        EXPECT_FALSE(ResultShown()) << "left at " << leaveAt;
    }
}

}  // namespace
