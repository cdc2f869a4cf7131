// The home read from an edited saved state: lists shorter or longer than the game's, counts far past what the
// house holds, and sums at the ends of the integer range. Nothing indexes past an end, loops without bound or
// overflows (the sanitizer build stops at any of them), and a stored value is never rewritten on read.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "home/KO_ShopUI.h"
#include "sdk/VellUtils.h"
#include "tests/home/HomeWorld.h"

using namespace engine;

namespace {

constexpr int32_t kMax = 2147483647;
constexpr int32_t kMin = -2147483647 - 1;
constexpr const char* kBed = "furniture_chuang_changeMode_1_800";
constexpr const char* kShark = "furniture_shaYu_birth_9_5000";

class StoredValues : public hometest::HomeWorld {
protected:
    static std::string Piece(const std::string& root) { return "checkPoints/furnitures/" + root; }
    std::string PriceText(const std::string& root) {
        return House(Piece(root) + "/uiAndColliders/moneys/val")->GetComponent<TextMesh>()->text();
    }
    int Sharks() {
        int n = 0;
        for (const char* slot : {"1", "2", "3"}) n += House(std::string("shaYus/") + slot)->transform()->childCount();
        return n;
    }
    // Stands in a ring for two seconds: long enough for its first charges.
    void StandInFor2s(const std::string& root) {
        StandIn(Piece(root));
        Seconds(2);
    }
};

// A paid list shorter than the house's pieces: an entry past its end is nothing paid, and a ring whose entry the
// list cannot hold takes no coins (the list's own write would refuse the index).
struct ShortListCase {
    const char* stored;
    bool bedHasEntry;  // the bed's entry is item 1
};

class ShortPaidLists : public StoredValues, public ::testing::WithParamInterface<ShortListCase> {};

TEST_P(ShortPaidLists, ReadAsUnpaidAndChargeOnlyWhatTheyHold) {
    const ShortListCase& c = GetParam();
    save->CurrMoney(100);
    PlayerPrefs::SetString("KO_FurnituresCostMoneys", c.stored);
    OpenHome();
    EXPECT_EQ(PriceText(kBed), "800");
    // The windows (item 3) count as unpaid: the wall keeps its first old look.
    EXPECT_NE(House(Piece("furniture_qiangBiDiBan_changeMode_0_2000") + "/modes/oldMode/old_1"), nullptr);
    EXPECT_EQ(PlayerPrefs::GetString("KO_FurnituresCostMoneys"), c.stored);

    StandInFor2s(kBed);
    if (c.bedHasEntry) {
        EXPECT_LT(save->CurrMoney(), 100);
        EXPECT_GT(save->FurnituresCostMoneys()[1], 0);
    } else {
        EXPECT_EQ(save->CurrMoney(), 100);
        EXPECT_EQ(PlayerPrefs::GetString("KO_FurnituresCostMoneys"), c.stored);
        EXPECT_FALSE(home->quanAudio->isPlaying()) << "a ring that cannot charge is silent";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShortPaidLists,
                         ::testing::Values(ShortListCase{"0", false}, ShortListCase{"", false},
                                           ShortListCase{"0_0_0_0", true},
                                           ShortListCase{"99999999999999999999999999999999", false}));

// However many sharks the store says were bought, the aquarium holds three.
struct SharkCase {
    int32_t stored;
    int sharks;
    bool ringShown;
};

class SharkCounts : public StoredValues, public ::testing::WithParamInterface<SharkCase> {};

TEST_P(SharkCounts, AreBoundedByTheAquarium) {
    const SharkCase& c = GetParam();
    PlayerPrefs::SetInt("HasUpdateShaYu", c.stored);
    OpenHome();
    Steps(1);
    EXPECT_EQ(Sharks(), c.sharks);
    EXPECT_EQ(House(Piece(kShark))->activeSelf(), c.ringShown);
    EXPECT_EQ(PlayerPrefs::GetInt("HasUpdateShaYu"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Table, SharkCounts,
                         ::testing::Values(SharkCase{kMax, 3, false}, SharkCase{4, 3, false}, SharkCase{-5, 0, true},
                                           SharkCase{kMin, 0, true}));

// Sums of stored values wrap as the platform's integers do; the setters' clamps apply to the result.
TEST_F(StoredValues, ASharkPaymentAtTheTopWraps) {
    save->CurrMoney(100);
    save->HasCostShaYu(kMax);
    OpenHome();
    StandIn(Piece(kShark));
    for (int i = 0; i < 100 && save->CurrMoney() == 100; ++i) Steps(1);
    EXPECT_EQ(save->CurrMoney(), 76);
    EXPECT_EQ(save->HasCostShaYu(), kMin + 23);
    EXPECT_EQ(PriceText(kShark), "-2147478671");  // 5000 - (kMin + 23), wrapped
}

TEST_F(StoredValues, APaymentAtTheBottomShowsTheWrappedRemainder) {
    PlayerPrefs::SetString("KO_FurnituresCostMoneys", "0_-2147483648");
    OpenHome();
    EXPECT_EQ(PriceText(kBed), "-2147482848");  // 800 - kMin, wrapped
}

TEST_F(StoredValues, TheUpgradeCountAtTheTopWrapsAndIsStoredAsZero) {
    save->CurrMoney(100);
    save->SetFurnituresCostMoneys(1, 796);
    save->HasUpdateFurnitures(kMax);
    OpenHome();
    StandInFor2s(kBed);
    EXPECT_EQ(save->HasUpdateFurnitures(), 0);
}

TEST_F(StoredValues, FreeCoinsAtTheTopWrapAndAreStoredAsZero) {
    VellUtils::openAd = false;  // the reward comes at once
    save->CurrMoney(kMax);
    OpenHome();
    StandIn("checkPoints/vedioGetCoin");
    Seconds(2.2f);
    EXPECT_EQ(save->CurrMoney(), 0);
}

TEST_F(StoredValues, ShopCoinsAtTheTopWrapAndAreStoredAsZero) {
    VellUtils::openAd = false;
    save->CurrMoney(kMax);
    root->mainUI->gameObject()->SetActive(false);
    root->shopUI->gameObject()->SetActive(true);
    root->shopUI->Btn_VedioGetMoney();
    EXPECT_EQ(save->CurrMoney(), 0);
}

// A garage list longer than the garage makes its accessor raise: the visit shows no cars, and the rest of the
// set-up (the snowman after the garage, here) still runs.
TEST_F(StoredValues, AGarageListTooLongEmptiesTheGarageNotTheHome) {
    LogCapture capture;
    const std::string twelve = "3_-1_-1_-1_-1_-1_-1_-1_-1_-1_-1_-1";
    PlayerPrefs::SetString("KO_GetCars", twelve);
    save->hasGet_xueRen(1);
    OpenHome();
    EXPECT_EQ(House("cars/carPos_1/carModePar")->transform()->childCount(), 0);
    EXPECT_TRUE(home->xueRen);
    EXPECT_NE(Errors(capture).find("SetCheKu: KO_GetCars"), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetString("KO_GetCars"), twelve);
}

TEST_F(StoredValues, AColourListTooShortLeavesTheCarInItsOwnColour) {
    LogCapture capture;
    save->SaveNewCar(3);
    PlayerPrefs::SetString("KO_GetCarsColors", "");
    OpenHome();
    EXPECT_EQ(House("cars/carPos_1/carModePar")->transform()->childCount(), 1);
    EXPECT_TRUE(House("cars/carPos_1/cheKuLine")->activeSelf());
    EXPECT_NE(Errors(capture).find("SetCarCoor: KO_GetCarsColors"), std::string::npos);
}

}  // namespace
