#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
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

class Catwalk : public screenstest::EndLevelWorld {
protected:
    static float Y(GameObject* obj) { return obj->transform()->position().y; }
    static bool Turned(Transform* t, Vector3 angles) {
        return Quaternion::Angle(t->localRotation(), Quaternion::Euler(angles)) < 0.5f;
    }
    // The animation a UI skeleton under the object plays.
    static std::string UiAnimation(GameObject* obj) { return obj->GetComponent<UISkeletonPlayer>()->animationName(); }
    static bool Plays(LevelCharacter* girl, const char* state) {
        return girl->animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // The object at that path under the root, made where missing.
    static GameObject* Path(GameObject* at, const std::string& path) {
        size_t from = 0;
        while (from <= path.size()) {
            size_t to = path.find('/', from);
            std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
            Transform* child = at->transform()->Find(name);
            if (!child) {
                GameObject* made = GameObject::Create(name);
                made->transform()->SetParent(at->transform(), false);
                child = made->transform();
            }
            at = child->gameObject();
            if (to == std::string::npos) break;
            from = to + 1;
        }
        return at;
    }
    // A finish platform with its stage: lights and curtain hidden, the cloth rolled up.
    static GameObject* Platform(const char* name) {
        GameObject* p = GameObject::Create(name);
        Path(p, "topState/Stage/Deng/daDeng/Lamp_Left");
        Path(p, "topState/Stage/Deng/daDeng/Lamp_right");
        Path(p, "topState/Stage/muBu/bu")->transform()->localScale({1, 0, 1});
        Path(p, "topState/Stage/Deng")->SetActive(false);
        Path(p, "topState/Stage/muBu")->SetActive(false);
        return p;
    }
};

// One judging board by board: the view is set up afresh whatever the last showing left; a board rises, shows its
// number with a sound and turns it to the player, then flies it into the girl's total and goes down; the camera comes
// back to where it started, the verdict is logged and the winner's light flashes, then glows on.
TEST_F(Catwalk, EachBoardRisesWithItsNumberAndFliesItIntoTheTotal) {
    KO_MatchUI* match = root->matchUI.get();
    root->gameUI->levelType = LevelType::matchClother_normal;
    root->gameUI->levelclothersOrder = {"hair"};
    root->gameUI->scorces_player = {{"hair", 50}};
    root->gameUI->scorces_ai = {{"hair", 50}};
    root->mainUI->currLocalLevelNum = 0;
    root->mainUI->levelPlayer->camFollowPos = false;
    save->CuurrLevel(7);
    save->CurrDance(5);
    for (Transform* plate : match->aiNames->transform()->children()) plate->gameObject()->SetActive(true);
    for (const Ref<GameObject>& board : match->paiZis) {
        board->SetActive(true);
        board->transform()->position(board->transform()->position() + Vector3(0, 500, 0));
        Transform* number = board->transform()->Find("score");
        number->gameObject()->SetActive(true);
        number->localPosition(Vector3::zero());
        number->localEulerAngles(Vector3::zero());
    }
    match->playerLightSkeletonObj->SetActive(true);
    match->targetRawImg->SetActive(false);
    match->playScore->text("77");
    match->aiScore->text("77");
    Transform* cam = Camera::main()->transform();
    const Vector3 start = cam->position();
    LogCapture log;
    match->gameObject()->SetActive(true);
    const float low = Y(match->startPosYObj.get()), high = Y(match->targetPosYObj.get());
    for (const Ref<GameObject>& board : match->paiZis) {
        SCOPED_TRACE(board->name);
        EXPECT_FALSE(board->activeSelf());
        EXPECT_NEAR(Y(board.get()), low, 1e-3f);
        EXPECT_FALSE(board->transform()->Find("score")->gameObject()->activeSelf());
    }
    EXPECT_FALSE(match->playerLightSkeletonObj->activeSelf());
    EXPECT_TRUE(match->targetRawImg->activeSelf());
    EXPECT_EQ(match->playScore->text(), "0");
    EXPECT_EQ(match->aiScore->text(), "0");
    for (Transform* plate : match->aiNames->transform()->children())
        EXPECT_EQ(plate->gameObject()->activeSelf(), plate->gameObject()->name == "aiName_2") << plate->gameObject()->name;
    Steps(1);
    EXPECT_TRUE(Plays(root->mainUI->levelPlayer.get(), "LeiTaiPosDingZhu_1"));
    EXPECT_TRUE(Plays(root->mainUI->levelAI.get(), "LeiTaiPosDingZhu_1"));

    GameObject* board = match->paiZis[0].get();
    Transform* number = board->transform()->Find("score");
    Seconds(0.6f);  // 0.5 s: the rival's first board rises, its number hidden beside it
    EXPECT_TRUE(board->activeSelf());
    EXPECT_FALSE(number->gameObject()->activeSelf());
    EXPECT_EQ(number->localPosition(), Vector3(6, 197, 0));
    EXPECT_TRUE(Turned(number, {0, 90, 0}));
    EXPECT_EQ(UiAnimation(board->transform()->Find("ani")->gameObject()), "z1");
    Seconds(0.5f);  // 1 s: the number shows
    EXPECT_TRUE(number->gameObject()->activeSelf());
    EXPECT_EQ(number->GetComponent<Text>()->text(), std::to_string(match->aiPaiZiScores[0]));
    EXPECT_TRUE(SoundPlays("jiFenPaiClip"));
    Seconds(0.7f);  // 1.8 s: up, the number facing the player
    EXPECT_NEAR(Y(board), high, 1e-3f);
    EXPECT_TRUE(Turned(number, Vector3::zero()));
    Seconds(2.8f);  // 4.5 s: lowered, the number flies to the rival's total
    EXPECT_EQ(UiAnimation(board->transform()->Find("ani")->gameObject()), "z2");
    Seconds(0.5f);  // 5 s: arrived
    EXPECT_FALSE(number->gameObject()->activeSelf());
    EXPECT_EQ(number->localPosition(), Vector3(6, 197, 0));
    EXPECT_TRUE(Turned(number, {0, 90, 0}));
    EXPECT_TRUE(SoundPlays("compareSound"));
    EXPECT_EQ(match->aiSumSorceCompareNum, match->aiPaiZiScores[0]);
    EXPECT_EQ(match->aiScore->text(), std::to_string(match->aiPaiZiScores[0]));
    Seconds(0.9f);  // 5.8 s: down again
    EXPECT_NEAR(Y(board), low, 1e-3f);

    Seconds(7.6f);  // 13.3 s: the camera is back, the verdict
    EXPECT_NEAR((cam->position() - start).magnitude(), 0, 1e-3f);
    EXPECT_TRUE(log.Contains("playerSumScore: " + std::to_string(match->playerSumScore)));
    EXPECT_TRUE(log.Contains("aiSumScore: 50"));
    EXPECT_TRUE(log.Contains("CompareEnd: True"));
    EXPECT_EQ(UiAnimation(match->playerLightSkeletonObj.get()), "animation1");
    EXPECT_TRUE(Plays(root->mainUI->levelPlayer.get(), "Dance_5"));
    Seconds(0.5f);
    EXPECT_EQ(UiAnimation(match->playerLightSkeletonObj.get()), "animation2");
    EXPECT_TRUE(match->playerLightSkeletonObj->GetComponent<UISkeletonPlayer>()->startingLoop);
}

// Closed in the middle of a judging, the screen stops it where it stands: the board on its way down stays, no verdict
// follows.
TEST_F(Catwalk, ClosingInTheMiddleOfAJudgingStopsIt) {
    KO_MatchUI* match = root->matchUI.get();
    root->mainUI->currLocalLevelNum = 0;
    LogCapture log;
    match->gameObject()->SetActive(true);
    Seconds(5.3f);  // the rival's first board is on its way down
    match->gameObject()->SetActive(false);
    GameObject* board = match->paiZis[0].get();
    const float y = Y(board);
    ASSERT_GT(y, Y(match->startPosYObj.get()) + 1e-3f);
    Seconds(10);
    EXPECT_EQ(Y(board), y);
    EXPECT_FALSE(log.Contains("CompareEnd"));
}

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
    root->gameUI->levelType = LevelType::randomSelectClother_playerAi;
    root->gameUI->levelclothersOrder = {"hair"};
    root->gameUI->scorces_player = {{"hair", 10}};
    root->gameUI->scorces_ai = {{"hair", 90}};
    root->mainUI->currLocalLevelNum = 0;
    match->targetRawImg->SetActive(true);
    match->gameObject()->SetActive(true);
    EXPECT_FALSE(match->targetRawImg->activeSelf());  // a race against a random rival has no target picture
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
    AudioSource* click = root->audioManager->clickAudioSource.get();
    click->Stop();
    match->Btn_VedioGet();
    VellUtils::openAd = true;
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FALSE(match->defeatedPanel->activeSelf());
    EXPECT_EQ(spectatorPlays(), "animation");
    EXPECT_TRUE(match->diuJiDanTxs.empty());
    EXPECT_TRUE(match->diuJiDanTweens.empty());
    EXPECT_TRUE(root->mainUI->levelAI->characterModePar->transform()->Find("tx_poNi(Clone)")) << "the rival is muddied";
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
    // Opened again, the catwalk starts with no spectators of the last loop.
    match->gameObject()->SetActive(true);
    EXPECT_TRUE(match->leiTaiQianPaiGuanZhongs.empty());
}

