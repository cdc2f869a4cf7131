/*
 * Answers the geometric questions about world shapes: bounds, nearest point, overlap, time of
 * contact during a straight move, and ray hits. Boxes and meshes share the oriented-box code
 * except for rays, where a mesh is tested triangle by triangle. Spheres and capsules are treated
 * as a point or segment core with a radius, so their tests come down to distances between cores.
 * Pair tests first put the two shapes in the order given by Rank, which leaves fewer combinations
 * to handle. The functions keep no state between calls, and the ray code expects a direction of
 * unit length.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine::detail {

namespace {

// Added to each |R| term in BoxBox. For parallel edges the cross-product axis is nearly zero, and
// rounding could otherwise pass for a separation. The price is that boxes a hair apart may count
// as touching.
constexpr float kParallel = 1e-6f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool IsBoxLike(const WorldShape& s) { return s.kind == ShapeKind::Box || s.kind == ShapeKind::Mesh; }

// Coordinates of a world point in the box's frame, relative to its centre.
Vector3 ToBox(const WorldShape& b, Vector3 p) {
    // Projecting on the axes undoes the rotation only because they are perpendicular and of unit
    // length; FromBox is the inverse.
    Vector3 d = p - b.center;
    return {Vector3::Dot(d, b.axis[0]), Vector3::Dot(d, b.axis[1]), Vector3::Dot(d, b.axis[2])};
}
Vector3 FromBox(const WorldShape& b, Vector3 local) {
    return b.center + b.axis[0] * local.x + b.axis[1] * local.y + b.axis[2] * local.z;
}

Vector3 ClampToBox(const WorldShape& b, Vector3 local) {
    // std::clamp needs its low bound not above the high one, so the half sizes must not be
    // negative.
    return {std::clamp(local.x, -b.half.x, b.half.x), std::clamp(local.y, -b.half.y, b.half.y),
            std::clamp(local.z, -b.half.z, b.half.z)};
}

float SqrDistPointBox(const WorldShape& b, Vector3 p) {
    Vector3 l = ToBox(b, p);
    return (l - ClampToBox(b, l)).sqrMagnitude();
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment with no length would divide by zero below; either end will do as the answer.
    if (len2 < 1e-20f) return a;
    // For a = (0, 0, 0), b = (4, 0, 0) and p = (5, 1, 0) the quotient is 20 / 16 = 1.25, which
    // clamps to 1 and gives b.
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2.
float SqrDistSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    // The nearest points are p1 + d1 s and p2 + d2 t. Segments of almost no length are points and
    // are handled first, since a and e are divisors.
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    const float eps = 1e-12f;
    if (a <= eps && e <= eps) return r.sqrMagnitude();
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            // Zero for parallel segments, where many pairs are equally near; s = 0 is then as good
            // a start as another.
            float denom = a * e - b * b;
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for this s. If it falls outside the segment, it is clamped and s solved
            // again for that end. Segments (0,0,0)-(4,0,0) and (1,2,0)-(1,5,0) give s = 0.25 and t
            // = -0.67, so t becomes 0, s stays 0.25 and the squared distance is 4.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

// Clips the segment a + (b - a) t, t in [0, 1], to the box (local coordinates); true when some part is inside.
bool SegmentHitsBox(const WorldShape& box, Vector3 la, Vector3 lb) {
    float t0 = 0, t1 = 1;
    Vector3 d = lb - la;
    for (int i = 0; i < 3; ++i) {
        // No movement across this slab, so the start point alone decides and nothing is clipped.
        if (std::fabs(d[i]) < 1e-12f) {
            if (la[i] < -box.half[i] || la[i] > box.half[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float u0 = (-box.half[i] - la[i]) * inv, u1 = (box.half[i] - la[i]) * inv;
        if (u0 > u1) std::swap(u0, u1);
        // The part inside all slabs so far. With half size 1, a segment from x = -3 to x = 1 is
        // inside from t = 0.5 to 1.
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1) return false;
    }
    return true;
}

// The distance from a point moving along a segment to a convex box is convex in the segment parameter, so a
// golden-section search finds its minimum.
float SqrDistSegmentBox(const WorldShape& box, Vector3 a, Vector3 b) {
    Vector3 la = ToBox(box, a), lb = ToBox(box, b);
    // Gives exactly 0 for a crossing. The search below only comes near the minimum, and a capsule
    // of radius 0 is compared with exactly 0.
    if (SegmentHitsBox(box, la, lb)) return 0.0f;
    auto f = [&](float t) {
        Vector3 p = la + (lb - la) * t;
        return (p - ClampToBox(box, p)).sqrMagnitude();
    };
    // With this ratio one of the two inner points of an interval is also an inner point of the
    // next, so each step needs one new evaluation. The first points are 0.382 and 0.618, and 48
    // steps shrink the interval to about 1e-10.
    const float g = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 48; ++i) {
        // By convexity the minimum can't lie beyond x2 when f1 <= f2, so that end is dropped.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    // The inner points only approach 0 and 1, yet the nearest point is often an end of the
    // segment, so both ends are measured too.
    return std::min({f1, f2, f(0.0f), f(1.0f)});
}

// Separating-axis test of two oriented boxes (15 axes).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R expresses b's axes in a's frame, so the tests below need only its entries and the
            // centre offset t.
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AR[i][j] = std::fabs(R[i][j]) + kParallel;
        }
    Vector3 d = b.center - a.center;
    float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const Vector3& ea = a.half;
    const Vector3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        // The face axes of a: rb is b's half size projected on the axis. Two aligned boxes of half
        // size 1 reach 2 together, so an offset of 2.5 separates them, while exactly 2 still
        // counts as overlap.
        float rb = eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        // The same for the face axes of b, with a's half sizes projected and the offset turned
        // into b's frame.
        float ra = ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j];
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a.axis[i] x b.axis[j]. Written out in a's frame, the products reduce to
            // entries of R, and the half sizes along the two crossed edges drop out. These axes
            // catch boxes that pass edge to edge, which the face axes miss.
            float ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
            float rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
            float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

bool ShapeOverlapOrdered(const WorldShape& a, const WorldShape& b) {
    // a's kind <= b's kind in the order box-like, sphere, capsule.
    if (IsBoxLike(a)) {
        if (IsBoxLike(b)) return BoxBox(a, b);
        // The shape meets the box when its core comes within its radius. Comparing squares avoids
        // a root, and the equality makes touching count.
        if (b.kind == ShapeKind::Sphere) return SqrDistPointBox(a, b.center) <= b.radius * b.radius;
        return SqrDistSegmentBox(a, b.p0, b.p1) <= b.radius * b.radius;
    }
    if (a.kind == ShapeKind::Sphere) {
        float r = a.radius + b.radius;
        if (b.kind == ShapeKind::Sphere) return (a.center - b.center).sqrMagnitude() <= r * r;
        return (ClosestOnSegment(b.p0, b.p1, a.center) - a.center).sqrMagnitude() <= r * r;
    }
    float r = a.radius + b.radius;
    return SqrDistSegments(a.p0, a.p1, b.p0, b.p1) <= r * r;
}

// The order that ShapeOverlapOrdered and Gap expect of their arguments.
int Rank(const WorldShape& s) { return IsBoxLike(s) ? 0 : (s.kind == ShapeKind::Sphere ? 1 : 2); }

// Narrows [lo, hi] to the times at which |s - t v| <= r; false once it is empty.
bool NarrowAxis(float s, float v, float r, float& lo, float& hi) {
    // Without motion along this axis the overlap lasts the whole time or never occurs, so lo and
    // hi stay as they are.
    if (std::fabs(v) < 1e-20f) return std::fabs(s) <= r;
    // With s = 5, v = 10 and r = 2 the projections overlap from t = 0.3 to 0.7.
    float u0 = (s - r) / v, u1 = (s + r) / v;
    if (u0 > u1) std::swap(u0, u1);
    lo = std::max(lo, u0);
    hi = std::min(hi, u1);
    return lo <= hi;
}

// Box a, placed at a.center - m at t = 0, moving by t m, against the still box b: every separating axis
// gives the times at which the projections overlap; the boxes overlap while all of them do.
bool SweepBoxBox(const WorldShape& a, Vector3 m, const WorldShape& b, float& t0, float& t1) {
    // a.center is where the move ends, so m is taken off to get the offset at t = 0. The
    // orientation stays fixed during the sweep.
    Vector3 d0 = b.center - (a.center - m);
    float lo = 0, hi = 1;
    auto axis = [&](Vector3 l) {
        // The axis need not be of unit length: r, the offset and the motion all grow with it, so
        // the times come out the same.
        float r = 0;
        for (int i = 0; i < 3; ++i)
            r += a.half[i] * std::fabs(Vector3::Dot(a.axis[i], l)) + b.half[i] * std::fabs(Vector3::Dot(b.axis[i], l));
        return NarrowAxis(Vector3::Dot(d0, l), Vector3::Dot(m, l), r, lo, hi);
    };
    for (int i = 0; i < 3; ++i)
        if (!axis(a.axis[i]) || !axis(b.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 l = Vector3::Cross(a.axis[i], b.axis[j]);
            // Nearly parallel edges: the face axes already decide.
            if (l.sqrMagnitude() < 1e-6f) continue;
            if (!axis(l)) return false;
        }
    // Written only on success. Boxes that already overlap at the start give t0 = 0, since lo
    // starts there.
    t0 = lo;
    t1 = hi;
    return true;
}

// Distance between the cores of two shapes (a box, or a segment that is a point for a sphere) less their radii:
// at most zero when they overlap. a ranks first; not both are boxes.
float Gap(const WorldShape& a, const WorldShape& b) {
    // A sphere's core is its centre used as both ends. Its p0 and p1 must not be read, as
    // SphereCollider::BuildShape doesn't set them.
    bool pointB = b.kind == ShapeKind::Sphere;
    Vector3 b0 = pointB ? b.center : b.p0, b1 = pointB ? b.center : b.p1;
    // The core distance stops at 0, so the gap is never below minus the radii and doesn't measure
    // how deep the shapes go into each other.
    if (IsBoxLike(a))
        return std::sqrt(pointB ? SqrDistPointBox(a, b0) : SqrDistSegmentBox(a, b0, b1)) - b.radius;
    Vector3 a0 = a.kind == ShapeKind::Sphere ? a.center : a.p0, a1 = a.kind == ShapeKind::Sphere ? a.center : a.p1;
    return std::sqrt(SqrDistSegments(a0, a1, b0, b1)) - a.radius - b.radius;
}

// Spheres and capsules: the gap of two convex shapes moving apart along a line is convex in time, so the least
// gap is found by golden section and the edges of the overlap by bisection on either side.
bool SweepRound(const WorldShape& a, Vector3 m, const WorldShape& b, float& t0, float& t1) {
    WorldShape at = a;
    auto gap = [&](float t) {
        // t = 1 leaves the shape at its given place and t = 0 puts it a whole motion back. Centre
        // and segment ends all move, because which of them Gap reads depends on the kind.
        Vector3 o = m * (t - 1);
        at.center = a.center + o;
        at.p0 = a.p0 + o;
        at.p1 = a.p1 + o;
        return Rank(at) <= Rank(b) ? Gap(at, b) : Gap(b, at);
    };
    const float g = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = gap(x1), f2 = gap(x2);
    // One overlapping time is all that is needed, so the search stops at the first probe that
    // finds one, even if the gap could get smaller.
    for (int i = 0; i < 40 && f1 > 0 && f2 > 0; ++i) {
        if (f1 <= f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = gap(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = gap(x2);
        }
    }
    // The ends are tried last: the probes never reach 0 or 1 exactly, and the overlap may exist
    // only there.
    float inside;
    if (f1 <= 0)
        inside = x1;
    else if (f2 <= 0)
        inside = x2;
    else if (gap(0) <= 0)
        inside = 0;
    else if (gap(1) <= 0)
        inside = 1;
    else
        return false;
    // Keeps out at a time without overlap and in at one with overlap, halving the distance between
    // them. Returning in means the reported time is one at which the shapes do touch. An end that
    // already overlaps is itself the edge.
    auto edge = [&](float out, float in) {
        if (gap(out) <= 0) return out;
        for (int i = 0; i < 30; ++i) {
            float mid = (out + in) * 0.5f;
            (gap(mid) <= 0 ? in : out) = mid;
        }
        return in;
    };
    // The overlap times form one interval by convexity, so a single edge on each side of inside
    // describes it.
    t0 = edge(0, inside);
    t1 = edge(1, inside);
    return true;
}

bool RayBox(const WorldShape& s, const Ray& ray, float maxDistance, RaycastHit& hit) {
    // The ray is turned into the box's frame without changing its length, so t is still a world
    // distance.
    Vector3 o = ToBox(s, ray.origin);
    Vector3 d = {Vector3::Dot(ray.direction, s.axis[0]), Vector3::Dot(ray.direction, s.axis[1]),
                 Vector3::Dot(ray.direction, s.axis[2])};
    float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -s.half[i] || o[i] > s.half[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-s.half[i] - o[i]) * inv, t1 = (s.half[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // The last slab entered is the face that is hit. On a tie, as at an exact corner, the
        // lower axis keeps it.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // An origin inside (or a box behind the origin) is no hit.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    // Points against the ray along the entered axis. With half size 1, a ray from x = -3 towards
    // +x enters at 2, and the normal is -axis[0].
    hit.normal = s.axis[enterAxis] * (d[enterAxis] > 0 ? -1.0f : 1.0f);
    return true;
}

bool RaySphere(Vector3 c, float r, const Ray& ray, float& t) {
    Vector3 oc = ray.origin - c;
    // Solves t^2 + 2bt + cc = 0, which holds only for a unit direction. Radius 1 at the centre and
    // an origin 3 away, aimed at it, give b = -3, cc = 8, disc = 1 and t = 2.
    float b = Vector3::Dot(oc, ray.direction);
    float cc = oc.sqrMagnitude() - r * r;
    if (cc < 0) return false;  // inside
    float disc = b * b - cc;
    if (disc < 0) return false;
    // The smaller root is the entry. As cc is not negative the roots share a sign, so a negative t
    // means the sphere lies behind. t is written even then, so callers must check the result
    // first.
    t = -b - std::sqrt(disc);
    return t >= 0;
}

bool RayCapsule(const WorldShape& s, const Ray& ray, float maxDistance, RaycastHit& hit) {
    const float r = s.radius;
    if ((ClosestOnSegment(s.p0, s.p1, ray.origin) - ray.origin).sqrMagnitude() < r * r) return false;  // inside
    float best = Mathf::Infinity;
    Vector3 ba = s.p1 - s.p0, oa = ray.origin - s.p0;
    float baba = ba.sqrMagnitude();
    if (baba > 1e-12f) {
        // The cylinder side is solved with the part along the axis removed, and all terms are
        // multiplied by baba so that the axis needn't be normalised.
        float bard = Vector3::Dot(ba, ray.direction), baoa = Vector3::Dot(ba, oa);
        float rdoa = Vector3::Dot(ray.direction, oa), oaoa = oa.sqrMagnitude();
        float a = baba - bard * bard;
        // A ray almost parallel to the axis would divide by nearly zero; it can only enter through
        // a cap, tested below.
        if (a > 1e-9f * baba) {
            float b = baba * rdoa - baoa * bard;
            float c = baba * oaoa - baoa * baoa - r * r * baba;
            float h = b * b - a * c;
            if (h >= 0) {
                float t = (-b - std::sqrt(h)) / a;
                // Position along the axis times its length, so 0 to baba is the stretch between
                // the caps.
                float y = baoa + t * bard;
                if (t >= 0 && y > 0 && y < baba) best = t;
            }
        }
    }
    float t;
    // Whole spheres are tested, not half ones. The hidden halves lie inside the capsule, so a ray
    // from outside reaches the true surface sooner, and the minimum picks that.
    if (RaySphere(s.p0, r, ray, t)) best = std::min(best, t);
    if (RaySphere(s.p1, r, ray, t)) best = std::min(best, t);
    if (!(best <= maxDistance)) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    hit.normal = (hit.point - ClosestOnSegment(s.p0, s.p1, hit.point)).normalized();
    return true;
}

// Inverse of the 3x3 map with columns c; false when it is singular.
bool Invert(const Vector3 c[3], Vector3 out[3]) {
    // Rows of the inverse are the cross products of the columns over the determinant.
    Vector3 r0 = Vector3::Cross(c[1], c[2]), r1 = Vector3::Cross(c[2], c[0]), r2 = Vector3::Cross(c[0], c[1]);
    float det = Vector3::Dot(c[0], r0);
    // Reached when an axis is scaled to zero, but also by tiny scales: 1e-7 on all three axes
    // gives 1e-21.
    if (std::fabs(det) < 1e-20f) return false;
    float inv = 1.0f / det;
    r0 *= inv;
    r1 *= inv;
    r2 *= inv;
    // out holds the columns of the inverse.
    out[0] = {r0.x, r1.x, r2.x};
    out[1] = {r0.y, r1.y, r2.y};
    out[2] = {r0.z, r1.z, r2.z};
    return true;
}

bool RayMesh(const WorldShape& s, const MeshCollider& mc, const Ray& ray, float maxDistance, RaycastHit& hit) {
    const Pose& p = s.pose;
    Vector3 inv[3];
    // A mesh flattened by its transform has no inverse and can't be hit.
    if (!Invert(p.linear, inv)) return false;
    MeshView m = mc.mesh();
    auto toLocal = [&](Vector3 v) { return inv[0] * v.x + inv[1] * v.y + inv[2] * v.z; };
    // The local direction is not renormalised, so the ray parameter stays the world distance.
    Vector3 o = toLocal(ray.origin - p.position);
    Vector3 d = toLocal(ray.direction);
    const bool backfaces = Physics::queriesHitBackfaces;
    const size_t nv = m.vertices.size();
    // Starting at the limit lets one comparison serve both maxDistance and the nearest hit so far.
    float best = maxDistance;
    int bestTri = -1;
    float bu = 0, bv = 0;
    Vector3 bestNormal;
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        int i0 = m.triangles[i], i1 = m.triangles[i + 1], i2 = m.triangles[i + 2];
        // Triangles with an index outside the vertices are skipped; the loop condition also drops
        // one or two indices left at the end.
        if (i0 < 0 || i1 < 0 || i2 < 0 || size_t(i0) >= nv || size_t(i1) >= nv || size_t(i2) >= nv) continue;
        Vector3 v0 = m.vertices[i0];
        Vector3 e1 = m.vertices[i1] - v0, e2 = m.vertices[i2] - v0;
        // Solves o + d t = v0 + e1 u + e2 v by cross products, leaving early once u or v falls
        // outside the triangle.
        Vector3 pv = Vector3::Cross(d, e2);
        float det = Vector3::Dot(e1, pv);
        // det > 0: the ray meets the face from the side where it is wound clockwise, its front.
        if (backfaces ? std::fabs(det) < 1e-20f : det < 1e-20f) continue;
        float invDet = 1.0f / det;
        Vector3 tv = o - v0;
        float u = Vector3::Dot(tv, pv) * invDet;
        if (u < 0 || u > 1) continue;
        Vector3 qv = Vector3::Cross(tv, e1);
        float v = Vector3::Dot(d, qv) * invDet;
        if (v < 0 || u + v > 1) continue;
        float t = Vector3::Dot(e2, qv) * invDet;
        // Of two triangles at the same distance the first wins, while a first hit at exactly
        // maxDistance is still taken.
        if (t < 0 || t > best || (bestTri >= 0 && t == best)) continue;
        best = t;
        bestTri = static_cast<int>(i / 3);
        bu = u;
        bv = v;
        // A positive det means this normal points against the ray. It isn't flipped for a back
        // face, where it points along with the ray.
        bestNormal = Vector3::Cross(e1, e2);
    }
    if (bestTri < 0) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    // Normals map by the inverse transpose.
    Vector3 n = bestNormal;
    // The dot products with the inverse's columns apply its transpose. Under scale (2, 1, 1) the
    // normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, which stays perpendicular to the
    // stretched face.
    hit.normal = Vector3(Vector3::Dot(inv[0], n), Vector3::Dot(inv[1], n), Vector3::Dot(inv[2], n)).normalized();
    hit.triangleIndex = bestTri;
    // The weights belong to the triangle's vertices in index order: u = v = 0.25 gives (0.5, 0.25,
    // 0.25).
    hit.barycentricCoordinate = Vector3(1 - bu - bv, bu, bv);
    int t0 = m.triangles[bestTri * 3], t1 = m.triangles[bestTri * 3 + 1], t2 = m.triangles[bestTri * 3 + 2];
    // Needs a coordinate for every vertex; with fewer, textureCoord is left as it was. The indices
    // were checked against nv above.
    if (m.uv.size() >= nv) hit.textureCoord = m.uv[t0] * (1 - bu - bv) + m.uv[t1] * bu + m.uv[t2] * bv;
    return true;
}

}  // namespace

Bounds ShapeBounds(const WorldShape& s) {
    Bounds b;
    switch (s.kind) {
        case ShapeKind::Box:
        case ShapeKind::Mesh: {
            // Each world extent adds up what the three box axes contribute. A cube of half size 1
            // turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x and y.
            Vector3 e = Abs(s.axis[0]) * s.half.x + Abs(s.axis[1]) * s.half.y + Abs(s.axis[2]) * s.half.z;
            b.center = s.center;
            b.extents = e;
            break;
        }
        case ShapeKind::Sphere:
            b.center = s.center;
            b.extents = Vector3(s.radius, s.radius, s.radius);
            break;
        case ShapeKind::Capsule: {
            Vector3 r(s.radius, s.radius, s.radius);
            b.SetMinMax(Vector3::Min(s.p0, s.p1) - r, Vector3::Max(s.p0, s.p1) + r);
            break;
        }
    }
    return b;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    // Overlap is symmetric, so swapping the arguments can't change the result.
    return Rank(a) <= Rank(b) ? ShapeOverlapOrdered(a, b) : ShapeOverlapOrdered(b, a);
}

bool SweepInterval(const WorldShape& moving, Vector3 motion, const WorldShape& still, float& t0, float& t1) {
    // Boxes get exact times from the separating axes; any pair with a round shape is searched
    // numerically. Both write t0 and t1, within 0 to 1, only when they return true.
    if (IsBoxLike(moving) && IsBoxLike(still)) return SweepBoxBox(moving, motion, still, t0, t1);
    return SweepRound(moving, motion, still, t0, t1);
}

Vector3 ShapeClosestPoint(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
        case ShapeKind::Box:
        case ShapeKind::Mesh:
            return FromBox(s, ClampToBox(s, ToBox(s, p)));
        case ShapeKind::Sphere: {
            Vector3 d = p - s.center;
            float m = d.magnitude();
            // Past this test m exceeds the radius and so isn't 0 when it divides.
            return m <= s.radius ? p : s.center + d * (s.radius / m);
        }
        case ShapeKind::Capsule: {
            Vector3 q = ClosestOnSegment(s.p0, s.p1, p);
            Vector3 d = p - q;
            float m = d.magnitude();
            return m <= s.radius ? p : q + d * (s.radius / m);
        }
    }
    return p;
}

bool RayShape(const WorldShape& s, const Collider& owner, const Ray& ray, float maxDistance, RaycastHit& hit) {
    switch (s.kind) {
        case ShapeKind::Box:
            return RayBox(s, ray, maxDistance, hit);
        case ShapeKind::Sphere: {
            float t;
            if (!RaySphere(s.center, s.radius, ray, t) || t > maxDistance) return false;
            hit.distance = t;
            hit.point = ray.GetPoint(t);
            hit.normal = (hit.point - s.center).normalized();
            return true;
        }
        case ShapeKind::Capsule:
            return RayCapsule(s, ray, maxDistance, hit);
        case ShapeKind::Mesh:
            // The cast relies on the Mesh kind being set only by MeshCollider::BuildShape. The
            // owner is needed because the world shape holds the mesh's box but not its triangles.
            return RayMesh(s, static_cast<const MeshCollider&>(owner), ray, maxDistance, hit);
    }
    return false;
}

}  // namespace engine::detail
