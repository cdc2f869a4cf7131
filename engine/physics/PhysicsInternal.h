#pragma once
// Internal to the physics module: world shapes, their tests, and the scene's bookkeeping.
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

namespace engine::detail {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// A collider's shape in world space. Boxes (and meshes, for contacts) are oriented boxes.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;      // box half extents along the axes
    float radius = 0;  // sphere, capsule
    Vector3 p0, p1;    // capsule segment
    Pose pose;         // the transform's pose (mesh ray casts run in local space)
};

Bounds ShapeBounds(const WorldShape& s);
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
Vector3 ShapeClosestPoint(const WorldShape& s, Vector3 p);
// The times t in [0, 1] at which `moving`, seen at t = 1 and moving by t * motion from its place at t = 0, overlaps
// the still shape: false when it never does, else [t0, t1].
bool SweepInterval(const WorldShape& moving, Vector3 motion, const WorldShape& still, float& t0, float& t1);
// Nearest entry of the ray (unit direction) into the shape within maxDistance; the collider supplies mesh data.
bool RayShape(const WorldShape& s, const Collider& owner, const Ray& ray, float maxDistance, RaycastHit& hit);

// Friend of the public classes: what the scene needs of their internals.
struct PhysicsAccess {
    static uint32_t& slot(Collider& c) { return c.slot_; }
    static uint32_t& serial(Collider& c) { return c.serial_; }
    static uint32_t serial(const Collider& c) { return c.serial_; }
    static uint32_t& slot(Rigidbody& r) { return r.slot_; }
    static uint32_t& slot(Collider2D& c) { return c.slot_; }
    static uint32_t& serial(Collider2D& c) { return c.serial_; }
    static uint32_t& slot(Rigidbody2D& r) { return r.slot_; }
    static void BuildShape(const Collider& c, const Pose& p, WorldShape& out) { c.BuildShape(p, out); }
    static int ShapeKey(const Collider& c, float* out) { return c.ShapeKey(out); }
    static bool ShapeFromOutside(const Collider& c) { return c.ShapeFromOutside(); }
    static void ApplyMoves(Rigidbody& rb);
};

// Scene bookkeeping, implemented in PhysicsScene.cpp.
void EnsurePhysicsHook();
void RegisterCollider(Collider* c);
void UnregisterCollider(Collider* c);
void ColliderSwitchedOff(Collider* c);
// Switched on or activated: looked at again at the next refresh.
void ColliderSwitchedOn(Collider* c);
// A shape field changed: rebuilt at the next refresh.
void ColliderShapeChanged(Collider* c);
void RegisterBody(Rigidbody* rb);
void UnregisterBody(Rigidbody* rb);
void RegisterCollider2D(Collider2D* c);
void UnregisterCollider2D(Collider2D* c);
void Collider2DSwitchedOff(Collider2D* c);
void RegisterBody2D(Rigidbody2D* rb);
void UnregisterBody2D(Rigidbody2D* rb);

// The collider's world shape now (not the cached one); false while disabled or inactive.
bool FreshShape(const Collider& c, WorldShape& out);
// Whether the collider takes part in the scene: enabled, in the world and active in the hierarchy.
bool IsLive(const Collider& c);
bool IsLive(const Collider2D& c);

}  // namespace engine::detail
