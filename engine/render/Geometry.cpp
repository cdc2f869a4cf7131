/*
 * Intersects rays with planes and recomputes axis-aligned boxes under a matrix.
 */
#include "engine/render/Geometry.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float denom = Vector3::Dot(ray.direction, normal);
    float num = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Abs(denom) < 1e-12f) {
        enter = 0;
        return false;
    }
    enter = num / denom;
    return enter > 0.0f;
}

Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(b.center);
    // Absolute values keep each extent large enough whatever the rotation's signs; a 90 degree
    // turn about z swaps the x and y extents.
    for (int r = 0; r < 3; ++r)
        out.extents[r] = Mathf::Abs(m.m[r][0]) * b.extents.x + Mathf::Abs(m.m[r][1]) * b.extents.y +
                         Mathf::Abs(m.m[r][2]) * b.extents.z;
    return out;
}

}  // namespace engine
