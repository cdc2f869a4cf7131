/*
 * Drives the in-level HUD of a booted game directly and reads back its labels, overlays, tweens
 * and score tables. The fixture boots the game for each test, so nothing carries over between
 * tests, and time moves only when a test runs frames of 0.02 s. Tests that open the HUD for a new
 * level set canEnableInit before activating it, since the level-start work happens during
 * activation. The score tests need no open HUD: they call FillScoreTables and compare the order,
 * both runners' maps and the two score values it leaves behind.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/anim/Skeleton.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "tests/screens/EndLevelWorld.h"

using namespace engine;
using screenstest::EndLevelWorld;

namespace {

class GameUI : public EndLevelWorld {
protected:
    // The HUD can be looked up only after the base set-up, which boots the game and waits for the
    // screens to be bound.
    void SetUp() override {
        EndLevelWorld::SetUp();
        hud = root->gameUI.get();
    }
    KO_GameUI* hud = nullptr;
};

// The HUD is not opened here: SetUI alone must copy the values. The three numbers differ, so a
// value written to the wrong label shows.
TEST_F(GameUI, SetUIShowsTheShownLevelAndTheSavedCounters) {
    root->mainUI->showLevelNum = 37;
    root->saveManager->CurrMoney(420);
    root->saveManager->CurrKey(2);
    hud->SetUI();
    EXPECT_EQ(hud->levelText->text(), "Level 37");
    EXPECT_EQ(hud->coinText->text(), "420");
    EXPECT_EQ(hud->keyText->text(), "2");
    // The key fly-in's target is the key counter's icon.
    EXPECT_NE(hud->keyText->transform()->parent()->Find("icon"), nullptr);
}

// One pulse is traced by time: growing at 0.1 s, at its peak of 1.3 at 0.2 s, and back at rest by
// 0.42 s.
TEST_F(GameUI, TheCoinPulseRunsOnlyFromRest) {
    hud->gameObject()->SetActive(true);
    Transform* panel = hud->coinPanel->transform();
    hud->PlayCoinPanelAni();
    Seconds(0.1f);
    float mid = panel->localScale().x;
    EXPECT_GT(mid, 1.0f);
    hud->PlayCoinPanelAni();  // ignored: not at rest
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.3f);
    Seconds(0.22f);
    EXPECT_EQ(panel->localScale(), Vector3::one());
    // One pulse makes two tweens, and they stay listed after they finish. A second call accepted
    // at 0.1 s would have added more.
    EXPECT_EQ(hud->allTweens.size(), 2u);
    // A pulse cut short by the HUD's closing leaves the panel enlarged: the next level's start sets it back at
    // rest, so its coins pulse again.
    hud->PlayCoinPanelAni();
    Seconds(0.1f);
    hud->gameObject()->SetActive(false);
    const float cut = panel->localScale().x;
    // The pulse must really be cut midway. With the panel already at rest, the checks below would
    // pass without proving anything.
    ASSERT_GT(cut, 1.0f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(panel->localScale().x, cut);  // the pulse's tweens died with the closing
    // Set before the activation, so that this opening counts as a level's start and resets the
    // panel.
    hud->canEnableInit = true;
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(panel->localScale(), Vector3::one());
}

// A level's start shows the saved counters and hides what the last level left shown: the collection panel, the
// first level's hint (on a later level) and the pest overlays. The first opening shows the texts of the language.
TEST_F(GameUI, ALevelsStartShowsTheCountersAndHidesWhatTheLastLevelLeftShown) {
    // The checks below treat every language but English as Chinese, so a third one has to stop the
    // test here.
    ASSERT_TRUE(MyGameManager::language == MyLanguage::Chinese || MyGameManager::language == MyLanguage::English);
    const bool english = MyGameManager::language == MyLanguage::English;
    root->mainUI->showLevelNum = 2;
    root->saveManager->CurrMoney(420);
    // Switched on by hand first, so that finding them hidden afterwards is the work of the opening
    // and not their initial state.
    for (GameObject* shown : {hud->shouJiPinJunPanel.get(), hud->tipOreapeater.get(), hud->nongYeAni.get(),
                              hud->laoShus.get(), hud->zhangLangs.get()})
        shown->SetActive(true);
    hud->canEnableInit = true;
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(hud->coinText->text(), "420");
    EXPECT_EQ(hud->levelText->text(), "Level 2");
    for (GameObject* hidden : {hud->shouJiPinJunPanel.get(), hud->tipOreapeater.get(), hud->nongYeAni.get(),
                               hud->laoShus.get(), hud->zhangLangs.get()})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    // An empty list would let the loop below pass without checking a single object.
    ASSERT_FALSE(hud->cnObjs.empty());
    for (const Ref<GameObject>& cn : hud->cnObjs) EXPECT_EQ(cn->activeSelf(), !english) << cn->name;
    for (const Ref<GameObject>& en : hud->enObjs) EXPECT_EQ(en->activeSelf(), english) << en->name;
}

TEST_F(GameUI, PestOverlaysShowOneChildForAShortWhileAndDropCallsMeanwhile) {
    hud->gameObject()->SetActive(true);
    for (bool mouse : {true, false}) {
        GameObject* overlay = mouse ? hud->laoShus.get() : hud->zhangLangs.get();
        // Both pests go through the same steps. Only the overlay and the call differ.
        auto play = [&] { mouse ? hud->PlayLaoShu() : hud->PlayZhangLang(); };
        play();
        ASSERT_TRUE(overlay->activeSelf());
        bool one = overlay->transform()->Find("1")->gameObject()->activeSelf();
        bool two = overlay->transform()->Find("2")->gameObject()->activeSelf();
        // Exactly one of the two children is shown. Which one is left open, so the test must not
        // expect a particular child.
        EXPECT_NE(one, two);
        Seconds(0.5f);
        // Had this call restarted the timer, the hide would come at about 1.17 s and the overlay
        // would still be shown at the 0.7 s check.
        play();  // dropped: the first one's hide still comes at 0.67 s
        Seconds(0.2f);
        EXPECT_FALSE(overlay->activeSelf());
    }
    // This overlay plays a skeleton animation instead of showing one of two children, and it too
    // hides by itself.
    hud->PlayNongYeAni();
    EXPECT_TRUE(hud->nongYeAni->activeSelf());
    EXPECT_EQ(hud->nongYeAni->GetComponent<UISkeletonPlayer>()->animationName(), "animation");
    Seconds(0.7f);
    EXPECT_FALSE(hud->nongYeAni->activeSelf());
}

TEST_F(GameUI, OnlyCarAndMoneyLevelsAreNotRunOnFoot) {
    // The level types are taken by number: 1 and 4 are not on foot, the other five are. Reordering
    // the enum breaks this test.
    for (int t = 0; t <= 6; ++t) {
        hud->levelType = static_cast<LevelType>(t);
        EXPECT_EQ(hud->IsManRunLevel(), t != 1 && t != 4) << t;
    }
}

// Sums the scores over all slots. An empty map gives 0, which is what the unlisted layouts expect.
int Total(const std::map<std::string, int32_t>& m) {
    return std::accumulate(m.begin(), m.end(), 0, [](int s, const auto& kv) { return s + kv.second; });
}

struct ScoreCase {
    int layout;
    LevelType type;
    size_t slots;
    // player and ai are totals over all slots, not scores of one slot. In the listed
    // matchClother_normal rows fullLine is slots times eachRight: 7 x 14 = 98, 6 x 16 = 96, 4 x 25
    // = 100.
    int player, ai, eachRight, fullLine;
};

class ScoreTable : public GameUI, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreTable, FillsTheOrderAndBothRunnersStartingScores) {
    const ScoreCase& c = GetParam();
    hud->FillScoreTables(c.layout, c.type);
    EXPECT_EQ(hud->levelclothersOrder.size(), c.slots);
    EXPECT_EQ(Total(hud->scorces_player), c.player);
    EXPECT_EQ(Total(hud->scorces_ai), c.ai);
    EXPECT_EQ(hud->eachRightScore, c.eachRight);
    EXPECT_EQ(hud->fullScore_Line, c.fullLine);
    // A slot in the order needs an entry in both maps. The totals alone would not reveal one that
    // is missing.
    for (const std::string& slot : hud->levelclothersOrder) {
        EXPECT_EQ(hud->scorces_player.count(slot), 1u);
        EXPECT_EQ(hud->scorces_ai.count(slot), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScoreTable,
    ::testing::Values(ScoreCase{1, LevelType::matchClother_normal, 7, 63, 63, 14, 98},
                      ScoreCase{5, LevelType::matchClother_normal, 6, 70, 70, 16, 96},
                      ScoreCase{17, LevelType::matchClother_normal, 4, 74, 74, 25, 100},
                      ScoreCase{8, LevelType::randomSelectClother_playerAi, 5, 80, 70, 0, 100},
                      ScoreCase{16, LevelType::randomSelectClother_playerAi, 4, 80, 70, 0, 100},
                      // unlisted: empty order; the score values kept from creation
                      ScoreCase{63, LevelType::matchClother_normal, 0, 0, 0, 10, 100},
                      // every race against the rival in random outfits scores right slots 0
                      ScoreCase{66, LevelType::randomSelectClother_playerAi, 0, 0, 0, 0, 100}));

// An unlisted layout empties the order and both maps but leaves the score value alone: after
// layout 17 it is still 25, not the 10 a fresh HUD has. The result therefore depends on which
// layout was filled before.
TEST_F(GameUI, ScoreValuesCarryOverToAnUnlistedLayout) {
    hud->FillScoreTables(17, LevelType::matchClother_normal);
    hud->FillScoreTables(63, LevelType::matchClother_normal);
    EXPECT_EQ(hud->eachRightScore, 25);
    EXPECT_TRUE(hud->levelclothersOrder.empty());
    EXPECT_TRUE(hud->scorces_player.empty());
    EXPECT_TRUE(hud->scorces_ai.empty());
}

}  // namespace
