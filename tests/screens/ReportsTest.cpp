// What the catwalk, the small prompts and the screens' rewarded videos hand on, read where the next screen, the tip
// overlay or the platform takes it up.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/ScriptedNativeLayer.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyGameManager.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_HaoPingUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_TipUI.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellTool.h"
#include "sdk/VellUtils.h"
#include "tests/screens/EndLevelWorld.h"

using namespace engine;

namespace {

// The tip the tip overlay shows now, if any.
std::string TipShown(ProjectStart* root) {
    for (Transform* tip : root->tipUI->transform()->Find("tipPanel")->children())
        if (tip->gameObject()->activeInHierarchy()) return tip->gameObject()->name;
    return "";
}

void Click(GameObject* screen, const std::string& path) {
    Transform* t = screen->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->GetComponent<Button>()->onClick.Invoke();
}

// ---- the catwalk's verdict, as the result screen shows it ----

// The slot sums decide (the player wins any shortfall up to 15, a draw included); a win goes through the winner's
// exit to the dance party, or straight to the result with the direct-end switch, and the result shows the win
// panel with a win score and moves the counter on; a loss waits on the defeated panel, whose no-thanks shows the
// fail panel with a loss score and keeps the counter.
struct VerdictCase {
    const char* name;
    int32_t player, ai;
    bool directEnd;
    bool won;
};

class CatwalkVerdict : public screenstest::EndLevelWorld, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(CatwalkVerdict, TheResultShowsTheVerdictAndItsScore) {
    const VerdictCase& c = GetParam();
    KO_MatchUI* match = root->matchUI.get();
    KO_ResultUI* result = root->levelResultUI.get();
    KO_HuDongUI* party = root->huDongUI.get();
    root->gameUI->levelType = LevelType::matchClother_normal;
    root->gameUI->levelclothersOrder = {"look"};
    root->gameUI->scorces_player = {{"look", c.player}};
    root->gameUI->scorces_ai = {{"look", c.ai}};
    root->mainUI->currLocalLevelNum = 0;  // no signature pieces: the score rule judges
    root->mainUI->isDirectEndLevel = c.directEnd;
    root->mainUI->curLevelSongId = 0;  // a 13 s party
    save->CuurrLevel(4);
    root->mainUI->showLevelNum = 4;
    match->gameObject()->SetActive(true);
    Seconds(13.4f);  // the judging
    if (c.won) {
        Seconds(2.5f);  // the winner's sequence and exit
        EXPECT_FALSE(match->gameObject()->activeSelf());
        EXPECT_EQ(party->gameObject()->activeSelf(), !c.directEnd);
        EXPECT_EQ(result->gameObject()->activeSelf(), c.directEnd);
        if (!c.directEnd) Seconds(14.1f);  // the party and its fade
    } else {
        Seconds(1.1f);
        EXPECT_TRUE(match->defeatedPanel->activeSelf());
        EXPECT_FALSE(result->gameObject()->activeSelf());
        Click(match->gameObject(), "defeatedPanel/btn_noThanks");
        EXPECT_FALSE(match->gameObject()->activeSelf());
    }
    ASSERT_TRUE(result->gameObject()->activeSelf());
    EXPECT_FALSE(party->gameObject()->activeSelf());
    EXPECT_EQ(result->isWin, c.won);
    EXPECT_EQ(result->winPanel->activeSelf(), c.won);
    EXPECT_EQ(result->failPanel->activeSelf(), !c.won);
    const std::string shown = (c.won ? result->winScoresText : result->failScoresText)->text();
    const std::set<std::string> scores = c.won ? std::set<std::string>{"75%", "80%", "85%", "90%", "95%"}
                                               : std::set<std::string>{"35%", "40%", "45%", "50%", "55%"};
    EXPECT_EQ(scores.count(shown), 1u) << shown;
    EXPECT_EQ(save->CuurrLevel(), c.won ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(Table, CatwalkVerdict,
                         ::testing::Values(VerdictCase{"AheadThroughTheParty", 60, 50, false, true},
                                           VerdictCase{"ADraw", 50, 50, true, true},
                                           VerdictCase{"BehindByFifteen", 40, 55, true, true},
                                           VerdictCase{"BehindBySixteen", 40, 56, false, false}),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- the target panel's progress icons ----

// Each icon clicks and tells its levels are locked, in the language played; with no language nothing is told.
struct LockCase {
    const char* icon;
    MyLanguage language;
    const char* tip;
};

class LockTip : public screenstest::EndLevelWorld, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTip, TheIconTellsItsLevelsAreLocked) {
    const LockCase& c = GetParam();
    MyGameManager::language = c.language;
    Steps(60);  // whatever tip the start showed has risen away
    ASSERT_EQ(TipShown(root), "");
    root->audioManager->clickAudioSource->Stop();
    Click(root->main_Game_UI->gameObject(), std::string("showLevelIcons/") + c.icon);
    EXPECT_EQ(TipShown(root), c.tip);
    EXPECT_TRUE(root->audioManager->clickAudioSource->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Table, LockTip,
                         ::testing::Values(LockCase{"car", MyLanguage::Chinese, "tip_lockCarlevel_cn"},
                                           LockCase{"car", MyLanguage::English, "tip_lockCarlevel_en"},
                                           LockCase{"car", MyLanguage::empty, ""},
                                           LockCase{"clothes", MyLanguage::Chinese, "tip_lockClothlevel_cn"},
                                           LockCase{"clothes", MyLanguage::English, "tip_lockClothlevel_en"},
                                           LockCase{"clothes", MyLanguage::empty, ""}));

// ---- the rating prompt ----

// The phone: the platform says Android and a scripted native layer takes the calls that go to the native side.
class Phone : public screenstest::EndLevelWorld {
protected:
    void SetUp() override {
        EndLevelWorld::SetUp();
        native = std::make_shared<ScriptedNativeLayer>();
        NativeBridge::SetLayer(native);
        Application::platform(RuntimePlatform::Android);
        VellUtils::vellTool = std::make_shared<VellToolNativeAndroid>();
    }
    void TearDown() override {
        NativeBridge::Reset();
        EndLevelWorld::TearDown();
    }
    size_t ReviewPagesOpened() const { return native->CallsTo("jumpToHp").size(); }
    void EndLevel(bool win) {
        KO_ResultUI* result = root->levelResultUI.get();
        result->gameObject()->SetActive(false);
        root->matchUI->playerSumScore = win ? 80 : 40;
        result->isWin = win;
        result->gameObject()->SetActive(true);
    }

    std::shared_ptr<ScriptedNativeLayer> native;
};

// A won result opens the rating prompt once the review gate allows it (here from the first win on), and only once;
// a lost result never does: here it comes after a win, with the gate already open.
TEST_F(Phone, AWinOpensTheRatingPromptOnceTheGateAllowsIt) {
    VellUtils::configJsonData = JsonValue::Parse(R"({"show_good_review_interval":1})");
    VellLocalStorage::setIntItem("levelComplateCount", 1);  // a level won before
    GameObject* prompt = root->haoPingUI->gameObject();
    EndLevel(false);
    EXPECT_FALSE(prompt->activeSelf());
    EndLevel(true);
    EXPECT_TRUE(prompt->activeSelf());
    prompt->SetActive(false);
    EndLevel(true);
    EXPECT_FALSE(prompt->activeSelf());
}

struct RatingCase {
    const char* button;
    size_t reviewPages;
};

class RatingPrompt : public Phone, public ::testing::WithParamInterface<RatingCase> {};

// Every button closes the prompt; only five stars send the player to the store's review page.
TEST_P(RatingPrompt, OnlyFiveStarsOpenTheReviewPage) {
    const RatingCase& c = GetParam();
    GameObject* prompt = root->haoPingUI->gameObject();
    prompt->SetActive(true);
    Click(prompt, std::string("panel/") + c.button);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_EQ(ReviewPagesOpened(), c.reviewPages);
}

INSTANTIATE_TEST_SUITE_P(Table, RatingPrompt,
                         ::testing::Values(RatingCase{"btn_oneStar", 0}, RatingCase{"btn_fiveStar", 1},
                                           RatingCase{"btn_close", 0}));

// ---- what the screens' rewarded videos tell ----

// A granted video shows the text tip the screen handed the video gate, in the language played: the catwalk's
// retry, the revive and the skip have their own; the make-up's, the result's and the boxes' videos hand none (they
// show a named tip of their own instead).
struct VideoTextCase {
    const char* name;
    void (*press)(ProjectStart& root);
    MyLanguage language;
    const char* text;  // empty: no text tip
};

class VideoText : public screenstest::EndLevelWorld, public ::testing::WithParamInterface<VideoTextCase> {};

TEST_P(VideoText, TheGrantedVideoTellsTheScreensText) {
    const VideoTextCase& c = GetParam();
    MyGameManager::language = c.language;
    ASSERT_TRUE(VellUtils::checkCommonIsInit());  // the editor's videos are granted at once
    GameObject* good = root->tipUI->goodTip.get();
    ASSERT_FALSE(good->activeSelf());
    c.press(*root);
    EXPECT_EQ(good->activeSelf(), *c.text != '\0');
    if (*c.text) {
        EXPECT_EQ(good->transform()->Find("bg/Text")->GetComponent<Text>()->text(), c.text);
    }
}

void RetryTheCatwalk(ProjectStart& root) { root.matchUI->Btn_VedioGet(); }
void Revive(ProjectStart& root) { root.reviveUI->Btn_Vedio_Revive(); }
void SkipTheLevel(ProjectStart& root) { root.reviveUI->Btn_Vedio_SkipLevel(); }
void VideoColour(ProjectStart& root) { root.huaZhuangUI->Btn_ClickBtn(root.huaZhuangUI->btns[2].get()); }
void VideoCoins(ProjectStart& root) { root.levelResultUI->Btn_VedioGetCoin(); }
void VideoKeys(ProjectStart& root) { root.boxUI->Btn_VedioGetKey(); }

INSTANTIATE_TEST_SUITE_P(
    Table, VideoText,
    ::testing::Values(VideoTextCase{"CatwalkRetryCn", RetryTheCatwalk, MyLanguage::Chinese, "获取奖励成功"},
                      VideoTextCase{"CatwalkRetryEn", RetryTheCatwalk, MyLanguage::English, "reward succeed"},
                      VideoTextCase{"ReviveCn", Revive, MyLanguage::Chinese, "复活成功"},
                      VideoTextCase{"ReviveEn", Revive, MyLanguage::English, "revive success"},
                      VideoTextCase{"ReviveNoLanguage", Revive, MyLanguage::empty, ""},
                      VideoTextCase{"SkipCn", SkipTheLevel, MyLanguage::Chinese, "过关成功"},
                      VideoTextCase{"SkipEn", SkipTheLevel, MyLanguage::English, "skipLevel success"},
                      VideoTextCase{"MakeupColour", VideoColour, MyLanguage::English, ""},
                      VideoTextCase{"ResultCoins", VideoCoins, MyLanguage::English, ""},
                      VideoTextCase{"BoxKeys", VideoKeys, MyLanguage::English, ""}),
    [](const ::testing::TestParamInfo<VideoTextCase>& info) { return std::string(info.param.name); });

}  // namespace
