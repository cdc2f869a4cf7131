/*
 * Ties 2D colliders and bodies to the physics scene and computes collider rectangles. Constructors
 * register the object and destructors remove it, because the scene holds raw pointers. No
 * rectangle is cached: the step moves the bodies first, then asks for worldRect.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

Collider2D::Collider2D() { detail::RegisterCollider2D(this); }
// The slot and serial are not copied; registration gives the copy its own.
Collider2D::Collider2D(const Collider2D& other) : Component(other), isTrigger(other.isTrigger), offset(other.offset) {
    detail::RegisterCollider2D(this);
}
Collider2D::~Collider2D() { detail::UnregisterCollider2D(this); }

void Collider2D::OnEnabledChanged() {
    // Switching on needs no notice, since each step gathers the live colliders afresh.
    if (!enabled()) detail::Collider2DSwitchedOff(this);
}

void Collider2D::OnHierarchyActiveChanged(bool active) {
    if (!active) detail::Collider2DSwitchedOff(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<Rigidbody2D>() : nullptr;
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    if (!detail::IsLive(*this)) return false;
    Rect r = worldRect();
    // Edges count as inside, matching the step's touch test.
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

Rect BoxCollider2D::worldRect() const {
    if (!detail::IsLive(*this)) return Rect();
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 s = t->lossyScale();
    float cx = pos.x + offset.x * s.x, cy = pos.y + offset.y * s.y;
    // A mirrored scale must not give a negative extent: size 2 at scale -3 is 6 wide.
    float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
    return Rect(cx - w * 0.5f, cy - h * 0.5f, w, h);
}

Rigidbody2D::Rigidbody2D() { detail::RegisterBody2D(this); }
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other), isKinematic(other.isKinematic), velocity(other.velocity), gravityScale(other.gravityScale) {
    detail::RegisterBody2D(this);
}
Rigidbody2D::~Rigidbody2D() { detail::UnregisterBody2D(this); }

Vector2 Rigidbody2D::position() const {
    return transform() ? Vector2(transform()->position()) : Vector2::zero();
}
void Rigidbody2D::position(Vector2 p) {
    // Keeps the depth.
    if (Transform* t = transform()) t->position(Vector3(p.x, p.y, t->position().z));
}

}  // namespace engine
