// Keys, gift boxes, the bomb, the mud tool and pipe, dynamite and the plus and minus 300 pickups, met through the
// contact handler.
#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_TipUI.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

// Loads a level of the kind a pickup belongs to, places the piece on a row, sends the contact
// through Touch and checks the counters, panels, effects and sounds it leaves behind. The level
// kind decides the outcome, so one bomb ends a clothes race and merely explodes in an egg level.
// LoadLevel and StartPlay come before any piece is placed. Seconds takes a duration here, so
// successive calls add up.
class Pickups : public TrackTest {
protected:
    // Row 2 of the player's line by default. Bombs and dynamite have builders of their own and do
    // not come through here.
    GameObject* Piece(const std::string& name, int32_t row = 2, const char* line = "playerLine") {
        return content::track::AddPiece(Row(line, row), name);
    }
    // The label of the collection panel in the form "18/20".
    std::string PanelText() const {
        return At(gameUI->shouJiPinJunPanel.get(), "Text")->GetComponent<Text>()->text();
    }
};

TEST_F(Pickups, TwoKeysInOneFlyInAreBothSaved) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    // The tests compare with the count they started from, so a saved key from elsewhere does not
    // matter.
    const int32_t keys = root->saveManager->CurrKey();
    GameObject* first = Piece("key");
    Touch(player, first);
    EXPECT_FALSE(first->activeSelf());
    // Short enough that the first icon is still on its way when the second key is taken.
    Seconds(0.3f);
    Touch(player, Piece("key", 3));
    // The second key's icon does not fly while the first's does, but the key is saved all the same.
    EXPECT_EQ(root->saveManager->CurrKey(), keys + 1);
    // At 0.3 s the count is one up and by 0.8 s it is two up, so the two keys are saved at
    // different moments and neither is lost.
    Seconds(0.5f);
    EXPECT_EQ(root->saveManager->CurrKey(), keys + 2);
    EXPECT_EQ(gameUI->keyText->text(), std::to_string(keys + 2));
}

TEST_F(Pickups, AGiftBoxFillsTheCollectionPanelToTwentyAtMost) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    // Two short of full, so that a box worth 5 would overshoot: 18 + 5 = 23, shown as 20.
    root->saveManager->ShouJiPinNum(18);
    Touch(player, Piece("liHe"));
    // The contact opens the panel with the old number; the new one appears only after the box has
    // flown in.
    EXPECT_EQ(PanelText(), "18/20");
    Seconds(0.8f);
    // The level's own tally keeps the full 5 although the panel stops at 20.
    EXPECT_EQ(gameUI->currLevelAddBox, 5);
    EXPECT_EQ(PanelText(), "20/20");
    EXPECT_FLOAT_EQ(At(gameUI->shouJiPinJunPanel.get(), "bar")->GetComponent<Image>()->fillAmount(), 1);
    // 0.8 + 1.6 = 2.4 s after the contact the panel has closed itself.
    Seconds(1.6f);
    EXPECT_FALSE(gameUI->shouJiPinJunPanel->activeSelf());
}

TEST_F(Pickups, TheBombKnocksTheGirlOutInAClothesRaceAndOpensTheRevive) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    GameObject* bomb = content::track::AddBomb(Row("playerLine", 2));
    Touch(player, bomb);
    // She disappears by being scaled to zero, so a check on activeSelf would not notice the
    // knock-out.
    EXPECT_EQ(player->playerSum->transform()->localScale(), Vector3::zero());
    EXPECT_FALSE(player->canControl);
    // The model is hidden while the bomb object stays active, because the blast is its child and
    // would vanish with it.
    EXPECT_FALSE(At(bomb, "modePar")->activeSelf());
    EXPECT_TRUE(At(bomb, "boomTxPar/boomTx")->activeSelf());
    // 1.4 s is too early and 1.4 + 0.2 = 1.6 s is late enough, so the revive screen opens in
    // between.
    Seconds(1.4f);
    EXPECT_FALSE(root->reviveUI->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(root->reviveUI->gameObject()->activeSelf());
    EXPECT_TRUE(bomb->activeSelf());
    // By 3.1 s in total the blast is over and the whole bomb is put away.
    Seconds(1.5f);
    EXPECT_FALSE(bomb->activeSelf());
}

