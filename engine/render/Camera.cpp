/*
 * Keeps a process-wide list of enabled cameras and converts points between world, camera, viewport
 * and pixel space. World points pass through the inverse rotation and CameraToViewport; the way
 * back uses ViewportToCamera and the transform, and the screen versions add a step through
 * pixelRect. Rays and frustum planes are built on those conversions, so a change to the projection
 * maths reaches them too. Light only exposes its fields to a visitor here.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Ref<Camera>>& liveCameras() {
    static std::vector<Ref<Camera>> c;
    return c;
}
// Also sweeps out references that have gone null, so stale entries go the next time a camera is
// enabled, disabled or destroyed.
void Unlist(Camera* c) {
    std::erase_if(liveCameras(), [c](const Ref<Camera>& r) { return !r || r.get() == c; });
}
}  // namespace

void Camera::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("fieldOfView", fieldOfView_);
    v("nearClipPlane", near_);
    v("farClipPlane", far_);
    v("orthographic", orthographic_);
    v("orthographicSize", orthographicSize_);
    v("depth", depth_);
    v("cullingMask", cullingMask_);
    v("clearFlags", clearFlags_);
    v("backgroundColor", backgroundColor_);
    v("targetTexture", targetTexture_);
    v("rect", rect_);
}

void Camera::OnEnable() {
    // Removing first keeps a camera from being listed twice and moves it to the end, behind
    // cameras enabled earlier, which main() tries first.
    Unlist(this);
    liveCameras().emplace_back(this);
}
void Camera::OnDisable() { Unlist(this); }
void Camera::OnDestroy() { Unlist(this); }

Camera* Camera::main() {
    for (auto& r : liveCameras()) {
        Camera* c = r.get();
        if (c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto& r : liveCameras())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Rect Camera::pixelRect() const {
    float w = targetTexture_ ? static_cast<float>(targetTexture_->width()) : static_cast<float>(Screen::width);
    float h = targetTexture_ ? static_cast<float>(targetTexture_->height()) : static_cast<float>(Screen::height);
    Rect r = rect();
    // The edges are clamped, not the size, so a rectangle hanging off the target is cut rather
    // than shifted: x = -0.5 with width 1 on an 800 pixel wide target gives edges 0 and 0.5, hence
    // 400 pixels.
    float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
    float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    // Zero, which ResetAspect stores, means the ratio comes from the pixel rectangle; one without
    // height gives 1 to avoid dividing by zero.
    if (aspect_ > 0) return aspect_;
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

// Camera space ignores the transform's scale: x right, y up, z forward.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    return t ? Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) : Matrix4x4::identity();
}
Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Vector3 Camera::CameraToViewport(Vector3 c) const {
    float halfH, halfW;
    if (orthographic_) {
        halfH = orthographicSize_;
        halfW = halfH * aspect();
        return {c.x / halfW * 0.5f + 0.5f, c.y / halfH * 0.5f + 0.5f, c.z};
    }
    // The field of view is vertical, and the width follows from the aspect. At 60 degrees and z =
    // 10, halfH is about 5.77, so c.y = 5.77 maps to viewport y = 1. A negative z makes both
    // halves negative and mirrors the point; the returned z shows that it lies behind.
    float t = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    // Keeps a point level with the camera from dividing by zero; the returned z is still the
    // original.
    float z = Mathf::Abs(c.z) < 1e-20f ? 1e-20f : c.z;
    halfH = z * t;
    halfW = halfH * aspect();
    return {c.x / halfW * 0.5f + 0.5f, c.y / halfH * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ViewportToCamera(Vector3 vp) const {
    float halfH = orthographic_ ? orthographicSize_ : vp.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    return {(vp.x * 2 - 1) * halfW, (vp.y * 2 - 1) * halfH, vp.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    if (!t) return {};
    Vector3 c = Quaternion::Inverse(t->rotation()) * (world - t->position());
    return CameraToViewport(c);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    const Transform* t = transform();
    if (!t) return {};
    return t->position() + t->rotation() * ViewportToCamera(vp);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    Rect p = pixelRect();
    return {p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = pixelRect();
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    const Transform* t = transform();
    if (!t) return {};
    Vector3 onNear = ViewportToWorldPoint({vp.x, vp.y, near_});
    // Orthographic rays all run parallel to forward; perspective rays fan out from the camera's
    // position.
    Vector3 dir = orthographic_ ? t->forward() : onNear - t->position();
    return Ray(onNear, dir);
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// ---- GeometryUtility ----

FrustumPlanes GeometryUtility::CalculateFrustumPlanes(const Camera* cam) {
    FrustumPlanes planes{};
    if (!cam) return planes;
    float n = cam->nearClipPlane(), f = cam->farClipPlane();
    auto P = [cam](float x, float y, float z) { return cam->ViewportToWorldPoint({x, y, z}); };
    // A point on the view axis midway between near and far is inside the frustum, so make flips a
    // plane that has it on the negative side. The corner order in the calls below therefore
    // doesn't decide which way a normal points.
    Vector3 inside = P(0.5f, 0.5f, (n + f) * 0.5f);
    auto make = [&inside](Vector3 a, Vector3 b, Vector3 c) {
        Plane p(a, b, c);
        if (p.GetDistanceToPoint(inside) < 0) p = Plane(-p.normal, -p.distance);
        return p;
    };
    planes[0] = make(P(0, 0, n), P(0, 1, n), P(0, 1, f));  // left
    planes[1] = make(P(1, 0, n), P(1, 1, n), P(1, 1, f));  // right
    planes[2] = make(P(0, 0, n), P(1, 0, n), P(1, 0, f));  // bottom
    planes[3] = make(P(0, 1, n), P(1, 1, n), P(1, 1, f));  // top
    planes[4] = make(P(0, 0, n), P(1, 0, n), P(0, 1, n));  // near
    planes[5] = make(P(0, 0, f), P(1, 0, f), P(0, 1, f));  // far
    return planes;
}

bool GeometryUtility::TestPlanesAABB(const FrustumPlanes& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // The corner farthest along the plane's normal: if even that one is behind, the whole box
        // is. A box just outside a frustum edge can still pass, when no single plane rejects it.
        Vector3 corner(b.center.x + (p.normal.x >= 0 ? b.extents.x : -b.extents.x),
                       b.center.y + (p.normal.y >= 0 ? b.extents.y : -b.extents.y),
                       b.center.z + (p.normal.z >= 0 ? b.extents.z : -b.extents.z));
        if (p.GetDistanceToPoint(corner) < 0) return false;
    }
    return true;
}

// ---- Light ----

void Light::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("type", type_);
    v("color", color_);
    v("intensity", intensity_);
    v("range", range_);
    v("spotAngle", spotAngle_);
    v("shadows", shadows_);
    v("shadowStrength", shadowStrength_);
    v("cullingMask", cullingMask_);
}

}  // namespace engine
