#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "foundation/KO_AudioManager.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_TipUI.h"
#include "sdk/PlatUtils.h"
#include "tests/screens/EndLevelWorld.h"
#include "tests/screens/HeardSounds.h"

using namespace engine;

namespace {

class DanceParty : public screenstest::EndLevelWorld {
protected:
    void SetUp() override {
        EndLevelWorld::SetUp();
        party = root->huDongUI.get();
        input = std::make_shared<ScriptedInput>();
        Input::SetSource(input);
        save->CurrMoney(0);
    }
    void TearDown() override {
        Input::SetSource(nullptr);
        EndLevelWorld::TearDown();
    }
    bool ResultOpen() const { return root->levelResultUI->gameObject()->activeSelf(); }
    std::string Dance() const {
        return root->mainUI->levelPlayer->animator->GetCurrentAnimatorStateInfo(0).name;
    }
    // A tap low on the screen, far from the bar: its star flies about a second.
    void Tap() { input->PointerDown({300, 300}).Wait(1).PointerUp().Wait(1); }

    KO_HuDongUI* party = nullptr;
    std::shared_ptr<ScriptedInput> input;
};

TEST_F(DanceParty, TapsFillTheBarAndTheMilestonesPayFiveCoinsEachAtMostFifteen) {
    root->mainUI->showLevelNum = 14;
    save->CurrKey(2);
    party->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(party->levelText->text(), "Level 14");
    EXPECT_EQ(party->keyText->text(), "2");
    const float start = Time::time;
    int32_t paidAtThird = -1;
    for (int frame = 0; frame < 60 * 50 && !ResultOpen(); ++frame) {
        if (frame % 3 == 0) Tap();
        Steps(1);
        const float p = party->progress;
        // Each milestone pays once, when the bar reaches it.
        EXPECT_EQ(save->CurrMoney(), 5 * ((p >= 0.3f) + (p >= 0.6f) + (p >= 1.0f))) << "at progress " << p;
        if (p >= 1 && paidAtThird < 0) {
            paidAtThird = save->CurrMoney();
            EXPECT_FALSE(party->canClick);  // further taps are ignored
        }
    }
    EXPECT_EQ(paidAtThird, 15);
    // Filled by taps well before its timer, the party ends 0.5 s after the bar is full.
    ASSERT_TRUE(ResultOpen());
    EXPECT_LT(Time::time - start, 12.0f);
    EXPECT_FALSE(party->gameObject()->activeSelf());
    for (int i = 0; i < 40; ++i) {
        Tap();
        Steps(3);
    }
    EXPECT_EQ(save->CurrMoney(), 15);
}

// The party opens on the saved counters and the level's number, over the hidden HUD and target panel; the dance
// source's volume it found is logged; the milestones' coin amounts stay hidden by default.
TEST_F(DanceParty, AnOpeningShowsTheCountersOverTheHiddenLevelScreens) {
    root->mainUI->showLevelNum = 14;
    save->CurrKey(2);
    save->CurrMoney(40);
    for (bool* init : {&root->gameUI->canEnableInit, &root->main_Game_UI->canEnableInit}) *init = false;
    root->gameUI->gameObject()->SetActive(true);
    root->main_Game_UI->gameObject()->SetActive(true);
    root->audioManager->huDongUIBgmSource->volume(0.3f);
    LogCapture log;
    party->gameObject()->SetActive(true);
    EXPECT_EQ(party->levelText->text(), "Level 14");
    EXPECT_EQ(party->keyText->text(), "2");
    EXPECT_EQ(party->coinText->text(), "40");
    EXPECT_FALSE(root->gameUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("audioSource.volume : 0.3"));
    Steps(1);
    ASSERT_FALSE(party->addMoneyValIcons.empty());
    for (const Ref<GameObject>& icon : party->addMoneyValIcons) EXPECT_FALSE(icon->activeSelf()) << icon->name;
}

// The quick-game channel plays every song at 0.7.
TEST_F(DanceParty, OnTheOppoChannelEverySongPlaysAtSevenTenths) {
    struct OppoChannel {
        OppoChannel() { PlatUtils::channel = VellChannel::OppoKyx; }
        ~OppoChannel() { PlatUtils::channel = VellChannel::None; }
    } oppo;
    root->mainUI->curLevelSongId = 1;
    AudioSource* music = root->audioManager->huDongUIBgmSource.get();
    music->volume(0.3f);
    party->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(music->volume(), 0.7f);
}

// A tap hides the hint (until the next party) and launches the first free star from the finger: shown, its tail
// narrowing on the way, hidden at the marker; launched again, its tail starts wide again. A number key dances that
// dance at once.
TEST_F(DanceParty, ATapLaunchesAStarFromTheFingerAndHidesTheHint) {
    party->gameObject()->SetActive(true);
    Steps(1);
    ASSERT_TRUE(party->tipAni->activeSelf());
    GameObject* star = party->clickStarts.front().get();
    Transform* tail = star->transform()->Find("weiBa");
    input->PointerDown({300, 300});
    Steps(1);
    EXPECT_FALSE(party->tipAni->activeSelf());
    EXPECT_TRUE(star->activeSelf());
    EXPECT_LT(Vector2::Distance({star->transform()->position().x, star->transform()->position().y}, {300, 300}), 100);
    input->PointerUp();
    Seconds(1.2f);
    EXPECT_FALSE(star->activeSelf());
    EXPECT_NEAR(tail->localScale().y, 0.2f, 1e-3f);
    input->PointerDown({300, 300});
    Steps(1);
    ASSERT_TRUE(star->activeSelf());
    EXPECT_GT(tail->localScale().y, 0.45f);
    input->PointerUp();
    LogCapture log;
    input->KeyDown(KeyCode::Alpha3);
    Steps(1);
    EXPECT_EQ(Dance(), "Dance_3");
    EXPECT_GT(log.CountExact("3"), 0);
    party->gameObject()->SetActive(false);
    party->gameObject()->SetActive(true);
    EXPECT_TRUE(party->tipAni->activeSelf());
}

// Without taps the bar fills only by the physics step, and the party ends on its song's timer and a 1 s fade.
struct SongCase {
    int32_t song;
    float volume;
    float endsAt;              // seconds from activation to the result screen
    const char* dancingAt11s;  // the state the girl dances 11.5 s in
    const char* lastDance;
    int32_t coins;  // paid by the physics steps alone: 0.3 is reached on the 1000th step, at 20 s
};
class DanceSongs : public DanceParty, public ::testing::WithParamInterface<SongCase> {};

TEST_P(DanceSongs, ThePartyDancesTheSongAndEndsOnItsTimer) {
    const SongCase& c = GetParam();
    root->mainUI->curLevelSongId = c.song;
    party->gameObject()->SetActive(true);
    AudioSource* music = root->audioManager->huDongUIBgmSource.get();
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->volume(), c.volume);
    EXPECT_TRUE(music->isPlaying());
    Seconds(11.5f);
    EXPECT_EQ(Dance(), c.dancingAt11s);
    EXPECT_NEAR(party->progress, 575 * 0.0003f, 0.001f);
    Seconds(c.endsAt - 11.5f - 0.1f);
    EXPECT_FALSE(ResultOpen());
    EXPECT_EQ(Dance(), c.lastDance);
    Seconds(0.2f);
    EXPECT_TRUE(ResultOpen());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(save->CurrMoney(), c.coins);
}

