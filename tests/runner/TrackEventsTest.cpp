// The keyword triggers along the track: obstacles and their debounce, the chain's order, coins, the video gift
// and the video rescue, the make-up table, bystanders, mud and the pet decorations, met through the contact
// handler.
#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "content/screens/MiniGameContent.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/ChongWuZuoQi.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "runner/props/NiBaRen.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::AdsOff;
using runnertest::At;
using runnertest::TrackTest;

namespace {

// With the SDK's ads switched off a rewarded video is granted at once.
class Events : public TrackTest {
protected:
    GameObject* Obstacle(const std::string& name, int32_t row = 2) {
        return content::track::AddPiece(Row("playerLine", row), name);
    }
};

struct DebounceCase {
    float gap;
    int32_t hits;
};

class Debounce : public Events, public ::testing::WithParamInterface<DebounceCase> {};

TEST_P(Debounce, ObstaclesWithinHalfASecondCountOnce) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 50;
    Seconds(1);
    Touch(player, Obstacle("zhangAiWus_chuiZi_1_notCloseCollider"));
    Seconds(GetParam().gap);
    Touch(player, Obstacle("zhangAiWus_chuiZi_1_notCloseCollider", 3));
    EXPECT_EQ(player->danVal, 50 - 5 * GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Table, Debounce, ::testing::Values(DebounceCase{0.4f, 1}, DebounceCase{0.6f, 2}));

// Whatever its name's parts, an obstacle costs the egg 5.
TEST_F(Events, InAnEggLevelEveryObstacleCostsFive) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 50;
    int32_t row = 2;
    for (const char* name : {"zhangAiWus_notCloseCollider", "zhangAiWus_1_notCloseCollider",
                             "zhangAiWus_chuiZi_1_notCloseCollider"}) {
        Seconds(0.6f);
        Touch(player, Obstacle(name, row++));
    }
    EXPECT_EQ(player->danVal, 35);
}

TEST_F(Events, UnderTheShieldAnObstacleOnlyFlashesIt) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    GiveShield(player);
    player->danVal = 50;
    Seconds(1);
    Touch(player, Obstacle("zhangAiWus_chuiZi_1_notCloseCollider"));
    EXPECT_EQ(player->danVal, 50);
    EXPECT_TRUE(player->isShinengHuDun);
    EXPECT_EQ(player->lastTriggerZhangAiTime, 0);
}

TEST_F(Events, InAClothesRaceTheThighsGetThinnerDownToHalf) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    player->leftThigh->transform()->localScale(Vector3::one() * 1.5f);
    std::vector<float> scales;
    for (int i = 0; i < 3; ++i) {
        Seconds(0.6f);
        Touch(player, Obstacle("zhangAiWus_chuiZi_1_notCloseCollider", 2 + i));
        scales.push_back(player->leftThigh->transform()->localScale().x);
    }
    EXPECT_EQ(scales, (std::vector<float>{1, 0.5f, 0.5f}));
    EXPECT_EQ(player->rightThigh->transform()->localScale().x, 0.5f);
    EXPECT_NEAR(player->charaMode->transform()->localPosition().y, -0.45f, 1e-6);
}

struct CostCase {
    int32_t level;
    const char* name;
    int32_t cost;
};

class ObstacleCost : public Events, public ::testing::WithParamInterface<CostCase> {};

TEST_P(ObstacleCost, TheBarrelAndTheSnowballPayForWhatTheyHit) {
    LoadLevel(GetParam().level, LevelType::danRenJianQianMode);
    StartPlay();
    player->jianQianMode_curMoney = 1000;
    Seconds(1);
    Touch(player, Obstacle(GetParam().name));
    EXPECT_EQ(player->jianQianMode_curMoney, 1000 - GetParam().cost);
}

