#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Application.h"
#include "engine/render/Render.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

// The scene is loaded and started, and the start-up's own opening has run its action.
class Loading : public GameWorld {
protected:
    LoadingUI_game* ui = nullptr;
    void SetUp() override {
        GameWorld::SetUp();
        Boot();
        Steps(48);
        ui = ProjectStart::Instance->loadingUI_game.get();
        ASSERT_NE(ui, nullptr);
    }
    // Fixed steps until the action runs; answers how many it took (0 when it never did).
    int StepsUntil(bool& ran, int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (ran) return i;
        }
        return 0;
    }
};

TEST_F(Loading, TheActionRunsOnceOnThe47thStepAndTheBarHolds) {
    int runs = 0;
    bool ran = false;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [&] {
        ++runs;
        ran = true;
    });
    EXPECT_EQ(ui->curProgress, 0.0f);
    EXPECT_EQ(ui->progressValImg->fillAmount(), 0.0f);  // the start-up's opening had filled it
    EXPECT_EQ(ui->progrossText->text(), "0%");
    EXPECT_EQ(StepsUntil(ran), 47);
    Steps(20);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ui->progressValImg->fillAmount(), 0.7f);
    EXPECT_EQ(ui->progrossText->text(), "70%");
}

TEST_F(Loading, ANullActionRisesAndHolds) {
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    Steps(60);
    EXPECT_EQ(ui->curProgress, 0.7f);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
}

TEST_F(Loading, OpeningAgainDropsTheOldAction) {
    bool oldRan = false, newRan = false;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [&] { oldRan = true; });
    Steps(20);
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [&] { newRan = true; });
    EXPECT_EQ(ui->curProgress, 0.0f);
    EXPECT_EQ(StepsUntil(newRan), 47);
    EXPECT_FALSE(oldRan);
}

TEST_F(Loading, AnActionThatOpensTheScreenAgainKeepsTheNewAction) {
    bool second = false;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [&] {
        ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [&] { second = true; });
    });
    Steps(47);
    EXPECT_FALSE(second);
    EXPECT_EQ(StepsUntil(second), 47);
}

TEST_F(Loading, FastLookRunsTheActionOnThe7thStep) {
    MyGameManager::isFastLookLevelMode = true;
    bool ran = false;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [&] { ran = true; });
    EXPECT_EQ(StepsUntil(ran), 7);
    EXPECT_EQ(ui->curProgress, 0.1f);
}

TEST_F(Loading, TheEndAnimationOpensTheCurtainThenHidesTheScreen) {
    // The start screen has begun to open the curtain of start-up: close it again.
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    Vector3 upStart = ui->bg_up->transform()->localPosition();
    Vector3 downStart = ui->bg_down->transform()->localPosition();
    // Closed, each curtain covers its half of the screen: they meet in the middle.
    auto edge = [](GameObject* curtain, float side) {
        auto* rect = dynamic_cast<RectTransform*>(curtain->transform());
        return rect->localPosition().y + side * rect->sizeDelta().y / 2;
    };
    EXPECT_EQ(edge(ui->bg_up.get(), -1), 0.0f);
    EXPECT_EQ(edge(ui->bg_down.get(), 1), 0.0f);
    ProjectCommonFun::HideLoadingUI();
    EXPECT_TRUE(ui->isPlayingAni);
    EXPECT_FALSE(ui->startShowPanel->activeSelf());
    EXPECT_FALSE(ui->clickBgDang->activeSelf());
    EXPECT_TRUE(ui->allLoopBgTweens.empty());
    World::RunFrames(10, 0.05f);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    // Half way, each curtain is on its way off the screen, towards its end marker.
    EXPECT_GT(ui->bg_up->transform()->localPosition().y, upStart.y);
    EXPECT_LT(ui->bg_down->transform()->localPosition().y, downStart.y);
    World::RunFrames(12, 0.05f);
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_FALSE(ui->isPlayingAni);
    EXPECT_EQ(ui->bg_up->transform()->localPosition().y, ui->bg_up_endLocalPosPoint->transform()->localPosition().y);
    EXPECT_TRUE(ui->allTweens.empty());
    // Closed: a second close does nothing; opening puts the curtains back.
    ProjectCommonFun::HideLoadingUI();
    EXPECT_FALSE(ui->isPlayingAni);
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    EXPECT_EQ(ui->bg_up->transform()->localPosition(), upStart);
    EXPECT_TRUE(ui->clickBgDang->activeSelf());
    EXPECT_TRUE(ui->startShowPanel->activeSelf());
}

