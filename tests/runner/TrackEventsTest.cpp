// The keyword triggers along the track: obstacles and their debounce, the chain's order, coins, the video gift
// and the video rescue, the make-up table, bystanders, mud and the pet decorations, met through the contact
// handler.
#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "content/screens/MiniGameContent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Ui.h"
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
#include "screens/KO_ResultUI.h"
#include "sdk/PlatUtils.h"
#include "tests/runner/AttractionWorld.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::AdsOff;
using runnertest::At;
using runnertest::ShownChildren;
using runnertest::TrackTest;
using setpiecetest::InState;

namespace {

// With the SDK's ads switched off a rewarded video is granted at once.
class Events : public TrackTest {
protected:
    // Adds an obstacle under a row of the player's line. Tests that touch several obstacles in one
    // run give each its own row, so every contact is with a fresh object.
    GameObject* Obstacle(const std::string& name, int32_t row = 2) {
        return content::track::AddPiece(Row("playerLine", row), name);
    }
    // Asks about the runner passed in, not a fixed one, so the same check serves the player and
    // the rival.
    static bool Plays(LevelCharacter* r, const char* state) { return setpiecetest::Plays(r->charaMode.get(), state); }
    // The body-break effect shows at the girl.
    static bool BodyBreakShown(LevelCharacter* r) {
        // The list may hold empty entries, which are skipped; a single active effect is enough for
        // the answer to be yes.
        for (const Ref<GameObject>& tx : r->tx_bodyPoSuis)
            if (tx && tx->activeSelf()) return true;
        return false;
    }
};

// The gap is the seconds between two contacts and hits is how many of them must cost something. At
// 5 a hit, one hit leaves 45 of 50 and two leave 40.
struct DebounceCase {
    float gap;
    int32_t hits;
};

class Debounce : public Events, public ::testing::WithParamInterface<DebounceCase> {};

TEST_P(Debounce, ObstaclesWithinHalfASecondCountOnce) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 50;
    // A whole second passes first, longer than the debounce window, so the first contact counts in
    // both cases and only the gap under test decides the result.
    Seconds(1);
    Touch(player, Obstacle("zhangAiWus_chuiZi_1_notCloseCollider"));
    Seconds(GetParam().gap);
    Touch(player, Obstacle("zhangAiWus_chuiZi_1_notCloseCollider", 3));
    EXPECT_EQ(player->danVal, 50 - 5 * GetParam().hits);
}

// The two gaps lie on either side of the half second: after 0.4 s the second obstacle is ignored
// and the egg stays at 45, after 0.6 s it counts too and leaves 40.
INSTANTIATE_TEST_SUITE_P(Table, Debounce, ::testing::Values(DebounceCase{0.4f, 1}, DebounceCase{0.6f, 2}));

// Whatever its name's parts, an obstacle costs the egg 5: the girl breaks, the egg shrinks to its value and the
// wrong sound plays.
TEST_F(Events, InAnEggLevelEveryObstacleCostsFive) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 50;
    int32_t row = 2;
    for (const char* name : {"zhangAiWus_notCloseCollider", "zhangAiWus_1_notCloseCollider",
                             "zhangAiWus_chuiZi_1_notCloseCollider"}) {
        // The wait is longer than the debounce, so each of the three contacts counts: 50 goes to
        // 45, 40 and then 35. With a shorter wait some of them would be swallowed, and the total
        // would say nothing about the names.
        Seconds(0.6f);
        Touch(player, Obstacle(name, row++));
    }
    EXPECT_EQ(player->danVal, 35);
    EXPECT_TRUE(BodyBreakShown(player));
    EXPECT_NE(PlayingSound("cuowu"), nullptr);
    // The size is read only after 0.4 s, so the egg has time to reach it; the value itself is
    // already checked at the contact.
    Seconds(0.4f);
    ASSERT_TRUE(player->playerBeiEgg);
    // The egg's size for 35, on its line from 0.1 at 3 to 0.35 at 100.
    EXPECT_NEAR(player->playerBeiEgg->transform()->localScale().x, 32.0f / 97 * 0.25f + 0.1f, 1e-4);
}

