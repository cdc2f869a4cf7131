/*
 * Tests the shop screen by calling its button handlers directly and reading back the save, the
 * panel, the tips and the audio record. The fixture takes the running game and its save from
 * HomeWorld. A test first edits the save, the language or the video switches, then calls Open(),
 * then presses. That order matters, because the panel is filled when the screen is activated.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Ui.h"
#include "foundation/MyGameManager.h"
#include "home/KO_ShopUI.h"
#include "screens/KO_TipUI.h"
#include "sdk/VellUtils.h"
#include "tests/home/HomeWorld.h"

using namespace engine;

namespace {

class Shop : public hometest::HomeWorld {
protected:
    void SetUp() override {
        HomeWorld::SetUp();
        shop = root->shopUI.get();
    }
    // Hides the start screen first, so that the two are not active together. No frame runs here:
    // what a test expects right afterwards must come from the activation itself.
    void Open() {
        if (root->mainUI) root->mainUI->gameObject()->SetActive(false);
        shop->gameObject()->SetActive(true);
    }
    GameObject* Button(int id) { return shop->btnDances->transform()->Find("btnDance_" + std::to_string(id))->gameObject(); }
    // Reads the part's own flag, not its parents': "vedioIcons/en" can be true under a hidden
    // "vedioIcons", so the parent is checked separately where it matters. Find's result is used
    // unchecked, so the path must exist.
    bool Shows(int id, const char* part) { return Button(id)->transform()->Find(part)->gameObject()->activeSelf(); }
    bool TipShown(const char* tip) { return root->tipUI->transform()->Find(std::string("tipPanel/") + tip)->gameObject()->activeSelf(); }
    // Counts since the last AudioRecord::Clear(); tests that want an exact number clear after
    // Open(), which keeps the sounds of opening out.
    static int Plays(const char* clip) { return AudioRecord::Count(AudioRecordEntry::Kind::Play, clip); }
    std::string Dancing() { return shop->animator->GetCurrentAnimatorStateInfo(0).name; }
    KO_ShopUI* shop = nullptr;
};

TEST_F(Shop, AFreshSaveOwnsAndSelectsTheFirstDance) {
    root->ShowModeScene->SetActive(false);
    Open();
    EXPECT_TRUE(root->ShowModeScene->activeSelf());
    EXPECT_FALSE(root->levelScene->activeSelf());
    for (Transform* stand : root->mainUI->showModelPars->transform()->children())
        EXPECT_EQ(stand->gameObject()->activeSelf(), stand->gameObject()->name == "ShopUIModePar");
    ASSERT_TRUE(shop->charaMode);
    EXPECT_EQ(shop->charaMode->layer, 3);
    EXPECT_EQ(Dancing(), "Dance_1");
    EXPECT_EQ(shop->coinText->text(), "1500");

    EXPECT_TRUE(Shows(1, "selectKunag"));
    EXPECT_EQ(shop->lastSelectKunag.get(), Button(1)->transform()->Find("selectKunag")->gameObject());
    EXPECT_FALSE(Shows(1, "mengBan"));
    EXPECT_FALSE(Shows(1, "PriceImg"));
    for (int id = 2; id <= 4; ++id) {
        EXPECT_TRUE(Shows(id, "PriceImg"));
        EXPECT_TRUE(Shows(id, "mengBan"));
        EXPECT_FALSE(Shows(id, "vedioIcons"));
        EXPECT_FALSE(Shows(id, "selectKunag"));
    }
    for (int id = 5; id <= 6; ++id) {
        EXPECT_TRUE(Shows(id, "vedioIcons"));
        EXPECT_TRUE(Shows(id, "vedioIcons/en"));  // the language of this build
        EXPECT_FALSE(Shows(id, "vedioIcons/cn"));
        EXPECT_FALSE(Shows(id, "PriceImg"));
        EXPECT_TRUE(Shows(id, "mengBan"));
    }
}

TEST_F(Shop, ExactCoinsBuyADanceAndLeaveNone) {
    // The price of this dance is 300, so 300 - 300 leaves 0: a balance equal to the price is
    // enough.
    save->CurrMoney(300);
    Open();
    shop->Btn_Dance(Button(2));
    EXPECT_EQ(save->CurrMoney(), 0);
    EXPECT_EQ(save->OwnDancesList(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(save->CurrDance(), 2);
    EXPECT_TRUE(TipShown("tip_gouMaiChengGong_en"));
    EXPECT_TRUE(Shows(2, "selectKunag"));
    EXPECT_FALSE(Shows(1, "selectKunag"));
    EXPECT_FALSE(Shows(2, "mengBan"));
    EXPECT_FALSE(Shows(2, "PriceImg"));
    EXPECT_EQ(shop->coinText->text(), "0");
    EXPECT_EQ(Dancing(), "Dance_2");
    // Back to the first, owned: selected for free.
    shop->Btn_Dance(Button(1));
    EXPECT_EQ(save->CurrDance(), 1);
    // Unchanged: selecting an owned dance must not add a second 1.
    EXPECT_EQ(save->OwnDancesList(), (std::vector<int32_t>{1, 2}));
}

TEST_F(Shop, TooFewCoinsOnlyTellSo) {
    save->CurrMoney(599);
    Open();
    shop->Btn_Dance(Button(3));
    EXPECT_EQ(save->CurrMoney(), 599);
    EXPECT_EQ(save->CurrDance(), 1);
    EXPECT_TRUE(TipShown("tip_shuEBuZu_en"));
}

TEST_F(Shop, PressingTheSelectedDanceOnlyClicks) {
    Open();
    // The stored string is compared rather than the parsed list, so a changed format or a repeated
    // entry would show too.
    const std::string owned = save->OwnDancesStr();
    AudioRecord::Clear();
    shop->Btn_Dance(Button(1));
    EXPECT_EQ(Plays("clickClip"), 1);
    EXPECT_EQ(save->OwnDancesStr(), owned);
    EXPECT_FALSE(TipShown("tip_gouMaiChengGong_en"));
}

TEST_F(Shop, APriceThatIsNoNumberCostsNothing) {
    // The price comes from the label's text. One that does not parse counts as 0, so 10 - 0 stays
    // 10 and the dance is still selected.
    Button(4)->transform()->Find("Price")->gameObject()->GetComponent<Text>()->text("free?");
    save->CurrMoney(10);
    Open();
    shop->Btn_Dance(Button(4));
    EXPECT_EQ(save->CurrMoney(), 10);
    EXPECT_EQ(save->CurrDance(), 4);
}

TEST_F(Shop, AVideoUnlocksALaterDance) {
    VellUtils::openAd = false;  // the reward comes at once
    Open();
    shop->Btn_Dance(Button(5));
    // Dances can be owned out of order: 5 follows 1 while 2 to 4 stay locked.
    EXPECT_EQ(save->OwnDancesList(), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(save->CurrDance(), 5);
    EXPECT_TRUE(TipShown("tip_huoQuChengGong_en"));
    EXPECT_FALSE(Shows(5, "vedioIcons"));
}

// The video icons follow the language, and an owned dance hides both of them.
TEST_F(Shop, InChineseTheVideoDancesShowTheChineseIconUntilOwned) {
    VellUtils::openAd = false;
    MyGameManager::language = MyLanguage::Chinese;
    Open();
    EXPECT_TRUE(Shows(5, "vedioIcons/cn"));
    EXPECT_FALSE(Shows(5, "vedioIcons/en"));
    shop->Btn_Dance(Button(5));
    EXPECT_TRUE(TipShown("tip_huoQuChengGong_cn"));
    EXPECT_FALSE(Shows(5, "vedioIcons/cn"));
    EXPECT_FALSE(Shows(5, "vedioIcons/en"));
    EXPECT_TRUE(Shows(6, "vedioIcons/cn"));
}

TEST_F(Shop, TheCoinVideoPressedTwiceGivesOneReward) {
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    save->CurrMoney(0);
    Open();
    AudioRecord::Clear();
    shop->Btn_VedioGetMoney();
    shop->Btn_VedioGetMoney();
    // The second press comes while the first video is pending and is dropped before its click
    // sound.
    EXPECT_EQ(Plays("clickClip"), 1);
    Seconds(3.1f);
    EXPECT_EQ(save->CurrMoney(), 400);
    EXPECT_EQ(Plays("jinbi"), 1);
    EXPECT_TRUE(TipShown("tip_huoQuChengGong_en"));
    EXPECT_FALSE(shop->canClickBtnVedioGetMoney);  // until the coins have flown
    Seconds(3);
    EXPECT_TRUE(shop->canClickBtnVedioGetMoney);
    EXPECT_EQ(shop->coinText->text(), "400");  // the burst counted the panel up
}

TEST_F(Shop, AFailedVideoGivesNothingAndTheButtonWorksAgain) {
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    MyGameManager::isTest_watchVedioFail = true;
    save->CurrMoney(0);
    Open();
    shop->Btn_VedioGetMoney();
    Seconds(3.1f);
    EXPECT_EQ(save->CurrMoney(), 0);
    // Unlike after a reward, the button is free by now: a failure has to release the flag too, or
    // the button would stay dead.
    EXPECT_TRUE(shop->canClickBtnVedioGetMoney);
}

TEST_F(Shop, TheStandTurnsAtAHundredDegreesASecond) {
    Open();
    float before = shop->showModelPar->transform()->localEulerAngles().y;
    Steps(10);
    // Ten steps of 0.02 s make 0.2 s, and 100 degrees a second for 0.2 s is 20 degrees.
    EXPECT_NEAR(shop->showModelPar->transform()->localEulerAngles().y - before, 20, 1e-3);
}

TEST_F(Shop, BackReturnsToTheStartScreenBehindTheLoadingScreen) {
    Open();
    AudioRecord::Clear();
    shop->Btn_Back();
    EXPECT_EQ(Plays("clickClip"), 1);
    EXPECT_TRUE(root->loadingUI_game->gameObject()->activeSelf());
    // The shop stays active at the press itself; the screens are swapped within the next second,
    // behind the loading screen.
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    Seconds(1);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(root->mainUI->gameObject()->activeSelf());
}

}  // namespace
