// The autoplayer's choices as a person makes them: a hazard met or passed, a video offer taken or declined on the
// track and on the screens, the revive screen's three ways, the rating prompt, the start screen's help.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/AutoPlayer.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_GuideUI.h"
#include "screens/KO_HaoPingUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_TipUI.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

bool Told(const LevelReport& r, const std::string& how) {
    return std::find(r.how.begin(), r.how.end(), how) != r.how.end();
}

class AutoPlayerChoices : public GameWorld {
protected:
    // Boots with the level counter at a layout (the tutorial seen) and the start screen up over its level.
    void BootAt(int32_t counter) {
        Boot();
        root = ProjectStart::Instance.get();
        root->saveManager->HasWatchLevel_1_Guide(1);
        root->saveManager->CuurrLevel(counter);
        Steps(48);
        ASSERT_TRUE(root->mainUI->levelObj);
    }
    // Plays until a level is over (or 400 s of game time), calling `each` after every frame.
    std::optional<LevelReport> PlayLevel(AutoPlayer& player, const std::function<void()>& each = {}) {
        Input::SetSource(player.input());
        std::optional<LevelReport> done;
        const float end = Time::time + 400;
        while (!done && Time::time < end) {
            World::Step(0.02f);
            done = player.Tick();
            if (root->reviveUI->gameObject()->activeInHierarchy()) reviveSeen = true;
            if (each) each();
        }
        Input::SetSource(nullptr);
        return done;
    }
    ProjectStart* root = nullptr;
    bool reviveSeen = false;
};

// Layout 9 puts a bomb on the girl's line and a shield offer after it. Passing the bomb and taking or declining
// the offer decides whether she ends shielded; running into the bomb opens the revive screen, where giving up
// ends the level lost with the no-thanks coins and a video revives her or skips the level as won.
TEST_F(AutoPlayerChoices, HazardsAndOffersOnTheTrackAndTheReviveScreen) {
    struct Case {
        const char* what;
        float declines;
        float hazards;
        bool revive;
        int shielded;  // -1: as the revive screen's video decides (a revived girl runs on through the offer)
    } cases[] = {
        {"offer taken", 0, 0, false, 1},
        {"offer passed beside", 1, 0, false, 0},
        {"bomb met, gave up", 1, 1, true, 0},
        {"bomb met, a video", 0, 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        reviveSeen = false;
        BootAt(9);
        AutoPlayer player(5, {0, c.declines, c.hazards});
        // The player's trigger contacts, as the run's record hands them on.
        Watchers::triggerEnter = [&player](Behaviour* b, Component* other) {
            auto* runner = dynamic_cast<LevelCharacter*>(b);
            if (runner && runner->isPlayer) player.PlayerTrigger(other);
        };
        bool shielded = false;
        const int32_t coins = root->saveManager->CurrMoney();
        int32_t coinsAtResult = -1;
        // A hazard run into is progress on the frame she meets it.
        int32_t hazardsSeen = 0;
        bool metAsProgress = true;
        const std::optional<LevelReport> r = PlayLevel(player, [&] {
            if (const std::optional<LevelReport> now = player.Unfinished(); now && now->hazardsMet > hazardsSeen) {
                hazardsSeen = now->hazardsMet;
                metAsProgress = metAsProgress && player.idleSeconds() == 0;
            }
            if (LevelCharacter* girl = root->mainUI->levelPlayer.get(); girl && girl->hasHuDun) shielded = true;
            if (coinsAtResult < 0 && root->levelResultUI->gameObject()->activeInHierarchy())
                coinsAtResult = root->saveManager->CurrMoney();
        });
        Watchers::triggerEnter = nullptr;
        ASSERT_TRUE(r) << "the level never ended";
        EXPECT_TRUE(r->ended);
        EXPECT_EQ(reviveSeen, c.revive);
        // The bomb that knocks her out is run into once, whether she gives up or a video revives her on the spot.
        EXPECT_EQ(r->hazardsMet, c.revive ? 1 : 0);
        EXPECT_TRUE(metAsProgress);
        if (c.shielded >= 0) {
            EXPECT_EQ(shielded, c.shielded == 1);
        }
        // The shield or the revive screen, and the result's coin video at least.
        EXPECT_GE(c.declines == 0 ? r->videosTaken : r->videosDeclined, 2);
        EXPECT_EQ(c.declines == 0 ? r->videosDeclined : r->videosTaken, 0);
        if (c.revive && c.declines == 1) {
            EXPECT_TRUE(Told(*r, "gave up"));
            EXPECT_FALSE(r->won);
            EXPECT_EQ(root->saveManager->CurrMoney(), coinsAtResult + 25) << "the fail result's no-thanks coins";
        }
        if (c.revive && c.declines == 0) {
            EXPECT_TRUE(Told(*r, "revived") ? shielded : Told(*r, "skipped the level by video"));
            EXPECT_TRUE(r->won);
        }
        EXPECT_GT(root->saveManager->CurrMoney(), coins);
        EXPECT_EQ(GameErrors(capture), 0);
        World::Reset();
        foundationtest::ResetGameStatics();
    }
}

// The rating prompt: a star unless the prompt is declined, then closed.
TEST_F(AutoPlayerChoices, TheRatingPromptGetsAStarOrIsClosed) {
    for (const float declines : {0.0f, 1.0f}) {
        SCOPED_TRACE(declines);
        BootAt(2);
        std::string pressed;
        for (const char* name : {"btn_oneStar", "btn_fiveStar", "btn_close"}) {
            Transform* b = root->haoPingUI->transform()->Find(std::string("panel/") + name);
            ASSERT_NE(b, nullptr) << name;
            b->gameObject()->GetComponent<Button>()->onClick.AddListener([&pressed, name] { pressed = name; });
        }
        // It opens over the result screen, alone on top.
        root->mainUI->gameObject()->SetActive(false);
        root->haoPingUI->gameObject()->SetActive(true);
        AutoPlayer player(5, {0, declines, 0});
        Input::SetSource(player.input());
        for (int frame = 0; frame < 100 && root->haoPingUI->gameObject()->activeInHierarchy(); ++frame) {
            World::Step(0.02f);
            player.Tick();
        }
        Input::SetSource(nullptr);
        EXPECT_FALSE(root->haoPingUI->gameObject()->activeInHierarchy());
        if (declines == 0)
            EXPECT_TRUE(pressed == "btn_oneStar" || pressed == "btn_fiveStar") << pressed;
        else
            EXPECT_EQ(pressed, "btn_close");
        World::Reset();
        foundationtest::ResetGameStatics();
    }
}

// A level lost is played again; on a layout with the start screen's help she asks for it then, unless she declines
// its video, and the helper sprite flies with her.
TEST_F(AutoPlayerChoices, TheStartScreensHelpOnALevelLost) {
    BootAt(10);
    AutoPlayer player(5, {1, 1, 0});  // every gate wrong, no video retry: the catwalk is lost
    std::optional<LevelReport> first = PlayLevel(player);
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->won) << LevelLine(1, *first);
    EXPECT_TRUE(Told(*first, "no video retry"));
    EXPECT_FALSE(Told(*first, "took the help video"));
    player.choices().declines = 0;
    bool sprite = false;
    std::optional<LevelReport> again = PlayLevel(player, [&] {
        if (LevelCharacter* girl = root->mainUI->levelPlayer.get(); girl && girl->fuZhuJingLingObj) sprite = true;
    });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->counter, 10);
    EXPECT_TRUE(Told(*again, "took the help video"));
    EXPECT_TRUE(sprite);
}

