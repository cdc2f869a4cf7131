/*
 * Steers the girl with simulated pointer input and checks her velocity, facing, animation,
 * footsteps, camera and joystick. A press takes control and shows the joystick, a move sets her
 * direction, and a release stops her. Input is read during a step, so each pointer call is
 * followed by Steps() before anything is checked. Ten steps make 0.2 s.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "home/HomeUI_ScrenImg.h"
#include "tests/home/HomeWorld.h"

using namespace engine;

namespace {

constexpr Vector2 kMiddle{540, 1200};

class Walking : public hometest::HomeWorld {
protected:
    // The base fixture is set up first, then the home is opened and one step run, so each test
    // starts with the girl ready to take input.
    void SetUp() override {
        HomeWorld::SetUp();
        OpenHome();
        Steps(1);
        girl = Girl();
    }
    // Facing is read from the player object, while State() reads the animator of the model,
    // charaMode.
    float Yaw() const { return girl->player->transform()->eulerAngles().y; }
    std::string State() const {
        return home->charaMode->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name;
    }
    HomeCharacter* girl = nullptr;
};

// One drag and its expected result. Velocity is in world units a second and yaw in degrees; a
// finger moving right means world -x, and up means -z.
struct DragCase {
    const char* what;
    Vector2 move;  // from the press, in pixels
    Vector3 velocity;
    float yaw;
};

class Directions : public Walking, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Directions, TheGirlRunsTheWayTheFingerMovedAtFiveUnitsASecond) {
    const DragCase& c = GetParam();
    input->PointerDown(kMiddle);
    Steps(1);
    EXPECT_TRUE(home->canControlPlayer);
    EXPECT_TRUE(home->yaoGaoPanel->activeSelf());
    // A still press gives her no direction, so just her facing and the Run animation are checked
    // for it.
    if (c.move != Vector2::zero()) {
        input->PointerMove(kMiddle + c.move);
        Steps(1);
    }
    EXPECT_NEAR(Yaw(), c.yaw, 1e-3) << c.what;
    if (c.move != Vector2::zero()) {
        EXPECT_NEAR((girl->player_rb->velocity - c.velocity).magnitude(), 0, 1e-4) << c.what;
        Vector3 from = girl->player->transform()->position();
        // Ten steps are 0.2 s, so at 5 units a second she covers one unit.
        Steps(10);
        Vector3 walked = girl->player->transform()->position() - from;
        EXPECT_NEAR((walked - c.velocity * 0.2f).magnitude(), 0, 1e-3) << c.what;
    }
    EXPECT_EQ(State(), "Run");
}

// Speed does not depend on drag length: 150 pixels up and about 849 pixels down-left both give 5
// units a second. The diagonal splits into 5 / sqrt(2) = 3.5355 on each axis. Yaw follows the
// velocity, so -x is 270 and +x with +z is 45.
INSTANTIATE_TEST_SUITE_P(Table, Directions,
                         ::testing::Values(DragCase{"a still press", {0, 0}, {}, 180},
                                           DragCase{"right", {200, 0}, {-5, 0, 0}, 270},
                                           DragCase{"up", {0, 150}, {0, 0, -5}, 180},
                                           DragCase{"far down-left", {-600, -600}, {3.5355339f, 0, 3.5355339f}, 45}));

TEST_F(Walking, ReleasingStopsHerAtOnceWithIdle) {
    input->PointerDown(kMiddle);
    Steps(1);
    input->PointerMove(kMiddle + Vector2(100, 0));
    Steps(3);
    ASSERT_TRUE(girl->jiaoBuAudioSource);
    EXPECT_TRUE(girl->jiaoBuAudioSource->isPlaying());  // her footsteps while she runs
    input->PointerUp();
    Steps(1);
    EXPECT_EQ(girl->player_rb->velocity, Vector3::zero());
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(girl->jiaoBuAudioSource->isPlaying());
    EXPECT_FALSE(home->canControlPlayer);
    EXPECT_FALSE(home->yaoGaoPanel->activeSelf());
    EXPECT_EQ(home->yaoGaoPanel_node->transform()->localPosition(), Vector3::zero());
    // Five more steps without movement show that no speed is left over after the release.
    Vector3 at = girl->player->transform()->position();
    Steps(5);
    EXPECT_EQ(girl->player->transform()->position(), at);
}

// Switched off while walking (another screen over the home), she stands still when she comes back.
TEST_F(Walking, SheComesBackStandingStill) {
    input->PointerDown(kMiddle);
    Steps(1);
    input->PointerMove(kMiddle + Vector2(100, 0));
    Steps(3);
    ASSERT_NE(girl->player_rb->velocity, Vector3::zero());
    // No step runs between switching her off and the check, so the switching itself has to clear
    // the velocity.
    girl->gameObject()->SetActive(false);
    girl->gameObject()->SetActive(true);
    EXPECT_EQ(girl->player_rb->velocity, Vector3::zero());
}

TEST_F(Walking, TheFirstTouchHidesTheHintForGood) {
    ASSERT_TRUE(home->tipPanel->activeSelf());
    input->PointerDown(kMiddle);
    Steps(1);
    EXPECT_FALSE(home->tipPanel->activeSelf());
    // The touch is also saved, which keeps the hint hidden on later openings.
    EXPECT_EQ(save->hasTipHouseTip(), 1);
}

TEST_F(Walking, TheCameraFollowsHerAtItsOffset) {
    input->PointerDown(kMiddle);
    Steps(1);
    input->PointerMove(kMiddle + Vector2(0, -100));
    // Equality after twenty steps of running means the camera keeps up without lag.
    Steps(20);
    EXPECT_EQ(Camera::main()->transform()->position(), girl->player->transform()->position() + girl->cameraOffset);
}

TEST_F(Walking, EnteringTheGarageShowsTheArrowBackToTheHouse) {
    StandIn("incheKuHouseTrigger");
    Steps(1);
    EXPECT_TRUE(home->houseDir_ui->activeSelf());
    EXPECT_TRUE(home->houseDir_ui_icon->activeSelf());
    EXPECT_FALSE(home->cheKuDir_ui->activeSelf());
    EXPECT_FALSE(home->cheKuDir_ui_icon->activeSelf());
    StandAside();
    Steps(1);
    EXPECT_FALSE(home->houseDir_ui->activeSelf());
    EXPECT_TRUE(home->cheKuDir_ui->activeSelf());
}

TEST_F(Walking, WithTheSoundOffSheWalksSilently) {
    save->IsOpenSound(false);
    home->gameObject()->SetActive(false);
    // The home scene is off before a first opening, so switching it off here makes the next
    // opening start from the same state.
    root->homeScene->SetActive(false);
    home->gameObject()->SetActive(true);  // the footsteps are looked up again: none
    Steps(1);
    EXPECT_FALSE(girl->jiaoBuAudioSource);
    input->PointerDown(kMiddle);
    Steps(1);
    input->PointerMove(kMiddle + Vector2(200, 0));
    Steps(2);
    // A missing footstep source must not stop the walking: she still reaches full speed.
    EXPECT_NEAR(girl->player_rb->velocity.x, -5, 1e-4);
}

// Does not build on Walking, whose SetUp opens the home before a test could change the screen
// size.
class Joystick : public hometest::HomeWorld {};

TEST_F(Joystick, OnANarrowScreenTheKnobKeepsWithinItsRadius) {
    Screen::SetSize(720, 1600);
    OpenHome();
    Steps(1);
    auto* area = home->GetComponentInChildren<HomeUI_ScrenImg>();
    EXPECT_NEAR(area->maxDis, 133.333f, 1e-3);
    input->PointerDown({360, 800});
    Steps(1);
    Vector3 base = home->yaoGaoPanel->transform()->position();
    // The joystick's base moves to the point that was pressed.
    EXPECT_EQ(base, Vector3(360, 800, 0));
    input->PointerMove({360, 800 + 40});
    Steps(1);
    // The finger is 400 pixels from the base, but the knob stops at the radius of 133.333.
    input->PointerMove({360 + 400, 800});
    Steps(1);
    EXPECT_NEAR((home->yaoGaoPanel_node->transform()->position() - base).magnitude(), 133.333f, 1e-2);
    // Back inside the radius the knob is under the finger again, at 360 + 50 = 410, so the earlier
    // limit leaves no offset behind.
    input->PointerMove({360 + 50, 800});
    Steps(1);
    EXPECT_NEAR(home->yaoGaoPanel_node->transform()->position().x, 410, 1e-3);
}

}  // namespace
