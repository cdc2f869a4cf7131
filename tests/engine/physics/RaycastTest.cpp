/*
 * Checks ray queries against box, sphere, capsule and mesh colliders: what is hit, how far away,
 * with which normal and texture coordinate, and which colliders are passed over. One parameterised
 * test sends a table of shapes through the same assertions, while the other tests build small
 * scenes and query them through Physics or through a single collider. Expected distances run from
 * the ray's origin to the surface, so they come from the collider's position less its half extent
 * or radius. Scenes are queried straight after being built or changed, with no physics step
 * between. Two tests also switch static Physics settings, which the queries after that point
 * follow.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Raycasts = PhysicsTest;

constexpr float kEps = 1e-4f;

// Compares component by component with non-fatal checks, so one failure shows each axis that is
// off, labelled with the case's name.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

// A unit quad in the local xy plane facing local -z (wound clockwise as seen from -z), uv (0,0) at (-1,-1).
MeshData Quad() {
    MeshData m;
    m.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Each uv is (x + 1) / 2, (y + 1) / 2 of its vertex, so local (0.5, 0.5) must interpolate to
    // (0.75, 0.75).
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Both triangles share the diagonal from (-1, -1) to (1, 1): triangle 0 lies above it and
    // triangle 1 below. The order matters to the tests that check triangleIndex, and the winding
    // decides which side is the front.
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

// One row of the shape table. The add callback attaches and configures the collider on an object
// already placed at (0, 0, 10), and may turn or scale that object; ray, distance and normal are in
// world space.
struct ShapeHit {
    const char* name;
    std::function<void(GameObject*)> add;
    Ray ray;
    float distance;
    Vector3 normal;
};

class RayShapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeHit> {};

TEST_P(RayShapes, HitPointNormalAndDistance) {
    const ShapeHit& c = GetParam();
    GameObject* go = Make("target", {0, 0, 10});
    c.add(go);
    RaycastHit hit;
    // Fatal on a miss, because the checks below read a hit that would not have been filled in.
    ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.name;
    EXPECT_EQ(hit.collider.get(), go->GetComponent<Collider>());
    EXPECT_EQ(hit.transform(), go->transform());
    EXPECT_NEAR(hit.distance, c.distance, kEps) << c.name;
    // The expected point is derived from the ray and the expected distance, so a row needs no
    // separate point.
    ExpectNear(hit.point, c.ray.GetPoint(c.distance), c.name);
    ExpectNear(hit.normal, c.normal, c.name);
}

// Distances follow from the target at z = 10. The box of size 2 has its near face at 9 and the
// sphere of radius 2 at 8. The box turned by 45 degrees has an edge at x = -0.7071 for z = 10; at
// z = 10.2 the face has receded by 0.2 to x = -0.5071, so a ray from x = -5 travels 4.4929, which
// is 5.2 - 0.7071. The capsule's top is at y = 1, 4 below an origin at y = 5.
INSTANTIATE_TEST_SUITE_P(
    Raycasts, RayShapes,
    ::testing::Values(
        ShapeHit{"box face", [](GameObject* g) { g->AddComponent<BoxCollider>()->size({2, 2, 2}); },
                 Ray({0.5f, 0.5f, 0}, {0, 0, 1}), 9.0f, {0, 0, -1}},
        ShapeHit{"turned box from the side",
                 [](GameObject* g) {
                     g->transform()->localEulerAngles({0, 45, 0});
                     g->AddComponent<BoxCollider>();
                 },
                 // Off the vertical edge at z = 10, on the face looking towards -x and +z.
                 Ray({-5, 0, 10.2f}, {1, 0, 0}), 5.2f - 0.70710678f, Vector3(-1, 0, 1).normalized()},
        ShapeHit{"box with centre offset",
                 [](GameObject* g) {
                     auto* b = g->AddComponent<BoxCollider>();
                     b->center({0, 3, 0});
                 },
                 Ray({0, 3, 0}, {0, 0, 1}), 9.5f, {0, 0, -1}},
        ShapeHit{"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->radius(2); },
                 Ray({0, 0, 0}, {0, 0, 1}), 8.0f, {0, 0, -1}},
        ShapeHit{"capsule side", [](GameObject* g) { g->AddComponent<CapsuleCollider>(); }, Ray({0, 0.3f, 0}, {0, 0, 1}),
                 9.5f, {0, 0, -1}},
        ShapeHit{"capsule cap from above", [](GameObject* g) { g->AddComponent<CapsuleCollider>(); },
                 Ray({0, 5, 10}, {0, -1, 0}), 4.0f, {0, 1, 0}},
        ShapeHit{"mesh under a turned and stretched transform",
                 [](GameObject* g) {
                     g->transform()->localEulerAngles({0, 90, 0});
                     g->transform()->localScale({2, 1, 1});
                     auto* m = g->AddComponent<MeshCollider>();
                     m->meshData = Quad();
                 },
                 // Local (0.5, 0.5, 0) lies at world (0, 0.5, 9); the face looks towards -x.
                 Ray({-10, 0.5f, 9}, {1, 0, 0}), 10.0f, {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<ShapeHit>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so spaces
        // and hyphens are replaced. Names must still differ after this, or registration fails.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Raycasts, NearestAllMaskAndDistanceLimit) {
    // Cubes on the ray at z = 3, 6 and 9; the middle one on layer 5.
    Make("far", {0, 0, 9})->AddComponent<BoxCollider>();
    // Created after the farther cube, so that the sorted result expected below cannot come from
    // creation order.
    Make("near", {0, 0, 3})->AddComponent<BoxCollider>();
    GameObject* mid = Make("mid", {0, 0, 6});
    mid->AddComponent<BoxCollider>();
    mid->layer = 5;
    // Spans x from 2.5 to 3.5, clear of the ray along x = 0, so it must appear in no result.
    Make("aside", {3, 0, 5})->AddComponent<BoxCollider>();
    Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name, "near");
    EXPECT_NEAR(hit.distance, 2.5f, kEps);

    std::vector<std::string> names;
    for (const RaycastHit& h : Physics::RaycastAll(ray)) names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, (Strings{"near", "mid", "far"}));

    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, 1 << 5));
    EXPECT_EQ(hit.gameObject()->name, "mid");
    // The inverted mask drops the middle cube and leaves "near" and "far".
    EXPECT_EQ(Physics::RaycastAll(ray, Mathf::Infinity, ~(1 << 5)).size(), 2u);
    // The limit is the distance to the surface.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 2.4f));
    // The near faces are at 2.5, 5.5 and 8.5, so a limit of 5.6 takes in two cubes, although the
    // middle one's centre at 6 is beyond it.
    EXPECT_EQ(Physics::RaycastAll(ray, 5.6f).size(), 2u);
    // Layer 2 is left out by default.
    GameObject* ignored = Make("ignored", {0, 0, 1});
    // Its front face is at z = 0.75, ahead of "near" at 2.5, so it would win if its layer were
    // included; the AllLayers query below shows that it does.
    ignored->AddComponent<BoxCollider>()->size({0.5f, 0.5f, 0.5f});
    ignored->layer = 2;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name, "near");
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject()->name, "ignored");
}

TEST_F(Raycasts, LongDiagonalRaysAndHugeCollidersAreFound) {
    // Far apart on a diagonal: the ray spans too many grid cells to walk them, so every collider is tested.
    Make("a", {0, 0, 0})->AddComponent<BoxCollider>();
    Make("b", {300, 300, 300})->AddComponent<SphereCollider>();
    // A floor too big for the grid cells, and a body's collider (kept out of the grid).
    Make("floor", {0, -50, 0})->AddComponent<BoxCollider>()->size({2000, 1, 2000});
    GameObject* body = Make("body", {600, 600, 600});
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<BoxCollider>();
    Strings names;
    // The ray passes through (0, 0, 0), (300, 300, 300) and (600, 600, 600). The floor is not
    // expected, because the ray starts above it at y = -10 and climbs.
    for (const RaycastHit& h : Physics::RaycastAll(Ray({-10, -10, -10}, {1, 1, 1}))) names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, (Strings{"a", "b", "body"}));
    RaycastHit hit;
    // The floor reaches 1000 to each side, so (700, -800) in x and z is over it, and its top is at
    // -50 + 0.5 = -49.5.
    ASSERT_TRUE(Physics::Raycast(Ray({700, 0, -800}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject()->name, "floor");
    EXPECT_NEAR(hit.distance, 49.5f, kEps);
}

TEST_F(Raycasts, TriggersAreHitUnlessTheQueryOrTheSettingSaysOtherwise) {
    Gate("trigger", {0, 0, 3});
    Make("solid", {0, 0, 6})->AddComponent<BoxCollider>();
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name, "trigger");
    // An explicit Ignore overrides the setting, which still lets triggers be hit at this point.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "solid");
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name, "solid");
    // The override works the other way too: Collide finds the trigger while the global setting is
    // off.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name, "trigger");
}

TEST_F(Raycasts, MissesInsideOriginsSwitchedOffCollidersAndZeroDirections) {
    GameObject* box = Make("box", {0, 0, 0});
    box->AddComponent<BoxCollider>()->size({4, 4, 4});
    GameObject* sphere = Make("sphere", {0, 0, 20});
    sphere->AddComponent<SphereCollider>()->radius(3);
    Ray fromInside({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(fromInside, hit));
    EXPECT_EQ(hit.gameObject()->name, "sphere") << "the box around the origin is not hit";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 20}, {0, 0, 1}), hit)) << "nor is the sphere from its centre";
    // Disabling the collider and deactivating its object are tried one at a time, with the first
    // undone before the second, so each is shown to hide the sphere by itself.
    sphere->GetComponent<Collider>()->enabled(false);
    EXPECT_FALSE(Physics::Raycast(fromInside, hit));
    sphere->GetComponent<Collider>()->enabled(true);
    sphere->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(fromInside, hit));
    sphere->SetActive(true);
    // The direction is written to the field directly, so the query itself receives a zero vector.
    // Both shapes lie ahead along z, yet without a direction there is no hit.
    Ray zero;
    zero.origin = {0, 0, -10};
    zero.direction = Vector3::zero();
    EXPECT_FALSE(Physics::Raycast(zero, hit));
    // A moved collider is found where it is now, without a physics step.
    sphere->transform()->position({0, 0, 40});
    ASSERT_TRUE(Physics::Raycast(fromInside, hit));
    // The sphere's centre is now at 40 and its radius is 3, giving 37.
    EXPECT_NEAR(hit.distance, 37.0f, kEps);
}

TEST_F(Raycasts, MeshHitsGiveTheTextureCoordinateOnFrontFaces) {
    GameObject* go = Make("surface", {0, 0, 5});
    go->tag = "huaZhuangPin";
    go->transform()->localScale({2, 1, 1});
    auto* mesh = go->AddComponent<MeshCollider>();
    MeshData q = Quad();
    mesh->SetMesh(q.vertices, q.uv, q.triangles);
    struct Probe {
        Vector3 origin;
        Vector2 uv;
        int triangle;
    };
    // The quad spans x -2..2 and y -1..1 in the world.
    for (const Probe& p : {Probe{{1, 0.5f, -10}, {0.75f, 0.75f}, 0}, Probe{{1.5f, -0.5f, -10}, {0.875f, 0.25f}, 1},
                           Probe{{0, 0.9f, 0}, {0.5f, 0.95f}, 0}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(p.origin, {0, 0, 1}), hit));
        EXPECT_TRUE(hit.collider->CompareTag("huaZhuangPin"));
        EXPECT_NEAR(hit.textureCoord.x, p.uv.x, kEps);
        EXPECT_NEAR(hit.textureCoord.y, p.uv.y, kEps);
        EXPECT_EQ(hit.triangleIndex, p.triangle);
        EXPECT_NEAR(hit.distance, 5.0f - p.origin.z, kEps);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({3, 0, -10}, {0, 0, 1}), hit)) << "beside the quad";
    // The quad faces -z, so a ray travelling towards -z meets its back. That is a miss until
    // queriesHitBackfaces is set, after which the same uv is reported as from the front.
    Ray fromBehind({1, 0.5f, 10}, {0, 0, -1});
    EXPECT_FALSE(Physics::Raycast(fromBehind, hit)) << "back face";
    Physics::queriesHitBackfaces = true;
    ASSERT_TRUE(Physics::Raycast(fromBehind, hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, kEps);
}

TEST_F(Raycasts, MeshSourceSuppliesTheTrianglesAtEachUse) {
    MeshData owned = Quad();
    GameObject* go = Make("shared", {0, 0, 5});
    auto* mesh = go->AddComponent<MeshCollider>();
    // The callback holds a reference to the local mesh data, so that data must outlive the
    // collider's use of the callback.
    mesh->sharedMeshSource = [&owned] { return owned.view(); };
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0.5f, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, kEps);
    // The owner moves its vertices away: the collider follows, bounds included.
    for (Vector3& v : owned.vertices) v += Vector3(10, 0, 0);
    EXPECT_FALSE(Physics::Raycast(Ray({0.5f, 0.5f, 0}, {0, 0, 1}), hit));
    ASSERT_TRUE(Physics::Raycast(Ray({10.5f, 0.5f, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(mesh->bounds().center.x, 10.0f, kEps);
    // Without any triangles nothing is hit.
    mesh->sharedMeshSource = nullptr;
    EXPECT_FALSE(Physics::Raycast(Ray({10.5f, 0.5f, 0}, {0, 0, 1}), hit));
}

TEST_F(Raycasts, ColliderRaycastAndBoundsFollowTheTransform) {
    GameObject* parent = Make("parent", {0, 0, 10});
    parent->transform()->localScale({2, 2, 2});
    GameObject* child = Make("child", {1, 0, 0}, parent->transform());
    auto* box = child->AddComponent<BoxCollider>();
    // World centre (2, 0, 10), world size 2.
    Bounds b = box->bounds();
    ExpectNear(b.center, {2, 0, 10}, "centre");
    ExpectNear(b.size(), {2, 2, 2}, "size");
    ExpectNear(box->ClosestPoint({10, 0, 10}), {3, 0, 10}, "closest point");
    RaycastHit hit;
    EXPECT_TRUE(box->Raycast(Ray({2, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 9.0f, kEps);
    EXPECT_FALSE(box->Raycast(Ray({2, 0, 0}, {0, 0, 1}), hit, 8.9f));
    box->enabled(false);
    // A disabled collider reports default bounds, not its last ones.
    EXPECT_EQ(box->bounds(), Bounds());
}

}  // namespace
}  // namespace physics_test
