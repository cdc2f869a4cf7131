// The gate section: coins, choice sounds, the row lock, the egg and money factors, the speed item, stickers and
// the items that fly onto the girl.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "tests/runner/ContactWorld.h"

using namespace engine;
using contacttest::ContactTest;
using runnertest::At;

namespace {

// The clips the sound player plays right now.
std::vector<std::string> Playing(ProjectStart* root) {
    // The names come from the sound player's sources, skipping empty entries, silent sources and
    // those without a clip. A clip playing on two sources is listed twice, so a caller can also
    // notice a doubled sound.
    std::vector<std::string> names;
    for (const Ref<AudioSource>& s : root->audioManager->soundAudioSources)
        if (s && s->isPlaying() && s->clip()) names.push_back(s->clip()->name);
    return names;
}

// One gate contact and its payout. The kind replaces the level type the HUD holds, coins is the
// change in saved money, and an empty toast means that no tip is shown.
struct CoinCase {
    const char* gate;
    LevelType kind;
    bool byPlayer;
    int32_t coins;
    const char* toast;
};

class GateCoins : public ContactTest, public ::testing::WithParamInterface<CoinCase> {};

// Paid coins show at once on the HUD, whose coin panel pulses.
TEST_P(GateCoins, CoinsAreSavedAtOnceForThePlayerOnly) {
    const CoinCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal, true);
    // Level 5 is loaded for all rows and only the HUD's type is changed afterwards, so the contact
    // sees the row's kind without another level being built.
    gameUI->levelType = c.kind;
    // The coin panel and its text are made here and handed to the HUD, so the test can read them.
    // A fresh text is empty, which is why the rows without a payout expect "".
    GameObject* panel = GameObject::Create("coinPanel");
    panel->transform()->SetParent(gameUI->transform(), false);
    gameUI->coinPanel = panel;
    gameUI->coinText = panel->AddComponent<Text>();
    const int32_t before = root->saveManager->CurrMoney();
    Touch(c.byPlayer ? player : rival, Gate(c.gate, c.byPlayer ? "playerLine" : "aiLine"));
    EXPECT_EQ(root->saveManager->CurrMoney() - before, c.coins);
    EXPECT_EQ(Toast("tip_money_add"), c.toast);
    // The HUD shows the new total, not the gain: with 100 coins before and a payout of 20 it would
    // read 120.
    EXPECT_EQ(gameUI->coinText->text(), c.coins ? std::to_string(root->saveManager->CurrMoney()) : "");
    Frames(6);
    // Six frames later the pulse is still under way, so the panel is larger than 1 exactly when
    // coins were paid.
    EXPECT_EQ(panel->transform()->localScale().x > 1, c.coins > 0);
}

// The payout does not follow the name's last number: money_1_50 pays 20. The right hair gate pays
// 2 to the player in a match, but nothing when she dresses alone, when the gate is a wrong one, or
// when the rival takes it.
INSTANTIATE_TEST_SUITE_P(
    Table, GateCoins,
    ::testing::Values(CoinCase{"door_right_money_1_50", LevelType::matchClother_normal, true, 20, "+20"},
                      CoinCase{"door_right_money_1_50", LevelType::matchClother_normal, false, 0, ""},
                      CoinCase{"door_right_hair_3_1", LevelType::matchClother_normal, true, 2, "+2"},
                      CoinCase{"door_right_addSpeed_2_1", LevelType::carLevel, true, 2, "+2"},
                      CoinCase{"door_right_hair_3_1", LevelType::randomSelectClother_alone, true, 0, ""},
                      CoinCase{"door_error_hair_3_1", LevelType::matchClother_normal, true, 0, ""},
                      CoinCase{"door_right_hair_3_1", LevelType::matchClother_normal, false, 0, ""},
                      CoinCase{"door_right_egg_x1_1", LevelType::danRenJianDanMode, true, 0, ""}));

// One gate and the sound it must make. The clip is compared as a beginning, so "selectRight_"
// accepts whichever cheer is picked.
struct SoundCase {
    const char* gate;
    LevelType kind;
    // 0 no ride, 1 an active ride, 2 an inactive one.
    int ride;
    const char* clip;  // "" none; "selectRight_" any of the seven cheers
};

