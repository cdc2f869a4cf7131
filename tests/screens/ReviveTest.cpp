#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/anim/Anim.h"
#include "engine/render/Render.h"
#include "foundation/KO_AudioManager.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "foundation/MyGameManager.h"
#include "sdk/VellUtils.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;

namespace {

// A level under way on a clothes race (counter 3) or a car level (counter 2), stopped by a fatal hit as the runner
// leaves it: the girl hidden, no control, her sounds stopped, the offer shown. Videos answer at once.
class Revive : public screenstest::LevelFlowWorld {
protected:
    void Start(int32_t counter) {
        BootAt(counter);
        PressPlay();
        Seconds(3);
        player = mainUI->levelPlayer.get();
        ASSERT_TRUE(player && player->canControl);
        VellUtils::openAd = false;
        player->playerSum->transform()->localScale(Vector3::zero());
        player->canControl = false;
        player->camFollowPos = false;
        if (player->faDongJiAudioSource) player->faDongJiAudioSource->Stop();
        revive = root->reviveUI.get();
        revive->gameObject()->SetActive(true);
    }
    void TearDown() override {
        VellUtils::openAd = true;
        LevelFlowWorld::TearDown();
    }
    bool ResultOpen() const { return root->levelResultUI->gameObject()->activeSelf(); }
    // The click sound, stopped before a button is pressed.
    AudioSource* Click() const {
        AudioSource* click = root->audioManager->clickAudioSource.get();
        click->Stop();
        return click;
    }

