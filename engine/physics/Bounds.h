/*
 * Keeps an axis-aligned box as a centre and half sizes and derives its corners whenever a query
 * needs them. Growing the box to take in a point or another box goes through SetMinMax, which
 * turns two corners back into the stored form. The containment, overlap and ray tests compare
 * coordinate by coordinate, so they expect extents that are not negative.
 */
#pragma once
#include <utility>

#include "engine/math/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

// An axis-aligned box: centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 center_, Vector3 size_) : center(center_), extents(size_ * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    void size(Vector3 s) { extents = s * 0.5f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // The amount is added to the full size, so Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

    // Points on the surface count as inside.
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Touching boxes intersect.
    bool Intersects(const Bounds& b) const {
        Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // A point inside comes back unchanged, which makes SqrDistance 0 there.
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(p, max())); }
    float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    // Distance along the ray to the box; 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const {
        // Starting tmin at 0 rejects a box behind the origin. With x from -1 to 1, an origin at x
        // = -3 and direction +x, the slab gives 2 and 4, and the distance is 2.
        float tmin = 0.0f, tmax = Mathf::Infinity;
        Vector3 lo = min(), hi = max();
        for (int i = 0; i < 3; ++i) {
            float o = ray.origin[i], d = ray.direction[i];
            // Dividing by d is no use for a ray parallel to this pair of faces; its origin alone
            // decides.
            if (Mathf::Abs(d) < 1e-12f) {
                if (o < lo[i] || o > hi[i]) return false;
                continue;
            }
            float inv = 1.0f / d;
            float t0 = (lo[i] - o) * inv, t1 = (hi[i] - o) * inv;
            if (t0 > t1) std::swap(t0, t1);
            tmin = Mathf::Max(tmin, t0);
            tmax = Mathf::Min(tmax, t1);
            if (tmin > tmax) return false;
        }
        distance = tmin;
        return true;
    }
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }

    friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
    friend bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

}  // namespace engine