INSTANTIATE_TEST_SUITE_P(Table, ObstacleCost,
                         ::testing::Values(CostCase{18, "zhangAiWus_chiLun_1_notCloseCollider", 200},
                                           CostCase{18, "zhangAiWus_chuiZi_2_notCloseCollider", 300},
                                           CostCase{18, "zhangAiWus_shiTou_1_notCloseCollider", 10},
                                           CostCase{20, "zhangAiWus_chiLun_1_notCloseCollider", 100},
                                           CostCase{20, "zhangAiWus_chuiZi_2_notCloseCollider", 200},
                                           CostCase{20, "zhangAiWus_shiTou_1_notCloseCollider", 10}));

TEST_F(Events, TheSlopeStandsAloneAndTheChainGoesOnToTheNextKeyword) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 50;
    Seconds(1);
    Touch(player, content::track::AddSlope(Row("playerLine", 2), "0.5_zhangAiWus_notCloseCollider"));
    EXPECT_NE(player->playerSumMoveDir, Vector3(0, 0, 1));
    EXPECT_EQ(player->danVal, 45);
}

TEST_F(Events, OnlyTheFirstMatchingKeywordIsTaken) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 50;
    const int32_t coins = root->saveManager->CurrMoney();
    Seconds(1);
    Touch(player, content::track::AddPiece(Row("playerLine", 2), "money_levelMode_zhangAiWus_notCloseCollider"));
    EXPECT_EQ(root->saveManager->CurrMoney(), coins + 1);
    EXPECT_EQ(player->danVal, 50);
}

TEST_F(Events, ARowTheRivalDoesNotServeLetsTheChainGoOnForHer) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    const int32_t coins = root->saveManager->CurrMoney();
    rival->leftThigh->transform()->localScale(Vector3::one());
    Seconds(1);
    Touch(rival, content::track::AddPiece(Row("aiLine", 2), "money_levelMode_zhangAiWus_notCloseCollider"));
    EXPECT_EQ(root->saveManager->CurrMoney(), coins);
    EXPECT_EQ(rival->leftThigh->transform()->localScale().x, 0.5f);
}