class GateSounds : public ContactTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(GateSounds, ThePlayerHearsHerChoice) {
    const SoundCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal);
    gameUI->levelType = c.kind;
    if (c.ride) {
        GameObject* ride = GameObject::Create("ride");
        // A ride can be assigned and yet be inactive, and the two cases sound different: an active
        // ride gives "zhegnque", an inactive one gives silence.
        ride->SetActive(c.ride == 1);
        player->zuoQiMode = ride;
    }
    Touch(player, Gate(c.gate));
    // No frame passes after the contact, so the sound has to start within it.
    const std::vector<std::string> playing = Playing(root);
    if (std::string(c.clip).empty()) {
        // The message reads the first name only when the check fails, and then the list has one,
        // so front() is not called on an empty list.
        EXPECT_TRUE(playing.empty()) << playing.front();
    } else {
        ASSERT_EQ(playing.size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means that the name
        // begins with the expected text.
        EXPECT_EQ(playing[0].rfind(c.clip, 0), 0u) << playing[0];
        // Once, at full volume and pitch.
        AudioSource* s = PlayingSound(playing[0]);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->loop());
        EXPECT_FLOAT_EQ(s->volume(), 1);
        EXPECT_FLOAT_EQ(s->pitch(), 1);
    }
}

// The same right hair gate is heard in several ways: a cheer on foot in a match, "zhegnque" in a
// car level or on an active ride. The daTuiXiaoTui item is silent in a match but cheers when she
// dresses alone, so neither the name nor the kind decides by itself.
INSTANTIATE_TEST_SUITE_P(
    Table, GateSounds,
    ::testing::Values(SoundCase{"door_error_hair_14_1", LevelType::matchClother_normal, 0, "cuowu"},
                      SoundCase{"door_right_money_1_50", LevelType::matchClother_normal, 0, "zhegnque"},
                      SoundCase{"door_right_hair_3_1", LevelType::matchClother_normal, 0, "selectRight_"},
                      SoundCase{"door_right_hair_3_1", LevelType::carLevel, 0, "zhegnque"},
                      SoundCase{"door_right_hair_3_1", LevelType::matchClother_normal, 1, "zhegnque"},
                      SoundCase{"door_right_hair_3_1", LevelType::matchClother_normal, 2, ""},
                      SoundCase{"model_right_hat_2_1", LevelType::matchClother_normal, 0, "selectRight_"},
                      SoundCase{"model_error_hat_2_1", LevelType::matchClother_normal, 0, "cuowu"},
                      SoundCase{"model_right_daTuiXiaoTui_1_1", LevelType::matchClother_normal, 0, ""},
                      SoundCase{"model_right_daTuiXiaoTui_1_1", LevelType::randomSelectClother_alone, 0, "selectRight_"},
                      SoundCase{"model_right_egg_1_5", LevelType::danRenJianDanMode, 0, "shiqu"},
                      SoundCase{"model_error_egg_1_5", LevelType::danRenJianDanMode, 0, "cuowu"}));

TEST_F(ContactTest, TheRivalHearsNothingAndTheRowOfItsLineStaysOpen) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    GameObject* gate = Gate("door_right_hair_3_1", "aiLine");
    // A second gate in the same row shows what the rival's choice leaves open. Her own gate hides,
    // but this one keeps its collider, unlike in the player's row in the next test.
    GameObject* other = content::runner::AddGate(gate->transform()->parent()->gameObject(), "door_error_hair_14_1");
    Touch(rival, gate);
    EXPECT_TRUE(Playing(root).empty());
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(ColliderOn(other));
}

TEST_F(ContactTest, TakingAGateLocksTheOtherChoicesOfItsRow) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* row = content::runner::AddGateRow(At(level, "GameTools/GameTools_1/playerLine"), 4, 40,
                                                  {"door_right_hair_3_1", "door_error_hair_14_1"});
    Touch(player, At(row, "door_right_hair_3_1"));
    // The other gate is locked by its collider alone and stays in view, so checking only whether
    // it is active would miss the lock.
    EXPECT_FALSE(ColliderOn(At(row, "door_error_hair_14_1")));
    EXPECT_TRUE(At(row, "door_error_hair_14_1")->activeSelf());
}

