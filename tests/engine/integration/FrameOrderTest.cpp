// One frame of the whole engine: each module's work happens at its place in the frame.
#include <memory>
#include <string>
#include <vector>

#include "IntegrationFixture.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"

namespace integration {
namespace {

// Shared by the Runner callbacks, the input callback and the tweens, so one list shows the order
// between modules.
std::vector<std::string> journal;

class Runner : public Behaviour {
    RW_COMPONENT(Runner, Behaviour)
    void FixedUpdate() override { journal.push_back("FixedUpdate"); }
    void Update() override { journal.push_back("Update"); }
    void LateUpdate() override { journal.push_back("LateUpdate"); }
    void OnTriggerEnter(Collider* other) override { journal.push_back("OnTriggerEnter " + other->gameObject()->name); }
    void OnNative(const std::string& text) { journal.push_back("message " + text); }
    // Started before the measured step, so the await ends within that step, after Update.
    Routine Wait() {
        co_await NextFrame();
        journal.push_back("routine");
    }
};

class FrameOrder : public EngineTest {
protected:
    void TearDown() override {
        NativeBridge::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(FrameOrder, EachModuleRunsAtItsPlaceInTheFrame) {
    MethodRegistry::Add<Runner>("OnNative", &Runner::OnNative);
    auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
    // Kinematic, so gravity doesn't pull it away from the trigger boxes created at the same spot.
    runner->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    runner->gameObject()->AddComponent<BoxCollider>();
    GameObject::Create("gate")->AddComponent<BoxCollider>()->isTrigger = true;
    World::Step(0.02f);  // Start, and the first contact
    // Drops what the warm-up step noted, including the contact with the first gate.
    journal.clear();

    auto script = std::make_shared<ScriptedInput>();
    script->OnFrame([](ScriptedInput&) { journal.push_back("input"); });
    Input::SetSource(script);
    NativeBridge::PostMessage("runner", "OnNative", "paid");
    runner->StartCoroutine(runner->Wait());
    // A delay of zero is due at the first update of its kind, so one tween fires in the fixed step
    // and the other after Update.
    tw::DelayedCall(0.0f, [] { journal.push_back("fixed tween"); }).SetUpdate(UpdateType::Fixed);
    tw::DelayedCall(0.0f, [] { journal.push_back("tween"); });
    // An overlap that already exists gives no new enter event, so the gate is replaced by a fresh
    // one for the measured step.
    DestroyImmediate(GameObject::Find("gate"));
    GameObject::Create("gate 2")->AddComponent<BoxCollider>()->isTrigger = true;

    World::Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "message paid", "FixedUpdate", "fixed tween",
                                                 "OnTriggerEnter gate 2", "Update", "routine", "tween",
                                                 "LateUpdate"}));
}

}  // namespace
}  // namespace integration
