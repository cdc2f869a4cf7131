#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, EnterStayExitFollowTheRunnerThroughATrigger) {
    // A dynamic body without gravity, moved by its velocity: one unit per step along z.
    GameObject* runner = Make("runner");
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 50};
    runner->AddComponent<BoxCollider>();
    runner->AddComponent<Recorder>();
    Gate("gate", {0, 0, 5});

    std::vector<Strings> perStep;
    for (int i = 0; i < 8; ++i) {
        World::Step(0.02f);  // one fixed step per frame: the frame loop runs the physics step
        perStep.push_back(TakeJournal());
    }
    EXPECT_NEAR(runner->transform()->position().z, 8.0f, 1e-4f);
    std::vector<Strings> expected = {
        {}, {}, {},
        {"runner.enter:gate", "gate.enter:runner"},  // z = 4: faces touch
        {"runner.stay:gate", "gate.stay:runner"},
        {"runner.stay:gate", "gate.stay:runner"},
        {"runner.exit:gate", "gate.exit:runner"},    // z = 7: apart
        {},
    };
    EXPECT_EQ(perStep, expected);
}

TEST_F(Contacts, CallbacksReachBothObjectsAndTheBodyOfAChildCollider) {
    // The body sits on the root; the box on a child, as a runner's "player" box under its steered node.
    GameObject* root = Make("runner");
    root->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<Recorder>();
    GameObject* player = Make("player", {}, root->transform());
    player->AddComponent<BoxCollider>();
    player->AddComponent<Recorder>();
    // Only active and enabled behaviours hear it; the trigger's parent does not.
    auto* off = player->AddComponent<Recorder>();
    off->enabled(false);
    GameObject* row = Make("row", {0, 0, 0.5f});
    row->AddComponent<Recorder>();
    Gate("gate", {}, row->transform());
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"player.enter:gate", "runner.enter:gate", "gate.enter:player"}));
}

TEST_F(Contacts, NoContactWithoutABodyOrATrigger) {
    // Two triggers without a body, and two overlapping plain colliders that are never tested against each other.
    Gate("a", {});
    Gate("b", {0.5f, 0, 0});
    Make("c")->AddComponent<BoxCollider>();
    Make("d", {0.2f, 0, 0})->AddComponent<BoxCollider>();
    // Colliders of one body never touch each other.
    GameObject* body = Runner("body", {10, 0, 0});
    Gate("own", {}, body->transform());
    Step();
    EXPECT_EQ(TakeJournal(), Strings{});
}

struct SwitchCase {
    const char* name;
    std::function<void(GameObject* runner, GameObject* gate, bool on)> set;
};

class SwitchedOff : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchedOff, ForgetsThePairWithoutExitAndEntersAgainWhenBack) {
    GameObject* runner = Runner("runner", {});
    GameObject* holder = Make("holder");
    GameObject* gate = Gate("gate", {0, 0, 0.5f}, holder->transform());
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
    GetParam().set(runner, gate, false);
    Step();
    Step();
    EXPECT_EQ(TakeJournal(), Strings{}) << "no exit while switched off";
    GetParam().set(runner, gate, true);
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"})) << "enter again, not stay";
}