// The egg's value before and after one gate, with the tip shown. An empty toast stands for no tip,
// which is what wrong gates and gates without effect give.
struct EggCase {
    const char* gate;
    int32_t before;
    int32_t after;
    const char* toast;
};

class EggGates : public ContactTest, public ::testing::WithParamInterface<EggCase> {};

TEST_P(EggGates, TheEggValueAfterTheGate) {
    const EggCase& c = GetParam();
    LoadLevel(13, LevelType::danRenJianDanMode);
    player->danVal = c.before;
    GameObject* gate = Gate(c.gate);
    Touch(player, gate);
    EXPECT_EQ(player->danVal, c.after);
    EXPECT_EQ(Toast("tip_num_add"), c.toast);
    EXPECT_FALSE(gate->activeSelf());
    // The egg's size follows in 0.35 s.
    Frames(30);
    // The values 3 to 100 map evenly onto sizes 0.1 to 0.35. For 10 this is 7 / 97 * 0.25 + 0.1,
    // about 0.118. The float 97 matters, since a whole-number division would give 0 for every
    // value below 100.
    EXPECT_NEAR(player->playerBeiEgg->transform()->localScale().x, (c.after - 3) / 97.0f * 0.25f + 0.1f, 1e-4);
}

// Results are cut to whole numbers and kept within 3 and 100: 7 * 1.5 is 10.5 and becomes 10, and
// 7 + 200 stops at 100 although the tip still says +200. A door takes its change from the third
// part, so "abc" changes nothing, while the model item uses the last part, here 5.
INSTANTIATE_TEST_SUITE_P(Table, EggGates,
                         ::testing::Values(EggCase{"door_right_egg_x1.5_1", 7, 10, "X1.5"},
                                           // 7 / 3 is 2, raised to the egg's minimum 3 by its clamp.
                                           EggCase{"door_error_egg_/3_1", 7, 3, ""},
                                           EggCase{"door_error_egg_/3_1", 30, 10, ""},
                                           EggCase{"door_error_egg_/2_1", 7, 3, ""},
                                           EggCase{"door_right_egg_x1_1", 7, 7, ""},
                                           EggCase{"door_right_egg_/1_1", 7, 7, ""},
                                           EggCase{"door_right_egg_10_+10", 7, 17, "+10"},
                                           EggCase{"door_error_egg_-5_-5", 20, 15, ""},
                                           EggCase{"door_right_egg_abc_+1", 7, 7, ""},
                                           EggCase{"model_right_egg_1_5", 7, 12, "+5"},
                                           EggCase{"model_right_egg_1_0", 7, 7, ""},
                                           EggCase{"door_right_egg_200_+200", 7, 100, "+200"}));

// One gate in a barrel level (18) or a snowball level (20). The refreshed text tells which of the
// two was redrawn, as each logs its own line.
struct MoneyCase {
    int32_t level;
    const char* gate;
    int32_t before;
    int32_t after;
    const char* toast;
    const char* refreshed;  // the line the barrel's or the snowball's refresh logs; "" for none
};

class MoneyGates : public ContactTest, public ::testing::WithParamInterface<MoneyCase> {};

// The gate hides, whatever its kind, and the bubbles burst twice.
TEST_P(MoneyGates, TheBarrelOrSnowballValueAfterTheGate) {
    const MoneyCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenJianQianMode);
    player->jianQianMode_curMoney = c.before;
    GameObject* gate = Gate(c.gate);
    // The capture starts after the level is loaded and the gate built, so a refresh line in it can
    // come only from the contact.
    LogCapture log;
    Touch(player, gate);
    EXPECT_EQ(player->jianQianMode_curMoney, c.after);
    EXPECT_EQ(Toast("tip_num_add"), c.toast);
    EXPECT_FALSE(gate->activeSelf());
    // Two bubble effects must be active at the same time; empty entries in the list are passed
    // over.
    EXPECT_EQ(std::count_if(player->tx_maoPaos.begin(), player->tx_maoPaos.end(),
                            [](const Ref<GameObject>& b) { return b && b->activeSelf(); }),
              2);
    // This looks at the first character, which is the end mark in an empty text. For such a row
    // neither refresh line may appear.
    if (*c.refreshed) {
        EXPECT_TRUE(log.Contains(c.refreshed)) << c.refreshed;
    } else {
        EXPECT_FALSE(log.Contains("当前金钱：") || log.Contains("当前滚球值：")) << "no refresh";
    }
}

