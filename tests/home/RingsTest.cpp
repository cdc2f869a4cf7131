#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Ui.h"
#include "foundation/MyGameManager.h"
#include "screens/KO_TipUI.h"
#include "sdk/VellUtils.h"
#include "tests/home/HomeWorld.h"

using namespace engine;

namespace {

constexpr const char* kWall = "furniture_qiangBiDiBan_changeMode_0_2000";
constexpr const char* kBed = "furniture_chuang_changeMode_1_800";
constexpr const char* kWindows = "furniture_windows_changeMode_3_1200";
constexpr const char* kShark = "furniture_shaYu_birth_9_5000";

class Rings : public hometest::HomeWorld {
protected:
    static std::string Piece(const std::string& root) { return "checkPoints/furnitures/" + root; }
    // Pays into a piece's entry of the paid list before the home opens.
    void Paid(int32_t index, int32_t coins) { save->SetFurnituresCostMoneys(index, coins); }
    GameObject* Ring(const std::string& root) { return House(Piece(root) + "/uiAndColliders"); }
    float Fill(const std::string& path) {
        return House(path + "/uiAndColliders/quans/val")->GetComponent<Renderer>()->material()->GetFloat("_Fill");
    }
    std::string PriceText(const std::string& root) {
        return House(Piece(root) + "/uiAndColliders/moneys/val")->GetComponent<TextMesh>()->text();
    }
    // Stands in the ring and waits for its first charge (at most 2 s); answers the frames waited.
    int StandUntilCharged(const std::string& root) {
        StandIn(Piece(root));
        const int32_t coins = save->CurrMoney();
        for (int frame = 1; frame <= 100; ++frame) {
            Steps(1);
            if (save->CurrMoney() != coins) return frame;
        }
        return -1;
    }
    static int Plays(const char* clip) { return AudioRecord::Count(AudioRecordEntry::Kind::Play, clip); }
    // The smoke a shark's purchase puts straight under the house, or null.
    GameObject* SharkSmoke() {
        for (Transform* t : home->house->transform()->children())
            if (t->gameObject()->name.rfind("tx_smoke", 0) == 0) return t->gameObject();
        return nullptr;
    }
};

struct ChargeCase {
    const char* root;
    int32_t coins;
    int32_t paidBefore;  // the piece's entry, or the coins toward the next shark
    int32_t sharksBefore;
    int32_t coinsAfter;
    int32_t paidAfter;
    bool paidOff;
};

class Charging : public Rings, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(Charging, OneStepChargesTheFullAmountAfterTheFirstSecond) {
    const ChargeCase& c = GetParam();
    const bool shark = std::string(c.root) == kShark;
    save->CurrMoney(c.coins);
    if (shark) {
        save->HasCostShaYu(c.paidBefore);
        save->HasUpdateShaYu(c.sharksBefore);
    } else {
        Paid(c.root == std::string(kWall) ? 0 : 1, c.paidBefore);
    }
    OpenHome();
    const int frames = StandUntilCharged(c.root);
    // The contact's first step, then a second of steps in it, before anything is charged.
    EXPECT_GE(frames, 51);
    EXPECT_LE(frames, 53);
    EXPECT_EQ(save->CurrMoney(), c.coinsAfter);
    EXPECT_EQ(home->coinText->text(), std::to_string(c.coinsAfter));
    if (!shark) {
        EXPECT_EQ(save->FurnituresCostMoneys()[c.root == std::string(kWall) ? 0 : 1], c.paidAfter);
        if (!c.paidOff) {
            EXPECT_EQ(PriceText(c.root), std::to_string(800 - c.paidAfter));
            EXPECT_FLOAT_EQ(Fill(Piece(c.root)), c.paidAfter / 800.0f);
        }
        Steps(1);
        EXPECT_EQ(Ring(c.root) == nullptr, c.paidOff);
        return;
    }
    EXPECT_EQ(save->HasUpdateShaYu(), c.sharksBefore + 1);
    EXPECT_FALSE(home->canCheckUpdateShaYu);
    EXPECT_EQ(Plays("lieKaiClip"), 1);  // the shark's puff is heard
    const std::string slot = std::to_string(c.sharksBefore + 1);
    // The shark comes in a puff of smoke at its place's first point.
    GameObject* smoke = SharkSmoke();
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_EQ(smoke->transform()->position(), House("shaYus/shuYuPoint/" + slot + "/p1")->transform()->position());
    GameObject* ring = House(Piece(c.root));
    const bool another = c.sharksBefore + 1 < 3;
    EXPECT_EQ(ring->activeSelf(), another);
    if (another) {
        EXPECT_EQ(save->HasCostShaYu(), 0);
        EXPECT_EQ(PriceText(c.root), "5000");
        EXPECT_EQ(Fill(Piece(c.root)), 0);
    }
    // The ring rests while she stays; the shark arrives 0.7 s after the purchase.
    Seconds(1);
    EXPECT_EQ(save->CurrMoney(), c.coinsAfter);
    EXPECT_EQ(House("shaYus/" + slot)->transform()->childCount(), 1);
    EXPECT_TRUE(smoke->activeSelf());
    Seconds(0.6f);  // the smoke is gone 1.5 s after the purchase
    EXPECT_FALSE(smoke->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Charging,
    ::testing::Values(ChargeCase{kWall, 5, 1992, 0, 0, 2004, true},   // the last coins, the full 12 credited
                      ChargeCase{kBed, 1000, 0, 0, 988, 12, false},
                      ChargeCase{kShark, 100, 4990, 0, 76, 0, true},  // the surplus is dropped
                      ChargeCase{kShark, 100, 4990, 2, 76, 0, true}));  // the third shark hides the ring

TEST_F(Rings, APaidPieceTurnsIntoItsNewModelWithSmoke) {
    save->CurrMoney(100);
    Paid(1, 796);
    OpenHome();
    ASSERT_NE(House(Piece(kBed) + "/modes/oldMode"), nullptr);
    StandUntilCharged(kBed);
    EXPECT_EQ(House(Piece(kBed) + "/txPar")->transform()->childCount(), 1);
    EXPECT_EQ(Plays("huaQianClip"), 1);
    EXPECT_EQ(Plays("lieKaiClip"), 1);  // the puff of smoke is heard
    Seconds(0.4f);
    EXPECT_EQ(House(Piece(kBed) + "/modes/oldMode"), nullptr);
    EXPECT_NE(House(Piece(kBed) + "/modes/newMode"), nullptr);
    EXPECT_EQ(save->HasUpdateFurnitures(), 1);
    Seconds(1.2f);
    EXPECT_EQ(House(Piece(kBed) + "/txPar")->transform()->childCount(), 0);
    Seconds(2);  // no ring, no more charges
    EXPECT_EQ(save->CurrMoney(), 88);
}

TEST_F(Rings, LeavingWithinTheFirstSecondChargesNothingAndReenteringStartsItAgain) {
    save->CurrMoney(1000);
    OpenHome();
    for (int visit = 0; visit < 2; ++visit) {
        StandIn(Piece(kBed));
        Seconds(0.9f);
        StandAside();
        Steps(2);
        EXPECT_EQ(Girl()->inCostQuanTime, 0);
    }
    EXPECT_EQ(save->CurrMoney(), 1000);
    EXPECT_EQ(save->FurnituresCostMoneys()[1], 0);
}

TEST_F(Rings, WithoutCoinsTheTipShowsOnceUntilARingIsEnteredWithCoins) {
    save->CurrMoney(0);
    OpenHome();
    StandIn(Piece(kBed));
    Steps(2);
    EXPECT_EQ(Plays("cuowu"), 1);
    EXPECT_TRUE(root->tipUI->transform()->Find("tipPanel/tip_shuEBuZu_en")->gameObject()->activeSelf());
    StandIn(Piece(kWall));
    Seconds(2);
    EXPECT_EQ(Plays("cuowu"), 1);
    save->CurrMoney(5);
    StandIn(Piece(kWindows));  // entered with coins: the message is armed again
    Steps(2);
    save->CurrMoney(0);
    Steps(2);
    EXPECT_EQ(Plays("cuowu"), 2);
}

TEST_F(Rings, WithTheSoundOffNoTipShowsAndChargingIsTheSame) {
    save->IsOpenSound(false);
    save->CurrMoney(0);
    OpenHome();
    StandIn(Piece(kBed));
    Seconds(2);
    EXPECT_TRUE(Girl()->canCheckCostMoney);
    EXPECT_FALSE(root->tipUI->transform()->Find("tipPanel/tip_shuEBuZu_en")->gameObject()->activeSelf());
    save->CurrMoney(100);
    StandIn(Piece(kBed));
    Seconds(1.5f);
    EXPECT_LT(save->CurrMoney(), 100);
    EXPECT_EQ(Plays("cuowu") + Plays("quanAudioClip"), 0);
}

// The wall and floor shows look 2 once the windows are paid, whichever is paid first.
struct LookCase {
    bool windowsFirst;
    const char* afterFirst;   // the wall's look once the first piece is swapped
    const char* afterSecond;  // once both are
};

class WallLooks : public Rings, public ::testing::WithParamInterface<LookCase> {};

TEST_P(WallLooks, FollowTheWindows) {
    const LookCase& c = GetParam();
    save->CurrMoney(24);
    Paid(0, 1988);
    Paid(3, 1188);
    OpenHome();
    ASSERT_NE(House(Piece(kWall) + "/modes/oldMode/old_1"), nullptr);
    StandUntilCharged(c.windowsFirst ? kWindows : kWall);
    Seconds(0.5f);
    EXPECT_NE(House(Piece(kWall) + "/modes/" + c.afterFirst), nullptr);
    StandUntilCharged(c.windowsFirst ? kWall : kWindows);
    Seconds(0.5f);
    EXPECT_NE(House(Piece(kWall) + "/modes/" + c.afterSecond), nullptr);
    EXPECT_EQ(House(Piece(kWall) + "/modes/newMode/new_1"), nullptr);
    EXPECT_EQ(House(Piece(kWall) + "/modes/newMode")->transform()->childCount(), 1);
    EXPECT_EQ(save->CurrMoney(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, WallLooks,
                         ::testing::Values(LookCase{true, "oldMode/old_2", "newMode/new_2"},
                                           LookCase{false, "newMode/new_1", "newMode/new_2"}));

TEST_F(Rings, TheSetUpShowsWhatWasPaid) {
    Paid(3, 1200);                       // the windows: new, and the wall's old look 2
    Paid(1, 300);                        // the bed: partly paid
    save->SetFurnituresCostMoneys(5, 1504);  // the television: paid past its price
    save->HasUpdateShaYu(3);
    OpenHome();
    EXPECT_NE(House(Piece(kWall) + "/modes/oldMode/old_2"), nullptr);
    EXPECT_NE(House(Piece(kWindows) + "/modes/newMode"), nullptr);
    EXPECT_EQ(PriceText(kBed), "500");
    EXPECT_FLOAT_EQ(Fill(Piece(kBed)), 0.375f);
    EXPECT_NE(House(Piece(kBed) + "/modes/oldMode"), nullptr);
    EXPECT_NE(House(Piece("furniture_dianShi_changeMode_5_1500") + "/modes/newMode"), nullptr);
    EXPECT_FALSE(House(Piece(kShark))->activeSelf());
    for (const char* slot : {"1", "2", "3"}) EXPECT_EQ(House(std::string("shaYus/") + slot)->transform()->childCount(), 1);
    Steps(1);
    EXPECT_EQ(Ring("furniture_dianShi_changeMode_5_1500"), nullptr);
}

// A paid piece's ring is out of the frame the home opens in, before its destruction at the frame's end.
TEST_F(Rings, APaidRingIsGoneAtOnce) {
    Paid(1, 800);
    OpenHome();
    ASSERT_NE(Ring(kBed), nullptr);
    EXPECT_FALSE(Ring(kBed)->activeSelf());
}

TEST_F(Rings, TheSharkRingShowsWhatWasPaidTowardTheNextShark) {
    save->HasUpdateShaYu(1);
    save->HasCostShaYu(1250);
    OpenHome();
    EXPECT_TRUE(House(Piece(kShark))->activeSelf());
    EXPECT_EQ(PriceText(kShark), "3750");
    EXPECT_FLOAT_EQ(Fill(Piece(kShark)), 0.25f);
    EXPECT_EQ(House("shaYus/1")->transform()->childCount(), 1);
    EXPECT_EQ(House("shaYus/2")->transform()->childCount(), 0);
}

// In frames of several physics steps the step that pays a piece off is its ring's last: no later step of the
// frame charges it again.
TEST_F(Rings, APieceIsPaidOffOnceInAFrameOfManySteps) {
    VellUtils::directShowLog = true;  // the SDK's report lines
    LogCapture log;
    save->CurrMoney(100);
    Paid(0, 1992);
    OpenHome();
    StandIn(Piece(kWall));
    for (int frame = 0; frame < 20 && save->CurrMoney() == 100; ++frame) World::RunFrames(1, 0.1f);
    EXPECT_EQ(save->CurrMoney(), 88);
    EXPECT_EQ(save->FurnituresCostMoneys()[0], 2004);
    Seconds(0.5f);
    EXPECT_EQ(save->HasUpdateFurnitures(), 1);
    EXPECT_TRUE(log.Contains("上报自定义事件:小屋升级1"));
}

// The ring sound runs while a piece charges: not in the first second, not without coins, not once she left.
TEST_F(Rings, APieceRingSoundsWhileItCharges) {
    save->CurrMoney(1000);
    OpenHome();
    AudioSource* sound = home->quanAudio.get();
    StandIn(Piece(kBed));
    Seconds(0.5f);
    EXPECT_FALSE(sound->isPlaying());
    ASSERT_GT(StandUntilCharged(kBed), 0);
    EXPECT_TRUE(sound->isPlaying());
    save->CurrMoney(12);  // one step's worth left
    Steps(3);
    EXPECT_EQ(save->CurrMoney(), 0);
    EXPECT_FALSE(sound->isPlaying());
    save->CurrMoney(1000);
    Steps(2);
    EXPECT_TRUE(sound->isPlaying());
    StandAside();
    Steps(1);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(Rings, ThePayingOffStepStopsTheRingSound) {
    save->CurrMoney(100);
    Paid(0, 1980);
    OpenHome();
    StandUntilCharged(kWall);
    EXPECT_TRUE(home->quanAudio->isPlaying());
    Steps(1);  // the second charge pays it off
    EXPECT_EQ(save->FurnituresCostMoneys()[0], 2004);
    Steps(1);
    EXPECT_FALSE(home->quanAudio->isPlaying());
}

TEST_F(Rings, TheFreeCoinRingFillsThenOffersItsVideoOnce) {
    VellUtils::openAd = false;  // the reward comes at once
    save->CurrMoney(10);
    OpenHome();
    StandIn("checkPoints/vedioGetCoin");
    Steps(1);     // the contact begins
    Steps(100);
    EXPECT_LT(Fill("checkPoints/vedioGetCoin"), 1);
    Steps(1);     // the 101st step of contact passes 1
    EXPECT_GE(Fill("checkPoints/vedioGetCoin"), 1);
    EXPECT_EQ(save->CurrMoney(), 10);
    Steps(1);     // the 102nd asks for the video
    EXPECT_EQ(save->CurrMoney(), 410);
    EXPECT_FALSE(home->canCheckFreeMoney);
    EXPECT_EQ(Fill("checkPoints/vedioGetCoin"), 0);
    Seconds(3);  // idle while she stays
    EXPECT_EQ(save->CurrMoney(), 410);
    EXPECT_EQ(Fill("checkPoints/vedioGetCoin"), 0);
    StandAside();
    Steps(2);
    EXPECT_TRUE(home->canCheckFreeMoney);
}

// The ring sounds while it fills; a watched video pays with its tip, its report, its sound and a coin burst.
TEST_F(Rings, AWatchedFreeCoinVideoPaysWithItsTipItsSoundAndACoinBurst) {
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    VellUtils::directShowLog = true;  // the SDK's report lines
    LogCapture log;
    save->CurrMoney(10);
    OpenHome();
    StandIn("checkPoints/vedioGetCoin");
    Seconds(0.5f);
    EXPECT_TRUE(home->quanAudio->isPlaying());
    Seconds(1.6f);  // full: the video is asked for
    EXPECT_FALSE(home->canCheckFreeMoney);
    EXPECT_FALSE(home->quanAudio->isPlaying());
    Seconds(3.1f);
    EXPECT_EQ(save->CurrMoney(), 410);
    EXPECT_TRUE(root->tipUI->transform()->Find("tipPanel/tip_huoQuChengGong_en")->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("上报自定义事件:小屋视频获取金币"));
    EXPECT_EQ(Plays("jinbi"), 1);
    EXPECT_FALSE(root->tipUI->can_Play_Money_Add_FanGun_UI_TweenAni);  // the coins fly to the home's counter
    EXPECT_EQ(Fill("checkPoints/vedioGetCoin"), 0);
}

TEST_F(Rings, ARefusedVideoLeavesTheRingFullUntilSheLeaves) {
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    MyGameManager::isTest_watchVedioFail = true;
    save->CurrMoney(10);
    OpenHome();
    StandIn("checkPoints/vedioGetCoin");
    Seconds(6);
    EXPECT_EQ(save->CurrMoney(), 10);
    EXPECT_EQ(Fill("checkPoints/vedioGetCoin"), 1);
    StandAside();
    Steps(2);
    EXPECT_EQ(Fill("checkPoints/vedioGetCoin"), 0);
}

TEST_F(Rings, AfterASharkTheRingRestsUntilSheStepsOutAndInAgain) {
    save->CurrMoney(200);
    save->HasCostShaYu(4990);
    OpenHome();
    StandUntilCharged(kShark);
    EXPECT_EQ(save->CurrMoney(), 176);
    Seconds(2);
    EXPECT_EQ(save->CurrMoney(), 176);
    StandAside();
    Steps(2);
    EXPECT_EQ(StandUntilCharged(kShark) > 0, true);
    EXPECT_EQ(save->CurrMoney(), 152);
    EXPECT_EQ(save->HasCostShaYu(), 24);
}

TEST_F(Rings, LeavingTheHomeDuringTheSwapIsClean) {
    LogCapture capture;
    save->CurrMoney(20);
    Paid(1, 796);
    OpenHome();
    StandUntilCharged(kBed);
    home->Btn_Back();
    Seconds(0.25f);  // "Main" is loaded again before the swap is due
    Seconds(1);
    EXPECT_EQ(Errors(capture), "");
    KO_SavaManager* reloaded = ProjectStart::Instance->saveManager.get();
    EXPECT_EQ(reloaded->HasUpdateFurnitures(), 0);
    EXPECT_EQ(reloaded->FurnituresCostMoneys()[1], 808);
}

}  // namespace