TEST_P(SwitchedOff, OffAndOnBetweenTwoStepsEntersAgain) {
    GameObject* runner = Runner("runner", {});
    GameObject* holder = Make("holder");
    GameObject* gate = Gate("gate", {0, 0, 0.5f}, holder->transform());
    Step();
    TakeJournal();
    GetParam().set(runner, gate, false);
    GetParam().set(runner, gate, true);
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, SwitchedOff,
    ::testing::Values(
        SwitchCase{"gate collider disabled", [](GameObject*, GameObject* g, bool on) { g->GetComponent<Collider>()->enabled(on); }},
        SwitchCase{"gate deactivated", [](GameObject*, GameObject* g, bool on) { g->SetActive(on); }},
        SwitchCase{"gate's parent deactivated",
                   [](GameObject*, GameObject* g, bool on) { g->transform()->parent()->gameObject()->SetActive(on); }},
        SwitchCase{"runner collider disabled",
                   [](GameObject* r, GameObject*, bool on) { r->GetComponent<Collider>()->enabled(on); }},
        SwitchCase{"runner deactivated", [](GameObject* r, GameObject*, bool on) { r->SetActive(on); }}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Contacts, SwitchingTheTouchedColliderOffAndOnInsideEnterReportsEnterAgain) {
    // The rival's pattern: the handler switches the touched trigger off and then back on while still inside it.
    GameObject* runner = Runner("runner", {});
    runner->GetComponent<Recorder>()->logStay = false;
    Gate("gate", {0, 0, 0.5f});
    int enters = 0;
    runner->GetComponent<Recorder>()->react = [&](const std::string& what, Component* other) {
        if (what != "enter") return;
        ++enters;
        auto* c = static_cast<Collider*>(other);
        c->enabled(false);
        c->enabled(true);
    };
    Step();
    // The gate still hears the contact the runner switched it off in: one report goes to both sides.
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
    EXPECT_EQ(enters, 2);
}

TEST_F(Contacts, ATriggerSwitchedOffByTheFirstColliderIsNotReportedToTheSecond) {
    // Two boxes of one body touch the gate in the same step; the first contact switches the gate off.
    GameObject* root = Make("runner");
    root->AddComponent<Rigidbody>()->isKinematic = true;
    auto* rec = root->AddComponent<Recorder>();
    Make("player", {}, root->transform())->AddComponent<BoxCollider>();
    Make("carBody", {0, 0, 0.2f}, root->transform())->AddComponent<BoxCollider>();
    Gate("gate", {0, 0, 0.8f});
    rec->react = [](const std::string& what, Component* other) {
        if (what == "enter") static_cast<Collider*>(other)->enabled(false);
    };
    Step();
    // The first contact reaches both sides; the second box's contact with the switched-off gate is dropped.
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:player"}));
}

TEST_F(Contacts, DestroyingInsideACallbackIsSafe) {
    GameObject* runner = Runner("runner", {});
    GameObject* a = Gate("a", {0, 0, 0.5f});
    Gate("b", {0, 0, -0.5f});
    GameObject* c = Gate("c", {0.5f, 0, 0});
    Ref<GameObject> runnerRef(runner);
    runner->GetComponent<Recorder>()->react = [&](const std::string& what, Component* other) {
        if (what != "enter") return;
        if (NameOf(other) == "a") {
            DestroyImmediate(c);  // a trigger whose contact is still queued
            Destroy(a);           // deferred: the object lives to the end of the frame
        } else if (NameOf(other) == "b") {
            DestroyImmediate(runner);  // the receiver itself, with its body and collider
        }
    };
    World::Step(0.02f);
    // a's own side still hears it (deferred destruction); the destroyed ones hear nothing more.
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:a", "a.enter:runner", "runner.enter:b"}));
    EXPECT_FALSE(runnerRef);
    World::Step(0.02f);
    EXPECT_EQ(TakeJournal(), Strings{});
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(Contacts, MovingAColliderInsideACallbackIsSeenAtTheNextStep) {
    GameObject* runner = Runner("runner", {});
    runner->GetComponent<Recorder>()->logStay = false;
    GameObject* gate = Gate("gate", {0, 0, 0.5f});
    gate->GetComponent<Recorder>()->logStay = false;
    runner->GetComponent<Recorder>()->react = [&](const std::string& what, Component*) {
        if (what == "enter") gate->transform()->position({0, 0, 30});
    };
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.exit:gate", "gate.exit:runner"}));
}

TEST_F(Contacts, ReparentingFollowsTheNewChainEvenWhenTheOldParentIsGone) {
    Runner("runner", {})->GetComponent<Recorder>()->logStay = false;
    GameObject* p = Make("p", {100, 0, 0});
    GameObject* gate = Gate("gate", {0, 0, 0.5f}, p->transform());
    gate->GetComponent<Recorder>()->logStay = false;
    Step();
    EXPECT_EQ(TakeJournal(), Strings{});
    GameObject* q = Make("q", {});
    gate->transform()->SetParent(q->transform(), false);
    DestroyImmediate(p);
    // A new object may take the freed one's place in memory; the chain must still be read afresh.
    GameObject* r = Make("r", {0, 0, 50});
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
    gate->transform()->SetParent(r->transform(), false);
    DestroyImmediate(q);
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.exit:gate", "gate.exit:runner"}));
}

TEST_F(Contacts, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    GameObject* runner = Runner("runner", {});
    Gate("gate", {0, 0, 0.5f});
    runner->GetComponent<Recorder>()->react = [](const std::string&, Component*) {
        throw std::runtime_error("handler failed");
    };
    LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains("handler failed"));
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
}

TEST_F(Contacts, PlainCollidersReportCollisionEnterAndExitWithTheOtherSide) {
    GameObject* runner = Runner("runner", {});
    auto* rec = runner->GetComponent<Recorder>();
    GameObject* wall = Make("wall", {0, 0, 0.9f});
    wall->AddComponent<BoxCollider>();
    auto* wallRec = wall->AddComponent<Recorder>();
    Step();
    Step();  // no stay for collisions
    EXPECT_EQ(TakeJournal(), (Strings{"runner.hit:wall", "wall.hit:runner"}));
    ASSERT_EQ(rec->collisions.size(), 1u);
    const Collision& c = rec->collisions[0];
    EXPECT_EQ(c.collider.get(), wall->GetComponent<Collider>());
    EXPECT_EQ(c.gameObject.get(), wall);
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    ASSERT_EQ(c.contactCount(), 1);
    // The contact lies in the overlap (z between 0.4 and 0.5), and the normal points from the wall to the runner.
    Vector3 p = c.GetContact(0).point;
    EXPECT_GE(p.z, 0.4f - 1e-4f);
    EXPECT_LE(p.z, 0.5f + 1e-4f);
    EXPECT_LT(c.GetContact(0).normal.z, 0.0f);
    ASSERT_EQ(wallRec->collisions.size(), 1u);
    EXPECT_EQ(wallRec->collisions[0].rigidbody.get(), runner->GetComponent<Rigidbody>());
    EXPECT_GT(wallRec->collisions[0].GetContact(0).normal.z, 0.0f);

    runner->transform()->position({0, 0, -5});
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.unhit:wall", "wall.unhit:runner"}));
}

TEST_F(Contacts, IgnoredLayerPairsNeverTouch) {
    GameObject* runner = Runner("runner", {});
    runner->layer = 12;
    GameObject* gate = Gate("gate", {0, 0, 0.5f});
    gate->layer = 13;
    Physics::IgnoreLayerCollision(12, 13);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 12));
    Step();
    EXPECT_EQ(TakeJournal(), Strings{});
    gate->layer = 7;
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
}

TEST_F(Contacts, PrefabCollidersStayInertUntilInstantiated) {
    Runner("runner", {});
    GameObject* prefab = GameObject::Create("gate", false);
    prefab->AddComponent<BoxCollider>()->isTrigger = true;
    prefab->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(TakeJournal(), Strings{});
    GameObject* copy = Instantiate(prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger);
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate(Clone)", "gate(Clone).enter:runner"}));
}

TEST_F(Contacts, TwoBodiesTouchEachOtherOnce) {
    GameObject* a = Runner("a", {}, true);
    GameObject* b = Runner("b", {0, 0, 0.5f});
    (void)a;
    (void)b;
    Step();
    EXPECT_EQ(TakeJournal(), (Strings{"a.enter:b", "b.enter:a"}));
}

}  // namespace
}  // namespace physics_test
