// The autoplayer's home visit, played through the start screen's Home button as `runway play --home` plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/HomeVisit.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/MyGameManager.h"
#include "home/KO_ShopUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_TipUI.h"
#include "tests/home/HomeWorld.h"

using namespace engine;

namespace {

class HomeVisitRun : public hometest::HomeWorld {
protected:
    // The second level, so that the start screen shows its Home button; the curtain as the game leaves it.
    HomeVisitRun() {
        bootCounter = 2;
        liftCurtain = false;
    }
    void Tap(GameObject* button) {
        Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, button->transform()->position());
        input->PointerDown(at).Wait(1).PointerUp().Wait(1);
    }
    autoplay::HomeVisit visit;
    // Plays the visit from the start screen's Home button until it tells its line (`each` after every frame).
    std::optional<std::string> Visit(const std::function<void()>& each = {}) {
        visit.enabled = true;
        std::optional<std::string> report;
        visit.onReport = [&report](const std::string& line) { report = line; };
        Seconds(1);  // the curtain has closed
        bool wentHome = false;
        for (int frame = 0; frame < 8000 && !report; ++frame) {
            if (!wentHome && visit.WantsHome()) {
                visit.Going();
                Tap(ProjectStart::Instance->mainUI->btn_HomeObj.get());
                wentHome = true;
            }
            visit.Drive(*input);
            World::Step(1.0f / 60);
            if (each) each();
            if (KO_HomeUI* h = ProjectStart::Instance->homeUI.get(); h && h->house)
                if (Transform* wall = h->house->transform()->Find("cheKuWalls/cheKuSideWall_old"))
                    if (auto* r = wall->gameObject()->GetComponent<MeshRenderer>(); r && r->sharedMaterial())
                        if (r->sharedMaterial()->name == "touMing_oldWall_material_1" && !wallSeenThrough) {
                            wallSeenThrough = true;
                            wallSeenAt = Time::time;
                        }
        }
        return report;
    }
    // Once a visit is over, with the start screen back: the Shop button, then the shop visit until it tells its
    // line (none when the start screen does not want the shop).
    std::optional<std::string> Shop(const std::function<void()>& each = {}) {
        std::optional<std::string> report;
        visit.onReport = [&report](const std::string& line) { report = line; };
        if (!visit.WantsShop()) return report;
        visit.GoingShopping();
        Tap(ProjectStart::Instance->mainUI->btn_ShopObj.get());
        for (int frame = 0; frame < 3000 && !report; ++frame) {
            visit.Drive(*input);
            World::Step(1.0f / 60);
            if (each) each();
        }
        return report;
    }
    bool wallSeenThrough = false;
    float wallSeenAt = 0;  // the game time she first stood behind the wall
};

int32_t FurniturePaid(KO_SavaManager* state) {
    int32_t paid = 0;
    for (int32_t entry : state->FurnituresCostMoneys()) paid += entry;
    return paid;
}

// The visit pays into the first ring still open, stands in the free-coin ring for its video unless it says no to
// it, walks into the garage and presses Back, which loads "Main" again with the start screen up over the level.
class HomeVisitDeclining : public HomeVisitRun, public ::testing::WithParamInterface<float> {};

TEST_P(HomeVisitDeclining, GoesHomePaysIntoARingVisitsTheGarageAndComesBack) {
    const float declines = GetParam();
    visit.Choose(3, declines);
    const std::optional<std::string> report = Visit();
    ASSERT_TRUE(report) << "the visit did not end";
    KO_SavaManager* state = ProjectStart::Instance->saveManager.get();
    const int32_t paid = FurniturePaid(state);
    const int32_t videoCoins = declines == 0 ? 400 : 0;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(paid, 1500 + videoCoins - state->CurrMoney());
    EXPECT_NE(report->find("paid " + std::to_string(paid) + " coins into furniture_"), std::string::npos) << *report;
    EXPECT_NE(report->find(declines == 0 ? ", took the free-coin video, " : ", left the free-coin video, "),
              std::string::npos)
        << *report;
    EXPECT_EQ(visit.TakeVideoCounts(), (declines == 0 ? std::pair{1, 0} : std::pair{0, 1}));
    EXPECT_TRUE(wallSeenThrough) << "she walked behind the garage's side wall";
    // Without the aside she presses Back there: the start screen is loaded again in a moment.
    EXPECT_LT(Time::time - wallSeenAt, 3);
    Steps(60);
    EXPECT_TRUE(ProjectStart::Instance->mainUI->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ProjectStart::Instance->mainUI->levelObj);
    EXPECT_FALSE(visit.WantsHome());  // this level is not visited twice
}

