#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Sweep = PhysicsTest;

// The runner as the game builds it: a kinematic body on the root moved by its transform, the box on a child.
GameObject* GameRunner() {
    GameObject* root = GameObject::Create("runner");
    root->AddComponent<Rigidbody>()->isKinematic = true;
    auto* rec = root->AddComponent<Recorder>();
    rec->logStay = false;
    GameObject* player = GameObject::Create("player");
    player->transform()->SetParent(root->transform(), false);
    auto* box = player->AddComponent<BoxCollider>();
    box->center({0, 0.9f, 0});
    box->size({0.44f, 1.8f, 0.33f});
    return root;
}

GameObject* ThinGate(const std::string& name, float z, float depth = 0.2f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position({0, 0.5f, z});
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size({3, 1, depth});
    return go;
}

struct SpeedCase {
    float speed;
};

class SweepAtSpeed : public PhysicsTest, public ::testing::WithParamInterface<SpeedCase> {};

// From every starting offset within one step's travel, a thin trigger is entered once and left once.
TEST_P(SweepAtSpeed, AThinTriggerIsEnteredAndLeftOnceFromEveryStart) {
    const float speed = GetParam().speed;
    const float perStep = speed * 0.02f;
    const int starts = 40;
    for (int k = 0; k < starts; ++k) {
        World::Reset();
        Journal().clear();
        GameObject* runner = GameRunner();
        ThinGate("gate", 10);
        float z = -perStep * (float(k) / starts);
        runner->transform()->position({0, 0, z});
        Step();
        while (z < 10 + 2 * perStep) {
            z += perStep;
            runner->transform()->position({0, 0, z});
            Step();
        }
        EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "runner.exit:gate"})) << "start offset " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, SweepAtSpeed, ::testing::Values(SpeedCase{70}, SpeedCase{350}));

TEST_F(Sweep, TriggersCrossedInOneStepAreReportedInTheOrderMet) {
    GameObject* runner = GameRunner();
    // Overlapping triggers: the second is entered before the first is left.
    ThinGate("c", 4.0f);
    ThinGate("a", 1.0f);
    ThinGate("b", 1.2f, 0.3f);
    Step();
    runner->transform()->position({0, 0, 7});  // 350 units per second
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:a", "runner.enter:b", "runner.exit:a", "runner.exit:b",
                                      "runner.enter:c", "runner.exit:c"}));
}

TEST_F(Sweep, LeavingAndEnteringWithinAStepFollowTheMotion) {
    GameObject* runner = GameRunner();
    ThinGate("first", 0, 1);
    ThinGate("last", 5);
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:first"}));
    runner->transform()->position({0, 0, 5});
    Step();
    // Still touching at the end is an enter without exit; the stay follows at the next step.
    EXPECT_EQ(TakeJournal(), (Strings{"runner.exit:first", "runner.enter:last"}));
}

TEST_F(Sweep, SwitchingACrossedTriggerOffInItsEnterDropsItsExit) {
    GameObject* runner = GameRunner();
    GameObject* gate = ThinGate("gate", 3);
    runner->GetComponent<Recorder>()->react = [&](const std::string& what, Component*) {
        if (what == "enter") gate->GetComponent<BoxCollider>()->enabled(false);
    };
    Step();
    runner->transform()->position({0, 0, 6});
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate"}));
}

TEST_F(Sweep, APlacementFartherThanASweepReachesCrossesNothing) {
    GameObject* runner = GameRunner();
    ThinGate("gate", 10);
    Step();
    runner->transform()->position({0, 0, Physics::maxSweepDistance + 1});
    Step();
    EXPECT_TRUE(TakeJournal().empty());
    // A collider just switched on has nothing to sweep from.
    runner->transform()->Find("player")->gameObject()->SetActive(false);
    runner->transform()->position({0, 0, 0});
    Step();
    runner->transform()->Find("player")->gameObject()->SetActive(true);
    runner->transform()->position({0, 0, 12});
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

// Spheres and capsules are swept too; a dynamic body's velocity is its motion.
TEST_F(Sweep, ADynamicSphereCrossesACapsuleTrigger) {
    GameObject* ball = Make("ball");
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 350};
    ball->AddComponent<SphereCollider>()->radius(0.1f);
    ball->AddComponent<Recorder>()->logStay = false;
    GameObject* post = Make("post", {0.25f, 0, 10.5f});
    auto* cap = post->AddComponent<CapsuleCollider>();
    cap->isTrigger = true;
    cap->radius(0.2f);
    Step();
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"ball.enter:post", "ball.exit:post"}));
}

}  // namespace
}  // namespace physics_test