// In a car the bomb takes the car's wind away with the car, though the finger is still held.
TEST_F(Pickups, TheBombInACarLevelTakesTheWindAwayWithTheCar) {
    LoadLevel(22, LevelType::carLevel);
    StartPlay();
    Seconds(1.2f);
    input->PointerDown(Vector2(500, 500)).Wait();
    Seconds(0.2f);
    // The wind must really be blowing under the held finger, or its absence after the bomb would
    // show nothing.
    ASSERT_TRUE(player->camFengTx && player->camFengTx->activeSelf());
    Touch(player, content::track::AddBomb(Row("playerLine", 2), 0, false));
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(player->camFengTx->activeSelf());
    // The finger is still down during these frames, so input handling that ignored the lost
    // control would bring the wind back.
    Seconds(0.2f);
    EXPECT_FALSE(player->camFengTx->activeSelf());
}

TEST_F(Pickups, InAnEggLevelTheBombOnlyExplodes) {
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    Touch(player, content::track::AddBomb(Row("playerLine", 2)));
    EXPECT_EQ(player->playerSum->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(player->canControl);
    // Longer than the roughly 1.5 s after which a clothes race opens the revive, so a closed
    // screen here means it is not coming.
    Seconds(2);
    EXPECT_FALSE(root->reviveUI->gameObject()->activeSelf());
}

// Dynamite goes off where it lies: its model goes, its blast shows, the object stays.
TEST_F(Pickups, DynamiteGoesOffWhereItLies) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    GameObject* dynamite = content::track::AddDynamite(Row("playerLine", 2));
    Touch(player, dynamite);
    EXPECT_TRUE(dynamite->activeSelf());
    EXPECT_FALSE(At(dynamite, "zhaYao")->activeSelf());
    // The blast lies below the dynamite, which is why the object itself has to stay active.
    EXPECT_TRUE(At(dynamite, "boomTxPar")->activeSelf());
}

// The bomb and the dynamite each go off with the explosion sound at half volume.
TEST_F(Pickups, TheBombAndTheDynamiteExplodeAtHalfVolume) {
    // In an egg level the bomb does not knock the girl out, so the same runner can go on to touch
    // the dynamite.
    LoadLevel(13, LevelType::danRenJianDanMode);
    StartPlay();
    auto explosionVolume = [this] {
        // Looks through inactive children too and takes the first source that is playing the
        // explosion. If there is none it returns -1, which no real volume can be.
        for (AudioSource* a : root->audioManager->GetComponentsInChildren<AudioSource>(true))
            if (a->clip() && a->clip()->name == "baoZhaClip" && a->isPlaying()) return a->volume();
        return -1.0f;
    };
    Touch(player, content::track::AddBomb(Row("playerLine", 2)));
    EXPECT_FLOAT_EQ(explosionVolume(), 0.5f) << "the bomb";
    Seconds(2);
    // The bomb's sound must have ended, or the next reading could be taken from it instead of from
    // the dynamite.
    ASSERT_EQ(explosionVolume(), -1.0f);
    Touch(player, content::track::AddDynamite(Row("playerLine", 3)));
    EXPECT_FLOAT_EQ(explosionVolume(), 0.5f) << "the dynamite";
}

struct ShieldCase {
    const char* name;
    // True for hazards: the shield flashes and the piece stays where it is. False for pickups,
    // which are taken as if there were no shield.
    bool blocked;
};

