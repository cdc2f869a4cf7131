#include "engine/render/Geometry.h"

#include <limits>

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

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    Vector3 mn = min(), mx = max();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return false;
            continue;
        }
        float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tMin = Mathf::Max(tMin, t1);
        tMax = Mathf::Min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (tMax < 0) return false;
    distance = tMin > 0 ? tMin : 0.0f;
    return true;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = Mathf::Abs(m.m[r][0]) * extents.x + Mathf::Abs(m.m[r][1]) * extents.y + Mathf::Abs(m.m[r][2]) * extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace engine
