// The finishes: the podium with the rival's jump, the lift of the egg, the barrel and the snowball with their
// results, the mount finish, the flag, and the finishes that cannot go on ending the level as lost.
#include <cmath>

#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

class Finish : public TrackTest {
protected:
    // A finish platform 20 ahead of the start with its points, and its trigger.
    GameObject* Platform(const std::string& trigger) {
        GameObject* platform = GameObject::Create("endLeiTai");
        platform->transform()->SetParent(level->transform(), false);
        platform->transform()->localPosition(Vector3(0, 0, 20));
        for (auto [name, at] : {std::pair{"playerPoint", Vector3(-0.5f, 1, 2)}, std::pair{"aiPoint", Vector3(0.8f, 1, 2)},
                                std::pair{"winStatePoint", Vector3(0, 1, 4)}, std::pair{"camLastStatePoint", Vector3(0, 3, -4)}}) {
            GameObject* point = GameObject::Create(name);
            point->transform()->SetParent(platform->transform(), false);
            point->transform()->localPosition(at);
        }
        return content::track::AddFinishTrigger(platform, trigger);
    }
    bool ResultShown() const { return resultUI->gameObject()->activeSelf(); }
    int32_t Score() const { return root->matchUI->playerSumScore; }
};

TEST_F(Finish, TheRivalWaitsAndJumpsOntoHerPodiumJustAfterThePlayer) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* trigger = Platform("endJump_leiTai_trigger");
    Touch(rival, trigger);
    EXPECT_FALSE(rival->canControl);
    EXPECT_TRUE(rival->isArriveZhongDian);
    const Vector3 waiting = rival->playerSum->transform()->position();
    // The HUD shows while she runs (its start already ran).
    gameUI->canEnableInit = false;
    gameUI->gameObject()->SetActive(true);
    Touch(player, trigger);
    // The podium keeps its collider on; the contacts here came by hand, so none comes again on the way up.
    trigger->GetComponent<Collider>()->enabled(false);
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(gameUI->gameObject()->activeSelf());
    Seconds(0.25f);
    EXPECT_EQ(rival->playerSum->transform()->position(), waiting);
    Seconds(0.1f);
    EXPECT_NE(rival->playerSum->transform()->position(), waiting);
    Seconds(2.1f);
    EXPECT_NEAR((rival->playerSum->transform()->position() - At(trigger->transform()->parent()->gameObject(), "aiPoint")->transform()->position()).magnitude(), 0, 1e-3);
    EXPECT_FALSE(root->matchUI->gameObject()->activeSelf());
    Seconds(0.5f);
    // The catwalk at 2.9 s.
    EXPECT_TRUE(root->matchUI->gameObject()->activeSelf());
}

TEST_F(Finish, DressingAloneWinsWithAHundredAfterTwoPointSixSeconds) {
    LoadLevel(4, LevelType::randomSelectClother_alone);
    StartPlay();
    Touch(player, Platform("endJump_leiTai_trigger"));
    Seconds(2.55f);
    EXPECT_NE(Score(), 100);
    Seconds(0.1f);
    EXPECT_EQ(Score(), 100);
    // She lands on the podium's middle.
    EXPECT_NEAR(player->transform()->localPosition().x, 0, 1e-4);
}

struct LiftCase {
    const char* name;
    int32_t level;
    LevelType kind;
    int32_t value;
    int32_t score;
    bool win;
    int32_t coins;
};