class UnderTheShield : public Pickups, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(UnderTheShield, HazardsFlashTheShieldAndPickupsAreTaken) {
    LoadLevel(18, LevelType::danRenJianQianMode);
    StartPlay();
    // Given before the contact, since the shield decides at that moment whether the piece takes
    // effect.
    GiveShield(player);
    // Dynamite is made by its own builder, whereas the other names go through AddPiece.
    GameObject* piece = std::string(GetParam().name) == "zhaYao_1_error" ? content::track::AddDynamite(Row("playerLine", 2))
                                                                        : Piece(GetParam().name);
    // Read before the contact, to compare with the money after a blocked hazard.
    const int32_t money = player->jianQianMode_curMoney;
    Touch(player, piece);
    EXPECT_EQ(player->isShinengHuDun, GetParam().blocked);
    EXPECT_EQ(piece->activeSelf(), GetParam().blocked);
    // Checked for hazards alone, because a pickup such as the +300 is meant to change the money
    // even under the shield.
    if (GetParam().blocked) {
        EXPECT_EQ(player->jianQianMode_curMoney, money);
        EXPECT_FALSE(player->clotherIsZhanNi);
    }
}

// The sign decides: money_JianQianlevelMode_-300 counts as a hazard and is blocked, while its +300
// twin is taken.
INSTANTIATE_TEST_SUITE_P(Table, UnderTheShield,
                         ::testing::Values(ShieldCase{"boom_1__error", true}, ShieldCase{"niBaTool_1_error", true},
                                           ShieldCase{"zhaYao_1_error", true},
                                           ShieldCase{"money_JianQianlevelMode_-300", true}, ShieldCase{"key", false},
                                           ShieldCase{"money_JianQianlevelMode_300", false}));

struct CounterCase {
    const char* name;
    int32_t level;
    LevelType kind;
    // The count set by hand before the contact and the one expected after it.
    int32_t before, after;  // danVal in egg levels, else the money
    const char* refresh;    // the money levels' refresh as it logs the count: the barrel's or the snowball's, or none
};

// The log line is this prefix followed directly by the new count, for example 当前金钱：200.
constexpr const char* kBarrel = "当前金钱：";
constexpr const char* kSnowball = "当前滚球值：";

class Counters : public Pickups, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(Counters, DynamiteAndThePlusAndMinusPickupsChangeTheCount) {
    const CounterCase& c = GetParam();
    LoadLevel(c.level, c.kind);
    StartPlay();
    // Chooses which counter the test sets and reads. Both are int32_t members, so the conditional
    // below can be assigned to.
    const bool egg = c.kind == LevelType::danRenJianDanMode;
    (egg ? player->danVal : player->jianQianMode_curMoney) = c.before;
    GameObject* piece = std::string(c.name) == "zhaYao_1_error" ? content::track::AddDynamite(Row("playerLine", 2))
                                                                : Piece(c.name);
    // Opened after the count is set, so that it records the contact's refresh and nothing from the
    // set-up.
    LogCapture log;
    Touch(player, piece);
    EXPECT_EQ(egg ? player->danVal : player->jianQianMode_curMoney, c.after);
    // Checks both prefixes each time: the expected line must be there and the other must not, so a
    // barrel level that refreshed the snowball would fail.
    for (const char* refresh : {kBarrel, kSnowball}) {
        const bool expected = c.refresh && std::string(c.refresh) == refresh;
        EXPECT_EQ(log.Contains(refresh + std::to_string(c.after)), expected) << refresh;
    }
    if (egg) {
        // The egg shrinks to its new value's size in 0.35 s.
        Seconds(0.4f);
        // Size runs linearly with the value: 3 gives 0 / 97 * 0.25 + 0.1 = 0.1, and 10 gives 7 /
        // 97 * 0.25 + 0.1, about 0.118.
        EXPECT_NEAR(player->playerBeiEgg->transform()->localScale().x,
                    static_cast<float>(c.after - 3) / 97.0f * 0.25f + 0.1f, 1e-5f);
    }
}

