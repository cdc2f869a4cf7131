// The autoplayer's home visit, played through the start screen's Home button as `runway play --home` plays it.
#include <gtest/gtest.h>

#include <optional>

#include "app/HomeVisit.h"
#include "engine/ui/Ui.h"
#include "home/KO_ShopUI.h"
#include "screens/KO_Main_GameUI.h"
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
};

TEST_F(HomeVisitRun, GoesHomePaysIntoARingVisitsTheGarageAndComesBack) {
    visit.enabled = true;
    std::optional<std::string> report;
    visit.onReport = [&report](const std::string& line) { report = line; };
    Seconds(1);  // the curtain has closed
    bool wentHome = false;
    for (int frame = 0; frame < 6000 && !report; ++frame) {
        if (!wentHome && visit.WantsHome()) {
            visit.Going();
            Tap(ProjectStart::Instance->mainUI->btn_HomeObj.get());
            wentHome = true;
        }
        visit.Drive(*input);
        World::Step(1.0f / 60);
    }
    ASSERT_TRUE(report) << "the visit did not end";
    KO_SavaManager* state = ProjectStart::Instance->saveManager.get();
    EXPECT_LT(state->CurrMoney(), 1500);
    EXPECT_NE(report->find("paid " + std::to_string(1500 - state->CurrMoney()) + " coins into furniture_"), std::string::npos)
        << *report;
    int32_t paid = 0;
    for (int32_t entry : state->FurnituresCostMoneys()) paid += entry;
    EXPECT_EQ(paid, 1500 - state->CurrMoney());
    // Back loaded "Main" again: the start screen is up over the level, and this level is not visited twice.
    Steps(60);
    EXPECT_TRUE(ProjectStart::Instance->mainUI->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ProjectStart::Instance->mainUI->levelObj);
    EXPECT_FALSE(visit.WantsHome());
}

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