// A shielded contact leaves three things alone: the egg's value, the shield itself and the
// last-hit time. Because that time stays 0, the contact does not open a debounce window that could
// swallow the next real hit.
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
    // Starting at 1.5 gives the three contacts a different job each: the first goes to 1, the
    // second reaches the floor of 0.5 and the third has to stay there.
    player->leftThigh->transform()->localScale(Vector3::one() * 1.5f);
    std::vector<float> scales;
    std::vector<int> halfLines;
    for (int i = 0; i < 3; ++i) {
        Seconds(0.6f);
        // The capture is made anew in each pass, so a count covers one contact only. That is what
        // lets the expected 0, 1, 0 show that the line belongs to the step from 1 to 0.5 and is
        // not repeated at the floor.
        LogCapture log;
        Touch(player, Obstacle("zhangAiWus_chuiZi_1_notCloseCollider", 2 + i));
        scales.push_back(player->leftThigh->transform()->localScale().x);
        halfLines.push_back(log.CountExact("animator.Play(\"daTuiXiaoTui_scale_1\", 4);"));
        EXPECT_TRUE(BodyBreakShown(player)) << i;
        EXPECT_NE(PlayingSound("cuowu"), nullptr) << i;
    }
    EXPECT_EQ(scales, (std::vector<float>{1, 0.5f, 0.5f}));
    EXPECT_EQ(halfLines, (std::vector<int>{0, 1, 0})) << "logged as the thighs reach half";
    EXPECT_EQ(player->rightThigh->transform()->localScale().x, 0.5f);
    // The model's height is read after the third contact, which no longer changed the scale, so it
    // also shows that a hit at the floor does not move her any further.
    EXPECT_NEAR(player->charaMode->transform()->localPosition().y, -0.45f, 1e-6);
}

// One obstacle on one level with the amount it takes from a starting 1000. The level matters as
// much as the name: zhangAiWus_chiLun_1 costs 200 on level 18 but 100 on level 20.
struct CostCase {
    int32_t level;
    const char* name;
    int32_t cost;
    const char* refresh;  // the line the barrel's or the snowball's refresh logs before the amount
};

class ObstacleCost : public Events, public ::testing::WithParamInterface<CostCase> {};

TEST_P(ObstacleCost, TheBarrelAndTheSnowballPayForWhatTheyHit) {
    const CostCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenJianQianMode);
    StartPlay();
    player->jianQianMode_curMoney = 1000;
    Seconds(1);
    LogCapture log;
    Touch(player, Obstacle(c.name));
    EXPECT_EQ(player->jianQianMode_curMoney, 1000 - c.cost);
    // The refresh line must appear once and carry the amount after the payment. For the first case
    // that is the prefix followed by 800, so a refresh made before the subtraction, or made twice,
    // fails here.
    EXPECT_EQ(log.CountExact(c.refresh + std::to_string(1000 - c.cost)), 1);
    EXPECT_TRUE(BodyBreakShown(player));
    EXPECT_NE(PlayingSound("cuowu"), nullptr);
}

// The same three names run on both levels, loaded in the same mode, so a difference in cost can
// only come from the level. The shiTou obstacle costs 10 on either one.
INSTANTIATE_TEST_SUITE_P(Table, ObstacleCost,
                         ::testing::Values(CostCase{18, "zhangAiWus_chiLun_1_notCloseCollider", 200, "当前金钱："},
                                           CostCase{18, "zhangAiWus_chuiZi_2_notCloseCollider", 300, "当前金钱："},
                                           CostCase{18, "zhangAiWus_shiTou_1_notCloseCollider", 10, "当前金钱："},
                                           CostCase{20, "zhangAiWus_chiLun_1_notCloseCollider", 100, "当前滚球值："},
                                           CostCase{20, "zhangAiWus_chuiZi_2_notCloseCollider", 200, "当前滚球值："},
                                           CostCase{20, "zhangAiWus_shiTou_1_notCloseCollider", 10, "当前滚球值："}));

