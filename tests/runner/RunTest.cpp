// Running, steering, engine pitch and the camera, on the virtual clock.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "tests/runner/RunnerWorld.h"

using namespace engine;
using runnertest::RunnerTest;

namespace {

constexpr float kDt = 1.0f / 60;

class Running : public RunnerTest {
protected:
    // A clothes level (player: sideways 3, yaw 150), started, the finger held from the next frame on.
    void SetUp() override {
        RunnerTest::SetUp();
        LoadLevel(4, LevelType::matchClother_normal, true);
        Frames(1);  // first start: the gain line
        StartPlay();
        input->PointerDown(Vector2(500, 500)).Wait();
        Frames(1);
    }
    Transform* Body() const { return player->player->transform(); }
};

TEST_F(Running, TheGainLineRunsThroughItsTwoPoints) {
    EXPECT_FLOAT_EQ(player->deltaPlayMoveSpeed_k, 0.556f);
    EXPECT_FLOAT_EQ(player->deltaPlayMoveSpeed_b, 0.244f);
    EXPECT_NEAR(0.1f * player->deltaPlayMoveSpeed_k + player->deltaPlayMoveSpeed_b, 0.3f, 1e-3);
    EXPECT_NEAR(1.0f * player->deltaPlayMoveSpeed_k + player->deltaPlayMoveSpeed_b, 0.8f, 1e-3);
}

struct SteerCase {
    float pixels;      // sideways finger movement in one frame ("Mouse X" is a tenth of it)
    float startX;      // player's local x before the frame
    float expectX;     // after the frame
    float expectYawQ;  // y of the local rotation quaternion after the frame
};

class Steering : public Running, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, OneFrameOfAxisMovesAndYawsWithinTheLimits) {
    const SteerCase& c = GetParam();
    Body()->localPosition(Vector3(c.startX, 0, 0));
    input->PointerMove(Vector2(500 + c.pixels, 500)).Wait();
    Frames(1, kDt);
    EXPECT_NEAR(Body()->localPosition().x, c.expectX, 1e-4);
    EXPECT_NEAR(Body()->localRotation().y, c.expectYawQ, 1e-4);
}

float Gain(float axis) { return std::fabs(axis) * 0.556f + 0.244f; }
float YawQ(float degrees) { return std::sin(degrees * 3.14159265f / 360); }
// The clamp keeps y at the limit and the rotation is normalised again.
float ClampedYawQ(float degrees, float limit) {
    const float w = std::cos(degrees * 3.14159265f / 360);
    return limit / std::sqrt(limit * limit + w * w);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Steering,
    ::testing::Values(
        // At or below the threshold nothing steers.
        SteerCase{1, 0.5f, 0.5f, 0},
        SteerCase{-1, 0.5f, 0.5f, 0},
        // Above it: x by the gain, yaw by the raw axis.
        SteerCase{5, 0, Gain(0.5f) * 3 * kDt, YawQ(0.5f * 150 * kDt)},
        SteerCase{-10, 0, -Gain(1) * 3 * kDt, YawQ(-150 * kDt)},
        // The lane limit holds at 1.6 and the yaw at quaternion y 0.15.
        SteerCase{10, 1.6f, 1.6f, YawQ(150 * kDt)},
        SteerCase{-300, -1.0f, -1.6f, -ClampedYawQ(-30 * 150 * kDt, 0.15f)},
        SteerCase{300, 1.59f, 1.6f, ClampedYawQ(30 * 150 * kDt, 0.15f)}));

TEST_F(Running, ARunnerOnARideDoesNotYaw) {
    player->zuoQiMode = GameObject::Create("ride");
    input->PointerMove(Vector2(520, 500)).Wait();
    Frames(1, kDt);
    EXPECT_GT(Body()->localPosition().x, 0);
    EXPECT_FLOAT_EQ(Body()->localRotation().y, 0);
}

TEST_F(Running, TheYawComesBackStraightInHalfASecondWhenTheFingerStopsMoving) {
    input->PointerMove(Vector2(520, 500)).Wait();
    Frames(1, kDt);
    ASSERT_GT(Body()->localRotation().y, 0);
    Frames(2, kDt);
    EXPECT_TRUE(player->playerRotaTween.IsActive());
    Frames(31, kDt);
    EXPECT_NEAR(Body()->localRotation().y, 0, 1e-5);
    EXPECT_FALSE(player->playerRotaTween.IsActive());
}

