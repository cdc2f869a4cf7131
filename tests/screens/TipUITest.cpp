/*
 * Drives the tip overlay of a simulated end-level world and checks its motions by the clock: coin
 * bursts, fly-ins, toasts, rising tips and praise images. The fixture lets its base class build
 * the world and then takes the overlay from root; each test starts a motion, advances time and
 * reads positions, scales, texts and active flags. The waits are chosen to fall inside a motion or
 * just past its end, so a changed duration in the overlay needs new waits here. Tests that check
 * the coin text save the total before the burst, because the count runs up to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ScreenHooks.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_TipUI.h"
#include "tests/screens/EndLevelWorld.h"
#include "tests/screens/HeardSounds.h"

using namespace engine;
using screenstest::EndLevelWorld;

namespace {

class TipUI : public EndLevelWorld {
protected:
    // The base set-up has to run first, because it provides the root that the overlay is taken
    // from.
    void SetUp() override {
        EndLevelWorld::SetUp();
        tip = root->tipUI.get();
    }
    // The path is relative to the overlay. A path that is not found gives null, which the tests
    // dereference unchecked, so a renamed object shows up as a crash and not as a failed
    // expectation.
    GameObject* Child(const std::string& path) const {
        Transform* t = tip->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Counts active children only, so coins that are present but switched off do not matter.
    int ActiveCoins() const {
        int n = 0;
        for (Transform* c : tip->aniMoneys->transform()->children()) n += c->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    std::string PanelText(GameObject* panel) const {
        return panel->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text();
    }
    KO_TipUI* tip = nullptr;
};

// One row of the burst table: the coins awarded, the coin images expected for them, and how far
// and how long these scatter. Rows with one image leave the last two at 0, as the test skips the
// scatter check for them.
struct BurstCase {
    int addVal;
    int coins;
    float spread;
    float scatterSeconds;
};

class CoinBurst : public TipUI, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(CoinBurst, ScattersFliesAndCountsThePanelUpToTheSavedCoins) {
    const BurstCase& c = GetParam();
    GameObject* panel = root->gameUI->coinPanel.get();
    root->gameUI->gameObject()->SetActive(true);
    // The saved total already includes the award, so the panel counts from 10000 - addVal up to
    // 10000; for 450 that is from 9550.
    root->saveManager->CurrMoney(10000);
    Vector3 start = tip->centerPoint->transform()->position();
    int finished = 0;
    tip->Play_Money_Add_FanGun_UI_TweenAni(start, c.addVal, panel, [&] { ++finished; });
    EXPECT_EQ(ActiveCoins(), c.coins);
    EXPECT_FALSE(tip->can_Play_Money_Add_FanGun_UI_TweenAni);
    // A single coin has no scatter phase, so the wait that follows would already use up part of
    // its flight.
    if (c.coins > 1) {
        Seconds(c.scatterSeconds);
        for (int i = 0; i < c.coins; ++i) {
            Vector3 p = tip->aniMoneys->transform()->GetChild(i)->position();
            // The bound holds for each axis by itself, so the coins may fill a square around the
            // start, not just a circle. The 0.01 absorbs rounding.
            EXPECT_LE(std::fabs(p.x - start.x), c.spread + 0.01f);
            EXPECT_LE(std::fabs(p.y - start.y), c.spread + 0.01f);
        }
    }
    Seconds(0.5f);  // counting: the text lies between the old and the new total
    int shown = std::stoi(PanelText(panel));
    EXPECT_GE(shown, 10000 - c.addVal);
    EXPECT_LE(shown, 10000);
    // The burst is over 1.1 s after the scatter, so a 450 burst is checked at 0.5 + 0.5 + 0.6 =
    // 1.6 s.
    Seconds(0.6f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(PanelText(panel), "10000");
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(panel->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(tip->can_Play_Money_Add_FanGun_UI_TweenAni);
}

// The rows sit at the edges of the rule of one image per full 100 coins: 199 still gives 1, 200
// gives 2, 450 drops its remainder, and 5000 gives 20 instead of 50 because the number is capped.
INSTANTIATE_TEST_SUITE_P(Table, CoinBurst,
                         ::testing::Values(BurstCase{199, 1, 0, 0}, BurstCase{200, 2, 80, 0.3f},
                                           BurstCase{450, 4, 130, 0.5f}, BurstCase{5000, 20, 130, 0.5f}));

// A burst that finds its panel still enlarged (a pickup's pulse on the HUD's panel) pulses it from its resting
// size.
TEST_F(TipUI, TheCoinPanelPulsesFromItsRestingSizeWhateverSizeItHad) {
    Transform* panel = root->gameUI->coinPanel->transform();
    panel->localScale(Vector3::one() * 1.3f);
    // An award of 100 makes a single coin, so the pulse is sampled without a scatter phase before
    // it. The empty finish action must be accepted too.
    tip->Play_Money_Add_FanGun_UI_TweenAni({}, 100, panel->gameObject(), {});
    EXPECT_EQ(panel->localScale(), Vector3::one());
    // Both start outside the expected range, so the first sample replaces them.
    float smallest = 2, largest = 0;
    for (int i = 0; i < 49; ++i) {  // until the burst's end at 1 s
        Steps(1);
        smallest = std::min(smallest, panel->localScale().x);
        largest = std::max(largest, panel->localScale().x);
    }
    EXPECT_GE(smallest, 1.0f);
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    // The loop stopped just short of the end; these two steps cross it, and the panel must then be
    // back at exactly its resting size.
    Steps(2);
    EXPECT_EQ(panel->localScale(), Vector3::one());
}

TEST_F(TipUI, ASecondCoinBurstOnlyRunsItsFinishAtOnce) {
    GameObject* panel = root->gameUI->coinPanel.get();
    int first = 0, second = 0;
    tip->Play_Money_Add_FanGun_UI_TweenAni({}, 500, panel, [&] { ++first; });
    tip->Play_Money_Add_FanGun_UI_TweenAni({}, 300, panel, [&] { ++second; });
    // Checked before any time passes: the refused burst runs its finish action inside the call, so
    // a caller waiting for it is not left hanging.
    EXPECT_EQ(second, 1);
    // Five images belong to the first award of 500; the refused 300 adds none.
    EXPECT_EQ(ActiveCoins(), 5);
    Seconds(1.6f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TipUI, ASecondKeyFlyInIsDroppedButTellsItsCallerAtOnce) {
    Vector3 target(100, 200, 0);
    int arrived = 0, dropped = 0;
    tip->ShowAddKeyAni(target, [&] { ++arrived; }, [&] { ++dropped; });
    EXPECT_TRUE(tip->keyImg->activeSelf());
    EXPECT_EQ(tip->keyImg->transform()->localScale(), Vector3::one() * 2.0f);
    // Adding 10 instead of 1 makes it visible in the total if the dropped call's arrival action
    // ever runs.
    tip->ShowAddKeyAni(target, [&] { arrived += 10; }, [&] { ++dropped; });
    EXPECT_EQ(dropped, 1);
    Seconds(0.5f);
    EXPECT_EQ(arrived, 0);
    // The flight ends between 0.5 s and 0.8 s after its start.
    Seconds(0.3f);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(dropped, 1);
    EXPECT_FALSE(tip->keyImg->activeSelf());
    // Without a dropped action the call is silently dropped.
    tip->ShowAddKeyAni(target, {});
    EXPECT_EQ(tip->keyImg->transform()->localPosition(), Vector3::zero());  // it flies from its origin again
    // The flight started just above is still under way, so this call is dropped. Its 10 must not
    // be added, and the total stays at 1.
    tip->ShowAddKeyAni(target, [&] { arrived += 10; });
    Seconds(0.8f);
    EXPECT_EQ(arrived, 1);
}

TEST_F(TipUI, TheBoxFlyInEndsWithItsSoundWhenSoundIsOn) {
    root->saveManager->IsOpenSound(true);
    int arrived = 0;
    tip->ShowAddBoxAni(root->gameUI->boxImg->transform()->position(), [&] { ++arrived; });
    Seconds(0.72f);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(tip->boxImg->activeSelf());
    EXPECT_TRUE(screenstest::SoundPlays("baoXiangUIClip"));
}

TEST_F(TipUI, AToastStartedDuringAnotherFreezesItAndANamedTipHidesIt) {
    tip->ShowTip_AddNum("X1.5");
    GameObject* num = Child("tipPanel/tip_num_add");
    EXPECT_EQ(num->transform()->localPosition(), Vector3(0, 50, 0));  // it rises from here, shrinking from 2
    EXPECT_EQ(num->transform()->localScale(), Vector3::one() * 2.0f);
    EXPECT_EQ(num->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text(), "X1.5");
    Seconds(0.2f);
    tip->ShowTip_AddMoney(300);
    GameObject* money = Child("tipPanel/tip_money_add");
    EXPECT_EQ(money->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text(), "+300");
    // Strictly between the start at 50 and 200, which shows that the toast was caught in the
    // middle of its rise.
    float frozenY = num->transform()->localPosition().y;
    EXPECT_GT(frozenY, 50.0f);
    EXPECT_LT(frozenY, 200.0f);
    Seconds(0.6f);
    // A toast is hidden at the end of its own motion. The frozen one does not get there, so it
    // stays visible until something else hides it.
    EXPECT_TRUE(num->activeSelf());
    EXPECT_EQ(num->transform()->localPosition().y, frozenY);
    EXPECT_FALSE(money->activeSelf());  // its own move ended

    tip->ShowTip_AddMoney(50);
    Seconds(0.1f);
    // Hides both the toast still moving and the one left frozen earlier.
    tip->ShowTip("tip_huoQuChengGong_en");
    EXPECT_FALSE(money->activeSelf());
    EXPECT_FALSE(num->activeSelf());
    GameObject* named = Child("tipPanel/tip_huoQuChengGong_en");
    EXPECT_TRUE(named->activeSelf());
    Seconds(1.02f);
    EXPECT_FALSE(named->activeSelf());
    EXPECT_FLOAT_EQ(named->transform()->localPosition().y, 300.0f);
}

TEST_F(TipUI, TheRewardedVideoTipsGoThroughTheTextTipWhichReplacesARunningOne) {
    // The hook has to be in place before it can be called, so the test stops here if it is unset.
    ASSERT_TRUE(ScreenHooks::showCommonTip);
    ScreenHooks::showCommonTip(true, "获取成功");
    EXPECT_TRUE(tip->goodTip->activeSelf());
    Seconds(0.5f);
    ScreenHooks::showCommonTip(false, "failed");
    EXPECT_FALSE(tip->goodTip->activeSelf());
    EXPECT_TRUE(tip->badTip->activeSelf());
    EXPECT_EQ(tip->badTip->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(tip->badTip->transform()->Find("bg/Text")->gameObject()->GetComponent<Text>()->text(), "failed");
    Seconds(0.5f);
    ScreenHooks::showCommonTip(false, "failed again");  // the same tip starts again from the origin
    EXPECT_EQ(tip->badTip->transform()->localPosition(), Vector3::zero());
    // The second failure tip started at 0.5 s and was restarted at 1.0 s. Now, at 1.6 s, the
    // replaced motion would be past its end, and the restarted one ends shortly before 2.02 s.
    Seconds(0.6f);  // the replaced motion would have ended by now
    EXPECT_TRUE(tip->badTip->activeSelf());
    Seconds(0.42f);
    EXPECT_FALSE(tip->badTip->activeSelf());
    ScreenHooks::showCommonTip(false, "failed");
    ScreenHooks::showCommonTip(true, "获取成功");
    EXPECT_FALSE(tip->badTip->activeSelf());
    EXPECT_TRUE(tip->goodTip->activeSelf());
}

TEST_F(TipUI, ANamedTipShownAgainRisesAfreshFromTheOrigin) {
    GameObject* named = Child("tipPanel/tip_huoQuChengGong_cn");
    tip->ShowTip("tip_huoQuChengGong_cn");
    Seconds(0.5f);
    EXPECT_GT(named->transform()->localPosition().y, 0.0f);
    tip->ShowTip("tip_huoQuChengGong_cn");
    EXPECT_EQ(named->transform()->localPosition(), Vector3::zero());
    // This is 1.2 s after the first showing and 0.7 s after the second. A leftover first motion
    // would have hidden the tip at about 1 s.
    Seconds(0.7f);  // past the first showing's end
    EXPECT_TRUE(named->activeSelf());
    EXPECT_LT(named->transform()->localPosition().y, 300.0f);
    Seconds(0.32f);
    EXPECT_FALSE(named->activeSelf());
}

// A caller may name a tip the overlay does not have; a toast may have been lost from the overlay.
TEST_F(TipUI, AMissingTipOrToastIsLoggedAndChangesNothing) {
    // A running toast is needed here because a known tip name would hide it; an unknown name must
    // be rejected before anything is hidden.
    tip->ShowTip_AddNum("+5");
    GameObject* num = Child("tipPanel/tip_num_add");
    LogCapture log;
    tip->ShowTip("tip_noSuchTip");
    EXPECT_TRUE(log.Contains("KO_TipUI: no tip named tip_noSuchTip"));
    EXPECT_TRUE(num->activeSelf());
    DestroyImmediate(Child("tipPanel/tip_money_add"));
    tip->ShowTip_AddMoney(20);
    EXPECT_TRUE(log.Contains("KO_TipUI: no toast tipPanel/tip_money_add"));
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

// The overlay keeps every motion it starts but the fly-ins and the praise image; losing the overlay freezes them
// where they are, and a burst stopped this way never finishes.
class TipUIDeactivated : public TipUI, public ::testing::WithParamInterface<int> {};

// The parameter is the award: 100 gives one coin already flying, 500 gives five that are still
// scattering after 0.2 s.
TEST_P(TipUIDeactivated, FreezesEveryKeptMotion) {
    GameObject* panel = root->gameUI->coinPanel.get();
    root->gameUI->gameObject()->SetActive(true);
    root->saveManager->CurrMoney(1000);
    tip->ShowTip("tip_huoQuChengGong_en");
    ScreenHooks::showCommonTip(true, "ok");
    int finished = 0;
    tip->Play_Money_Add_FanGun_UI_TweenAni(tip->centerPoint->transform()->position(), GetParam(), panel,
                                           [&] { ++finished; });
    Seconds(0.2f);  // one coin flies to the panel, which pulses; several are still scattering
    std::vector<Vector3> before;
    // Collects the named tip, the text tip, the panel's scale and each coin's position, so that
    // one exact comparison covers them together.
    auto snapshot = [&] {
        std::vector<Vector3> at{Child("tipPanel/tip_huoQuChengGong_en")->transform()->localPosition(),
                                tip->goodTip->transform()->localPosition(), panel->transform()->localScale()};
        for (Transform* c : tip->aniMoneys->transform()->children()) at.push_back(c->position());
        return at;
    };
    before = snapshot();
    const std::string count = PanelText(panel);
    tip->gameObject()->SetActive(false);
    // 1.1 s is about 3.67 loops, so a pulse still running would be at another size and could not
    // match by chance.
    Seconds(1.1f);  // not a whole number of the pulse's 0.3-s loops
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(PanelText(panel), count);
    EXPECT_EQ(finished, 0);
    // The flag is raised again at a burst's end, which this one does not reach.
    EXPECT_FALSE(tip->can_Play_Money_Add_FanGun_UI_TweenAni);
}

INSTANTIATE_TEST_SUITE_P(Table, TipUIDeactivated, ::testing::Values(100, 500));

// Coins saved while the burst counts (another reward) show when it ends.
TEST_F(TipUI, TheBurstEndsOnTheCoinsSavedAtItsEnd) {
    GameObject* panel = root->gameUI->coinPanel.get();
    root->saveManager->CurrMoney(1000);
    tip->Play_Money_Add_FanGun_UI_TweenAni({}, 100, panel, {});
    Seconds(0.5f);
    // The count was heading from 900 to 1000. The final text must be read from the save again, or
    // it would stay at 1000.
    root->saveManager->CurrMoney(1200);
    Seconds(0.6f);
    EXPECT_EQ(PanelText(panel), "1200");
}

TEST_F(TipUI, APraiseImageShowsAloneAndDropsCallsUntilItHasShrunkAway) {
    tip->ShowGuLiYuAni(3);
    GameObject* three = Child("guLiYus/Image_3");
    auto* image = three->GetComponent<Image>();
    EXPECT_TRUE(three->activeSelf());
    EXPECT_NEAR(image->color().a, 100.0f / 255.0f, 1e-6);
    EXPECT_EQ(three->transform()->localScale(), Vector3::one() * 0.5f);
    // Dropped and not queued: image 5 stays hidden and has to be asked for again later.
    tip->ShowGuLiYuAni(5);
    EXPECT_FALSE(Child("guLiYus/Image_5")->activeSelf());
    // At 0.6 s the 0.4 s growth is over and the 0.5 s hold is running, so full size and full
    // opacity are exact.
    Seconds(0.6f);  // grown and held
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
    EXPECT_EQ(three->transform()->localScale(), Vector3::one());
    // Now at 1.04 s, about half way through the 0.28 s shrink that starts at 0.9 s.
    Seconds(0.44f);  // shrinking and dimming
    EXPECT_TRUE(three->activeSelf());
    EXPECT_LT(three->transform()->localScale().x, 1.0f);
    EXPECT_LT(image->color().a, 1.0f);
    Seconds(0.26f);  // 0.4 + 0.5 + 0.28 s
    EXPECT_FALSE(three->activeSelf());
    // The starting size and dimness are restored on hiding, so the next showing begins like the
    // first.
    EXPECT_EQ(three->transform()->localScale(), Vector3::one() * 0.5f);
    EXPECT_NEAR(image->color().a, 100.0f / 255.0f, 1e-6);
    EXPECT_FALSE(tip->isShowingGuLiYuTween);
    tip->ShowGuLiYuAni(5);
    EXPECT_TRUE(Child("guLiYus/Image_5")->activeSelf());
}

}  // namespace