// A retry taken before the lost girl's sobbing starts lets it start during the second judging; she stops crying when
// she wins.
TEST_F(Catwalk, AQuickRetryLetsHerSobUntilSheWins) {
    KO_MatchUI* match = root->matchUI.get();
    root->gameUI->levelclothersOrder = {"hair"};
    root->gameUI->scorces_player = {{"hair", 10}};
    root->gameUI->scorces_ai = {{"hair", 90}};
    root->mainUI->currLocalLevelNum = 0;
    match->gameObject()->SetActive(true);
    Seconds(13.4f + 1.2f);  // the defeated panel is up, the sobbing not yet
    GameObject* tears = root->mainUI->levelPlayer->tx_yanLei_parNode.get();
    ASSERT_FALSE(tears->activeSelf());
    VellUtils::openAd = false;
    match->Btn_VedioGet();
    VellUtils::openAd = true;
    Seconds(0.6f);
    EXPECT_TRUE(tears->activeSelf());
    Seconds(13.3f);  // the second judging's verdict
    EXPECT_FALSE(tears->activeSelf());
    EXPECT_TRUE(SoundPlays("shengli"));
}

// The spectators throw in turns of 1.5 s: an egg or a tomato at the girl's body with its own sound, a second one 0.5 s
// later; the first goes 2 s after it came, the second as the next turn starts. Started again, the loop throws fresh
// effects; once one of them is gone with the level, the loop ends and takes the others with it.
TEST_F(Catwalk, TheSpectatorsThrowInTurnsAtTheGirl) {
    SystemRandom::SetSeedSource(3);
    MyTool::ResetSharedRandom();
    KO_MatchUI* match = root->matchUI.get();
    match->DiuJiDan();
    ASSERT_EQ(match->diuJiDanTxs.size(), 4u);
    auto shown = [match] {
        std::vector<GameObject*> s;
        for (const Ref<GameObject>& fx : match->diuJiDanTxs)
            if (fx && fx->activeSelf()) s.push_back(fx.get());
        return s;
    };
    // The effects not thrown yet, turned: a throw puts them upright.
    for (const Ref<GameObject>& fx : match->diuJiDanTxs)
        if (!fx->activeSelf()) fx->transform()->eulerAngles({10, 20, 30});
    const Vector3 body = root->mainUI->levelPlayer->upBody1->transform()->position();
    auto thrown = [&](GameObject* fx) {
        SCOPED_TRACE(fx->name);
        Vector3 d = fx->transform()->position() - body;
        EXPECT_LE(std::abs(d.x), 0.1f);
        EXPECT_LE(std::abs(d.y), 0.2f);
        EXPECT_NEAR(d.z, -0.5f, 1e-4f);
        EXPECT_LT(Quaternion::Angle(fx->transform()->rotation(), Quaternion::identity()), 0.5f);
        EXPECT_EQ(fx->transform()->localScale(), Vector3(3, 3, 3));
        EXPECT_EQ(fx->transform()->parent(), root->mainUI->levelObj->transform());
        const bool tomato = fx->name.find("tx_xiHongShi") != std::string::npos;
        EXPECT_EQ(SoundPlays("fanQianClip"), tomato);
        EXPECT_EQ(SoundPlays("jiDanClip"), !tomato);
    };
    Seconds(0.1f);
    std::vector<GameObject*> now = shown();
    ASSERT_EQ(now.size(), 1u);
    GameObject* first = now[0];
    thrown(first);
    Seconds(0.5f);
    now = shown();
    ASSERT_EQ(now.size(), 2u);
    thrown(now[0] == first ? now[1] : now[0]);
    // Over the next turns one or two effects fly at any moment, never more.
    size_t fewest = 4, most = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Steps(1);
        fewest = std::min(fewest, shown().size());
        most = std::max(most, shown().size());
    }
    EXPECT_EQ(fewest, 1u);
    EXPECT_EQ(most, 2u);

    std::vector<Ref<GameObject>> earlier = match->diuJiDanTxs;
    match->DiuJiDan();
    Steps(1);
    EXPECT_EQ(match->diuJiDanTxs.size(), 4u);
    for (const Ref<GameObject>& fx : earlier) EXPECT_FALSE(fx);

    std::vector<Ref<GameObject>> last = match->diuJiDanTxs;
    DestroyImmediate(last[3].get());
    Seconds(1.6f);
    EXPECT_TRUE(match->diuJiDanTxs.empty());
    for (const Ref<GameObject>& fx : last) EXPECT_FALSE(fx);
}