class Lift : public Finish, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(Lift, TheCarriedValueBecomesTheScore) {
    const LiftCase& c = GetParam();
    LoadLevel(c.level, c.kind);
    StartPlay();
    if (c.kind == LevelType::danRenJianDanMode)
        player->danVal = c.value;
    else
        player->jianQianMode_curMoney = c.value;
    const int32_t coins = root->saveManager->CurrMoney();
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    Seconds(4.0f);
    EXPECT_FALSE(ResultShown());
    Seconds(4.0f);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Score(), c.score);
    EXPECT_EQ(resultUI->isWin, c.win);
    EXPECT_EQ(root->saveManager->CurrMoney() - coins, c.coins);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lift,
    ::testing::Values(LiftCase{"EggOf59Loses", 13, LevelType::danRenJianDanMode, 59, 59, false, 0},
                      LiftCase{"EggOf60Wins", 13, LevelType::danRenJianDanMode, 60, 60, true, 0},
                      LiftCase{"EarsOf60PayThreeHundred", 121, LevelType::danRenJianDanMode, 60, 60, true, 300},
                      LiftCase{"SnowballOf1180Scores58", 20, LevelType::danRenJianQianMode, 1180, 58, false, 0},
                      LiftCase{"SnowballOf1190Scores59", 20, LevelType::danRenJianQianMode, 1190, 59, false, 0},
                      LiftCase{"SnowballOf1200Wins", 20, LevelType::danRenJianQianMode, 1200, 60, true, 0},
                      LiftCase{"BarrelOf100WinsAndPays", 18, LevelType::danRenJianQianMode, 100, 5, true, 100},
                      LiftCase{"BarrelOf500WinsAndPays", 18, LevelType::danRenJianQianMode, 500, 25, true, 500}),
    [](const auto& info) { return std::string(info.param.name); });

// At the end of the lift's jump the barrel rises towards her and turns round in 0.2 s.
TEST_F(Finish, TheLiftedBarrelTurnsRound) {
    LoadLevel(18, LevelType::danRenJianQianMode);
    StartPlay();
    GameObject* barrel = player->zuoQiMode.get();
    ASSERT_NE(barrel, nullptr);
    const float before = barrel->transform()->eulerAngles().y;
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    Seconds(1.3f);
    EXPECT_NEAR(std::fmod(barrel->transform()->eulerAngles().y - before + 360, 360), 180, 1);
}

struct HatchCase {
    int32_t level;
    const char* pet;
    bool rides;  // the pet becomes her ride
};

class Hatch : public Finish, public ::testing::WithParamInterface<HatchCase> {};

TEST_P(Hatch, AWonEggHatchesTheLevelsPet) {
    const HatchCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 80;
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    Seconds(4.5f);
    GameObject* pet = At(level, c.pet);
    ASSERT_NE(pet, nullptr) << c.pet;
    EXPECT_EQ(player->zuoQiMode.get() == pet, c.rides);
    EXPECT_FALSE(player->playerBeiEgg->activeSelf());
    // It turns a full turn every 3 s.
    const float before = pet->transform()->localEulerAngles().y;
    Seconds(0.75f);
    EXPECT_NEAR(std::fmod(before - pet->transform()->localEulerAngles().y + 360, 360), 90, 3);
}

INSTANTIATE_TEST_SUITE_P(Table, Hatch,
                         ::testing::Values(HatchCase{6, "Turtle(Clone)", false}, HatchCase{13, "Bird(Clone)", true},
                                           HatchCase{68, "chongWuZuoQi_2_konLong(Clone)", true},
                                           HatchCase{77, "chongWuZuoQi_1_huiLu(Clone)", true},
                                           HatchCase{102, "chongWuZuoQi_3_lang(Clone)", true},
                                           HatchCase{106, "chongWuZuoQi_5_ma(Clone)", true},
                                           HatchCase{112, "chongWuZuoQi_4_niu(Clone)", true},
                                           HatchCase{116, "chongWuZuoQi_6_luoTuo(Clone)", true}),
                         [](const auto& info) { return std::to_string(info.param.level); });

