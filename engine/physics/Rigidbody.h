#pragma once
#include <cstdint>

#include "engine/core/Core.h"

namespace engine {

namespace detail {
struct PhysicsAccess;
}

// Flags of Rigidbody::constraints. Only the position flags act: nothing here turns a body.
enum RigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// A body that owns the colliders of its object and its descendants (up to the next body). Each physics step
// moves a non-kinematic body by its velocity, with gravity when useGravity is set. There is no collision
// response: bodies pass through each other and report contacts only.
class Rigidbody : public Component {
    RW_COMPONENT(Rigidbody, Component)
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("isKinematic", isKinematic);
        v("useGravity", useGravity);
        v("velocity", velocity);
        v("constraints", constraints);
    }

    // Kinematic bodies are moved by their transform (or MovePosition) only; velocity and gravity do not act.
    bool isKinematic = false;
    bool useGravity = true;
    Vector3 velocity;
    int constraints = RigidbodyConstraintsNone;

    // The transform's world pose.
    Vector3 position() const;
    void position(Vector3 p);
    Quaternion rotation() const;
    void rotation(Quaternion q);
    // Places the body at the next physics step, before contacts are found.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

private:
    friend struct detail::PhysicsAccess;
    uint32_t slot_ = UINT32_MAX;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
};

}  // namespace engine