// Opened again half way through its end animation, the screen starts afresh: both curtains closed, and stay so.
TEST_F(Loading, OpeningDuringTheEndAnimationStopsTheCurtains) {
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    Vector3 upStart = ui->bg_up->transform()->localPosition();
    Vector3 downStart = ui->bg_down->transform()->localPosition();
    ProjectCommonFun::HideLoadingUI();
    World::RunFrames(10, 0.05f);
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    World::RunFrames(20, 0.05f);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    EXPECT_EQ(ui->bg_up->transform()->localPosition(), upStart);
    EXPECT_EQ(ui->bg_down->transform()->localPosition(), downStart);
}

TEST_F(Loading, ThresholdReachedDuringTheEndAnimationStillRunsTheAction) {
    bool ran = false;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [&] { ran = true; });
    Steps(10);
    ProjectCommonFun::HideLoadingUI();
    // 1 s of curtain is 50 fixed steps: the bar reaches its threshold on the way.
    Steps(40);
    EXPECT_TRUE(ran);
}

TEST_F(Loading, LogosAndNoticesFollowTheBuildAndPlatform) {
    GameObject* logos = ui->logos.get();
    auto shown = [&](const char* name) { return logos->transform()->Find(name)->gameObject()->activeSelf(); };
    EXPECT_TRUE(shown("duoLiWen"));
    EXPECT_FALSE(shown("suoMiKeBo"));

    MyGameManager::curLogoName = LogoName::suoMiKeLa;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    EXPECT_TRUE(shown("suoMiKeBo"));
    EXPECT_FALSE(shown("duoLiWen"));

    MyGameManager::curLogoName = LogoName::empty;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    EXPECT_TRUE(logos->activeSelf());
    EXPECT_FALSE(shown("duoLiWen") || shown("suoMiKeBo") || shown("fenGuLuoTa"));

    MyGameManager::isHideLogo = true;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    EXPECT_FALSE(logos->activeSelf());

    // In the editor the notices follow the test platform: the OPPO mini game shows both. A notice shown has its
    // words.
    auto worded = [](GameObject* notice) {
        const Text* text = notice->GetComponentInChildren<Text>();
        return text && !text->text().empty();
    };
    Application::platform(RuntimePlatform::WindowsEditor);
    MyGameManager::testPlatform = RunningPlatform::OppoMiniGame;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    EXPECT_TRUE(ui->nianLing->activeSelf());
    EXPECT_TRUE(ui->jianKangXinXi_oppo->activeSelf());
    EXPECT_TRUE(worded(ui->jianKangXinXi_oppo.get()));
    EXPECT_FALSE(ui->weChatInfos->activeSelf());
    MyGameManager::testPlatform = RunningPlatform::WeChatMiniGame;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    EXPECT_TRUE(ui->nianLing->activeSelf());
    EXPECT_FALSE(ui->jianKangXinXi_oppo->activeSelf());
    EXPECT_TRUE(ui->weChatInfos->activeSelf());
    EXPECT_TRUE(worded(ui->weChatInfos.get()));
    MyGameManager::testPlatform = RunningPlatform::Android_Overseas;
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    EXPECT_FALSE(ui->nianLing->activeSelf());
    EXPECT_FALSE(ui->jianKangXinXi_oppo->activeSelf());
}

