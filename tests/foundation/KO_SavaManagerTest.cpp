/*
 * Checks how the game's saved state passes between KO_SavaManager and PlayerPrefs. The manager
 * sits on a bare object over an in-memory store, without booting a scene. Tests work from both
 * ends: they write through the manager and read the raw key, or plant a raw text and read it
 * through the manager. Lists are stored as numbers joined by underscores, and the kinds of list
 * differ in how they treat short, broken or overlong texts, which the tests pin down one by one.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/KO_SavaManager.h"
#include "sdk/PlatUtils.h"

using namespace engine;

namespace {

class SavedState : public ::testing::Test {
protected:
    KO_SavaManager* save = nullptr;
    void SetUp() override {
        World::Reset();
        PlayerPrefs::UseMemory();
        save = GameObject::Create("ProjectStart")->AddComponent<KO_SavaManager>();
    }
    void TearDown() override {
        // The channel is a process-wide static; left on the OPPO value, it would drop the writes
        // of the tests that follow.
        PlatUtils::channel = VellChannel::None;
        World::Reset();
    }
};

// The saved state goes through the SDK's storage door, so its channel rule holds: on the OPPO quick-game
// channel writes are dropped while reads still answer from the store.
TEST_F(SavedState, TheStorageChannelRuleAppliesToTheSavedState) {
    // Stored while writes still get through, so that the later reads have values to find that
    // differ from the defaults.
    save->CurrMoney(300);
    save->IsOpenSound(false);
    PlatUtils::channel = VellChannel::OppoKyx;
    save->CurrMoney(900);
    save->IsOpenSound(true);
    save->SaveNewCar(4);
    save->SetFurnituresCostMoneys(3, 10);
    EXPECT_EQ(save->CurrMoney(), 300);
    EXPECT_FALSE(save->IsOpenSound());
    EXPECT_EQ(save->cheKuCars(), std::vector<int32_t>(11, -1));
    EXPECT_EQ(save->FurnituresCostMoneys(), std::vector<int32_t>(91, 0));
    // Not even the default list was stored: neither the dropped write nor the reads created the
    // key.
    EXPECT_FALSE(PlayerPrefs::HasKey("KO_GetCars"));
}

TEST_F(SavedState, EmptyStoreGivesTheDefaults) {
    EXPECT_EQ(save->CuurrLevel(), 1);
    EXPECT_EQ(save->CurrMoney(), 1500);
    EXPECT_EQ(save->CurrKey(), 0);
    EXPECT_EQ(save->CurrDance(), 1);
    EXPECT_EQ(save->OwnDancesList(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(save->IsOpenSound());
    EXPECT_TRUE(save->IsOpenVirvate());
    // With nothing stored, the lists come back at full length: 11 garage slots where -1 means
    // free, 22 ornament flags and 91 furniture payments.
    EXPECT_EQ(save->cheKuCars(), std::vector<int32_t>(11, -1));
    EXPECT_TRUE(save->isRemainCarPos());
    // Car ids run from 1 to 28, and -1 stands for a car without a saved colour.
    for (int car = 1; car <= 28; ++car) EXPECT_EQ(save->getCarColor(car), -1);
    EXPECT_EQ(save->GetCarSavaShiPins(4), std::vector<int32_t>(22, 0));
    EXPECT_EQ(save->FurnituresCostMoneys(), std::vector<int32_t>(91, 0));
    EXPECT_EQ((std::vector<int32_t>{save->color_chongWuZuoQi_1_huiLu(), save->color_chongWuZuoQi_2_konLong(),
                                    save->color_chongWuZuoQi_3_lang(), save->color_chongWuZuoQi_4_niu(),
                                    save->color_chongWuZuoQi_5_ma(), save->color_chongWuZuoQi_6_luoTuo()}),
              (std::vector<int32_t>{0, 0, 7, 7, 7, 6}));
    EXPECT_EQ(save->hasTipHouseBackBtnTip(), 1);
    EXPECT_EQ(save->hasTipHouseTip(), 0);
    EXPECT_EQ(save->hasGet_chongWuZuoQi_6_luoTuo(), 0);
}

struct ClampCase {
    // Becomes part of the test's name, so it has to be unique within the table and made of
    // letters, digits and underscores.
    const char* name;
    // Setter and getter are overloads of one name; the types of these two member pointers pick the
    // right one, which is why the table can give &S::CurrMoney twice.
    void (KO_SavaManager::*set)(int32_t) const;
    int32_t (KO_SavaManager::*get)() const;
    const char* key;
    int32_t given;
    int32_t stored;
};

class Clamps : public SavedState, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(Clamps, TheSetterStoresItsRule) {
    const ClampCase& c = GetParam();
    (save->*c.set)(c.given);
    // The raw key is read first, to show that the rule is applied on writing and not only by the
    // getter. -999 appears nowhere in the table, so a key that was not written cannot pass.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -999), c.stored);
    EXPECT_EQ((save->*c.get)(), c.stored);
}

using S = KO_SavaManager;
// The limits differ from setting to setting. ShouJiPinNum is capped above (25 becomes 20) but
// keeps -3, HasUpdateShaYu is held between 0 and 3, and CurrDance is stored as given. The
// AlwaysOne setters ignore their argument: both 0 and 5 end up as 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Clamps,
    ::testing::Values(
        ClampCase{"LevelZero", &S::CuurrLevel, &S::CuurrLevel, "KO_CurrLevel", 0, 1},
        ClampCase{"LevelNegative", &S::CuurrLevel, &S::CuurrLevel, "KO_CurrLevel", -5, 1},
        ClampCase{"LevelTwo", &S::CuurrLevel, &S::CuurrLevel, "KO_CurrLevel", 2, 2},
        ClampCase{"MoneyNegative", &S::CurrMoney, &S::CurrMoney, "KO_CurrMoney", -40, 0},
        ClampCase{"KeyNegative", &S::CurrKey, &S::CurrKey, "KO_CurrKey", -1, 0},
        ClampCase{"DanceAsGiven", &S::CurrDance, &S::CurrDance, "KO_CurrDance", -3, -3},
        ClampCase{"PiecesAbove", &S::ShouJiPinNum, &S::ShouJiPinNum, "ShouJiPinNum", 25, 20},
        ClampCase{"PiecesBelowKept", &S::ShouJiPinNum, &S::ShouJiPinNum, "ShouJiPinNum", -3, -3},
        ClampCase{"StageAbove", &S::ShouJiPinJinDu, &S::ShouJiPinJinDu, "ShouJiPinJinDu", 3, 2},
        ClampCase{"SharksAbove", &S::HasUpdateShaYu, &S::HasUpdateShaYu, "HasUpdateShaYu", 9, 3},
        ClampCase{"SharksBelow", &S::HasUpdateShaYu, &S::HasUpdateShaYu, "HasUpdateShaYu", -1, 0},
        ClampCase{"SharkCoinsAsGiven", &S::HasCostShaYu, &S::HasCostShaYu, "HasCostShaYu", -7, -7},
        ClampCase{"FurnitureUpgradesBelow", &S::HasUpdateFurnitures, &S::HasUpdateFurnitures, "HasUpdateFurnitures", -2, 0},
        ClampCase{"GuideBelow", &S::HasWatchLevel_1_Guide, &S::HasWatchLevel_1_Guide, "HasWatchLevel_1_Guide", -1, 0},
        ClampCase{"Guide2Below", &S::HasWatchLevel_1_Guide2, &S::HasWatchLevel_1_Guide2, "HasWatchLevel_1_Guide2", -1, 0},
        ClampCase{"TurtleAlwaysOne", &S::hasGet_wuGui, &S::hasGet_wuGui, "hasGet_wuGui", 0, 1},
        ClampCase{"CamelAlwaysOne", &S::hasGet_chongWuZuoQi_6_luoTuo, &S::hasGet_chongWuZuoQi_6_luoTuo,
                  "hasGet_chongWuZuoQi_6_luoTuo", 5, 1},
        ClampCase{"HouseTipAlwaysOne", &S::hasTipHouseTip, &S::hasTipHouseTip, "hasTipHouseTip", 0, 1},
        ClampCase{"MountSkinAsGiven", &S::color_chongWuZuoQi_3_lang, &S::color_chongWuZuoQi_3_lang,
                  "color_chongWuZuoQi_3_lang", 2, 2}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST_F(SavedState, SwitchesAreTheExactTextTrue) {
    save->IsOpenSound(false);
    EXPECT_EQ(PlayerPrefs::GetString("KO_IsOpenSound"), "false");
    EXPECT_FALSE(save->IsOpenSound());
    // The comparison is case-sensitive, so a capital T already reads as off.
    PlayerPrefs::SetString("KO_IsOpenSound", "True");
    EXPECT_FALSE(save->IsOpenSound());
    save->IsOpenVirvate(true);
    EXPECT_EQ(PlayerPrefs::GetString("KO_IsOpenVirvate"), "true");
}

TEST_F(SavedState, NothingIsCached) {
    EXPECT_EQ(save->CurrMoney(), 1500);
    PlayerPrefs::SetInt("KO_CurrMoney", 7);  // written behind the manager's back
    EXPECT_EQ(save->CurrMoney(), 7);
    // A second manager shares no state with the first except the store, yet each sees at once what
    // the other wrote.
    auto* other = GameObject::Create("other")->AddComponent<KO_SavaManager>();
    other->CurrKey(4);
    EXPECT_EQ(save->CurrKey(), 4);
}

// A list's items are kept from its last read or write only while the stored text stays the same: a text written
// behind the manager's back, or another store, is read at once.
TEST_F(SavedState, AListIsReadAgainOnceItsStoredTextChanged) {
    save->SetFurnituresCostMoneys(2, 40);
    EXPECT_EQ(save->FurnituresCostMoneys()[2], 40);
    PlayerPrefs::SetString("KO_FurnituresCostMoneys", "1_2_x");
    // The item that is no number reads as 0, and the list stays at three items; only an empty
    // store gives the full 91.
    EXPECT_EQ(save->FurnituresCostMoneys(), (std::vector<int32_t>{1, 2, 0}));
    save->SetFurnituresCostMoneys(1, 5);
    // 2 + 5 = 7. The whole list is written back, so the unreadable "x" becomes a stored 0.
    EXPECT_EQ(PlayerPrefs::GetString("KO_FurnituresCostMoneys"), "1_7_0");
    EXPECT_EQ(save->cheKuCars()[0], -1);
    PlayerPrefs::SetString("KO_GetCars", "4");
    // A garage text with one item is enough, since the missing slots are filled in on reading.
    EXPECT_EQ(save->cheKuCars()[0], 4);
    EXPECT_EQ(save->getCarColor(1), -1);
    PlayerPrefs::SetString("KO_GetCarsColors", "6");
    EXPECT_EQ(save->getCarColor(1), 6);
    EXPECT_EQ(save->GetCarSavaShiPins(3), std::vector<int32_t>(22, 0));
    // Ornament lists are strict where the garage and the payments are lenient: an item that is no
    // number raises instead of reading as 0.
    PlayerPrefs::SetString("KO_CarSaveShiPins_3", "0_z");
    EXPECT_THROW(save->GetCarSavaShiPins(3), FormatError);
    EXPECT_EQ(save->OwnDancesList(), (std::vector<int32_t>{1}));
    PlayerPrefs::SetString("KO_OwnDancesStr", "1_4");
    EXPECT_EQ(save->OwnDancesList(), (std::vector<int32_t>{1, 4}));

    PlayerPrefs::UseMemory();  // another store: its own texts
    EXPECT_EQ(save->FurnituresCostMoneys(), std::vector<int32_t>(91, 0));
    EXPECT_EQ(save->cheKuCars(), std::vector<int32_t>(11, -1));
    EXPECT_EQ(save->GetCarSavaShiPins(3), std::vector<int32_t>(22, 0));
}

TEST_F(SavedState, GarageReadsLenientlyAndFillsTheFirstFreeSlot) {
    PlayerPrefs::SetString("KO_GetCars", "5_x");
    // "x" becomes 0 and not -1, so its slot counts as taken; the nine missing slots are filled
    // with -1.
    EXPECT_EQ(save->cheKuCars(), (std::vector<int32_t>{5, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // Slots 0 and 1 are occupied, so car 9 goes into slot 2, and the text is written back at its
    // full length of 11.
    save->SaveNewCar(9);
    EXPECT_EQ(PlayerPrefs::GetString("KO_GetCars"), "5_0_9_-1_-1_-1_-1_-1_-1_-1_-1");
    // After 5, 0 and 9 there are eight slots left, which ids 1 to 8 fill exactly.
    for (int id = 1; id <= 8; ++id) save->SaveNewCar(id);
    EXPECT_FALSE(save->isRemainCarPos());
    std::string full = PlayerPrefs::GetString("KO_GetCars");
    save->SaveNewCar(11);  // a full garage is stored unchanged
    EXPECT_EQ(PlayerPrefs::GetString("KO_GetCars"), full);
}

TEST_F(SavedState, AGarageOfMoreThanElevenItemsRaises) {
    PlayerPrefs::SetString("KO_GetCars", "1_2_3_4_5_6_7_8_9_10_11_12");
    EXPECT_THROW(save->cheKuCars(), std::out_of_range);
    // Saving reads the garage first, so it raises before anything is written and the overlong text
    // survives as it was.
    EXPECT_THROW(save->SaveNewCar(1), std::out_of_range);
    EXPECT_EQ(PlayerPrefs::GetString("KO_GetCars"), "1_2_3_4_5_6_7_8_9_10_11_12");
}

TEST_F(SavedState, CarColoursReplaceOneItemAndRejectOutOfRangeIds) {
    LogCapture capture;
    // Ids count from 1, so car 3 is the third item, at index 2, as the logged text shows.
    save->SaveCarColor(3, 5);
    EXPECT_EQ(save->getCarColor(3), 5);
    EXPECT_EQ(save->getCarColor(2), -1);
    EXPECT_TRUE(capture.Contains("savaColors: -1_-1_5_-1"));
    std::string before = PlayerPrefs::GetString("KO_GetCarsColors");
    // 29 and 0 lie just outside the 28 cars. The id is rejected before the store is touched, so
    // the text compared below is still the old one.
    EXPECT_THROW(save->SaveCarColor(29, 1), std::out_of_range);
    EXPECT_THROW(save->SaveCarColor(0, 1), std::out_of_range);
    EXPECT_THROW(save->getCarColor(0), std::out_of_range);
    EXPECT_EQ(PlayerPrefs::GetString("KO_GetCarsColors"), before);
}

// The save method is handed only the ornament holder and has to find the car id itself: three
// parents up, in the second part of the root's name, so "car_4_jiaoChe_1(Clone)" gives 4. The
// hierarchy built here must therefore have the same depth as the real model.
TEST_F(SavedState, OrnamentsAreSavedFromTheHolderOfTheCarModel) {
    // car_4_x / addObjs / mainCarBody / shiPins / shiPin_1..21
    GameObject* car = GameObject::Create("car_4_jiaoChe_1(Clone)");
    GameObject* addObjs = GameObject::Create("addObjs");
    addObjs->transform()->SetParent(car->transform());
    GameObject* body = GameObject::Create("mainCarBody");
    body->transform()->SetParent(addObjs->transform());
    GameObject* holder = GameObject::Create("shiPins");
    holder->transform()->SetParent(body->transform());
    // shiPin_n is saved as item n and item 0 stays 0, which is why 21 ornaments make a list of 22.
    // Number 21 is switched on to check the last place.
    for (int n = 1; n <= 21; ++n) {
        GameObject* o = GameObject::Create("shiPin_" + std::to_string(n));
        o->transform()->SetParent(holder->transform());
        o->SetActive(n == 2 || n == 21);
    }
    holder->SetActive(false);  // the children's own flags count, not the hierarchy's
    LogCapture capture;
    save->SaveCarShiPins(holder);
    std::vector<int32_t> expected(22, 0);
    expected[2] = expected[21] = 1;
    EXPECT_EQ(save->GetCarSavaShiPins(4), expected);
    EXPECT_EQ(PlayerPrefs::GetString("KO_CarSaveShiPins_4"), "0_0_1_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_1");
    EXPECT_TRUE(capture.Contains("SaveCarShiPins: 0_0_1"));
    EXPECT_TRUE(capture.Contains("GetCarSavaShiPins: 0_0_1"));

    // Three ways to miss the id: a second part that is no number, a name without a second part,
    // and a start one level too high, where the climb runs past the root.
    car->name = "car_x";
    EXPECT_THROW(save->SaveCarShiPins(holder), FormatError);
    car->name = "car";
    EXPECT_THROW(save->SaveCarShiPins(holder), std::out_of_range);
    EXPECT_THROW(save->SaveCarShiPins(body), NullReferenceError);
}

TEST_F(SavedState, ANonNumberOrnamentItemIsAFormatError) {
    PlayerPrefs::SetString("KO_CarSaveShiPins_2", "0_1_x");
    EXPECT_THROW(save->GetCarSavaShiPins(2), FormatError);
    PlayerPrefs::SetString("KO_CarSaveShiPins_2", "0_x_1");  // not only the last item counts
    EXPECT_THROW(save->GetCarSavaShiPins(2), FormatError);
    // A space before a number and a negative value are both accepted, and a short text stays
    // short: three items here, not filled up to 22.
    PlayerPrefs::SetString("KO_CarSaveShiPins_2", "0_ 1_-1");
    EXPECT_EQ(save->GetCarSavaShiPins(2), (std::vector<int32_t>{0, 1, -1}));
}

TEST_F(SavedState, FurniturePaymentsChangeOneItemWithoutBounds) {
    // The amount is added to what was paid before, not put in its place: 0 + 50 = 50, then 50 - 80
    // = -30, with no floor at zero.
    save->SetFurnituresCostMoneys(90, 50);
    std::vector<int32_t> v = save->FurnituresCostMoneys();
    EXPECT_EQ(v.back(), 50);
    EXPECT_EQ(std::count(v.begin(), v.end(), 0), 90);
    save->SetFurnituresCostMoneys(90, -80);
    EXPECT_EQ(save->FurnituresCostMoneys().back(), -30);
    // Valid indexes are 0 to 90; both neighbours raise and leave the stored list alone.
    EXPECT_THROW(save->SetFurnituresCostMoneys(91, 1), std::out_of_range);
    EXPECT_THROW(save->SetFurnituresCostMoneys(-1, 1), std::out_of_range);
    EXPECT_EQ(save->FurnituresCostMoneys().back(), -30);
    // Past the 32-bit range the sum wraps around, as saved data made by the platform may already hold.
    save->SetFurnituresCostMoneys(0, 2147483647);
    save->SetFurnituresCostMoneys(0, 1);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as one int literal.
    EXPECT_EQ(save->FurnituresCostMoneys().front(), -2147483647 - 1);
    // One step back across the boundary returns to the highest value, so the wrap works in both
    // directions.
    save->SetFurnituresCostMoneys(0, -1);
    EXPECT_EQ(save->FurnituresCostMoneys().front(), 2147483647);
}

TEST_F(SavedState, OwnedDancesAppendWithoutDuplicateCheck) {
    // The default dance 1 is part of the list although nothing was stored, so the first addition
    // gives "1_3" and not "3".
    save->AddOwnDances(3);
    save->AddOwnDances(3);
    EXPECT_EQ(save->OwnDancesStr(), "1_3_3");
    EXPECT_EQ(save->OwnDancesList(), (std::vector<int32_t>{1, 3, 3}));
    // This overload replaces the whole text unchecked; the item that is no number is only turned
    // into 0 when the list is read.
    save->OwnDancesStr("2_y");
    EXPECT_EQ(save->OwnDancesList(), (std::vector<int32_t>{2, 0}));
}

}  // namespace
