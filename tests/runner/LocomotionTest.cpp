// The girl's run and idle animation by level kind, and the turtle's and the pet mounts' under her.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "foundation/ProjectCommonFun.h"
#include "runner/LevelCharacter.h"
#include "sdk/PlatUtils.h"
#include "tests/runner/RunnerWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::RunnerTest;

namespace {

bool InState(const LevelCharacter* r, const char* state) {
    const Animator* a = r->charaMode ? r->charaMode->GetComponent<Animator>() : nullptr;
    return a && a->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// Without a ride: the state each kind's idle and run frames play; "qiLu" stands for a kind that plays none.
struct KindCase {
    LevelType kind;
    const char* idle;
    const char* run;
};

class LocomotionByKind : public RunnerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(LocomotionByKind, TheKindChoosesTheGirlsIdleAndRun) {
    const KindCase& c = GetParam();
    LoadLevel(5, c.kind);
    Frames(1);
    StartPlay();
    player->zuoQiMode = nullptr;
    player->canPlayUpdateAni = true;
    ProjectCommonFun::CharacterPlayeAni(player->charaMode.get(), "qiLu", 0, false);
    player->PlayIdleAni();
    EXPECT_TRUE(InState(player, c.idle)) << "idle, kind " << static_cast<int>(c.kind);
    ProjectCommonFun::CharacterPlayeAni(player->charaMode.get(), "qiLu", 0, false);
    player->PlayRunAni();
    EXPECT_TRUE(InState(player, c.run)) << "run, kind " << static_cast<int>(c.kind);
}

INSTANTIATE_TEST_SUITE_P(Table, LocomotionByKind,
                         ::testing::Values(KindCase{LevelType::matchClother_normal, "Idle", "Run"},
                                           KindCase{LevelType::carLevel, "qiLu", "qiLu"},
                                           KindCase{LevelType::randomSelectClother_alone, "idle_tiTai", "Run_tiTai"},
                                           KindCase{LevelType::danRenJianDanMode, "Idle", "Run"},
                                           KindCase{LevelType::danRenJianQianMode, "Idle", "Run"},
                                           KindCase{LevelType::danRenZuoQiMode, "qiLu", "qiLu"},
                                           KindCase{LevelType::randomSelectClother_playerAi, "idle_tiTai", "Run_tiTai"}));

// Layout 7's turtle walks while she runs and stands while she stops.
class RideLocomotion : public RunnerTest {};

TEST_F(RideLocomotion, TheTurtleWalksWhileSheRunsAndStandsWhileSheStops) {
    LoadLevel(7, LevelType::danRenZuoQiMode);
    Frames(1);
    StartPlay();
    player->canPlayUpdateAni = true;
    Animator* turtle = player->zuoQiMode ? player->zuoQiMode->GetComponent<Animator>() : nullptr;
    ASSERT_NE(turtle, nullptr);
    player->PlayRunAni();
    EXPECT_TRUE(turtle->GetCurrentAnimatorStateInfo(0).IsName("move"));
    player->PlayIdleAni();
    EXPECT_TRUE(turtle->GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

// The pet mounts of the mount levels: their steps are made, silent, on the first frame she stands; they run while
// she is held, with no blend towards idle, and her steps go on evenly; let go, they stand (the horse's wings with
// it) and the steps pause where they were.
struct PetMountCase {
    int32_t level;
    bool wings;
};

class PetMountLocomotion : public RunnerTest, public ::testing::WithParamInterface<PetMountCase> {};

TEST_P(PetMountLocomotion, TheMountRunsWhileHeldAndStandsWhenLetGo) {
    const PetMountCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenZuoQiMode);
    Frames(1);
    StartPlay();
    ASSERT_TRUE(player->zuoQiMode);
    std::vector<Animator*> animators{At(player->zuoQiMode.get(), "body")->GetComponent<Animator>()};
    if (c.wings) animators.push_back(At(player->zuoQiMode.get(), "body/Bone005/chiBang/body")->GetComponent<Animator>());
    Frames(1);
    AudioSource* steps = player->zuoQiRunAudioSource.get();
    ASSERT_NE(steps, nullptr) << "made on the first frame she stands";
    EXPECT_FALSE(steps->isPlaying());
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(30);
    for (Animator* a : animators) {
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("run")) << a->gameObject()->name;
        EXPECT_FALSE(a->IsInTransition(0)) << a->gameObject()->name;
    }
    EXPECT_EQ(player->zuoQiRunAudioSource.get(), steps);
    EXPECT_TRUE(steps->isPlaying());
    EXPECT_GT(steps->time(), 0.3f) << "not started again every frame";
    input->PointerUp().Wait();
    Frames(10);
    for (Animator* a : animators) EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle")) << a->gameObject()->name;
    EXPECT_FALSE(steps->isPlaying());
    EXPECT_GT(steps->time(), 0.3f) << "paused, not stopped";
}

INSTANTIATE_TEST_SUITE_P(Table, PetMountLocomotion,
                         ::testing::Values(PetMountCase{69, false}, PetMountCase{78, false}, PetMountCase{103, false},
                                           PetMountCase{107, true}, PetMountCase{113, false},
                                           PetMountCase{117, false}),
                         [](const auto& info) { return std::to_string(info.param.level); });

// On the OPPO quick-game channel the mount's steps stop when she stands, to start from the beginning again.
TEST_F(RideLocomotion, OnTheOppoChannelTheMountsStepsStopWhenSheStands) {
    struct OppoChannel {
        OppoChannel() { PlatUtils::channel = VellChannel::OppoKyx; }
        ~OppoChannel() { PlatUtils::channel = VellChannel::None; }
    } oppo;
    LoadLevel(107, LevelType::danRenZuoQiMode);
    Frames(1);
    StartPlay();
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(30);
    AudioSource* steps = player->zuoQiRunAudioSource.get();
    ASSERT_TRUE(steps && steps->isPlaying());
    input->PointerUp().Wait();
    Frames(2);
    EXPECT_FALSE(steps->isPlaying());
    EXPECT_EQ(steps->time(), 0);
}

// In the money level the barrel, in the snowball level the snowball, rolls forward while she runs: 600 degrees a
// second about its own x axis.
class RollingRide : public RunnerTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RollingRide, RollsWhileSheRuns) {
    LoadLevel(GetParam(), LevelType::danRenJianQianMode);
    Frames(1);
    StartPlay();
    GameObject* roll = At(player->zuoQiMode.get(), "mode");
    ASSERT_NE(roll, nullptr);
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(1);
    const Quaternion first = roll->transform()->localRotation();
    Frames(15);
    EXPECT_NEAR(Quaternion::Angle(first, roll->transform()->localRotation()), 150, 0.1f);
    input->PointerUp().Wait();
    Frames(1);
    const Quaternion stood = roll->transform()->localRotation();
    Frames(10);
    EXPECT_EQ(roll->transform()->localRotation(), stood) << "it stands with her";
}

INSTANTIATE_TEST_SUITE_P(Table, RollingRide, ::testing::Values(18, 20));

}  // namespace
