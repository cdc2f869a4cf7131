#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/platform/Application.h"
#include "engine/physics/Physics2D.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "runner/LevelCharacter.h"
#include "home/KO_ShouJiFinishUI.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_Main_GameUI.h"
#include "home/KO_HomeUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/LevelAds.h"
#include "screens/KO_TipUI.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellUtils.h"
#include "tests/screens/HeardSounds.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;
using screenstest::LevelFlowWorld;
using screenstest::SoundPlays;

namespace {

class Result : public LevelFlowWorld {
protected:
    // Ends the loaded level as a finish does: the result first, then the screen.
    void End(bool win, int32_t score) {
        result = root->levelResultUI.get();
        root->matchUI->playerSumScore = score;
        result->isWin = win;
        result->gameObject()->SetActive(true);
    }
    // The runner's car, named as the car pool names it.
    void DriveCar(const std::string& name) {
        GameObject* car = GameObject::Create(name);
        car->transform()->SetParent(mainUI->levelObj->transform(), false);
        mainUI->levelPlayer->carMode = car;
    }
    // Level 5 won with a score of 80, the tester's videos on (each answers 3 s after it is asked for); the coins
    // saved before the result opens.
    int32_t WinWithSimulatedVideos() {
        BootAt(5);
        PressPlay();
        VellUtils::openAd = true;
        MyGameManager::isTest_Simulate_watchVedioTime = true;
        const int32_t coins = save->CurrMoney();
        End(true, 80);
        return coins;
    }
    KO_ResultUI* result = nullptr;
};

TEST_F(Result, AWinAdvancesTheCounterKeepsTheLookAndShowsTheWinPanel) {
    BootAt(5);
    PressPlay();
    // The editor plays the Android channel, where the report goes out as the result opens.
    Application::platform(RuntimePlatform::WindowsEditor);
    MyGameManager::testPlatform = RunningPlatform::Android_Home;
    save->CurrMoney(345);
    save->CurrKey(2);
    result = root->levelResultUI.get();
    result->failPanel->SetActive(true);  // as a lost showing left it
    ASSERT_TRUE(GuoGuanLevelPlayerModePar::Instance);
    EXPECT_FALSE(GuoGuanLevelPlayerModePar::Instance->GetGuoGuanLevelPlayerMode());
    LogCapture log;
    End(true, 85);
    EXPECT_TRUE(log.Contains("GameWin #level=5")) << "the level just played is reported won";
    EXPECT_TRUE(SoundPlays("shengli"));
    EXPECT_EQ(result->coinText->text(), "345");
    EXPECT_EQ(result->keyText->text(), "2");
    EXPECT_TRUE(GuoGuanLevelPlayerModePar::Instance->GetGuoGuanLevelPlayerMode()) << "her look is kept for the next level";
    EXPECT_FALSE(log.Contains("GameFail"));
    EXPECT_FALSE(root->gameUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->main_Game_UI->gameObject()->activeSelf());
    EXPECT_TRUE(result->winPanel->activeSelf());
    EXPECT_FALSE(result->failPanel->activeSelf());
    EXPECT_TRUE(result->downPanel->activeSelf());
    EXPECT_EQ(result->winScoresText->text(), "85%");
    EXPECT_EQ(result->levelText->text(), "Level 5");
    EXPECT_EQ(save->CuurrLevel(), 6);
    EXPECT_EQ(mainUI->showLevelNum, 6);
    EXPECT_EQ(result->curGetCoin, 200);
    auto* ribbon = result->caiDaiObj->GetComponent<UISkeletonPlayer>();
    EXPECT_EQ(ribbon->animationName(), "animation1");
    Seconds(1.6f);
    EXPECT_EQ(ribbon->animationName(), "animation2");
}

TEST_F(Result, ALossKeepsTheCounter) {
    BootAt(5);
    PressPlay();
    Application::platform(RuntimePlatform::WindowsEditor);
    MyGameManager::testPlatform = RunningPlatform::Android_Home;
    result = root->levelResultUI.get();
    result->winPanel->SetActive(true);  // as a won showing left it
    LogCapture log;
    End(false, 40);
    EXPECT_TRUE(log.Contains("GameFail #level=5")) << "the level just played is reported lost";
    EXPECT_TRUE(SoundPlays("shibai"));
    EXPECT_FALSE(log.Contains("GameWin"));
    EXPECT_FALSE(result->winPanel->activeSelf());
    EXPECT_TRUE(result->failPanel->activeSelf());
    EXPECT_EQ(result->failScoresText->text(), "40%");
    EXPECT_EQ(save->CuurrLevel(), 5);
}

TEST_F(Result, AnAnimalIsRevealedOnlyTheFirstTimeAndSomeRevealsSurviveLaterWins) {
    BootAt(7);  // the turtle
    PressPlay();
    root->homeUI->isAutoShow_XunRen = true;
    End(true, 100);
    EXPECT_EQ(save->hasGet_wuGui(), 1);
    EXPECT_TRUE(root->homeUI->isAutoShow_wuGui);
    EXPECT_FALSE(root->homeUI->isAutoShow_XunRen);  // cleared by any win
    root->homeUI->isAutoShow_wuGui = false;
    result->gameObject()->SetActive(false);
    End(true, 100);
    EXPECT_FALSE(root->homeUI->isAutoShow_wuGui);  // owned already
}

struct CarCase {
    const char* carName;
    int32_t shown;
    bool garaged;
    bool newCarFlag;
    bool badgeFlag;
};

class CarReward : public Result, public ::testing::WithParamInterface<CarCase> {};

TEST_P(CarReward, ANewCarGoesToTheGarageAndOnlyANewOneSetsAFlag) {
    const CarCase& c = GetParam();
    BootAt(c.shown, 2);
    PressPlay();
    DriveCar(c.carName);
    mainUI->levelPlayer->currCarColor = 3;
    End(true, 100);
    std::vector<int32_t> garage = save->cheKuCars();
    EXPECT_EQ(std::count(garage.begin(), garage.end(), 2) == 1, c.garaged);
    EXPECT_EQ(save->getCarColor(2), c.garaged ? 3 : -1);
    EXPECT_EQ(root->homeUI->isAutoShowGetNewCar, c.newCarFlag);
    EXPECT_EQ(root->homeUI->isAutoShowGetNewCar_level_8_10, c.badgeFlag);
    if (c.garaged) {
        EXPECT_EQ(root->homeUI->newCarId, 2);
    }
    // The counter advances in every case.
    EXPECT_EQ(save->CuurrLevel(), c.shown + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CarReward,
                         ::testing::Values(CarCase{"car_2_motuo_1(Clone)", 12, true, true, false},
                                           CarCase{"car_2_motuo_1(Clone)", 8, true, false, true},
                                           CarCase{"car_x_motuo_1(Clone)", 12, false, false, false},
                                           CarCase{"feiXingQi_1(Clone)", 12, false, false, false}));

TEST_F(Result, ACarAlreadyInTheGarageGivesNothing) {
    BootAt(12, 2);
    save->SaveNewCar(2);
    PressPlay();
    DriveCar("car_2_motuo_1(Clone)");
    End(true, 100);
    std::vector<int32_t> garage = save->cheKuCars();
    EXPECT_EQ(std::count(garage.begin(), garage.end(), 2), 1);
    EXPECT_FALSE(root->homeUI->isAutoShowGetNewCar);
    EXPECT_EQ(save->CuurrLevel(), 13);
}

TEST_F(Result, ThePointerSetsTheVideoCoinsFromTheCellItCrosses) {
    BootAt(5);
    PressPlay();
    End(true, 80);
    EXPECT_TRUE(result->showBtnNumsPar->transform()->Find("x2")->gameObject()->activeSelf());
    bool sawFive = false;
    for (int i = 0; i < 40 && !sawFive; ++i) {
        Steps(1);
        sawFive = result->curGetCoin == 500;
    }
    EXPECT_TRUE(sawFive);
    Steps(1);
    EXPECT_TRUE(result->showBtnNumsPar->transform()->Find("x5")->gameObject()->activeSelf());
    // A cell without a number pays nothing.
    GameObject* odd = GameObject::Create("resUIbeiPrice_x");
    result->point->GetComponent<KO_ResultUI_Point>()->OnTriggerEnter2D(odd->AddComponent<BoxCollider2D>());
    EXPECT_EQ(result->curGetCoin, 0);
}

// The cell the pointer crosses swells and shrinks back; closed in the middle of that, the screen opens next time with
// every cell at its own size.
TEST_F(Result, OpeningShowsEveryCellAtItsOwnSize) {
    BootAt(5);
    PressPlay();
    End(true, 80);
    auto swollen = [this] {
        for (const auto& cell : result->xNums)
            if (cell->transform()->localScale().x > 1.2f) return true;
        return false;
    };
    for (int i = 0; i < 60 && !swollen(); ++i) Steps(1);
    ASSERT_TRUE(swollen());
    result->gameObject()->SetActive(false);
    // Closed, nothing moves on.
    const Vector3 pointer = result->point->transform()->localPosition();
    Seconds(0.6f);
    EXPECT_EQ(result->point->transform()->localPosition(), pointer);
    EXPECT_TRUE(swollen());
    End(false, 40);
    for (const auto& cell : result->xNums) EXPECT_EQ(cell->transform()->localScale(), Vector3::one()) << cell->name;
}

TEST_F(Result, NoThanksPaysTheFixedCoinsAndContinuesToTheNextLevel) {
    BootAt(5);
    PressPlay();
    int32_t coins = save->CurrMoney();
    End(true, 80);
    result->Btn_noThanks();
    EXPECT_EQ(save->CurrMoney(), coins + 50);
    EXPECT_FALSE(result->downPanel->activeSelf());
    Seconds(1.1f);  // the coin burst, then the loading screen's bar
    Steps(48);
    EXPECT_FALSE(result->gameObject()->activeSelf());
    EXPECT_TRUE(mainUI->gameObject()->activeSelf());
    ASSERT_TRUE(mainUI->levelObj);
    EXPECT_EQ(mainUI->levelObj->name, "Level_6(Clone)");
}

// A tester's simulated video answers 3 s after it is asked for. A no thanks pressed meanwhile pays the fixed coins
// and goes on to the next level; the reward that comes late neither pays again nor goes on a second time, which
// would take the next level away.
TEST_F(Result, AVideoRewardThatComesAfterNoThanksIsDropped) {
    const int32_t coins = WinWithSimulatedVideos();
    result->Btn_VedioGetCoin();
    result->Btn_noThanks();
    Seconds(4);
    Steps(48);
    EXPECT_EQ(save->CurrMoney(), coins + 50);
    EXPECT_FALSE(result->gameObject()->activeSelf());
    EXPECT_TRUE(mainUI->gameObject()->activeSelf());
    ASSERT_TRUE(mainUI->levelObj);
    EXPECT_EQ(mainUI->levelObj->name, "Level_6(Clone)");
}

TEST_F(Result, ContinueOpensTheBoxesWithThreeKeysAndTheCollectionWhenItIsFull) {
    BootAt(5);
    PressPlay();
    save->CurrKey(3);
    End(false, 30);
    result->Continue();
    Steps(48);
    EXPECT_TRUE(root->boxUI->gameObject()->activeSelf());
    EXPECT_FALSE(mainUI->levelObj);

    root->boxUI->gameObject()->SetActive(false);
    save->CurrKey(2);
    save->ShouJiPinNum(18);
    root->gameUI->currLevelAddBox = 5;
    // The level's target model on the stand of the show-model scene, which the collection screen shows.
    GameObject* model = GameObject::Create("level_target_5");
    model->transform()->SetParent(root->main_Game_UI->showModePar->transform(), false);
    const Ref<GameObject> target(model);
    result->gameObject()->SetActive(true);
    result->Continue();
    Steps(48);
    // 18 + 5 is stored as 20, which opens the collection-complete screen (it empties the count itself).
    EXPECT_TRUE(root->shouJiFinishUI->gameObject()->activeSelf());
    EXPECT_FALSE(target) << "the last level's model has left the stand";
    EXPECT_FALSE(mainUI->gameObject()->activeSelf());
}

// The video button stops the pointer where it is while the video plays; the cell it stopped on shrinks back. A reward
// asked for in an earlier showing of the screen is not paid in a later one.
TEST_F(Result, TheVideoButtonStopsThePointerAndALateRewardIsDropped) {
    const int32_t coins = WinWithSimulatedVideos();
    GameObject* cell = nullptr;
    for (int i = 0; i < 60 && !cell; ++i) {
        Steps(1);
        for (const auto& c : result->xNums)
            if (c->transform()->localScale().x > 1.2f) cell = c.get();
    }
    ASSERT_TRUE(cell);
    AudioSource* click = root->audioManager->clickAudioSource.get();
    click->Stop();
    result->Btn_VedioGetCoin();
    EXPECT_TRUE(click->isPlaying());
    const Vector3 pointer = result->point->transform()->localPosition();
    Seconds(1.5f);
    EXPECT_EQ(result->point->transform()->localPosition(), pointer);
    EXPECT_NEAR(cell->transform()->localScale().x, 1, 1e-3f);
    result->gameObject()->SetActive(false);
    result->gameObject()->SetActive(true);
    Seconds(2);
    MyGameManager::isTest_Simulate_watchVedioTime = false;
    EXPECT_EQ(save->CurrMoney(), coins);
    EXPECT_TRUE(result->gameObject()->activeSelf());
}

// The K key writes the bottom panel's height to the log on a desktop, a developer aid for the panel's placing.
TEST_F(Result, TheKKeyLogsTheBottomPanelsHeight) {
    BootAt(5);
    PressPlay();
    Application::platform(RuntimePlatform::WindowsEditor);
    End(false, 40);
    auto input = std::make_shared<ScriptedInput>();
    Input::SetSource(input);
    LogCapture log;
    Steps(5);
    EXPECT_FALSE(log.Contains("downPanel localPosition.y:"));
    input->KeyPress(KeyCode::K);
    Steps(2);
    EXPECT_TRUE(log.Contains("downPanel localPosition.y: " +
                             MyTool::FormatGeneral7(result->downPanel->transform()->localPosition().y)));
}

// The top and bottom panels sit where the screen's ratio puts them.
struct PanelsCase {
    int width, height;
    float up, down;
};

class ResultPanels : public Result, public ::testing::WithParamInterface<PanelsCase> {
protected:
    void TearDown() override {
        Screen::SetSize(1080, 2400);
        Result::TearDown();
    }
};

TEST_P(ResultPanels, ArePlacedForTheScreenRatio) {
    const PanelsCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    BootAt(5);
    PressPlay();
    End(false, 40);
    EXPECT_NEAR(result->upUIPanel->transform()->localPosition().y, c.up, 0.5f);
    EXPECT_NEAR(result->downPanel->transform()->localPosition().y, c.down, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultPanels,
                         ::testing::Values(PanelsCase{1080, 2400, 850, -712}, PanelsCase{1080, 1920, 720, -605}));

// The texts show in the game's language only, and the video button's multipliers are the language's.
class ResultLanguage : public Result, public ::testing::WithParamInterface<MyLanguage> {};

TEST_P(ResultLanguage, ShowsTheTextsInTheGamesLanguage) {
    MyGameManager::mandatoryLanguage = GetParam();
    BootAt(5);
    PressPlay();
    End(false, 40);
    const bool chinese = GetParam() == MyLanguage::Chinese;
    ASSERT_FALSE(result->cnObjs.empty());
    for (const auto& label : result->cnObjs) EXPECT_EQ(label->activeSelf(), chinese) << label->name;
    for (const auto& label : result->enObjs) EXPECT_EQ(label->activeSelf(), !chinese) << label->name;
    EXPECT_EQ(result->showBtnNumsPar, chinese ? result->btnNumsPar_cn : result->btnNumsPar_en);
}

INSTANTIATE_TEST_SUITE_P(Languages, ResultLanguage, ::testing::Values(MyLanguage::Chinese, MyLanguage::English));

TEST(LevelAds, TheAnalyticsIdJumpsPastTheLastLevel) {
    EXPECT_EQ(levelads::AnalyticsLevelId(1, 120), 1);
    EXPECT_EQ(levelads::AnalyticsLevelId(120, 120), 120);
    EXPECT_EQ(levelads::AnalyticsLevelId(121, 120), 10000);
    EXPECT_EQ(levelads::AnalyticsLevelId(130, 120), 10009);
    // A stored counter near the top wraps as the platform's integers do.
    EXPECT_EQ(levelads::AnalyticsLevelId(2147483647, 120), -2147473770);
}

// Stored values at the ends of the integer range: every sum wraps as the platform's does, and the setters' clamps
// apply to what it gives. (The sanitizer build stops at any signed overflow.)
TEST_F(Result, StoredCountersAtTheTopWrapAndTheClampsApply) {
    BootAt(5);
    PressPlay();
    save->CuurrLevel(2147483647);
    mainUI->showLevelNum = 2147483647;
    save->CurrMoney(2147483647);
    save->ShouJiPinNum(2147483647);  // stored as 20 by its setter; the edited store holds more
    engine::PlayerPrefs::SetInt("ShouJiPinNum", 2147483647);
    root->gameUI->currLevelAddBox = 1;
    End(true, 80);
    EXPECT_EQ(save->CuurrLevel(), 1);  // 2147483647 + 1 is -2147483648, stored as 1
    EXPECT_EQ(mainUI->showLevelNum, -2147483647 - 1);
    result->Btn_noThanks();
    EXPECT_EQ(save->CurrMoney(), 0);  // wrapped below 0, stored as 0
    Seconds(1.1f);  // the coin burst, then the loading screen's bar
    Steps(48);
    EXPECT_TRUE(mainUI->gameObject()->activeSelf());
    EXPECT_EQ(save->ShouJiPinNum(), -2147483647 - 1);  // no upper clamp reached, no lower one
}

// A garage list longer than the garage raises from its accessor: the car reward is lost, not the level's end.
TEST_F(Result, AGarageListTooLongCostsTheCarNotTheResult) {
    BootAt(12, 2);
    const std::string twelve = "-1_-1_-1_-1_-1_-1_-1_-1_-1_-1_-1_-1";
    engine::PlayerPrefs::SetString("KO_GetCars", twelve);
    PressPlay();
    DriveCar("car_2_motuo_1(Clone)");
    LogCapture log;
    End(true, 100);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("GrantCar: "));
    EXPECT_TRUE(result->downPanel->activeSelf());
    EXPECT_EQ(save->CuurrLevel(), 13);
    EXPECT_FALSE(root->homeUI->isAutoShowGetNewCar);
    EXPECT_EQ(engine::PlayerPrefs::GetString("KO_GetCars"), twelve);
}

// A colour list too short for the car leaves it uncoloured; the car is still garaged.
TEST_F(Result, AColourListTooShortStillGaragesTheCar) {
    BootAt(12, 2);
    engine::PlayerPrefs::SetString("KO_GetCarsColors", "3");
    PressPlay();
    DriveCar("car_2_motuo_1(Clone)");
    LogCapture log;
    End(true, 100);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("GrantCar: "));
    std::vector<int32_t> garage = save->cheKuCars();
    EXPECT_EQ(garage[0], 2);
    EXPECT_TRUE(root->homeUI->isAutoShowGetNewCar);
    EXPECT_EQ(engine::PlayerPrefs::GetString("KO_GetCarsColors"), "3");
    EXPECT_EQ(save->CuurrLevel(), 13);
}

// ---- what the result hands on ----

// The won layout's animal or mount as the home screen finds it: owned, its reveal pending and, for a mount, her
// colour the skin she rode it in. Only that layout's reward is given; a second win reveals nothing again and keeps
// the colour; the turtle's and the bird's reveals outlast a later win, the snowman's and the mounts' do not.
struct RewardCase {
    int32_t layout;
    int32_t (KO_SavaManager::*owned)() const;
    bool KO_HomeUI::*reveal;
    int32_t (KO_SavaManager::*colour)() const;  // null for the turtle, the bird and the snowman
    bool revealOutlastsAWin;
};

const RewardCase kRewardRows[] = {
    {7, &KO_SavaManager::hasGet_wuGui, &KO_HomeUI::isAutoShow_wuGui, nullptr, true},
    {14, &KO_SavaManager::hasGet_xiaoNiao, &KO_HomeUI::isAutoShow_xiaoNiao, nullptr, true},
    {21, &KO_SavaManager::hasGet_xueRen, &KO_HomeUI::isAutoShow_XunRen, nullptr, false},
    {69, &KO_SavaManager::hasGet_chongWuZuoQi_2_konLong, &KO_HomeUI::isAutoShow_kongLong,
     &KO_SavaManager::color_chongWuZuoQi_2_konLong, false},
    {78, &KO_SavaManager::hasGet_chongWuZuoQi_1_huiLu, &KO_HomeUI::isAutoShow_HuiLu,
     &KO_SavaManager::color_chongWuZuoQi_1_huiLu, false},
    {103, &KO_SavaManager::hasGet_chongWuZuoQi_3_lang, &KO_HomeUI::isAutoShow_lang,
     &KO_SavaManager::color_chongWuZuoQi_3_lang, false},
    {107, &KO_SavaManager::hasGet_chongWuZuoQi_5_ma, &KO_HomeUI::isAutoShow_ma,
     &KO_SavaManager::color_chongWuZuoQi_5_ma, false},
    {113, &KO_SavaManager::hasGet_chongWuZuoQi_4_niu, &KO_HomeUI::isAutoShow_niu,
     &KO_SavaManager::color_chongWuZuoQi_4_niu, false},
    {117, &KO_SavaManager::hasGet_chongWuZuoQi_6_luoTuo, &KO_HomeUI::isAutoShow_luoTuo,
     &KO_SavaManager::color_chongWuZuoQi_6_luoTuo, false},
};

class Reward : public Result, public ::testing::WithParamInterface<RewardCase> {
protected:
    // The ride she finished on, with the skins "skin_n" named; the ones given are shown.
    void Ride(std::initializer_list<std::pair<int, bool>> skins) {
        GameObject* ride = GameObject::Create("chongWuZuoQi");
        ride->transform()->SetParent(mainUI->levelObj->transform(), false);
        GameObject* body = GameObject::Create("body");
        body->transform()->SetParent(ride->transform(), false);
        GameObject* group = GameObject::Create("skins");
        group->transform()->SetParent(body->transform(), false);
        for (auto [n, shown] : skins) {
            GameObject* skin = GameObject::Create("skin_" + std::to_string(n));
            skin->transform()->SetParent(group->transform(), false);
            skin->SetActive(shown);
        }
        mainUI->levelPlayer->zuoQiMode = ride;
    }
};

TEST_P(Reward, TheWonLayoutsAnimalGoesHomeOnce) {
    const RewardCase& c = GetParam();
    BootAt(5);
    PressPlay();
    KO_HomeUI* home = root->homeUI.get();
    mainUI->currLocalLevelNum = c.layout;  // as the loader records the layout played
    Ride({{1, false}, {4, true}, {6, true}});
    End(true, 100);
    EXPECT_EQ((save->*c.owned)(), 1);
    EXPECT_TRUE(home->*c.reveal);
    if (c.colour) {
        EXPECT_EQ((save->*c.colour)(), 4);
    }
    for (const RewardCase& row : kRewardRows) {
        if (row.layout == c.layout) continue;
        EXPECT_EQ((save->*row.owned)(), 0) << "layout " << row.layout << "'s reward";
        EXPECT_FALSE(home->*row.reveal) << "layout " << row.layout << "'s reveal";
    }

    // The home screen has shown it; won again, in another skin.
    home->*c.reveal = false;
    result->gameObject()->SetActive(false);
    Ride({{4, false}, {6, true}});
    End(true, 100);
    EXPECT_EQ((save->*c.owned)(), 1);
    EXPECT_FALSE(home->*c.reveal);
    if (c.colour) {
        EXPECT_EQ((save->*c.colour)(), 4);
    }

    // A pending reveal and the next level's win.
    home->*c.reveal = true;
    result->gameObject()->SetActive(false);
    mainUI->currLocalLevelNum = 5;
    End(true, 100);
    EXPECT_EQ(home->*c.reveal, c.revealOutlastsAWin);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Reward, ::testing::ValuesIn(kRewardRows),
                         [](const ::testing::TestParamInfo<RewardCase>& info) {
                             return "Layout" + std::to_string(info.param.layout);
                         });


// The tip the tip overlay shows now, if any.
std::string TipShown(ProjectStart* root) {
    for (Transform* tip : root->tipUI->transform()->Find("tipPanel")->children())
        if (tip->gameObject()->activeInHierarchy()) return tip->gameObject()->name;
    return "";
}

// What each coin button pays, won or lost: the video 100 times the multiplier under the pointer when it was pressed
// (200 before the pointer reaches a cell), the other button 50 on a win and 25 on a loss. Either one then goes on:
// the next level's start screen after a win, the same level's after a loss.
struct PayCase {
    const char* name;
    bool win;
    bool video;
    int32_t multiplier;  // the button face the press waits for; 0 presses at once
    int32_t paid;
};

class ResultPays : public Result, public ::testing::WithParamInterface<PayCase> {
protected:
    void TearDown() override {
        VellUtils::openAd = true;
        Result::TearDown();
    }
};

TEST_P(ResultPays, TheCoinsOfTheButtonPressedAndTheNextLevel) {
    const PayCase& c = GetParam();
    BootAt(5);
    PressPlay();
    VellUtils::openAd = false;  // the video pays at once
    save->CurrKey(0);           // no reward boxes
    save->ShouJiPinNum(0);
    root->gameUI->currLevelAddBox = 0;
    const int32_t coins = save->CurrMoney();
    const Ref<GameObject> played = mainUI->levelObj;
    End(c.win, 60);
    Steps(1);
    if (c.multiplier > 0) {
        Transform* face = result->showBtnNumsPar->transform()->Find("x" + std::to_string(c.multiplier));
        ASSERT_NE(face, nullptr);
        for (int i = 0; i < 100 && !face->gameObject()->activeSelf(); ++i) Steps(1);
        ASSERT_TRUE(face->gameObject()->activeSelf());
    }
    AudioSource* click = root->audioManager->clickAudioSource.get();
    click->Stop();
    if (c.video) {
        result->Btn_VedioGetCoin();
    } else {
        result->Btn_noThanks();
    }
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(save->CurrMoney(), coins + c.paid);
    EXPECT_TRUE(SoundPlays("jinbi"));
    EXPECT_FALSE(result->downPanel->activeSelf());
    EXPECT_EQ(TipShown(root), c.video ? screens::LanguageTip("tip_huoQuChengGong_cn", "tip_huoQuChengGong_en") : "");
    Seconds(1.6f);  // the coin burst (its scatter and flight), then the loading screen's bar
    Steps(48);
    EXPECT_EQ(save->CurrMoney(), coins + c.paid) << "paid once";
    EXPECT_FALSE(result->gameObject()->activeSelf());
    EXPECT_TRUE(mainUI->gameObject()->activeSelf());
    ASSERT_TRUE(mainUI->levelObj);
    EXPECT_EQ(mainUI->levelObj->name, c.win ? "Level_6(Clone)" : "Level_5(Clone)");
    EXPECT_FALSE(played) << "the level played is gone from the scene";
}

INSTANTIATE_TEST_SUITE_P(Table, ResultPays,
                         ::testing::Values(PayCase{"WinNoThanks", true, false, 0, 50},
                                           PayCase{"LossNoThanks", false, false, 0, 25},
                                           PayCase{"VideoAtOnce", true, true, 0, 200},
                                           PayCase{"VideoOnTimesThree", true, true, 3, 300},
                                           PayCase{"VideoOnTimesFiveAfterALoss", false, true, 5, 500}),
                         [](const ::testing::TestParamInfo<PayCase>& info) { return std::string(info.param.name); });

}  // namespace