// Amounts are cut to whole numbers and kept in range: 500 / 3 gives 166, 500 - 900 is raised to
// 100, and 1600 * 1.5 = 2400 is held at 2000. A factor of 1 changes nothing, so it brings neither
// a tip nor a refresh.
INSTANTIATE_TEST_SUITE_P(
    Table, MoneyGates,
    ::testing::Values(MoneyCase{18, "door_error_jianQian1_-100_-100", 500, 400, "", "当前金钱：400"},
                      MoneyCase{18, "door_right_jianQian1_150_+150", 500, 650, "+150", "当前金钱：650"},
                      // The name's third part is the amount, its fourth only the tip's text.
                      MoneyCase{18, "door_right_jianQian1_200_+150", 500, 700, "+150", "当前金钱：700"},
                      MoneyCase{18, "door_error_jianQian1_/3_1", 500, 166, "", "当前金钱：166"},
                      MoneyCase{18, "door_error_jianQian1_/2_1", 500, 250, "", "当前金钱：250"},
                      MoneyCase{18, "door_right_jianQian1_x1.5_1", 500, 750, "X1.5", "当前金钱：750"},
                      MoneyCase{18, "door_right_jianQian1_x1_1", 500, 500, "", ""},
                      MoneyCase{18, "door_error_jianQian1_-900_-900", 500, 100, "", "当前金钱：100"},
                      MoneyCase{20, "door_right_gunXueQiu1_x1.5_1", 1600, 2000, "X1.5", "当前滚球值：2000"},
                      MoneyCase{20, "model_right_gunXueQiu1_150_+150", 500, 650, "+150", "当前滚球值：650"}));

// The speed before the gate, right after it, and once it has settled. Only the rows with id 1
// change the speed.
struct SpeedCase {
    float before;
    int32_t id;
    float atOnce;
    float later;
};

class SpeedGates : public ContactTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedGates, TheSpeedDoublesWithinSeventyAndSettlesHalfASecondLater) {
    const SpeedCase& c = GetParam();
    LoadLevel(5, LevelType::carLevel);
    player->playerSumMoveSpeed = c.before;
    Touch(player, Gate("door_right_addSpeed_" + std::to_string(c.id) + "_1"));
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, c.atOnce);
    // 27 frames and then 6 more lie on either side of half a second at 60 frames a second: about
    // 0.45 and 0.55 s. The boosted speed has to hold up to the first and be gone by the second.
    Frames(27);
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, c.atOnce);
    Frames(6);
    EXPECT_NEAR(player->playerSumMoveSpeed, c.later, 1e-3);
}

// The doubled speed stops at 70, and two thirds of the boosted speed remain: 40 gives 70 and then
// 46.67, while 10 gives 20 and then 13.33. With id 2 the speed stays at 30 throughout.
INSTANTIATE_TEST_SUITE_P(Table, SpeedGates,
                         ::testing::Values(SpeedCase{40, 1, 70, 46.6667f}, SpeedCase{10, 1, 20, 13.3333f},
                                           SpeedCase{30, 1, 60, 40}, SpeedCase{50, 1, 70, 46.6667f},
                                           SpeedCase{30, 2, 30, 30}));

TEST_F(ContactTest, TheSpeedGateShowsTheRidesFlamesForOneAndAHalfSeconds) {
    LoadLevel(5, LevelType::carLevel);
    GameObject* ride = GameObject::Create("ride");
    GameObject* flames = GameObject::Create("danQis");
    GameObject* txs = GameObject::Create("txs");
    GameObject* addObjs = GameObject::Create("addObjs");
    // The flames are nested as addObjs/txs/danQis under the ride. They start hidden, so finding
    // them active after the contact means that the gate lit them.
    txs->transform()->SetParent(addObjs->transform(), false);
    flames->transform()->SetParent(txs->transform(), false);
    addObjs->transform()->SetParent(ride->transform(), false);
    flames->SetActive(false);
    player->zuoQiMode = ride;
    Touch(player, Gate("door_right_addSpeed_2_1"));
    EXPECT_TRUE(flames->activeSelf());
    // 88 frames are about 1.47 s and 92 about 1.53 s, which encloses the end of the flames
    // closely.
    Frames(88);
    EXPECT_TRUE(flames->activeSelf());
    Frames(4);
    EXPECT_FALSE(flames->activeSelf());
}