// Dynamite divides in egg levels, 10 / 3 = 3, but subtracts 300 in money levels, 500 to 200. The
// last row puts a snowball pickup into level 18, a barrel level: the count stays at 500 and no
// refresh is logged.
INSTANTIATE_TEST_SUITE_P(
    Table, Counters,
    ::testing::Values(CounterCase{"zhaYao_1_error", 13, LevelType::danRenJianDanMode, 10, 3, nullptr},
                      // A third, truncated.
                      CounterCase{"zhaYao_1_error", 13, LevelType::danRenJianDanMode, 31, 10, nullptr},
                      CounterCase{"zhaYao_1_error", 18, LevelType::danRenJianQianMode, 500, 200, kBarrel},
                      CounterCase{"zhaYao_1_error", 20, LevelType::danRenJianQianMode, 1000, 700, kSnowball},
                      CounterCase{"money_JianQianlevelMode_300", 18, LevelType::danRenJianQianMode, 500, 800, kBarrel},
                      CounterCase{"xueHua_GunXueQiuLevelMode_300", 20, LevelType::danRenJianQianMode, 500, 800,
                                  kSnowball},
                      CounterCase{"money_JianQianlevelMode_-300", 18, LevelType::danRenJianQianMode, 500, 200, kBarrel},
                      CounterCase{"xueHua_GunXueQiuLevelMode_-300", 20, LevelType::danRenJianQianMode, 500, 200,
                                  kSnowball},
                      CounterCase{"xueHua_GunXueQiuLevelMode_-300", 18, LevelType::danRenJianQianMode, 500, 500,
                                  nullptr}));

// What each pickup and hazard does at the touch besides its own effect: the sound, the piece taken or left, the
// bubbles at the girl (the player's only), the log line and the number tip.
struct TouchCase {
    const char* name;
    int32_t level;
    LevelType kind;
    // Also decides which line the piece is placed on, aiLine or playerLine.
    bool rival;          // the rival touches it on her line
    const char* sound;
    bool heard;          // the sound plays (none for the rival)
    // The mud pipe is the piece that stays; the others in the table are hidden by the contact.
    bool taken;          // the piece is hidden
    bool bubbles;
    const char* logged;  // null: no line to check
    const char* tip;     // "" for none
};

class AtTheTouch : public Pickups, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(AtTheTouch, ThePieceSoundsAndShowsWhatItDoes) {
    const TouchCase& c = GetParam();
    // The tip overlay's number toast.
    GameObject* panel = GameObject::Create("tipPanel");
    panel->transform()->SetParent(tipUI->transform(), false);
    GameObject* toast = GameObject::Create("tip_num_add");
    toast->transform()->SetParent(panel->transform(), false);
    GameObject* label = GameObject::Create("Text");
    label->transform()->SetParent(toast->transform(), false);
    Text* text = label->AddComponent<Text>();
    toast->SetActive(false);
    // The last argument brings the rival into the level, which the row with her contact needs.
    LoadLevel(c.level, c.kind, true);
    StartPlay();
    LevelCharacter* runner = c.rival ? rival : player;
    GameObject* piece = Piece(c.name, 2, c.rival ? "aiLine" : "playerLine");
    LogCapture log;
    Touch(runner, piece);
    EXPECT_EQ(PlayingSound(c.sound) != nullptr, c.heard) << c.sound;
    EXPECT_EQ(piece->activeSelf(), !c.taken);
    // An empty list counts as no bubbles, and testing for it first keeps the index 0 valid.
    EXPECT_EQ(!runner->tx_maoPaos.empty() && runner->tx_maoPaos[0]->activeSelf(), c.bubbles);
    if (c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // A hidden toast reads as "", so a row with an empty tip demands that no toast appears,
    // whatever its label holds.
    EXPECT_EQ(toast->activeSelf() ? text->text() : "", c.tip);
}

// The pipe's two rows differ in the runner alone: the rival's contact still writes the log line
// but makes no sound and no bubbles. A loss of 300 shows no number, while a gain shows "+300".
INSTANTIATE_TEST_SUITE_P(
    Table, AtTheTouch,
    ::testing::Values(
        TouchCase{"key", 5, LevelType::matchClother_normal, false, "shiqu", true, true, false, nullptr, ""},
        TouchCase{"liHe", 5, LevelType::matchClother_normal, false, "shiqu", true, true, false, nullptr, ""},
        TouchCase{"niBaTool_1_error", 5, LevelType::matchClother_normal, false, "cuowu", true, true, true,
                  "niBaTool_1_error_1", ""},
        TouchCase{"niBaGuanDao_Trigger", 5, LevelType::matchClother_normal, false, "cuowu", true, false, true,
                  "niBaTool_1_error_1", ""},
        TouchCase{"niBaGuanDao_Trigger", 5, LevelType::matchClother_normal, true, "cuowu", false, false, false,
                  "niBaTool_1_error_1", ""},
        TouchCase{"money_JianQianlevelMode_300", 18, LevelType::danRenJianQianMode, false, "shiqu", true, true, true,
                  nullptr, "+300"},
        TouchCase{"money_JianQianlevelMode_-300", 18, LevelType::danRenJianQianMode, false, "cuowu", true, true, true,
                  nullptr, ""}));

TEST_F(Pickups, TheMudToolMuddiesTheClothesAndGoes) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    GameObject* tool = Piece("niBaTool_1_error");
    Touch(player, tool);
    EXPECT_TRUE(player->clotherIsZhanNi);
    EXPECT_FALSE(tool->activeSelf());
    // Checks the size before element 0 is read.
    ASSERT_EQ(player->tx_maoPaos.size(), 2u);
    EXPECT_TRUE(player->tx_maoPaos[0]->activeSelf()) << "a bubble bursts at the girl";
}

