#include <gtest/gtest.h>

#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Ui.h"
#include "home/KO_ShouJiFinishUI.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HaoPingUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_TipUI.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellUtils.h"
#include "tests/screens/EndLevelWorld.h"
#include "tests/screens/HeardSounds.h"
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

// ---- what each box hands on ----

// The pictures a revealed prize shows: its coin pile under "val/moneyIcons" and its figure under "val/numImgs".
struct PrizePicture {
    int32_t prize;
    const char* pile;
    const char* figure;
};
constexpr PrizePicture kPictures[] = {{100, "1", "1"},  {200, "1", "2"},  {500, "2", "3"},
                                      {1000, "2", "4"}, {1500, "3", "5"}, {2000, "3", "6"}};

std::string ShownChild(Transform* group) {
    std::string shown;
    for (Transform* t : group->children())
        if (t->gameObject()->activeSelf()) shown += (shown.empty() ? "" : ",") + t->gameObject()->name;
    return shown;
}

std::string TipShown(ProjectStart* root) {
    for (Transform* tip : root->tipUI->transform()->Find("tipPanel")->children())
        if (tip->gameObject()->activeInHierarchy()) return tip->gameObject()->name;
    return "";
}

// Six keys open the six boxes through their buttons: each costs one key, pays a different prize and shows the
// pictures of what it paid; the coin counter counts up to the saved coins; an opened box takes no second press, and
// with no key left a box tells that keys are short.
TEST_F(Boxes, EachBoxPaysADifferentPrizeForOneKeyAndShowsWhatItPaid) {
    save->CurrKey(6);
    save->CurrMoney(0);
    box->gameObject()->SetActive(true);
    std::set<int32_t> paid;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1));
        Transform* b = box->boxsPar->transform()->GetChild(i);
        const int32_t before = save->CurrMoney();
        b->GetComponent<Button>()->Press();
        EXPECT_EQ(save->CurrKey(), 5 - i);
        EXPECT_EQ(box->keyText->text(), std::to_string(5 - i));
        Seconds(1.6f);
        const int32_t prize = save->CurrMoney() - before;
        paid.insert(prize);
        const PrizePicture* pic = nullptr;
        for (const PrizePicture& p : kPictures)
            if (p.prize == prize) pic = &p;
        ASSERT_NE(pic, nullptr) << prize;
        EXPECT_FALSE(b->Find("boxAni")->gameObject()->activeSelf());
        EXPECT_TRUE(b->Find("val")->gameObject()->activeSelf());
        EXPECT_EQ(ShownChild(b->Find("val/moneyIcons")), pic->pile) << prize;
        EXPECT_EQ(ShownChild(b->Find("val/numImgs")), pic->figure) << prize;
        Seconds(1.6f);  // the coin burst: its scatter and flight
        EXPECT_EQ(box->coinText->text(), std::to_string(save->CurrMoney()));
        b->GetComponent<Button>()->Press();  // opened already
        Seconds(1.6f);
        EXPECT_EQ(save->CurrMoney(), before + prize);
        EXPECT_EQ(save->CurrKey(), 5 - i);
    }
    EXPECT_EQ(paid.size(), 6u);
    EXPECT_EQ(save->CurrMoney(), 5300);
    box->Btn_OpenBox(1);
    EXPECT_EQ(TipShown(root), screens::LanguageTip("tip_keyBuZu_cn", "tip_shuEBuZu_en"));
    EXPECT_EQ(save->CurrMoney(), 5300);
}

// The first opening places the top bar for the screen's ratio; each opening reads the saved coins and keys.
TEST_F(Boxes, OpeningPlacesTheTopBarAndShowsTheSavedCounters) {
    root->screenRatios = 1.777f;
    save->CurrKey(2);
    save->CurrMoney(700);
    box->gameObject()->SetActive(true);
    EXPECT_NEAR(box->upUIPanel->transform()->localPosition().y, 720, 0.5f);
    EXPECT_EQ(box->coinText->text(), "700");
    EXPECT_EQ(box->keyText->text(), "2");
}

