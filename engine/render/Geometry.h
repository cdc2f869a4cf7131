#pragma once
#include <array>

#include "engine/math/Math.h"
// Rays and boxes are shared with the physics module, so a camera's ray feeds a physics ray cast directly.
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"

namespace engine {

// normal . p + distance = 0.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0;
    Plane() = default;
    Plane(Vector3 n, float d) : normal(n.normalized()), distance(d) {}
    Plane(Vector3 n, Vector3 point) : normal(n.normalized()), distance(-Vector3::Dot(normal, point)) {}
    Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    // Distance along the ray to the plane; false when parallel or behind the origin.
    bool Raycast(const Ray& ray, float& enter) const;
};

// The box around a box transformed by a matrix.
Bounds TransformBounds(const Bounds& b, const Matrix4x4& m);

using FrustumPlanes = std::array<Plane, 6>;

}  // namespace engine