INSTANTIATE_TEST_SUITE_P(TakingOrDecliningTheVideo, HomeVisitDeclining, ::testing::Values(0.0f, 1.0f));

// As an aside she stays a while behind the garage's side wall before Back (the animals go their rounds).
TEST_F(HomeVisitRun, StaysAWhileByTheGarageAsAnAside) {
    visit.Choose(3, 0, 1);
    const std::optional<std::string> report = Visit();
    ASSERT_TRUE(report) << "the visit did not end";
    EXPECT_NE(report->find(", walked into the garage and along its cars, stayed a while watching the animals, back "
                           "to the start screen"),
              std::string::npos)
        << *report;
    ASSERT_TRUE(wallSeenThrough);
    EXPECT_GT(Time::time - wallSeenAt, 25);
}

// The next level's visit tells only what it did itself: with every ring paid since, there is no ring to pay (not
// the one the last visit paid into), and its free-coin video is told once.
TEST_F(HomeVisitRun, TheNextLevelsVisitTellsOnlyItsOwnSteps) {
    visit.Choose(3, 1);
    ASSERT_TRUE(Visit()) << "the first visit did not end";
    Steps(60);
    KO_SavaManager* state = ProjectStart::Instance->saveManager.get();
    const int32_t prices[] = {2000, 800, 1000, 1200, 600, 1500};
    for (int32_t i = 0; i < 6; ++i) state->SetFurnituresCostMoneys(i, prices[i]);
    state->CurrMoney(0);
    state->CuurrLevel(3);
    const std::optional<std::string> report = Visit();
    ASSERT_TRUE(report) << "the second visit did not end";
    EXPECT_EQ(*report, "home visit before level 1 (counter 3): no ring to pay, left the free-coin video, walked into the "
                       "garage and along its cars, back to the start screen");
}

// A visit that cannot go on (she is held where she stands, short of the first ring) is cut short after a minute:
// the finger comes up and Back takes her to the start screen.
TEST_F(HomeVisitRun, AVisitThatCannotGoOnIsCutShortByBack) {
    visit.Choose(3, 1);
    std::optional<Vector3> held;
    const std::optional<std::string> report = Visit([&] {
        ProjectStart* now = ProjectStart::Instance.get();
        KO_HomeUI* home = now ? now->homeUI.get() : nullptr;
        if (!home || !home->gameObject()->activeInHierarchy()) return;
        Transform* girl = now->homeScene->GetComponentInChildren<HomeCharacter>(true)->player->transform();
        if (!held) held = girl->position();
        girl->position(*held);
    });
    ASSERT_TRUE(report) << "the visit did not end";
    EXPECT_EQ(report->rfind("home visit before level 1 (counter 2): paid 0 coins into furniture_", 0), 0u) << *report;
    EXPECT_NE(report->find(", out of time on the way, back to the start screen"), std::string::npos) << *report;
    EXPECT_EQ(report->find("along its cars"), std::string::npos) << *report;
    EXPECT_EQ(FurniturePaid(ProjectStart::Instance->saveManager.get()), 0);
    Steps(60);
    EXPECT_TRUE(ProjectStart::Instance->mainUI->gameObject()->activeInHierarchy());
}

// With every coin paid into the furniture and a free-coin video that fails, she stands in the ring with nothing to
// show for it: the visit takes the way on without the video.
TEST_F(HomeVisitRun, TakesTheWayOnWhenTheFreeCoinVideoFailsWithNoCoinsLeft) {
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    MyGameManager::isTest_watchVedioFail = true;
    save->CurrMoney(0);
    visit.Choose(3, 0);
    const std::optional<std::string> report = Visit();
    ASSERT_TRUE(report) << "the visit did not end";
    EXPECT_NE(report->find(", the free-coin ring gave nothing, walked into the garage"), std::string::npos) << *report;
    EXPECT_EQ(ProjectStart::Instance->saveManager->CurrMoney(), 0);  // "Main" was loaded again: a new state
}