// With a weapon ornament fitted the car smashes the bomb or the mud tool: it goes when the strike lands, the car
// keeps going and stays clean.
class WeaponStrikes : public Pickups, public ::testing::WithParamInterface<const char*> {};

TEST_P(WeaponStrikes, TheCarsWeaponSmashesTheHazard) {
    LoadLevel(22, LevelType::carLevel);
    StartPlay();
    Seconds(1.2f);
    // Fits the ornament that acts as the car's weapon; the ASSERT below ends the test if it could
    // not be loaded.
    GameObject* weapon = player->CheckAndLoadShiPin(12, true);
    ASSERT_NE(weapon, nullptr);
    weapon->SetActive(true);
    const std::string name = GetParam();
    GameObject* hazard = name == "boom_1__error" ? content::track::AddBomb(Row("playerLine", 2)) : Piece(name);
    Touch(player, hazard);
    // Still there right after the contact, because the strike needs time to land; it is gone
    // within the next 0.3 s.
    EXPECT_TRUE(hazard->activeSelf());
    Seconds(0.3f);
    EXPECT_FALSE(hazard->activeSelf());
    // Full size and full control show that the bomb did not go off on her.
    EXPECT_EQ(player->playerSum->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(player->canControl);
    // A muddied car wears material_niBa on its body, so the name of the shared material tells
    // whether it stayed clean.
    Material* paint = At(player->carMode.get(), "addObjs/mainCarBody/carBodyBase")->GetComponent<Renderer>()->sharedMaterial();
    EXPECT_NE(paint->name, "material_niBa");
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponStrikes, ::testing::Values("boom_1__error", "niBaTool_1_error"));

TEST_F(Pickups, TheMudPipeMuddiesBothRunnersAndStaysForThePlayer) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    GameObject* pipe = Piece("niBaGuanDao_Trigger", 2, "aiLine");
    Touch(rival, pipe);
    EXPECT_TRUE(rival->clotherIsZhanNi);
    EXPECT_TRUE(pipe->activeSelf());
    // The rival runs through the pipe first and must leave its collider on, or the player coming
    // later would stay clean.
    EXPECT_TRUE(pipe->GetComponent<Collider>()->enabled());
    Touch(player, pipe);
    EXPECT_TRUE(player->clotherIsZhanNi);
    // Even the player's contact does not use the pipe up, unlike the mud tool, which goes.
    EXPECT_TRUE(pipe->GetComponent<Collider>()->enabled());
}

TEST_F(Pickups, TheRivalTouchingAPlayersPickupLeavesItOff) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    const int32_t keys = root->saveManager->CurrKey();
    GameObject* key = Piece("key", 2, "aiLine");
    Touch(rival, key);
    // Longer than the 0.8 s in which a player's keys are saved, so a late save would show in the
    // count.
    Seconds(1);
    EXPECT_EQ(root->saveManager->CurrKey(), keys);
    EXPECT_TRUE(key->activeSelf());
    // The key stays visible but can no longer be touched, so the rival has used it up without
    // gaining anything.
    EXPECT_FALSE(key->GetComponent<Collider>()->enabled());
}

}  // namespace