INSTANTIATE_TEST_SUITE_P(Songs, DanceSongs,
                         ::testing::Values(SongCase{0, 0.7f, 14, "Dance_11", "Dance_12", 0},
                                           SongCase{1, 0.2f, 14, "Dance_21", "Dance_24", 0},
                                           SongCase{2, 0.25f, 14, "Dance_31", "Dance_31", 0},
                                           SongCase{3, 0.25f, 20, "Dance_33", "Dance_31", 5},
                                           SongCase{4, 0.25f, 14, "Dance_21", "Dance_24", 0}));

// A tap shows the first free tap effect where the finger is, under the screen's scene object, for 0.75 s.
TEST_F(DanceParty, ATapShowsItsEffectWhereTheFingerIs) {
    party->gameObject()->SetActive(true);
    Steps(1);
    input->PointerDown({300, 300});
    Steps(1);
    GameObject* tap = party->tapStartAnis.front().get();
    ASSERT_TRUE(tap->activeSelf());
    EXPECT_EQ(tap->transform()->parent(), party->uiScene->transform());
    EXPECT_LT((tap->transform()->position() - Vector3(300, 300, 0)).magnitude(), 1e-3f);
    EXPECT_FALSE(party->tapStartAnis[1]->activeSelf());
    input->PointerUp();
    Seconds(0.8f);
    EXPECT_FALSE(tap->activeSelf());
}