TEST_F(ContactTest, AModelItemFliesOntoTheUpperBodyAndIsPutOnWhenItLands) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    GameObject* hat = At(player->charaMode.get(), "Render/hat/hat_5");
    GameObject* row = Row("playerLine", 3);
    GameObject* wheel = content::runner::AddLunPan(row, content::runner::WheelItems());
    // The item starts as part of a wheel, not directly in the row, so its change of parent at the
    // contact can be seen.
    GameObject* item = At(wheel, "model_right_hat_5_1");
    Touch(player, item);
    // It leaves its wheel, keeps flying while the girl runs on, and is worn only on arrival.
    EXPECT_EQ(item->transform()->parent()->gameObject(), level);
    EXPECT_FALSE(At(item, "quan")->activeSelf());
    EXPECT_FALSE(hat->activeInHierarchy());
    // She has to be running during the flight, since an item sent to the place where she stood at
    // the contact would miss the position check at the end.
    player->auToRun = true;
    player->canControl = true;
    Frames(20);
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(hat->activeInHierarchy());
    int frames = 20;
    // The count goes on from the 20 frames already passed and stops at 40, so an item that never
    // lands fails the next check and does not hang the test. The flight has to take 28 to 32
    // frames, about half a second.
    while (item->activeSelf() && frames < 40) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 2);
    EXPECT_TRUE(hat->activeInHierarchy());
    EXPECT_NEAR(item->transform()->localScale().x, 0.2f, 1e-4);
    const Vector3 body = player->upBody1->transform()->position();
    EXPECT_NEAR(item->transform()->position().y, body.y, 0.05f);
    // The allowance along z is twice that for the height, as she moves forward while the item
    // lands.
    EXPECT_NEAR(item->transform()->position().z, body.z, 0.1f);
}

// The ring under a gate goes with an outfit item taken from it, at the contact whether the item flies or not; a
// body or snowman item leaves it.
struct RingCase {
    const char* gate;
    bool hidden;
};

// The test library finds this by the argument's type, so it must stay in the same namespace as
// RingCase. Without it a failure would print the struct as raw bytes instead of the gate's name.
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.gate; }

class GateRings : public ContactTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(GateRings, AnOutfitItemTakesItsRingsAlong) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* gate = Gate(GetParam().gate);
    Touch(player, gate);
    // The ring's name differs from gate to gate, so all three are tried and the missing ones
    // skipped. The count of 1 at the end keeps the test from passing when no ring was found at
    // all.
    int rings = 0;
    for (const char* ring : {"quan", "quan_right", "quan_error"}) {
        if (GameObject* r = At(gate, ring)) {
            ++rings;
            EXPECT_EQ(r->activeSelf(), !GetParam().hidden) << ring;
        }
    }
    EXPECT_EQ(rings, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, GateRings,
                         ::testing::Values(RingCase{"model_right_hair_16_1", true}, RingCase{"model_right_head_4_1", true},
                                           RingCase{"model_right_Head cover_3_1", true},
                                           RingCase{"door_right_Head cover_3_1", true},
                                           RingCase{"door_right_tail_1_1", true}, RingCase{"model_right_cloak_2_1", true},
                                           RingCase{"model_right_neck_1_1", false},
                                           RingCase{"door_right_skin_4_1", false},
                                           RingCase{"door_right_daBiXiaoBi_-1_1", false},
                                           RingCase{"model_right_xueRenHat_1_1", false}));