TEST_F(Events, TheSlopeStandsAloneAndTheChainGoesOnToTheNextKeyword) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    player->danVal = 50;
    Seconds(1);
    // One object carries two keywords. The slope part bends the running direction without ending
    // the chain, so the obstacle part of the same name still takes its 5 and leaves 45, all from a
    // single contact.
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
    // The name holds both the coin's and the obstacle's keyword. The coin is matched first and
    // ends the chain, so one coin is saved and the egg keeps its 50, unlike with a slope, which
    // lets later keywords act.
    Touch(player, content::track::AddPiece(Row("playerLine", 2), "money_levelMode_zhangAiWus_notCloseCollider"));
    EXPECT_EQ(root->saveManager->CurrMoney(), coins + 1);
    EXPECT_EQ(player->danVal, 50);
}

TEST_F(Events, ARowTheRivalDoesNotServeLetsTheChainGoOnForHer) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    const int32_t coins = root->saveManager->CurrMoney();
    // At scale 1 a single hit takes the thigh straight to 0.5, so the last check can tell that the
    // obstacle part of the name was reached.
    rival->leftThigh->transform()->localScale(Vector3::one());
    Seconds(1);
    // For the player this name would stop at the coin. The rival gets no coin from it, so the
    // saved count stays as it was and the search goes on to the obstacle keyword, which acts on
    // her.
    Touch(rival, content::track::AddPiece(Row("aiLine", 2), "money_levelMode_zhangAiWus_notCloseCollider"));
    EXPECT_EQ(root->saveManager->CurrMoney(), coins);
    EXPECT_EQ(rival->leftThigh->transform()->localScale().x, 0.5f);
}