// A new visit deals the prizes in a new order and closes the boxes opened on the last one; a box number beyond the
// row is refused and spends no key.
TEST_F(Boxes, EveryVisitDealsANewOrderAndClosesTheOpenedBoxes) {
    save->CurrKey(2);
    box->gameObject()->SetActive(true);
    const std::vector<int32_t> first = box->moneyList;
    Transform* b = box->boxsPar->transform()->GetChild(0);
    EXPECT_TRUE(screenstest::Clicks([&] { box->Btn_OpenBox(1); }));
    Seconds(3.2f);
    ASSERT_TRUE(b->Find("val")->gameObject()->activeSelf());
    bool reordered = false;
    for (int visit = 0; visit < 10; ++visit) {
        box->gameObject()->SetActive(false);
        box->gameObject()->SetActive(true);
        reordered = reordered || box->moneyList != first;
    }
    EXPECT_TRUE(reordered);
    EXPECT_FALSE(b->Find("val")->gameObject()->activeSelf());
    EXPECT_TRUE(b->Find("boxAni")->gameObject()->activeSelf());
    EXPECT_TRUE(b->GetComponent<Button>()->interactable());
    LogCapture capture;
    box->Btn_OpenBox(7);
    EXPECT_TRUE(capture.Contains("Btn_OpenBox: no box 7"));
    EXPECT_EQ(save->CurrKey(), 1);
    EXPECT_TRUE(box->canClickAddMoney);
}

// With another coin burst running the box's burst is skipped: the next box can be opened at once, and the counter
// shows the saved coins.
TEST_F(Boxes, ABurstAlreadyRunningLeavesTheBoxReadyAtOnce) {
    save->CurrKey(2);
    save->CurrMoney(0);
    box->gameObject()->SetActive(true);
    root->tipUI->can_Play_Money_Add_FanGun_UI_TweenAni = false;
    box->Btn_OpenBox(1);
    Seconds(1.6f);
    EXPECT_TRUE(box->canClickAddMoney);
    EXPECT_EQ(box->coinText->text(), std::to_string(box->moneyList[0]));
    root->tipUI->can_Play_Money_Add_FanGun_UI_TweenAni = true;
}

// The video gives three keys once a visit: its button goes, the reward tip shows, the key counter reads three more;
// the next visit offers it again.
TEST_F(Boxes, TheVideoGivesThreeKeysOnceAVisit) {
    VellUtils::openAd = false;  // the video answers at once
    save->CurrKey(0);
    box->gameObject()->SetActive(true);
    Button* video = box->vedioGetKeyBtnObj->GetComponent<Button>();
    video->Press();
    EXPECT_EQ(save->CurrKey(), 3);
    EXPECT_EQ(box->keyText->text(), "3");
    EXPECT_FALSE(box->vedioGetKeyBtnObj->activeSelf());
    EXPECT_EQ(TipShown(root), screens::LanguageTip("tip_huoQuChengGong_cn", "tip_huoQuChengGong_en"));
    video->Press();  // gone: no more keys
    EXPECT_EQ(save->CurrKey(), 3);
    box->gameObject()->SetActive(false);
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(box->vedioGetKeyBtnObj->activeSelf());
    VellUtils::openAd = true;
}

// Back below a full collection: the level's pieces are added and the start screen opens.
TEST_F(Boxes, BackAddsTheLevelsPiecesAndOpensTheStartScreen) {
    save->ShouJiPinNum(10);
    root->gameUI->currLevelAddBox = 4;
    root->mainUI->gameObject()->SetActive(false);
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(screenstest::Clicks([&] { box->Btn_Back(); }));
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_EQ(save->ShouJiPinNum(), 14);
    EXPECT_TRUE(root->mainUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->shouJiFinishUI->gameObject()->activeSelf());
}

// Each of the rating prompt's buttons clicks as it closes the prompt.
TEST_F(Boxes, TheRatingPromptsButtonsClickAsTheyCloseIt) {
    GameObject* prompt = root->haoPingUI->gameObject();
    for (const char* button : {"btn_oneStar", "btn_fiveStar", "btn_close"}) {
        prompt->SetActive(true);
        Button* b = prompt->transform()->Find(std::string("panel/") + button)->GetComponent<Button>();
        EXPECT_TRUE(screenstest::Clicks([&] { b->onClick.Invoke(); })) << button;
        EXPECT_FALSE(prompt->activeSelf()) << button;
    }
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
