#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "foundation/MyGameManager.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "sdk/VellUtils.h"
#include "tests/screens/EndLevelWorld.h"
#include "tests/screens/HeardSounds.h"

using namespace engine;
using screenstest::SoundPlays;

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
    root->mainUI->levelPlayer->camFollowPos = false;  // as the podium leaves it
    root->mainUI->showLevelNum = 12;
    save->CurrMoney(1234);
    save->CurrKey(2);
    match->gameObject()->SetActive(true);
    // The top bar: the level shown, the saved coins and keys.
    EXPECT_EQ(match->levelText->text(), "Level 12");
    EXPECT_EQ(match->coinText->text(), "1234");
    EXPECT_EQ(match->keyText->text(), "2");
    // The verdict (50 + 15 >= 60) is drawn at once: the player's score becomes a win score.
    EXPECT_TRUE(std::set<int>({75, 80, 85, 90, 95}).count(match->playerSumScore));
    EXPECT_EQ(match->aiSumScore, 60);
    EXPECT_TRUE(match->aiNames->transform()->Find("aiName_5")->gameObject()->activeSelf());
    // The camera looks at the rival's boards, then at the player's, from where the judging found it.
    Transform* cam = Camera::main()->transform();
    const Vector3 start = cam->position();
    Seconds(0.6f);
    EXPECT_NEAR((cam->position() - start - Vector3(0.693f, -0.293f, 3.29f)).magnitude(), 0, 1e-3f);

    Seconds(5.8f);  // the rival's three boards are down
    EXPECT_GE(match->aiSumSorceCompareNum, 6);
    EXPECT_LE(match->aiSumSorceCompareNum, 12);
    EXPECT_EQ(match->playerSumSorceCompareNum, 0);
    Seconds(0.6f);
    EXPECT_NEAR((cam->position() - start - Vector3(-0.693f, -0.293f, 3.29f)).magnitude(), 0, 1e-3f);
    Seconds(5.9f);  // the player's too
    EXPECT_GE(match->playerSumSorceCompareNum, 24);
    EXPECT_EQ(match->playScore->text(), std::to_string(match->playerSumSorceCompareNum));
    EXPECT_TRUE(std::set<int>({75, 80, 85, 90, 95}).count(match->playerSumScore));
    EXPECT_FALSE(match->defeatedPanel->activeSelf());
    // Won: the victory sounds, and the rival cries, then sobs with tears.
    LevelCharacter* rival = root->mainUI->levelAI.get();
    Seconds(1.2f);
    EXPECT_TRUE(SoundPlays("shengli"));
    EXPECT_FALSE(SoundPlays("shibai"));
    EXPECT_TRUE(rival->animator->GetCurrentAnimatorStateInfo(0).IsName("Cry_1"));
    EXPECT_FALSE(rival->tx_yanLei_parNode->activeSelf());
    Seconds(1.2f);  // past the winner's sequence's 1.733 s
    EXPECT_TRUE(rival->animator->GetCurrentAnimatorStateInfo(0).IsName("Cry_2"));
    EXPECT_TRUE(rival->tx_yanLei_parNode->activeSelf());
}

// The rival's name plate reads an edited counter below 1 as 1, as the level loader does.
TEST_F(Catwalk, ANegativeStoredCounterNamesTheFirstRival) {
    KO_MatchUI* match = root->matchUI.get();
    engine::PlayerPrefs::SetInt("KO_CurrLevel", -7);
    root->mainUI->currLocalLevelNum = 0;
    match->gameObject()->SetActive(true);
    EXPECT_TRUE(match->aiNames->transform()->Find("aiName_1")->gameObject()->activeSelf());
}

// Markers put under the two check-point groups are dropped below, at their own size and hidden, on opening.
TEST_F(Catwalk, OpeningResetsAndHidesTheCheckPointMarkers) {
    KO_MatchUI* match = root->matchUI.get();
    root->mainUI->currLocalLevelNum = 0;
    std::vector<Transform*> markers;
    for (GameObject* group : {match->playerCheckPointsObj.get(), match->aiCheckPointsObj.get()})
        for (const char* name : {"m1", "m2"}) {
            GameObject* m = GameObject::Create(name);
            m->transform()->SetParent(group->transform(), false);
            m->transform()->localPosition({40, 90, 0});
            m->transform()->localScale(Vector3::one() * 2.5f);
            markers.push_back(m->transform());
        }
    match->gameObject()->SetActive(true);
    for (Transform* m : markers) {
        SCOPED_TRACE(m->parent()->gameObject()->name + "/" + m->gameObject()->name);
        EXPECT_EQ(m->localPosition(), Vector3(0, -250, 0));
        EXPECT_EQ(m->localScale(), Vector3::one());
        EXPECT_FALSE(m->gameObject()->activeSelf());
    }
}