// The stage lights and curtain of the platform the girl won on: the second platform when it is up, else the first.
struct StageCase {
    const char* name;
    bool firstUp, secondUp;
    int lit;  // 1 or 2, 0 for none
};

class StageLights : public Catwalk, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageLights, ComeOnOverThePlatformThatIsUp) {
    const StageCase& c = GetParam();
    GameObject* platforms[] = {Platform("first"), Platform("second")};
    platforms[0]->SetActive(c.firstUp);
    platforms[1]->SetActive(c.secondUp);
    root->mainUI->endLeiTai_1 = platforms[0];
    root->mainUI->endLeiTai_2 = platforms[1];
    root->matchUI->SetStateEffect();
    Seconds(1);
    for (int k = 0; k < 2; ++k) {
        GameObject* p = platforms[k];
        const bool lit = c.lit == k + 1;
        SCOPED_TRACE(p->name);
        EXPECT_EQ(Path(p, "topState/Stage/Deng")->activeSelf(), lit);
        EXPECT_EQ(Path(p, "topState/Stage/muBu")->activeSelf(), lit);
        EXPECT_NEAR(Path(p, "topState/Stage/muBu/bu")->transform()->localScale().y, lit ? 1 : 0, 1e-3f);
        EXPECT_EQ(Turned(Path(p, "topState/Stage/Deng/daDeng/Lamp_Left")->transform(), {0, lit ? -30.0f : 0, 0}), true);
        EXPECT_EQ(Turned(Path(p, "topState/Stage/Deng/daDeng/Lamp_right")->transform(), {0, lit ? 30.0f : 0, 0}), true);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StageLights,
                         ::testing::Values(StageCase{"OnlyTheFirst", true, false, 1},
                                           StageCase{"BothTheSecond", true, true, 2},
                                           StageCase{"Neither", false, false, 0}),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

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
    GameObject* camPoint = GameObject::Create("camLastStatePoint");
    camPoint->transform()->position({1, 4, -6});
    camPoint->transform()->eulerAngles({20, 170, 0});
    root->mainUI->levelPlayer->camLastStatePoint = camPoint;
    root->mainUI->levelPlayer->camFollowPos = root->mainUI->levelPlayer->camFollowRota = false;  // as the finish leaves them
    GameObject* stage = Platform("stage");
    root->mainUI->endLeiTai_2 = stage;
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
    EXPECT_TRUE(Path(stage, "topState/Stage/Deng")->activeSelf());
    Seconds(0.1f);  // the camera has jumped to its last place and turned
    Transform* cam = Camera::main()->transform();
    EXPECT_NEAR((cam->position() - camPoint->transform()->position()).magnitude(), 0, 1e-3f);
    EXPECT_LT(Quaternion::Angle(cam->rotation(), camPoint->transform()->rotation()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, WinnersExit,
                         ::testing::Values(ExitCase{"ToTheDanceParty", false, "Dance_11"},
                                           ExitCase{"StraightToTheResult", true, "Dance_3"}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(Catwalk, NoThanksOpensTheResultAsALoss) {
    KO_MatchUI* match = root->matchUI.get();
    match->gameObject()->SetActive(true);
    match->playerSumScore = 40;
    AudioSource* click = root->audioManager->clickAudioSource.get();
    click->Stop();
    match->Btn_NoThanks();
    EXPECT_TRUE(click->isPlaying());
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
