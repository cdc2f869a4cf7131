/*
 * Checks the overlap tests between pairs of boxes, spheres and capsules through the trigger events
 * they cause. Tables describe each pair as two ShapeSpec values made by small helper functions;
 * Build turns a spec into a parented object with a collider and a recorder. The single test then
 * runs one physics step and compares the journal with the expected enter events. Many rows come in
 * pairs just inside and just outside the contact distance, so a small error in the geometry shows
 * up as a wrong answer.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

enum class Kind { Box, Sphere, Capsule };

// A plain description of a collider, kept apart from the engine so that the tables can be written
// without a world. Build reads just the fields that fit the kind, plus the placement, centre and
// parent scale.
struct ShapeSpec {
    Kind kind = Kind::Box;
    Vector3 position;
    Vector3 euler;
    Vector3 size = Vector3::one();  // box size
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule
    int direction = 1;              // capsule
    Vector3 center;
    Vector3 parentScale = Vector3::one();
};

// The two shapes and whether they should meet. Shape a becomes the kinematic body and shape b the
// trigger.
struct OverlapCase {
    const char* name;
    ShapeSpec a, b;
    bool overlap;
};

ShapeSpec Box(Vector3 pos, Vector3 euler = {}, Vector3 size = Vector3::one()) {
    ShapeSpec s;
    s.position = pos;
    s.euler = euler;
    s.size = size;
    return s;
}
ShapeSpec Sphere(Vector3 pos, float r = 0.5f) {
    ShapeSpec s;
    s.kind = Kind::Sphere;
    s.position = pos;
    s.radius = r;
    return s;
}
ShapeSpec Capsule(Vector3 pos, int dir = 1, float r = 0.5f, float h = 2.0f, Vector3 euler = {}) {
    ShapeSpec s;
    s.kind = Kind::Capsule;
    s.position = pos;
    s.direction = dir;
    s.radius = r;
    s.height = h;
    s.euler = euler;
    return s;
}
// Takes the spec by value and returns the changed copy, so it can wrap another helper's call
// inside a table row.
ShapeSpec Scaled(ShapeSpec s, Vector3 parentScale) {
    s.parentScale = parentScale;
    return s;
}
ShapeSpec Centered(ShapeSpec s, Vector3 c) {
    s.center = c;
    return s;
}

// Builds the object under a parent of its own, so a scale can reach the collider from above, as
// well as through its own size.
GameObject* Build(const std::string& name, const ShapeSpec& s, bool trigger) {
    GameObject* parent = GameObject::Create(name + "Parent");
    parent->transform()->localScale(s.parentScale);
    GameObject* go = GameObject::Create(name);
    // With false the child keeps its local values and so takes on the parent's scale, which is
    // what the scaled rows rely on.
    go->transform()->SetParent(parent->transform(), false);
    // The parent's scale applies to the child's world position too; place the child by world position.
    go->transform()->position(s.position);
    // The parent is never turned, so these local angles are also the world rotation.
    go->transform()->localEulerAngles(s.euler);
    Collider* c = nullptr;
    switch (s.kind) {
        case Kind::Box: {
            auto* b = go->AddComponent<BoxCollider>();
            b->size(s.size);
            c = b;
            break;
        }
        case Kind::Sphere: {
            auto* sp = go->AddComponent<SphereCollider>();
            sp->radius(s.radius);
            c = sp;
            break;
        }
        case Kind::Capsule: {
            auto* cp = go->AddComponent<CapsuleCollider>();
            cp->radius(s.radius);
            cp->height(s.height);
            cp->direction(s.direction);
            c = cp;
            break;
        }
    }
    // Set through the base pointer after the switch, because centre and trigger flag are common to
    // the three kinds. A new kind needs its own case, or this pointer stays null.
    c->center(s.center);
    c->isTrigger = trigger;
    go->AddComponent<Recorder>();
    return go;
}

class Overlaps : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

// One step is enough to report the contact. When the shapes meet, both sides must be told, the
// body's side first; when they do not, the journal must be empty, so a stray event fails as well.
TEST_P(Overlaps, TriggerEntersExactlyWhenShapesMeet) {
    const OverlapCase& c = GetParam();
    GameObject* a = Build("a", c.a, false);
    // The body is given to a alone; b stays a trigger without one.
    a->AddComponent<Rigidbody>()->isKinematic = true;
    Build("b", c.b, true);
    Step();
    Strings expected;
    if (c.overlap) expected = {"a.enter:b", "b.enter:a"};
    EXPECT_EQ(TakeJournal(), expected) << c.name;
}

const Vector3 kZero;

// Unit boxes meet at a centre distance of 1, touching included. Turned by 45 degrees, a box
// reaches 0.7071, so the limit becomes 1.2071, between 1.2 and 1.25. At (1.2, 1.2) the distance
// along the diagonal is 1.697, more than 0.7071 + 0.5, so the boxes are apart; at (0.8, 0.8) it is
// 1.131 and they meet. Crossing edges meet up to 1.4142. The runner box's top is at 1.8, level
// with the bottom of a box at 2.3.
INSTANTIATE_TEST_SUITE_P(
    BoxBox, Overlaps,
    ::testing::Values(
        OverlapCase{"faces touching", Box(kZero), Box({1.0f, 0, 0}), true},
        OverlapCase{"apart on x", Box(kZero), Box({1.01f, 0, 0}), false},
        OverlapCase{"turned 45 about y reaches further", Box(kZero), Box({1.2f, 0, 0}, {0, 45, 0}), true},
        OverlapCase{"turned 45 about y still short", Box(kZero), Box({1.25f, 0, 0}, {0, 45, 0}), false},
        // Bounds overlap, but the turned box's own face axis separates them.
        OverlapCase{"diagonal, separated by the turned box's axis", Box(kZero), Box({1.2f, 1.2f, 0}, {0, 0, 45}),
                    false},
        OverlapCase{"diagonal, corner into face", Box(kZero), Box({0.8f, 0.8f, 0}, {0, 0, 45}), true},
        // Edge against crossing edge: only the axis across both edges (world y) separates them.
        OverlapCase{"crossing edges apart", Box(kZero, {0, 0, 45}), Box({0, 1.45f, 0}, {45, 0, 0}), false},
        OverlapCase{"crossing edges meeting", Box(kZero, {0, 0, 45}), Box({0, 1.38f, 0}, {45, 0, 0}), true},
        OverlapCase{"thin wall of a runner box", Centered(Box(kZero, {}, {0.44f, 1.8f, 0.33f}), {0, 0.9f, 0}),
                    Box({0, 2.3f, 0}), true},
        OverlapCase{"runner box centre above the gate", Centered(Box(kZero, {}, {0.44f, 1.8f, 0.33f}), {0, 0.9f, 0}),
                    Box({0, 2.35f, 0}), false},
        OverlapCase{"parent scale widens the box", Scaled(Box(kZero), {3, 1, 1}), Box({1.9f, 0, 0}), true},
        OverlapCase{"parent scale flattens the box", Scaled(Box(kZero), {1, 0.1f, 1}), Box({0, 0.6f, 0}), false}));

// A sphere at (0.8, 0.8) is 0.424 from the box's corner, within its radius of 0.5; at (0.9, 0.9)
// it is 0.566 away. Capsule height includes the caps, so the default one ends at 1 and reaches a
// sphere up to 1.5. A parent scale of 3 on y makes the sphere's radius 1.5 in every direction,
// hence the contact at z = 1.9. The capsule beside the box edge is 0.636 from it, between the
// radii 0.6 and 0.65.
INSTANTIATE_TEST_SUITE_P(
    SpheresAndCapsules, Overlaps,
    ::testing::Values(
        OverlapCase{"spheres touching", Sphere(kZero), Sphere({1.0f, 0, 0}), true},
        OverlapCase{"spheres apart", Sphere(kZero), Sphere({1.01f, 0, 0}), false},
        OverlapCase{"sphere near a box corner", Box(kZero), Sphere({0.8f, 0.8f, 0}), true},
        // Inside the box's bounds grown by the radius, yet beyond the corner.
        OverlapCase{"sphere beyond a box corner", Box(kZero), Sphere({0.9f, 0.9f, 0}), false},
        OverlapCase{"sphere on a turned box face", Box(kZero, {0, 45, 0}), Sphere({1.2f, 0, 0}), true},
        OverlapCase{"sphere scaled by the largest axis", Scaled(Sphere(kZero), {1, 3, 1}), Sphere({0, 0, 1.9f}), true},
        OverlapCase{"capsule cap reaches a sphere", Capsule(kZero), Sphere({0, 1.4f, 0}), true},
        OverlapCase{"capsule cap short of a sphere", Capsule(kZero), Sphere({0, 1.6f, 0}), false},
        OverlapCase{"capsule along x reaches sideways", Capsule(kZero, 0), Sphere({1.4f, 0, 0}), true},
        OverlapCase{"capsule along y does not", Capsule(kZero, 1), Sphere({1.4f, 0, 0}), false},
        OverlapCase{"capsule height scales with its axis", Scaled(Capsule(kZero), {1, 2, 1}), Sphere({0, 2.4f, 0}),
                    true},
        OverlapCase{"turned capsule end into a box", Capsule(kZero, 2, 0.25f, 2.0f, {0, 90, 0}), Box({1.4f, 0, 0}),
                    true},
        OverlapCase{"turned capsule end short of a box", Capsule(kZero, 2, 0.25f, 2.0f, {0, 90, 0}),
                    Box({1.6f, 0, 0}), false},
        // The segment passes beside a box corner: the closest approach is mid-segment.
        OverlapCase{"capsule side on a box edge", Capsule({0.95f, 0, 0.95f}, 1, 0.65f), Box(kZero), true},
        OverlapCase{"capsule side clear of a box edge", Capsule({0.95f, 0, 0.95f}, 1, 0.6f), Box(kZero), false},
        OverlapCase{"parallel capsules touching", Capsule(kZero), Capsule({0.99f, 0, 0}), true},
        OverlapCase{"parallel capsules apart", Capsule(kZero), Capsule({1.01f, 0, 0}), false},
        OverlapCase{"crossed capsules", Capsule(kZero, 1), Capsule({0, 0, 0.99f}, 0), true},
        OverlapCase{"crossed capsules apart", Capsule(kZero, 1), Capsule({0, 0, 1.01f}, 0), false}));

}  // namespace
}  // namespace physics_test