// The tip the tip screen shows now, if any.
std::string TipShown(ProjectStart* root) {
    Transform* panel = root->tipUI->transform()->Find("tipPanel");
    for (Transform* tip : panel->children())
        if (tip->gameObject()->activeInHierarchy()) return tip->gameObject()->name;
    return "";
}

// The asides, with every place taken or none: on the start screen the locked car levels' icon, which tells they are
// locked; after the first wrong gate the HUD's restart, which plays the level again from its start in one line,
// unless a tester's developer panel lies over it.
TEST_F(AutoPlayerChoices, TheLockedIconAndTheRestartAreAsidesOfTheSeed) {
    for (const auto& [asides, panel] : {std::pair{0.0f, false}, std::pair{1.0f, false}, std::pair{1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << asides << (panel ? ", the developer panel up" : ""));
        LogCapture capture;
        MyGameManager::test_isOpenTestUI = panel;
        BootAt(2);
        AutoPlayer player(5, {1, 1, 0, asides});  // every gate wrong
        std::set<std::string> tips;
        int starts = 0;
        Ref<GameObject> level;
        std::optional<LevelReport> r = PlayLevel(player, [&] {
            if (const std::string tip = TipShown(root); !tip.empty()) tips.insert(tip);
            if (root->gameUI->gameObject()->activeInHierarchy() && root->mainUI->levelObj != level) {
                level = root->mainUI->levelObj;
                ++starts;
            }
        });
        ASSERT_TRUE(r);
        const bool taken = asides == 1;
        EXPECT_EQ(Told(*r, "pressed the locked car levels' icon"), taken) << LevelLine(1, *r);
        EXPECT_EQ(tips.count("tip_lockCarlevel_en") > 0, taken);
        EXPECT_EQ(Told(*r, "restarted the level"), taken && !panel);
        EXPECT_EQ(starts, taken && !panel ? 2 : 1) << "the level's starts";
        EXPECT_EQ(r->counter, 2);
        EXPECT_TRUE(r->ended);
        EXPECT_EQ(GameErrors(capture), 0);
        World::Reset();
        foundationtest::ResetGameStatics();
    }
}

// With no key left and the key video declined, a box pressed tells that keys are short (in the line of the level
// that follows); then back.
TEST_F(AutoPlayerChoices, ABoxPressedWithoutAKeyTellsKeysAreShort) {
    BootAt(2);
    root->saveManager->CurrKey(0);
    root->mainUI->gameObject()->SetActive(false);
    root->boxUI->gameObject()->SetActive(true);
    AutoPlayer player(5, {0, 1, 0, 1});
    Input::SetSource(player.input());
    std::set<std::string> tips;
    for (int frame = 0; frame < 500 && root->boxUI->gameObject()->activeInHierarchy(); ++frame) {
        World::Step(0.02f);
        player.Tick();
        if (const std::string tip = TipShown(root); !tip.empty()) tips.insert(tip);
    }
    Input::SetSource(nullptr);
    EXPECT_FALSE(root->boxUI->gameObject()->activeInHierarchy()) << "the box screen was not left";
    EXPECT_EQ(tips.count("tip_shuEBuZu_en"), 1u);
    // Pressed between levels, the aside is told in the line of the level that follows.
    const std::optional<LevelReport> next = PlayLevel(player);
    ASSERT_TRUE(next);
    EXPECT_TRUE(Told(*next, "pressed a box without a key")) << LevelLine(1, *next);
}

// After a level won with three keys, the reward boxes: a key a box, each opened to its prize before the next press;
// with the keys spent, the video for three more once, which opens the other three, unless she declines it; then,
// with a box still shut and no key, as an aside, that box pressed, whose tip says keys are short; then back to the
// start screen.
TEST_F(AutoPlayerChoices, TheRewardBoxesAfterALevelOneKeyABox) {
    for (const float declines : {0.0f, 1.0f}) {
        SCOPED_TRACE(declines);
        LogCapture capture;
        BootAt(2);
        root->saveManager->CurrKey(3);
        AutoPlayer player(5, {0, declines, 0, 1});
        ASSERT_TRUE(PlayLevel(player));
        Input::SetSource(player.input());
        KO_BoxUI* boxes = root->boxUI.get();
        bool shown = false, pressedWhileOpening = false;
        std::set<std::string> tips;
        for (int frame = 0; frame < 3000 && !(shown && root->mainUI->gameObject()->activeInHierarchy()); ++frame) {
            const bool opening = boxes->gameObject()->activeInHierarchy() && !boxes->canClickAddMoney;
            World::Step(0.02f);
            player.Tick();
            if (!boxes->gameObject()->activeInHierarchy()) continue;
            shown = true;
            pressedWhileOpening = pressedWhileOpening || (opening && Input::GetMouseButtonDown(0));
            for (Transform* tip : root->tipUI->transform()->Find("tipPanel")->children())
                if (tip->gameObject()->activeInHierarchy()) tips.insert(tip->gameObject()->name);
        }
        Input::SetSource(nullptr);
        ASSERT_TRUE(shown) << "no boxes after the level";
        EXPECT_TRUE(root->mainUI->gameObject()->activeInHierarchy()) << "the boxes were not left";
        int opened = 0;
        for (const Ref<GameObject>& box : boxes->boxs) opened += !box->GetComponent<Button>()->interactable();
        EXPECT_EQ(opened, declines == 0 ? 6 : 3);
        EXPECT_EQ(boxes->boxs.size(), 6u);
        EXPECT_EQ(root->saveManager->CurrKey(), 0);
        EXPECT_FALSE(pressedWhileOpening);
        EXPECT_EQ(tips.count("tip_shuEBuZu_en"), declines == 0 ? 0u : 1u);
        EXPECT_EQ(GameErrors(capture), 0);
        World::Reset();
        foundationtest::ResetGameStatics();
    }
}

// The tutorial of the first level closed by its button at once, before its first pass lets the screen be tapped.
TEST_F(AutoPlayerChoices, TheTutorialClosedByItsButton) {
    Boot();
    root = ProjectStart::Instance.get();
    Steps(48);
    AutoPlayer player(5, {0, 0, 0, 1});
    bool tapAllowedBeforeClose = false;
    std::optional<LevelReport> r = PlayLevel(player, [&] {
        if (root->guideUI->gameObject()->activeInHierarchy() && root->guideUI->canFullScreenClose)
            tapAllowedBeforeClose = true;
    });
    ASSERT_TRUE(r);
    EXPECT_TRUE(Told(*r, "closed the tutorial")) << LevelLine(1, *r);
    EXPECT_FALSE(tapAllowedBeforeClose);
    EXPECT_TRUE(r->ended);
}

// A dance party watched without a tap ends when its song does, its bar not full; tapped, the bar fills and ends it.
TEST_F(AutoPlayerChoices, ADancePartyWatchedToItsEnd) {
    for (const float asides : {0.0f, 1.0f}) {
        SCOPED_TRACE(asides);
        LogCapture capture;
        BootAt(2);
        AutoPlayer player(5, {0, 0, 0, asides});
        float filled = 0;
        bool partySeen = false;
        std::optional<LevelReport> r = PlayLevel(player, [&] {
            if (!root->huDongUI->gameObject()->activeInHierarchy()) return;
            partySeen = true;
            filled = std::max(filled, root->huDongUI->progress);
        });
        ASSERT_TRUE(r);
        EXPECT_TRUE(partySeen);
        EXPECT_EQ(Told(*r, "watched the dance to its end"), asides == 1) << LevelLine(1, *r);
        // The bar creeps up by itself; only taps fill it before the song ends.
        EXPECT_EQ(filled >= 1, asides == 0) << filled;
        EXPECT_TRUE(r->ended);
        EXPECT_EQ(GameErrors(capture), 0);
        World::Reset();
        foundationtest::ResetGameStatics();
    }
}

// On the desktop a person at the keyboard may press a key the game reads, once a level: C while she runs (the game
// logs the camera's offset), K on the result (the lower panel's height), a digit in the dance party (that dance). The
// seeds are picked so that each key is drawn; a phone has no keys.
TEST_F(AutoPlayerChoices, TheDesktopsKeysAreAsidesTheGameAnswers) {
    struct Case {
        int kind;  // the key's draw: 0 C, 1 K, 2 a digit
        const char* told;
        const char* answer;
    };
    for (const Case& c : {Case{0, "pressed the key C", "camera offset: ("},
                          Case{1, "pressed the key K", "downPanel localPosition.y: "}, Case{2, "pressed the dance key ", ""}}) {
        uint64_t seed = 1;
        int digit = 0;
        for (;; ++seed) {
            autoplay::Chooser keys(seed, 9);
            keys.Chance(1);
            if (keys.Pick(3) != c.kind) continue;
            if (c.kind == 2) digit = 1 + keys.Pick(6);
            break;
        }
        SCOPED_TRACE(c.told);
        LogCapture capture;
        BootAt(2);
        AutoPlayer player(seed, {0, 0, 0, 1});
        // Pressed and let go, as a person taps a key: held at most the frame it went down.
        const KeyCode key = c.kind == 0   ? KeyCode::C
                            : c.kind == 1 ? KeyCode::K
                                          : static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit);
        int framesDown = 0;
        std::optional<LevelReport> r = PlayLevel(player, [&] { framesDown += Input::GetKey(key); });
        ASSERT_TRUE(r);
        EXPECT_LE(framesDown, 1);
        const std::string told = c.kind == 2 ? c.told + std::to_string(digit) : c.told;
        EXPECT_TRUE(Told(*r, told)) << LevelLine(1, *r);
        if (c.kind == 2)
            EXPECT_GT(capture.CountExact(std::to_string(digit)), 0);
        else
            EXPECT_TRUE(capture.Contains(c.answer));
        EXPECT_TRUE(r->ended);
        EXPECT_EQ(GameErrors(capture), 0);
        World::Reset();
        foundationtest::ResetGameStatics();
    }
}

// The draws are the seed's: the same seed chooses the same, and a share of 0 or 1 never draws otherwise.
TEST(Chooser, IsRepeatableForASeedAndHoldsToItsShare) {
    autoplay::Chooser a(11, 1), b(11, 1), other(11, 2), edges(11, 3);
    int same = 0, differs = 0, never = 0, always = 0;
    for (int i = 0; i < 200; ++i) {
        const bool x = a.Chance(0.5f);
        same += x == b.Chance(0.5f);
        differs += x != other.Chance(0.5f);
        never += edges.Chance(0);
        always += edges.Chance(1);
    }
    EXPECT_EQ(same, 200);
    EXPECT_GT(differs, 50);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(always, 200);
}

}  // namespace