// Steering again while the yaw straightens ends the straightening: the new yaw is the girl's.
TEST_F(Running, SteeringAgainEndsTheStraightening) {
    input->PointerMove(Vector2(520, 500)).Wait();
    Frames(1, kDt);
    Frames(3, kDt);
    ASSERT_TRUE(player->playerRotaTween.IsActive());
    const float straightening = Body()->localRotation().y;
    for (int i = 1; i <= 10; ++i) {
        input->PointerMove(Vector2(520 + 10.0f * static_cast<float>(i), 500)).Wait();
        Frames(1, kDt);
    }
    EXPECT_GT(Body()->localRotation().y, straightening);
    EXPECT_NEAR(Body()->localRotation().y, 0.15f, 2e-3) << "ten frames of steering reach the yaw's limit";
}

// With the candy trail on, it shows while she runs and hides whenever she stands.
TEST_F(Running, TheCandyTrailShowsWhileSheRunsAndHidesWhenSheStands) {
    GameObject* trail = GameObject::Create("tangGuoTxPar");
    trail->SetActive(false);
    player->caiHongTangGuoTx = trail;
    player->canPlayCaiHongTangGuoTx = true;
    Frames(1, kDt);
    EXPECT_TRUE(trail->activeSelf());
    input->PointerUp().Wait();
    Frames(1, kDt);
    EXPECT_FALSE(trail->activeSelf());
}

// A yaw left beyond the limit (by a set piece) is held to it at once when the straightening starts.
TEST_F(Running, TheStraighteningStartsFromTheYawLimit) {
    Body()->localEulerAngles(Vector3(0, 60, 0));
    Frames(1, kDt);
    EXPECT_NEAR(Body()->localRotation().y, ClampedYawQ(60, 0.15f), 1e-4);
    EXPECT_TRUE(player->playerRotaTween.IsActive());
}

TEST_F(Running, SteeringIsBlockedWithoutCanControlPlayerButTheRunGoesOn) {
    player->canControlPlayer = false;
    const float z = player->playerSum->transform()->position().z;
    input->PointerMove(Vector2(540, 500)).Wait();
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(Body()->localPosition().x, 0);
    EXPECT_NEAR(player->playerSum->transform()->position().z - z, 5 * kDt, 1e-5);
}