// Landing on her, an item lights a burst at her chest that rides with her and goes back to the level, hidden,
// 2 s later.
TEST_F(ContactTest, ALandingItemLightsABurstAtTheChestForTwoSeconds) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    Touch(player, Gate("model_right_hat_5_1"));
    // 32 frames take the item just past its flight of about 30, so the burst has only begun.
    Frames(32);
    ASSERT_EQ(player->tx_jianModeToolShangGuangs.size(), 2u);
    std::vector<GameObject*> shown;
    for (const Ref<GameObject>& tx : player->tx_jianModeToolShangGuangs)
        if (tx && tx->activeInHierarchy()) shown.push_back(tx.get());
    // The player keeps two burst objects, but one landing may light only one of them.
    ASSERT_EQ(shown.size(), 1u);
    GameObject* burst = shown[0];
    // The burst hangs under her while it is lit, which is what makes it move with her; the last
    // check wants it back under the level.
    EXPECT_EQ(burst->transform()->parent(), player->characterModePar->transform());
    EXPECT_LT((burst->transform()->position() - player->upBody2->transform()->position()).magnitude(), 0.1f);
    // With a landing at about frame 30, two seconds end near frame 150. The burst is checked at
    // frames 132 and 157 after the contact, one on each side.
    Frames(100);
    EXPECT_TRUE(burst->activeSelf());
    Frames(25);
    EXPECT_FALSE(burst->activeSelf());
    EXPECT_EQ(burst->transform()->parent(), level->transform());
}

// A sticker goes on the car's body and its door; on a boat or a flying ride, on the ride.
TEST_F(ContactTest, AStickerGoesOnTheCarAndItsDoorOrOnTheRide) {
    LoadLevel(22, LevelType::carLevel);
    Touch(player, Gate("door_right_tieZhi_3_1"));
    GameObject* car = player->carMode.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(player->currTieZhi, 3);
    // The whole list of visible children is compared, so an earlier sticker left showing would
    // fail as well as a missing one.
    EXPECT_EQ(runnertest::ShownChildren(At(car, "addObjs/mainCarBody/tieZhis")), std::vector<std::string>{"tieZhi_3"});
    EXPECT_EQ(runnertest::ShownChildren(At(car, "addObjs/mainCarBody/carDoor/carDoor_tieZhis")),
              std::vector<std::string>{"carDoor_tieZhi_3"});
    // The same player now changes from the car to a boat. The second gate is put in another row,
    // and its sticker 2 must reach the boat alone: the car's door still shows 3.
    player->CarLevel_ChangeZaiJu("xiaoChuang", 1);
    ASSERT_TRUE(player->chuangMode && player->chuangMode->activeInHierarchy());
    Touch(player, Gate("door_right_tieZhi_2_1", "playerLine", 4));
    EXPECT_EQ(runnertest::ShownChildren(At(player->chuangMode.get(), "tieZhis")), std::vector<std::string>{"tieZhi_2"});
    EXPECT_EQ(runnertest::ShownChildren(At(car, "addObjs/mainCarBody/carDoor/carDoor_tieZhis")),
              std::vector<std::string>{"carDoor_tieZhi_3"});
}

TEST_F(ContactTest, AHairItemIsPutOnAtOnceWhateverItsKind) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* item = Gate("model_right_hair_16_1");
    Touch(player, item);
    // No frame passes between the contact and this check, so the hair cannot have waited for a
    // flight. The item also stays active, whereas a flying one is hidden when it lands.
    EXPECT_TRUE(At(player->charaMode.get(), "Render/Hair/hair_16")->activeInHierarchy());
    EXPECT_TRUE(item->activeSelf());
}

TEST_F(ContactTest, DestroyingTheLevelDuringAFlightLeavesNothingBehind) {
    LoadLevel(5, LevelType::matchClother_normal);
    // The reference is kept across the end of the level, because it reads as empty once its object
    // is destroyed; a raw pointer could not be tested then.
    Ref<GameObject> item(Gate("model_right_upClothing_12_1"));
    Touch(player, item.get());
    Touch(player, Gate("door_right_addSpeed_1_1", "playerLine", 4));
    // Five frames are well short of the half second that both the flight and the speed change
    // take, so the level goes while both are pending.
    Frames(5);
    DestroyLevel();
    // The flight, the speed delay and the light burst would land in these frames.
    Frames(60);
    EXPECT_FALSE(item);
}

}  // namespace
