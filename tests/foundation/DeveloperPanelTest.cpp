/*
 * Boots "Main" in the test world and drives the developer panel, together with the press area that
 * opens it, through direct calls, button callbacks and scripted input. The DeveloperPanel fixture
 * turns the open switch on before booting, so its tests start with an active panel; the HoldToOpen
 * tests boot for themselves, after setting whatever start-up has to see. Results are read back
 * from label texts, PlayerPrefs, transforms and pixels. Time advances only through Steps (0.02 s a
 * frame) or World calls with their own step, so every wait is a number of frames.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

// panel and runner are raw pointers into the booted scene: panel is good only until "Main" is
// loaded again, and runner stays null until a test calls MakeLevel.
class DeveloperPanel : public GameWorld {
protected:
    TestUI* panel = nullptr;
    LevelCharacter* runner = nullptr;
    void SetUp() override {
        GameWorld::SetUp();
        // Comes after GameWorld::SetUp, which puts the game's statics back, and before Boot, whose
        // start-up shows the panel if the switch is on.
        MyGameManager::test_isOpenTestUI = true;
        Boot();
        // 48 frames of 0.02 s make 0.96 s of start-up, after which the panel has to be there and
        // active.
        Steps(48);
        panel = ProjectStart::Instance->testUI.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests use panel
        // without a null check.
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->gameObject()->activeSelf());
    }
    std::string Field() const { return panel->inputField_SetLevel->text(); }
    void SetField(const std::string& text) { panel->inputField_SetLevel->text(text); }
    // A level with a runner ("playerSum/player") and a finish platform with its quick-finish point.
    GameObject* MakeLevel() {
        GameObject* sum = GameObject::Create("playerSum");
        GameObject* player = GameObject::Create("player");
        player->transform()->SetParent(sum->transform(), false);
        // Deliberately not zero, so that the quick-finish test can tell whether the local position
        // was put back to zero.
        player->transform()->localPosition(Vector3(1, 2, 3));
        // The panel reaches the runner through its fields only; its level set-up stays out of these tests.
        player->SetActive(false);
        runner = player->AddComponent<LevelCharacter>();
        runner->playerSum = sum;
        ProjectStart::Instance->mainUI->levelPlayer = runner;
        GameObject* platform = GameObject::Create("endLeiTai");
        GameObject* point = GameObject::Create("playerQuickLevelPoint");
        point->transform()->SetParent(platform->transform(), false);
        // The quick finish is expected to carry playerSum to this place and heading: z 250, turned
        // 90 degrees about y.
        point->transform()->position(Vector3(0, 0, 250));
        point->transform()->eulerAngles(Vector3(0, 90, 0));
        return platform;
    }
};

TEST_F(DeveloperPanel, ShowsTheSavedLevelAndThePlatform) {
    EXPECT_EQ(Field(), "1");
    EXPECT_EQ(panel->platmText->text(), "");  // the desktop player has no label
    ProjectStart::Instance->saveManager->CuurrLevel(12);
    // Switching the panel off and on makes it fill the field again, now from the stored level 12.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(Field(), "12");
}

// One row: the text in the field before the press, the button pressed (plus or minus), and the
// text expected afterwards.
struct FieldCase {
    const char* given;
    bool plus;
    const char* shown;
};

class LevelField : public DeveloperPanel, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(LevelField, PlusAndMinus) {
    const FieldCase& c = GetParam();
    SetField(c.given);
    if (c.plus)
        panel->Btn_addLevelNum();
    else
        panel->Btn_subLevelNum();
    EXPECT_EQ(Field(), c.shown);
}

// Minus on level 1 goes round to 120, while plus has no upper stop (120 gives 121). Text that is
// no number counts as 0, so plus gives 1 and minus gives 120; spaces around a number are ignored.
// At the ends of the 32-bit range the value wraps: -2147483648 minus 1 shows 2147483647, not 120.
INSTANTIATE_TEST_SUITE_P(Table, LevelField,
                         ::testing::Values(FieldCase{"1", false, "120"}, FieldCase{"abc", false, "120"},
                                           FieldCase{"abc", true, "1"}, FieldCase{"5", false, "4"},
                                           FieldCase{"120", true, "121"}, FieldCase{" 7 ", true, "8"},
                                           FieldCase{"2147483647", true, "-2147483648"},
                                           FieldCase{"-2147483648", false, "2147483647"}));

TEST_F(DeveloperPanel, SetLevelStoresTheClampedNumberAndReloads) {
    // A Ref turns false once its object is destroyed, which is how the reload shows; a raw pointer
    // would keep its old value.
    Ref<ProjectStart> first = ProjectStart::Instance;
    SetField("0");
    panel->Btn_SetLevel();
    // The fallback of -1 tells a key that was never written from a stored 1, the value that 0 is
    // raised to.
    EXPECT_EQ(PlayerPrefs::GetInt("KO_CurrLevel", -1), 1);
    Steps(2);
    EXPECT_FALSE(first);  // "Main" was loaded again
    EXPECT_TRUE(ProjectStart::Instance);
    // The hold-to-open switch is static: the new start-up shows the panel again.
    Steps(47);
    // Fetched through Instance again, because the fixture's panel belonged to the scene that was
    // replaced.
    EXPECT_TRUE(ProjectStart::Instance->testUI->gameObject()->activeSelf());
}

TEST_F(DeveloperPanel, ExpandCollapseAndErase) {
    // A point of the body clear of its controls (just inside its lower right corner), as the frame shows it.
    auto corners = dynamic_cast<RectTransform*>(panel->content->transform())->GetWorldCorners();
    // Takes a new screenshot at each call but always reads the same spot, since the corners were
    // measured once while the body was open. Corner 3 is the lower right one, so 10 pixels left
    // and 10 up lies inside the body.
    auto bodyPixel = [&] {
        return ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(static_cast<int>(corners[3].x) - 10,
                                                                     static_cast<int>(corners[3].y) + 10);
    };
    const Color open = bodyPixel();
    // Each press flips the state, and the label names what the next press will do: "展开" (expand)
    // while collapsed, "收起" (collapse) while open.
    panel->Btn_zhanKaiShouQi();
    EXPECT_FALSE(panel->isOpen);
    EXPECT_FALSE(panel->content->activeSelf());
    EXPECT_EQ(panel->zhanKaiText->text(), "展开");
    EXPECT_NE(bodyPixel(), open) << "the body's backdrop goes with it";
    panel->Btn_zhanKaiShouQi();
    EXPECT_TRUE(panel->content->activeSelf());
    EXPECT_EQ(panel->zhanKaiText->text(), "收起");

    PlayerPrefs::SetInt("KO_CurrMoney", 9);
    // A key without the game's own prefix, to show that erasing empties the store beyond the KO_
    // keys.
    PlayerPrefs::SetString("st_key_uuid", "sdk");
    LogCapture capture;
    panel->Btn_ClearGameData();
    EXPECT_FALSE(PlayerPrefs::HasKey("KO_CurrMoney"));
    EXPECT_FALSE(PlayerPrefs::HasKey("st_key_uuid"));
    EXPECT_TRUE(capture.Contains("清除游戏存档成功。"));
}

TEST_F(DeveloperPanel, ButtonsCallTheirHandlersByName) {
    Transform* button = panel->transform()->Find("content/btn_addLevelNum");
    ASSERT_NE(button, nullptr);
    // Goes through the button's onClick instead of calling the panel's method, so a broken
    // connection between the two fails here. The saved level is 1, hence the 2.
    button->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(Field(), "2");
}

// A tester's taps: the level field takes only digits, and the plus button counts on from what was typed.
TEST_F(DeveloperPanel, TapsTypeALevelAndCountOn) {
    auto input = std::make_shared<ScriptedInput>();
    Input::SetSource(input);
    // Press and release are given two frames each, so the UI sees a whole tap before the next one
    // starts. WorldToScreenPoint gets no camera, as for a canvas laid straight over the screen.
    auto tap = [&](const char* path) {
        Transform* target = panel->transform()->Find(path);
        ASSERT_NE(target, nullptr) << path;
        input->PointerDown(RectTransformUtility::WorldToScreenPoint(nullptr, target->position()));
        Steps(2);
        input->PointerUp();
        Steps(2);
    };
    // Emptied first, so that "25" can come from the typed characters alone.
    SetField("");
    tap("content/inputField_SetLevel");
    ASSERT_TRUE(panel->inputField_SetLevel->isFocused());
    panel->inputField_SetLevel->Type("2a5");
    EXPECT_EQ(Field(), "25");
    tap("content/btn_addLevelNum");
    EXPECT_EQ(Field(), "26");
}

TEST_F(DeveloperPanel, SpeedToggleReturnsExactlyToTheOriginSpeed) {
    MakeLevel();
    // A speed with no exact binary form. The comparisons below are exact, so the second press has
    // to put back the stored value; dividing the fast speed by 5 could miss it by the last bit.
    panel->playerOriginSpeed = 5.33f;
    panel->Btn_AppPlayerSpeed();
    EXPECT_EQ(panel->fastSpeedText->text(), "加速:开");
    EXPECT_EQ(runner->playerSumMoveSpeed, 5.33f * 5);
    panel->Btn_AppPlayerSpeed();
    EXPECT_EQ(panel->fastSpeedText->text(), "加速:关");
    EXPECT_EQ(runner->playerSumMoveSpeed, 5.33f);
}

TEST_F(DeveloperPanel, QuickFinishGoesToTheActivePlatform) {
    GameObject* platform = MakeLevel();
    KO_MainUI* mainUI = ProjectStart::Instance->mainUI.get();
    // No platform active (the home scene): nothing happens.
    mainUI->endLeiTai_1 = platform;
    platform->SetActive(false);
    panel->Btn_GuoGuan();
    // playerSum was created at the origin, so zero means it has not been moved.
    EXPECT_EQ(runner->playerSum->transform()->position(), Vector3::zero());
    platform->SetActive(true);
    // The Space key runs the same quick finish.
    auto input = std::make_shared<ScriptedInput>();
    Input::SetSource(input);
    input->KeyPress(KeyCode::Space);
    Steps(2);
    EXPECT_EQ(runner->playerSum->transform()->position(), Vector3(0, 0, 250));
    // Compared with a tolerance because the angle is worked out from a rotation, which costs a
    // little precision.
    EXPECT_NEAR(runner->playerSum->transform()->eulerAngles().y, 90, 1e-3);
    // The move is made by playerSum alone; the runner below it returns from its local (1, 2, 3) to
    // the centre without a turn of its own.
    EXPECT_EQ(runner->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(runner->transform()->localRotation(), Quaternion::identity());
}

TEST_F(DeveloperPanel, TheSecondPlatformWinsWhenBothAreActive) {
    GameObject* first = MakeLevel();
    GameObject* second = GameObject::Create("endLeiTai_2");
    GameObject* point = GameObject::Create("playerQuickLevelPoint");
    point->transform()->SetParent(second->transform(), false);
    // z 400 against 250 on the first platform, so the final position tells which of the two was
    // chosen.
    point->transform()->position(Vector3(0, 0, 400));
    KO_MainUI* mainUI = ProjectStart::Instance->mainUI.get();
    mainUI->endLeiTai_1 = first;
    mainUI->endLeiTai_2 = second;
    panel->Btn_GuoGuan();
    EXPECT_EQ(runner->playerSum->transform()->position(), Vector3(0, 0, 400));
}

TEST_F(DeveloperPanel, FrameRateEverySecond) {
    // Start-up has already added frames and time; clearing both makes the second begin here.
    panel->frames = 0;
    panel->timeElapsed = 0;
    // Three frames reach 0.75 s, so no number is written yet. The fourth completes 1 s, giving 4
    // frames; 0.25 is exact in binary, so the sum meets the second without rounding.
    World::RunFrames(3, 0.25f);
    EXPECT_EQ(panel->fpsText->text(), "帧数:");
    World::Step(0.25f);
    EXPECT_EQ(panel->fpsText->text(), "帧数:4");
    EXPECT_EQ(panel->frames, 0.0f);
}

class HoldToOpen : public GameWorld {};

TEST_F(HoldToOpen, ThePanelNamesTheAndroidPlayer) {
    // Set before Boot so that the panel finds it when it fills its label; the desktop default
    // leaves that label empty.
    Application::platform(RuntimePlatform::Android);
    MyGameManager::test_isOpenTestUI = true;
    Boot();
    Steps(48);
    EXPECT_EQ(ProjectStart::Instance->testUI->platmText->text(), "安卓");
}

TEST_F(HoldToOpen, TenSecondsOpenThePanelForTheRestOfTheProcess) {
    Boot();
    Steps(48);
    CheckOpenTestUI* area = Find("StartCanvas/CheckOpenTestUI")->GetComponent<CheckOpenTestUI>();
    ASSERT_NE(area, nullptr);
    GameObject* panel = ProjectStart::Instance->testUI->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    PointerEventData data;
    area->OnPointerDown(data);
    Steps(495);  // 9.9 s
    // Letting go early clears the time held, so two presses of 9.9 s do not add up to an opening.
    area->OnPointerUp(data);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(area->pressTime, 0.0f);
    area->OnPointerDown(data);  // starts again from 0
    Steps(495);
    EXPECT_FALSE(panel->activeSelf());
    // Brings the second press to 505 frames, 10.1 s. Staying five frames clear of the ten-second
    // mark on both sides keeps rounding in the summed time from deciding the result.
    Steps(10);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(MyGameManager::test_isOpenTestUI);
    EXPECT_FALSE(area->canCheck);
}

TEST_F(HoldToOpen, APressOnTheCornerIsDeliveredToTheArea) {
    auto input = std::make_shared<ScriptedInput>();
    Input::SetSource(input);
    Boot();
    Steps(48);
    CheckOpenTestUI* area = Find("StartCanvas/CheckOpenTestUI")->GetComponent<CheckOpenTestUI>();
    // The screen is 1080 x 2400 with y counted from the bottom, so this point lies 30 pixels in
    // from the left and upper edges.
    input->PointerDown(Vector2(30, 2370));
    Steps(5);
    EXPECT_TRUE(area->canCheck);
    input->PointerUp();
    Steps(2);
    EXPECT_FALSE(area->canCheck);
}

TEST_F(HoldToOpen, TheFrameRateDisplayCountsUnscaledFrames) {
    MyGameManager::isShowFps = true;
    Boot();
    World::Step(0.02f);
    FpsUI* fps = ProjectStart::Instance->fpsUI.get();
    fps->timer = 0;
    fps->frameCount = 0;
    const std::string before = fps->text->text();
    Time::timeScale = 0;  // game time stands still; the display goes on
    // Seven frames make 0.875 s and leave the text alone; the eighth completes the second and
    // shows 8. With timeScale at 0, only unscaled time can get there.
    World::RunFrames(7, 0.125f);
    EXPECT_EQ(fps->text->text(), before);  // written only once a whole period has passed
    World::Step(0.125f);
    Time::timeScale = 1;
    EXPECT_EQ(fps->text->text(), "帧数:8");
}

}  // namespace