TEST_F(Events, ACoinAddsExactlyOneSavedCoinWhateverItsName) {
    LoadLevel(18, LevelType::danRenJianQianMode);
    StartPlay();
    const int32_t coins = root->saveManager->CurrMoney();
    GameObject* coin = content::track::AddCoin(Row("playerLine", 2));
    // The trailing 5 is there to be ignored: the saved count must rise by 1 and not by the number
    // in the name.
    coin->name = "money_levelMode_5";
    // The coin's sparkle plays when it is taken, not when it is shown.
    auto* sparkle = At(coin, "tx")->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_NE(sparkle, nullptr);
    // Taking the coin switches its tx branch on. With play-on-awake left on, the sparkle would
    // start from that alone, and the later isPlaying check would pass even if nobody had told it
    // to play.
    sparkle->main().playOnAwake = false;
    Touch(player, coin);
    EXPECT_EQ(root->saveManager->CurrMoney(), coins + 1);
    EXPECT_EQ(gameUI->coinText->text(), std::to_string(coins + 1)) << "the HUD shows the new count";
    EXPECT_TRUE(sparkle->isPlaying());
    // The assertion guards the index on the next line: with an empty list the test stops here
    // instead of reading past its end.
    ASSERT_EQ(player->tx_maoPaos.size(), 2u);
    EXPECT_TRUE(player->tx_maoPaos[0]->activeSelf()) << "a bubble bursts at the girl";
    EXPECT_FALSE(At(coin, "mode")->activeSelf());
    EXPECT_TRUE(At(coin, "tx")->activeSelf());
    // The HUD's coin panel pulses.
    Seconds(0.2f);
    EXPECT_NEAR(gameUI->coinPanel->transform()->localScale().x, 1.3f, 0.02f);
    // This makes 2.1 s since the contact. The coin's root has to stay active until then, because
    // the effect hangs below it and would vanish with it; only the model is hidden at once.
    Seconds(1.9f);
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(Events, TheCoinSwitchDropsItsCoinsOntoTheRoad) {
    LoadLevel(18, LevelType::danRenJianQianMode);
    StartPlay();
    GameObject* sw = content::track::AddCoinSwitch(Row("playerLine", 2), 0.5f);
    Touch(player, sw);
    // By 0.75 s both movements must be over: the button pressed down to -0.07 and the coins
    // lowered to 0.5, each measured in its own parent's space.
    Seconds(0.75f);
    EXPECT_NEAR(At(sw, "switch/btn")->transform()->localPosition().y, -0.07f, 1e-5);
    EXPECT_NEAR(At(sw, "moneys")->transform()->localPosition().y, 0.5f, 1e-4);
}

TEST_F(Events, TheVideoGiftAddsItsPiecesForThePlayerAndOnlyVanishesForTheRival) {
    AdsOff ads;
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    // The name's last part is the number of pieces, here 3. The panel opens in the contact itself,
    // the pieces have been counted by 0.8 s and the panel has closed again by 2.4 s.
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
    // The player's pieces had arrived 0.8 s after her contact, so a full second is long enough for
    // a late count from the rival's gift to show up. The total must still be the player's 3.
    Seconds(1);
    EXPECT_EQ(gameUI->currLevelAddBox, 3);
}

// The video gift stands the girl in "Idle" for its video (here granted at once).
TEST_F(Events, TheVideoGiftStandsTheGirlInIdleForItsVideo) {
    AdsOff ads;
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    // She is put into another state first, so that finding her in Idle is the gift's doing. The
    // check follows the contact with no time run in between, so the change has to happen inside
    // the handler.
    ProjectCommonFun::CharacterPlayeAni(player->charaMode.get(), "Run", 0, false);
    Touch(player, content::track::AddPiece(Row("playerLine", 2), "vedioGameTool_2_3"));
    EXPECT_TRUE(player->charaMode->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// A gift box is never lost: without the tip overlay or the HUD's box image its pieces count at once.
class GiftWithoutItsFlight : public Events, public ::testing::WithParamInterface<bool> {};

// With true the tip overlay is missing, with false the box image. In both cases the 3 pieces must
// be there right after the contact, where the complete HUD is given 0.8 s, and the panel must
// still close by itself.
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

TEST_F(Events, WithoutAHudTheCollectionGiftIsOnlyLogged) {
    AdsOff ads;
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    // The girl keeps her own reference to the HUD beside the root's, so both are emptied;
    // otherwise one of the two could still lead to it.
    player->gameUI = {};
    root->gameUI = {};
    GameObject* gift = content::track::AddPiece(Row("playerLine", 2), "vedioGameTool_2_3");
    LogCapture log;
    Touch(player, gift);
    EXPECT_FALSE(gift->activeSelf());
    // The gift is used up even though nothing can be counted. The 3 in the message is the piece
    // count read from the gift's name.
    EXPECT_TRUE(log.Contains("collection pieces: no HUD to count 3 on"));
}

TEST_F(Events, TheGlitterGiftMakesHerWholeOutfitShine) {
    AdsOff ads;
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    GameObject* shine = At(player->player.get(), "ModePar/characterModePar/huanRaoShengJiTeXiao");
    ASSERT_NE(shine, nullptr);
    // The effect must be off beforehand, or the check after the contact would prove nothing.
    ASSERT_FALSE(shine->activeSelf());
    GameObject* gift = content::track::AddPiece(Row("playerLine", 2), "vedioGameTool_1_0");
    Touch(player, gift);
    EXPECT_FALSE(gift->activeSelf());
    EXPECT_TRUE(shine->activeSelf());
    EXPECT_NE(PlayingSound("touchMenClip"), nullptr);
}

TEST_F(Events, TheVideoRescueFreesTheLittleGirlAndSendsHerFlying) {
    AdsOff ads;
    LoadLevel(3, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* rescue = content::track::AddRoadChange(level, Row("playerLine", 4));
    GameObject* girl = At(rescue, "Scene/Littlegirl");
    auto* girlAnimator = girl->GetComponent<Animator>();
    GameObject* trail = At(player->player.get(), "txPar/tangGuoTxPar");
    // The rival is stopped by hand, with isArriveZhongDian set and her control taken away, so the
    // start of the flight has something to undo: it must set her running again.
    rival->isArriveZhongDian = true;
    rival->canControl = false;
    // Both speeds are kept from before the contact, because the rescue multiplies them: the
    // rival's by 1.3 as the flight starts, the player's by 2 once she has landed.
    const float rivalSpeed = rival->playerSumMoveSpeed;
    const float speed = player->playerSumMoveSpeed;
    Touch(player, rescue);
    EXPECT_FALSE(At(girl, "title")->activeSelf());
    // The waits add up, and the times noted beside them are counted from the contact. At 0.2 s she
    // is halfway through the 0.4 s run.
    Seconds(0.2f);
    EXPECT_TRUE(Plays(player, "Run")) << "she runs to the little girl";
    Seconds(0.25f);  // 0.45 s
    EXPECT_FALSE(player->canControl);
    // She ran to the little girl in 0.4 s and reaches up to her.
    EXPECT_NEAR(player->playerSum->transform()->position().z,
                At(rescue, "Points/targetPoint")->transform()->position().z, 1e-3);
    EXPECT_TRUE(Plays(player, "shengShou"));
    // From there: the chain is hit at 0.8 s, the girl moves at 1 s, her tears and lock go at 1.5 s, she turns to
    // go at 2 s and the flight starts at 2.5 s.
    Seconds(0.8f);  // 1.25 s
    EXPECT_TRUE(At(girl, "txs/hitTeiLian")->activeSelf());
    Seconds(0.2f);  // 1.45 s
    EXPECT_TRUE(InState(girlAnimator, "Little girl_2"));
    EXPECT_TRUE(At(girl, "txs/tx_yanLei")->activeSelf());
    Seconds(0.5f);  // 1.95 s
    EXPECT_FALSE(At(girl, "txs/tx_yanLei")->activeSelf());
    EXPECT_FALSE(At(girl, "Iron lock")->activeSelf());
    Seconds(0.5f);  // 2.45 s
    EXPECT_FALSE(At(girl, "txs/hitTeiLian")->activeSelf());
    EXPECT_TRUE(InState(girlAnimator, "Little girl_3"));
    // The trail is still off at 2.45 s and on at 2.95 s, which pins the start of the flight
    // between the two samples.
    EXPECT_FALSE(trail->activeSelf());
    Seconds(0.5f);  // 2.95 s
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_EQ(ShownChildren(player->wings.get()), std::vector<std::string>{"wings_2"});
    EXPECT_TRUE(Plays(player, "Fly_Start"));
    // The scenery changes over together with the take-off: the after branch is on and the before
    // branch off while she is still in the air.
    EXPECT_TRUE(At(level, "SpecialChangeScene/after")->activeSelf());
    EXPECT_FALSE(At(level, "SpecialChangeScene/before")->activeSelf());
    EXPECT_TRUE(rival->canControl);
    EXPECT_FLOAT_EQ(rival->playerSumMoveSpeed, rivalSpeed * 1.3f);
    // The stars do not exist yet during the jump; they are made only when she reaches the special
    // road.
    EXPECT_FALSE(player->caiHongQiaoXingXingTx);
    // The flight starts at 2.9 s and the jump takes 1.2 s, so she lands at 4.1 s and this sample
    // comes just after. Control, the loop animation and the doubled speed belong to the landing,
    // not to the take-off.
    Seconds(1.2f);  // 4.15 s: the 1.2 s jump has landed her on the special road
    EXPECT_FALSE(trail->activeSelf());
    EXPECT_TRUE(Plays(player, "Fly_Loop"));
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->canPlayCaiHongTangGuoTx);
    ASSERT_TRUE(player->caiHongQiaoXingXingTx) << "the rainbow's stars";
    EXPECT_TRUE(player->caiHongQiaoXingXingTx->activeInHierarchy());
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, speed * 2);
    EXPECT_NEAR((player->playerSum->transform()->position() -
                 At(level, "scenes/specialRoad/specialRoad_1/Points/startPoint")->transform()->position())
                    .magnitude(),
                0, 1e-3);
}

// The freed girl's cry fades out in 0.5 s and then lets its clip go; on the quick-game channel it stops at once.
class FreedGirlsCry : public Events, public ::testing::WithParamInterface<bool> {
protected:
    // The channel is a static shared by the whole test program, so it is put back here and not at
    // the end of the test body, which a failed assertion could leave early.
    void TearDown() override {
        PlatUtils::channel = channel;
        Events::TearDown();
    }
    // Filled when the fixture is constructed, before the test body runs, so it holds the channel
    // as it was before the quick-game case overwrites it.
    VellChannel channel = PlatUtils::channel;
};

TEST_P(FreedGirlsCry, EndsAsTheLockGoes) {
    const bool quickGame = GetParam();
    if (quickGame) PlatUtils::channel = VellChannel::OppoKyx;
    AdsOff ads;
    LoadLevel(3, LevelType::matchClother_normal);
    StartPlay();
    GameObject* rescue = content::track::AddRoadChange(level, Row("playerLine", 4));
    auto* cry = At(rescue, "Scene/Littlegirl")->GetComponent<AudioSource>();
    cry->clip(AudioClip::Create("cry", 2));
    cry->Play();
    Touch(player, rescue);
    // The lock goes at 1.9 s, so the samples at 1.85 and 1.95 s enclose it: before it the cry
    // plays on either channel.
    Seconds(1.85f);
    EXPECT_TRUE(cry->isPlaying());
    Seconds(0.1f);  // 1.95 s: the lock went at 1.9 s
    if (quickGame) {
        EXPECT_FALSE(cry->isPlaying());
        EXPECT_EQ(cry->clip(), nullptr);
    } else {
        EXPECT_NE(cry->clip(), nullptr);
        // Only 0.05 s of the 0.5 s fade has passed, so the volume must have begun to fall but
        // still be above one half. A cut to silence fails the first bound, a fade that has not
        // started the second.
        EXPECT_GT(cry->volume(), 0.5f);
        EXPECT_LT(cry->volume(), 1);
    }
    // Now it is 2.45 s, 0.55 s after the lock went, so the fade is over and the clip is gone on
    // both channels.
    Seconds(0.5f);
    EXPECT_EQ(cry->clip(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, FreedGirlsCry, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "QuickGame" : "Other"; });

// Without its target point or its special road the rescue cannot carry her on: the level ends as lost.
struct BrokenRescueCase {
    const char* name;
    const char* missing;  // below the level: the trigger's target point or the special road
    // Seconds to wait for the loss. The missing target point is noticed at the contact, so 0.1 is
    // enough; the special road is needed only when the flight starts at 2.9 s, so that case waits
    // 3.
    float after;
    const char* warning;
};

class BrokenRescue : public Events, public ::testing::WithParamInterface<BrokenRescueCase> {};

TEST_P(BrokenRescue, EndsTheLevelAsLost) {
    const BrokenRescueCase& c = GetParam();
    AdsOff ads;
    LoadLevel(3, LevelType::matchClother_normal);
    StartPlay();
    GameObject* rescue = content::track::AddRoadChange(level, Row("playerLine", 4));
    // The part is removed after the trigger is built, since the target point is created with it,
    // and at once rather than at the end of the frame, so the contact that follows already finds
    // it missing.
    DestroyImmediate(At(level, c.missing));
    LogCapture log;
    Touch(player, rescue);
    Seconds(c.after);
    EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
    EXPECT_TRUE(resultUI->gameObject()->activeSelf());
    EXPECT_FALSE(resultUI->isWin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenRescue,
    ::testing::Values(BrokenRescueCase{"NoTargetPoint", "GameTools/GameTools_1/playerLine/4/changeRoad_1/Points/targetPoint",
                                       0.1f, "road change without its target point"},
                      BrokenRescueCase{"NoSpecialRoad", "scenes/specialRoad", 3, "the special road has no start point"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Events, AMakeUpTableOnTheOtherLineIsIgnored) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* theirs = minigamecontent::BuildMakeupTable(Row("aiLine", 3));
    Touch(player, At(theirs, "HuazhuangtaiToolTrigget"));
    EXPECT_TRUE(player->canControl);
    EXPECT_EQ(player->huaZhuanTaiSunObj.get(), nullptr);
    GameObject* mine = minigamecontent::BuildMakeupTable(Row("playerLine", 3));
    // Both panels are switched on by hand, so that their disappearance at the end can be seen.
    gameUI->gameObject()->SetActive(true);
    root->main_Game_UI->gameObject()->SetActive(true);
    Touch(player, At(mine, "HuazhuangtaiToolTrigget"));
    EXPECT_FALSE(player->canControl);
    // The screen changes about a second after the contact: at 0.95 s the HUD is still up, and 0.1
    // s later the make-up screen has replaced it.
    Seconds(0.95f);
    EXPECT_TRUE(gameUI->gameObject()->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(root->huaZhuangUI->gameObject()->activeSelf());
    EXPECT_EQ(root->huaZhuangUI->HuazhuangtaiSunObj.get(), mine);
    // The make-up screen takes the whole view: the HUD and the level's target panel go.
    EXPECT_FALSE(gameUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
}

TEST_F(Events, AMakeUpTableWithoutItsCameraPointLetsHerRunOn) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    GameObject* table = minigamecontent::BuildMakeupTable(Row("playerLine", 3));
    DestroyImmediate(At(table, "point/cameraPos"));
    LogCapture log;
    Touch(player, At(table, "HuazhuangtaiToolTrigget"));
    // The broken table must give one error and nothing more, and the girl must keep her control:
    // no make-up screen opens that could hand it back to her later.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("make-up table without its camera point"));
    EXPECT_TRUE(player->canControl);
    EXPECT_FALSE(root->huaZhuangUI->gameObject()->activeSelf());
}

TEST_F(Events, TheRivalGetsHerMakeUpTwoSecondsAfterHerTable) {
    LoadLevel(11, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* table = minigamecontent::BuildMakeupTable(Row("aiLine", 3));
    // She is set running first, so the Idle found after the contact comes from the table.
    ProjectCommonFun::CharacterPlayeAni(rival->charaMode.get(), "Run", 0, false);
    Touch(rival, At(table, "HuazhuangtaiToolTrigget"));
    EXPECT_FALSE(rival->canControl);
    EXPECT_TRUE(Plays(rival, "Idle")) << "she stands at her table";
    // The wait stops just short of the two seconds, while her lips are still bare. At 3.1 s the
    // make-up shows, the table is gone and she has control again.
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
    // The point hangs below the bystander and moves along with him, so its world position is taken
    // before the contact. Read afterwards, it would no longer be the place he was sent to.
    const Vector3 aside = At(bystander, "points/point_1")->transform()->position();
    Touch(player, bystander);
    EXPECT_NE(PlayingSound("renBeiZhuangClip"), nullptr);
    // He is still there at 1.25 s and gone at 1.35 s, and he must be standing at the point when he
    // is switched off.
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
    // The pointer set in the callback belongs to the object handed to it. The contacts need the
    // slot that hangs in the loaded level, so it is looked up again by its path.
    slot = At(level, "GameTools/GameTools_1/playerLine/2/niBaRenSlot");
    GameObject* mudMan = At(slot, "niBaRen/mode");
    // The first trigger only starts the chase; the bomb is a second trigger on the mud man
    // himself. The log is captured between the two, so the count covers the bomb's contact alone.
    Touch(player, At(slot, "niBaRen/niBaRen_checkPlayer"));
    EXPECT_TRUE(mudMan->GetComponent<NiBaRen>()->canChase);
    LogCapture log;
    Touch(player, At(mudMan, "niBaTool_2_error"));
    EXPECT_EQ(log.CountExact("niBaTool_2_error"), 1);
    EXPECT_NE(PlayingSound("nibaBaoZha"), nullptr);
    EXPECT_TRUE(player->clotherIsZhanNi);
    EXPECT_FALSE(At(slot, "niBaRen")->activeSelf());
    // The blast hangs directly below the level, not below the mud man, so it stays visible
    // although niBaRen has just been switched off. It is placed at txPos and is hidden again
    // within 2.1 s.
    GameObject* blast = At(level, "niBaBaoZhaTx(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(blast->transform()->position(), At(mudMan, "txPos")->transform()->position());
    Seconds(2.1f);
    EXPECT_FALSE(blast->activeSelf());
}

// A decoration dresses the ride as its name says and ends as every pick-up of its row: bubbles at the girl, the
// pick-up sound, the trigger gone.
struct DecorationCase {
    const char* label;
    int32_t level;
    const char* trigger;
    const char* group;  // the ride's group it dresses, and that group's children shown after
    std::vector<std::string> shown;
    const char* other;  // a group of the ride it leaves as it was (null: none), and its children shown
    std::vector<std::string> otherShown;
};

class Decorations : public Events, public ::testing::WithParamInterface<DecorationCase> {};

// Each trigger's name says which child of which group is shown. With xiaoNiaoTool+skinColor+2 the
// group model/bodySkins shows bodySkin_2 alone, while model/B_Decorate keeps showing nothing.
TEST_P(Decorations, DressTheRide) {
    const DecorationCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenZuoQiMode);
    StartPlay();
    ASSERT_TRUE(player->zuoQiMode);
    GameObject* take = content::track::AddPiece(Row("playerLine", 2), c.trigger);
    Touch(player, take);
    EXPECT_EQ(ShownChildren(At(player->zuoQiMode.get(), c.group)), c.shown);
    if (c.other) {
        EXPECT_EQ(ShownChildren(At(player->zuoQiMode.get(), c.other)), c.otherShown);
    }
    EXPECT_FALSE(take->activeSelf());
    ASSERT_EQ(player->tx_maoPaos.size(), 2u);
    EXPECT_TRUE(player->tx_maoPaos[0]->activeSelf());
    EXPECT_NE(PlayingSound("shiqu"), nullptr);
}

// The two bird cases check each other: the clothes must leave bodySkin_1 on, and the skin must not
// put any clothes on. The turtle and the pet colour have no second group to compare.
INSTANTIATE_TEST_SUITE_P(
    Table, Decorations,
    ::testing::Values(
        DecorationCase{"Turtle", 7, "wuGuiTool+1+T_Decorate_2", "T_Decorate", {"T_Decorate_2"}, nullptr, {}},
        DecorationCase{"BirdClothes", 14, "xiaoNiaoTool+clother+B_Decorate_1", "model/B_Decorate", {"B_Decorate_1"},
                       "model/bodySkins", {"bodySkin_1"}},
        DecorationCase{"BirdSkin", 14, "xiaoNiaoTool+skinColor+2", "model/bodySkins", {"bodySkin_2"},
                       "model/B_Decorate", {}},
        DecorationCase{"PetColour", 103, "chongWuColor_2", "body/skins", {"skin_2"}, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Events, APetOrnamentShowsOnTheMountAndClosesTheRowsOtherChoices) {
    LoadLevel(69, LevelType::danRenZuoQiMode);
    auto* mount = player->zuoQiMode->GetComponent<ChongWuZuoQi>();
    ASSERT_NE(mount, nullptr);
    ASSERT_FALSE(mount->fuShis.empty());
    GameObject* fuShi = mount->fuShis[0].get();
    // The ornament is hidden first, so that seeing it afterwards is the pick-up's work.
    fuShi->SetActive(false);
    GameObject* row = Row("playerLine", 2);
    GameObject* other = content::track::AddPiece(row, "chongWuColor_2");
    // The trigger's name is built from the second part of the ornament's own name, so the two
    // match whatever ornament the mount lists first.
    GameObject* take = content::track::AddPiece(row, "chongWuZhuangShi_" + runnertools::Split(fuShi->name)[1]);
    Touch(player, take);
    EXPECT_TRUE(fuShi->activeSelf());
    EXPECT_FALSE(take->activeSelf());
    // The other piece stands in the same row and was never touched, yet its collider must be off:
    // a row gives one choice, and running on through it must not take a second.
    EXPECT_FALSE(other->GetComponent<Collider>()->enabled());
}

}  // namespace
