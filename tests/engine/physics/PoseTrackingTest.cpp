#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// A unit box on a child of a parent of a grandparent at z = 10, cast at from the origin along +z. Each case
// changes one thing the cached shape depends on after the scene was brought up to date, and the next cast
// (which syncs what changed) must see it.
struct Scene3 {
    GameObject *grand, *parent, *child, *other;  // other: at z = 30, outside the chain
    BoxCollider* box;
};

struct PoseChange {
    const char* name;
    std::function<void(Scene3&)> change;
    float distance;  // of the hit, or -1 for none
};

// Writes one Vector3 field by name, as content loading does through VisitFields.
struct WriteVector3 : FieldVisitor {
    const char* field;
    Vector3 value;
    WriteVector3(const char* f, Vector3 v) : field(f), value(v) {}
    void Visit(const char* name, Vector3& v) override {
        if (std::string(name) == field) v = value;
    }
};

class PoseTracking : public PhysicsTest, public ::testing::WithParamInterface<PoseChange> {};

TEST_P(PoseTracking, ACastSeesWhatChangedSinceTheLastSync) {
    Scene3 s;
    s.grand = Make("grand", {0, 0, 10});
    s.parent = Make("parent", {}, s.grand->transform());
    s.child = Make("child", {}, s.parent->transform());
    s.box = s.child->AddComponent<BoxCollider>();
    s.other = Make("other", {0, 0, 30});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100));
    ASSERT_NEAR(hit.distance, 9.5f, 1e-4f);
    Step();
    GetParam().change(s);
    const bool hits = Physics::Raycast(ray, hit, 100);
    if (GetParam().distance < 0) {
        EXPECT_FALSE(hits);
    } else {
        ASSERT_TRUE(hits);
        EXPECT_NEAR(hit.distance, GetParam().distance, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PoseTracking,
    ::testing::Values(
        PoseChange{"GrandparentMoved", [](Scene3& s) { s.grand->transform()->position({0, 0, 20}); }, 19.5f},
        PoseChange{"ParentScaled", [](Scene3& s) { s.parent->transform()->localScale({1, 1, 4}); }, 8.0f},
        PoseChange{"ChildTurned",
                   [](Scene3& s) { s.child->transform()->localRotation(Quaternion::Euler(0, 45, 0)); },
                   10.0f - 0.70710678f},
        PoseChange{"SizeWritten", [](Scene3& s) { s.box->size({1, 1, 3}); }, 8.5f},
        PoseChange{"CentreWritten", [](Scene3& s) { s.box->center({0, 0, -2}); }, 7.5f},
        PoseChange{"SizeReadFromFields",
                   [](Scene3& s) {
                       WriteVector3 reader("size", {1, 1, 3});
                       s.box->VisitFields(reader);
                   },
                   8.5f},
        PoseChange{"SizeWrittenWhileSwitchedOff",
                   [](Scene3& s) {
                       s.box->enabled(false);
                       Physics::Simulate(0.02f);
                       s.box->size({1, 1, 3});
                       Physics::Simulate(0.02f);
                       s.box->enabled(true);
                   },
                   8.5f},
        PoseChange{"Reparented",
                   [](Scene3& s) {
                       s.child->transform()->SetParent(s.other->transform(), false);
                   },
                   29.5f},
        PoseChange{"GrandparentSwitchedOff", [](Scene3& s) { s.grand->SetActive(false); }, -1},
        PoseChange{"SwitchedOffMovedAndBack",
                   [](Scene3& s) {
                       s.grand->SetActive(false);
                       RaycastHit none;
                       Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), none, 100);
                       s.grand->transform()->position({0, 0, 40});
                       s.grand->SetActive(true);
                   },
                   39.5f},
        PoseChange{"ColliderSwitchedOffAndOn",
                   [](Scene3& s) {
                       s.box->enabled(false);
                       Physics::Simulate(0.02f);
                       s.box->enabled(true);
                   },
                   9.5f},
        PoseChange{"SameValueWritten", [](Scene3& s) { s.grand->transform()->position({0, 0, 10}); }, 9.5f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
