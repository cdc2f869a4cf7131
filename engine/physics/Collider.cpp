/*
 * Turns the fields of each collider kind into a world shape and answers bounds, nearest-point and
 * ray queries from it. A query asks FreshShape for the shape and hands it to the geometry
 * functions; without a shape it returns a neutral answer. BuildShape makes the shape from a world
 * pose, while ShapeKey lists the local numbers it depends on, so the two have to stay in step.
 * Construction, destruction, switching on or off and shape changes are passed on through the
 * detail functions.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

using detail::Pose;
using detail::ShapeKind;
using detail::WorldShape;

namespace {

Vector3 AbsV(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

void OrientedBox(const Pose& pose, Vector3 localCenter, Vector3 size, ShapeKind kind, WorldShape& out) {
    out.kind = kind;
    out.pose = pose;
    out.center = pose.TransformPoint(localCenter);
    out.axis[0] = pose.rotation * Vector3::right();
    out.axis[1] = pose.rotation * Vector3::up();
    out.axis[2] = pose.rotation * Vector3::forward();
    // Scale goes into the half sizes while the axes are only rotated, since projecting onto them
    // needs unit length. The absolute value keeps a mirrored scale positive: size 2 with scale -3
    // gives a half size of 3.
    out.half = AbsV(Vector3::Scale(size, pose.scale)) * 0.5f;
}

bool LocalMeshBounds(const MeshView& m, Vector3& lo, Vector3& hi) {
    if (m.vertices.empty()) return false;
    lo = hi = m.vertices[0];
    for (const Vector3& v : m.vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    return true;
}

}  // namespace

// Runs before the subclass part exists, so registration must not call BuildShape or ShapeKey,
// which are still pure virtual here.
Collider::Collider() { detail::RegisterCollider(this); }
// slot_ and serial_ keep their defaults, as the copy registers as a collider of its own.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center_(other.center_) {
    detail::RegisterCollider(this);
}
Collider::~Collider() { detail::UnregisterCollider(this); }

void Collider::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("isTrigger", isTrigger);
    v("center", center_);
    // A visitor may write any shape field (content loading does); the rebuild waits for the next sync, so marking
    // here covers the fields the subclasses visit after this.
    ShapeChanged();
}

void Collider::ShapeChanged() { detail::ColliderShapeChanged(this); }

void Collider::OnEnabledChanged() {
    if (enabled())
        detail::ColliderSwitchedOn(this);
    else
        detail::ColliderSwitchedOff(this);
}

void Collider::OnHierarchyActiveChanged(bool active) {
    if (active)
        detail::ColliderSwitchedOn(this);
    else
        detail::ColliderSwitchedOff(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    WorldShape s;
    return detail::FreshShape(*this, s) ? detail::ShapeBounds(s) : Bounds();
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    WorldShape s;
    return detail::FreshShape(*this, s) ? detail::ShapeClosestPoint(s, position) : position;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    WorldShape s;
    if (!detail::FreshShape(*this, s)) return false;
    Ray r(ray.origin, ray.direction);
    if (r.direction.sqrMagnitude() == 0.0f) return false;
    // Filled locally, so a miss leaves the caller's hit untouched.
    RaycastHit h;
    if (!detail::RayShape(s, *this, r, maxDistance, h)) return false;
    h.collider = Ref<Collider>(this);
    hit = h;
    return true;
}

void BoxCollider::BuildShape(const Pose& pose, WorldShape& out) const {
    OrientedBox(pose, center(), size_, ShapeKind::Box, out);
}
int BoxCollider::ShapeKey(float* k) const {
    const Vector3 c = center();
    k[0] = c.x, k[1] = c.y, k[2] = c.z;
    k[3] = size_.x, k[4] = size_.y, k[5] = size_.z;
    return 6;
}

void SphereCollider::BuildShape(const Pose& pose, WorldShape& out) const {
    out.kind = ShapeKind::Sphere;
    out.pose = pose;
    out.center = pose.TransformPoint(center());
    Vector3 s = AbsV(pose.scale);
    // The largest axis wins whatever its sign: radius 0.5 under scale (1, -3, 2) becomes 1.5.
    out.radius = std::fabs(radius_) * std::max({s.x, s.y, s.z});
}
int SphereCollider::ShapeKey(float* k) const {
    const Vector3 c = center();
    k[0] = c.x, k[1] = c.y, k[2] = c.z, k[3] = radius_;
    return 4;
}

void CapsuleCollider::BuildShape(const Pose& pose, WorldShape& out) const {
    out.kind = ShapeKind::Capsule;
    out.pose = pose;
    out.center = pose.TransformPoint(center());
    int axis = std::clamp(direction_, 0, 2);
    Vector3 s = AbsV(pose.scale);
    float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    out.radius = std::fabs(radius_) * cross;
    // Half the total length less one cap. Radius 0.5, height 2 along y and scale (1, 2, 1) give 2
    // - 0.5 = 1.5. A height below the diameter gives 0, and the capsule acts as a sphere.
    float halfSegment = std::max(std::fabs(height_) * s[axis] * 0.5f - out.radius, 0.0f);
    Vector3 local;
    local[axis] = 1.0f;
    Vector3 dir = pose.rotation * local;
    out.p0 = out.center - dir * halfSegment;
    out.p1 = out.center + dir * halfSegment;
    out.axis[0] = pose.rotation * Vector3::right();
    out.axis[1] = pose.rotation * Vector3::up();
    out.axis[2] = pose.rotation * Vector3::forward();
}
int CapsuleCollider::ShapeKey(float* k) const {
    const Vector3 c = center();
    k[0] = c.x, k[1] = c.y, k[2] = c.z;
    k[3] = radius_, k[4] = height_, k[5] = static_cast<float>(direction_);
    return 6;
}

// No ShapeChanged call is needed, because ShapeFromOutside has the scene compare this collider's
// ShapeKey at every sync.
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<Vector2> uv, std::vector<int> triangles) {
    meshData.vertices = std::move(vertices);
    meshData.uv = std::move(uv);
    meshData.triangles = std::move(triangles);
}

MeshView MeshCollider::mesh() const {
    // A source that is set wins even when it returns an empty view; the later choices are not
    // tried.
    if (sharedMeshSource) return sharedMeshSource();
    if (!meshData.vertices.empty() || !meshData.triangles.empty()) return meshData.view();
    if (defaultMeshSource) return defaultMeshSource(*this);
    return {};
}

void MeshCollider::BuildShape(const Pose& pose, WorldShape& out) const {
    Vector3 lo, hi;
    // An empty mesh becomes a box of size zero at the local origin.
    if (!LocalMeshBounds(mesh(), lo, hi)) lo = hi = Vector3::zero();
    OrientedBox(pose, (lo + hi) * 0.5f, hi - lo, ShapeKind::Mesh, out);
}
int MeshCollider::ShapeKey(float* k) const {
    // The local bounds stand for the triangles: a mesh that changes them rebuilds the world shape.
    Vector3 lo, hi;
    // Moving a vertex within the same bounds leaves the key as it was; ray casts still see the
    // move, as RayMesh asks mesh() each time.
    if (!LocalMeshBounds(mesh(), lo, hi)) lo = hi = Vector3::zero();
    k[0] = lo.x, k[1] = lo.y, k[2] = lo.z, k[3] = hi.x, k[4] = hi.y, k[5] = hi.z;
    return 6;
}

}  // namespace engine