TEST_F(Running, TheFingerUpStopsThePlayerWhileTheRivalRunsOn) {
    input->PointerUp().Wait();
    Frames(1, kDt);
    const float playerZ = player->playerSum->transform()->position().z;
    const float rivalZ = rival->playerSum->transform()->position().z;
    Frames(60, kDt);
    EXPECT_FLOAT_EQ(player->playerSum->transform()->position().z, playerZ);
    EXPECT_NEAR(rival->playerSum->transform()->position().z - rivalZ, 6.5f, 1e-3);
    EXPECT_TRUE(rival->charaMode->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Run"));
}

// The rival keeps inside her lane while she may be steered; while a turn pushes her (no steering) she is left to it.
TEST_F(Running, TheRivalIsHeldInsideHerLaneUnlessATurnPushesHer) {
    Transform* body = rival->player->transform();
    body->localPosition(Vector3(2.5f, 0.3f, 0.2f));
    Frames(1, kDt);
    EXPECT_EQ(body->localPosition(), Vector3(1.6f, 0, 0));
    rival->canControlPlayer = false;
    body->localPosition(Vector3(2.5f, 0, 0));
    Frames(1, kDt);
    EXPECT_EQ(body->localPosition(), Vector3(2.5f, 0, 0));
}

// A rival parked by a set piece (control on, movement off) stands idle where she is.
TEST_F(Running, AParkedRivalStandsIdle) {
    Frames(5, kDt);
    rival->canMove = false;
    const Vector3 at = rival->playerSum->transform()->position();
    Frames(30, kDt);
    EXPECT_EQ(rival->playerSum->transform()->position(), at);
    EXPECT_TRUE(rival->charaMode->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// The C key writes the camera's offset from the runner to the log, a developer aid for the camera presets.
TEST_F(Running, TheCKeyLogsTheCameraOffset) {
    Frames(1, kDt);
    LogCapture log;
    Frames(5, kDt);
    EXPECT_FALSE(log.Contains("camera offset:"));
    input->KeyPress(KeyCode::C);
    Frames(2, kDt);
    const Vector3 o = player->cameraOffset;
    EXPECT_TRUE(log.Contains("camera offset: (" + MyTool::FormatGeneral7(o.x) + ", " + MyTool::FormatGeneral7(o.y) +
                             ", " + MyTool::FormatGeneral7(o.z) + ")"));
}

TEST_F(Running, TheCameraFollowsThePlayerAtItsOffset) {
    Frames(30, kDt);
    Camera* cam = Camera::main();
    EXPECT_EQ(cam->transform()->position(), player->playerSum->transform()->position() + player->cameraOffset);
}

TEST_F(Running, TheCameraOffsetTweenWaitsForTheFingerWhileRotationAndFieldOfViewComplete) {
    input->PointerUp().Wait();
    Frames(1, kDt);
    const Vector3 before = player->cameraOffset;
    player->ChangeCamareView(CameraViewMode::CarLevel, 0.5f);
    Frames(60, kDt);
    Camera* cam = Camera::main();
    EXPECT_EQ(player->cameraOffset, before);
    EXPECT_NEAR(cam->fieldOfView(), 70, 1e-3);
    EXPECT_NEAR(cam->transform()->eulerAngles().x, 33, 1e-2);
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(40, kDt);
    EXPECT_NEAR((player->cameraOffset - player->cameraOffset_carLevel).magnitude(), 0, 1e-4);
    EXPECT_FALSE(player->cameraOffset_tween.IsActive());
}

TEST_F(Running, AnUnknownCameraViewDoesNothing) {
    const size_t kept = player->allTweens.size();
    player->ChangeCamareView(static_cast<CameraViewMode>(7), 0.5f);
    EXPECT_EQ(player->allTweens.size(), kept);
}

class Engine : public RunnerTest {};

TEST_F(Engine, HoldingThreeSecondsRaisesThePitchAndReleasingBringsItBackInTwo) {
    LoadLevel(2, LevelType::carLevel);
    Frames(1);
    StartPlay();
    Frames(70, kDt);  // the girl has jumped onto the motorbike
    ASSERT_TRUE(player->canControl);
    ASSERT_TRUE(player->canCheckFaDongJiSound());
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(200, kDt);
    EXPECT_FLOAT_EQ(player->pressTimer, 3);
    EXPECT_NEAR(player->faDongJiAudioSource->pitch(), 2.001f, 1e-4);
    input->PointerUp().Wait();
    Frames(60, kDt);
    EXPECT_NEAR(player->pressTimer, 1.5f, 0.03f);
    Frames(61, kDt);
    EXPECT_FLOAT_EQ(player->pressTimer, 0);
    EXPECT_NEAR(player->faDongJiAudioSource->pitch(), 0.6f, 1e-4);
}

// In the car the wind rushes past the camera while she drives and stops when she stands.
TEST_F(Engine, TheWindShowsWhileSheDrives) {
    LoadLevel(2, LevelType::carLevel);
    Frames(1);
    StartPlay();
    Frames(70, kDt);
    ASSERT_TRUE(player->canControl);
    GameObject* wind = player->camFengTx.get();
    ASSERT_NE(wind, nullptr);
    EXPECT_FALSE(wind->activeSelf());
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(2, kDt);
    EXPECT_TRUE(wind->activeSelf());
    input->PointerUp().Wait();
    Frames(2, kDt);
    EXPECT_FALSE(wind->activeSelf());
}

TEST_F(Engine, WithTheSoundOffThereIsNoEngineAndStartGameStillStarts) {
    LoadLevel(2, LevelType::carLevel);
    root->saveManager->IsOpenSound(false);
    Frames(1);
    StartPlay();
    EXPECT_FALSE(player->faDongJiAudioSource);
    EXPECT_FALSE(player->jiaoBuAudioSource);
    Frames(70, kDt);
    EXPECT_TRUE(player->canControl);
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(10, kDt);
    EXPECT_FLOAT_EQ(player->pressTimer, 0);
}

}  // namespace
