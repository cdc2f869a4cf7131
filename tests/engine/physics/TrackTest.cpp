#include <map>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Track = PhysicsTest;

// Five hundred triggers in rows along 1,000 units, in three lanes; the runner keeps to the middle one.
TEST_F(Track, ALongTrackReportsEveryTriggerOfTheRunnersLaneOnce) {
    std::map<std::string, int> expected;
    for (int row = 0; row < 50; ++row) {
        GameObject* rowObj = Make("row" + std::to_string(row), {0, 0, row * 20.0f});
        for (int k = 0; k < 10; ++k) {
            int i = row * 10 + k;
            int lane = (i * 7) % 3 - 1;
            std::string name = "t" + std::to_string(i);
            GameObject* t = Make(name, {lane * 2.0f, 0, k * 2 + 0.5f}, rowObj->transform());
            auto* box = t->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size({1, 1, 0.5f});
            if (lane == 0) expected[name] = 1;
        }
    }
    // A ground trigger under the whole track (too big for the grid's cells).
    GameObject* ground = Make("ground", {0, -0.5f, 500});
    ground->AddComponent<BoxCollider>()->isTrigger = true;
    ground->GetComponent<BoxCollider>()->size({10, 0.1f, 1000});
    // Off the track, to be moved into the lane while the runner is on its way.
    GameObject* mover = Make("mover", {50, 0, 0});
    mover->AddComponent<BoxCollider>()->isTrigger = true;
    expected["mover"] = 1;
    expected["ground"] = 1;

    GameObject* runner = Make("runner", {0, 0, -1});
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 100};  // two units per step: the 2-unit box cannot skip a trigger
    runner->AddComponent<BoxCollider>()->size({1, 1, 2});
    auto* rec = runner->AddComponent<Recorder>();
    rec->logStay = false;
    std::map<std::string, int> enters, exits;
    std::map<std::string, float> enteredAt;
    rec->react = [&](const std::string& what, Component* other) {
        if (what == "enter") {
            ++enters[NameOf(other)];
            enteredAt[NameOf(other)] = runner->transform()->position().z;
        } else if (what == "exit") {
            ++exits[NameOf(other)];
        }
    };
    for (int step = 0; step < 510; ++step) {
        if (step == 100) mover->transform()->position({0, 0, 700.25f});
        Step();
    }
    EXPECT_EQ(enters, expected);
    EXPECT_EQ(exits, expected);
    // Entered at the first step whose position makes the faces touch.
    EXPECT_NEAR(enteredAt["t1"], 3.0f, 1e-3f);
    EXPECT_NEAR(enteredAt["mover"], 699.0f, 1e-3f);
    EXPECT_NEAR(enteredAt["ground"], 1.0f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