// The egg bursts in a puff of smoke where it was; the level-121 ears, which stay on her, make none.
class EggSmoke : public Finish, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EggSmoke, ShowsUnlessTheEarsStay) {
    const int32_t n = GetParam();
    LoadLevel(n, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 80;
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    GameObject* smoke = nullptr;
    for (int i = 0; i < 5 * 60 && !smoke; ++i) {
        Frames(1);
        smoke = At(level, "tx_smoke(Clone)");
    }
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->activeSelf(), n != 121);
    EXPECT_LT((smoke->transform()->position() - player->playerBeiEgg->transform()->position()).magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Levels, EggSmoke, ::testing::Values(13, 121));

TEST_F(Finish, AnEggLevelWithoutAPetOpensTheResultAfterTheWin) {
    LoadLevel(124, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 70;
    Touch(player, Platform("endJump_leiTai_trigger_2"));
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
    const Vector3 ahead = (target - player->player->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(player->player->transform()->forward(), ahead), 0.999f);
    Seconds(1.55f);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Score(), 100);
    EXPECT_TRUE(resultUI->isWin);
    GameObject* camPoint = At(trigger->transform()->parent()->gameObject(), "camLastStatePoint");
    EXPECT_EQ(camPoint->transform()->localPosition(), Vector3(0, 7, -14));
    EXPECT_NEAR((Camera::main()->transform()->position() - camPoint->transform()->position()).magnitude(), 0, 1e-3);
}

TEST_F(Finish, TheRivalLeavesThePlayersFlagForHer) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    GameObject* flag = content::track::AddFinishTrigger(player->gameObject(), "zhongDianQiTri");
    Touch(rival, flag);
    EXPECT_TRUE(flag->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(At(player->gameObject(), "titles")->activeSelf());
    Touch(player, flag);
    EXPECT_FALSE(At(player->gameObject(), "titles")->activeSelf());
}

struct StuckCase {
    const char* name;
    int32_t level;
    LevelType kind;
    const char* trigger;  // a finish trigger on a platform, else a track trigger
    bool onPlatform;
    const char* ride;     // the ride's name, or null
};

class Stuck : public Finish, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(Stuck, ThePlayerWhoCannotGoOnLosesTheLevel) {
    const StuckCase& c = GetParam();
    LoadLevel(c.level, c.kind);
    StartPlay();
    if (c.ride) {
        GameObject* ride = GameObject::Create(c.ride);
        ride->transform()->SetParent(player->zaiJuModePar->transform(), false);
        player->zuoQiMode = ride;
    }
    GameObject* trigger = c.onPlatform ? Platform(c.trigger) : content::track::AddPiece(Row("playerLine", 2), c.trigger);
    Touch(player, trigger);
    Seconds(0.1f);
    EXPECT_TRUE(ResultShown());
    EXPECT_FALSE(resultUI->isWin);
    EXPECT_EQ(Score(), 0);
    EXPECT_FALSE(player->canControl);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Stuck,
    ::testing::Values(StuckCase{"RoadChangeOtherThanOne", 3, LevelType::matchClother_normal, "changeRoad_2", false, nullptr},
                      StuckCase{"UnknownJump", 9, LevelType::matchClother_normal, "jumpToOnePoint_2_1", false, nullptr},
                      StuckCase{"PodiumInAnEggLevel", 13, LevelType::danRenJianDanMode, "endJump_leiTai_trigger", true,
                                nullptr},
                      StuckCase{"LiftInAClothesRace", 5, LevelType::matchClother_normal, "endJump_leiTai_trigger_2", true,
                                nullptr},
                      StuckCase{"BoatAtTheCarEnd", 23, LevelType::carLevel, "carEndTrigger", true, "xiaoChuang_1(Clone)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A jump the rival cannot take (an unknown one, one without its end point) ends nothing for her: her control was
// never taken, so she runs on, and the player's level goes on.
class RivalAtABrokenJump : public Finish, public ::testing::WithParamInterface<const char*> {};

TEST_P(RivalAtABrokenJump, RunsOn) {
    LoadLevel(9, LevelType::matchClother_normal, true);
    StartPlay();
    ASSERT_TRUE(rival->canControl);
    Touch(rival, content::track::AddPiece(Row("aiLine", 2), GetParam()));
    Seconds(0.1f);
    EXPECT_TRUE(rival->canControl);
    EXPECT_TRUE(rival->canPlayUpdateAni);
    EXPECT_FALSE(ResultShown());
}

INSTANTIATE_TEST_SUITE_P(Table, RivalAtABrokenJump, ::testing::Values("jumpToOnePoint_2_1", "jumpToOnePoint_1_1"));

TEST_F(Finish, LeavingTheLevelDuringTheLiftIsClean) {
    // Left while a kept step is pending, and while only the snowball's own step (in no list) is.
    for (const float leaveAt : {3.0f, 3.6f}) {
        LoadLevel(20, LevelType::danRenJianQianMode);
        const size_t atLoad = SceneObjects();
        StartPlay();
        player->jianQianMode_curMoney = 1500;
        Touch(player, Platform("endJump_leiTai_trigger_2"));
        Seconds(leaveAt);
        LeaveLevelAndExpectItClean(atLoad, 3);
        EXPECT_FALSE(ResultShown()) << "left at " << leaveAt;
    }
}

}  // namespace