// A home the game opens by itself, a reveal pending: visited when visits are asked for, else left by Back once the
// reveal has played; either way the start screen comes back.
class HomeOpenedByTheGame : public HomeVisitRun, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeOpenedByTheGame, IsVisitedOrLeftAndTheStartScreenComesBack) {
    const bool visits = GetParam();
    visit.Choose(3, 1);
    visit.enabled = visits;
    std::optional<std::string> report;
    visit.onReport = [&report](const std::string& line) { report = line; };
    Seconds(1);
    save->hasGet_wuGui(1);
    root->homeUI->isAutoShow_wuGui = true;
    root->mainUI->Btn_Home(false);  // as the start screen does with a reveal pending and the switch on
    // Whether the turtle stood revealed, her smoke gone, on the last frame the home was up.
    bool revealedAtBack = false;
    for (int frame = 0; frame < 8000 && !report; ++frame) {
        visit.Drive(*input);
        World::Step(1.0f / 60);
        KO_HomeUI* now = ProjectStart::Instance ? ProjectStart::Instance->homeUI.get() : nullptr;
        if (now && now->gameObject()->activeInHierarchy() && now->wuGui) {
            Transform* model = now->wuGui->transform()->Find("wuGui");
            Transform* smoke = now->wuGui->transform()->Find("tx_smoke");
            revealedAtBack = model && model->gameObject()->activeInHierarchy() &&
                             !(smoke && smoke->gameObject()->activeInHierarchy());
        }
    }
    ASSERT_TRUE(report) << "the home was never left";
    EXPECT_TRUE(revealedAtBack) << "Back came before the reveal had played";
    EXPECT_EQ(report->rfind(visits ? "home opened by the game and visited before level 1 (counter 2): paid "
                                   : "home opened by the game before level 1 (counter 2): left it after its reveal",
                            0),
              0u)
        << *report;
    Steps(60);
    EXPECT_TRUE(ProjectStart::Instance->mainUI->gameObject()->activeInHierarchy());
    EXPECT_FALSE(ProjectStart::Instance->homeUI->gameObject()->activeInHierarchy());
    EXPECT_FALSE(visit.WantsHome());  // a visited level counter is not visited again
}

INSTANTIATE_TEST_SUITE_P(VisitsAskedForOrNot, HomeOpenedByTheGame, ::testing::Bool());

// With the furniture paid and the coins for it, the visit buys a shark at the shark ring, which then swims.
TEST_F(HomeVisitRun, BuysASharkOnceTheFurnitureIsPaid) {
    const int32_t prices[] = {2000, 800, 1000, 1200, 600, 1500};
    for (int32_t i = 0; i < 6; ++i) save->SetFurnituresCostMoneys(i, prices[i]);
    save->CurrMoney(8000);
    visit.Choose(3, 1);
    const std::optional<std::string> report = Visit();
    ASSERT_TRUE(report) << "the visit did not end";
    EXPECT_NE(report->find("no ring to pay, left the free-coin video, bought shark 1, walked into the garage and "
                           "along its cars"),
              std::string::npos)
        << *report;
    KO_SavaManager* state = ProjectStart::Instance->saveManager.get();
    EXPECT_EQ(state->HasUpdateShaYu(), 1);
    EXPECT_LE(state->CurrMoney(), 8000 - 5000);
}

// Back at the start screen the visit opens the dance shop, buys the dance the coins pay for, takes the coin video
// and goes back to the start screen; with every dance owned it stays away.
TEST_F(HomeVisitRun, BuysADanceInTheShopAndComesBack) {
    visit.Choose(3, 0);
    ASSERT_TRUE(Visit());
    Steps(60);
    KO_SavaManager* state = ProjectStart::Instance->saveManager.get();
    const int32_t coins = state->CurrMoney();
    ASSERT_TRUE(visit.WantsShop());
    const std::optional<std::string> report = Shop();
    ASSERT_TRUE(report) << "the shop visit did not end";
    EXPECT_EQ(*report, "shop visit before level 1 (counter 2): bought dance 2 for 300 coins, took the coin video, back to the start "
                       "screen");
    EXPECT_EQ(state->CurrDance(), 2);
    EXPECT_EQ(state->CurrMoney(), coins - 300 + 400);
    EXPECT_TRUE(ProjectStart::Instance->mainUI->gameObject()->activeInHierarchy());
    EXPECT_FALSE(visit.WantsShop());  // once a level counter
    state->OwnDancesStr("1_2_3_4_5_6");
    state->CuurrLevel(3);
    EXPECT_FALSE(visit.WantsShop());  // nothing left to get
}

