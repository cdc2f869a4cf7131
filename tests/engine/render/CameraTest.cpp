/*
 * Checks a camera's coordinate conversions, its frustum, the choice of main camera and renderer
 * visibility against hand-computed numbers. The conversion cases go from world to viewport or
 * screen and back again, so an error in one direction shows up as a failed round trip. Cases that
 * set no screen size rely on 1080 x 2400, which is where the point (540, 1200) gets its meaning as
 * the centre. The last case chains the same conversions into a physics raycast.
 */
#include "RenderFixture.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

struct ProjectionCase {
    const char* what;
    Vector3 world;
    // x and y run from 0 to 1 across the view, while z stays the depth in world units and is not
    // normalised.
    Vector3 viewport;  // expected
};

// Camera at the origin looking along +Z, 90 degrees of vertical view, on a 1000 x 500 screen (aspect 2):
// at depth 10 the view spans x -20..20 and y -10..10.
TEST_F(RenderTest, WorldToViewportAndScreenFollowThePerspective) {
    Screen::SetSize(1000, 500);
    Camera* cam = MakeCamera();
    cam->fieldOfView(90);
    // At depth 20 the half width doubles to 40, so x = 20 lies halfway from centre to edge: 0.5 +
    // 0.5 * 20 / 40 = 0.75. The last row shows that results are not clamped to 0..1: 0.5 + 0.5 *
    // 40 / 20 = 1.5.
    const ProjectionCase cases[] = {
        {"centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"upper right corner", {20, 10, 10}, {1, 1, 10}},
        {"lower left corner", {-20, -10, 10}, {0, 0, 10}},
        {"half way right, twice as deep", {20, 0, 20}, {0.75f, 0.5f, 20}},
        {"outside the view", {40, 0, 10}, {1.5f, 0.5f, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
        Vector3 s = cam->WorldToScreenPoint(c.world);
        // Pixels are viewport values scaled by 1000 and 500, so rounding errors grow with them and
        // the tolerance is wider.
        ExpectNear(s, {c.viewport.x * 1000, c.viewport.y * 500, c.viewport.z}, 1e-2f);
        ExpectNear(cam->ScreenToWorldPoint(s), c.world, 1e-3f);
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-3f);
    }
}

TEST_F(RenderTest, ScreenAndWorldRoundTripForPlacedCameras) {
    struct CamCase {
        const char* what;
        Vector3 position;
        Vector3 euler;
        bool ortho;
        Rect rect;
    };
    // The last camera's rect covers pixels 540 to 1080 in x. Screen x = 540 is therefore its left
    // edge, and x = 0 lies outside it at viewport x = -1, which still has to convert both ways.
    const CamCase cams[] = {
        {"tilted down, turned", {3, 11.4f, 8.9f}, {50, 180, 0}, false, {0, 0, 1, 1}},
        {"rolled", {-2, 1, -5}, {10, 20, 30}, false, {0, 0, 1, 1}},
        {"orthographic", {0, 5, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
        {"right half of the screen", {1, 2, 3}, {0, 45, 0}, false, {0.5f, 0, 0.5f, 1}},
    };
    const Vector3 screenPoints[] = {{540, 1200, 7}, {0, 0, 0.5f}, {1080, 2400, 30}, {100, 2000, 12.5f}};
    for (const auto& c : cams) {
        SCOPED_TRACE(c.what);
        // Resetting per pose keeps the cameras of earlier rows out of this one.
        World::Reset();
        Camera* cam = MakeCamera();
        cam->transform()->position(c.position);
        cam->transform()->eulerAngles(c.euler);
        cam->orthographic(c.ortho);
        cam->rect(c.rect);
        for (Vector3 s : screenPoints) {
            Vector3 w = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(w), s, 2e-2f);
            // The point lies on the ray through the same screen point.
            Ray ray = cam->ScreenPointToRay(s);
            Vector3 toPoint = w - ray.origin;
            // The cross product vanishes when the point is on the ray's line, but it cannot tell
            // ahead from behind. The dot product below rules out a point behind the ray's start.
            EXPECT_NEAR(Vector3::Cross(toPoint, ray.direction).magnitude(), 0, 1e-2f);
            EXPECT_GT(Vector3::Dot(toPoint, ray.direction), -1e-3f);
            // Depth is measured along the camera's forward axis.
            EXPECT_NEAR(Vector3::Dot(w - c.position, cam->transform()->forward()), s.z, 1e-3f);
        }
    }
}

TEST_F(RenderTest, RaysStartOnTheNearPlane) {
    Camera* cam = MakeCamera();
    cam->transform()->position({0, 1, -10});
    cam->nearClipPlane(0.5f);
    Ray centre = cam->ScreenPointToRay({540, 1200, 0});
    // The near plane is 0.5 ahead of the camera at z = -10, hence -9.5.
    ExpectNear(centre.origin, {0, 1, -9.5f});
    ExpectNear(centre.direction, {0, 0, 1});
    cam->orthographic(true);
    // Orthographic rays are parallel, so even a corner ray points straight ahead and only its
    // origin shifts. The bottom edge is one orthographic size below the camera's y of 1.
    Ray corner = cam->ViewportPointToRay({0, 0, 0});
    ExpectNear(corner.direction, {0, 0, 1});
    EXPECT_NEAR(corner.origin.y, 1 - 5, 1e-4f);  // orthographic size 5
}

TEST_F(RenderTest, FrustumTestsAgainstBounds) {
    Camera* cam = MakeCamera();
    cam->fieldOfView(60);
    cam->nearClipPlane(1);
    cam->farClipPlane(100);
    // The planes are taken after the lens values are set, and the one set serves the whole table.
    // At depth 10 the half height is 10 * tan(30) = 5.77 and the half width 5.77 * 0.45 = 2.6, so
    // the box centred at x = -2.7 has its centre outside and still counts as inside because part
    // of it reaches in.
    auto planes = GeometryUtility::CalculateFrustumPlanes(cam);
    struct Case {
        const char* what;
        Bounds box;
        bool inside;
    } cases[] = {
        {"ahead", Bounds({0, 0, 10}, {1, 1, 1}), true},
        {"behind the camera", Bounds({0, 0, -5}, {1, 1, 1}), false},
        {"nearer than the near plane", Bounds({0, 0, 0.2f}, {0.2f, 0.2f, 0.2f}), false},
        {"beyond the far plane", Bounds({0, 0, 150}, {1, 1, 1}), false},
        {"straddling the far plane", Bounds({0, 0, 100}, {1, 1, 4}), true},
        {"far to the left", Bounds({-50, 0, 10}, {1, 1, 1}), false},
        {"straddling the left edge", Bounds({-2.7f, 0, 10}, {2, 2, 2}), true},
        {"above the view", Bounds({0, 30, 10}, {1, 1, 1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.inside);
    }
}

// An explicitly set aspect wins over the render target, and the target wins over the screen.
// ResetAspect drops only the explicit value, so the target's 256 / 128 = 2 returns.
TEST_F(RenderTest, AspectComesFromTheScreenOrTheTarget) {
    Camera* cam = MakeCamera();
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 2400.0f);
    Screen::SetSize(2400, 1080);
    EXPECT_FLOAT_EQ(cam->aspect(), 2400.0f / 1080.0f);
    RenderTexture* rt = RenderTexture::New(256, 128);
    cam->targetTexture(rt);
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->aspect(1.5f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("side", "Untagged");
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), first);
    // A disabled component and, further down, an inactive object both take a camera out of the
    // running.
    first->enabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Retagging an existing camera is enough to make it the main one, so the tag cannot be fixed
    // at creation.
    untagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), untagged);
    first->enabled(true);
    DestroyImmediate(untagged->gameObject());
    EXPECT_EQ(Camera::main(), first);
    // The second camera still exists but its object is inactive, so it is not counted.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

TEST_F(RenderTest, RendererVisibilityUsesCameraFrustumAndLayer) {
    Camera* cam = MakeCamera();
    auto* go = GameObject::Create("box");
    go->transform()->position({0, 0, 10});
    go->AddComponent<MeshFilter>()->sharedMesh(Mesh::NewCube(1));
    auto* r = go->AddComponent<MeshRenderer>();
    ExpectNear(r->bounds().size(), {1, 1, 1});
    // No frame is stepped between a change and its check, so visibility has to reflect the current
    // state at once.
    EXPECT_TRUE(r->isVisible());
    go->transform()->position({0, 0, -10});
    EXPECT_FALSE(r->isVisible());
    // Moving the box back into view leaves the layer mask as the only reason for the next result.
    // The mask clears bit 3 and keeps the other layers.
    go->transform()->position({0, 0, 10});
    go->layer = 3;
    cam->cullingMask(~(1 << 3));
    EXPECT_FALSE(r->isVisible());
    // A mask of -1 has every bit set, so the disabled renderer alone explains the final false.
    cam->cullingMask(-1);
    r->enabled(false);
    EXPECT_FALSE(r->isVisible());
}

}  // namespace

namespace {

// The touch-to-paint path: a camera ray hits the mesh an object draws and reports the texture coordinate.
TEST_F(RenderTest, CameraRaysHitTheDrawnMeshWithTextureCoordinates) {
    Camera* cam = MakeCamera();
    auto* face = GameObject::Create("yanYing_1_L_1");
    face->transform()->position({0, 0, 5});
    face->AddComponent<MeshFilter>()->sharedMesh(Mesh::NewQuad(2, 2));
    // The collider is given no mesh here, so a hit depends on it using the one from the
    // MeshFilter.
    face->AddComponent<MeshCollider>();
    struct Case {
        Vector3 world;
        Vector2 uv;
    } cases[] = {{{0, 0, 5}, {0.5f, 0.5f}}, {{0.5f, -0.5f, 5}, {0.75f, 0.25f}}, {{-0.9f, 0.9f, 5}, {0.05f, 0.95f}}};
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(cam->WorldToScreenPoint(c.world)), hit));
        EXPECT_EQ(hit.gameObject(), face);
        // The quad spans -1 to 1 around its centre, so u = (x + 1) / 2 and v = (y + 1) / 2: the
        // point (0.5, -0.5) gives (0.75, 0.25).
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
    }
    RaycastHit miss;
    // x = 1.5 is past the quad's edge at 1, so the ray passes beside it.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(cam->WorldToScreenPoint({1.5f, 0, 5})), miss));
}

}  // namespace
