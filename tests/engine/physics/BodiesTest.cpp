#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Bodies = PhysicsTest;

struct MotionCase {
    const char* name;
    bool kinematic;
    bool gravity;
    int constraints;
    Vector3 velocity;
    Vector3 after;  // position after two steps of 0.02 s
};

class BodyMotion : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(BodyMotion, MovesByVelocityAndGravity) {
    const MotionCase& c = GetParam();
    GameObject* go = Make("body");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = c.kinematic;
    rb->useGravity = c.gravity;
    rb->constraints = c.constraints;
    rb->velocity = c.velocity;
    Step();
    Step();
    Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, c.after.x, 1e-5f) << c.name;
    EXPECT_NEAR(p.y, c.after.y, 1e-5f) << c.name;
    EXPECT_NEAR(p.z, c.after.z, 1e-5f) << c.name;
}

// Gravity adds 9.81 * 0.02 to the fall speed before each move: -0.1962 * 0.02 then -0.3924 * 0.02.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyMotion,
    ::testing::Values(MotionCase{"dynamic with gravity", false, true, 0, {}, {0, -0.011772f, 0}},
                      MotionCase{"dynamic, velocity only", false, false, 0, {5, 0, -5}, {0.2f, 0, -0.2f}},
                      MotionCase{"kinematic ignores velocity and gravity", true, true, 0, {5, 0, 0}, {}},
                      MotionCase{"frozen height stays on the floor", false, true, FreezePositionY, {0, 0, 5},
                                 {0, 0, 0.2f}}));

TEST_F(Bodies, MovePositionPlacesTheBodyBeforeContactsAreFound) {
    GameObject* runner = Runner("runner", {});
    Gate("gate", {0, 0, 10});
    auto* rb = runner->GetComponent<Rigidbody>();
    rb->MovePosition({0, 0, 9.5f});
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    Step();
    EXPECT_EQ(runner->transform()->position(), Vector3(0, 0, 9.5f));
    EXPECT_NEAR(runner->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(TakeJournal(), (Strings{"runner.enter:gate", "gate.enter:runner"}));
}

TEST_F(Bodies, AttachedBodyIsTheNearestOneUpTheHierarchy) {
    GameObject* outer = Make("outer");
    auto* outerRb = outer->AddComponent<Rigidbody>();
    outerRb->isKinematic = true;
    GameObject* inner = Make("inner", {}, outer->transform());
    auto* innerRb = inner->AddComponent<Rigidbody>();
    innerRb->isKinematic = true;
    auto* deep = Make("deep", {}, inner->transform())->AddComponent<BoxCollider>();
    auto* shallow = Make("shallow", {}, outer->transform())->AddComponent<BoxCollider>();
    auto* loose = Make("loose", {50, 0, 0})->AddComponent<SphereCollider>();
    EXPECT_EQ(deep->attachedRigidbody(), innerRb);
    EXPECT_EQ(shallow->attachedRigidbody(), outerRb);
    EXPECT_EQ(loose->attachedRigidbody(), nullptr);
    // Removing the inner body hands its colliders to the outer one: one body's colliders do not touch, so the
    // contact ends.
    outer->AddComponent<Recorder>();
    shallow->isTrigger = true;
    Step();
    EXPECT_EQ(TakeJournal(), Strings{"outer.enter:deep"});
    DestroyImmediate(innerRb);
    EXPECT_EQ(deep->attachedRigidbody(), outerRb);
    Step();
    // Both sides now report to the outer body.
    EXPECT_EQ(TakeJournal(), (Strings{"outer.exit:shallow", "outer.exit:deep"}));
}

TEST_F(Bodies, RegistrationNamesEveryComponentTypeAndClonesKeepTheirFields) {
    RegisterPhysicsTypes();  // twice is fine
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody",
                             "BoxCollider2D", "Rigidbody2D"})
        EXPECT_TRUE(TypeRegistry::Has(type)) << type;
    GameObject* prefab = GameObject::Create("car", false);
    auto* box = static_cast<BoxCollider*>(prefab->AddComponent("BoxCollider"));
    ASSERT_NE(box, nullptr);
    box->center({0, 0.9f, 0});
    box->size({0.44f, 1.8f, 0.33f});
    box->isTrigger = true;
    auto* rb = static_cast<Rigidbody*>(prefab->AddComponent("Rigidbody"));
    rb->isKinematic = true;
    rb->useGravity = false;
    GameObject* copy = Instantiate(prefab);
    auto* b2 = copy->GetComponent<BoxCollider>();
    EXPECT_EQ(b2->center(), Vector3(0, 0.9f, 0));
    EXPECT_EQ(b2->size(), Vector3(0.44f, 1.8f, 0.33f));
    EXPECT_TRUE(b2->isTrigger);
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(copy->GetComponent<Rigidbody>()->useGravity);
    EXPECT_EQ(b2->attachedRigidbody(), copy->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace physics_test
