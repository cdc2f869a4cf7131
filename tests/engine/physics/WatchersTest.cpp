// The engine's watchers hear each behaviour being enabled and each trigger contact told to a behaviour, before the
// behaviour itself, and change nothing it hears.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class Watched : public PhysicsTest {
protected:
    void TearDown() override {
        Watchers::behaviourEnabled = nullptr;
        Watchers::triggerEnter = nullptr;
        PhysicsTest::TearDown();
    }
};

TEST_F(Watched, AWatcherHearsEnablesAndTriggerContactsFirstAndChangesNothing) {
    std::vector<std::string> heard;
    Watchers::behaviourEnabled = [&](Behaviour* b) { heard.push_back("enabled " + NameOf(b)); };
    Watchers::triggerEnter = [&](Behaviour* b, Component* other) {
        heard.push_back(NameOf(b) + " told of " + NameOf(other));
        Journal().push_back("watcher");
    };
    GameObject* root = Make("runner");
    root->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<BoxCollider>();
    root->AddComponent<Recorder>();
    GameObject* gate = Make("gate", {0, 0, 0.5f});
    gate->SetActive(false);
    WithCollider<BoxCollider>(gate, true);
    gate->AddComponent<Recorder>();
    EXPECT_EQ(heard, (Strings{"enabled runner"}));
    heard.clear();
    gate->SetActive(true);
    EXPECT_EQ(heard, (Strings{"enabled gate"}));
    heard.clear();
    Step();
    // Each side in turn: the watcher first, then the behaviour, which still hears its contact.
    EXPECT_EQ(heard, (Strings{"runner told of gate", "gate told of runner"}));
    EXPECT_EQ(TakeJournal(), (Strings{"watcher", "runner.enter:gate", "watcher", "gate.enter:runner"}));

    // A watcher that throws is logged and the behaviour is still told.
    Watchers::behaviourEnabled = [](Behaviour*) { throw std::runtime_error("watcher failed"); };
    LogCapture log;
    gate->SetActive(false);
    gate->SetActive(true);
    EXPECT_TRUE(log.Contains("watcher failed"));
    EXPECT_TRUE(gate->GetComponent<Recorder>()->isActiveAndEnabled());
}

}  // namespace
}  // namespace physics_test