// A scene without the party's music source still ends the party on the song's timer, with no fade to wait for.
TEST_F(DanceParty, WithoutItsMusicSourceThePartyStillEndsOnTime) {
    root->mainUI->curLevelSongId = 0;
    root->audioManager->huDongUIBgmSource = nullptr;
    party->gameObject()->SetActive(true);
    Seconds(12.9f);
    EXPECT_FALSE(ResultOpen());
    Seconds(0.2f);
    EXPECT_TRUE(ResultOpen());
}

TEST_F(DanceParty, AStarLandingAfterThePartyEndedPaysAndOpensNothing) {
    party->gameObject()->SetActive(true);
    party->progress = 0.99f;
    Steps(1);  // the first two milestones pay
    ASSERT_EQ(save->CurrMoney(), 10);
    Tap();
    Steps(2);  // the star is in flight
    party->gameObject()->SetActive(false);
    Seconds(2);
    EXPECT_EQ(save->CurrMoney(), 10);
    EXPECT_FALSE(party->hasAddMoney_3);
    EXPECT_FALSE(ResultOpen());
    // The next party starts from an empty bar.
    party->gameObject()->SetActive(true);
    EXPECT_EQ(party->progress, 0);
    EXPECT_FALSE(party->hasAddMoney_1);
}

// Each milestone, reached, pays 5 coins: its sign and light come on, and its coin burst starts at its own marker
// and counts the party's coin counter up to the saved coins. The milestones before it were paid already.
class DanceMilestone : public DanceParty, public ::testing::WithParamInterface<int> {};

TEST_P(DanceMilestone, PaysFiveCoinsFromItsOwnMarker) {
    const int k = GetParam();
    const float reachedAt[] = {0.3f, 0.6f, 1.0f};
    party->gameObject()->SetActive(true);
    Steps(1);
    save->CurrMoney(5 * (k - 1));
    party->hasAddMoney_1 = k > 1;
    party->hasAddMoney_2 = k > 2;
    party->progress = reachedAt[k - 1] - 0.0002f;  // the next physics step reaches it
    Steps(1);
    EXPECT_EQ(save->CurrMoney(), 5 * k);
    EXPECT_TRUE(screenstest::SoundPlays("huDongUI_jinDu_finish"));
    EXPECT_TRUE(screenstest::SoundPlays("jinbi"));
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(party->moneyNews[static_cast<size_t>(m)]->activeSelf(), m < k) << "sign " << m + 1;
        EXPECT_EQ(party->lights[static_cast<size_t>(m)]->activeSelf(), m < k) << "light " << m + 1;
    }
    GameObject* coin = root->tipUI->aniMoneys->transform()->GetChild(0)->gameObject();
    ASSERT_TRUE(coin->activeSelf());
    int nearest = -1;
    float best = 1e9f;
    for (int m = 0; m < 3; ++m) {
        const Vector3 marker = party->states[static_cast<size_t>(m)]->transform()->position();
        const float d = Vector3::Distance(coin->transform()->position(), marker);
        if (d < best) {
            best = d;
            nearest = m;
        }
    }
    EXPECT_EQ(nearest, k - 1) << "the burst starts at its milestone's marker";
    Seconds(1.1f);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(party->coinText->text(), std::to_string(5 * k));
    EXPECT_EQ(save->CurrMoney(), 5 * k) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(Milestones, DanceMilestone, ::testing::Values(1, 2, 3));

}  // namespace