// Where the coins buy no dance, the shop's video dance is the one to get: she takes its video and owns the dance,
// says no to it, or takes a video that fails and gets nothing; each offer is counted as taken, declined or failed.
struct VideoDanceCase {
    const char* name;
    float declines;
    bool videosFail;
    const char* line;
    std::pair<int32_t, int32_t> takenAndDeclined;
    int32_t failed;
};
void PrintTo(const VideoDanceCase& c, std::ostream* os) { *os << c.name; }

class ShopVideoDance : public HomeVisitRun, public ::testing::WithParamInterface<VideoDanceCase> {};

TEST_P(ShopVideoDance, IsTakenLeftOrGivesNothing) {
    const VideoDanceCase& c = GetParam();
    visit.Choose(3, c.declines);
    ASSERT_TRUE(Visit());
    Steps(60);
    visit.TakeVideoCounts();
    visit.TakeFailedCount();
    MyGameManager::isTest_Simulate_watchVedioTime = c.videosFail;
    MyGameManager::isTest_watchVedioFail = c.videosFail;
    ProjectStart::Instance->saveManager->CurrMoney(0);
    const std::optional<std::string> report = Shop();
    ASSERT_TRUE(report) << "the shop visit did not end";
    EXPECT_EQ(*report, "shop visit before level 1 (counter 2): " + std::string(c.line) + ", back to the start screen");
    EXPECT_EQ(visit.TakeVideoCounts(), c.takenAndDeclined);
    EXPECT_EQ(visit.TakeFailedCount(), c.failed);
    const std::vector<int32_t> owned = ProjectStart::Instance->saveManager->OwnDancesList();
    EXPECT_EQ(std::count(owned.begin(), owned.end(), 5), c.declines == 0 && !c.videosFail ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    TakenDeclinedOrFailed, ShopVideoDance,
    ::testing::Values(VideoDanceCase{"taken", 0, false, "took the video of dance 5, took the coin video", {2, 0}, 0},
                      VideoDanceCase{"declined", 1, false, "left the video of dance 5, left the coin video", {0, 2}, 0},
                      VideoDanceCase{"failed", 0, true, "the video of dance 5 gave nothing, the coin video gave nothing",
                                     {0, 0}, 2}),
    [](const ::testing::TestParamInfo<VideoDanceCase>& info) { return std::string(info.param.name); });

// A shop visit with its aside, a dance pressed first: a coin dance dearer than her coins, whose tip says so, or one
// she owns and does not dance now; she then buys the dance her coins pay for, and dances it.
struct AsideCase {
    const char* name;
    const char* owned;
    int32_t dancing, coins;
    const char* line;
    int32_t bought;
};
void PrintTo(const AsideCase& c, std::ostream* os) { *os << c.name; }

class ShopAside : public HomeVisitRun, public ::testing::WithParamInterface<AsideCase> {};

TEST_P(ShopAside, PressesADanceFirst) {
    const AsideCase& c = GetParam();
    visit.Choose(3, 1, 1);
    ASSERT_TRUE(Visit());
    Steps(60);
    KO_SavaManager* state = ProjectStart::Instance->saveManager.get();
    state->OwnDancesStr(c.owned);
    state->CurrDance(c.dancing);
    state->CurrMoney(c.coins);
    bool tooDearTip = false;
    const std::optional<std::string> report = Shop([&] {
        if (Transform* tip = ProjectStart::Instance->tipUI->transform()->Find("tipPanel/tip_shuEBuZu_en"))
            tooDearTip = tooDearTip || tip->gameObject()->activeInHierarchy();
    });
    ASSERT_TRUE(report) << "the shop visit did not end";
    EXPECT_EQ(*report, "shop visit before level 1 (counter 2): " + std::string(c.line) +
                           ", left the coin video, back to the start screen");
    EXPECT_EQ(tooDearTip, c.coins < 600);
    EXPECT_EQ(state->CurrDance(), c.bought);
}

// Dance 2 costs 300 coins, dance 3 600.
INSTANTIATE_TEST_SUITE_P(
    TooDearOrOwned, ShopAside,
    ::testing::Values(AsideCase{"tooDear", "1", 1, 400, "pressed dance 3, too dear, bought dance 2 for 300 coins", 2},
                      AsideCase{"owned", "1_2", 2, 100000, "chose dance 1, which she owns, bought dance 3 for 600 coins", 3}),
    [](const ::testing::TestParamInfo<AsideCase>& info) { return std::string(info.param.name); });

TEST_F(HomeVisitRun, StaysAwayWhenNotAskedForAndOnTheFirstLevel) {
    EXPECT_FALSE(visit.WantsHome());  // not asked for
    visit.enabled = true;
    EXPECT_TRUE(visit.WantsHome());
    root->mainUI->showLevelNum = 1;
    EXPECT_FALSE(visit.WantsHome());
}

}  // namespace