// A lost judging: the rival's boards beat the player's, the defeated panel comes 1 s after the verdict and the
// spectators throw; the video muddies the rival and a second judging, always won, adds to the totals and leads
// through the winner's exit to the dance party. The throwing effects go with the loop.
TEST_F(Catwalk, ALossThrowsEggsAndTheVideoRetryWinsIntoTheDanceParty) {
    KO_MatchUI* match = root->matchUI.get();
    root->gameUI->levelclothersOrder = {"hair"};
    root->gameUI->scorces_player = {{"hair", 10}};
    root->gameUI->scorces_ai = {{"hair", 90}};
    root->mainUI->currLocalLevelNum = 0;
    match->gameObject()->SetActive(true);
    EXPECT_TRUE(std::set<int>({35, 40, 45, 50, 55}).count(match->playerSumScore));
    Seconds(13.4f);
    EXPECT_TRUE(SoundPlays("shibai"));
    EXPECT_FALSE(SoundPlays("shengli"));
    const int32_t player1 = match->playerSumSorceCompareNum, ai1 = match->aiSumSorceCompareNum;
    EXPECT_GE(player1, 9);
    EXPECT_LE(player1, 15);
    EXPECT_GE(ai1, 18);
    EXPECT_LE(ai1, 24);
    EXPECT_FALSE(match->defeatedPanel->activeSelf());
    Seconds(1);
    EXPECT_TRUE(match->defeatedPanel->activeSelf());
    ASSERT_EQ(match->diuJiDanTxs.size(), 4u);
    ASSERT_FALSE(match->leiTaiQianPaiGuanZhongs.empty());
    auto spectatorPlays = [&] {
        return match->leiTaiQianPaiGuanZhongs[0]->GetComponent<SkeletonPlayer>()->state().GetCurrent(0)->animationName;
    };
    EXPECT_EQ(spectatorPlays(), "ren");
    // 1.1 s into the first throw both its effects fly: the first from the throw on, the second from 0.5 s.
    int shown = 0;
    for (const Ref<GameObject>& fx : match->diuJiDanTxs) {
        if (!fx->activeSelf()) continue;
        ++shown;
        EXPECT_EQ(fx->transform()->parent(), root->mainUI->levelObj->transform());
    }
    EXPECT_EQ(shown, 2);
    std::vector<Ref<GameObject>> effects = match->diuJiDanTxs;
    // The girl cries, then sobs with tears 1.733 s after the verdict.
    Animator* girl = root->mainUI->levelPlayer->animator.get();
    EXPECT_TRUE(girl->GetCurrentAnimatorStateInfo(0).IsName("Cry_1"));
    EXPECT_FALSE(root->mainUI->levelPlayer->tx_yanLei_parNode->activeSelf());
    Seconds(0.8f);
    EXPECT_TRUE(girl->GetCurrentAnimatorStateInfo(0).IsName("Cry_2"));
    EXPECT_TRUE(root->mainUI->levelPlayer->tx_yanLei_parNode->activeSelf());

    VellUtils::openAd = false;
    match->Btn_VedioGet();
    VellUtils::openAd = true;
    EXPECT_FALSE(match->defeatedPanel->activeSelf());
    EXPECT_EQ(spectatorPlays(), "animation");
    Steps(1);
    for (const Ref<GameObject>& fx : effects) EXPECT_FALSE(fx);
    EXPECT_TRUE(std::set<int>({75, 80, 85, 90, 95}).count(match->playerSumScore));
    Seconds(13.4f);
    EXPECT_GE(match->playerSumSorceCompareNum - player1, 27);
    EXPECT_LE(match->playerSumSorceCompareNum - player1, 30);
    EXPECT_GE(match->aiSumSorceCompareNum - ai1, 6);
    EXPECT_LE(match->aiSumSorceCompareNum - ai1, 9);
    Seconds(2.5f);  // the winner's sequence (1 s) and exit (1.463 s)
    EXPECT_FALSE(match->gameObject()->activeSelf());
    EXPECT_TRUE(root->levelResultUI->isWin);
    EXPECT_TRUE(root->huDongUI->gameObject()->activeSelf());
}

// The winner's exit, run with the catwalk closed as the dress-alone podium and the end of a car level run it: the
// girl rolls, gets up and dances the dance she bought as the level is won and the dance party opens, or the result
// straight away with the direct-end switch (whose screen leaves her dancing).
struct ExitCase {
    const char* name;
    bool directEnd;
    const char* dancing;  // what she plays once the next screen is open
};

class WinnersExit : public Catwalk, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(WinnersExit, TheGirlRollsAndDancesIntoTheNextScreen) {
    const ExitCase& c = GetParam();
    root->mainUI->isDirectEndLevel = c.directEnd;
    root->mainUI->curLevelSongId = 0;
    root->levelResultUI->isWin = false;
    save->CurrDance(3);
    Animator* girl = root->mainUI->levelPlayer->animator.get();
    auto plays = [girl](const char* state) { return girl->GetCurrentAnimatorStateInfo(0).IsName(state); };
    GameObject* result = root->levelResultUI->gameObject();
    GameObject* party = root->huDongUI->gameObject();
    root->matchUI->EnterResultUI();
    EXPECT_TRUE(plays("fanGun"));
    Seconds(1.4f);
    EXPECT_TRUE(plays("fanGunToIdle"));
    EXPECT_FALSE(result->activeSelf() || party->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(plays(c.dancing));
    EXPECT_TRUE(root->levelResultUI->isWin);
    EXPECT_EQ(result->activeSelf(), c.directEnd);
    EXPECT_EQ(party->activeSelf(), !c.directEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, WinnersExit,
                         ::testing::Values(ExitCase{"ToTheDanceParty", false, "Dance_11"},
                                           ExitCase{"StraightToTheResult", true, "Dance_3"}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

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

// A tester's simulated video answers 3 s after it is asked for; no thanks pressed meanwhile opens the lost result,
// and the retry that comes late does not judge again.
TEST_F(Catwalk, AVideoRetryThatComesAfterNoThanksIsDropped) {
    KO_MatchUI* match = root->matchUI.get();
    match->gameObject()->SetActive(true);
    match->playerSumScore = 40;
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    match->Btn_VedioGet();
    match->Btn_NoThanks();
    Seconds(4);
    MyGameManager::isTest_Simulate_watchVedioTime = false;
    EXPECT_FALSE(match->gameObject()->activeSelf());
    EXPECT_EQ(match->playerSumScore, 40);
    EXPECT_FALSE(root->levelResultUI->isWin);
    EXPECT_TRUE(root->levelResultUI->gameObject()->activeSelf());
}

}  // namespace
