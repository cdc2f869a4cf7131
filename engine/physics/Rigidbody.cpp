/*
 * Ties a body's lifetime to physics registration and forwards its pose to the transform, while
 * move requests are only stored.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

Rigidbody::Rigidbody() { detail::RegisterBody(this); }
// slot_ and any pending move are left at their defaults, so the copy registers as a separate body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      isKinematic(other.isKinematic),
      useGravity(other.useGravity),
      velocity(other.velocity),
      constraints(other.constraints) {
    detail::RegisterBody(this);
}
Rigidbody::~Rigidbody() { detail::UnregisterBody(this); }

// Without a transform, reads give zero and writes are dropped.
Vector3 Rigidbody::position() const { return transform() ? transform()->position() : Vector3::zero(); }
void Rigidbody::position(Vector3 p) {
    if (transform()) transform()->position(p);
}
Quaternion Rigidbody::rotation() const { return transform() ? transform()->rotation() : Quaternion::identity(); }
void Rigidbody::rotation(Quaternion q) {
    if (transform()) transform()->rotation(q);
}
void Rigidbody::MovePosition(Vector3 p) {
    hasMovePosition_ = true;
    movePosition_ = p;
}
void Rigidbody::MoveRotation(Quaternion q) {
    hasMoveRotation_ = true;
    moveRotation_ = q;
}

}  // namespace engine
