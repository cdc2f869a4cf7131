#include <gtest/gtest.h>

#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "tests/screens/EndLevelWorld.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;

namespace {

class Boxes : public screenstest::EndLevelWorld {
protected:
    void SetUp() override {
        EndLevelWorld::SetUp();
        box = root->boxUI.get();
    }
    KO_BoxUI* box = nullptr;
};

TEST_F(Boxes, ThreeKeysOpenThreeBoxesWithDistinctPrizes) {
    save->CurrKey(3);
    save->CurrMoney(0);
    box->gameObject()->SetActive(true);
    EXPECT_EQ(std::set<int32_t>(box->moneyList.begin(), box->moneyList.end()),
              (std::set<int32_t>{100, 200, 500, 1000, 1500, 2000}));
    int32_t expected = 0;
    for (int i = 1; i <= 3; ++i) {
        box->Btn_OpenBox(i);
        box->Btn_OpenBox(i + 3);  // pressed during the opening: ignored, no key spent
        EXPECT_EQ(save->CurrKey(), 3 - i);
        Seconds(1.6f);
        expected += box->moneyList[static_cast<size_t>(i - 1)];
        EXPECT_EQ(save->CurrMoney(), expected);
        Seconds(2.5f);  // the coin burst has ended
        EXPECT_TRUE(box->canClickAddMoney);
    }
    box->Btn_OpenBox(4);
    EXPECT_EQ(save->CurrKey(), 0);
    EXPECT_EQ(save->CurrMoney(), expected);
}

TEST_F(Boxes, LeavingDuringAnOpeningPaysThatBox) {
    save->CurrKey(1);
    save->CurrMoney(0);
    box->gameObject()->SetActive(true);
    box->Btn_OpenBox(2);
    int32_t prize = box->moneyList[1];
    box->Btn_Back();
    EXPECT_EQ(save->CurrMoney(), prize);
    Seconds(2);
    EXPECT_EQ(save->CurrMoney(), prize);
}

// Stored amounts at the top of their range wrap around as the platform's arithmetic does (the sanitizer build
// stops at an overflow); the money's write rule then stores 0.
TEST_F(Boxes, AStoredAmountAtTheTopOfItsRangeWrapsAround) {
    PlayerPrefs::SetInt("KO_CurrMoney", 2147483647);
    PlayerPrefs::SetInt("KO_CurrKey", 2147483647);
    box->gameObject()->SetActive(true);
    box->Btn_OpenBox(1);
    EXPECT_EQ(save->CurrKey(), 2147483646);
    Seconds(1.6f);
    EXPECT_EQ(save->CurrMoney(), 0);
}

TEST_F(Boxes, LeavingWithAFullCollectionOpensItsScreen) {
    save->ShouJiPinNum(16);
    root->gameUI->currLevelAddBox = 4;
    box->gameObject()->SetActive(true);
    box->Btn_Back();
    EXPECT_FALSE(box->gameObject()->activeSelf());
    // The collection screen opened and completed the collection.
    EXPECT_EQ(save->ShouJiPinNum(), 0);
    EXPECT_EQ(save->ShouJiPinJinDu(), 1);
}


// The track's gift boxes hand out collection pieces until both collections are complete.
class GiftBoxesOnTheTrack : public screenstest::LevelFlowWorld, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GiftBoxesOnTheTrack, GoOnceBothCollectionsAreComplete) {
    const int32_t stage = GetParam();
    PlayerPrefs::SetInt("ShouJiPinJinDu", stage);
    BootAt(5);
    int boxes = 0;
    for (Transform* row : InLevel("GameTools/GameTools_1/playerLine")->transform()->children())
        for (Transform* piece : row->children())
            if (piece->gameObject()->name == "liHe") {
                ++boxes;
                EXPECT_EQ(piece->gameObject()->activeSelf(), stage <= 1);
            }
    EXPECT_GT(boxes, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, GiftBoxesOnTheTrack, ::testing::Values(1, 2));

}  // namespace