TEST_F(Loading, TheBackgroundTilesDriftDownTheirCycle) {
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    ui->oneStepTime = 50;
    Vector3 p1 = ui->p1_start_worldPos, p2 = ui->p2_start_worldPos, p3 = ui->p3_start_worldPos;
    EXPECT_EQ(ui->p1->transform()->position(), p1);
    EXPECT_EQ(ui->d3->transform()->position(), p3);
    // Half a leg: p2 half way to P1, p3 half way to P2; p1 stays.
    World::RunFrames(250, 0.1f);
    EXPECT_NEAR(ui->p2->transform()->position().y, (p1.y + p2.y) / 2, 1.0f);
    EXPECT_NEAR(ui->p3->transform()->position().y, (p2.y + p3.y) / 2, 1.0f);
    EXPECT_EQ(ui->p1->transform()->position(), p1);
    // At 75 s p2 has reached P1 and runs its cycle from P3 (half way to P2); p3 is half way from P2 to P1.
    World::RunFrames(500, 0.1f);
    EXPECT_NEAR(ui->p2->transform()->position().y, (p2.y + p3.y) / 2, 1.0f);
    EXPECT_NEAR(ui->p3->transform()->position().y, (p1.y + p2.y) / 2, 1.0f);
    EXPECT_NEAR(ui->d2->transform()->position().y, (p2.y + p3.y) / 2, 1.0f);
    // Opened again, every tile starts from its place: the p and d of a column together.
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    const std::pair<GameObject*, Vector3> places[] = {{ui->p1.get(), p1}, {ui->d1.get(), p1}, {ui->p2.get(), p2},
                                                      {ui->d2.get(), p2}, {ui->p3.get(), p3}, {ui->d3.get(), p3}};
    for (const auto& [tile, at] : places) EXPECT_EQ(tile->transform()->position(), at) << tile->name;
    // Only the new cycle moves them: 35 s on, p2 is 70% down its first leg and p3 down its own.
    World::RunFrames(350, 0.1f);
    EXPECT_NEAR(ui->p2->transform()->position().y, p2.y + 0.7f * (p1.y - p2.y), 1.0f);
    EXPECT_NEAR(ui->p3->transform()->position().y, p3.y + 0.7f * (p2.y - p3.y), 1.0f);
}