namespace {

// The start screen's Home and Shop buttons, as a player presses them.
class StartScreenButtons : public hometest::HomeWorld {
protected:
    StartScreenButtons() {
        bootCounter = 3;
        liftCurtain = false;
    }
    void SetUp() override {
        HomeWorld::SetUp();
        Seconds(1);  // the curtain has closed over the loaded level
        main = root->mainUI.get();
    }
    void Tap(GameObject* button) {
        Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, button->transform()->position());
        input->PointerDown(at).Wait(1).PointerUp().Wait(1);
        Steps(3);
    }
    KO_MainUI* main = nullptr;
};

TEST_F(StartScreenButtons, HomeLeavesTheLevelBehindTheLoadingScreenAndBackComesToTheNextLevel) {
    ASSERT_TRUE(main->levelObj);
    ASSERT_FALSE(root->loadingUI_game->gameObject()->activeSelf());
    Tap(main->btn_HomeObj.get());
    // The first press after the screen's creation goes through the loading screen.
    EXPECT_TRUE(root->loadingUI_game->gameObject()->activeSelf());
    EXPECT_TRUE(main->levelObj);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    Seconds(1);
    EXPECT_FALSE(main->levelObj);
    EXPECT_FALSE(main->gameObject()->activeSelf());
    EXPECT_FALSE(root->levelScene->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_TRUE(root->homeScene->activeSelf());
    Seconds(2);
    EXPECT_FALSE(root->loadingUI_game->gameObject()->activeSelf());  // the home closed it

    Ref<ProjectStart> before(root);
    Tap(home->upUIPanel->transform()->Find("btn_back")->gameObject());
    Seconds(2);
    EXPECT_FALSE(before);  // "Main" was loaded again
    ProjectStart* again = ProjectStart::Instance.get();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->mainUI->gameObject()->activeSelf());
    EXPECT_TRUE(again->mainUI->levelObj);
    EXPECT_FALSE(again->homeUI->gameObject()->activeSelf());
    EXPECT_EQ(again->mainUI->showLevelNum, 3);
}

TEST_F(StartScreenButtons, ShopLeavesTheLevelAndItsBackLoadsItAgain) {
    Tap(main->btn_ShopObj.get());
    EXPECT_FALSE(main->levelObj);
    EXPECT_FALSE(main->gameObject()->activeSelf());
    EXPECT_FALSE(root->levelScene->activeSelf());
    EXPECT_TRUE(root->shopUI->gameObject()->activeSelf());
    Tap(root->shopUI->upUIPanel->transform()->Find("btn_back")->gameObject());
    Seconds(1.5f);
    EXPECT_FALSE(root->shopUI->gameObject()->activeSelf());
    EXPECT_TRUE(main->gameObject()->activeSelf());
    EXPECT_TRUE(main->levelObj);
    EXPECT_TRUE(root->levelScene->activeSelf());
}

}  // namespace