    LevelCharacter* player = nullptr;
    KO_ReviveUI* revive = nullptr;
};

TEST_F(Revive, TheVideoPutsHerBackOnTheRun) {
    Start(3);
    AudioSource* click = Click();
    revive->Btn_Vedio_Revive();
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    EXPECT_EQ(player->playerSum->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->camFollowPos);
    EXPECT_FALSE(ResultOpen());
}

// On a car level the revive fills the car's hit points and, with the sound switch on only, starts its engine.
class ReviveCar : public Revive, public ::testing::WithParamInterface<bool> {};

TEST_P(ReviveCar, TheVideoRestoresTheCarAndItsEngineOnlyWithSound) {
    const bool soundOn = GetParam();
    Start(2);
    ASSERT_TRUE(player->carMode && player->faDongJiAudioSource);
    save->IsOpenSound(soundOn);
    player->zaiJuHP = 0;
    LogCapture log;
    revive->Btn_Vedio_Revive();
    EXPECT_TRUE(player->canControl);
    EXPECT_EQ(player->zaiJuHP, player->zaiJuFullHP);
    EXPECT_EQ(player->faDongJiAudioSource->isPlaying(), soundOn);
    EXPECT_EQ(log.Contains("PlayShiPin_11_YinXiang"), soundOn) << "the loudspeaker ornament's music is asked for";
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, ReviveCar, ::testing::Bool());

// On a boat (or a plane) the revive starts that ride's engine again.
TEST_F(Revive, OnABoatTheVideoStartsTheBoatsEngineAgain) {
    Start(2);
    player->CarLevel_ChangeZaiJu("xiaoChuang", 1);
    ASSERT_TRUE(player->OtherZaiJuFaDongJiAudioSource);
    player->OtherZaiJuFaDongJiAudioSource->Stop();
    revive->Btn_Vedio_Revive();
    EXPECT_TRUE(player->OtherZaiJuFaDongJiAudioSource->isPlaying());
}

TEST_F(Revive, SkippingACarLevelOpensTheWonResultAtOnce) {
    Start(2);
    ASSERT_TRUE(player->carMode);
    Transform* marks = player->carMode->transform()->Find("addObjs/cheHens");
    ASSERT_TRUE(marks && marks->gameObject()->activeSelf());
    revive->Btn_Vedio_SkipLevel();
    EXPECT_FALSE(marks->gameObject()->activeSelf());  // no tyre marks under the won car
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    EXPECT_TRUE(ResultOpen());
    EXPECT_TRUE(root->levelResultUI->isWin);
    EXPECT_EQ(root->matchUI->playerSumScore, 100);
    EXPECT_FALSE(player->canLunZiZhuan);
    EXPECT_EQ(player->transform()->localPosition(), Vector3(0, 0, 1));
    EXPECT_NEAR(player->transform()->localEulerAngles().y, 180, 0.01f);
    EXPECT_EQ(player->playerSum->transform()->localScale(), Vector3::one());
}

TEST_F(Revive, SkippingAnotherLevelDancesAndOpensTheResultOnceTheCameraArrives) {
    Start(3);
    Transform* point = player->transform()->Find("points/fuHuoSkipLevelCamPoint");
    ASSERT_TRUE(point);
    player->transform()->localPosition({0.8f, 0, 0});  // off the middle of the road
    save->CurrDance(4);
    AudioSource* click = Click();
    revive->Btn_Vedio_SkipLevel();
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(player->transform()->localPosition(), Vector3::zero());
    Steps(1);
    EXPECT_TRUE(player->animator->GetCurrentAnimatorStateInfo(0).IsName("Dance_4"));
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    EXPECT_FALSE(root->gameUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_FALSE(player->camFollowPos);
    EXPECT_FALSE(player->camFollowRota);
    EXPECT_EQ(player->playerSum->transform()->localScale(), Vector3::one());
    Seconds(0.4f);
    EXPECT_FALSE(ResultOpen());
    Seconds(0.2f);
    EXPECT_TRUE(ResultOpen());
    EXPECT_TRUE(root->levelResultUI->isWin);
    EXPECT_EQ(root->matchUI->playerSumScore, 100);
    EXPECT_LT(Vector3::Distance(Camera::main()->transform()->position(), point->position()), 0.01f);
    EXPECT_LT(Quaternion::Angle(Camera::main()->transform()->rotation(), point->rotation()), 0.5f);
}

// Without the runner there is no dance to show: the skip opens the won result at once.
TEST_F(Revive, SkippingWithoutTheRunnerOpensTheWonResultAtOnce) {
    Start(3);
    mainUI->levelPlayer = nullptr;
    revive->Btn_Vedio_SkipLevel();
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    EXPECT_TRUE(ResultOpen());
    EXPECT_TRUE(root->levelResultUI->isWin);
    EXPECT_EQ(root->matchUI->playerSumScore, 100);
}

TEST_F(Revive, GivingUpShowsTheFailResultWithScoreZero) {
    Start(3);
    AudioSource* click = Click();
    revive->Btn_NoThanks();
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    EXPECT_FALSE(root->gameUI->gameObject()->activeSelf());
    EXPECT_EQ(root->matchUI->playerSumScore, 0);
    EXPECT_FALSE(root->levelResultUI->isWin);
    EXPECT_TRUE(ResultOpen());
}

// A tester's simulated video answers 3 s after it is asked for. Given up meanwhile, the level has gone on to its lost
// result; the reward that comes late neither revives her nor skips the level (the parameter: the skip's video).
class ReviveLate : public Revive, public ::testing::WithParamInterface<bool> {};

TEST_P(ReviveLate, AVideoRewardThatComesAfterGivingUpIsDropped) {
    Start(3);
    VellUtils::openAd = true;
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    GetParam() ? revive->Btn_Vedio_SkipLevel() : revive->Btn_Vedio_Revive();
    revive->Btn_NoThanks();
    Seconds(4);
    MyGameManager::isTest_Simulate_watchVedioTime = false;
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    EXPECT_FALSE(player->canControl);
    EXPECT_EQ(player->playerSum->transform()->localScale(), Vector3::zero());
    EXPECT_TRUE(ResultOpen());
    EXPECT_FALSE(root->levelResultUI->isWin);
    EXPECT_EQ(root->matchUI->playerSumScore, 0);
}

INSTANTIATE_TEST_SUITE_P(ReviveOrSkip, ReviveLate, ::testing::Bool());

// What each ending choice hands to the result screen, on a clothes race (counter 3) and a car level (counter 2):
// the panel with the score it shows and the saved counter the next level follows. A skip outside a car level waits
// for the camera's 0.5 s move.
struct ChoiceCase {
    const char* name;
    int32_t counter;
    bool skip;  // else give up
    float opensAfter;
    bool won;
    const char* score;
    int32_t nextCounter;
};

class ReviveChoice : public Revive, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ReviveChoice, TheResultShowsWhatTheChoiceHandedOn) {
    const ChoiceCase& c = GetParam();
    Start(c.counter);
    c.skip ? revive->Btn_Vedio_SkipLevel() : revive->Btn_NoThanks();
    EXPECT_FALSE(revive->gameObject()->activeSelf());
    if (c.opensAfter > 0) {
        Seconds(c.opensAfter - 0.1f);
        EXPECT_FALSE(ResultOpen());
        Seconds(0.2f);
    }
    ASSERT_TRUE(ResultOpen());
    KO_ResultUI* result = root->levelResultUI.get();
    EXPECT_EQ(result->winPanel->activeSelf(), c.won);
    EXPECT_EQ(result->failPanel->activeSelf(), !c.won);
    EXPECT_EQ((c.won ? result->winScoresText : result->failScoresText)->text(), c.score);
    EXPECT_EQ(save->CuurrLevel(), c.nextCounter);
}

INSTANTIATE_TEST_SUITE_P(Table, ReviveChoice,
                         ::testing::Values(ChoiceCase{"SkipARace", 3, true, 0.5f, true, "100%", 4},
                                           ChoiceCase{"SkipACarLevel", 2, true, 0, true, "100%", 3},
                                           ChoiceCase{"GiveUpARace", 3, false, 0, false, "0%", 3},
                                           ChoiceCase{"GiveUpACarLevel", 2, false, 0, false, "0%", 2}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