// The places are the content's, a screen apart and rising; the d column drifts with the p one; each tile starts
// its cycle again from P3, and the end animation stops them all.
TEST_F(Loading, TheTilesCycleAgainAndStopForTheEndAnimation) {
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    Vector3 p1 = ui->p1_start_worldPos, p2 = ui->p2_start_worldPos, p3 = ui->p3_start_worldPos;
    EXPECT_GT(p2.y, p1.y);
    EXPECT_FLOAT_EQ(p3.y - p2.y, p2.y - p1.y);
    World::RunFrames(250, 0.1f);
    EXPECT_NEAR(ui->d3->transform()->position().y, (p2.y + p3.y) / 2, 1.0f);
    // At 125 s p3 is on its second cycle, half way from P3 to P2; p2 half way down its leg to P1.
    World::RunFrames(1000, 0.1f);
    EXPECT_NEAR(ui->p3->transform()->position().y, (p2.y + p3.y) / 2, 1.0f);
    EXPECT_NEAR(ui->d3->transform()->position().y, (p2.y + p3.y) / 2, 1.0f);
    EXPECT_NEAR(ui->p2->transform()->position().y, (p1.y + p2.y) / 2, 1.0f);
    ProjectCommonFun::HideLoadingUI();
    std::vector<Vector3> at;
    GameObject* moving[] = {ui->p2.get(), ui->p3.get(), ui->d2.get(), ui->d3.get()};
    for (GameObject* tile : moving) at.push_back(tile->transform()->position());
    World::RunFrames(10, 0.05f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(moving[i]->transform()->position(), at[i]) << moving[i]->name;
}

// Each platform's age and health notices on both loading screens, whatever they showed before.
TEST_F(Loading, EachPlatformShowsItsOwnNoticesOnBothScreens) {
    GameObject* start = Find("StartCanvas/LoadingUI_start");
    ASSERT_NE(start, nullptr);
    auto* bar = start->GetComponent<LoadingUI_start>();
    struct Row {
        RunningPlatform platform;
        bool age, health;
    };
    const Row rows[] = {{RunningPlatform::Android_Home, false, false},
                        {RunningPlatform::Android_Overseas, false, false},
                        {RunningPlatform::WeChatMiniGame, true, false},
                        {RunningPlatform::OppoMiniGame, true, true}};
    Application::platform(RuntimePlatform::WindowsEditor);
    for (const Row& r : rows) {
        MyGameManager::testPlatform = r.platform;
        for (auto* notices : {&ui->nianLing, &bar->nianLing}) (*notices)->SetActive(!r.age);
        for (auto* notices : {&ui->jianKangXinXi_oppo, &bar->jianKangXinXi_oppo}) (*notices)->SetActive(!r.health);
        ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
        start->SetActive(false);
        start->SetActive(true);
        const int row = static_cast<int>(&r - rows);
        EXPECT_EQ(ui->nianLing->activeSelf(), r.age) << row;
        EXPECT_EQ(ui->jianKangXinXi_oppo->activeSelf(), r.health) << row;
        EXPECT_EQ(bar->nianLing->activeSelf(), r.age) << row;
        EXPECT_EQ(bar->jianKangXinXi_oppo->activeSelf(), r.health) << row;
    }
}

// The simpler start-up bar lies inactive in "Main" (nothing opens it); activated, it logs, empties its bar, shows
// the build's logo and the platform's notices, then fills by 0.008 a step, runs its action once at 0.7 and moves
// its marker along the bar.
TEST_F(Loading, TheStartBarLiesInactiveAndFillsWhenActivated) {
    GameObject* go = Find("StartCanvas/LoadingUI_start");
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->activeSelf());
    auto* bar = go->GetComponent<LoadingUI_start>();
    ASSERT_NE(bar, nullptr);
    GameObject* logos = bar->logos.get();
    auto shown = [&](const char* name) { return logos->transform()->Find(name)->gameObject()->activeSelf(); };
    Application::platform(RuntimePlatform::WindowsEditor);
    MyGameManager::testPlatform = RunningPlatform::OppoMiniGame;
    MyGameManager::curLogoName = LogoName::suoMiKeLa;
    bar->progressValImg->fillAmount(0.5f);
    bar->curProgress = 0.4f;
    int runs = 0;
    bar->onProgessFull = [&] { ++runs; };

    LogCapture capture;
    go->SetActive(true);
    EXPECT_TRUE(capture.Contains("ProjectLoading ui onEnable"));
    EXPECT_EQ(bar->progressValImg->fillAmount(), 0.0f);
    EXPECT_EQ(bar->curProgress, 0.0f);
    EXPECT_TRUE(shown("suoMiKeBo"));
    EXPECT_FALSE(shown("duoLiWen"));
    EXPECT_TRUE(bar->nianLing->activeSelf());
    EXPECT_TRUE(bar->jianKangXinXi_oppo->activeSelf());

    Steps(1);
    EXPECT_FLOAT_EQ(bar->curProgress, 0.008f);
    EXPECT_FLOAT_EQ(bar->aniObj->transform()->localPosition().x, 0.008f * 860);
    EXPECT_FLOAT_EQ(bar->aniObj->transform()->localPosition().y, -3);
    int toThreshold = 1;
    for (float p = 0.008f; p < 0.7f; p += 0.008f) ++toThreshold;
    Steps(toThreshold - 2);
    EXPECT_EQ(runs, 0);
    Steps(1);
    EXPECT_EQ(runs, 1);
    Steps(30);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(bar->progressValImg->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(bar->aniObj->transform()->localPosition().x, 0.7f * 860);

    // The third logo leaves the logos as they were; a hidden logo hides the group.
    go->SetActive(false);
    MyGameManager::curLogoName = LogoName::fenGuLuoTa;
    MyGameManager::isHideLogo = true;
    go->SetActive(true);
    EXPECT_TRUE(shown("suoMiKeBo"));
    EXPECT_FALSE(shown("fenGuLuoTa"));
    EXPECT_FALSE(logos->activeSelf());
}

// What the frame shows of the screen (points in screen pixels from the bottom left, clear of the logos, notices
// and texts): the closed curtain over the tiles, the bar's fill over its track, the age notice; the tiles between
// the curtains as they open; the game once the screen is gone.
TEST_F(Loading, TheFrameShowsTheCurtainTheBarAndThenTheTiles) {
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, nullptr);
    Steps(50);  // the bar holds at 70 %
    Texture2D* closed = ScreenCapture::CaptureScreenshotAsTexture();
    const Color upper = closed->GetPixel(1000, 1800), lower = closed->GetPixel(1000, 600);
    EXPECT_EQ(upper, lower) << "both halves of the curtain";
    // The bar spans x 140 to 940 at y 500: filled to 700, its track beyond.
    const Color fill = closed->GetPixel(300, 500), track = closed->GetPixel(900, 500);
    EXPECT_NE(fill, track);
    EXPECT_NE(track, lower);
    EXPECT_NE(closed->GetPixel(140, 2200), upper) << "the age notice";

    ProjectCommonFun::HideLoadingUI();
    World::RunFrames(12, 0.05f);
    const Color opening = ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(1000, 1800);
    EXPECT_NE(opening, upper) << "the curtain has moved off the tiles";
    World::RunFrames(12, 0.05f);
    ASSERT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_NE(ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(1000, 1800), opening)
        << "the tiles went with the screen";
}

}  // namespace