TEST_F(Events, ACoinAddsExactlyOneSavedCoinWhateverItsName) {
    LoadLevel(18, LevelType::danRenJianQianMode);
    StartPlay();
    const int32_t coins = root->saveManager->CurrMoney();
    GameObject* coin = content::track::AddCoin(Row("playerLine", 2));
    coin->name = "money_levelMode_5";
    Touch(player, coin);
    EXPECT_EQ(root->saveManager->CurrMoney(), coins + 1);
    ASSERT_EQ(player->tx_maoPaos.size(), 2u);
    EXPECT_TRUE(player->tx_maoPaos[0]->activeSelf()) << "a bubble bursts at the girl";
    EXPECT_FALSE(At(coin, "mode")->activeSelf());
    EXPECT_TRUE(At(coin, "tx")->activeSelf());
    // The HUD's coin panel pulses.
    Seconds(0.2f);
    EXPECT_NEAR(gameUI->coinPanel->transform()->localScale().x, 1.3f, 0.02f);
    Seconds(1.9f);
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(Events, TheCoinSwitchDropsItsCoinsOntoTheRoad) {
    LoadLevel(18, LevelType::danRenJianQianMode);
    StartPlay();
    GameObject* sw = content::track::AddCoinSwitch(Row("playerLine", 2), 0.5f);
    Touch(player, sw);
    Seconds(0.75f);
    EXPECT_NEAR(At(sw, "switch/btn")->transform()->localPosition().y, -0.07f, 1e-5);
    EXPECT_NEAR(At(sw, "moneys")->transform()->localPosition().y, 0.5f, 1e-4);
}

TEST_F(Events, TheVideoGiftAddsItsPiecesForThePlayerAndOnlyVanishesForTheRival) {
    AdsOff ads;
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* gift = content::track::AddPiece(Row("playerLine", 2), "vedioGameTool_2_3");
    Touch(player, gift);
    EXPECT_FALSE(gift->activeSelf());
    EXPECT_TRUE(gameUI->shouJiPinJunPanel->activeSelf());
    Seconds(0.8f);
    EXPECT_EQ(gameUI->currLevelAddBox, 3);
    Seconds(1.6f);
    EXPECT_FALSE(gameUI->shouJiPinJunPanel->activeSelf());
    GameObject* theirs = content::track::AddPiece(Row("aiLine", 2), "vedioGameTool_2_3");
    Touch(rival, theirs);
    EXPECT_FALSE(theirs->activeSelf());
    EXPECT_TRUE(rival->canControl);
    Seconds(1);
    EXPECT_EQ(gameUI->currLevelAddBox, 3);
}

// The video gift stands the girl in "Idle" for its video (here granted at once).
TEST_F(Events, TheVideoGiftStandsTheGirlInIdleForItsVideo) {
    AdsOff ads;
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    ProjectCommonFun::CharacterPlayeAni(player->charaMode.get(), "Run", 0, false);
    Touch(player, content::track::AddPiece(Row("playerLine", 2), "vedioGameTool_2_3"));
    EXPECT_TRUE(player->charaMode->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// A gift box is never lost: without the tip overlay or the HUD's box image its pieces count at once.
class GiftWithoutItsFlight : public Events, public ::testing::WithParamInterface<bool> {};

TEST_P(GiftWithoutItsFlight, CountsItsPiecesAtOnce) {
    AdsOff ads;
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    if (GetParam())
        root->tipUI = nullptr;
    else
        gameUI->boxImg = nullptr;
    Touch(player, content::track::AddPiece(Row("playerLine", 2), "vedioGameTool_2_3"));
    EXPECT_EQ(gameUI->currLevelAddBox, 3);
    EXPECT_TRUE(gameUI->shouJiPinJunPanel->activeSelf());
    Seconds(1.6f);
    EXPECT_FALSE(gameUI->shouJiPinJunPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, GiftWithoutItsFlight, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "NoTipOverlay" : "NoBoxImage"; });

TEST_F(Events, TheVideoRescueFreesTheLittleGirlAndSendsHerFlying) {
    AdsOff ads;
    LoadLevel(3, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* rescue = content::track::AddRoadChange(level, Row("playerLine", 4));
    rival->isArriveZhongDian = true;
    rival->canControl = false;
    const float rivalSpeed = rival->playerSumMoveSpeed;
    const float speed = player->playerSumMoveSpeed;
    Touch(player, rescue);
    Seconds(0.45f);
    EXPECT_FALSE(player->canControl);
    // She ran to the little girl in 0.4 s and reaches up to her.
    EXPECT_NEAR(player->playerSum->transform()->position().z,
                At(rescue, "Points/targetPoint")->transform()->position().z, 1e-3);
    EXPECT_TRUE(player->charaMode->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("shengShou"));
    Seconds(3.2f);
    EXPECT_FALSE(At(rescue, "Scene/Littlegirl/Iron lock")->activeSelf());
    EXPECT_TRUE(At(level, "SpecialChangeScene/after")->activeSelf());
    EXPECT_FALSE(At(level, "SpecialChangeScene/before")->activeSelf());
    EXPECT_TRUE(rival->canControl);
    EXPECT_FLOAT_EQ(rival->playerSumMoveSpeed, rivalSpeed * 1.3f);
    Seconds(1.3f);
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayCaiHongTangGuoTx);
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, speed * 2);
    EXPECT_NEAR((player->playerSum->transform()->position() -
                 At(level, "scenes/specialRoad/specialRoad_1/Points/startPoint")->transform()->position())
                    .magnitude(),
                0, 1e-3);
}

TEST_F(Events, AMakeUpTableOnTheOtherLineIsIgnored) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* theirs = minigamecontent::BuildMakeupTable(Row("aiLine", 3));
    Touch(player, At(theirs, "HuazhuangtaiToolTrigget"));
    EXPECT_TRUE(player->canControl);
    EXPECT_EQ(player->huaZhuanTaiSunObj.get(), nullptr);
    GameObject* mine = minigamecontent::BuildMakeupTable(Row("playerLine", 3));
    gameUI->gameObject()->SetActive(true);
    root->main_Game_UI->gameObject()->SetActive(true);
    Touch(player, At(mine, "HuazhuangtaiToolTrigget"));
    EXPECT_FALSE(player->canControl);
    Seconds(0.95f);
    EXPECT_TRUE(gameUI->gameObject()->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(root->huaZhuangUI->gameObject()->activeSelf());
    EXPECT_EQ(root->huaZhuangUI->HuazhuangtaiSunObj.get(), mine);
    // The make-up screen takes the whole view: the HUD and the level's target panel go.
    EXPECT_FALSE(gameUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
}

TEST_F(Events, TheRivalGetsHerMakeUpTwoSecondsAfterHerTable) {
    LoadLevel(11, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* table = minigamecontent::BuildMakeupTable(Row("aiLine", 3));
    Touch(rival, At(table, "HuazhuangtaiToolTrigget"));
    EXPECT_FALSE(rival->canControl);
    Seconds(1.9f);
    EXPECT_FALSE(At(rival->yanYingAndKouHongs.get(), "Lips")->activeSelf());
    Seconds(1.2f);
    EXPECT_TRUE(At(rival->yanYingAndKouHongs.get(), "Lips")->activeSelf());
    EXPECT_FALSE(table->activeSelf());
    EXPECT_TRUE(rival->canControl);
}

TEST_F(Events, ABystanderStepsAsideAndGoes) {
    LoadLevel(23, LevelType::carLevel);
    GameObject* bystander = content::track::AddBystander(Row("playerLine", 2), 1, 0, Vector3(3, 0, 1));
    const Vector3 aside = At(bystander, "points/point_1")->transform()->position();
    Touch(player, bystander);
    Seconds(1.25f);
    EXPECT_TRUE(bystander->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(bystander->activeSelf());
    EXPECT_NEAR((bystander->transform()->position() - aside).magnitude(), 0, 1e-3);
}

TEST_F(Events, TheMudManSlotsBombMuddiesTheClothesAndGoesUp) {
    GameObject* slot = nullptr;
    LoadLevel(5, LevelType::matchClother_normal, false, [&slot](GameObject* tpl) {
        slot = content::track::AddMudManSlot(At(tpl, "GameTools/GameTools_1/playerLine/2"));
    });
    StartPlay();
    slot = At(level, "GameTools/GameTools_1/playerLine/2/niBaRenSlot");
    GameObject* mudMan = At(slot, "niBaRen/mode");
    Touch(player, At(slot, "niBaRen/niBaRen_checkPlayer"));
    EXPECT_TRUE(mudMan->GetComponent<NiBaRen>()->canChase);
    Touch(player, At(mudMan, "niBaTool_2_error"));
    EXPECT_TRUE(player->clotherIsZhanNi);
    EXPECT_FALSE(At(slot, "niBaRen")->activeSelf());
    GameObject* blast = At(level, "niBaBaoZhaTx(Clone)");
    ASSERT_NE(blast, nullptr);
    Seconds(2.1f);
    EXPECT_FALSE(blast->activeSelf());
}

TEST_F(Events, APetOrnamentShowsOnTheMountAndClosesTheRowsOtherChoices) {
    LoadLevel(69, LevelType::danRenZuoQiMode);
    auto* mount = player->zuoQiMode->GetComponent<ChongWuZuoQi>();
    ASSERT_NE(mount, nullptr);
    ASSERT_FALSE(mount->fuShis.empty());
    GameObject* fuShi = mount->fuShis[0].get();
    fuShi->SetActive(false);
    GameObject* row = Row("playerLine", 2);
    GameObject* other = content::track::AddPiece(row, "chongWuColor_2");
    GameObject* take = content::track::AddPiece(row, "chongWuZhuangShi_" + runnertools::Split(fuShi->name)[1]);
    Touch(player, take);
    EXPECT_TRUE(fuShi->activeSelf());
    EXPECT_FALSE(take->activeSelf());
    EXPECT_FALSE(other->GetComponent<Collider>()->enabled());
}

}  // namespace
