#include <gtest/gtest.h>

#include <set>

#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "tests/screens/EndLevelWorld.h"

using namespace engine;

namespace {

class Catwalk : public screenstest::EndLevelWorld {};

TEST_F(Catwalk, AWonJudgingRaisesTheBoardsInTurnAndDrawsAWinScore) {
    KO_MatchUI* match = root->matchUI.get();
    root->gameUI->levelclothersOrder = {"hair", "outfit"};
    root->gameUI->scorces_player = {{"hair", 30}, {"outfit", 20}};
    root->gameUI->scorces_ai = {{"hair", 30}, {"outfit", 30}};
    save->CuurrLevel(10);
    // Judged by the score rule: no signature-piece layout (the booted start screen loaded layout 1).
    root->mainUI->currLocalLevelNum = 0;
    match->gameObject()->SetActive(true);
    // The verdict (50 + 15 >= 60) is drawn at once: the player's score becomes a win score.
    EXPECT_TRUE(std::set<int>({75, 80, 85, 90, 95}).count(match->playerSumScore));
    EXPECT_EQ(match->aiSumScore, 60);
    EXPECT_TRUE(match->aiNames->transform()->Find("aiName_5")->gameObject()->activeSelf());

    Seconds(6.4f);  // the rival's three boards are down
    EXPECT_GE(match->aiSumSorceCompareNum, 6);
    EXPECT_LE(match->aiSumSorceCompareNum, 12);
    EXPECT_EQ(match->playerSumSorceCompareNum, 0);
    Seconds(6.5f);  // the player's too
    EXPECT_GE(match->playerSumSorceCompareNum, 24);
    EXPECT_EQ(match->playScore->text(), std::to_string(match->playerSumSorceCompareNum));
    EXPECT_TRUE(std::set<int>({75, 80, 85, 90, 95}).count(match->playerSumScore));
    EXPECT_FALSE(match->defeatedPanel->activeSelf());
}

TEST_F(Catwalk, NoThanksOpensTheResultAsALoss) {
    KO_MatchUI* match = root->matchUI.get();
    match->gameObject()->SetActive(true);
    match->playerSumScore = 40;
    match->Btn_NoThanks();
    EXPECT_FALSE(match->gameObject()->activeSelf());
    EXPECT_FALSE(root->levelResultUI->isWin);
    EXPECT_TRUE(root->levelResultUI->gameObject()->activeSelf());
    EXPECT_EQ(match->playerSumScore, 40);
}

}  // namespace
